#pragma once

#include "platform/money/Currency.h"
#include "store/TabPedido.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A sale the operator has confirmed, as the closes hand it to the writer and
// to the receipt: everything is fixed before the transaction starts, so the
// rows and the printed text describe the same sale.
namespace pos {

// One payment line of a close ("01S - DINHEIRO" and its amounts).
struct SalePayment {
    QString text;     // the drop-down text: two-digit code, BX flag, " - ", name
    Currency typed;   // as the operator typed it (the receipt shows this)
    Currency net;     // less the change taken from it (the rows store this)

    // First two characters as a number, or nothing (codes above 99 do not fit).
    std::optional<int> formCode() const;
    // Third character: "S" settles at once, "N" leaves an open receivable.
    QString settlementFlag() const;
};

// The customer row found when the sale was confirmed (absent: none found).
struct SaleCustomerRow {
    QString codigo; // CLIENTES.CODIGO as text
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString fone;
};

// A service order billed as a line "\" + number: its parts and services as
// they stood when the sale was confirmed.
struct ServiceOrderItem {
    QString codprod; // parts only
    QString nome;
    Currency quant;
    Currency valor;
};
struct ServiceOrderDetail {
    QString lineCode; // the sale line's code, "\" + number
    std::vector<ServiceOrderItem> parts;    // ORDARQPROD in ID order
    std::vector<ServiceOrderItem> services; // ORDARQSERV in ID order
};

// The sale number: the register number followed by the TIPBAIXA value in at
// least four digits. Nothing when the digits do not fit the 64-bit columns.
std::optional<std::int64_t> saleNumber(int openCashNumber, std::int64_t tipbaixa);
// "Cx:05 Num:00042".
QString saleReference(int openCashNumber, std::int64_t tipbaixa);

struct ConcludedSale {
    // Fixed when the operator confirmed.
    QDate date;
    QDateTime confirmedAt;      // also the time of the receivable rows
    QDate dueDate;              // date + 30 days
    std::int64_t tipbaixa = 0;  // the generator value drawn for this sale
    std::int64_t nota = 0;      // saleNumber(openCash, tipbaixa)

    int terminal = 0;
    int openCash = 0;

    QString customerCode;       // as typed; the writer stores "0" for a non-number
    QString customerName;       // NomeCliente, cut to 39 by the writer
    std::optional<SaleCustomerRow> customerRow;
    QString seller;             // SaleSeller: a whole number as text
    QString sellerName;         // NomeVendedor, for the receipt
    int priceTable = 0;         // 0, 1, 2

    Currency amount;            // before surcharge and discount (Label4)
    Currency surcharge;
    Currency discount;
    std::array<SalePayment, 4> payments;
    Currency totalReceived;     // the typed amounts added up
    Currency change;
    bool deferred = false;      // some payment with an amount does not settle at once
    QString observation;        // upper case, at most 39 characters

    // A delivery order's courier (DELICAD.ID) and fee: FATURA.DELYENTREGA and DELYTAXA.
    std::optional<int> deliveryCourier{};
    std::optional<Currency> deliveryFee{};

    std::vector<PedidoLine> lines;            // TabPedido in line order
    std::vector<ServiceOrderDetail> serviceOrders;

    const ServiceOrderDetail* serviceOrder(const QString& lineCode) const;
};

} // namespace pos

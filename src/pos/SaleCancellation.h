#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Cancelling a concluded sale: everything the sale wrote goes in one
// transaction, and the cancellation is logged in EXCLUIDOS.
namespace pos {

// A FATURA row as the cancellation list shows it; all 0 when none is selected.
struct SaleToCancel {
    std::int64_t id = 0;
    std::int64_t nota = 0;
    int caixa = 0;
    int terminal = 0;
    QDate data;
    Currency valor;
};

enum class SaleListing { Last50, All };

std::vector<SaleToCancel> listSales(fb::Connection& main, int terminal, SaleListing listing);
std::vector<SaleToCancel> listSalesOfDate(fb::Connection& main, int terminal, const QDate& date);
std::vector<SaleToCancel> listSalesOfValue(fb::Connection& main, int terminal, Currency value);

// One stock-ledger row of a sale, with its product's name when it is registered.
struct SaleItem {
    QDate data;
    QString codigo;
    Currency saida;
    std::optional<QString> nome;
};
std::vector<SaleItem> saleItems(fb::Connection& main, const SaleToCancel& sale);
// The heading and one line per item, as the item box shows them.
QStringList saleItemLines(const std::vector<SaleItem>& items);

// "CP:10345 CX:1 Term:1".
QString cancellationLogText(const SaleToCancel& sale);

// The histories a sale's discount row may carry: the quick close's
// "Desconto Cupom 010345" and the credit close's "Desconto CupomCx:01 Num:0345".
// The register's leading zero and the generator value are recovered from the
// stored number; a number the register could not have formed gives the
// six-digit form alone.
QStringList saleDiscountHistories(std::int64_t nota, int caixa);

struct CancellationResult {
    int receivables = 0;
    int stockRows = 0;
    int discountRows = 0;
    int customer = 0; // whose points went back, 0 when none did
    std::int64_t pointsRemoved = 0;
};

// Removes the sale and everything it wrote, logs it under `user` and takes
// back the loyalty points it earned, in one transaction. Raises
// "A venda nao existe mais ou ja foi cancelada." when the sale row is gone
// (another terminal cancelled it first); on any error nothing is changed.
CancellationResult cancelSale(fb::Connection& main, const SaleToCancel& sale, const QString& user);

// Said when a cancellation's commit lost its answer and the database could not be asked.
inline const QString kCancellationOutcomeUnknown = QStringLiteral(
    "Não foi possível confirmar se o cancelamento foi gravado; verifique a lista de vendas antes de cancelar de novo.");

// Every statement the cancellation runs, for the plan check.
namespace salecancellation {
StatementList statements();
} // namespace salecancellation

} // namespace pos

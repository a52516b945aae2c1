#pragma once

#include "pos/ConcludedSale.h"
#include "pos/SaleRecords.h"
#include "store/NamedStatement.h"
#include "store/StockLedger.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
struct ConnectionSettings;
class Transaction;
}

// Writing a concluded sale to the main database.
namespace pos {

// The next value of a generator the sale may draw from: only RECARQ and
// TIPBAIXA (any case); another name raises "Gerador não autorizado: %s".
std::int64_t NextGeneratorValue(fb::Connection& main, const QString& name);
// The same inside the sale's transaction.
std::int64_t NextGeneratorValue(fb::Transaction& t, const QString& name);

// The sale's number, drawn before its receipt is built and before the
// transaction: a value drawn for a sale that is not concluded is lost.
struct SaleNumbering {
    std::int64_t tipbaixa = 0;
    std::int64_t nota = 0;
    QString reference; // "Cx:05 Num:00042"
};
// Raises an error, before anything is written, when the number does not fit
// the 64-bit sale-number columns.
SaleNumbering drawSaleNumber(fb::Connection& main, int openCash);

// NOTA as formed: "050042" (stored as the number 50042).
QString saleNumberText(int openCash, std::int64_t tipbaixa);

// A code typed in a field as the integer columns store it: 0 when not a number.
int storedCode(const QString& text);

// The customer row of `code` (first match), or nothing.
std::optional<SaleCustomerRow> OpenCustomerRow(fb::Connection& main, const QString& code);

// The parts and services of every service-order line ("\" + number) of the
// sale. Parts are filed under the number as typed, services under its numeric
// form, as the line total and the receipt read them.
std::vector<ServiceOrderDetail> loadServiceOrders(fb::Connection& main, const std::vector<PedidoLine>& lines);

// Receivable number of a sale payment: "03.000004521" for form 3 and ID 4521.
QString receivableNumber(int formCode, std::int64_t id);

// A sale's ledger row: every column written, 0 where the sale has nothing.
struct StockRow : stockledger::Row {
    StockRow();
};
// Appends it to the ledger, its history cut to what a sale's history holds.
void appendStockRow(fb::Transaction& t, StockRow row);

// PRODUTOS.VALOR and CUSTO of a code; both 0 when there is no such product.
struct ProductAmounts {
    Currency valor;
    Currency custo;
};
ProductAmounts OpenProductRow(fb::Transaction& t, const QString& code);

// PRODUTOS.CUSTO of the products a sale moves, read a batch at a time rather
// than one statement per line; a code not read beforehand is read when asked.
class ProductCosts {
public:
    void prefetch(fb::Transaction& t, const QStringList& codes);
    Currency cost(fb::Transaction& t, const QString& code);

private:
    QHash<QString, Currency> m_known;
};

// The product code whose cost a sale line's own row carries: the returned
// product of a "DEV#" line, none for a kit (its components bring their own),
// else the line's code.
std::optional<QString> costCodeOfLine(const PedidoLine& line);

// What every stock row of one sale shares.
struct StockRowContext {
    QDate data;
    int vendedor = 0;
    int cliente = 0;
    QString customerRowCode;   // "cust": the code of the customer row found, empty when none
    int caixa = 0;
    int terminal = 0;
    int tabela = 0;
    std::int64_t nota = 0;
};

// The stock rows of one sale line, in the order they are written: a service
// order's parts and services first, then the kit and its components, the
// return entry or the product exit. Every row carries the sale's number.
std::vector<StockRow> stockRowsOfLine(fb::Transaction& t, const StockRowContext& context, const PedidoLine& line,
                                      const ServiceOrderDetail* serviceOrder, ProductCosts& costs);
// The same, reading the costs it needs itself.
std::vector<StockRow> stockRowsOfLine(fb::Transaction& t, const StockRowContext& context, const PedidoLine& line,
                                      const ServiceOrderDetail* serviceOrder);

// Adds the points `amount` earns to the customer in one relative update
// (never written back from a value read earlier); customer 1, the walk-in
// consumer, earns none. The new total loses its fraction.
void addLoyaltyPoints(fb::Transaction& t, int customer, Currency amount);
void setLastPurchase(fb::Transaction& t, int customer, const QDate& date);

using SaleRow = salerecords::SaleRow;
// The FATURA row as both closes write it: the sale's number, customer name,
// value and seller, and what the sale itself holds (date, terminal, time,
// freight, register). The quick close adds its price table, discount,
// surcharge and delivery.
SaleRow saleRow(const ConcludedSale& sale, std::int64_t nota, const QString& customer, Currency valor, int seller);

// Marks each service order the sale bills as billed by it; an order billed
// meanwhile throws serviceorderbilling::AlreadyBilled and the sale rolls back.
void markServiceOrdersBilled(fb::Transaction& t, const std::vector<PedidoLine>& lines, std::int64_t nota, int caixa,
                             int terminal);

// Every row of the quick close's sale, in `t`; neither commits nor rolls back.
// A line without a product code (a delivery fee) writes no ledger row.
void writeSaleRows(fb::Transaction& t, const ConcludedSale& sale);

// Writes the quick close's sale in one transaction: receivables, loyalty
// points, the discount row, the last-purchase date, FATURA and the stock
// ledger, then `withinSale` when given (what the sale's origin must delete
// with it). On any error nothing is kept and the error is raised again.
void writeConcludedSale(fb::Connection& main, const ConcludedSale& sale,
                        const std::function<void(fb::Transaction&)>& withinSale = {});

// "A venda não foi concluída. Nenhum lançamento local foi mantido." + line end + the error.
QString saleNotConcludedMessage(const QString& error);

// Whether the sale row of this number, register and terminal is stored: the
// proof looked for when the answer to a sale's commit was lost.
bool saleIsStored(fb::Connection& main, std::int64_t nota, int openCash, int terminal);

// Said when a sale's commit lost its answer and the database could not be asked.
inline const QString kSaleOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a venda foi gravada; verifique antes de cobrar de novo.");

// What the database says, once asked again, of a sale whose commit lost its answer.
enum class LostSale { Stored, NotStored, Unreachable };
// Asked on an attachment of its own that tries the server once, never waiting
// for it: a close asks again and again until the server answers.
LostSale lookUpLostSale(const fb::ConnectionSettings& settings, std::int64_t nota, int openCash, int terminal);
// Said while the close waits to ask; %1 is the sale's reference ("Cx:05 Num:00042").
QString lostSaleWaitingMessage(const QString& reference);
// Said once the server answered: the sale is stored, or it is not and may be concluded.
QString lostSaleStoredMessage(const QString& reference);
QString lostSaleNotStoredMessage(const QString& reference);
// Said when the operator leaves before the server answered.
QString lostSaleLeaveQuestion(const QString& reference);

// What a close tells the operator when writing the sale failed.
QString saleFailureMessage(const std::exception& e);
// The failure left it unknown whether the sale is stored.
bool saleOutcomeUnknown(const std::exception& e);

// Every statement the sale writers share, for the plan check.
namespace salewriter {
StatementList statements();
} // namespace salewriter

} // namespace pos

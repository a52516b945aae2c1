#pragma once

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "platform/report/ReportTypes.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The stock reports read the ledger (ESTFIC) with one statement each and turn
// its rows into report lines. Quantities and costs are read exactly (four
// decimals); a line's value is its quantity times its unit cost rounded to
// cents, and every total adds the rounded lines, so a printed total is the sum
// of the printed lines.
namespace stockreports {

// Texts the forms show.
inline const QString kDatesOutOfOrder = QStringLiteral("A data inicial não pode ser maior que a data final.");
inline const QString kDatesMissing = QStringLiteral("Informe a data inicial e a data final.");
inline const QString kStockDateMissing = QStringLiteral("Informe a data do estoque.");
inline const QString kInvalidInvoice = QStringLiteral("Informe uma nota fiscal válida ou deixe o campo vazio.");
inline const QString kProductNotFound = QStringLiteral("Produto não localizado.");

// What a period check says is wrong, if anything: an emptied date first, then
// an end before the start (equal dates are a one-day period).
std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to);

// A typed document number: empty is "all" (0); a whole 32-bit number is that
// number; anything else is refused (nothing).
std::optional<qint64> invoiceFilter(const QString& typed);

// A typed product code as the exits report searches it: a whole number gets
// at least six digits ("123" -> "000123"), any other text is trimmed.
QString productCodeFilter(const QString& typed);

// The unit cost a balance values stock at: the average cost when it is not
// zero, else the cost.
Currency balanceCost(const std::optional<Currency>& medio, const std::optional<Currency>& custo);

// Quantity times unit cost, rounded once to cents.
Currency lineValue(Currency quantity, Currency unitCost);

// ---- Stock on a past day ------------------------------------------------

// Where a report finds each product's stock on a past day: today's stock less
// the ledger rows after the day, or the rows up to the day added from nothing.
// Both give the same figures; they differ in the rows they read.
enum class LedgerSide { AfterTheDay, UpToTheDay };

// The side with fewer rows for a report that reads the rows up to `through`
// when it reads forward and those from `from` on when it reads back, judged by
// the days each spans between the ledger's first and last day. An empty
// ledger reads back (there is nothing either way).
LedgerSide nearerSide(const std::optional<QDate>& firstDay, const std::optional<QDate>& lastDay, const QDate& through,
                      const QDate& from);
// The same, with the ledger's first and last day read from the database.
LedgerSide nearerSide(fb::Connection& db, const QDate& through, const QDate& from);

// ---- Monthly stock balance and stock per supplier ----------------------

struct BalanceRow {
    QString codigo;
    QString nome;
    QString referencia;
    int classe = 0;        // 0: no group
    int fornecedor = 0;    // 0: no supplier
    QString fornecedorNome;
    Currency custo;        // the balance cost
    Currency anterior, entrada, saida;

    Currency atual() const { return anterior + entrada - saida; }
    Currency total() const { return lineValue(atual(), custo); }
};

// The products of a balance as the statement gives them: a product without
// opening, entries or exits is left out; the rest ordered by group (or by
// supplier), then by name without regard to case.
enum class BalanceOrder { ByGroup, BySupplier };
std::vector<BalanceRow> balanceRows(const fb::Rows& rows, BalanceOrder order);

struct BalanceFilter {
    QDate inicio, fim;
    int grupo = 0; // 0: every group (or every supplier)
};
// Each from the nearer side of the period (its rows up to the end, or today's
// stock less its rows from the start on); the overloads read the side given.
std::vector<BalanceRow> monthlyBalance(fb::Connection& db, const BalanceFilter& f);
std::vector<BalanceRow> monthlyBalance(fb::Connection& db, const BalanceFilter& f, LedgerSide side);
std::vector<BalanceRow> supplierBalance(fb::Connection& db, const BalanceFilter& f);
std::vector<BalanceRow> supplierBalance(fb::Connection& db, const BalanceFilter& f, LedgerSide side);

// ---- Product movement card --------------------------------------------

struct CardLine {
    QDate data;
    QString historico;
    Currency entrada, saida;
    qint64 nfiscal = 0;
};

// The history as the card prints it: "NF: n - " before it when the row has a
// document number (neither empty nor 0); a history that begins with that
// number ("NF:4455 OBS:COMPRA", an invoice's) shows it once: "NF: 4455 - OBS:COMPRA".
QString cardHistory(const CardLine& line);

struct Card {
    Currency saldoInicial;
    std::vector<CardLine> lines;

    Currency totalEntradas() const;
    Currency totalSaidas() const;
    Currency saldoFinal() const { return saldoInicial + totalEntradas() - totalSaidas(); }
};
// The rows of the card statement (the opening first, then the period's rows
// in date and ID order) as a card.
Card cardOf(const fb::Rows& rows);

struct CardFilter {
    QString codigo;
    QDate inicio, fim;
};
Card movementCard(fb::Connection& db, const CardFilter& f);

// The product the card is for; only the code is matched, trimmed.
struct ProductName {
    QString codigo, nome;
};
std::optional<ProductName> findProduct(fb::Connection& db, const QString& typed);

// ---- Minimum stock ---------------------------------------------------

struct MinimumRow {
    QString codigo, nome, unidade;
    int fornecedor = 0;
    std::optional<int> classe; // no group: empty
    QString grupoNome;
    Currency estoque, minimo, custo;

    // Strictly below: a stock equal to its minimum is not.
    bool belowMinimum() const { return estoque < minimo; }
};
// Ordered by the group code as text (10 before 2, no group first), then by name.
std::vector<MinimumRow> minimumRows(const fb::Rows& rows);

struct MinimumFilter {
    QDate data;
    int grupo = 0;
    bool onlyBelow = false;
};
// From the nearer side of the day, or from the side given.
std::vector<MinimumRow> minimumStock(fb::Connection& db, const MinimumFilter& f);
std::vector<MinimumRow> minimumStock(fb::Connection& db, const MinimumFilter& f, LedgerSide side);

// ---- Entries and exits -------------------------------------------------

struct EntryRow {
    QString codigo, nome;
    QDate data;
    qint64 nfiscal = 0;
    Currency entrada;
    Currency custo; // the line's unit cost

    Currency total() const { return lineValue(entrada, custo); }
};
// The unit cost of an entry line: the ledger row's cost when above 0, else the
// product's average cost when above 0, else its cost when above 0, else 0.
Currency entryCost(std::optional<double> ledgerCost, const std::optional<Currency>& medio,
                   const std::optional<Currency>& custo);
// Lines whose entries of one product, day, document and unit cost add up to
// anything but 0, in the statement's order.
std::vector<EntryRow> entryRows(const fb::Rows& rows);

struct MovementFilter {
    QDate inicio, fim;
    qint64 nfiscal = 0; // 0: every document
    QString codigo;     // empty: every product (exits only)
};
std::vector<EntryRow> stockEntries(fb::Connection& db, const MovementFilter& f);

struct ExitRow {
    QString codigo, nome;
    QDate data;
    QString historico; // its first 30 characters
    Currency saida;
};
inline constexpr int kExitHistoryLength = 30;
std::vector<ExitRow> exitRows(const fb::Rows& rows);
std::vector<ExitRow> stockExits(fb::Connection& db, const MovementFilter& f);

// ---- Choices -------------------------------------------------------------

struct Choice {
    QString text;
    int code = 0;
};
// Group lists: "00000-Todos" then "00007-BEBIDAS" (the balance), or
// "0000 - Todos" then "0007 - BEBIDAS" (the minimum stock).
std::vector<Choice> groupChoices(fb::Connection& db, int digits, const QString& separator);
// "00000 - Todos" then the suppliers by name, "00012 - ACME".
std::vector<Choice> supplierChoices(fb::Connection& db);

StatementList statements();

} // namespace stockreports

#pragma once

#include "kit/LinesGrid.h"
#include "orders/QuoteRules.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The quotes (ORCAPED and its lines ORCAITEM) as the quote window writes them.
// Every value is bound; every write of more than one row is one transaction.
namespace quotes {

// The quote's header row was deleted (by another terminal) while it was open
// here: nothing of the operation was written.
using QuoteGone = DocumentGone;

// The header as the window holds it.
struct Header {
    qint64 id = 0;
    int customer = 1;            // CODCLIENTE
    int seller = 0;              // VENDEDOR
    std::optional<QDate> date;   // DATA
    QString paymentForm;         // PRAZO and FORMA: the payment-form entry, "03-CARTAO"
    QString notes;               // OBSERVACAO
    int discount = 0;            // DESCONTO, a whole percentage
    QString interval;            // INTERVALO, as typed
    QString table;               // TABELA: the price-table entry, "A Varejo"
    QString instalments;         // NPARCELA: "AV", "01" .. "12"
    Currency value;              // VALOR: written by the lines' writes, never read back here
    QString plan;                // PARCELA: written with the plan before a print
};

// A new quote: the number drawn from the generator ORCAPED and the header
// inserted once, with CODIGO equal to ID.
std::int64_t create(fb::Connection& main);

struct Line {
    qint64 id = 0;
    qint64 quote = 0; // ORCA
    QString code;
    QString name;
    Currency quantity;
    Currency price;
    QString grade; // the cell list
    Currency total() const { return quoterules::lineTotal(quantity, price); }
};

struct NewLine {
    QString code;
    QString name;
    Currency quantity;
    Currency price;
    QString grade;
};

// The quote's lines in entry order and their tally.
struct Contents {
    std::vector<Line> lines;
    quoterules::Tally tally;
};

// A quote is a document with lines: ORCAPED its header, ORCAITEM its lines by ORCA.
const LinesDocument<Header, Line>& document();
using Write = LinesDocument<Header, Line>::Write;

// Every write of a quote is one document write: it waits for another
// terminal's lock as a register's does, and when the wait runs out or is
// given up, RowLockedError naming the quote (heldMessage); nothing written.
void write(fb::Connection& main, std::int64_t id, const std::function<void(Write&)>& work);
QString heldMessage(std::int64_t id);

// Reads the lines and the promotions of their products in one statement.
Contents contents(fb::Connection& main, std::int64_t id, int discount);

// "Confirmar": the header rewritten, the line (when there is one) inserted and
// VALOR stored as the sum of the lines, rounded each to cents, less the
// percentage discount; one transaction. A header gone meanwhile throws QuoteGone.
Contents confirmLine(fb::Connection& main, const Header& header, const std::optional<NewLine>& line);

// Inside a write of the caller: the header's `columns` and the line (when
// there is one) stored, then VALOR with them as confirmLine stores it.
Contents confirmLine(Write& w, const Header& header, const QStringList& columns, const std::optional<NewLine>& line);

// Deletes one line and stores the new VALOR; one transaction.
Contents deleteLine(fb::Connection& main, std::int64_t id, std::int64_t lineId, int discount);

// The correction panel: the line's name, quantity and price, and VALOR; one transaction.
Contents correctLine(fb::Connection& main, std::int64_t id, const Line& line, int discount);

// Before printing: the whole header with the instalment plan built for it
// (PARCELA, empty for "AV"), so the printout reads what the window shows.
void writePlan(fb::Connection& main, const Header& header, const QString& parcela);

// Closing the window: the final header (DESCONTO, VALOR left as the last
// confirmation stored it).
void close(fb::Connection& main, const Header& header);

// The entries of the window's lists.
QStringList paymentFormEntries(fb::Connection& main); // "01-DINHEIRO", by code
QStringList sellerEntries(fb::Connection& main);      // "01-LOJA", by code
QStringList priceTableEntries(fb::Connection& main);  // "A <title>", "B …", "C …"

StatementList statements();

} // namespace quotes

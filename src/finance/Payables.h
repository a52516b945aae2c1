#pragma once

#include "finance/TitleStatus.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The payable titles (PAGARQ) and their entries (PAGFIC). Every statement that
// writes them is here, whoever posts the title (an incoming invoice, the
// payable titles window and its settlement).
namespace payables {

// Column widths the window's fields keep to.
inline constexpr int kNumberLength = 15;
inline constexpr int kNameLength = 30;
inline constexpr int kBankLength = 10;
inline constexpr int kObsLength = 40;

// A title of a supplier's invoice.
struct InvoiceTitle {
    QString duplicata;
    int supplier = 0;
    QString supplierName; // cut to 30 characters when written
    QDate emissao;        // the invoice's date, also the date of the title's first entry
    QDate vencimento;
    Currency valor;
};

// Whether a payable with this number exists (any supplier, paid or not).
bool titleTaken(fb::Connection& db, const QString& duplicata);
// The same inside a posting's transaction, where another seat's title counts
// once it is committed.
bool titleTaken(fb::Transaction& t, const QString& duplicata);

// Writes the title and the debit entry that opens it, each under the next
// value of its own generator, in `t`.
void insertInvoiceTitle(fb::Transaction& t, const InvoiceTitle& title);

// One title as stored; a column never written is empty.
struct Title {
    std::int64_t id = 0;
    QString duplicata;
    std::optional<std::int64_t> codigo;
    QString nome;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    std::optional<Currency> valor;
    std::optional<Currency> juros;
    std::optional<std::int64_t> tipo;
    QString banco;
    QString obs;

    bool settled() const { return baixa.has_value(); }
    bool operator==(const Title&) const = default;
};

// The title of that number (exact, as typed); the oldest one where an old
// database holds the number twice.
std::optional<Title> titleByNumber(fb::Connection& main, const QString& duplicata);
std::optional<Title> titleById(fb::Connection& main, std::int64_t id);

// What a save writes: each column that holds a value; an empty one stays as
// the row has it (on a new title, empty).
struct Columns {
    std::optional<std::int64_t> codigo;
    std::optional<QString> nome;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<Currency> valor;
    std::optional<Currency> juros;
    std::optional<std::int64_t> tipo;
    std::optional<QString> banco;
    std::optional<QString> obs;
};

// What saving `edited` writes: each column it holds a value for; the texts always.
Columns columnsOf(const Title& edited);

// The columns of `screen` that differ from `stored`: what saving an existing
// title writes, so that another terminal's change to the others survives.
Columns changedColumns(const Title& stored, const Columns& screen);

enum class Outcome {
    Done,
    NumberTaken,    // a title of that number exists (maybe just stored by another terminal)
    Gone,           // the title was deleted meanwhile
    AlreadySettled, // the title was settled before (maybe by another terminal)
};

// Each write below waits for a title another terminal holds, as the register
// kit's writes do; when it is held to the end, RowLockedError naming the title
// by its number, and nothing is written. A creation or a settlement whose
// commit lost its answer is looked up (the title, the settlement's "C" entry)
// before anything is told; when it cannot be, the error (its outcome unknown)
// says kCreateOutcomeUnknown or kSettleOutcomeUnknown.
inline const QString kCreateOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se o título foi gravado; consulte-o antes de gravá-lo de novo.");
inline const QString kSettleOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a baixa foi gravada; consulte o título antes de baixá-lo de novo.");

// A new title and its "D" entry dated on the issue date, in one transaction.
// The unique index on the number decides between two terminals.
Outcome createTitle(fb::Connection& main, const QString& duplicata, const Columns& columns,
                    std::int64_t* id = nullptr);
// Writes the given columns of title `id`.
Outcome saveTitle(fb::Connection& main, std::int64_t id, const Columns& changed);
// Writes the given columns, settles the title on `baixa` and adds its "C"
// entry with the title's value and interest, in one transaction; refused when
// the title is settled already.
Outcome settleTitle(fb::Connection& main, std::int64_t id, const Columns& changed, const QDate& baixa);
// Reopens a settled title; its "C" entries stay, the ledger being a history.
Outcome clearSettlement(fb::Connection& main, std::int64_t id);
// Deletes the title and the entries of its number whose supplier is the
// title's or none (an invoice's entries carry none), in one transaction.
Outcome deleteTitle(fb::Connection& main, std::int64_t id);

// The supplier's name, cut to the title's column; nothing without such a supplier.
std::optional<QString> supplierName(fb::Connection& main, std::int64_t codigo);

// The title search's filters, in the order of its choices.
enum class SearchBy { Number = 0, SupplierCode = 1, SupplierName = 2 };
using SearchStatus = TitleStatus;

// Titles whose number or stored supplier name holds `text` anywhere (the
// wildcards typed taken literally), or of supplier `code`; by issue date.
std::vector<Title> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status);
std::vector<Title> searchBySupplier(fb::Connection& main, std::int64_t code, SearchStatus status);
std::vector<Title> searchByName(fb::Connection& main, const QString& text, SearchStatus status);
// Titles whose observation holds `text` anywhere; a title whose observation
// was never written is not listed. By issue date.
std::vector<Title> searchByObservation(fb::Connection& main, const QString& text);

StatementList statements();

} // namespace payables

#pragma once

#include "orders/Quotes.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The stored quotes as the quote maintenance window finds, lists, changes,
// flags and removes them. Quotes without a customer belong to no list here and
// are never touched.
namespace quotemaint {

// The list modes of "Selecione", in their order.
enum class ListMode { ToBill = 0, Billed = 1, All = 2 };

// Billed and all quotes grow with the store's age: the list shows this many of
// the newest; an older one is opened by typing its number.
inline constexpr int ListLimit = 300;

struct ListRow {
    std::int64_t id = 0;
    bool billed = false;     // FATURADO = "X"
    QString customer;        // the customer's name, empty when not registered
    std::optional<QDate> date;
    int seller = 0;
    Currency value;          // VALOR
};

// The quotes of the mode, newest first.
std::vector<ListRow> list(fb::Connection& main, ListMode mode);

// A quote as the window opens it: its header, the customer's and the seller's
// names and whether it is billed.
struct Stored {
    quotes::Header header;
    QString customerName;
    QString sellerName;
    bool billed = false;
};

// Quote `id` with a customer, whatever its billed flag; nothing when there is none.
std::optional<Stored> find(fb::Connection& main, std::int64_t id);

// The header save: every header column, FORMA being the payment-form entry
// as the quote entry writes it. A header gone meanwhile throws quotes::QuoteGone.
void saveHeader(fb::Connection& main, const quotes::Header& header);

// "Confirma": the header saved, the line (when there is one) inserted and
// VALOR stored, in one transaction.
quotes::Contents confirmLine(fb::Connection& main, const quotes::Header& header,
                             const std::optional<quotes::NewLine>& line);

// The discount percentage alone, as the discount field is left.
void saveDiscount(fb::Connection& main, std::int64_t id, int discount);

// "Marcar Fat/N Faturado": a billed quote becomes open and an open one billed.
// Answers whether the quote is billed now; a quote gone throws quotes::QuoteGone.
// Like every write of a quote (quotes::write) it waits for another terminal's lock.
bool toggleBilled(fb::Connection& main, std::int64_t id);

// How many quotes "Excluir não faturados" would remove.
int openCount(fb::Connection& main);

// "Excluir não faturados": every open quote with a customer and its lines, in
// one transaction. Answers how many quotes were removed. A quote another
// terminal holds is waited for as a register is; when the wait runs out or the
// user gives up, RowLockedError naming that quote (lockedMessage) and nothing removed.
int deleteOpen(fb::Connection& main);
QString lockedMessage(std::int64_t id);

StatementList statements();

} // namespace quotemaint

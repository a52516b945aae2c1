#pragma once

#include "finance/TitleStatus.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/Receivables.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// What the receivable search, the customer debt view and the multi-title
// settlement read of RECARQ and CLIENTES. Typed text and codes are always
// bound; titles are read as store/Receivables reads them, and what a
// customer owes and has open is its answer.
namespace receivablelookups {

// The search's three ways in, in the order of its choices.
enum class SearchBy { Number = 0, CustomerCode = 1, CustomerName = 2 };
using SearchStatus = TitleStatus;

// Titles whose number holds `text` anywhere (a "." typed is kept: sale titles
// hold one), or of the customer `code`, or whose name holds `text` in upper
// case; the wildcards typed are taken literally. By due date, then ID.
std::vector<receivables::Title> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status);
std::vector<receivables::Title> searchByCustomer(fb::Connection& main, int code, SearchStatus status);
std::vector<receivables::Title> searchByName(fb::Connection& main, const QString& text, SearchStatus status);

// What a customer owes, as store/Receivables counts it.
Currency balance(fb::Connection& main, int customer);
// The customer's name; nothing when there is no such customer.
std::optional<QString> customerName(fb::Connection& main, int customer);

// The customer's open titles by due date, then ID, as the multi-title
// settlement lists them.
std::vector<receivables::Title> openTitlesByDue(fb::Connection& main, int customer);

// The customer block of the settlement receipt.
struct ReceiptCustomer {
    QString nome;
    QString endereco;
    QString cidade;
    QString estado;
    QString fone;
};
std::optional<ReceiptCustomer> receiptCustomer(fb::Connection& main, int customer);

StatementList statements();

} // namespace receivablelookups

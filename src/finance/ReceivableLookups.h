#pragma once

#include "finance/TitleStatus.h"
#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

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
// bound; the writes of RECARQ stay with foundation/Receivables.
namespace receivablelookups {

// The search's three ways in, in the order of its choices.
enum class SearchBy { Number = 0, CustomerCode = 1, CustomerName = 2 };
using SearchStatus = TitleStatus;

struct TitleRow {
    std::int64_t id = 0;
    QString duplicata;
    std::int64_t codigo = 0;
    QString nome;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    Currency valor;
    Currency juros;
};

// Titles whose number holds `text` anywhere (a "." typed is kept: sale titles
// hold one), or of the customer `code`, or whose name holds `text` in upper
// case; the wildcards typed are taken literally. By due date, then ID.
std::vector<TitleRow> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status);
std::vector<TitleRow> searchByCustomer(fb::Connection& main, int code, SearchStatus status);
std::vector<TitleRow> searchByName(fb::Connection& main, const QString& text, SearchStatus status);

// What a customer owes: the open titles less the payments posted to the
// account (settled rows without a due date). A settled title with a due date
// is neither.
Currency balance(fb::Connection& main, int customer);
// The customer's name; nothing when there is no such customer.
std::optional<QString> customerName(fb::Connection& main, int customer);

// A customer's open title as the multi-title settlement lists it.
struct OpenTitle {
    std::int64_t id = 0;
    QString duplicata;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    Currency valor;
    QString nome;
};
// The customer's open titles by due date, then ID.
std::vector<OpenTitle> openTitlesByDue(fb::Connection& main, int customer);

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

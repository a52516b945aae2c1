#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

namespace fb {
class Connection;
class Transaction;
}

// The payable titles (PAGARQ) and their entries (PAGFIC). Every statement that
// writes them is here, whoever posts the title (an incoming invoice today, a
// payable's own window and its settlement tomorrow).
namespace payables {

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

StatementList statements();

} // namespace payables

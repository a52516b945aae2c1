#pragma once

#include "store/NamedStatement.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// Every statement the point of sale runs on FORMAPAGA. Rows without a code are
// left out: no sale or report can name them.
namespace pos {

struct PaymentFormRow {
    int cd = 0;
    QString bx;   // "S" settles at once; anything else leaves an open receivable
    QString nome;

    bool settlesAtOnce() const { return bx.trimmed() == QLatin1String("S"); }
    // The code as a field shows it, without leading zeros.
    QString code() const { return QString::number(cd); }
};

// Every form by code (a code given twice keeps both rows, the older first).
std::vector<PaymentFormRow> paymentForms(fb::Connection& main);
std::optional<PaymentFormRow> paymentForm(fb::Connection& main, int cd);
// The lowest code: the billing screen's default when the field is empty.
std::optional<PaymentFormRow> firstPaymentForm(fb::Connection& main);

// Code -> BX (trimmed) as the sale's own transaction sees the forms; where two
// rows share a code the older one stands.
QHash<int, QString> paymentFormSettlement(fb::Transaction& t);

namespace paymentforms {
StatementList statements();
} // namespace paymentforms

} // namespace pos

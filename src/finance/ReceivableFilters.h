#pragma once

#include "platform/firebird/Value.h"

#include <QString>

// Conditions on receivable titles (RECARQ) that more than one listing applies.
namespace receivablefilters {

// A piece of a WHERE clause with the values of its parameters, to be joined
// with " and " into a statement and its parameters appended to the caller's.
struct Condition {
    QString sql;
    fb::Params params;
};

// The two characters a payment form's titles begin with: "03" for form 3.
QString paymentFormPrefix(int form);

// The titles of one payment form: its sale titles ("03.000004521") and the
// complementary titles left by settling them in part ("03-0000057"). The
// prefix is matched with the separator, so a current-account entry whose bare
// number merely starts with the same digits ("0345") is not one of them.
// `column` is the title-number column as the statement names it (code text,
// never user input). Binds :PREFIXO_VENDA and :PREFIXO_RESTO.
Condition paymentForm(int form, const QString& column = QStringLiteral("R.DUPLICATA"));

} // namespace receivablefilters

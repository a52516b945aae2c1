/*
 * Reads a first and a last register number from two fields. The first unreadable one is refused at
 * its field and ends the read with nullopt.
 */
#include "reports/RegisterRangeFields.h"

#include "kit/HouseDialog.h"

#include <QLineEdit>

std::optional<expensesreport::Range> readRegisterRange(HouseDialog& form, QLineEdit* first, QLineEdit* last)
{
    expensesreport::Range typed;
    for (auto [field, into] : {std::pair{first, &typed.inicial}, std::pair{last, &typed.final}}) {
        const expensesreport::ReadNumber n = expensesreport::readRegister(field->text());
        if (!n.number) {
            form.refuse(field, n.refusal, MessageKind::Error);
            return std::nullopt;
        }
        field->setText(QString::number(*n.number));
        *into = *n.number;
    }
    const expensesreport::Range range = expensesreport::ordered(typed);
    // Both fields are rewritten from the ordered range, so the window shows exactly what is
    // returned.
    first->setText(QString::number(range.inicial));
    last->setText(QString::number(range.final));
    return range;
}

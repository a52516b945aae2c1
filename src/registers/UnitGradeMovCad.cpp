/*
 * Opens the shared grid dialog in its registration kind, the value passed to the base being what
 * selects the behaviour. An absent result from showOnce reaches the caller as an empty list.
 */
#include "registers/UnitGradeMovCad.h"

TFormGradeMovCad::TFormGradeMovCad(const QString& code, fb::Connection& main, QWidget* parent)
    : GridSheetDialog(Kind::Registration, code, main, parent)
{
    setObjectName(QStringLiteral("FormGradeMovCad"));
    setWindowTitle(QStringLiteral("Movimenta Estoque / Grade"));
}

std::vector<gridtext::Sheet::Quantity> TFormGradeMovCad::run(const QString& code, fb::Connection& main,
                                                            QWidget* parent)
{
    TFormGradeMovCad form(code, main, parent);
    return form.showOnce(parent).value_or(std::vector<gridtext::Sheet::Quantity>{});
}

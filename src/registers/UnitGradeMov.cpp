/*
 * Opens the shared grid dialog in its quantity kind for one product code. showOnce gives an
 * optional list, and an absent one becomes an empty vector, so callers handle a single type.
 */
#include "registers/UnitGradeMov.h"

TFormGradeMov::TFormGradeMov(const QString& code, fb::Connection& main, QWidget* parent)
    : GridSheetDialog(Kind::Quantity, code, main, parent)
{
    setObjectName(QStringLiteral("FormGradeMov"));
    setWindowTitle(QStringLiteral("Movimenta Estoque / Grade"));
}

std::vector<gridtext::Sheet::Quantity> TFormGradeMov::run(const QString& code, fb::Connection& main,
                                                            QWidget* parent)
{
    TFormGradeMov form(code, main, parent);
    return form.showOnce(parent).value_or(std::vector<gridtext::Sheet::Quantity>{});
}

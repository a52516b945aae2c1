/*
 * Binds the shared grid dialog to its stock kind and shows it once; run drops what showOnce
 * returns, having no result to give.
 */
#include "registers/UnitGradeCad.h"

TFormGradeCad::TFormGradeCad(const QString& code, fb::Connection& main, QWidget* parent)
    : GridSheetDialog(Kind::Stock, code, main, parent)
{
    setObjectName(QStringLiteral("FormGradeCad"));
    setWindowTitle(QStringLiteral("Cadastar Grade"));
}

void TFormGradeCad::run(const QString& code, fb::Connection& main, QWidget* parent)
{
    TFormGradeCad form(code, main, parent);
    form.showOnce(parent);
}

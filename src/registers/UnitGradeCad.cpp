#include "registers/UnitGradeCad.h"

#include "foundation/uMensagem.h"

TFormGradeCad::TFormGradeCad(const QString& code, fb::Connection& main, QWidget* parent)
    : GridSheetDialog(Kind::Stock, code, main, parent)
{
    setObjectName(QStringLiteral("FormGradeCad"));
    setWindowTitle(QStringLiteral("Cadastar Grade"));
}

void TFormGradeCad::run(const QString& code, fb::Connection& main, QWidget* parent)
{
    TFormGradeCad form(code, main, parent);
    try {
        form.load();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler a grade do produto."), e, parent);
        return;
    }
    form.exec();
    try {
        form.writeTexts();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("A grade do produto não foi gravada."), e, parent);
    }
}

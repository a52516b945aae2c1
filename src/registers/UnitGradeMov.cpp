#include "registers/UnitGradeMov.h"

#include "foundation/uMensagem.h"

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
    try {
        form.load();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler a grade do produto."), e, parent);
        return {};
    }
    form.exec();
    try {
        form.writeTexts();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("A grade do produto não foi gravada."), e, parent);
        return {};
    }
    return form.quantities();
}

#include "registers/UnitGradeMovCad.h"

#include "foundation/uMensagem.h"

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

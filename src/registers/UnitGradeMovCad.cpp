#include "registers/UnitGradeMovCad.h"

#include "registers/Products.h"

TFormGradeMovCad::TFormGradeMovCad(const QString& code, fb::Connection& main, QWidget* parent)
    : QDialog(parent), m_code(code), m_main(main)
{
    setWindowTitle(QStringLiteral("Movimenta Estoque / Grade"));
    const auto product = products::byCode(main, code);
    const auto texts = product ? products::gridTextsWithDefault(*product, products::companyGridTexts(main))
                               : products::companyGridTexts(main);
    m_sheet = gridtext::Sheet::fromTexts(texts.sizes, texts.colours);
}

std::vector<gridtext::Sheet::Quantity> TFormGradeMovCad::run(const QString& code, fb::Connection& main,
                                                            QWidget* parent)
{
    TFormGradeMovCad form(code, main, parent);
    form.exec();
    products::writeGridTexts(main, code, form.m_sheet.sizeText(), form.m_sheet.colourText());
    return form.m_sheet.quantities().value_or(std::vector<gridtext::Sheet::Quantity>{});
}

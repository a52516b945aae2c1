/*
 * Builds the labels for a range of product codes, with one shared form and two concrete windows
 * that differ only in the Setup they pass. The constructor lays out the fields from that Setup and
 * fills both bounds from the database. buildJob() then tidies the bounds, loads the products, asks
 * for the count to be confirmed and returns the records with their template. An empty result from
 * it means that a bound or the range was refused, or that the count was not confirmed.
 */
#include "registers/UnitEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using productlabels::CodeForm;

RangeLabelForm::RangeLabelForm(fb::Connection& db, const Setup& setup, QWidget* parent)
    : LabelForm(db, setup.caption, setup.title, setup.subtitle, parent), m_setup(setup)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    m_start = addCodeField(grid, 0, 0, QStringLiteral("Código inicial"), "Edit1", "BtPesquisa1", setup.upperCase);
    m_end = addCodeField(grid, 1, 0, QStringLiteral("Código final"), "Edit2", "BtPesquisa2", setup.upperCase);
    m_option = named(new QComboBox(content()), "ComboBox1");
    m_option->addItems({QStringLiteral("01 Linha p/etiq"), QStringLiteral("02 Pagina p/etiq")});
    grid->addWidget(new QLabel(QStringLiteral("Opção de impressão"), content()), 2, 0);
    grid->addWidget(m_option, 2, 1, 1, 2);
    body()->addLayout(grid);
    // The search buttons are found by the object names handed to addCodeField() above, so the
    // names must stay the same in both places.
    QList<QWidget*> order{m_start, content()->findChild<QPushButton*>(QStringLiteral("BtPesquisa1")), m_end,
                          content()->findChild<QPushButton*>(QStringLiteral("BtPesquisa2")), m_option};
    if (setup.withPriceBox) {
        m_noPrice = named(new QCheckBox(QStringLiteral("Não imprimir o preço"), content()), "CheckBox1");
        body()->addWidget(m_noPrice);
        order << m_noPrice;
    }
    addProgressBar();
    order << generateButton() << findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    chainTabOrder(order);

    if (setup.codeForm == CodeForm::Numeric) {
        // TFormEtiqueta tidies a bound as soon as the field is left.
        for (QLineEdit* bound : {m_start, m_end})
            whenLeft(bound, [this, bound] {
                bound->setText(productlabels::NormalizeProductCode(bound->text(), m_setup.codeForm));
            }, LeftTiming::AtOnce);
    }
    // The form opens with the bounds codeRange() gives, so it can be run without typing a code.
    const auto [first, last] = productlabels::codeRange(db);
    m_start->setText(first);
    m_end->setText(last);
    m_start->setFocus();
    adjustSize();
}

std::optional<LabelJob> RangeLabelForm::buildJob()
{
    // Normalised again here because only the Numeric form tidies a bound on leaving it; a ZeroFill
    // bound is still as typed at this point.
    QString from = productlabels::NormalizeProductCode(m_start->text(), m_setup.codeForm);
    QString to = productlabels::NormalizeProductCode(m_end->text(), m_setup.codeForm);
    m_start->setText(from);
    m_end->setText(to);
    if (from.isEmpty() || to.isEmpty()) {
        information(QStringLiteral("Informe os códigos inicial e final."), from.isEmpty() ? m_start : m_end);
        return std::nullopt;
    }
    // The bounds are compared as text, ignoring case. With B200 in from and B100 in to, they are
    // swapped and the fields then show B100 to B200.
    if (QString::compare(from, to, Qt::CaseInsensitive) > 0) {
        std::swap(from, to);
        m_start->setText(from);
        m_end->setText(to);
    }
    const std::vector<productlabels::Product> products = productlabels::productsBetween(db(), from, to);
    if (products.empty()) {
        information(QStringLiteral("Nenhum produto foi encontrado na faixa informada."), m_start);
        return std::nullopt;
    }
    // The second option gives 25 labels per product, the first gives one. Three products with the
    // second option make 3 x 25 = 75 labels for confirmCount().
    const std::int64_t copies = m_option->currentIndex() == 1 ? 25 : 1;
    if (!confirmCount(std::int64_t(products.size()) * copies))
        return std::nullopt;
    // m_noPrice stays null when the Setup has no price box, and the price is then printed.
    const bool withPrice = !(m_noPrice && m_noPrice->isChecked());
    LabelJob job;
    job.records = productlabels::simpleRecords(products, copies, withPrice,
                                               [this](std::size_t done, std::size_t total) { setProgress(done, total); });
    if (m_setup.withCompany)
        productlabels::addCompanyRow(db(), job.records);
    job.templateFile = m_setup.templateFile;
    job.variant = productlabels::BarcodeVariant::TypeOnly;
    return job;
}

// The three booleans follow the order of Setup: upperCase, withPriceBox, withCompany. They are
// positional, so a new member in the middle of Setup shifts the values in both constructors.
TFormEtiqueta::TFormEtiqueta(fb::Connection& db, QWidget* parent)
    : RangeLabelForm(db,
                     {QStringLiteral("Etiquetas de produtos"), QStringLiteral("ETIQUETAS DE PRODUTOS"),
                      QStringLiteral("Informe o intervalo de produtos e as opções de impressão."), CodeForm::Numeric, true,
                      true, true, QStringLiteral("etiqsimples.fr3")},
                     parent)
{
    setObjectName(QStringLiteral("FormEtiqueta"));
}

// With all three booleans false there is no price box and no company row, and the fields get no
// upper-casing.
TFormEtiqueta2::TFormEtiqueta2(fb::Connection& db, QWidget* parent)
    : RangeLabelForm(db,
                     {QStringLiteral("Etiquetas Codigo de Barra / Impressora ARGOX"), QStringLiteral("ETIQUETAS PARA IMPRESSORA "),
                      QStringLiteral("Informe o intervalo de produtos e a opção de impressão."), CodeForm::ZeroFill, false,
                      false, false, QStringLiteral("etiqargox1.fr3")},
                     parent)
{
    setObjectName(QStringLiteral("FormEtiqueta2"));
}

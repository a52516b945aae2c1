/*
 * Makes a chosen number of labels for a product, through a base form with a code and a quantity
 * and three concrete windows. readQuantity() checks the count for all of them. The shelf window
 * looks up its own products and may get several, while the other two share readProduct(), which
 * delivers one product with its confirmed count. Each buildJob() then turns that into records and
 * picks the template or design and the barcode variant. A refused input shows its message first
 * and then travels up as nullopt.
 */
#include "registers/UnitEtiqueta6.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "kit/FieldRules.h"

using productlabels::CodeForm;

namespace {
const QString kSubtitle = QStringLiteral("Selecione o produto e informe a quantidade de etiquetas.");
}

ProductLabelForm::ProductLabelForm(fb::Connection& db, const QString& caption, const QString& title, bool upperCase,
                                   bool progress, QWidget* parent)
    : LabelForm(db, caption, title, kSubtitle, parent)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    m_code = addCodeField(grid, 0, 0, QStringLiteral("Código do produto"), "Edit1", "BtPesquisa1", upperCase);
    m_quantity = named(new QLineEdit(QStringLiteral("1"), content()), "Edit3");
    // Goes together with fieldrules::refusal() in readQuantity(), which asks the same rules
    // whether the text must be turned down.
    fieldrules::makeDigitsField(m_quantity);
    m_quantity->setMaximumWidth(120);
    auto* caption3 = new QLabel(QStringLiteral("Quantidade de etiquetas"), content());
    caption3->setBuddy(m_quantity);
    grid->addWidget(caption3, 1, 0);
    grid->addWidget(m_quantity, 1, 1, Qt::AlignLeft);
    body()->addLayout(grid);
    // Only the shelf form asks for the bar, and only its buildJob() reports progress.
    if (progress)
        addProgressBar();
    chainTabOrder({m_code, findChild<QPushButton*>(QStringLiteral("BtPesquisa1")), m_quantity, generateButton(),
                   findChild<QPushButton*>(QStringLiteral("BitBtn1"))});
    m_code->setFocus();
    adjustSize();
}

std::optional<std::int64_t> ProductLabelForm::readQuantity()
{
    // Never cut to fit: a count past the field's digits is refused by name.
    if (const QString refused = fieldrules::refusal(m_quantity, QStringLiteral("Quantidade de etiquetas"));
        !refused.isEmpty()) {
        information(refused, m_quantity);
        return std::nullopt;
    }
    bool ok = false;
    // An empty text or a number too large for 64 bits leaves ok false, so both are refused with
    // the same message as zero.
    const qlonglong n = m_quantity->text().trimmed().toLongLong(&ok);
    if (!ok || n <= 0) {
        information(QStringLiteral("Informe uma quantidade de etiquetas maior que zero."), m_quantity);
        return std::nullopt;
    }
    // The field shows the number that will be used: 007 becomes 7.
    m_quantity->setText(QString::number(n));
    return n;
}

TFormEtiqueta6::TFormEtiqueta6(fb::Connection& db, QWidget* parent)
    : ProductLabelForm(db, QStringLiteral("Etiquetas Codigo de Barra / Impressora ARGOX"),
                       QStringLiteral("ETIQUETAS PARA GÔNDOLAS "), false, true, parent)
{
    setObjectName(QStringLiteral("FormEtiqueta6"));
}

std::optional<LabelJob> TFormEtiqueta6::buildJob()
{
    // An empty code is let through on purpose here, unlike in readProduct(), and goes on to
    // shelfProducts() as it is.
    const QString code = productlabels::NormalizeProductCode(codeField()->text(), CodeForm::ZeroFill);
    codeField()->setText(code);
    const std::optional<std::int64_t> copies = readQuantity();
    if (!copies)
        return std::nullopt;
    // Looked up after the quantity is accepted, so a bad quantity costs no query.
    const std::vector<productlabels::Product> products = productlabels::shelfProducts(db(), code);
    if (products.empty()) {
        information(QStringLiteral("Nenhum produto foi encontrado para a seleção informada."), codeField());
        return std::nullopt;
    }
    // An empty code on a large store: the count is said before anything is drawn.
    if (!confirmCount(std::int64_t(products.size()) * *copies))
        return std::nullopt;
    LabelJob job;
    job.records = productlabels::shelfRecords(products, *copies,
                                              [this](std::size_t done, std::size_t total) { setProgress(done, total); });
    job.templateFile = QStringLiteral("etiqargox3.fr3");
    job.variant = productlabels::BarcodeVariant::Zoom15WithText;
    return job;
}

SingleProductLabelForm::SingleProductLabelForm(fb::Connection& db, const QString& caption, const QString& title,
                                               QWidget* parent)
    : ProductLabelForm(db, caption, title, true, false, parent)
{
    // The code is tidied as soon as it is left.
    whenLeft(codeField(), [this] {
        codeField()->setText(productlabels::NormalizeProductCode(codeField()->text(), CodeForm::ZeroFill));
    }, LeftTiming::AtOnce);
    // Both settings are made in this shared constructor, so the tear-off and the custom form
    // behave alike.
    setPlainWords(true);
    setStaysOpen(true);
}

// The checks run from cheap to costly: an empty code, then the quantity, then the database, and
// last the question about the count. The first one that fails ends the call, so a caller that gets
// a value needs no further check of its own.
std::optional<std::pair<productlabels::Product, std::int64_t>> SingleProductLabelForm::readProduct()
{
    const QString code = productlabels::NormalizeProductCode(codeField()->text(), CodeForm::ZeroFill);
    codeField()->setText(code);
    if (code.isEmpty()) {
        information(QStringLiteral("Informe o codigo do produto."), codeField());
        return std::nullopt;
    }
    const std::optional<std::int64_t> copies = readQuantity();
    if (!copies)
        return std::nullopt;
    const std::optional<productlabels::Product> found = productlabels::product(db(), code);
    if (!found) {
        information(QStringLiteral("Produto nao encontrado."), codeField());
        return std::nullopt;
    }
    // There is a single product here, so the number of copies is already the number of labels.
    if (!confirmCount(*copies))
        return std::nullopt;
    return std::make_pair(*found, *copies);
}

TFormEtiqueta7::TFormEtiqueta7(fb::Connection& db, QWidget* parent)
    : SingleProductLabelForm(db, QStringLiteral("Etiqueta 2x (destaca)"), QStringLiteral("ETIQUETAS DE CÓDIGO DE BARRAS "),
                             parent)
{
    setObjectName(QStringLiteral("FormEtiqueta7"));
}

std::optional<LabelJob> TFormEtiqueta7::buildJob()
{
    // readProduct() has already told the user why nothing was chosen, so nullopt is passed on
    // without another message.
    const auto chosen = readProduct();
    if (!chosen)
        return std::nullopt;
    LabelJob job;
    job.records = productlabels::tearOffRecords(chosen->first, chosen->second);
    // This job carries a design built in code and leaves templateFile unset, where the other label
    // jobs name a template file.
    job.design = productlabels::tearOffDesign();
    job.variant = productlabels::BarcodeVariant::Zoom12WithText;
    return job;
}

TFormEtiqueta8::TFormEtiqueta8(fb::Connection& db, const QString& companyName, QWidget* parent)
    : SingleProductLabelForm(db, QStringLiteral("Mais Personalizada"), QStringLiteral("ETIQUETA PERSONALIZADA"), parent),
      m_company(companyName)
{
    setObjectName(QStringLiteral("FormEtiqueta8"));
}

std::optional<LabelJob> TFormEtiqueta8::buildJob()
{
    const auto chosen = readProduct();
    if (!chosen)
        return std::nullopt;
    LabelJob job;
    // The company name goes into the records themselves, from the copy taken when the form was
    // built.
    job.records = productlabels::customRecords(chosen->first, chosen->second, m_company);
    job.templateFile = QStringLiteral("EtiqPersonalizado.fr3");
    job.variant = productlabels::BarcodeVariant::Zoom12NoText;
    return job;
}

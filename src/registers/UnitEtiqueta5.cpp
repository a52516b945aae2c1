/*
 * Fills an A4 label sheet line by line, each line taking one product code. The constructor builds
 * the numbered code fields in two blocks, and repeatFirst() can copy the first code into all the
 * others. buildJob() collects the lines that are not blank, looks up their products and returns
 * one job for the sheet. It gives a job or throws LabelError, and has no path that returns
 * nullopt.
 */
#include "registers/UnitEtiqueta5.h"

#include "kit/uMensagem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using productlabels::CodeForm;

TFormEtiqueta5::TFormEtiqueta5(fb::Connection& db, QWidget* parent)
    : LabelForm(db, QStringLiteral("Etiquetas com código de barras"), QStringLiteral("ETIQUETAS COM CÓDIGO DE BARRAS"),
                QStringLiteral("Informe os produtos que ocuparão as linhas da folha de etiquetas."), parent)
{
    setObjectName(QStringLiteral("FormEtiqueta5"));
    auto* sheet = named(new QLabel(QStringLiteral("Configuração da folha de etiquetas A4"), content()), "LbFolha");
    QFont bold = sheet->font();
    bold.setBold(true);
    sheet->setFont(bold);
    body()->addWidget(sheet);
    body()->addWidget(named(new QLabel(QStringLiteral("Modelo CA4371 — 42 x 19,8 mm — 75 etiquetas (15 x 5)"), content()),
                            "LbModelo"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Column 3 is left empty as a gap between the block that starts in column 0 and the one that
    // starts in column 4.
    grid->setColumnMinimumWidth(3, 24);
    QList<QWidget*> order;
    for (int n = 1; n <= productlabels::kLines; ++n) {
        const bool left = n <= 8;
        // The number is padded to two digits, as in EditLinha01. The byte arrays are kept in
        // locals because constData() points into them and must stay valid during the
        // addCodeField() call.
        const QByteArray name = QStringLiteral("EditLinha%1").arg(n, 2, 10, QChar(u'0')).toLatin1();
        const QByteArray button = QStringLiteral("BtLinha%1").arg(n, 2, 10, QChar(u'0')).toLatin1();
        m_lines[std::size_t(n - 1)] = addCodeField(grid, left ? n - 1 : n - 9, left ? 0 : 4,
                                                   QStringLiteral("Linha %1").arg(n, 2, 10, QChar(u'0')), name.constData(),
                                                   button.constData(), true);
        order << m_lines[std::size_t(n - 1)] << findChild<QPushButton*>(QString::fromLatin1(button));
    }
    body()->addLayout(grid);

    auto* row = new QHBoxLayout;
    auto* repeat = houseButton("BtRepetir", QStringLiteral("REPETIR A PRIMEIRA"),
                               QStringLiteral("Copia o produto da linha 01 para as outras linhas"));
    row->addWidget(repeat);
    row->addSpacing(16);
    m_noPrice = named(new QCheckBox(QStringLiteral("Não imprimir o preço de venda"), content()), "CheckBox1");
    row->addWidget(m_noPrice);
    row->addStretch(1);
    body()->addLayout(row);
    connect(repeat, &QPushButton::clicked, this, &TFormEtiqueta5::repeatFirst);

    order << repeat << m_noPrice << generateButton() << findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    chainTabOrder(order);
    adjustSize();
}

void TFormEtiqueta5::showEvent(QShowEvent* event)
{
    LabelForm::showEvent(event);
    m_lines[0]->setFocus();
}

void TFormEtiqueta5::repeatFirst()
{
    // The first code is normalised before it is copied, so the other lines receive the tidied
    // text. When it comes out empty the other lines keep what they hold.
    const QString first = productlabels::NormalizeProductCode(m_lines[0]->text(), CodeForm::Numeric);
    m_lines[0]->setText(first);
    if (first.isEmpty()) {
        information(QStringLiteral("Informe ou selecione o produto da primeira linha."), m_lines[0]);
        return;
    }
    // Starts at index 1, the second line, and overwrites codes already typed there.
    for (std::size_t i = 1; i < m_lines.size(); ++i)
        m_lines[i]->setText(first);
}

std::optional<LabelJob> TFormEtiqueta5::buildJob()
{
    std::vector<std::pair<int, QString>> filled;
    for (int n = 1; n <= productlabels::kLines; ++n) {
        QLineEdit* field = line(n);
        field->setText(productlabels::NormalizeProductCode(field->text(), CodeForm::Numeric));
        if (!field->text().isEmpty())
            filled.emplace_back(n, field->text());
    }
    if (filled.empty())
        throw labels::LabelError(QStringLiteral("Informe pelo menos um código de produto."));
    const std::vector<productlabels::Product> products = productlabels::productsOfLines(db(), filled);
    if (products.empty())
        throw labels::LabelError(QStringLiteral("Nenhum dos produtos informados foi localizado."));
    LabelJob job;
    job.records = productlabels::simpleRecords(products, 1, !m_noPrice->isChecked());
    // Fewer products than filled lines means that some codes were not found. With 15 lines filled
    // and 14 products returned, the user is warned and the job still goes on with the 14.
    if (products.size() < filled.size())
        ShowMessage(MessageKind::Warning, QStringLiteral("Alguns códigos não foram encontrados e não serão impressos."), this);
    job.templateFile = QStringLiteral("etiqsimpbarra.fr3");
    job.variant = productlabels::BarcodeVariant::TypeOnly;
    return job;
}

/*
 * Offers the best-selling products of a period in two outputs that share the same query. Both
 * buttons first go through period, which reads and checks the dates. gerar then builds a report
 * for preview and closes the window once it was shown, whereas matricial turns the rows into text
 * lines, sends them to print or to a viewer, and stays open. The second button is inserted by hand
 * into the button row made by the base class, so the constructor depends on that layout.
 */
#include "reports/UnitRelSaiABC.h"

#include "kit/PrintText.h"
#include "store/Session.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both outputs share the sentence for an empty period, while each has its own failure text.
const QString kNoSales = QStringLiteral("Nao existem vendas no periodo informado.");
const QString kReportFailure = QStringLiteral("Nao foi possivel gerar o relatorio de vendas.");
const QString kTextFailure = QStringLiteral("Nao foi possivel gerar a impressao matricial.");

ListingForm::Texts texts()
{
    ListingForm::Texts t;
    t.objectName = QStringLiteral("FormRelSaiABC");
    t.caption = QStringLiteral("Produtos mais vendidos");
    t.heading = QStringLiteral("PRODUTOS MAIS VENDIDOS");
    t.instruction = QStringLiteral("Selecione o período para listar os 50 produtos com maior venda.");
    t.generateCaption = QStringLiteral("&RELATÓRIO");
    t.generateName = QStringLiteral("BtRelatorio");
    t.generateHint = QStringLiteral("Os 50 produtos em relatório, com visualização, impressão e exportação.");
    t.backHint = QStringLiteral("Fecha a janela.");
    return t;
}

// The layout holding `button`, under `layout`.
QBoxLayout* rowOf(QLayout* layout, QWidget* button)
{
    // Searches depth first. Widgets and spacers have no inner layout and are skipped, and indexOf
    // sees only direct items, hence the recursion. Items placed directly in the outermost layout
    // are not matched, and a holder that is not a box layout gives nullptr.
    for (int i = 0; i < layout->count(); ++i) {
        QLayout* inner = layout->itemAt(i)->layout();
        if (!inner)
            continue;
        if (inner->indexOf(button) >= 0)
            return qobject_cast<QBoxLayout*>(inner);
        if (QBoxLayout* found = rowOf(inner, button))
            return found;
    }
    return nullptr;
}

} // namespace

void TFormRelSaiABC::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRelSaiABC form(ctx, parent);
    form.exec();
}

TFormRelSaiABC::TFormRelSaiABC(const WindowContext& ctx, QWidget* parent)
    : ListingForm(texts(), parent), m_ctx(ctx)
{
    const QDate today = QDate::currentDate();
    Maskedit1 = dateField("Maskedit1", today.addDays(-30));
    Maskedit2 = dateField("Maskedit2", today);
    QGridLayout* g = grid();
    addRow(g, 0, 0, QStringLiteral("Data &inicial"), Maskedit1)->setBuddy(Maskedit1);
    addRow(g, 0, 2, QStringLiteral("Data &final"), Maskedit2)->setBuddy(Maskedit2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // "MATRICIAL" before "RELATÓRIO", on the same row.
    m_matricial = houseButton("BtMatricial", QStringLiteral("&MATRICIAL"),
                              QStringLiteral("O texto de 40 colunas, para onde a configuração do cupom o envia."));
    // Takes the height of the generate button so that the two look alike side by side.
    m_matricial->setMinimumHeight(generateButton()->minimumHeight());
    // Inserting at the generate button's own index pushes that button one place on: if it stood at
    // 1, the new button takes 1 and it moves to 2.
    if (QBoxLayout* row = rowOf(content()->layout(), generateButton()))
        row->insertWidget(row->indexOf(generateButton()), m_matricial);
    connect(m_matricial, &QPushButton::clicked, this, &TFormRelSaiABC::matricial);

    showStatusLine(QStringLiteral("Escolha o tipo de impressão."));
    resize(560, sizeHint().height());
}

// Shared by both buttons, so the two outputs accept and refuse the same dates. Callers must stop
// on nullopt.
std::optional<bestsellers::Period> TFormRelSaiABC::period()
{
    const auto read = readPeriod(Maskedit1, Maskedit2, Maskedit1, bestsellers::periodRefusal);
    if (!read)
        return std::nullopt;
    return bestsellers::Period{read->first, read->second};
}

void TFormRelSaiABC::gerar()
{
    const std::optional<bestsellers::Period> p = period();
    if (!p)
        return;
    listing::Run<std::vector<bestsellers::Row>> run;
    run.noDataSentence = kNoSales;
    run.failure = kReportFailure;
    // The capture unwraps the optional, so inside the closure p is a plain Period; the early
    // return above makes that valid.
    run.query = [p = *p](fb::Connection& db) { return bestsellers::read(db, p); };
    run.buildWithCompany = [p = *p](const std::vector<bestsellers::Row>& rows, const QString& company) {
        return bestsellers::layout(company, p, rows);
    };
    if (runListing(run, m_ctx.main, QStringLiteral("Consultando as vendas do período...")) == listing::Outcome::Shown)
        accept();
}

void TFormRelSaiABC::matricial()
{
    const std::optional<bestsellers::Period> p = period();
    if (!p)
        return;
    const CompanyRow& company = m_ctx.session.company;
    // The text prints address, city and state as well as the name, so the heading is filled from
    // the session's company row instead of using buildWithCompany.
    const bestsellers::Heading heading{company.empresa, company.endereco, company.cidade, company.estado, *p};
    listing::Run<std::vector<bestsellers::Row>> run;
    run.noDataSentence = kNoSales;
    run.failure = kTextFailure;
    run.query = [p = *p](fb::Connection& db) { return bestsellers::read(db, p); };
    run.build = [this, heading](const std::vector<bestsellers::Row>& rows) -> std::unique_ptr<HouseReport> {
        QStringList lines = bestsellers::text(heading, rows);
        // A printout that fails is said, and the text is left in the viewer.
        PrintTextOrView(
            TextPrintout::BestSellersText, lines,
            [this](const QString& error) { ShowMessage(MessageKind::Error, kTextFailure + u'\n' + error, this); },
            {.parent = this});
        // The lines have already been handed over for printing or viewing, so there is no report
        // to return.
        return nullptr;
    };
    setStatus(QStringLiteral("Consultando as vendas do período..."));
    // Calls listing::run directly and ignores its outcome, because the window stays open whatever
    // happens.
    listing::run(run, m_ctx.main.settings(), m_matricial, this);
    // Puts back the sentence the constructor showed, in place of the progress text.
    setStatus(QStringLiteral("Escolha o tipo de impressão."));
}

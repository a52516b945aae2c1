/*
 * Collects a range of registers, a product group, a product code and a condensing option, and
 * turns them into a listing run. The constructor builds the fields and wires the product search;
 * gerar checks the register range first and the product code second, then copies the filters into
 * two closures, one that reads the sales and one that lays them out through TFormProQ. The base
 * class supplies the frame, the buttons and runListing. The window holds only a reference to its
 * WindowContext, so the context must outlive it.
 */
#include "reports/UnitProVen.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "reports/ProductsSold.h"
#include "reports/RegisterRangeFields.h"
#include "reports/UnitProQ.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Names the field inside a refusal; the label has its own text because it carries an & for the
// keyboard shortcut.
const QString kProductCaption = QStringLiteral("Código do produto");

} // namespace

void TFormProVen::run(const WindowContext& ctx, QWidget* parent)
{
    // The form lives on the stack and exec blocks until it closes, so its reference to ctx does
    // not outlast this call.
    TFormProVen form(ctx, parent);
    form.exec();
}

TFormProVen::TFormProVen(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormProVen"),
                   .caption = QStringLiteral("Produtos vendidos por caixa"),
                   .heading = QStringLiteral("PRODUTOS VENDIDOS POR CAIXA"),
                   .instruction = QStringLiteral("Defina a faixa de caixas e os filtros opcionais do relatório."),
                   .generateHint = QStringLiteral("Gera o relatório conforme os filtros informados.")},
                  parent),
      m_ctx(ctx)
{
    QGridLayout* g = grid();
    // Builds one end of the range: the label goes in the given column and the field with its
    // picker in the next, so 0 fills columns 0 and 1, and 2 fills columns 2 and 3. It captures
    // locals by reference, which holds because it is called only inside this constructor.
    const auto registerEnd = [&](int column, const QString& caption, const QString& name, const QString& pickerName) {
        auto* line = new QHBoxLayout;
        QLineEdit* field = addRegisterField(line, name, pickerName, m_ctx.main, m_ctx.session.terminal);
        auto* label = new QLabel(caption, content());
        label->setBuddy(field);
        g->addWidget(label, 0, column);
        g->addLayout(line, 0, column + 1);
        return field;
    };
    m_inicial = registerEnd(0, QStringLiteral("Caixa &inicial"), QStringLiteral("EditCaixaInicial"),
                            QStringLiteral("BtCaixaInicial"));
    m_final = registerEnd(2, QStringLiteral("Caixa &final"), QStringLiteral("EditCaixaFinal"),
                          QStringLiteral("BtCaixaFinal"));

    // The list starts with one entry, and groups is assigned only after groupChoices returns, so a
    // read that throws still leaves a choice to pick.
    std::vector<productssold::GroupChoice> groups{{QStringLiteral("000000 - Todos"), 0}};
    guarded(QStringLiteral("Não foi possível ler os grupos de produtos."),
            [&] { groups = productssold::groupChoices(m_ctx.main); });
    m_grupo = choiceList("ComboGrupo", groups);
    addRow(g, 1, 0, QStringLiteral("&Grupo / família"), m_grupo, 3)->setBuddy(m_grupo);

    m_produto = named(new QLineEdit(QStringLiteral("0"), content()), "EditProduto");
    // The limit is the length of the database column, the same one gerar checks against.
    fieldrules::makeTextField(m_produto, columnShape(QStringLiteral("ESTFIC"), QStringLiteral("CODIGO")).length);
    m_buscaProduto = named(new QToolButton(content()), "BtProduto");
    m_buscaProduto->setText(QStringLiteral("..."));
    m_buscaProduto->setToolTip(QStringLiteral("Pesquisar o produto (F2)"));
    // Tab reaches the button, but a click on it does not take the focus.
    m_buscaProduto->setFocusPolicy(Qt::TabFocus);
    auto* productLine = new QHBoxLayout;
    productLine->addWidget(m_produto, 1);
    productLine->addWidget(m_buscaProduto);
    auto* productLabel = new QLabel(QStringLiteral("Código do &produto"), content());
    productLabel->setBuddy(m_produto);
    g->addWidget(productLabel, 2, 0);
    g->addLayout(productLine, 2, 1, 1, 3);
    connect(m_buscaProduto, &QToolButton::clicked, this, &TFormProVen::pickProduct);
    // Lets eventFilter see F2 and Enter before the line edit handles them.
    m_produto->installEventFilter(this);

    m_agrupar = named(new QCheckBox(QStringLiteral("&Agrupar produtos iguais e com o mesmo valor"), content()),
                      "CheckAgrupar");
    g->addWidget(m_agrupar, 3, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // registerEnd returns only the field, so the two picker buttons are found by the names passed
    // to it above; a rename has to be made in both places.
    chainTabOrder({m_inicial, findChild<QWidget*>(QStringLiteral("BtCaixaInicial")), m_final,
                   findChild<QWidget*>(QStringLiteral("BtCaixaFinal")), m_grupo, m_produto, m_buscaProduto, m_agrupar,
                   generateButton(), backButton()});
    resize(640, 300);
    m_inicial->setFocus();
}

bool TFormProVen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_produto && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F2 counts only without modifiers. It clicks the button, so key and mouse both end in
        // pickProduct.
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            m_buscaProduto->click();
            return true;
        }
        // The product code is the last filter typed: Enter goes back to the
        // first register for another round, as the window always did.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter on the numeric keypad carries KeypadModifier, which the test above masks out;
            // Enter with Shift, Ctrl or Alt goes on to the base class.
            m_inicial->setFocus(Qt::TabFocusReason);
            m_inicial->selectAll();
            return true;
        }
    }
    return ListingForm::eventFilter(watched, event);
}

void TFormProVen::pickProduct()
{
    std::optional<QString> picked;
    // picked stays empty when the search returns nothing or throws, and the field then keeps its
    // text.
    guarded(QStringLiteral("Não foi possível pesquisar os produtos."), [&] { picked = TFormLcPro::pick(m_ctx.main, this); });
    if (picked && !picked->trimmed().isEmpty())
        m_produto->setText(picked->trimmed());
    m_produto->setFocus(Qt::OtherFocusReason);
    m_produto->selectAll();
}

void TFormProVen::gerar()
{
    const std::optional<expensesreport::Range> range = readRegisterRange(*this, m_inicial, m_final);
    if (!range)
        return;

    productssold::Filters f;
    f.caixaInicial = range->inicial;
    f.caixaFinal = range->final;
    f.classe = productssold::groupCode(m_grupo->currentText());
    f.produto = productssold::productFilter(m_produto->text());
    const int codeLength = columnShape(QStringLiteral("ESTFIC"), QStringLiteral("CODIGO")).length;
    // The check runs on the code as productFilter returned it, not on the raw text. An empty
    // refusal means the code passed.
    if (const QString refusal = fieldrules::textRefusal(kProductCaption, f.produto, codeLength); !refusal.isEmpty()) {
        refuse(m_produto, refusal);
        return;
    }
    // Shows the code that will be used; an empty filter is written back as "0", the text the field
    // opens with.
    m_produto->setText(f.produto.isEmpty() ? QStringLiteral("0") : f.produto);

    const bool agrupado = m_agrupar->isChecked();
    const QString classe = m_grupo->currentText();
    listing::Run<std::vector<productssold::Line>> run;
    run.noDataSentence = QStringLiteral("Nenhuma venda foi encontrada para os filtros informados.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de produtos vendidos.");
    run.preselected = report::ExportFormat::Pdf;
    run.query = [f, agrupado](fb::Connection& db) {
        std::vector<productssold::Line> lines = productssold::read(db, f);
        return agrupado ? productssold::condensed(lines) : lines;
    };
    // ConfigurarFiltros has to come before takeReport, which moves the report out and leaves qui
    // without one. The report then outlives the local qui. The header gets the group as shown in
    // the list, while the query uses the code taken from it.
    run.buildWithCompany = [f, classe, agrupado](const std::vector<productssold::Line>& lines, const QString& company) {
        TFormProQ qui(company, lines);
        qui.ConfigurarFiltros(f.caixaInicial, f.caixaFinal, classe, f.produto, agrupado);
        return qui.takeReport();
    };
    // The window stays open for other filters.
    runListing(run, m_ctx.main);
}

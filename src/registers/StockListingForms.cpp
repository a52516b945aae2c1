/*
 * Turns the choices made in five parameter windows into listing runs. A constructor fills the
 * ListingForm base with fields, reading groups or titles from m_ctx.main where it needs them.
 * Later gerar() reads the fields back and fills a listing::Run with a query that takes a
 * connection and gives the data, and a build step that makes the report from that data. runListing
 * carries the run out, and three of the windows close themselves when its outcome is Shown. Radio
 * answers are read by button id, so the captions' order and the tests in gerar() must change
 * together.
 */
#include "registers/StockListingForms.h"

#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "registers/PriceTitles.h"
#include "registers/StockListingReports.h"
#include "registers/StockPrintText.h"
#include "store/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString kPrinterHint = QStringLiteral("Imprimir Relatório\rCaso haja problema com a impressão\r"
                                            "talvez seja necessário configurar a impressora\r"
                                            "no menu \"Configuração da impressora\"");

// Only makes the label and ties it to its field; the caller still has to put it in the layout,
// just before the field it names.
QLabel* captionOf(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// "Todos" (no code) and then each group, its code written with `digits` digits.
QComboBox* groupChoice(fb::Connection& db, const QString& name, const QString& all, int digits, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // This item gets no data, which is how chosenGroup tells it from a real group, whatever that
    // group's code is.
    box->addItem(all);
    // With 5 digits, code 12 named BEBIDAS reads "00012 - BEBIDAS"; the width is a minimum, so
    // 123456 is shown whole. The name goes in last, so a "%1" inside it stays plain text.
    for (const stocklistings::Group& g : stocklistings::readGroups(db))
        box->addItem(QStringLiteral("%1 - %2").arg(g.code, digits, 10, QLatin1Char('0')).arg(g.name), g.code);
    box->setCurrentIndex(0);
    return box;
}

std::optional<int> chosenGroup(const QComboBox* box)
{
    const QVariant code = box->currentData();
    return code.isValid() ? std::optional<int>(code.toInt()) : std::nullopt;
}

// The bar knows two states: gerar() sets it to 0 before the run and the build step sets it to 100
// once the rows are there. It does not follow the query while that is running.
QProgressBar* progressBar(QVBoxLayout* into, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::NoFocus);
    into->addWidget(new QLabel(QStringLiteral("Progresso do processamento"), parent));
    into->addWidget(bar);
    return bar;
}

// The window lives on the stack for the length of exec(), so the call returns only after the
// window has closed, and its fields are destroyed with it. The registry is given the address of
// one instance of this template per window class.
template <class Form>
void openModal(const WindowContext& ctx, QWidget* parent)
{
    Form form(ctx, parent);
    form.exec();
}

} // namespace

// Goods out by group

TFormBalCen::TFormBalCen(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormBalCen"), QStringLiteral("Relatorio por Centro de Custo (Saida)"),
                          QStringLiteral("RELATÓRIO POR CENTRO DE CUSTO"),
                          QStringLiteral("Informe os caixas, o grupo e os valores do relatório.")},
                         parent),
      m_ctx(ctx)
{
    // The order of the pair matters: gerar() takes the first field as the lower end of the range,
    // and eventFilter starts the Enter path from it.
    std::tie(m_inicial, m_final) = addRegisterRange(m_ctx.main, m_ctx.session.terminal);

    m_grupo = groupChoice(m_ctx.main, QStringLiteral("ComboGrupo"), QStringLiteral("00000 - Todos"), 5, content());
    fields()->addWidget(captionOf(QStringLiteral("Grupo / Família"), m_grupo, content()));
    fields()->addWidget(m_grupo);
    // gerar() takes id 1 as cost. The stock print window lists cost first, so its test is the
    // opposite one.
    m_valor = radioChoice(QStringLiteral("RadioValor"), QStringLiteral("Valor do relatório"),
                          {QStringLiteral("Preço de venda"), QStringLiteral("Preço de custo")}, 0, fields(), content());
    // The titles as stored, trailing blanks and all; no default for a blank one.
    const pricetitles::Titles titles = pricetitles::pieces(pricetitles::read(m_ctx.main));
    // Kept for the filter line in gerar(), which indexes them with the same 0 to 2 as the radio
    // ids of the price tables.
    m_titles = {titles[0], titles[1], titles[2]};
    m_tabela = radioChoice(QStringLiteral("RadioTabela"), QStringLiteral("Tabela de preços"),
                           {titles[0], titles[1], titles[2], QStringLiteral("Todos")}, 3, fields(), content());
    m_progress = progressBar(fields(), content());
    generateButton()->setToolTip(kPrinterHint);
    // eventFilter is handed the key presses of these three fields from here; the radio groups are
    // left out. The casts give the list a single element type, without which the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(m_inicial), static_cast<QWidget*>(m_final), static_cast<QWidget*>(m_grupo)})
        w->installEventFilter(this);
    resize(620, 420);
}

bool TFormBalCen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A watched object outside the path gives null, and its event goes on to the base
            // class like every other one.
            QWidget* next = watched == m_inicial ? static_cast<QWidget*>(m_final)
                            : watched == m_final ? static_cast<QWidget*>(m_grupo)
                            : watched == m_grupo ? static_cast<QWidget*>(generateButton())
                                                 : nullptr;
            if (next) {
                // The tab reason makes a line edit select its text, so typing replaces the old
                // number. Returning true stops the key here; passed on, Enter could reach the
                // dialog and press its default button before the other choices are made.
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return ListingForm::eventFilter(watched, event);
}

void TFormBalCen::gerar()
{
    bool okInicial = false, okFinal = false;
    const int inicial = m_inicial->text().trimmed().toInt(&okInicial);
    const int final = m_final->text().trimmed().toInt(&okFinal);
    // Empty text, letters and numbers beyond int all fail toInt. The return comes before the
    // progress bar or the database is touched, and the window stays open.
    if (!okInicial || !okFinal)
        return warn(QStringLiteral("Informe números válidos para o caixa inicial e final."), m_inicial);
    // Equal ends are allowed: 3 to 3 covers one register, while 5 to 3 is refused.
    if (final < inicial)
        return warn(QStringLiteral("O caixa final não pode ser menor que o caixa inicial."), m_inicial);

    stocklistings::OutgoingFilter f;
    f.caixaInicial = inicial;
    f.caixaFinal = final;
    f.grupo = chosenGroup(m_grupo).value_or(0);
    f.custo = m_valor->checkedId() == 1;
    const int table = m_tabela->checkedId();
    if (table >= 0 && table < 3)
        f.tabela = table;

    // Group 7 named BEBIDAS, a table titled VAREJO and registers 1 to 3 give "00007 - BEBIDAS  |
    // TABELA: VAREJO  |  CAIXAS 1 A 3". The group part is the text of the box, so the report names
    // the group just as the user saw it.
    const QString filterLine = m_grupo->currentText() + QStringLiteral("  |  ")
                               + (f.tabela ? QStringLiteral("TABELA: ") + m_titles[*f.tabela]
                                           : QStringLiteral("TODAS AS TABELAS"))
                               + QStringLiteral("  |  CAIXAS ") + QString::number(inicial) + QStringLiteral(" A ")
                               + QString::number(final);
    // An earlier run may have left the bar at 100 with the window still open, so each run starts
    // it from 0 again.
    m_progress->setValue(0);
    listing::Run<std::vector<stocklistings::OutgoingRow>> run;
    run.formats = stocklistingreports::kFormats;
    run.waitMessage = QStringLiteral("Gerando o relatório por centro de custo...");
    // The filter is captured by value and the connection comes as an argument, so the query
    // touches neither the widgets nor m_ctx.
    run.query = [f](fb::Connection& db) { return stocklistings::readOutgoing(db, f); };
    // Captures by reference, f and filterLine among them, so this step has to be called before
    // gerar() returns; kept for later, it would read locals that are gone.
    run.buildWithCompany = [&](const std::vector<stocklistings::OutgoingRow>& rows, const QString& company) {
        m_progress->setValue(100);
        return stocklistingreports::outgoing(company, rows, f.custo, filterLine);
    };
    // With any other outcome the window stays open and keeps its choices, so the user can change
    // them and run again.
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

// General product listing

TFormListGeral::TFormListGeral(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormListGeral"), QStringLiteral("Listagem Geral dos Produtos"),
                          QStringLiteral("LISTAGEM GERAL DOS PRODUTOS"),
                          QStringLiteral("Selecione o grupo e a ordem de apresentação do relatório.")},
                         parent),
      m_ctx(ctx)
{
    // Four digits, the width that listing() uses for the code in its group headers.
    m_grupo = groupChoice(m_ctx.main, QStringLiteral("ComboGrupo"), QStringLiteral("0000 - Todos"), 4, content());
    fields()->addWidget(captionOf(QStringLiteral("Grupo / Família"), m_grupo, content()));
    fields()->addWidget(m_grupo);
    // Id 0 is alphabetical here and id 1 is by code. The count sheet window lists the same two
    // orders the other way round, so the tests of the two windows cannot be swapped.
    m_ordem = radioChoice(QStringLiteral("RadioOrdem"), QStringLiteral("Ordem do relatório"),
                          {QStringLiteral("Alfabética"), QStringLiteral("Código")}, 1, fields(), content());
    m_progress = progressBar(fields(), content());
    generateButton()->setToolTip(kPrinterHint);
    resize(520, 330);
}

void TFormListGeral::gerar()
{
    const int grupo = chosenGroup(m_grupo).value_or(0);
    const auto order = m_ordem->checkedId() == 0 ? stocklistings::ListingOrder::Alfabetica
                                                 : stocklistings::ListingOrder::Codigo;
    m_progress->setValue(0);
    listing::Run<std::vector<stocklistings::ListingRow>> run;
    run.formats = stocklistingreports::kFormats;
    run.waitMessage = QStringLiteral("Gerando a listagem geral dos produtos...");
    run.query = [grupo, order](fb::Connection& db) { return stocklistings::readListing(db, grupo, order); };
    run.buildWithCompany = [&](const std::vector<stocklistings::ListingRow>& rows, const QString& company) {
        m_progress->setValue(100);
        return stocklistingreports::listing(company, rows);
    };
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

// Products by expiry date

TFormDatValid::TFormDatValid(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormDatValid"), QStringLiteral("Produtos por validade"),
                          QStringLiteral("PRODUTOS POR DATA DE VALIDADE"),
                          QStringLiteral("Consulte produtos vencidos até uma data de referência."),
                          QStringLiteral("Gerar relatório"), QStringLiteral("BtnGerar")},
                         parent),
      m_ctx(ctx)
{
    m_data = new QDateEdit(QDate::currentDate(), content());
    m_data->setObjectName(QStringLiteral("DataVerificacao"));
    fieldrules::makeDateEntry(m_data);
    m_data->setCalendarPopup(true);
    fields()->addWidget(captionOf(QStringLiteral("Data de verificação"), m_data, content()));
    fields()->addWidget(m_data);
    m_positivo = new QCheckBox(QStringLiteral("Mostrar somente produtos com estoque positivo"), content());
    m_positivo->setObjectName(QStringLiteral("CheckEstoquePositivo"));
    fields()->addWidget(m_positivo);
    m_destino = radioChoice(QStringLiteral("RadioDestino"), QStringLiteral(" Destino do relatório "),
                            {QStringLiteral("Impressora"), QStringLiteral("Visualizar antes de imprimir")}, 1, fields(),
                            content());
    // The base's back button serves as the close button here, under a caption and object name of
    // this window's own.
    backButton()->setText(QStringLiteral("Fechar"));
    backButton()->setObjectName(QStringLiteral("BtnFechar"));
    showStatusLine(QStringLiteral("Informe a data de verificação e clique em Gerar relatório."));
    resize(520, 330);
}

void TFormDatValid::gerar()
{
    // Read once, so that the query, the day count of each row and the filter line of the report
    // all rest on the same day.
    const QDate day = m_data->date();
    const bool positive = m_positivo->isChecked();
    listing::Run<std::vector<stocklistings::ExpiryRow>> run;
    run.formats = stocklistingreports::kFormats;
    run.waitMessage = QStringLiteral("Consultando produtos e movimentações...");
    // `positive` acts on the rows here; the report gets it too, but only to word its filter line.
    run.query = [day, positive](fb::Connection& db) { return stocklistings::readExpiry(db, day, positive); };
    run.buildWithCompany = [&](const std::vector<stocklistings::ExpiryRow>& rows, const QString& company) {
        return stocklistingreports::expiry(company, rows, day, positive);
    };
    // This window gives its own sentences for an empty result and for a failure; the others leave
    // both fields as the Run starts them.
    run.noDataSentence = QStringLiteral("Nenhum produto foi encontrado até a data informada.");
    // Id 1 is the preview; id 0, or no button checked, goes to the printer.
    run.output = m_destino->checkedId() == 1 ? listing::Output::Preview : listing::Output::Printer;
    run.failure = QStringLiteral("Não foi possível gerar o relatório de validade.");
    runListing(run, m_ctx.main, QStringLiteral("Consultando produtos e movimentações..."));
}

// Current stock print

TFormImpRap::TFormImpRap(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormImpRap"), QStringLiteral(".: Estoque Atual - Impressão Rapida :."),
                          QStringLiteral("POSIÇÃO ATUAL DO ESTOQUE"),
                          QStringLiteral("Selecione o grupo, o destino e os valores do relatório.")},
                         parent),
      m_ctx(ctx)
{
    m_grupo = groupChoice(m_ctx.main, QStringLiteral("ComboBox1"), QStringLiteral("0000 - Todos"), 4, content());
    fields()->addWidget(captionOf(QStringLiteral("Grupo / Família"), m_grupo, content()));
    fields()->addWidget(m_grupo);
    m_destino = radioChoice(QStringLiteral("RadioGroup1"), QStringLiteral("Destino do relatório"),
                            {QStringLiteral("Impressora"), QStringLiteral("Video/Impressora")}, 1, fields(), content());
    // Cost is id 0 and sale id 1, the reverse of the order in TFormBalCen, hence the test for 0 in
    // gerar().
    m_valores = radioChoice(QStringLiteral("RadioGroup3"), QStringLiteral("Valores do relatório"),
                            {QStringLiteral("Valor de custo"), QStringLiteral("Valor de venda")}, 1, fields(), content());
    backButton()->setToolTip(QStringLiteral("Retornar ao menu principal"));
    generateButton()->setToolTip(kPrinterHint);
    resize(520, 330);
}

void TFormImpRap::gerar()
{
    const std::optional<int> grupo = chosenGroup(m_grupo);
    const bool custo = m_valores->checkedId() == 0;
    listing::Run<std::vector<stockprint::Line>> run;
    run.formats = stocklistingreports::kFormats;
    run.waitMessage = QStringLiteral("Gerando o relatório de estoque atual...");
    run.query = [grupo, custo](fb::Connection& db) {
        // The rows become printed lines already in the query step, and that is where cost or sale
        // is settled. The build step only lays out finished text and needs no cost flag.
        return stockprint::buildLines(stocklistings::readStockPrint(db, grupo), custo);
    };
    run.buildWithCompany = [](const std::vector<stockprint::Line>& lines, const QString& company) {
        return stocklistingreports::stockPrint(company, lines);
    };
    run.output = m_destino->checkedId() == 1 ? listing::Output::Preview : listing::Output::Printer;
    runListing(run, m_ctx.main);
}

// Count sheet

TFormContar::TFormContar(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormContar"), QStringLiteral("Listagem para Contar Estoque"),
                          QStringLiteral("RELATÓRIO PARA CONTAGEM DE ESTOQUE"),
                          QStringLiteral("Selecione o grupo, o filtro e a ordem do relatório.")},
                         parent),
      m_ctx(ctx)
{
    // The number of digits changes only what the list shows; the code in the item's data is the
    // same as in the windows that use 4 or 5.
    m_grupo = groupChoice(m_ctx.main, QStringLiteral("ComboBox1"), QStringLiteral("000000 - Todos"), 6, content());
    fields()->addWidget(captionOf(QStringLiteral("Grupo / Família"), m_grupo, content()));
    fields()->addWidget(m_grupo);
    m_filtro = radioChoice(QStringLiteral("RadioGroup4"), QStringLiteral("Filtro do relatório"),
                           {QStringLiteral("Somente com saldos"), QStringLiteral("Todos")}, 1, fields(), content());
    m_ordem = radioChoice(QStringLiteral("RadioGroup1"), QStringLiteral("Ordem de impressão"),
                          {QStringLiteral("Código"), QStringLiteral("Alfabética")}, 0, fields(), content());
    m_progress = progressBar(fields(), content());
    resize(520, 380);
}

void TFormContar::gerar()
{
    const std::optional<int> grupo = chosenGroup(m_grupo);
    const bool onlyWithStock = m_filtro->checkedId() == 0;
    // Id 1 is alphabetical in this window; id 0, or no button checked, falls back to the order by
    // code.
    const auto order = m_ordem->checkedId() == 1 ? stocklistings::CountOrder::Alfabetica
                                                 : stocklistings::CountOrder::Codigo;
    m_progress->setValue(0);
    listing::Run<std::vector<stocklistings::CountRow>> run;
    run.formats = stocklistingreports::kFormats;
    run.waitMessage = QStringLiteral("Gerando o relatório para contagem de estoque...");
    run.query = [grupo, onlyWithStock, order](fb::Connection& db) {
        return stocklistings::readCountSheet(db, grupo, onlyWithStock, order);
    };
    run.buildWithCompany = [&](const std::vector<stocklistings::CountRow>& rows, const QString& company) {
        m_progress->setValue(100);
        return stocklistingreports::countSheet(company, rows);
    };
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

// Hands the registry one function per window under the window's class name. A window is built, and
// its groups read, when its function is called, so each opening reads the groups anew. A new
// window of this kind needs its line here.
void registerStockListingWindows()
{
    windowregistry::add(QStringLiteral("TFormBalCen"), &openModal<TFormBalCen>);
    windowregistry::add(QStringLiteral("TFormListGeral"), &openModal<TFormListGeral>);
    windowregistry::add(QStringLiteral("TFormDatValid"), &openModal<TFormDatValid>);
    windowregistry::add(QStringLiteral("TFormImpRap"), &openModal<TFormImpRap>);
    windowregistry::add(QStringLiteral("TFormContar"), &openModal<TFormContar>);
}

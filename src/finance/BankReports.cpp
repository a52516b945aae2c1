/*
 * Lays out the two bank book reports and runs the two forms that ask for their parameters. In each
 * form gerar() checks the inputs, copies them into plain values and fills a listing::Run with a
 * query, a build step, a failure text and the export formats. runListing() takes it from there,
 * and the form closes only if the outcome is Shown. The query reads the figures through the
 * connection handed to it, and the build step turns them into a HouseReport using the form's own
 * connection.
 */
#include "finance/BankReports.h"

#include "kit/uMensagem.h"
#include "store/Company.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bankreports {

namespace {

// The statement on A4 portrait: 190 mm between the margins, 718 in 1/96 inch.
constexpr int kA4PortraitBand = 718;
// Each column is placed from the one before it, so changing a width moves those to its right. The
// six widths add up to 660, which leaves 58 of the 718 for any offset or gaps that firstColumn()
// and then() add.
constexpr ColumnSpan kData = firstColumn(80);
constexpr ColumnSpan kDesp = kData.then(70);
constexpr ColumnSpan kHistorico = kDesp.then(230);
constexpr ColumnSpan kCredito = kHistorico.then(90);
constexpr ColumnSpan kDebito = kCredito.then(90);
constexpr ColumnSpan kSaldo = kDebito.then(100);
// Stops the build, instead of printing past the margin, when a column is widened too far.
static_assert(kSaldo.right() <= kA4PortraitBand);

// The report by codes across the 740 of a Letter portrait band.
constexpr ColumnSpan kCodigo = firstColumn(90);
constexpr ColumnSpan kNome = kCodigo.then(420);
constexpr ColumnSpan kValores = kNome.then(140);
// The widths here are 90 + 420 + 140 = 650, well inside the 740.
static_assert(kValores.right() <= kLetterPortraitBand);

// The year has two digits: 5 March 2024 gives "05/03/24". An invalid date gives an empty string.
QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// Puts one bold total in the summary band, with the left edge and width of its column so that it
// lines up under the figures. The amount is captured by copy, because the expression can be
// evaluated after the builder that passed it has returned. For the same reason a total must be
// final when it is passed in.
void summaryValue(HouseReport& r, report::Band& band, const ColumnSpan& col, const QString& name, Currency value)
{
    report::Font bold;
    bold.bold = true;
    // Centres a box 16 high in the band: a band 30 high gives a top of 7 and leaves 7 below.
    band.expr({col.left, (band.height() - 16) / 2, col.width, 16},
              [value](const report::BandContext&) -> report::Value { return value; })
        .name(name)
        .font(bold)
        .color(r.look().summaryText)
        .mask(report::kMoneyMask)
        .right();
}

// Under the house header's two filter lines, the company's address, city and
// state, each under its caption.
void addCompanyAddress(HouseReport& r, const CompanyRow& company)
{
    report::Band& h = r.report().pageHeader;
    constexpr int top = 118;
    // Makes room for one more row: the boxes start at 118 and are 15 high, so they end at 133 in a
    // header of 138.
    h.setHeight(top + 20);
    report::Font plain;
    plain.points = 8;
    // Copied after the size is set, so captions and values are both 8 points and differ only in
    // weight.
    report::Font bold = plain;
    bold.bold = true;
    // A value starts 2 after its caption, and the numbers are chosen so that neighbours do not
    // overlap. The address value runs from 8 + 62 + 2 = 72 to 372, before the city at 380; the
    // city value from 432 to 602, before the state at 610; the state value ends at 712, inside the
    // 718 of the band.
    const struct {
        const char* name;
        QString caption, value;
        int left, captionWidth, valueWidth;
    } parts[] = {
        {"Endereco", QStringLiteral("ENDEREÇO:"), company.endereco.trimmed(), 8, 62, 300},
        {"Cidade", QStringLiteral("CIDADE:"), company.cidade.trimmed(), 380, 50, 170},
        {"Estado", QStringLiteral("ESTADO:"), company.estado.trimmed(), 610, 50, 50},
    };
    for (const auto& p : parts) {
        const QString name = QString::fromLatin1(p.name);
        h.label({p.left, top, p.captionWidth, 15}, p.caption).name(name + QStringLiteral("Rotulo")).font(bold)
            .color(Qt::white);
        h.label({p.left + p.captionWidth + 2, top, p.valueWidth, 15}, p.value).name(name).font(plain).color(Qt::white);
    }
}

} // namespace

QString statementPeriod(const QDate& from, const QDate& to)
{
    return QStringLiteral("PERIODO DE %1 A %2").arg(shortDate(from), shortDate(to));
}

// Same dates as statementPeriod() but with its own spacing, as in "PERIODO DE  : 01/03/24  A
// 31/03/24".
QString codesPeriod(const QDate& from, const QDate& to)
{
    return QStringLiteral("PERIODO DE  : %1  A  %2").arg(shortDate(from), shortDate(to));
}

std::unique_ptr<HouseReport> statementReport(fb::Connection& main, const bankbook::Statement& statement,
                                             const QString& accountText, const QString& period)
{
    auto r = std::make_unique<HouseReport>(main, QStringLiteral("Extrato do Caixa"), report::Paper::A4,
                                           report::Orientation::Portrait, HouseStyle::DB);
    r->report().name = QStringLiteral("Extrato do Caixa");
    r->setFilterLine(period);
    r->setSecondFilterLine(QStringLiteral("CONTA : ") + accountText);
    // Without a company row an empty one stands in, so the captions print with nothing beside them
    // and the statement still comes out.
    addCompanyAddress(*r, readCompany(main).value_or(CompanyRow{}));
    // The last argument of each column is the name of a field in the table built below; the two
    // spellings have to match for the column to find its data.
    r->textColumn(QStringLiteral("Data"), kData.left, kData.width, QStringLiteral("DATA")).mask(QStringLiteral("dd/MM/yy"));
    r->textColumn(QStringLiteral("Cod Desp."), kDesp.left, kDesp.width, QStringLiteral("DESP")).mask(QStringLiteral("0"));
    r->textColumn(QStringLiteral("Histórico"), kHistorico.left, kHistorico.width, QStringLiteral("HISTORICO"));
    r->moneyColumn(QStringLiteral("Crédito"), kCredito.left, kCredito.width, QStringLiteral("CREDITO"));
    r->moneyColumn(QStringLiteral("Débito"), kDebito.left, kDebito.width, QStringLiteral("DEBITO"));
    r->moneyColumn(QStringLiteral("Saldo"), kSaldo.left, kSaldo.width, QStringLiteral("SALDO"));

    // The caption takes the code and history widths together, 70 + 230 = 300, which leaves the
    // three money columns free for the totals.
    report::Band& s = r->summary(QStringLiteral("TOTAIS"), kDesp.left, kDesp.width + kHistorico.width);
    // The lines and the totals come from one computation, so printing again prints the same figures.
    summaryValue(*r, s, kCredito, QStringLiteral("TotalCredito"), statement.credits);
    summaryValue(*r, s, kDebito, QStringLiteral("TotalDebito"), statement.debits);
    // The balance column holds running balances, so its last figure is the statement's closing
    // balance and not a sum of the column.
    summaryValue(*r, s, kSaldo, QStringLiteral("SaldoFinal"), statement.closing);

    // The values in addRow() follow the order of these names, so a new column has to go in the
    // same place in both.
    report::Table rows({QStringLiteral("DATA"), QStringLiteral("DESP"), QStringLiteral("HISTORICO"),
                        QStringLiteral("CREDITO"), QStringLiteral("DEBITO"), QStringLiteral("SALDO")});
    // A line without a code gets an empty value, not 0, so it cannot be taken for an entry under
    // code zero.
    for (const bankbook::StatementLine& l : statement.lines)
        rows.addRow({l.data, l.desp ? report::Value(std::int64_t(*l.desp)) : report::Value(), l.historico, l.credito,
                     l.debito, l.saldo});
    r->report().setData(std::move(rows));
    return r;
}

std::unique_ptr<HouseReport> codesReport(fb::Connection& main, const std::vector<bankbook::CodeTotal>& totals,
                                         const QString& period)
{
    auto r = std::make_unique<HouseReport>(main, QStringLiteral("CAIXA/RAZAO - Por Codigo Desp/Créditos"),
                                           report::Paper::Letter, report::Orientation::Portrait, HouseStyle::DB);
    r->report().name = QStringLiteral("Despesas e créditos por código");
    r->setFilterLine(period);
    r->setSecondFilterLine(QStringLiteral("BANCO"));
    r->textColumn(QStringLiteral("codigo"), kCodigo.left, kCodigo.width, QStringLiteral("CODIGO")).mask(QStringLiteral("0"));
    r->textColumn(QStringLiteral("NOME"), kNome.left, kNome.width, QStringLiteral("NOME"));
    r->moneyColumn(QStringLiteral("VALORES"), kValores.left, kValores.width, QStringLiteral("VALOR"));
    report::Band& s = r->summary(QStringLiteral("TOTAL"), kNome.left, kNome.width);
    Currency sum;
    report::Table rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // Rows and total are made in one pass over the same figures, so the total is that of the rows
    // listed: 10.00 and 2.50 give 12.50.
    for (const bankbook::CodeTotal& t : totals) {
        rows.addRow({std::int64_t(t.codigo), t.nome, t.valor});
        sum += t.valor;
    }
    // Has to come after the loop, because summaryValue() copies the amount; called earlier it
    // would print an unfinished sum.
    summaryValue(*r, s, kValores, QStringLiteral("Total"), sum);
    r->report().setData(std::move(rows));
    return r;
}

} // namespace bankreports

namespace {

// Used by TFormImp as the whole message when no account is chosen, and as the first line above the
// reason when a date is refused.
const QString kFillError = QStringLiteral("   erro no preenchimento...      ");

// Start of the proposed period: on 17 March it gives 1 March, and with today as the end the forms
// offer the month so far. The current date is read once, so year and month come from the same day
// even around midnight.
QDate firstOfMonth()
{
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), 1};
}

} // namespace

void TFormImp::run(const WindowContext& ctx, int conta, QWidget* parent)
{
    TFormImp form(ctx, conta, parent);
    form.exec();
}

TFormImp::TFormImp(const WindowContext& ctx, int conta, QWidget* parent)
    : ListingForm({QStringLiteral("TFormImp"), QStringLiteral(".: Imprimir Relatório do Caixa :."),
                   QStringLiteral("IMPRIMIR RELATORIO"), {}, QStringLiteral("&2-Imprimir"),
                   QStringLiteral("BtImprimir"), QStringLiteral("BtRetornar"), {}, {}, {}, false},
                  parent),
      m_ctx(ctx)
{
    backButton()->setText(QStringLiteral("&1-Retornar"));
    std::vector<bankbook::Account> accounts;
    // If the accounts cannot be read the vector stays empty, the list offers no choice, and
    // gerar() then stops at its first check.
    guarded(QStringLiteral("Não foi possível ler as contas."), [&] { accounts = bankbook::accounts(m_ctx.main); });
    struct Choice {
        QString text;
        int code;
    };
    std::vector<Choice> choices;
    for (const bankbook::Account& a : accounts)
        choices.push_back({bankbook::accountText(a), a.conta});
    m_conta = choiceList("ComboConta", choices);
    // Looks for the opener's account by the code kept with each choice. findData() gives -1 when
    // it is not there, and the list then keeps the selection it has.
    if (const int at = m_conta->findData(conta); at >= 0)
        m_conta->setCurrentIndex(at);
    m_from = dateField("EditDe", firstOfMonth());
    m_to = dateField("EditAte", QDate::currentDate());
    QGridLayout* g = grid();
    addRow(g, 0, 0, QStringLiteral("Selecione a Conta"), m_conta, 3);
    addRow(g, 1, 0, QStringLiteral("Periodo "), m_from);
    addRow(g, 1, 2, QStringLiteral("a"), m_to);
    g->setColumnStretch(4, 1);
    setEnterEnds(m_to, EnterEnds::OnGenerate);
    resize(560, 250);
}

// Checks account, start date and end date in that order and stops at the first one that fails,
// with the warning tied to its field.
void TFormImp::gerar()
{
    // The index is -1 when no account is selected, as with an empty list.
    if (m_conta->currentIndex() < 0) {
        warn(kFillError, m_conta);
        return;
    }
    const DateEntry from = parseDateEntry(m_from->text());
    const DateEntry to = parseDateEntry(m_to->text());
    if (!from.date) {
        warn(kFillError + QStringLiteral("\r\nA data inicial não é uma data válida."), m_from);
        return;
    }
    if (!to.date) {
        warn(kFillError + QStringLiteral("\r\nA data final não é uma data válida."), m_to);
        return;
    }
    // Everything the query needs is copied out of the widgets first, so the lambda below holds
    // plain values and does not touch the form.
    const int conta = chosenCode(m_conta);
    const QString account = m_conta->currentText();
    const QDate de = *from.date, ate = *to.date;
    listing::Run<bankbook::Statement> run;
    // Uses the connection it is handed, not m_ctx.main, so runListing() decides where the query
    // runs.
    run.query = [conta, de, ate](fb::Connection& db) { return bankbook::readStatement(db, conta, de, ate); };
    // Captures the form for its connection, needed to read the company, so the form must still
    // exist when this step runs.
    run.build = [this, account, de, ate](bankbook::Statement& s) {
        return bankreports::statementReport(m_ctx.main, s, account, bankreports::statementPeriod(de, ate));
    };
    run.failure = QStringLiteral("Não foi possível gerar o extrato da conta.");
    run.formats = {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Rtf};
    // With any other outcome the form stays open and keeps its inputs for another try.
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

void TFormMedia::run(const WindowContext& ctx, QWidget* parent)
{
    TFormMedia form(ctx, parent);
    form.exec();
}

// There is no account to choose here, since the totals are not limited to one; the form asks for
// just the period and whether to restrict the list to codes with entries.
TFormMedia::TFormMedia(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("TFormMedia"), QStringLiteral(":: Relatório Por Codigos de Desp/Creditos ::"),
                   QStringLiteral("IMPRIMIR RELATORIO"), {}, QStringLiteral("&Gerar"), QStringLiteral("BtGerar"),
                   QStringLiteral("BtRetornar"), {}, {}, {}, false},
                  parent),
      m_ctx(ctx)
{
    backButton()->setText(QStringLiteral("&Retornar"));
    m_from = dateField("EditDe", firstOfMonth());
    m_to = dateField("EditAte", QDate::currentDate());
    m_onlyMoved = named(new QCheckBox(QStringLiteral("Somente as com movimento"), content()), "CheckMovimento");
    m_onlyMoved->setChecked(true);
    QGridLayout* g = grid();
    addRow(g, 0, 0, QStringLiteral("Periodo"), m_from);
    addRow(g, 0, 2, QStringLiteral("a"), m_to);
    g->addWidget(m_onlyMoved, 1, 1, 1, 3);
    g->setColumnStretch(4, 1);
    setEnterEnds(m_to, EnterEnds::OnGenerate);
    resize(520, 240);
}

// Follows the same path as TFormImp::gerar(), without the account check and with warnings that
// carry only the reason.
void TFormMedia::gerar()
{
    const DateEntry from = parseDateEntry(m_from->text());
    const DateEntry to = parseDateEntry(m_to->text());
    if (!from.date) {
        warn(QStringLiteral("A data inicial não é uma data válida."), m_from);
        return;
    }
    if (!to.date) {
        warn(QStringLiteral("A data final não é uma data válida."), m_to);
        return;
    }
    const QDate de = *from.date, ate = *to.date;
    // Read before the run is set up, so the query carries the choice by value and does not look at
    // the check box.
    const bool onlyMoved = m_onlyMoved->isChecked();
    listing::Run<std::vector<bankbook::CodeTotal>> run;
    run.query = [de, ate, onlyMoved](fb::Connection& db) { return bankbook::readCodeTotals(db, de, ate, onlyMoved); };
    run.build = [this, de, ate](std::vector<bankbook::CodeTotal>& totals) {
        return bankreports::codesReport(m_ctx.main, totals, bankreports::codesPeriod(de, ate));
    };
    run.failure = QStringLiteral("Não foi possível gerar o relatório por códigos.");
    run.formats = {report::ExportFormat::Rtf, report::ExportFormat::Xlsx, report::ExportFormat::Text,
                   report::ExportFormat::Pdf, report::ExportFormat::Html};
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

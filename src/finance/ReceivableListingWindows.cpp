/*
 * Puts up four filter windows for receivable titles and turns what the user picked into a report.
 * Each gerar follows one path: it checks the fields and stops at the first refusal, copies the
 * choices into a filter struct, fills a listing::Run with the functions that read the rows and lay
 * out the report, and hands it to runListing. The statements and layouts come from
 * receivablelistings; here they are joined to the widgets. Two of the windows share their checks
 * and their run through a common base, whose widget pointers their constructors must set before
 * gerar can use them.
 */
#include "finance/ReceivableListingWindows.h"

#include "kit/FieldRules.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/Customers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rl = receivablelistings;

namespace {

const QString kFailure = QStringLiteral("Não foi possível gerar o relatório.");
const QString kSellerRefused = QStringLiteral("Informe um código de vendedor válido ou zero para todos.");
// The customer's line under its code.
const QString kAllCustomers = QStringLiteral("Todos os clientes");
const QString kCustomerNotFound = QStringLiteral("Cliente não encontrado");

const QStringList kOutputs{QStringLiteral("Imprimir diretamente"), QStringLiteral("Visualizar antes")};

// "TT - Todas as formas" (no form) when `withAll`, then every payment form.
void fillForms(HouseDialog* form, fb::Connection& db, QComboBox* list, bool withAll, bool tight = false)
{
    std::vector<rl::FormChoice> forms;
    // If the read fails, `forms` is still empty, and the list ends up with the "TT" entry alone or
    // with nothing.
    form->guarded(QStringLiteral("Não foi possível ler as formas de pagamento."),
                  [&] { forms = rl::paymentForms(db, tight); });
    // This entry is added without a code, and that missing code is what chosenForm reads as "no
    // form". Giving it one would turn it into a filter.
    if (withAll)
        list->addItem(QStringLiteral("TT - Todas as formas"));
    for (const rl::FormChoice& f : forms)
        list->addItem(f.text, f.code);
    // An empty list gets index -1, so its current data is invalid and chosenForm answers nothing.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// Empty both for the "TT" entry and for a list with no entries. The window of issued titles and
// that of settled ones take it as every form; TFormRelPeriodo, whose list has no "TT", takes it as
// nothing to choose from and refuses.
std::optional<int> chosenForm(const QComboBox* list)
{
    const QVariant code = list->currentData();
    return code.isValid() ? std::optional<int>(code.toInt()) : std::nullopt;
}

// An id other than the printer's gives the preview, and so does -1, which QButtonGroup answers
// when no button is checked.
listing::Output outputOf(const QButtonGroup* g, int printerId)
{
    return g->checkedId() == printerId ? listing::Output::Printer : listing::Output::Preview;
}

// The ids follow the order of the captions given to addRadio: open, settled, all. Changing the
// order of those captions means changing this too; an id other than 0 or 1 counts as all.
rl::Situation situationOf(int id)
{
    return id == 0 ? rl::Situation::Open : id == 1 ? rl::Situation::Settled : rl::Situation::All;
}

// A run of the style R listings: their wait and no-row sentences, the one
// failure sentence, PDF first among the formats.
template <class Rows>
listing::Run<Rows> styleRRun(const QString& wait, const QString& noData)
{
    // The query, the output and the report builder are left for the caller to set before the run
    // starts.
    listing::Run<Rows> run;
    run.waitMessage = wait;
    run.noDataSentence = noData;
    run.failure = kFailure;
    run.formats = {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                   report::ExportFormat::Text};
    run.preselected = report::ExportFormat::Pdf;
    return run;
}

} // namespace

// Issued and settled titles

std::optional<SellerPeriodListing::Checked> SellerPeriodListing::checkFilters()
{
    // The period is checked before the seller, and the first refusal ends the check, so the user
    // gets one message at a time.
    const auto period = checkedPeriod(m_period);
    if (!period)
        return std::nullopt;
    const std::optional<int> seller = wholeNumber(Edit1, kSellerRefused);
    if (!seller)
        return std::nullopt;
    // The seller is kept twice: as a number for the query, and as typed for the report's filter
    // line, next to the text of the chosen form.
    return Checked{*period, *seller, rl::IssuedHeader{Edit1->text().trimmed(), m_forms->currentText()}};
}

// The shared last step of the issued and settled windows. The rows come from `query`; `build` gets
// just the company's name, because the layout does not depend on the rows read.
void SellerPeriodListing::runTitles(const QString& wait, const QString& noData, const rl::Query& query,
                                    const Build& build)
{
    listing::Run<report::Table> run = styleRRun<report::Table>(wait, noData);
    // The statement is copied into the function, which uses the connection it is handed and
    // touches no widget.
    run.query = [query](fb::Connection& db) { return rl::read(db, query); };
    // Id 0 is "Imprimir diretamente", the first of kOutputs.
    run.output = outputOf(m_saida, 0);
    // `build` is held by reference, which holds good because it outlives the call to runListing
    // below.
    run.buildWithCompany = [&](report::Table&, const QString& company) { return build(company); };
    runListing(run, m_ctx.main);
}

// Issued titles

TFormRelEmi::TFormRelEmi(const WindowContext& ctx, QWidget* parent)
    : SellerPeriodListing({.objectName = QStringLiteral("FormRelEmi"),
                           .caption = QStringLiteral("Relatório de títulos emitidos"),
                           .generateCaption = QStringLiteral("&GERAR RELATÓRIO"),
                           .enterGenerates = false},
                          ctx, parent)
{
    // The period starts out as the last 30 days up to today: opened on 31 March, it runs from 1
    // March to 31 March.
    const QDate today = QDate::currentDate();
    m_period = addPeriod(QStringLiteral("Período"), QStringLiteral("até"), today.addDays(-30), today);
    m_period.from->setToolTip(QStringLiteral("Data inicial"));
    m_period.to->setToolTip(QStringLiteral("Data final"));
    Edit1 = addField(QStringLiteral("&Vendedor (0 = todos)"), "Edit1", QStringLiteral("0"));
    Edit1->setToolTip(QStringLiteral("Para não selecionar o vendedor, deixe com zero"));
    m_forms = addList(QStringLiteral("&Forma de pagamento"), "ComboBox1");
    // Called with `withAll`, so the list opens on "TT", no form filter.
    fillForms(this, m_ctx.main, m_forms, true);
    m_organizar = addRadio("RadioGroup2", QStringLiteral("Organizar por"),
                           {QStringLiteral("Emissão"), QStringLiteral("Vencimento")}, 0);
    m_situacao = addRadio("RadioGroup3", QStringLiteral("Situação"),
                          {QStringLiteral("Somente em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")}, 2);
    m_saida = addRadio("RadioGroup1", QStringLiteral("Saída do relatório"), kOutputs, 1);
    // Enter walks from the seller to the form and on to the button, in the order the fields stand,
    // since enterGenerates is off.
    enterGoes(Edit1, m_forms);
    enterGoes(m_forms, generateButton());
    resize(560, 500);
}

void TFormRelEmi::gerar()
{
    const std::optional<Checked> c = checkFilters();
    if (!c)
        return;
    // Id 1 is "Vencimento"; otherwise the issue date is used. This one choice settles which date
    // the period applies to, the order of the rows and the grouping of the report.
    const rl::IssuedFilters f{{c->period.first, c->period.second},
                              m_organizar->checkedId() == 1 ? rl::DateColumn::Due : rl::DateColumn::Issue,
                              c->seller, situationOf(m_situacao->checkedId()), chosenForm(m_forms)};
    // The same `f` feeds the statement and the printed filter lines, so the report's heading
    // describes the rows that were asked for.
    runTitles(QStringLiteral("Gerando o relatório de títulos emitidos..."),
              QStringLiteral("Nenhum título foi encontrado para os filtros informados."), rl::issuedQuery(f),
              [&](const QString& company) { return rl::issuedReport(company, f, c->header); });
}

// Settled titles

TFormRelBaixa::TFormRelBaixa(const WindowContext& ctx, QWidget* parent)
    : SellerPeriodListing({.objectName = QStringLiteral("FormRelBaixa"),
                           .caption = QStringLiteral("Relatório de títulos baixados"),
                           .generateCaption = QStringLiteral("&GERAR RELATÓRIO"),
                           .enterGenerates = false},
                          ctx, parent)
{
    const QDate today = QDate::currentDate();
    m_period = addPeriod(QStringLiteral("Data inicial"), QStringLiteral("Data final"), today.addDays(-30), today);
    m_forms = addList(QStringLiteral("&Forma de pagamento"), "ComboBox2");
    fillForms(this, m_ctx.main, m_forms, true);
    Edit1 = addField(QStringLiteral("&Vendedor (0 = todos)"), "Edit1", QStringLiteral("0"));
    m_saida = addRadio("RadioGroup1", QStringLiteral("Saída do relatório"), kOutputs, 1);
    // The form stands above the seller here, so Enter goes the other way round from the issued
    // titles' window.
    enterGoes(m_forms, Edit1);
    enterGoes(Edit1, generateButton());
    resize(560, 440);
}

void TFormRelBaixa::gerar()
{
    const std::optional<Checked> c = checkFilters();
    if (!c)
        return;
    // There is no situation to choose: the period is matched against the settlement date, which
    // leaves open titles out.
    const rl::SettledFilters f{{c->period.first, c->period.second}, c->seller, chosenForm(m_forms)};
    runTitles(QStringLiteral("Gerando o relatório de títulos baixados..."),
              QStringLiteral("Nenhum título baixado foi encontrado para os filtros informados."), rl::settledQuery(f),
              [&](const QString& company) { return rl::settledReport(company, f, c->header); });
}

// Open titles per customer

TFormRelPorCli::TFormRelPorCli(const WindowContext& ctx, QWidget* parent)
    : TitleListingForm({.objectName = QStringLiteral("FormRelPorCli"), .caption = QStringLiteral("Listagem por Cliente"),
                        .generateCaption = QStringLiteral("&GERAR RELATÓRIO"),
                        .enterGenerates = false},
                       ctx, parent)
{
    Edit1 = addCodeField(QStringLiteral("&Código do cliente (0 = todos)"), "Edit1", "BtBuscaCliente", customerSearch());
    Label4 = named(new QLabel(kAllCustomers, content()), "Label4");
    fields()->addWidget(Label4);
    m_dateCaption = new QLabel(QStringLiteral("Vencimentos a partir de"), content());
    // Opens a year back, so titles that fell due before that are left out until the user moves the
    // date or ticks the box below.
    maskedit1 = named(new QDateEdit(QDate::currentDate().addDays(-365), content()), "maskedit1");
    maskedit1->setCalendarPopup(true);
    fieldrules::makeDateEntry(maskedit1);
    maskedit1->setToolTip(QStringLiteral("Data inicial de vencimento"));
    m_dateCaption->setBuddy(maskedit1);
    fields()->addWidget(m_dateCaption);
    fields()->addWidget(maskedit1);
    m_ignorar = named(new QCheckBox(QStringLiteral("Ignorar filtro de vencimento"), content()), "CheckBox1");
    fields()->addWidget(m_ignorar);
    // The date is greyed, not cleared, so unticking the box brings back the one chosen before.
    // gerar looks at the box and not at whether the date is enabled.
    connect(m_ignorar, &QCheckBox::toggled, this, [this](bool on) {
        maskedit1->setEnabled(!on);
        m_dateCaption->setEnabled(!on);
    });
    // A typed code is looked up when the field is left, not at each key, which would query the
    // database for 1, 12 and 123 on the way to 1234.
    whenLeft(Edit1, [this] { showCustomer(); });
    // A code the search puts in while the search has the focus.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (!Edit1->hasFocus())
            showCustomer();
    });
    enterGoes(Edit1, maskedit1);
    resize(540, 400);
}

// Keeps the name under the code in step with the field. It only informs: gerar checks the code
// again and does its own lookup, so a stale label cannot change what is listed.
void TFormRelPorCli::showCustomer()
{
    bool ok = false;
    const int code = Edit1->text().trimmed().toInt(&ok);
    // An empty field also ends here, because toInt fails on it; zero has to be typed to mean every
    // customer.
    if (!ok || code < 0) {
        Label4->setText(QStringLiteral("Código inválido"));
        return;
    }
    if (code == 0) {
        Label4->setText(kAllCustomers);
        return;
    }
    std::optional<customers::Customer> c;
    // When the lookup fails the label keeps its former text, as a failure does not show that the
    // customer is missing.
    if (!guarded(kFailure, [&] { c = customers::find(m_ctx.main, code); }))
        return;
    Label4->setText(c ? c->name.trimmed() : kCustomerNotFound);
}

void TFormRelPorCli::gerar()
{
    const std::optional<int> code =
        wholeNumber(Edit1, QStringLiteral("Informe um código de cliente válido ou zero para todos."));
    if (!code)
        return;
    // With no date in `f`, the statement has no condition on the due date and the report says that
    // all dates are in.
    rl::CustomerFilters f{*code, std::nullopt};
    if (!m_ignorar->isChecked())
        f.dueFrom = maskedit1->date();
    // Taken before the run, so the report prints the code that was queried.
    const QString typed = Edit1->text().trimmed();

    // The customer typed is looked up with the titles, its name then shown and printed.
    auto run = styleRRun<listing::Found<QString, report::Table>>(
        QStringLiteral("Gerando o relatório de títulos por cliente..."),
        QStringLiteral("Nenhum título em aberto foi encontrado para os filtros informados."));
    // Two steps on the connection the run supplies: the first answers the customer's name, the
    // second reads the titles. Both work on copies, the code and the finished statement, and not
    // on the window.
    run.query = listing::afterLookUp<QString, report::Table>(
        [customer = *code](fb::Connection& db) -> std::optional<QString> {
            if (customer == 0)
                return kAllCustomers;
            const std::optional<customers::Customer> c = customers::find(db, customer);
            // No value means the code belongs to no customer, which is kept apart from a customer
            // who has no open titles: the first has `missing`, the second the no-data sentence.
            return c ? std::optional<QString>(c->name.trimmed()) : std::nullopt;
        },
        [query = rl::customerQuery(f)](fb::Connection& db, const QString&) { return rl::read(db, query); });
    run.missing = [this] {
        Label4->setText(kCustomerNotFound);
        warn(QStringLiteral("O cliente informado não foi encontrado."), Edit1);
    };
    run.buildWithCompany = [&](listing::Found<QString, report::Table>& found, const QString& company) {
        // The record is read without a test, so a report may be built only after the lookup gave a
        // name.
        Label4->setText(*found.record);
        return rl::customerReport(company, f, typed, *found.record);
    };
    runListing(run, m_ctx.main);
}

// Titles by period

TFormRelPeriodo::TFormRelPeriodo(const WindowContext& ctx, QWidget* parent)
    : TitleListingForm({.objectName = QStringLiteral("FormRelPeriodo"),
                        .caption = QStringLiteral("Títulos por Período"),
                        .heading = QStringLiteral("Listagem de Titulos por Periodo"),
                        .generateCaption = QStringLiteral("&Imprimir"),
                        .generateName = QStringLiteral("BtImprimir"),
                        .backName = QStringLiteral("BtRetornar"),
                        .enterGenerates = false},
                       ctx, parent)
{
    backButton()->setText(QStringLiteral("&Retornar"));
    // Both dates start blank, unlike the other windows; gerar refuses to run until they are filled
    // in.
    MaskEdit1 = dateField("MaskEdit1", QDate());
    MaskEdit2 = dateField("MaskEdit2", QDate());
    for (QLineEdit* e : {MaskEdit1, MaskEdit2})
        e->clear();
    auto* row = new QHBoxLayout;
    auto* periodo = new QLabel(QStringLiteral("&Periodo"), content());
    periodo->setBuddy(MaskEdit1);
    row->addWidget(periodo);
    row->addWidget(MaskEdit1, 1);
    auto* a = new QLabel(QStringLiteral("a"), content());
    a->setBuddy(MaskEdit2);
    row->addWidget(a);
    row->addWidget(MaskEdit2, 1);
    fields()->addLayout(row);
    Edit1 = addField(QStringLiteral("&Vendedor [0] todos"), "Edit1", QStringLiteral("0"));
    ComboBox1 = addList(QStringLiteral("&Tipo"), "ComboBox1");
    // No "TT" entry here: PeriodFilters is always given one form. The tight style writes "03-"
    // before the name instead of "03 - ".
    fillForms(this, m_ctx.main, ComboBox1, false, true);
    m_opcao = addRadio("RadioGroup2", QStringLiteral("Opção"),
                       {QStringLiteral("So em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")}, 0);
    // No order chosen counts as the due date: shown so.
    m_ordem = addRadio("RadioGroup3", QStringLiteral("| Ordem Impressão |"),
                       {QStringLiteral("Emissão"), QStringLiteral("Vencimento")}, 1);
    // This window opens on the printer, where the others that offer a choice open on the preview.
    m_saida = addRadio("RadioGroup1", QStringLiteral("Opção"),
                       {QStringLiteral("Impressora"), QStringLiteral("Video/Impressora")}, 0);
    enterGoes(MaskEdit1, MaskEdit2);
    enterGoes(MaskEdit2, Edit1);
    // Enter passes over the form list and the options, which already have a choice made, and goes
    // to the button.
    enterGoes(Edit1, generateButton());
    resize(520, 480);
}

void TFormRelPeriodo::gerar()
{
    const QString datesRefused = QStringLiteral("|     Erro no relatório, verifique as datas     |");
    const auto day = [&](QLineEdit* field) -> std::optional<QDate> {
        const DateEntry e = parseDateEntry(field->text());
        // A blank field is refused as well as a malformed one, since it yields no date to filter
        // on. The focus goes back with the text selected, ready to be typed over.
        if (!e.valid || !e.date) {
            ShowMessageDialog(datesRefused, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            field->setFocus();
            field->selectAll();
            return std::nullopt;
        }
        return e.date;
    };
    const std::optional<QDate> from = day(MaskEdit1);
    if (!from)
        return;
    const std::optional<QDate> to = day(MaskEdit2);
    if (!to)
        return;
    // Equal dates pass and list a single day.
    if (*from > *to) {
        warn(QStringLiteral("A data inicial não pode ser maior que a data final."), MaskEdit1);
        return;
    }
    const std::optional<int> seller = wholeNumber(Edit1, kSellerRefused);
    if (!seller)
        return;
    const std::optional<int> form = chosenForm(ComboBox1);
    // Happens when no form is registered or the forms could not be read when the window opened.
    if (!form) {
        warn(QStringLiteral("Nenhuma forma de pagamento cadastrada."), ComboBox1);
        return;
    }
    // Id 0 is the issue date; anything else, no choice included, counts as the due date.
    const rl::PeriodFilters f{{*from, *to}, m_ordem->checkedId() == 0 ? rl::DateColumn::Issue : rl::DateColumn::Due,
                              *seller, situationOf(m_opcao->checkedId()), *form};
    // The heading shows the dates as they stand in the fields, not formatted again from the parsed
    // ones.
    const QString fromText = MaskEdit1->text();
    const QString toText = MaskEdit2->text();

    // Filled by hand because it departs from styleRRun: text comes first among the formats, no
    // format is preselected and no sentence for an empty result is set.
    listing::Run<report::Table> run;
    run.waitMessage = QStringLiteral("Gerando o relatório de títulos por período...");
    run.failure = QStringLiteral("|     Erro no relatório, verifique as datas     |");
    run.formats = {report::ExportFormat::Text, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                   report::ExportFormat::Pdf};
    run.output = outputOf(m_saida, 0);
    run.query = [q = rl::periodQuery(f)](fb::Connection& db) { return rl::read(db, q); };
    run.buildWithCompany = [&](report::Table&, const QString& company) {
        return rl::periodReport(company, fromText, toText);
    };
    // The window closes after a report was shown. With another outcome it stays open, and the
    // filters are still there for a new try.
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

void registerReceivableListingWindows()
{
    // The text is the name each window is registered under. It does not follow the class by
    // itself, so a renamed class needs both changed.
    addListingWindow<TFormRelEmi>("TFormRelEmi");
    addListingWindow<TFormRelBaixa>("TFormRelBaixa");
    addListingWindow<TFormRelPorCli>("TFormRelPorCli");
    addListingWindow<TFormRelPeriodo>("TFormRelPeriodo");
}

/*
 * Builds the parameter windows of six stock reports and turns what the user typed into report
 * runs. Each constructor lays its fields out on a shared grid; each gerar() checks them in turn,
 * stops at the first refusal, packs the values into a filter and gives companyRun() a query and a
 * build step. The query reads rows on the connection handed to it, and the build step makes the
 * printable report from them. Five windows end in runThenClose(), while the movement card stays
 * open for another product. registerStockReportWindows() makes the windows available by name.
 */
#include "registers/StockReportWindows.h"

#include "foundation/UnitLcProd.h"
#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/Listing.h"
#include "kit/ReportHouse.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/widgets/EnterAsTab.h"
#include "registers/StockReportPrints.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using report::ExportFormat;

namespace {

QDate today()
{
    return QDate::currentDate();
}

// Two choices under a caption, the first one checked unless said otherwise.
QGroupBox* choiceBox(QWidget* parent, const char* name, const QString& caption, QRadioButton*& first,
                     QRadioButton*& second, const QString& firstText, const QString& secondText)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    // The buttons take the box's name plus their position, so a box named RadioGroup1 holds
    // RadioGroup1_0 and RadioGroup1_1.
    first->setObjectName(QString::fromLatin1(name) + QStringLiteral("_0"));
    second->setObjectName(QString::fromLatin1(name) + QStringLiteral("_1"));
    first->setChecked(true);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    choiceGroup({first, second}, box);
    return box;
}

const QString kGenerateHint = QStringLiteral("Imprimir Relatório\rCaso haja problema com a impressão\r"
                                             "talvez seja necessário configurar a impressora\r"
                                             "no menu \"Configuração da impressora\"");

// The frame and buttons every stock report shares; Enter walks the fields
// unless the window makes generating its default.
ListingForm::Texts stockTexts(const char* objectName, const QString& caption, const char* generateName,
                              const char* backName)
{
    ListingForm::Texts t;
    t.objectName = QString::fromLatin1(objectName);
    t.caption = caption;
    t.generateName = QString::fromLatin1(generateName);
    t.backName = QString::fromLatin1(backName);
    t.generateHint = kGenerateHint;
    t.backHint = QStringLiteral("Retorna ao menu Principal");
    t.note = QStringLiteral("O processamento pode levar alguns instantes.");
    t.enterGenerates = false;
    return t;
}

// A run of a stock report: the report built from `rows` and the company's
// name, both read by the worker (so `rows` captures values only).
template <class Rows>
listing::Run<Rows> companyRun(const QString& wait, std::function<Rows(fb::Connection&)> rows,
                              std::function<std::unique_ptr<HouseReport>(const QString& company, const Rows&)> build,
                              QList<ExportFormat> formats)
{
    listing::Run<Rows> run;
    run.waitMessage = wait;
    run.query = std::move(rows);
    // Adapts the argument order: the listing passes rows then company, the print functions want
    // company then rows. The build function is copied into the lambda because the parameter is
    // gone once companyRun() returns.
    run.buildWithCompany = [build](Rows& read, const QString& company) { return build(company, read); };
    run.formats = std::move(formats);
    return run;
}

QLabel* hintLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #555555;"));
    return l;
}

} // namespace

StockReportForm::StockReportForm(const Texts& texts, fb::Connection& main, QWidget* parent)
    : ListingForm(texts, parent), m_main(main)
{
}

// Puts both dates on one grid row, the first caption at column 0 and the second at column 2. The
// default period runs from 30 days ago to today, both ends included in the fields: opened on 31
// March it shows 1 March to 31 March.
void StockReportForm::addPeriod(int row, const QString& fromCaption, const QString& toCaption)
{
    Maskedit1 = dateField("Maskedit1", today().addDays(-30));
    Maskedit2 = dateField("Maskedit2", today());
    addRow(grid(), row, 0, fromCaption, Maskedit1);
    addRow(grid(), row, 2, toCaption, Maskedit2);
}

// Gives the two dates, or nothing when they were refused, in which case the caller just returns.
// The argument names the widget that gets the focus when the dates are out of order; the rule
// itself is in stockreports::periodRefusal.
std::optional<std::pair<QDate, QDate>> StockReportForm::typedPeriod(QWidget* outOfOrderFocus)
{
    return readPeriod(Maskedit1, Maskedit2, outOfOrderFocus, stockreports::periodRefusal);
}

// Monthly balance

TFormBalMen::TFormBalMen(fb::Connection& main, QWidget* parent)
    : StockReportForm(stockTexts("FormBalMen", QStringLiteral("Balancete Mensal"), "SpeedButton2", "SpeedButton1"),
                      main, parent)
{
    // The choices are read through the main connection while the window is being built, before it
    // is shown.
    ComboBox1 = choiceList("ComboBox1", stockreports::groupChoices(main, 5, QStringLiteral("-")));
    addRow(grid(), 0, 0, QStringLiteral("Grupo / Família"), ComboBox1, 3);
    addPeriod(1);
    QGroupBox* destino = choiceBox(content(), "RadioGroup1", QStringLiteral("Destino do relatório"), m_impressora,
                                   m_video, QStringLiteral("Impressora"), QStringLiteral("Video/Impressora"));
    // choiceBox() has checked its first button, the printer; checking this one moves the default
    // to the preview, since only one of the two can be on.
    m_video->setChecked(true);
    grid()->addWidget(destino, 2, 0, 1, 4);
    // Tab enters the destination on the chosen one; the arrows choose the other.
    chainTabOrder({ComboBox1, Maskedit1, Maskedit2, m_video, m_impressora, generateButton(), backButton()});
    ComboBox1->setFocus();
}

// Without a valid period nothing runs. Otherwise the dates and the code chosen in the list become
// the filter, and the destination box decides the output.
void TFormBalMen::gerar()
{
    const auto period = typedPeriod(Maskedit1);
    if (!period)
        return;
    // The query lambda copies this filter, as it is run away from the window's own thread. The
    // build lambda captures by reference, so the run has to finish before gerar() returns.
    const stockreports::BalanceFilter filter{period->first, period->second, chosenCode(ComboBox1)};
    auto run = companyRun<std::vector<stockreports::BalanceRow>>(
        QStringLiteral("Gerando o relatório de estoque mensal..."),
        [filter](fb::Connection& db) { return stockreports::monthlyBalance(db, filter); },
        [&](const QString& company, const auto& rows) { return stockprints::monthlyBalance(company, rows); },
        {ExportFormat::Text, ExportFormat::Rtf, ExportFormat::Xlsx, ExportFormat::Pdf});
    // This is the only window here that sets the output; the others leave it as companyRun() made
    // it.
    run.output = m_impressora->isChecked() ? listing::Output::Printer : listing::Output::Preview;
    runThenClose(run);
}

// Movement card

TFormFicMov::TFormFicMov(fb::Connection& main, QWidget* parent)
    : StockReportForm(stockTexts("FormFicMov", QStringLiteral("Ficha de Movimento"), "BitBtn2", "BitBtn3"),
                      main, parent)
{
    Edit1 = named(new QLineEdit(content()), "Edit1");
    Edit1->setToolTip(QStringLiteral("Codigo do Produto"));
    // The limit of 14 is repeated in lookUp() and gerar(), and the product field of the exits
    // window has it too; change them together.
    fieldrules::makeTextField(Edit1, 14);
    makeUpperCase(Edit1);
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("LOCALIZAR"), QStringLiteral("Pesquisar produto"));
    Edit2 = named(new QLineEdit(content()), "Edit2");
    Edit2->setToolTip(QStringLiteral("Nome do produto"));
    // The name is never typed: it is filled from the product found and cleared when the code is
    // empty or has no match.
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(320);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Edit1);
    codeRow->addWidget(BitBtn1);
    codeRow->addStretch(1);
    grid()->addWidget(new QLabel(QStringLiteral("Código do produto"), content()), 0, 0);
    grid()->addLayout(codeRow, 0, 1, 1, 3);
    addRow(grid(), 1, 0, QStringLiteral("Produto"), Edit2, 3);
    addPeriod(2);
    // Enter runs the card from any field: the window's default button.
    SetEnterAsTab(this, false);
    generateButton()->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormFicMov::localizar);
    // Leaving the code for another field of the window looks it up.
    whenLeft(Edit1, [this](QWidget* landed, Qt::FocusReason why) {
        // Only a Tab, Shift+Tab or mouse move to a widget inside this window counts. Switching to
        // another application or opening a popup gives another reason or another landing place,
        // and must not start a look-up or a refusal.
        if ((why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) && landed
            && isAncestorOf(landed))
            codeLeft();
    });
    chainTabOrder({Edit1, BitBtn1, Edit2, Maskedit1, Maskedit2, generateButton(), backButton()});
    Edit1->setFocus();
}

// Returns true only when the product was found and both fields show it. The name is cleared first,
// so a failed look-up can't leave the previous product's name beside the new code. False covers a
// code that is too long, a query that failed under guarded() and a product that doesn't exist.
bool TFormFicMov::lookUp(const QString& typed)
{
    Edit2->clear();
    // A code longer than a product's cannot be one.
    if (!fieldrules::fitsLength(typed.trimmed(), 14))
        return false;
    std::optional<stockreports::ProductName> found;
    if (!guarded(QString(), [&] { found = stockreports::findProduct(m_main, typed); }))
        return false;
    if (!found)
        return false;
    // The code as stored replaces the typed one, so the field shows the product that was really
    // matched.
    Edit1->setText(found->codigo);
    Edit2->setText(found->nome);
    return true;
}

// Checks the code once the field has been left. The order matters: trim, accept an empty field,
// apply the field's own rules, and only then ask the database.
void TFormFicMov::codeLeft()
{
    // The button pressed with the mouse runs its own look-up.
    if (generateButton()->isDown() || BitBtn1->isDown())
        return;
    Edit1->setText(Edit1->text().trimmed());
    // An empty code is allowed here, so that the user can move through the window without choosing
    // a product; only the old name goes.
    if (Edit1->text().isEmpty()) {
        Edit2->clear();
        return;
    }
    if (const QString refusal = fieldrules::refusal(Edit1, QStringLiteral("Código do produto")); !refusal.isEmpty()) {
        refuse(Edit1, refusal);
        return;
    }
    if (!lookUp(Edit1->text()))
        refuse(Edit1, stockreports::kProductNotFound);
}

// A cancelled or blank pick leaves both fields as they were. A picked code goes through lookUp()
// like a typed one, and the focus moves on to the first date only when it is found.
void TFormFicMov::localizar()
{
    const std::optional<QString> picked = TFormLcPro::pick(m_main, this);
    if (!picked || picked->trimmed().isEmpty())
        return;
    Edit1->setText(picked->trimmed());
    if (lookUp(Edit1->text()))
        Maskedit1->setFocus();
}

void TFormFicMov::gerar()
{
    const auto period = typedPeriod(Maskedit1);
    if (!period)
        return;
    // Copied out of the field because the query runs on a worker thread, where widgets must not be
    // touched. The dates below are copied for the same reason.
    const QString typed = Edit1->text();
    // A code longer than a product's cannot be one: refused without a look-up.
    if (!fieldrules::fitsLength(typed.trimmed(), 14)) {
        Edit2->clear();
        refuse(Edit1, stockreports::kProductNotFound);
        return;
    }
    const QDate from = period->first;
    const QDate to = period->second;
    // The product typed is looked up with its card, its code and name then shown.
    using Card = listing::Found<stockreports::ProductName, stockreports::Card>;
    // One run does two reads on the worker's connection: the product first, then its card. A code
    // that matches nothing takes the missing handler further down instead of the build step.
    auto run = companyRun<Card>(
        QStringLiteral("Gerando a ficha de movimentação do produto..."),
        listing::afterLookUp<stockreports::ProductName, stockreports::Card>(
            [typed](fb::Connection& db) { return stockreports::findProduct(db, typed); },
            [from, to](fb::Connection& db, const stockreports::ProductName& product) {
                // The card is read by the code of the product found, not by the typed text, so the
                // rows and the heading belong to the same product.
                return stockreports::movementCard(db, {product.codigo, from, to});
            }),
        [this, from, to](const QString& company, const Card& card) {
            // Dereferenced without a test, so this step relies on being called only when the
            // look-up found a product. It may write to the fields because the build step is back
            // on the user-interface thread.
            const stockreports::ProductName& product = *card.record;
            Edit1->setText(product.codigo);
            Edit2->setText(product.nome);
            return stockprints::movementCard(company, product, {product.codigo, from, to}, card.rows);
        },
        {ExportFormat::Text, ExportFormat::Xlsx, ExportFormat::Rtf});
    // Handles a product that wasn't found: the name is emptied and the code field refused, as when
    // the field is left with an unknown code.
    run.missing = [this] {
        Edit2->clear();
        refuse(Edit1, stockreports::kProductNotFound);
    };
    // The window stays for the next product.
    runListing(run, m_main);
}

// Minimum stock

TFormEstMin::TFormEstMin(fb::Connection& main, QWidget* parent)
    : StockReportForm(stockTexts("FormEstMin", QStringLiteral("Listagem de Estoque Minimo"), "BitBtn2", "BitBtn3"),
                      main, parent)
{
    ComboBox1 = choiceList("ComboBox1", stockreports::groupChoices(main, 4, QStringLiteral(" - ")));
    // Stock is taken at one day, so there is a single date instead of addPeriod(), starting at
    // today.
    Maskedit1 = dateField("Maskedit1", today());
    addRow(grid(), 0, 0, QStringLiteral("Grupo / Família"), ComboBox1, 3);
    addRow(grid(), 1, 0, QStringLiteral("Data do estoque"), Maskedit1);
    // The first choice starts checked, so all products are listed unless the user asks for those
    // below the minimum.
    QGroupBox* filtro = choiceBox(content(), "RadioGroup1", QStringLiteral("Filtro de impressão"), m_todos, m_abaixo,
                                  QStringLiteral("Todos os produtos"), QStringLiteral("Abaixo do mínimo"));
    grid()->addWidget(filtro, 2, 0, 1, 4);
    grid()->setColumnStretch(3, 1);
    SetEnterAsTab(this, false);
    generateButton()->setDefault(true);
    chainTabOrder({ComboBox1, Maskedit1, m_todos, m_abaixo, generateButton(), backButton()});
    ComboBox1->setFocus();
}

void TFormEstMin::gerar()
{
    // Nothing comes back when the date is missing or refused, and the run is not started.
    const std::optional<QDate> day = readDay(Maskedit1, stockreports::kStockDateMissing);
    if (!day)
        return;
    // The last value is true only for the below-minimum choice; the same filter goes to the query
    // and to the printed report.
    const stockreports::MinimumFilter filter{*day, chosenCode(ComboBox1), m_abaixo->isChecked()};
    auto run = companyRun<std::vector<stockreports::MinimumRow>>(
        QStringLiteral("Gerando o relatório de estoque mínimo..."),
        [filter](fb::Connection& db) { return stockreports::minimumStock(db, filter); },
        [&](const QString& company, const auto& rows) { return stockprints::minimumStock(company, filter, rows); },
        {ExportFormat::Text, ExportFormat::Rtf, ExportFormat::Xlsx});
    runThenClose(run);
}

// Entries

TFormEntrada::TFormEntrada(fb::Connection& main, QWidget* parent)
    : StockReportForm(stockTexts("FormEntrada", QStringLiteral("Listagem de Entrada no estoque"), "BitBtn2", "BitBtn3"),
                      main, parent)
{
    Edit1 = named(new QLineEdit(content()), "Edit1");
    // Twelve digits reach 999,999,999,999, far past the 2,147,483,647 of a 32-bit integer, which
    // is why the number is carried as qint64.
    fieldrules::makeDigitsField(Edit1, 12);
    addRow(grid(), 0, 0, QStringLiteral("Nota fiscal"), Edit1);
    grid()->addWidget(hintLabel(content(), QStringLiteral("(deixe em branco para todas)")), 0, 2, 1, 2);
    addPeriod(1);
    backButton()->setToolTip(QStringLiteral("Retornar ao menu principal"));
    SetEnterAsTab(this, false);
    generateButton()->setDefault(true);
    chainTabOrder({Edit1, Maskedit1, Maskedit2, generateButton(), backButton()});
    Edit1->setFocus();
}

void TFormEntrada::gerar()
{
    const auto period = typedPeriod(Maskedit1);
    if (!period)
        return;
    const QString typed = Edit1->text().trimmed();
    // An empty optional means the text was refused. A blank field is no refusal: it stands for all
    // invoices, as the hint beside it says.
    const std::optional<qint64> invoice = stockreports::invoiceFilter(typed);
    if (!invoice) {
        refuse(Edit1, stockreports::kInvalidInvoice);
        return;
    }
    // This window has no product field, so the product code, which the exits window fills in, is
    // left empty.
    const stockreports::MovementFilter filter{period->first, period->second, *invoice, QString()};
    auto run = companyRun<std::vector<stockreports::EntryRow>>(
        QStringLiteral("Gerando o relatório de entradas..."),
        [filter](fb::Connection& db) { return stockreports::stockEntries(db, filter); },
        [&](const QString& company, const auto& rows) {
            // The typed text goes along with the filter, because the report takes the number as
            // the user wrote it. It is captured by reference and lives until gerar() returns.
            return stockprints::stockEntries(company, filter, typed, rows);
        },
        {ExportFormat::Text, ExportFormat::Xlsx, ExportFormat::Rtf, ExportFormat::Pdf});
    runThenClose(run);
}

// Exits

TFormRelSai::TFormRelSai(fb::Connection& main, QWidget* parent)
    : StockReportForm(stockTexts("FormRelSai", QStringLiteral("Relatório de Saídas"), "BitBtn2", "BitBtn3"),
                      main, parent)
{
    Edit1 = named(new QLineEdit(content()), "Edit1");
    fieldrules::makeDigitsField(Edit1, 12);
    Edit2 = named(new QLineEdit(content()), "Edit2");
    fieldrules::makeTextField(Edit2, 14);
    addRow(grid(), 0, 0, QStringLiteral("Nota fiscal"), Edit1);
    grid()->addWidget(hintLabel(content(), QStringLiteral("(deixe em branco para todas)")), 0, 2, 1, 2);
    addRow(grid(), 1, 0, QStringLiteral("Código do produto"), Edit2);
    grid()->addWidget(hintLabel(content(), QStringLiteral("(deixe em branco para todos)")), 1, 2, 1, 2);
    // The captions are given here in place of the defaults the other windows use.
    addPeriod(2, QStringLiteral("Período de"), QStringLiteral("até"));
    chainTabOrder({Edit1, Edit2, Maskedit1, Maskedit2, generateButton(), backButton()});
    Edit1->setFocus();
}

// The checks go period, document number, product code, and each returns at once, so the user sees
// one refusal at a time. No query has been started by then.
void TFormRelSai::gerar()
{
    const auto period = typedPeriod(Maskedit1);
    if (!period)
        return;
    const QString typed = Edit1->text().trimmed();
    const std::optional<qint64> document = stockreports::invoiceFilter(typed);
    if (!document) {
        refuse(Edit1, stockreports::kInvalidInvoice);
        return;
    }
    if (const QString refusal = fieldrules::refusal(Edit2, QStringLiteral("Código do produto")); !refusal.isEmpty()) {
        refuse(Edit2, refusal);
        return;
    }
    // The code is put into the form the filter uses and written back, so the field shows exactly
    // what the report was asked for.
    const QString code = stockreports::productCodeFilter(Edit2->text());
    Edit2->setText(code);
    const stockreports::MovementFilter filter{period->first, period->second, *document, code};
    auto run = companyRun<std::vector<stockreports::ExitRow>>(
        QStringLiteral("Gerando o relatório de saídas..."),
        [filter](fb::Connection& db) { return stockreports::stockExits(db, filter); },
        [&](const QString& company, const auto& rows) { return stockprints::stockExits(company, filter, typed, rows); },
        {ExportFormat::Text, ExportFormat::Xlsx, ExportFormat::Rtf});
    runThenClose(run);
}

// Stock per supplier

TFormEstFor::TFormEstFor(fb::Connection& main, QWidget* parent)
    : StockReportForm(
          stockTexts("FormEstFor", QStringLiteral("Estoque por Fornecedor"), "SpeedButton2", "SpeedButton1"), main, parent)
{
    // The supplier list is loaded through the main connection during construction, like the group
    // lists of the other windows.
    ComboBox1 = choiceList("ComboBox1", stockreports::supplierChoices(main));
    ComboBox1->setMinimumWidth(320);
    addRow(grid(), 0, 0, QStringLiteral("Fornecedor"), ComboBox1, 3);
    addPeriod(1);
    chainTabOrder({ComboBox1, Maskedit1, Maskedit2, generateButton(), backButton()});
    ComboBox1->setFocus();
}

void TFormEstFor::gerar()
{
    // Dates out of order: the focus stays where it was.
    const auto period = typedPeriod(focusWidget());
    if (!period)
        return;
    // The same filter type serves the monthly balance; here its code is the chosen supplier's,
    // there the chosen group's, so the two queries must not be swapped.
    const stockreports::BalanceFilter filter{period->first, period->second, chosenCode(ComboBox1)};
    auto run = companyRun<std::vector<stockreports::BalanceRow>>(
        QStringLiteral("Gerando o relatório de estoque por fornecedor..."),
        [filter](fb::Connection& db) { return stockreports::supplierBalance(db, filter); },
        [&](const QString& company, const auto& rows) { return stockprints::supplierBalance(company, rows); },
        {ExportFormat::Text, ExportFormat::Rtf, ExportFormat::Xlsx, ExportFormat::Pdf});
    runThenClose(run);
}

void registerStockReportWindows()
{
    // Wraps each factory in one registry entry. The factory is copied into the stored lambda,
    // which is called long after this function has returned.
    const auto add = [](const char* name, auto make) {
        windowregistry::add(QString::fromLatin1(name), [make](const WindowContext& ctx, QWidget* parent) {
            // A new window is made for each opening and destroyed when exec() returns, so nothing
            // typed carries over to the next one.
            auto form = make(ctx.main, parent);
            form->exec();
        });
    };
    // The text is the key the registry looks the window up by. It matches the class name but isn't
    // tied to it, so renaming the class doesn't change the key.
    add("TFormBalMen", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormBalMen>(db, p); });
    add("TFormFicMov", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormFicMov>(db, p); });
    add("TFormEstMin", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormEstMin>(db, p); });
    add("TFormEntrada", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormEntrada>(db, p); });
    add("TFormRelSai", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormRelSai>(db, p); });
    add("TFormEstFor", [](fb::Connection& db, QWidget* p) { return std::make_unique<TFormEstFor>(db, p); });
}

/*
 * Runs the dialog in which a quote is entered or, when m_stored is set, a stored one is
 * maintained. A code typed or picked fills price and name; confirm checks the fields, stores
 * header and line, and receives the quote's contents back. Removal and correction follow the same
 * path: check the header, call the database inside guarded, pass the result to showContents.
 * m_contents is the shared state behind the grid's row numbers and the totals. buildHeader has to
 * run before buildEntry and fillLists, which use its fields.
 */
#include "orders/QuoteWindow.h"

#include "foundation/UnitAcessos.h"
#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "orders/QuoteMaintenance.h"
#include "platform/text/SettingsFile.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "registers/UnitGradeMov.h"
#include "store/AppPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QScopeGuard>

namespace {

constexpr int kDeleteLine = 1; // the confirming user's right to remove a quote line

const QString kAttention = QStringLiteral("ATENÇÃO");
// Also a marker: codeEntered puts it in Label18, and confirm takes it there to mean that no
// product name is shown.
const QString kSearchHint = QStringLiteral("Digite 0 (zero) para pesquisar");

QString failedLine(const QString& text)
{
    // A quote gone from under the window is told as it is; anything else after the sentence.
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O item não foi gravado.\n") + text;
}

QString failedPlan(const QString& text)
{
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O plano de pagamento não foi gravado.\n") + text;
}

// Return and the keypad's Enter are different keys in Qt. The event type is tested first because
// the cast is valid for key events only.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QString quoteMoney(Currency c)
{
    return c.roundedToCents().toPlainString(2).replace(u'.', u',');
}

// Drops the zeros after the comma and then the comma: 2,500 becomes "2,5" and 3,000 becomes "3".
// The loop stops at the comma, so 10,000 ends as "10" and not as "1".
QString quoteQuantity(Currency c)
{
    QString s = c.roundedTo(3).toPlainString(3).replace(u'.', u',');
    while (s.endsWith(u'0') && s.contains(u','))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

// An invalid `today` falls back to the system date. The instalment plan counts its due dates from
// m_today, not from the date field.
QuoteWindow::QuoteWindow(const QString& title, bool stored, QDate today, const WindowContext& ctx, QWidget* parent)
    : HouseDialog(title, parent), m_ctx(ctx), m_stored(stored), m_today(today.isValid() ? today : QDate::currentDate())
{
}

QGridLayout* QuoteWindow::buildHeader(QWidget* parent, const QString& notes)
{
    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    Edit5 = named(new QLineEdit(parent), "Edit5");
    MaskEdit1 = named(new QLineEdit(parent), "MaskEdit1");
    if (m_stored) {
        // A stored quote keeps its customer (changed through the search only) and its date.
        for (QLineEdit* shown : {Edit5, MaskEdit1}) {
            shown->setReadOnly(true);
            shown->setFocusPolicy(Qt::NoFocus);
        }
    } else {
        fieldrules::makeDigitsField(Edit5);
        makeDateField(MaskEdit1);
    }
    Edit5->setMaximumWidth(90);
    SpeedButton1 = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisa de Clientes"), parent);
    SpeedButton1->setFixedWidth(48);
    Label3 = named(new QLabel(parent), "Label3");
    Label3->setMinimumWidth(260);
    auto* customer = new QHBoxLayout;
    customer->addWidget(Edit5);
    customer->addWidget(SpeedButton1);
    customer->addWidget(Label3, 1);
    head->addWidget(new QLabel(QStringLiteral("Cliente"), parent), 0, 0);
    head->addLayout(customer, 0, 1, 1, 3);
    MaskEdit1->setMaximumWidth(100);
    addRow(head, 0, 4, QStringLiteral("Data"), MaskEdit1);

    ComboBox2 = named(new QComboBox(parent), "ComboBox2");
    Edit4 = named(new QLineEdit(parent), "Edit4");
    Edit4->hide();
    addRow(head, 1, 0, QStringLiteral("Vendedor"), ComboBox2);
    ComboBox1 = named(new QComboBox(parent), "ComboBox1");
    addRow(head, 1, 2, QStringLiteral("Usar Tabela"), ComboBox1);
    ComboBox5 = named(new QComboBox(parent), "ComboBox5");
    addRow(head, 1, 4, QStringLiteral("Tipo de Venda"), ComboBox5);
    ComboBox3 = named(new QComboBox(parent), "ComboBox3");
    // plan looks the chosen text up in this same list, so the box must be filled from it and from
    // nowhere else.
    ComboBox3->addItems(quoterules::instalmentChoices());
    addRow(head, 2, 0, QStringLiteral("Parcelas"), ComboBox3);
    Edit9 = named(new QLineEdit(QStringLiteral("30"), parent), "Edit9");
    // What is typed in "Intervalo" and "Desconto" stays as typed; a text that
    // is no whole number of their range is refused naming the field.
    Edit9->setMaximumWidth(60);
    addRow(head, 2, 2, QStringLiteral("Intervalo"), Edit9);
    Edit7 = named(new QLineEdit(QStringLiteral("0"), parent), "Edit7");
    Edit7->setMaximumWidth(60);
    addRow(head, 2, 4, QStringLiteral("Desconto"), Edit7);
    Edit6 = named(new QLineEdit(parent), "Edit6");
    // Kept because the caption is the caller's: headerNumbersRead needs it to name the notes field
    // in a refusal.
    m_notesCaption = notes;
    fieldrules::makeTextField(Edit6, columnShape(QStringLiteral("ORCAPED"), QStringLiteral("OBSERVACAO")).length);
    makeUpperCase(Edit6);
    addRow(head, 3, 0, notes, Edit6, 5);
    // The hidden Edit4 follows the seller box. Connected before fillLists can run, it also
    // receives the code of the first seller that the filling selects.
    connect(ComboBox2, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { Edit4->setText(QString::number(quoterules::sellerCodeOf(t))); });
    return head;
}

void QuoteWindow::buildEntry(QWidget* parent, const QString& confirmCaption)
{
    Edit1 = named(new QLineEdit(parent), "Edit1");
    // A code or a name to look for; one longer is kept as typed and refused when read.
    fieldrules::makeTextField(Edit1, 40);
    makeUpperCase(Edit1);
    Edit2 = named(new QLineEdit(QStringLiteral("1"), parent), "Edit2");
    Edit2->setMaximumWidth(110);
    Edit3 = named(new QLineEdit(parent), "Edit3");
    Edit3->setMaximumWidth(110);
    if (m_stored) {
        Edit1->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
        Edit2->setToolTip(QStringLiteral("Informe a quantidade vendida"));
        // The price is the product's, from the table chosen: shown, never typed.
        Edit3->setToolTip(QStringLiteral("Informe o valor vendido"));
        Edit3->setReadOnly(true);
        Edit3->setFocusPolicy(Qt::NoFocus);
    }
    BitBtn2 = houseButton("BitBtn2", confirmCaption, {}, parent);
    Label18 = named(new QLabel(parent), "Label18");
    connect(BitBtn2, &QPushButton::clicked, this, &QuoteWindow::confirm);
    // eventFilter sees the events of the widgets in this list; a branch there for another field
    // has no effect until the field is added here.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox1, ComboBox3, Edit7, Edit1, Edit2})
        w->installEventFilter(this);
    whenLeft(Edit2, [this] { quantityLeft(); });
    whenLeft(Edit7, [this] { discountLeft(); });
}

void QuoteWindow::buildLines(QWidget* parent, QBoxLayout* layout, QBoxLayout* totals, int minimumHeight)
{
    DBGrid1 = named(new LinesGrid({{QStringLiteral("CODIGO"), 120},
                                   {QStringLiteral("NOME"), 300},
                                   {QStringLiteral("QUANT"), 0, true},
                                   {QStringLiteral("VALOR"), 0, true},
                                   {QStringLiteral("TOTAL"), 0, true}},
                                  parent),
                    "DBGrid1");
    DBGrid1->setMinimumHeight(minimumHeight);
    layout->addWidget(DBGrid1, 1);
    connect(DBGrid1, &LinesGrid::lineEntered, this, [this] { editLine(); });

    // The labels come back in the order of this list, and the assignments below go by position:
    // changing one without the other would put a figure under the wrong caption.
    const QList<QLabel*> figures = addTotals(totals, parent,
                                             {{"Label11", QStringLiteral("Sub-Total")},
                                              {"Label16", QStringLiteral("Desconto")},
                                              {"Label19", QStringLiteral("Total")}});
    Label11 = figures[0];
    Label16 = figures[1];
    Label19 = figures[2];
    totals->addStretch();
}

// Besides making both panels, this connects BitBtn1, BitBtn3, BitBtn5 and BitBtn6, which the build
// methods here do not create. They have to exist before this is called, since connect does nothing
// useful with a null sender.
void QuoteWindow::buildPanels(QWidget* parent)
{
    // The instalment plan, shown before a print.
    Panel1 = named(new QFrame(parent), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* plan = new QVBoxLayout(Panel1);
    auto* planTop = new QHBoxLayout;
    planTop->addWidget(new QLabel(QStringLiteral("Valor do Pedido R$"), Panel1));
    Label25 = named(new QLabel(Panel1), "Label25");
    Label25->setStyleSheet(QStringLiteral("font-weight: bold;"));
    planTop->addWidget(Label25);
    planTop->addStretch();
    plan->addLayout(planTop);
    // Two instalments share a row, date and amount each, hence four columns.
    m_plan = new QStandardItemModel(0, 4, this);
    m_plan->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Data"), QStringLiteral("Valor")});
    DBGrid3 = named(new QTableView(Panel1), "DBGrid3");
    DBGrid3->setModel(m_plan);
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid3->setTabKeyNavigation(false);
    DBGrid3->verticalHeader()->hide();
    DBGrid3->horizontalHeader()->setStretchLastSection(true);
    if (m_stored) {
        // The maintenance's plan may be changed by hand, for the printout only.
        DBGrid3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
        DBGrid3->setSelectionBehavior(QAbstractItemView::SelectItems);
        DBGrid3->setMaximumHeight(150);
    } else {
        DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    plan->addWidget(DBGrid3);
    auto* planButtons = new QHBoxLayout;
    BitBtn7 = houseButton("BitBtn7", QStringLiteral("Confirmar"), {}, Panel1);
    BitBtn8 = houseButton("BitBtn8", QStringLiteral("Retornar"), {}, Panel1);
    planButtons->addStretch();
    planButtons->addWidget(BitBtn7);
    planButtons->addWidget(BitBtn8);
    plan->addLayout(planButtons);
    Panel1->hide();

    // The correction of one line.
    Panel2 = named(new QFrame(parent), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QGridLayout(Panel2);
    edit->addWidget(new QLabel(QStringLiteral("Alterar Lancamnto"), Panel2), 0, 0, 1, 4);
    DBEdit1 = named(new QLineEdit(Panel2), "DBEdit1");
    fieldrules::makeTextField(DBEdit1, columnShape(QStringLiteral("ORCAITEM"), QStringLiteral("NOME")).length);
    if (m_stored)
        makeUpperCase(DBEdit1);
    DBEdit2 = named(new QLineEdit(Panel2), "DBEdit2");
    DBEdit3 = named(new QLineEdit(Panel2), "DBEdit3");
    BitBtn9 = houseButton("BitBtn9", QStringLiteral("Confirme"), {}, Panel2);
    edit->addWidget(new QLabel(QStringLiteral("Nome"), Panel2), 1, 0);
    edit->addWidget(DBEdit1, 1, 1, 1, 3);
    edit->addWidget(new QLabel(QStringLiteral("Quantidade"), Panel2), 2, 0);
    edit->addWidget(DBEdit2, 2, 1);
    edit->addWidget(new QLabel(QStringLiteral("Valor"), Panel2), 2, 2);
    edit->addWidget(DBEdit3, 2, 3);
    edit->addWidget(BitBtn9, 3, 3);
    Panel2->hide();

    connect(BitBtn7, &QPushButton::clicked, this, [this] { confirmPlan(); });
    connect(BitBtn8, &QPushButton::clicked, this, &QuoteWindow::endPlan);
    connect(BitBtn9, &QPushButton::clicked, this, &QuoteWindow::saveCorrection);
    connect(BitBtn3, &QPushButton::clicked, this, &QuoteWindow::removeLine);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { startPlan(1); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { startPlan(2); });
    connect(BitBtn1, &QPushButton::clicked, this, &QuoteWindow::reject);
}

// One guard covers the three reads, so the first failure gives a single message and leaves that
// list and the ones after it unfilled.
void QuoteWindow::fillLists()
{
    guarded(QStringLiteral("As listas do orçamento não foram lidas."), [&] {
        ComboBox5->addItems(quotes::paymentFormEntries(m_ctx.main));
        ComboBox1->addItems(quotes::priceTableEntries(m_ctx.main));
        ComboBox2->addItems(quotes::sellerEntries(m_ctx.main));
    });
}

// Nothing means that the code was refused or the layout could not be read, and the caller just
// stops. An empty field is no failure: it comes back as an entry of kind Empty. A text that cannot
// be a label spares the database read, layout 0 being passed because parseCode will not use it.
std::optional<quoterules::CodeEntry> QuoteWindow::parseTyped(const QString& typed)
{
    if (!codeFits())
        return std::nullopt;
    // The label layout is read with each code, as the billing screen does: a
    // layout changed meanwhile on another seat counts from the next label.
    if (!quoterules::mayBeLabel(typed))
        return quoterules::parseCode(typed, 0);
    int layout = 0;
    if (!guarded(QStringLiteral("O produto não foi lido."),
                 [&] { layout = itemlookup::companyLabelSettings(m_ctx.main).layout; }))
        return std::nullopt;
    return quoterules::parseCode(typed, layout);
}

// Starts from m_header, so the id and whatever else has no field here survive, and then overwrites
// the rest with what the window shows. An unreadable discount counts as 0 and an unreadable date
// in the entry stays empty; callers therefore run headerNumbersRead, and in the entry readDate,
// before they store the result.
quotes::Header QuoteWindow::header() const
{
    quotes::Header h = m_header;
    // The entry's code as its field reads it ("7,0" is 7); the maintenance shows a stored one.
    h.customer = m_stored ? quoterules::wholeNumberOr0(Edit5->text())
                          : int(fieldrules::wholeNumber(Edit5).value_or(0));
    h.seller = quoterules::sellerCodeOf(ComboBox2->currentText());
    h.date = parseDateEntry(MaskEdit1->text()).date;
    if (m_stored && !h.date)
        h.date = m_today;
    h.paymentForm = ComboBox5->currentText();
    h.notes = Edit6->text().trimmed();
    h.discount = discount();
    h.interval = Edit9->text().trimmed();
    h.table = ComboBox1->currentText();
    h.instalments = ComboBox3->currentText();
    return h;
}

int QuoteWindow::discount() const
{
    return quoterules::discountPercent(Edit7->text());
}

QString QuoteWindow::discountRefusal() const
{
    return quoterules::wholeNumberRefusal(QStringLiteral("Desconto"), Edit7->text(), 0, 100);
}

// Stops at the first field refused, so the user gets one message at a time.
bool QuoteWindow::headerNumbersRead()
{
    if (const QString r = fieldrules::refusal(Edit5, QStringLiteral("Cliente")); !r.isEmpty())
        return refuse(Edit5, r);
    if (const QString r = discountRefusal(); !r.isEmpty())
        return refuse(Edit7, r);
    // An empty interval is let through here because a quote paid at once needs none. If the plan
    // has instalments, quoterules::plan refuses it then.
    if (const QString r = quoterules::wholeNumberRefusal(QStringLiteral("Intervalo"), Edit9->text(), 1, 999);
        !r.isEmpty() && !Edit9->text().trimmed().isEmpty())
        return refuse(Edit9, r);
    if (const QString r = fieldrules::refusal(Edit6, m_notesCaption); !r.isEmpty())
        return refuse(Edit6, r);
    return true;
}

bool QuoteWindow::codeFits()
{
    const QString caption = m_stored ? QStringLiteral("Produto") : QStringLiteral("Codigo ou nome do produto");
    if (const QString r = fieldrules::refusal(Edit1, caption); !r.isEmpty())
        return refuse(Edit1, r);
    return true;
}

// The table is found by its position in the box, so the entries must keep the order that
// priceTableAt expects. With no usable choice the Valor price is taken.
QString QuoteWindow::priceText(const itemlookup::Product& p) const
{
    const auto table = pos::priceTableAt(ComboBox1->currentIndex()).value_or(pos::PriceTable::Valor);
    return quoteMoney(pos::tablePrice(p.prices, table));
}

void QuoteWindow::tell(const QString& message)
{
    ShowMessageDialog(message, kAttention, QStringLiteral("1"), this);
}

// Comes back empty both when the search is closed without a choice and when the product chosen
// cannot be read or is not found.
std::optional<itemlookup::Product> QuoteWindow::pickedProduct()
{
    std::optional<itemlookup::Product> product;
    if (const auto picked = TFormLcPro::pick(m_ctx.main, this))
        readProduct(*picked, product);
    return product;
}

// The name put in Label18 is more than display: confirm stores that text as the line's name, so
// `nameWidth` also limits what is stored.
void QuoteWindow::showProduct(const itemlookup::Product& p, int nameWidth)
{
    Edit1->setText(p.codigo);
    Edit3->setText(priceText(p));
    Label18->setText(p.nome.left(nameWidth));
}

// `entry` must be of kind Label, since its label is used without a test. The quantity is worked
// out from the Valor price, whatever table is chosen.
std::optional<Currency> QuoteWindow::labelQuantity(const quoterules::CodeEntry& entry, const itemlookup::Product& p)
{
    const quoterules::LabelQuantity q = quoterules::labelQuantity(*entry.label, p.prices.valor);
    if (!q.quantity)
        tell(q.error);
    return q.quantity;
}

// The price shown is the one labelQuantity divided by, so quantity times price gives back the
// label's amount: 12,50 at 5,00 is 2,500, and 2,500 at another table's price would come to
// something else.
void QuoteWindow::showLabel(const itemlookup::Product& p, Currency quantity)
{
    Edit1->setText(p.codigo);
    Edit3->setText(quoteMoney(p.prices.valor));
    Edit2->setText(quoterules::labelQuantityText(quantity));
    Label18->setText(p.nome.left(30));
}

// True says only that the read went through; `product` is empty when there is no such code.
// Callers need both tests, because a failed read and an unknown product lead to different
// messages.
bool QuoteWindow::readProduct(const QString& code, std::optional<itemlookup::Product>& product)
{
    return guarded(QStringLiteral("O produto não foi lido."),
                   [&] { product = itemlookup::findProductByCode(m_ctx.main, code); });
}

// The cells stay in m_cells until confirm writes them with the line. Their sum replaces the
// quantity, so cells of 3 and 2 show "5"; if nothing was filled in, the quantity typed stays.
void QuoteWindow::takeCells(const itemlookup::Product& p)
{
    if (!p.grid)
        return;
    m_cells = TFormGradeMov::run(p.codigo, m_ctx.main, this);
    const Currency sum = quoterules::cellsTotal(m_cells);
    if (sum > Currency())
        Edit2->setText(quoteQuantity(sum));
}

void QuoteWindow::toQuantity()
{
    Edit2->setFocus();
    Edit2->selectAll();
}

// Entering the code field begins another product. Cells left from the one before would otherwise
// be stored with the new line.
void QuoteWindow::codeEntered()
{
    m_cells.clear();
    m_codeHandled = false;
    Label18->setText(kSearchHint);
}

void QuoteWindow::quantityLeft()
{
    const quoterules::QuantityLeave l = quoterules::leaveQuantity(Edit2->text());
    // The corrected text goes in before the message opens, so if the field is left once more
    // meanwhile it holds "1" and nothing further is said.
    Edit2->setText(l.text);
    if (!l.message.isEmpty())
        tell(l.message);
}

// Checks run from the header to the line. Most refusals return with nothing stored, but an
// incomplete line only leaves `line` empty: with a code, quantity 2 and no price, the message is
// shown, the header is stored and the focus goes back to the field to be completed. The typed line
// is cleared only when it was stored.
void QuoteWindow::confirm()
{
    // Id 0 means that the maintenance has no quote loaded, so there is nothing to add a line to.
    if (m_stored && m_header.id == 0)
        return;
    if (!headerNumbersRead() || !codeFits())
        return;
    if (quoterules::quantityTooLongToConfirm(Edit2->text())) {
        tell(quoterules::wrongQuantityMessage(Edit2->text()));
        Edit2->setText(QStringLiteral("1"));
        return;
    }
    // The date read here is not used further; the call is there to refuse a bad one, and header
    // reads the field again.
    std::optional<QDate> date;
    if (!m_stored && !readDate(MaskEdit1, QStringLiteral("A Data"), date))
        return;
    if (m_stored && !Edit1->text().trimmed().isEmpty()) {
        // The maintenance's price is the product's: a code left by Tab unknown
        // is told as such, not as a price missing.
        std::optional<itemlookup::Product> known;
        if (!readProduct(Edit1->text().trimmed(), known))
            return;
        if (!known) {
            tell(quoterules::productNotFoundMessage());
            Edit1->setFocus();
            return;
        }
    }
    const quotes::Header h = header();
    std::optional<quotes::NewLine> line;
    const auto quantity = quoterules::readNumber(Edit2->text());
    const auto price = quoterules::readNumber(Edit3->text());
    // A figure refused keeps the line as typed, the header being stored all the same; an empty
    // code is a line not filled in, as a price or quantity missing is.
    QLineEdit* wrong = nullptr;
    const bool noCode = Edit1->text().trimmed().isEmpty();
    // A price of 0,00 is accepted, a quantity of 0 is not. The order of the test matters: quantity
    // and price are dereferenced only after both are known to hold a number.
    if (noCode || !quantity || !price || *quantity <= Currency() || price->isNegative()) {
        // The maintenance's price is the product's, so its code is what to type again.
        wrong = noCode ? Edit1 : !quantity || *quantity <= Currency() ? Edit2 : m_stored ? Edit1 : Edit3;
        tell(quoterules::fillErrorMessage());
    } else if (const QString refusal = quoterules::unitPriceRefusal(QStringLiteral("Valor"), *price);
               !refusal.isEmpty()) {
        // A code or a label read into the price field is no price.
        refuse(m_stored ? static_cast<QWidget*>(Edit1) : Edit3, refusal);
        return;
    } else {
        // Only a registered product becomes a line, so a sale of it later finds its code.
        std::optional<itemlookup::Product> product;
        if (!readProduct(Edit1->text().trimmed(), product))
            return;
        if (!product) {
            tell(quoterules::productNotFoundMessage());
            Edit1->setFocus();
            return;
        }
        const QString cells = quoterules::cellList(m_cells);
        // Refused whole and not cut, because a shortened list would no longer account for the
        // quantity of the line.
        if (cells.size() > quoterules::MaxCellListLength) {
            tell(quoterules::cellListTooLongMessage());
            return;
        }
        // The name on display is preferred. The product's own, cut to 38 characters, steps in when
        // the label still holds the search hint or, in the maintenance, is blank.
        QString name = Label18->text();
        if ((m_stored && name.isEmpty()) || name == kSearchHint)
            name = product->nome.left(38);
        line = quotes::NewLine{product->codigo, name, *quantity, *price, cells};
    }
    quotes::Contents c;
    // On failure the window is left as it was: m_contents keeps the last good state and the typed
    // line stays for another try.
    if (!guarded(FailureText(&failedLine), [&] {
            c = m_stored ? quotemaint::confirmLine(m_ctx.main, h, line) : quotes::confirmLine(m_ctx.main, h, line);
        })) {
        Edit1->setFocus();
        return;
    }
    showContents(c, true);
    if (!wrong)
        return clearEntry();
    wrong->setFocus();
    wrong->selectAll();
}

// The cells are cleared here as well as in codeEntered, because setFocus brings no FocusIn event
// when the code field already has the focus.
void QuoteWindow::clearEntry()
{
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit3->clear();
    m_cells.clear();
    Edit1->setFocus();
}

// Grid and m_contents are replaced together, since removeLine and editLine use the grid's row as
// an index into m_contents.lines. With a subtotal of 50,00, a percentage of 5,00 and promotions of
// 10,00, the totals read 15,00 and 35,00 when `withPromotions` is set, otherwise 5,00 and 45,00.
void QuoteWindow::showContents(const quotes::Contents& c, bool withPromotions)
{
    m_contents = c;
    DBGrid1->showLines(c.lines, [](const quotes::Line& l) {
        return QStringList{l.code, l.name, quoteQuantity(l.quantity), quoteMoney(l.price), quoteMoney(l.total())};
    });
    const quoterules::Tally& t = c.tally;
    if (withPromotions)
        showTotals(t.subtotal, t.discount(), t.total());
    else
        showTotals(t.subtotal, t.percentDiscount, t.stored());
}

void QuoteWindow::showTotals(Currency subtotal, Currency discount, Currency total)
{
    // Remembered for startPlan: in the maintenance the instalments are split from the total last
    // shown, so each change of the display also changes the next plan.
    m_total = total;
    Label11->setText(quoterules::totalText(subtotal));
    Label16->setText(quoterules::totalText(discount));
    Label19->setText(quoterules::totalText(total));
}

// Works from the subtotal last read, without the database, so a discount typed shows at once.
// Promotions are left out of both figures.
void QuoteWindow::showDiscounted()
{
    const Currency subtotal = m_contents.tally.subtotal;
    const Currency off = quoterules::percentOf(subtotal, discount());
    showTotals(subtotal, off, subtotal - off);
}

void QuoteWindow::removeLine()
{
    // The row can be -1 or past the end when no line is chosen, hence the range test before it is
    // used as an index.
    const int row = DBGrid1->currentLine();
    if (m_header.id == 0 || row < 0 || row >= int(m_contents.lines.size()) || !headerNumbersRead())
        return;
    // The confirming user's rights count for this removal only.
    if (!confirmOperation(m_ctx.main, kDeleteLine, false, this)) {
        if (m_stored)
            tell(QStringLiteral("   Somente senha Master  "));
        return;
    }
    // Starts as a copy so that a "no" in the entry, which reads nothing again, still has contents
    // to show below.
    quotes::Contents c = m_contents;
    const quotes::Line& line = m_contents.lines[size_t(row)];
    const bool yes = AskDefaultNo(quoterules::deleteLineQuestion(line.code, line.name), kAttention, this);
    // Copied out because `line` refers into m_contents, which showContents replaces before the id
    // is compared with the new lines.
    const std::int64_t lineId = line.id;
    // Kept, the maintenance reads the quote again; the entry shows what it holds.
    if ((yes || m_stored) && !guarded(FailureText(&failedLine), [&] {
            c = yes ? quotes::deleteLine(m_ctx.main, m_header.id, lineId, discount())
                    : quotes::contents(m_ctx.main, m_header.id, discount());
        }))
        return;
    showContents(c, false);
    // The highlight stays on the line the user chose (or, removed, on its place):
    // a key pressed again never falls on a line jumped to.
    int stay = row;
    // Searched by id and not by row, as contents read again may hold the line at another position.
    // After a removal no id matches and the old row number stands.
    for (size_t i = 0; i < c.lines.size(); ++i)
        if (c.lines[i].id == lineId)
            stay = int(i);
    DBGrid1->selectLine(stay);
}

void QuoteWindow::editLine()
{
    const int row = DBGrid1->currentLine();
    if (row < 0 || row >= int(m_contents.lines.size()))
        return;
    // A copy of the line, so the correction keeps its id and code even if the grid is filled again
    // while the panel is open.
    m_editing = m_contents.lines[size_t(row)];
    DBEdit1->setText(m_editing->name);
    DBEdit2->setText(quoteQuantity(m_editing->quantity));
    DBEdit3->setText(quoteMoney(m_editing->price));
    Panel2->show();
    DBEdit1->setFocus();
}

// Name, quantity and price are replaced in a copy; the rest of the line goes back as it was read.
// A refusal or a failed write leaves the panel open with the typed texts, and m_editing is given
// up only after the line is stored.
void QuoteWindow::saveCorrection()
{
    if (!m_editing || !headerNumbersRead())
        return;
    if (const QString r = fieldrules::refusal(DBEdit1, QStringLiteral("Nome")); !r.isEmpty())
        return void(refuse(DBEdit1, r));
    quotes::Line l = *m_editing;
    l.name = DBEdit1->text().trimmed();
    const auto q = quoterules::readNumber(DBEdit2->text());
    const auto p = quoterules::readNumber(DBEdit3->text());
    // As in confirm, the quantity must be above zero while a price of 0,00 is allowed.
    if (!q || *q <= Currency())
        return void(refuse(DBEdit2, quoterules::fillErrorMessage()));
    if (!p || p->isNegative())
        return void(refuse(DBEdit3, quoterules::fillErrorMessage()));
    l.quantity = *q;
    l.price = *p;
    quotes::Contents c;
    if (!guarded(FailureText(&failedLine), [&] { c = quotes::correctLine(m_ctx.main, m_header.id, l, discount()); }))
        return;
    m_editing.reset();
    Panel2->hide();
    showContents(c, false);
    Edit1->setFocus();
}

// Works out the plan, stores it and shows it in Panel1; the printing itself waits for that panel's
// "Confirmar". `mode` tells the two print buttons apart, 1 for BitBtn5 and 2 for BitBtn6, and is
// kept in m_printMode until then.
void QuoteWindow::startPlan(int mode)
{
    std::optional<QDate> date;
    // The maintenance needs a loaded quote, the entry a readable date; each window tests only its
    // own condition.
    if (m_stored ? m_header.id == 0 : !readDate(MaskEdit1, QStringLiteral("A Data"), date))
        return;
    if (!headerNumbersRead())
        return;
    // Both print buttons stay off while a plan is open, so a second one cannot start over it.
    // endPlan turns them on again, and so each failure below has to call it.
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);
    m_printMode = mode;
    // The entry plans the total with its promotions; the maintenance the total shown.
    const Currency total = m_stored ? m_total : m_contents.tally.total();
    const quoterules::QuotePlan p = quoterules::plan(total, ComboBox3->currentText(), Edit9->text(), m_today);
    if (p.refused()) {
        // Called before the refusal because it moves the focus to the code field; the other way
        // round it would take the focus away from ComboBox3.
        endPlan();
        refuse(ComboBox3, p.error);
        return;
    }
    // The header and the plan are stored together before anything prints.
    if (!guarded(FailureText(&failedPlan), [&] { quotes::writePlan(m_ctx.main, header(), p.text); })) {
        endPlan();
        return;
    }
    Label25->setText(quoteMoney(total));
    // Rows are appended below, so those of the plan shown before have to go first.
    m_plan->setRowCount(0);
    // Takes two instalments at a time: three of them make two rows, the second with only its first
    // two cells filled.
    for (size_t i = 0; i < p.rows.size(); i += 2) {
        QList<QStandardItem*> row{new QStandardItem(p.rows[i].due.toString(QStringLiteral("dd/MM/yy"))),
                                  new QStandardItem(quoteMoney(p.rows[i].value))};
        if (i + 1 < p.rows.size())
            row << new QStandardItem(p.rows[i + 1].due.toString(QStringLiteral("dd/MM/yy")))
                << new QStandardItem(quoteMoney(p.rows[i + 1].value));
        m_plan->appendRow(row);
    }
    Panel1->show();
    BitBtn7->setFocus();
}

// Serves "Retornar" as well as the failures in startPlan. Only the maintenance goes back to print
// mode 1; the entry keeps the mode last chosen.
void QuoteWindow::endPlan()
{
    Panel1->hide();
    BitBtn5->setEnabled(true);
    BitBtn6->setEnabled(true);
    if (m_stored)
        m_printMode = 1;
    Edit1->setFocus();
}

// The file holds a single line, "S" or "N". A failed write is told and nothing more: the check box
// keeps its state.
void QuoteWindow::writePreviewSetting()
{
    QString error;
    const QString path = apppaths::settingsFile(QStringLiteral("visuorca.INI"));
    if (!writeSettingsFile(path, {CheckBox1->isChecked() ? QStringLiteral("S") : QStringLiteral("N")}, &error))
        tell(QStringLiteral("Não foi possível gravar visuorca.INI: ") + error);
}

// Returning true ends the key press here; otherwise Enter would go on to the dialog and could
// press its default button. Enter leads from the seller to the price table and from there to the
// code, and the instalment box and the discount also lead to the code.
bool QuoteWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = isEnter(event);
    const auto type = event->type();
    if (watched == ComboBox2 && enter) {
        ComboBox1->setFocus();
        return true;
    }
    if ((watched == ComboBox1 || watched == ComboBox3) && enter) {
        Edit1->setFocus();
        return true;
    }
    if (watched == Edit7) {
        if (type == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Compares the character and not the key, so the keypad's separator is caught too.
            // Pasted text does not pass here and is left to discountRefusal.
            if (text == QLatin1String(".") || text == QLatin1String(",")) {
                tell(quoterules::wholeNumberOnlyMessage());
                return true;
            }
        }
        if (enter) {
            // Refused without moving on, so Enter cannot carry a text such as "150" out of the
            // discount field.
            if (const QString r = discountRefusal(); !r.isEmpty()) {
                refuse(Edit7, r);
                return true;
            }
            // The entry shows the discount at once; the maintenance when the field is left.
            if (!m_stored)
                discountLeft();
            Edit1->setFocus();
            return true;
        }
    }
    if (watched == Edit1) {
        if (type == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            // Focus given back by a message or a dialog is no entering of the field.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                codeEntered();
        }
        // Enter on an empty code is the window's to say; Tab keeps walking the window.
        const bool tab = type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab;
        if (enter || (tab && !Edit1->text().trimmed().isEmpty())) {
            m_leftByTab = tab;
            // The flag is to hold only while codeLeft runs; the guard clears it on each way out,
            // an exception included, so that a later Enter is not taken for a Tab.
            const auto reset = qScopeGuard([this] { m_leftByTab = false; });
            codeLeft();
            return true;
        }
    }
    if (watched == Edit2 && enter) {
        quantityEnter();
        return true;
    }
    // Whatever was not taken above goes on to the base class, including the FocusIn of the code
    // field, which was only observed.
    return HouseDialog::eventFilter(watched, event);
}

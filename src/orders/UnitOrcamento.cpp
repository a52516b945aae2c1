/*
 * Runs the pre-sale window: a quote is created in the database while the window is built, lines
 * are entered into it, and its header is stored as the window closes. The class lays out widgets
 * it shares with QuoteWindow and decides where Enter and the focus go. A typed code passes through
 * codeLeft(): a label's line is confirmed at once, while another product goes on to the quantity
 * and, if the price box is enabled, to the price. m_codeHandled keeps a code from being taken
 * twice when the field is left with the mouse, and m_closed keeps the header from being stored
 * twice.
 */
#include "orders/UnitOrcamento.h"

#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "kit/UnitBusca.h"
#include "orders/QuotePrint.h"
#include "pos/ItemLookup.h"
#include "store/Customers.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QTableView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPriceLock = 256; // the price-lock permission: the price box is not for typing

// Return and the keypad's Enter are different keys in Qt, so both are tested. The event type comes
// first because the cast to QKeyEvent is valid only for key events.
bool isEnter(QEvent* event)
{
    return event->type() == QEvent::KeyPress
           && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
               || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
}

} // namespace

// The constructor already creates the quote, so a failed creation shows here as number 0 and the
// window is never opened. Otherwise the number is returned however the window was closed.
OrcamentoResult TFormOrcamento::run(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormOrcamento w(input, ctx, parent);
    if (w.quote() == 0)
        return {};
    w.exec();
    return {w.quote()};
}

TFormOrcamento::TFormOrcamento(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
    : QuoteWindow(QStringLiteral("Pre-Venda"), false, input.today, ctx, parent)
{
    setObjectName(QStringLiteral("FormOrcamento"));
    caption()->setText(QStringLiteral("Pre-Venda"));
    // The order matters: build() makes the widgets the later calls write to, the seller code is
    // derived from the entry selected in ComboBox2 once the lists are filled, and open() creates
    // the quote last.
    build();
    fillLists();
    Edit4->setText(QString::number(quoterules::sellerCodeOf(ComboBox2->currentText())));
    open();
}

void TFormOrcamento::build()
{
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Numero do Orçamento"), content()));
    Label4 = named(new QLabel(content()), "Label4");
    Label4->setMinimumWidth(120);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    numberRow->addWidget(Label4);
    numberRow->addStretch();
    layout->addLayout(numberRow);
    layout->addLayout(buildHeader(content(), QStringLiteral("Observações/Prazos")));

    // Has to run before the grid below, which places Edit1, Edit2, Edit3, BitBtn2 and Label18
    // without creating them.
    buildEntry(content(), QStringLiteral("Confirmar"));
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(new QLabel(QStringLiteral("Codigo ou nome do produto"), content()), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), content()), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), content()), 0, 2);
    entry->addWidget(Edit1, 1, 0);
    entry->addWidget(Edit2, 1, 1);
    entry->addWidget(Edit3, 1, 2);
    entry->addWidget(BitBtn2, 1, 3);
    entry->addWidget(Label18, 2, 0, 1, 4);
    entry->setColumnStretch(0, 1);
    layout->addLayout(entry);

    auto* totals = new QHBoxLayout;
    buildLines(content(), layout, totals, 140);
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("&Excluir"), QStringLiteral("Exclui o item marcado"));
    BitBtn4 = houseButton("BitBtn4", QStringLiteral("Pesq. &Cod Prod"), QStringLiteral("Pesquisa de produtos"));
    BitBtn5 = houseButton("BitBtn5", QStringLiteral("Imp &Mini Impressora"));
    BitBtn6 = houseButton("BitBtn6", QStringLiteral("Imp &Papel A4"));
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("Sair "));
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    auto* checks = new QHBoxLayout;
    CheckBox2 = named(new QCheckBox(QStringLiteral("  Imprimir Pedido Produção"), content()), "CheckBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("  Visualizar Orçamento"), content()), "CheckBox1");
    checks->addWidget(CheckBox2);
    checks->addWidget(CheckBox1);
    checks->addStretch();
    layout->addLayout(checks);

    // The instalment plan, shown over the lines before a print, and the correction of one line.
    buildPanels(content());
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    // Comes after the build steps because the chain names widgets of the header, the entry row,
    // the lines and the panels; a pointer listed before its widget exists would still be null.
    chainTabOrder({Edit5, SpeedButton1, MaskEdit1, Edit6, ComboBox2, ComboBox1, ComboBox5, ComboBox3, Edit9, Edit7,
                   Edit1, Edit2, Edit3, BitBtn2, DBGrid1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn1, CheckBox2,
                   CheckBox1, DBGrid3, BitBtn7, BitBtn8, DBEdit1, DBEdit2, DBEdit3, BitBtn9});
    for (QWidget* w : {Edit5, MaskEdit1, Edit3})
        w->installEventFilter(this);
    whenLeft(Edit5, [this] { customerLeft(); });
    // Left with the mouse, the code is taken once the click is done.
    whenLeft(Edit1, [this](QWidget*, Qt::FocusReason reason) {
        // Only leaving with the mouse is handled here. The flag goes up before codeLeft() because
        // the messages and searches opened there move the focus and could bring this handler back
        // for the same code.
        if (reason != Qt::MouseFocusReason || m_codeHandled)
            return;
        m_codeHandled = true;
        if (!Edit1->text().trimmed().isEmpty())
            codeLeft();
    });
    // The preview setting is written as it is ticked, and again as either box is left.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { writePreviewSetting(); });
    for (QWidget* box : {CheckBox1, CheckBox2})
        whenLeft(box, [this] { writePreviewSetting(); });

    connect(SpeedButton1, &QPushButton::clicked, this, &TFormOrcamento::pickCustomer);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormOrcamento::pickProduct);
    resize(980, 700);
}

// Takes a number from the database right away, so the lines have a quote to belong to. If that
// fails m_header.id stays 0, which run() and closeQuote() read as "no quote", and the defaults are
// not filled in.
void TFormOrcamento::open()
{
    if (!guarded(QStringLiteral("O orçamento não foi aberto."), [&] { m_header.id = quotes::create(m_ctx.main); }))
        return;
    // Pads with spaces on the left to ten characters: 1234 is shown after six spaces.
    Label4->setText(QString::number(m_header.id).rightJustified(10));
    Edit5->setText(QStringLiteral("1"));
    Label3->setText(QStringLiteral("Consumidor"));
    MaskEdit1->setText(m_today.toString(QStringLiteral("dd/MM/yy")));
    Edit2->setText(QStringLiteral("1"));
    Edit3->setText(QStringLiteral("0,00"));
    showContents(quotes::Contents{}, true);
}

void TFormOrcamento::showEvent(QShowEvent* event)
{
    QuoteWindow::showEvent(event);
    // Holding the permission disables the price box. quantityEnter() reads the enabled state
    // afterwards to know whether to stop at the price.
    Edit3->setEnabled(!m_ctx.session.may(kPriceLock));
    Edit5->setFocus();
}

bool TFormOrcamento::customerLeft()
{
    if (const QString r = fieldrules::refusal(Edit5, QStringLiteral("Cliente")); !r.isEmpty())
        return refuse(Edit5, r);
    // A field with no number in it is looked up as code 0. If no customer is found, or the read
    // fails, code and name are both cleared and the result is still true, so the focus may move
    // on.
    const int code = int(fieldrules::wholeNumber(Edit5).value_or(0));
    std::optional<customers::Customer> c;
    guarded(QStringLiteral("O cliente não foi lido."), [&] { c = customers::find(m_ctx.main, code); });
    Edit5->setText(c ? c->code : QString());
    Label3->setText(c ? c->name : QString());
    return true;
}

void TFormOrcamento::pickCustomer()
{
    // setText() alone does not fill in the name, so customerLeft() is called as if the code had
    // been typed. The focus goes on to the date even when nothing was picked.
    if (const auto picked = TFormBusca::pick(m_ctx.main, this)) {
        Edit5->setText(*picked);
        customerLeft();
    }
    MaskEdit1->setFocus();
}

// Sorts the text of Edit1 in this order: unreadable, empty, a label with its product, an unknown
// code, a product. A label whose product is not found falls through to the same treatment as any
// unknown code.
void TFormOrcamento::codeLeft()
{
    m_codeHandled = true;
    const std::optional<quoterules::CodeEntry> parsed = parseTyped(Edit1->text());
    if (!parsed) {
        Edit1->setFocus();
        return;
    }
    const quoterules::CodeEntry& entry = *parsed;
    if (entry.kind == quoterules::CodeEntry::Empty) {
        // Enter on an empty code goes on to the print in the current mode.
        (m_printMode == 2 ? BitBtn6 : BitBtn5)->setFocus();
        return;
    }
    std::optional<itemlookup::Product> product;
    if (!readProduct(entry.code, product)) {
        Edit1->setFocus();
        return;
    }
    if (entry.kind == quoterules::CodeEntry::Label && product) {
        // A label's line takes table A's price; without one there is nothing to store.
        if (product->prices.valor.isZero()) {
            tell(quoterules::missingPriceMessage());
            return clearEntry();
        }
        const std::optional<Currency> quantity = labelQuantity(entry, *product);
        if (!quantity) {
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
        // The label's product and quantity are put on show before confirm(), which takes no
        // arguments.
        showLabel(*product, *quantity);
        return confirm();
    }
    if (!product) {
        // Tab leaves the field whatever it holds; "Confirmar" refuses the code.
        if (m_leftByTab) {
            Label18->clear();
            return toQuantity();
        }
        // A code that is no product opens the product search.
        Edit1->clear();
        // The product picked takes the place of the missing one and shares the remaining steps
        // with a typed code.
        product = pickedProduct();
        if (!product) {
            Label18->clear();
            Edit1->setFocus();
            return;
        }
    }
    showProduct(*product, 38);
    takeCells(*product);
    toQuantity();
}

void TFormOrcamento::pickProduct()
{
    // Code and cells are emptied before the search, so a cancelled search leaves nothing of the
    // previous entry behind.
    Edit1->clear();
    m_cells.clear();
    const std::optional<itemlookup::Product> product = pickedProduct();
    if (!product)
        return Edit1->setFocus();
    showProduct(*product, 30);
    m_codeHandled = true;
    toQuantity();
}

// Takes the shortest way to a stored line: an empty code returns to the code, a disabled price box
// confirms at once, and an enabled one gets the focus with its text selected. In that last case
// Enter on Edit3 confirms, through eventFilter().
void TFormOrcamento::quantityEnter()
{
    quantityLeft();
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setFocus();
    else if (!Edit3->isEnabled())
        confirm();
    else {
        Edit3->setFocus();
        Edit3->selectAll();
    }
}

void TFormOrcamento::discountLeft()
{
    // Shown only: the next confirmation, the print and the closing store it.
    // A refused text is said at once, and again where it would be stored.
    if (const QString r = discountRefusal(); !r.isEmpty())
        tell(r);
    showDiscounted();
}

void TFormOrcamento::confirmPlan()
{
    // The panel covers the lines, so it is hidden before the print starts. Mode 2 prints on A4 and
    // any other mode on the mini printer; the production-order box is passed on to the A4 print
    // alone.
    Panel1->hide();
    const int id = int(m_header.id);
    if (m_printMode == 2)
        printQuoteA4(m_ctx, id, CheckBox2->isChecked(), this);
    else
        printQuoteMini(m_ctx, id, this);
    endPlan();
}

void TFormOrcamento::closeQuote()
{
    if (m_closed || m_header.id == 0)
        return;
    // Set before the store, so a failure is reported once and a second call does not try again.
    m_closed = true;
    guarded(QStringLiteral("O cabeçalho do orçamento não foi gravado."),
            [&] { quotes::close(m_ctx.main, header()); });
}

void TFormOrcamento::reject()
{
    // The header is stored as the window closes: a refused number keeps it open.
    if (!m_closed && m_header.id != 0 && !headerNumbersRead())
        return;
    // A failed store is reported inside closeQuote() and does not stop the window from closing.
    closeQuote();
    QuoteWindow::reject();
}

// Returning true consumes the Enter, so it does not travel on to a default button. For Edit5 it is
// consumed even when the customer code is refused; the focus then does not move to the date.
bool TFormOrcamento::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        if (watched == Edit5) {
            if (customerLeft())
                MaskEdit1->setFocus();
            return true;
        }
        if (watched == MaskEdit1) {
            Edit6->setFocus();
            return true;
        }
        if (watched == Edit3) {
            confirm();
            return true;
        }
    }
    return QuoteWindow::eventFilter(watched, event);
}

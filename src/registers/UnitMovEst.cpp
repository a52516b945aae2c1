/*
 * Records one stock entry or exit of a product. Leaving the code field reads the product into
 * m_product, on which the rest of the form depends: it fills the cost, price and supplier and
 * decides between a single quantity and a grid of them. The movement kind then shows or hides the
 * fields that only an entry uses. confirm() checks everything, gathers it into a Movement and
 * hands it to apply() in one call; until then only the sale percentage, saved as soon as it
 * changes, has been written by this form's own fields.
 */
#include "registers/UnitMovEst.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/EnterAsTab.h"
#include "registers/Quantity.h"
#include "registers/UnitAltLan.h"
#include "registers/UnitGradeMov.h"
#include "registers/UnitNFEntrada.h"
#include "store/StockBalance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace stockmovement;

namespace {

const QString kDateCaption = QStringLiteral("A Data do movimento");
const QString kCodeCaption = QStringLiteral("Codigo Produto");
constexpr int kCodeColumn = 14; // ESTFIC.CODIGO
// The stock before a product is read: a number the clerk reads, so with the comma.
const QString kNoStockShown = QStringLiteral("0,0");

QLineEdit* field(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(width);
    return e;
}

QString notANumber(const QString& caption)
{
    return QStringLiteral("O valor de %1 não é um número válido.").arg(caption);
}

} // namespace

void TFormMovEst::run(fb::Connection& main, QWidget* parent)
{
    TFormMovEst form(main, parent);
    form.exec();
}

TFormMovEst::TFormMovEst(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("MOVIMENTA ESTOQUE"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormMovEst"));
    setWindowTitle(QStringLiteral("Movimenta Estoque"));
    QWidget* c = content();
    auto* layout = new QVBoxLayout(c);
    layout->setContentsMargins(14, 10, 14, 10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    layout->addLayout(grid);

    Edit1 = field(c, "Edit1", 140);
    fieldrules::makeTextField(Edit1, kCodeColumn);
    makeUpperCase(Edit1);
    SpeedButton1 = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisar produto"));
    SpeedButton1->setFixedWidth(48);
    Label2 = named(new QLabel(c), "Label2");
    Label2->setMinimumWidth(280);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Edit1);
    codeRow->addWidget(SpeedButton1);
    codeRow->addWidget(Label2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Codigo Produto"), c), 0, 0);
    grid->addLayout(codeRow, 0, 1, 1, 3);

    MaskEdit1 = field(c, "MaskEdit1", 100);
    fieldrules::makeDateEntry(MaskEdit1);
    addRow(grid, 1, 0, QStringLiteral("Data"), MaskEdit1);
    Label13 = named(new QLabel(kNoStockShown, c), "Label13");
    addRow(grid, 1, 2, QStringLiteral("Estoque Atual"), Label13);

    Edit2 = field(c, "Edit2", 300);
    fieldrules::makeTextField(Edit2, kHistoryLength);
    makeUpperCase(Edit2);
    addRow(grid, 2, 0, QStringLiteral("Historico"), Edit2, 3);

    Edit7 = field(c, "Edit7", 100);
    fieldrules::makeDigitsField(Edit7, 18);
    addRow(grid, 3, 0, QStringLiteral("Nota Fiscal"), Edit7);
    MaskEdit2 = field(c, "MaskEdit2", 30);
    MaskEdit2->setMaximumWidth(40);
    Label11 = named(new QLabel(kKindCaption, c), "Label11");
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(MaskEdit2);
    kindRow->addWidget(Label11, 1);
    grid->addWidget(new QLabel(QStringLiteral("Movimento"), c), 3, 2);
    grid->addLayout(kindRow, 3, 3);

    Edit3 = field(c, "Edit3", 100);
    Button1 = houseButton("Button1", QStringLiteral("Grade"), QStringLiteral("Quantidades por tamanho e cor"));
    // Button1 and Edit3 share one place: showProduct() shows the button for a grid product and the
    // field for the others, and clearMovement() goes back to the field.
    Button1->hide();
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(Edit3);
    quantityRow->addWidget(Button1);
    grid->addWidget(new QLabel(QStringLiteral("Quantidade"), c), 4, 0);
    grid->addLayout(quantityRow, 4, 1);

    Edit4 = field(c, "Edit4", 100);
    Edit5 = field(c, "Edit5", 100);
    QLabel* costCaption = addRow(grid, 5, 0, QStringLiteral("Custo"), Edit4);
    QLabel* priceCaption = addRow(grid, 5, 2, QStringLiteral("Venda"), Edit5);

    Edit6 = field(c, "Edit6", 80);
    Edit6->setMaximumWidth(130);
    SpeedButton2 = houseButton("SpeedButton2", QStringLiteral("..."), QStringLiteral("Pesquisar fornecedor"));
    SpeedButton2->setFixedWidth(48);
    // Stays hidden until a supplier is picked in the search; it is left out of m_entryOnly because
    // showing the entry fields again must not bring it up.
    Label18 = named(new QLabel(c), "Label18");
    Label18->hide();
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(Edit6);
    supplierRow->addWidget(SpeedButton2);
    supplierRow->addWidget(Label18);
    supplierRow->addStretch(1);
    auto* supplierCaption = new QLabel(QStringLiteral("Fornecedor"), c);
    grid->addWidget(supplierCaption, 6, 0);
    grid->addLayout(supplierRow, 6, 1, 1, 3);
    // The captions are listed with their fields so that an exit hides both; kindTyped() switches
    // the whole list at once.
    m_entryOnly = {Edit4, Edit5, costCaption, priceCaption, Edit6, SpeedButton2, supplierCaption};

    MaskEdit3 = field(c, "MaskEdit3", 100);
    fieldrules::makeDateEntry(MaskEdit3);
    // Enter in the expiry date confirms the movement.
    connect(MaskEdit3, &QLineEdit::returnPressed, this, &TFormMovEst::confirm);
    addRow(grid, 7, 0, QStringLiteral("Validade produto"), MaskEdit3);

    Edit8 = field(c, "Edit8", 60);
    Edit8->setToolTip(QStringLiteral("Informe aqui o percentual\ndesejado para formar o preço\nde vanda. Ex: 50  = 50%\n"
                                     "para o sistema não calcular\nInforme 0"));
    SpeedButton7 = houseButton("SpeedButton7", QStringLiteral("Calcular"), QStringLiteral("Calcular o preço de venda"));
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(Edit8);
    percentRow->addWidget(new QLabel(QStringLiteral("%"), c));
    percentRow->addWidget(SpeedButton7);
    percentRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Calcular Preço Venda"), c), 7, 2);
    grid->addLayout(percentRow, 7, 3);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    SpeedButton4 = houseButton("SpeedButton4", QStringLiteral("NAO CONFIRMAR"));
    SpeedButton5 = houseButton("SpeedButton5", QStringLiteral("ENTRADAS NF"), QStringLiteral("Entrada de nota fiscal"));
    SpeedButton6 = houseButton("SpeedButton6", QStringLiteral("CONFIRMAR"));
    SpeedButton3 = houseButton("SpeedButton3", QStringLiteral("VOLTAR"));
    for (QPushButton* b : {SpeedButton6, SpeedButton4, SpeedButton5, SpeedButton3}) {
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // A "..." follows its field, and Enter passes over it. A grid product's
    // quantities come after its cost and price, so Enter from "Movimento" goes
    // to "Custo" and the grid opens from "Venda" (from "Movimento" on an exit).
    chainTabOrder({Edit1, SpeedButton1, MaskEdit1, Edit2, Edit7, MaskEdit2, Edit3, Edit4, Edit5, Button1, Edit6,
                   SpeedButton2, MaskEdit3, Edit8, SpeedButton7, SpeedButton6, SpeedButton4, SpeedButton5, SpeedButton3});
    registerpicker::enterPassesOver(Edit1, SpeedButton1);
    registerpicker::enterPassesOver(Edit6, SpeedButton2);
    // Acted on once the focus has landed, so a button the user went to (the searches, "VOLTAR") is known;
    // a search reached by Tab is passed on the way, so the field is left as to any other.
    whenLeft(Edit1, [this](QWidget* to, Qt::FocusReason reason) {
        if (!(to == SpeedButton1 && reason == Qt::MouseFocusReason) && to != SpeedButton3 && to != SpeedButton4)
            codeLeft();
    });
    whenLeft(MaskEdit2, [this](QWidget* to, Qt::FocusReason) {
        if (to != SpeedButton3)
            kindLeft();
    });
    whenLeft(Edit6, [this](QWidget* to, Qt::FocusReason reason) {
        if (!(to == SpeedButton2 && reason == Qt::MouseFocusReason) && to != SpeedButton3)
            supplierLeft();
    });
    // A click on the calculator calculates by itself.
    whenLeft(Edit8, [this](QWidget* to, Qt::FocusReason reason) {
        if (!(reason == Qt::MouseFocusReason && to == SpeedButton7) && to != SpeedButton3)
            percentLeft();
    });

    // textChanged also fires when the field is cleared from code, so clearing the kind after an
    // exit brings the entry fields back without further work.
    connect(MaskEdit2, &QLineEdit::textChanged, this, &TFormMovEst::kindTyped);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormMovEst::searchProduct);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormMovEst::searchSupplier);
    connect(SpeedButton7, &QPushButton::clicked, this, &TFormMovEst::calculate);
    connect(Button1, &QPushButton::clicked, this, &TFormMovEst::openGrid);
    connect(SpeedButton6, &QPushButton::clicked, this, &TFormMovEst::confirm);
    // Drops the movement and also the history and kind, which clearMovement() leaves alone. The
    // invoice number and expiry date stay for the next one.
    connect(SpeedButton4, &QPushButton::clicked, this, [this] {
        clearMovement();
        Edit2->clear();
        MaskEdit2->clear();
        Edit1->setFocus();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton5, &QPushButton::clicked, this, [this] {
        TFormNFEntrada::run(m_db, this);
        SpeedButton5->setFocus();
    });
    adjustSize();
}

// Reads the percentage each time the form is shown. If that fails, m_storedPercent stays as it
// was, unset on a first showing, and the next number accepted by savedPercent() then differs from
// it and is written.
void TFormMovEst::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    guarded(QStringLiteral("O percentual de venda não foi lido."), [&] {
        m_storedPercent = salePercent(m_db);
        Edit8->setText(QString::number(*m_storedPercent));
    });
    centreOnScreen();
    Edit1->setFocus();
}

// Turns the typed code into the current product. Whatever fails on the way, m_product is left
// empty once the old movement is cleared, so confirm() cannot record against the previous product.
void TFormMovEst::codeLeft()
{
    if (const QString r = fieldrules::refusal(Edit1, kCodeCaption); !r.isEmpty()) {
        refuse(Edit1, r);
        return;
    }
    const QString code = normaliseCode(Edit1->text());
    Edit1->setText(code);
    // Coming back to the code of the product shown changes nothing.
    if (m_product && m_product->code == code)
        return;
    // clearMovement() empties Edit1 too, so the code is put back right after it. History and kind
    // belong to the product being left and go as well, even when the new code is blank.
    clearMovement();
    Edit1->setText(code);
    Edit2->clear();
    MaskEdit2->clear();
    if (code.isEmpty())
        return;
    std::optional<Product> found;
    if (!guarded(QStringLiteral("O produto não foi lido."), [&] { found = product(m_db, code); })) {
        Edit1->setFocus();
        return;
    }
    if (!found) {
        refuse(Edit1, kProductNotFound);
        Edit1->selectAll();
        return;
    }
    showProduct(*found);
}

// Makes p the current product and fills the form from it. The stock is read last: if that fails,
// the product can still be moved and the label keeps the value clearMovement() gave it.
void TFormMovEst::showProduct(const Product& p)
{
    m_product = p;
    Edit1->setText(p.code);
    Label2->setText(p.name);
    Edit4->setText(p.custo.format(2));
    Edit5->setText(p.valor.format(2));
    Edit6->setText(p.fornecedor ? QString::number(*p.fornecedor) : QString());
    Edit3->setVisible(!p.grid);
    Button1->setVisible(p.grid);
    Label18->hide();
    guarded(QStringLiteral("O estoque do produto não foi lido."),
            [&] { Label13->setText(formatNumber(QStringLiteral("###0.###"), stockbalance::total(m_db, p.code))); });
}

// Follows the kind on every keystroke. Only a recognised exit hides the entry fields; an empty or
// unknown kind leaves them visible, with the neutral caption in the label.
void TFormMovEst::kindTyped()
{
    const std::optional<Kind> kind = kindOf(MaskEdit2->text());
    const bool exit = kind == Kind::Exit;
    Label11->setText(!kind ? kKindCaption : exit ? QStringLiteral("Saida") : QStringLiteral("Entrada"));
    for (QWidget* w : m_entryOnly)
        w->setVisible(!exit);
    // The expiry date is disabled, not hidden, for an exit; confirm() reads it for entries only.
    MaskEdit3->setEnabled(!exit);
    if (exit)
        Label18->hide();
}

// Lets an empty kind pass so the user can move about the form; confirm() refuses it later. Text
// that names no kind is refused at once.
bool TFormMovEst::kindLeft()
{
    if (MaskEdit2->text().trimmed().isEmpty() || kindOf(MaskEdit2->text()))
        return true;
    refuse(MaskEdit2, kKindRequired);
    MaskEdit2->selectAll();
    return false;
}

// Accepts an empty supplier or one that exists. Text that is not a whole number skips the read and
// is refused like an unknown code, while a failed read returns without refusing, since it proves
// nothing about the code.
void TFormMovEst::supplierLeft()
{
    const QString typed = Edit6->text().trimmed();
    if (typed.isEmpty())
        return;
    bool number = false;
    const int code = typed.toInt(&number);
    std::optional<QString> name;
    if (number && !guarded(QStringLiteral("O fornecedor não foi lido."), [&] { name = supplierName(m_db, code); }))
        return;
    if (name)
        return;
    refuse(Edit6, kSupplierNotFound);
    // Goes back to the supplier of the product's record, or to blank when it has none.
    Edit6->setText(m_product && m_product->fornecedor ? QString::number(*m_product->fornecedor) : QString());
    Edit6->selectAll();
}

// Checks the percentage and writes it only if it differs from the stored one. Empty means it was
// refused or could not be written, and callers then stop without touching the price.
std::optional<int> TFormMovEst::savedPercent()
{
    const std::optional<int> percent = percentOf(Edit8->text());
    if (!percent) {
        refuse(Edit8, notANumber(QStringLiteral("Calcular Preço Venda")));
        Edit8->selectAll();
        return std::nullopt;
    }
    Edit8->setText(QString::number(*percent));
    // With 50 stored and "50" typed nothing is written. A percentage never read compares as
    // different from any number, so it is written.
    if (percent == m_storedPercent)
        return percent;
    if (!guarded(QStringLiteral("O percentual de venda não foi gravado."), [&] { writeSalePercent(m_db, *percent); }))
        return std::nullopt;
    // Set only after the write succeeded, so a failed one is tried again the next time.
    m_storedPercent = percent;
    return percent;
}

// Puts the calculated price in "Venda". When proposedPrice() gives none, the price already there
// stays.
void TFormMovEst::propose(int percent, Currency cost)
{
    if (const std::optional<Currency> price = proposedPrice(cost, percent))
        Edit5->setText(price->format(2));
}

void TFormMovEst::percentLeft()
{
    // Passing "%" unchanged keeps a sale price typed meanwhile; "Calcular" still recomputes.
    const std::optional<int> before = m_storedPercent;
    // savedPercent() updates m_storedPercent, so the old value has to be taken before this call.
    // With 30 stored and 50 typed, 50 is saved, differs from 30 and a price is proposed; leaving
    // the field again finds 50 on both sides and stops.
    const std::optional<int> percent = savedPercent();
    if (!percent || percent == before)
        return;
    // Without a cost there is nothing to calculate from.
    if (const std::optional<Currency> cost = Currency::parse(Edit4->text()))
        propose(*percent, *cost);
}

// Unlike percentLeft(), recalculates even when the percentage is unchanged, and refuses a cost
// that is no number, because here the user asked for the result.
void TFormMovEst::calculate()
{
    const std::optional<int> percent = savedPercent();
    if (!percent)
        return;
    const std::optional<Currency> cost = Currency::parse(Edit4->text());
    if (!cost) {
        refuse(Edit4, notANumber(QStringLiteral("Custo")));
        return;
    }
    propose(*percent, *cost);
}

// Text set from code does not count as leaving the field, so codeLeft() is called directly to load
// the picked product.
void TFormMovEst::searchProduct()
{
    const std::optional<QString> picked = TFormLcPro::pick(m_db, this);
    if (picked) {
        Edit1->setText(*picked);
        codeLeft();
    }
    Edit1->setFocus();
}

// Shows the picked supplier's name beside the code. If the name cannot be read, the code stays and
// the label shows only its prefix.
void TFormMovEst::searchSupplier()
{
    const std::optional<QString> picked = TFormBuscaFor::pick(m_db, this);
    if (!picked) {
        Edit6->setFocus();
        return;
    }
    Edit6->setText(*picked);
    std::optional<QString> name;
    guarded(QStringLiteral("O fornecedor não foi lido."), [&] { name = supplierName(m_db, picked->toInt()); });
    Label18->setText(QStringLiteral("Troca:") + name.value_or(QString()));
    Label18->show();
    Edit6->setFocus();
}

void TFormMovEst::openGrid()
{
    if (!m_product)
        return;
    // Each visit to the grid replaces the quantities of the one before. They belong to m_product,
    // which is why clearMovement() drops both together.
    m_cells = TFormGradeMov::run(m_product->code, m_db, this);
    // On with the movement: the supplier of an entry (its cost and price come
    // before the grid), else the confirmation.
    if (Edit6->isVisible())
        Edit6->setFocus();
    else
        SpeedButton6->setFocus();
}

// Checks the fields one by one and stops at the first refusal, with nothing written. It repeats
// checks made on leaving the fields, because Enter in the expiry date or a button can lead here
// after a field was left empty or its refusal ignored.
void TFormMovEst::confirm()
{
    for (const auto& [field, caption] : {std::pair{Edit1, kCodeCaption}, std::pair{Edit2, QStringLiteral("Historico")},
                                         std::pair{Edit7, QStringLiteral("Nota Fiscal")}})
        if (const QString r = fieldrules::refusal(field, caption); !r.isEmpty()) {
            refuse(field, r);
            return;
        }
    // The code may have been edited since the product was read; without this comparison the
    // movement would go to the product loaded before.
    if (!m_product || normaliseCode(Edit1->text()) != m_product->code) {
        refuse(Edit1, kProductNotFound);
        return;
    }
    Movement m;
    m.code = m_product->code;
    m.grid = m_product->grid;
    const std::optional<Kind> kind = kindOf(MaskEdit2->text());
    if (!kind) {
        refuse(MaskEdit2, kKindRequired);
        return;
    }
    m.kind = *kind;
    const DateEntry date = parseDateEntry(fieldrules::dateText(MaskEdit1));
    if (!date.valid) {
        refuse(MaskEdit1, QStringLiteral("%1 não é uma data válida.").arg(kDateCaption));
        return;
    }
    // Here the date is either good or blank. One message covers a missing date and a missing
    // quantity, and the focus tells which: the date if it is blank, else the quantity. A grid
    // product has its quantities in the cells, so Edit3 is not asked for.
    if (!date.date || (!m.grid && Edit3->text().trimmed().isEmpty())) {
        refuse(date.date ? static_cast<QWidget*>(Edit3) : MaskEdit1, kDateOrQuantity);
        return;
    }
    m.date = *date.date;
    if (!m.grid) {
        const std::optional<Currency> quantity = parseQuantity(Edit3->text());
        if (!quantity) {
            refuse(Edit3, notANumber(QStringLiteral("Quantidade")));
            return;
        }
        m.quantity = *quantity;
    }
    // A product without a grid gets no cells, and a grid product whose grid was not opened gets an
    // empty list.
    m.cells = m.grid ? m_cells : std::vector<gridtext::Sheet::Quantity>{};
    // Refused above when it is no whole number; empty is none.
    m.invoice = fieldrules::wholeNumber(Edit7).value_or(0);
    m.history = Edit2->text().trimmed();
    // Taking the product's own values also keeps decimals the fields do not show: a cost of 1.2345
    // appears with two decimals in Edit4 but goes into the movement whole.
    if (m.kind == Kind::Exit) {
        // The hidden cost and price are the product's own.
        m.cost = m_product->custo;
        m.price = m_product->valor;
    } else {
        // An entry needs a cost that is a number and not negative; zero passes.
        const std::optional<Currency> cost = Currency::parse(Edit4->text());
        if (!cost || *cost < Currency()) {
            refuse(Edit4, notANumber(QStringLiteral("Custo")));
            return;
        }
        m.cost = *cost;
        // A blank price leaves m.price unset, which is not the same as a price of zero.
        if (!Edit5->text().trimmed().isEmpty()) {
            m.price = Currency::parse(Edit5->text());
            if (!m.price || *m.price < Currency()) {
                refuse(Edit5, notANumber(QStringLiteral("Venda")));
                return;
            }
        }
        // An expiry that is no date leaves the product's as it is.
        const DateEntry expiry = parseDateEntry(fieldrules::dateText(MaskEdit3));
        m.expiry = expiry.valid ? expiry.date : std::nullopt;
    }
    // A failed write returns before the clearing, so everything typed is still there to confirm
    // again.
    if (!guarded(QStringLiteral("O movimento não foi gravado."), [&] { apply(m_db, m); }))
        return;
    clearMovement();
    Edit1->setFocus();
}

// Forgets the product and its grid quantities and returns the form to its state before a code is
// read. Resetting m_product makes confirm() refuse until another product is loaded. History, kind,
// invoice, supplier and expiry are not touched here; callers that want the first two gone clear
// them themselves.
void TFormMovEst::clearMovement()
{
    m_product.reset();
    m_cells.clear();
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5})
        e->clear();
    // The date being typed stays.
    if (!MaskEdit1->hasFocus())
        MaskEdit1->clear();
    Label2->clear();
    Label13->setText(kNoStockShown);
    Label18->hide();
    Edit3->show();
    Button1->hide();
}

// Makes both windows known by name to the window registry. The stock movement opens directly,
// while the other is added through addConfirmed, whose callback takes a supervisor's confirmation
// as an argument.
void registerStockMovementWindows()
{
    windowregistry::add(QStringLiteral("TFormMovEst"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormMovEst::run(ctx.main, parent); });
    // The ribbon has the supervisor confirm, and checks the confirming user's
    // right, before the window opens; the session's own rights are untouched.
    windowregistry::addConfirmed(QStringLiteral("TFormAltLan"),
                                 [](const WindowContext& ctx, QWidget* parent, const SupervisorConfirmation&) {
                                     TFormAltLan::run(ctx.main, parent);
                                 });
}

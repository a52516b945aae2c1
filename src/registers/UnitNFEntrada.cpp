/*
 * Builds a supplier's invoice in memory and hands it to the database in one call. Lines come by
 * hand through addLine or in bulk through importOrder, and titles come back from the payments
 * window; after each change of the lines refillLines redraws the grid and the total. Number, date,
 * supplier and observation stay in their fields until post copies them into m_invoice. m_lookedUp
 * ties the cost and price on screen to a product code, so that leaving the field or adding the
 * line need not look it up again. Grid rows and m_invoice.lines must keep the same order, since
 * removeLine uses the row as index.
 */
#include "registers/UnitNFEntrada.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/RowGrid.h"
#include "registers/ProductRules.h"
#include "registers/StockFields.h"
#include "registers/StockMovement.h"
#include "registers/UnitProd.h"
#include "registers/UnitTPagar.h"
#include "registers/UnitVerPedComp.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ii = incominginvoice;

namespace {
const QString kReadFailure = QStringLiteral("Não foi possível ler o cadastro.");
const QString kTitle = QStringLiteral("ATENÇÃO");

// The observation an order's import writes.
QString orderNote(int order)
{
    // removeLine compares the observation with this exact text to tell whether an import wrote it,
    // so both must build it here: order 15 gives "PEDIDO N.15".
    return QStringLiteral("PEDIDO N.%1").arg(order);
}

} // namespace

void TFormNFEntrada::run(fb::Connection& main, QWidget* parent)
{
    // The invoice lives inside this local form: what was not posted when exec returns is gone with
    // it.
    TFormNFEntrada form(main, parent);
    form.exec();
}

TFormNFEntrada::TFormNFEntrada(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("ENTRADA DE NOTA FISCAL"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormNFEntrada"));
    setWindowTitle(QStringLiteral(".: Entrada N. Fiscais :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);

    auto* head = new QGridLayout;
    m_number = named(new QLineEdit(content()), "EditNota");
    m_date = named(new QLineEdit(content()), "MaskData");
    makeDateField(m_date);
    m_obs = named(new QLineEdit(content()), "EditObs");
    fieldrules::makeTextField(m_obs, ii::kHistoryLength);
    makeUpperCase(m_obs);
    m_supplier = named(new QLineEdit(content()), "EditFornecedor");
    fieldrules::makeDigitsField(m_supplier);
    m_searchSupplier = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisar fornecedor"));
    m_supplierName = named(new QLabel(content()), "LabelFornecedor");
    m_order = named(new QLineEdit(content()), "EditPedido");
    fieldrules::makeDigitsField(m_order);
    addRow(head, 0, 0, ii::kNumberCaption, m_number);
    addRow(head, 0, 2, QStringLiteral("Data"), m_date);
    addRow(head, 0, 4, QStringLiteral("Pedido Numero"), m_order);
    addRow(head, 1, 0, QStringLiteral("Pedido/Obs"), m_obs, 5);
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    supplierRow->addWidget(m_searchSupplier);
    supplierRow->addWidget(m_supplierName, 1);
    head->addWidget(new QLabel(QStringLiteral("Fornecedor"), content()), 2, 0);
    head->addLayout(supplierRow, 2, 1, 1, 5);
    head->setColumnStretch(5, 1);
    layout->addLayout(head);

    auto* entryBox = new QGroupBox(content());
    auto* entry = new QGridLayout(entryBox);
    m_code = named(new QLineEdit(entryBox), "EditProduto");
    fieldrules::makeTextField(m_code, productrules::kCodeLength);
    makeUpperCase(m_code);
    m_searchProduct = houseButton("SpeedButton2", QStringLiteral("..."), QStringLiteral("Pesquisar produto"), entryBox);
    m_name = named(new QLineEdit(entryBox), "EditNome");
    // Display only, filled by the lookup; addLine copies the line's name from here, so it must not
    // be open to typing.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_quant = named(new QLineEdit(entryBox), "EditQuant");
    m_cost = named(new QLineEdit(entryBox), "EditCusto");
    m_price = named(new QLineEdit(entryBox), "EditVenda");
    m_add = houseButton("BtnConfirme", QStringLiteral("Confirme"), {}, entryBox);
    auto* undo = houseButton("BtnEstornar", QStringLiteral("Estornar"), {}, entryBox);
    const QStringList captions{QStringLiteral("Produto"), QStringLiteral("Nome do Produto"), QStringLiteral("Quantidade"),
                               QStringLiteral("Custo"), QStringLiteral("Venda")};
    // Column 1 belongs to the "..." button and has no caption, so every caption after the first
    // moves one to the right: "Nome do Produto" (i = 1) goes to column 2 and "Venda" (i = 4) to
    // column 5.
    for (int i = 0; i < captions.size(); ++i)
        entry->addWidget(new QLabel(captions.at(i), entryBox), 0, i == 0 ? 0 : i + 1);
    entry->addWidget(m_code, 1, 0);
    entry->addWidget(m_searchProduct, 1, 1);
    entry->addWidget(m_name, 1, 2);
    entry->addWidget(m_quant, 1, 3);
    entry->addWidget(m_cost, 1, 4);
    entry->addWidget(m_price, 1, 5);
    entry->addWidget(m_add, 1, 6);
    entry->addWidget(undo, 1, 7);
    entry->setColumnStretch(2, 1);
    layout->addWidget(entryBox);

    // The columns follow the order in which refillLines builds each row; change both together.
    m_grid = named(new RowGrid({{QStringLiteral("Codigo"), 120},
                                {QStringLiteral("Nome")},
                                {QStringLiteral("Quantidade"), 0, true},
                                {QStringLiteral("Custo"), 0, true},
                                {QStringLiteral("Venda"), 0, true}},
                               content()),
                   "DBGrid1");
    m_grid->setStretchColumn(1); // the name takes the width left
    layout->addWidget(m_grid, 1);

    auto* totalRow = new QHBoxLayout;
    m_total = named(new QLabel(content()), "LabelTotalCusto");
    m_total->setMinimumWidth(120);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::StyledPanel);
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("Total Custo"), content()));
    totalRow->addWidget(m_total);
    layout->addLayout(totalRow);

    auto* bar = new QHBoxLayout;
    auto* view = houseButton("BtnVerPedidos", QStringLiteral("Ver Pedidos"));
    auto* import = houseButton("BtnImportar", QStringLiteral("Importar Pedido"));
    auto* titles = houseButton("BtnPagar", QStringLiteral("Lanc C. Pagar"));
    auto* products = houseButton("BtnProdutos", QStringLiteral("Cad. Produtos"));
    auto* post = houseButton("BtnConfirmar", QStringLiteral("CONFIRMAR"));
    auto* back = houseButton("BtnVoltar", QStringLiteral("VOLTAR"));
    for (QPushButton* b : {view, import, titles, products, post, back}) {
        b->setMinimumHeight(34);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    // Enter: number → date → observation → supplier → product → quantity → cost → price → "Confirme".
    // A "..." follows its field and Enter passes over it.
    chainTabOrder({m_number, m_date, m_obs, m_supplier, m_searchSupplier, m_code, m_searchProduct, m_quant, m_cost,
                   m_price, m_add, undo, m_grid, m_order, view, import, titles, products, post, back});
    registerpicker::enterPassesOver(m_supplier, m_searchSupplier);
    registerpicker::enterPassesOver(m_code, m_searchProduct);
    // A search reached by Tab is passed on the way: the field is left as to any other.
    whenLeft(m_supplier, [this](QWidget* to, Qt::FocusReason reason) {
        // A mouse click on "..." skips the lookup, because the search is about to supply the code
        // and a half-typed one should not be judged first.
        if (!(to == m_searchSupplier && reason == Qt::MouseFocusReason))
            supplierLeft();
    });
    whenLeft(m_code, [this](QWidget* to, Qt::FocusReason reason) {
        if (!(to == m_searchProduct && reason == Qt::MouseFocusReason))
            productLeft();
    });
    // A line is picked by the arrows and Enter, then "Estornar" reverses it.
    connect(m_grid, &RowGrid::rowEntered, undo, [undo] { undo->setFocus(Qt::OtherFocusReason); });
    // Lets eventFilter see how the focus reaches the product code, which decides whether a new
    // line is started.
    m_code->installEventFilter(this);

    connect(m_searchSupplier, &QPushButton::clicked, this, &TFormNFEntrada::searchSupplier);
    connect(m_searchProduct, &QPushButton::clicked, this, &TFormNFEntrada::searchProduct);
    connect(m_add, &QPushButton::clicked, this, &TFormNFEntrada::addLine);
    connect(undo, &QPushButton::clicked, this, &TFormNFEntrada::removeLine);
    connect(view, &QPushButton::clicked, this, &TFormNFEntrada::viewOrders);
    connect(import, &QPushButton::clicked, this, &TFormNFEntrada::importOrder);
    connect(titles, &QPushButton::clicked, this, &TFormNFEntrada::openTitles);
    connect(products, &QPushButton::clicked, this, &TFormNFEntrada::openProducts);
    connect(post, &QPushButton::clicked, this, &TFormNFEntrada::post);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Called with no lines yet, so that the total shows a figure from the start and not a blank.
    refillLines();
    resize(960, 620);
}

void TFormNFEntrada::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_number->setFocus();
}

bool TFormNFEntrada::unsavedChanges() const
{
    // Header fields typed alone do not count. resetAfterPosting empties both lists, so a posted
    // invoice no longer counts either.
    return !m_invoice.lines.empty() || !m_invoice.titles.empty();
}

void TFormNFEntrada::refillLines()
{
    const auto& lines = m_invoice.lines;
    std::vector<QStringList> rows;
    for (const ii::Line& l : lines)
        rows.push_back({l.code, l.name, l.quantity.format(3), l.cost.format(2), l.price.format(2)});
    m_grid->showRows(rows);
    // The last line becomes current, so a line just added is the one in view; with no lines there
    // is no row to choose.
    if (!lines.empty())
        m_grid->setCurrentRow(int(lines.size()) - 1);
    m_total->setText(ii::totalCost(lines).format(2));
}

void TFormNFEntrada::supplierLeft()
{
    // Only a code that was not found goes on to the hint; every other outcome leaves the field as
    // showSupplier left it.
    if (stockfields::showSupplier(*this, m_db, m_supplier, m_supplierName, kReadFailure)
        != stockfields::SupplierLook::NotFound)
        return;
    // The supplier of the product last looked up in this window, as a hint.
    m_supplier->setText(m_lastProductSupplier ? QString::number(*m_lastProductSupplier) : QString());
    // Selected, so that typing replaces the hint at once.
    m_supplier->selectAll();
}

void TFormNFEntrada::searchSupplier()
{
    if (const std::optional<QString> picked = TFormBuscaFor::pick(m_db, this)) {
        // Setting the text does not count as leaving the field, so the picked code is looked up by
        // calling supplierLeft directly. A search closed without a choice keeps what was typed.
        m_supplier->setText(picked->trimmed());
        supplierLeft();
    }
    m_supplier->setFocus();
}

void TFormNFEntrada::productEntered()
{
    // A new line starts clean; the price stays until a product is found.
    m_code->clear();
    m_quant->clear();
    m_cost->clear();
    m_name->clear();
    // Must go together with the cleared cost: if the same code were typed again while still
    // remembered here, productLeft would skip the lookup and the cost would stay empty.
    m_lookedUp.clear();
}

bool TFormNFEntrada::lookUpProduct(const QString& code)
{
    // Without a product this returns false before cost, price, m_lookedUp or the supplier hint are
    // touched. With one, cost and price are overwritten by the product's own, which is why
    // productLeft and addLine compare the code with m_lookedUp before calling.
    const std::optional<stockmovement::Product> p =
        stockfields::showProduct(*this, m_db, code, m_code, m_name, kReadFailure);
    if (!p)
        return false;
    m_cost->setText(p->custo.format(2));
    m_price->setText(p->valor.format(2));
    m_lastProductSupplier = p->fornecedor;
    m_lookedUp = code;
    return true;
}

void TFormNFEntrada::productLeft()
{
    const std::optional<QString> code = stockfields::leftProductCode(*this, m_code, QStringLiteral("Produto"));
    // Passing over an unchanged code keeps a cost or price typed over the product's; another
    // lookup would put the stored ones back.
    if (code && *code != m_lookedUp)
        lookUpProduct(*code);
}

void TFormNFEntrada::searchProduct()
{
    if (const std::optional<QString> picked = TFormLcPro::pick(m_db, this)) {
        m_code->setText(*picked);
        // Looked up even when the same product is picked again, which brings its stored cost and
        // price back.
        lookUpProduct(*picked);
    }
    // A plain setFocus carries no Tab reason, so eventFilter does not wipe the product just found.
    m_code->setFocus();
}

void TFormNFEntrada::addLine()
{
    if (const QString refusal = fieldrules::refusal(m_code, QStringLiteral("Produto")); !refusal.isEmpty()) {
        refuse(m_code, refusal);
        return;
    }
    ii::Line line;
    line.code = m_code->text().trimmed().isEmpty() ? QString() : FormatProductCode(m_code->text());
    if (line.code.isEmpty()) {
        refuse(m_code, ii::kLineError);
        return;
    }
    // The chain stops at the first field that cannot be read, so the later ones are not tried and
    // nothing is added.
    if (!readNumber(m_quant, QStringLiteral("Quantidade"), line.quantity) ||
        !readNumber(m_cost, QStringLiteral("Custo"), line.cost) || !readNumber(m_price, QStringLiteral("Venda"), line.price))
        return;
    // A line needs a quantity above zero, while a cost or price of zero passes the check below.
    if (line.quantity.isZero() || line.quantity.isNegative()) {
        refuse(m_quant, ii::kLineError);
        return;
    }
    if (line.cost.isNegative() || line.price.isNegative()) {
        // With both negative the cost gets the focus first.
        refuse(line.cost.isNegative() ? m_cost : m_price, ii::kLineError);
        return;
    }
    // Reached with a code not yet looked up. The lookup rewrites the cost and price fields, but
    // the line already holds the numbers read above and keeps them.
    if (line.code != m_lookedUp && !lookUpProduct(line.code))
        return;
    // Taken after the lookup, since only then does the field hold the name that belongs to this
    // code.
    line.name = m_name->text();
    m_invoice.lines.push_back(line);
    refillLines();
    // Called by hand because the plain setFocus that follows does not pass eventFilter's test for
    // Tab.
    productEntered();
    m_code->setFocus();
}

void TFormNFEntrada::removeLine()
{
    const int row = m_grid->currentRow();
    // Without a current row there is nothing to reverse, and the index below would fall outside
    // the vector.
    if (row < 0 || row >= int(m_invoice.lines.size()))
        return;
    const ii::Line& chosen = m_invoice.lines[std::size_t(row)];
    if (!AskDefaultNo(QStringLiteral("Excluir o item %1 - %2?").arg(chosen.code, chosen.name.trimmed()), kTitle, this))
        return;
    // Copied before the removal: chosen refers into the vector and is no longer valid once its
    // element is erased.
    const int order = chosen.order;
    // The test that follows needs importedOrders as this call leaves it. With orders 12 and 15
    // imported and "PEDIDO N.15" in the observation, 15 leaving the list brings back "PEDIDO
    // N.12"; an observation changed by hand differs from the note and is kept.
    ii::removeLine(m_invoice, std::size_t(row));
    // An order gone from the invoice takes the observation its import wrote.
    if (order != 0 && !std::count(m_invoice.importedOrders.begin(), m_invoice.importedOrders.end(), order) &&
        m_obs->text() == orderNote(order))
        m_obs->setText(m_invoice.importedOrders.empty() ? QString() : orderNote(m_invoice.importedOrders.back()));
    refillLines();
    m_grid->setFocus();
}

void TFormNFEntrada::viewOrders()
{
    bool ok = false;
    // Text that is not a whole number is passed on as 0 rather than refused.
    const int typed = m_order->text().trimmed().toInt(&ok);
    const std::optional<int> chosen = TFormVerPedComp::run(m_db, ok ? typed : 0, this);
    // Closing the list without a choice empties the field. A chosen order is only written here;
    // importOrder must still be called to bring in its lines.
    m_order->setText(chosen ? QString::number(*chosen) : QString());
    m_order->setFocus();
}

void TFormNFEntrada::importOrder()
{
    const QString typed = m_order->text().trimmed();
    if (typed.isEmpty())
        return m_order->setFocus();
    bool ok = false;
    const int order = typed.toInt(&ok);
    if (!ok || order < 0) {
        refuse(m_order, QStringLiteral("O valor de Pedido Numero não é um número válido."));
        return;
    }
    if (std::find(m_invoice.importedOrders.begin(), m_invoice.importedOrders.end(), order) !=
        m_invoice.importedOrders.end()) {
        // Taking the same order twice would append its lines a second time.
        refuse(m_order, ii::kOrderTwice);
        return;
    }
    std::optional<ii::Imported> imported;
    if (!guarded(QStringLiteral("Não foi possível ler o pedido."), [&] { imported = ii::importOrder(m_db, order); }))
        return;
    if (!imported)
        return m_order->setFocus();
    // The order's supplier replaces the one typed, and an order without a supplier empties the
    // field.
    m_supplier->setText(imported->supplier ? QString::number(*imported->supplier) : QString());
    supplierLeft();
    m_obs->setText(orderNote(order));
    // Appended, not replaced: lines typed by hand and those of earlier orders stay in the same
    // invoice.
    m_invoice.lines.insert(m_invoice.lines.end(), imported->lines.begin(), imported->lines.end());
    // Remembered for the check against a second import, for the note removeLine falls back to, and
    // for post, which accepts an invoice holding nothing but an imported order.
    m_invoice.importedOrders.push_back(order);
    refillLines();
    m_number->setFocus();
}

void TFormNFEntrada::openTitles()
{
    const QString supplier = m_supplier->text().trimmed();
    const QString party = supplier.isEmpty() || m_supplierName->text().isEmpty()
                              ? supplier
                              : supplier + QStringLiteral(" - ") + m_supplierName->text();
    // The window starts from the titles held here, and what it returns replaces the whole list.
    // The supplier is passed only as text: code and name joined by " - " when a name is shown,
    // otherwise the code alone.
    m_invoice.titles = TFormTPagar::run(m_invoice.titles, party, m_db, this);
}

void TFormNFEntrada::openProducts()
{
    // Opens on the product last looked up, not on text still being typed; the code is empty when
    // no lookup has succeeded for the current line.
    TFormProd::run(ProdInput{m_lookedUp}, m_db, this);
}

void TFormNFEntrada::post()
{
    std::optional<QDate> date;
    if (!readDate(m_date, QStringLiteral("A Data"), date))
        return;
    if (!date) {
        refuse(m_date, QStringLiteral("A Data não é uma data válida."));
        return;
    }
    // Nothing to post is not treated as an error: the focus just goes to the product code.
    if (m_invoice.lines.empty() && m_invoice.titles.empty() && m_invoice.importedOrders.empty())
        return m_code->setFocus();
    // A refused attempt may have left a supplier here; without the reset it would be posted even
    // after the field was emptied.
    m_invoice.supplier.reset();
    const QString supplierText = m_supplier->text().trimmed();
    if (!supplierText.isEmpty()) {
        bool ok = false;
        const int code = supplierText.toInt(&ok);
        if (!ok) {
            refuse(m_supplier, QStringLiteral("O valor de Fornecedor não é um número válido."));
            return;
        }
        m_invoice.supplier = code;
    }
    // Titles need a supplier that exists. Without titles the supplier may be blank, and its code
    // is not looked up here.
    if (!m_invoice.titles.empty()) {
        std::optional<QString> name;
        if (m_invoice.supplier &&
            !guarded(kReadFailure, [&] { name = stockmovement::supplierName(m_db, *m_invoice.supplier); }))
            return;
        // Covers both a blank supplier and a code with no match, since name stays empty in either
        // case.
        if (!name) {
            refuse(m_supplier, stockmovement::kSupplierNotFound);
            return;
        }
        // Every title is checked before anything is written, and the first one already taken stops
        // the posting and is named in the message.
        for (const ii::Title& t : m_invoice.titles) {
            bool taken = false;
            if (!guarded(kReadFailure, [&] { taken = ii::titleTaken(m_db, t.titulo); }))
                return;
            if (taken) {
                ShowMessageDialog(ii::kTitleTaken + QStringLiteral("\n") + t.titulo, kTitle, QStringLiteral("1"), this);
                return;
            }
        }
    }
    if (!ii::invoiceNumber(m_number->text())) {
        refuse(m_number, ii::kNumberRefused);
        return;
    }
    if (const QString refusal = fieldrules::refusal(m_obs, QStringLiteral("Pedido/Obs")); !refusal.isEmpty()) {
        refuse(m_obs, refusal);
        return;
    }
    m_invoice.number = m_number->text();
    m_invoice.date = *date;
    m_invoice.obs = m_obs->text();
    ii::Posted done;
    // On failure the fields and m_invoice are still as they were, so "CONFIRMAR" can be pressed
    // again.
    if (!guarded(QStringLiteral("A nota fiscal não foi lançada."), [&] { done = ii::post(m_db, m_invoice); }))
        return;
    // The screen is ready for the next invoice behind the notice.
    resetAfterPosting();
    ShowMessageDialog(QStringLiteral("%1\n%2 item(ns) e %3 título(s).").arg(ii::kPosted).arg(done.lines).arg(done.titles),
                      kTitle, QStringLiteral("1"), this);
    m_number->setFocus();
}

void TFormNFEntrada::resetAfterPosting()
{
    // Also forgets the imported orders. The order field, the price and the supplier hint are not
    // reset here.
    m_invoice = {};
    refillLines();
    productEntered();
    for (QLineEdit* e : {m_obs, m_supplier, m_number, m_date})
        e->clear();
    m_supplierName->clear();
    m_number->setFocus();
}

bool TFormNFEntrada::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab or Shift+Tab starts a new line. A mouse click, or a return from a search or a
        // refusal, keeps the product, quantity and cost already there.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            productEntered();
    }
    return HouseDialog::eventFilter(watched, event);
}

/*
 * Edits the component list of one kit and shows the cost worked out from it. run() opens the form
 * modally; reload() fills m_lines, the grid and the cost from the database, and runs again after
 * each addition or deletion, so the screen follows the stored rows. A new component passes through
 * startNew(), a code typed or picked, a quantity and confirm(), which alone adds to the kit.
 * m_entering tells whether the entry row is open, and the handlers that react to its fields do
 * nothing while it is false.
 */
#include "registers/UnitKitItens.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/RowGrid.h"
#include "registers/ProductRules.h"
#include "registers/Products.h"
#include "registers/Quantity.h"
#include "registers/StockFields.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNoKit = QStringLiteral("  Selecione uma composição..  ");
const QString kNoProduct = QStringLiteral("         Produto não localizado          ");
const QString kReadFailure = QStringLiteral("Não foi possível ler os itens da composição.");
} // namespace

void TFormKitItens::run(const KitItensInput& input, fb::Connection& main, QWidget* parent)
{
    TFormKitItens form(input, main, parent);
    form.exec();
}

TFormKitItens::TFormKitItens(const KitItensInput& input, fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Itens da Composição"), parent), m_db(main), m_kit(input.code.trimmed())
{
    setObjectName(QStringLiteral("FormKitItens"));
    setWindowTitle(QStringLiteral("Itens da Composição"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);

    auto* head = new QGridLayout;
    addRow(head, 0, 0, QStringLiteral("Codigo"), named(new QLabel(m_kit, content()), "Label1"));
    addRow(head, 0, 2, QStringLiteral("Nome"), named(new QLabel(input.name, content()), "Label2"));
    addRow(head, 1, 0, QStringLiteral("Venda"), named(new QLabel(input.priceText, content()), "Label3"));
    m_cost = named(new QLabel(content()), "Label11");
    addRow(head, 1, 2, QStringLiteral("Custo"), m_cost);
    head->setColumnStretch(3, 1);
    layout->addLayout(head);

    m_grid = named(new RowGrid({{QStringLiteral("Cod Produto"), 120},
                                {QStringLiteral("Nome")},
                                {QStringLiteral("Quant"), 0, true},
                                {QStringLiteral("Custo"), 0, true}},
                               content()),
                   "DBGrid1");
    m_grid->setStretchColumn(1); // the name takes the width left
    layout->addWidget(m_grid, 1);

    auto* entry = new QHBoxLayout;
    m_product = named(new QLineEdit(content()), "Edit2");
    fieldrules::makeTextField(m_product, productrules::kCodeLength);
    makeUpperCase(m_product);
    // The filter lets eventFilter() see the focus coming back to the code, where whenLeft only
    // reports it going.
    m_product->installEventFilter(this);
    whenLeft(m_product, [this] { codeLeft(); });
    m_search = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisar produto"));
    m_name = named(new QLineEdit(content()), "Edit3");
    m_name->setEnabled(false);
    m_quantity = named(new QLineEdit(content()), "Edit4");
    auto* productLabel = new QLabel(QStringLiteral("Produto"), content());
    auto* quantityLabel = new QLabel(QStringLiteral("Quant"), content());
    m_entry = {productLabel, m_product, m_search, m_name, quantityLabel, m_quantity};
    entry->addWidget(productLabel);
    entry->addWidget(m_product);
    entry->addWidget(m_search);
    entry->addWidget(m_name, 1);
    entry->addWidget(quantityLabel);
    entry->addWidget(m_quantity);
    layout->addLayout(entry);

    auto* bar = new QHBoxLayout;
    m_newButton = houseButton("BitBtn4", QStringLiteral("&Novo Prod"));
    m_confirm = houseButton("BitBtn5", QStringLiteral("&Confirma"));
    auto* removeButton = houseButton("BitBtn7", QStringLiteral("&Excluir"));
    auto* leave = houseButton("SpeedButton7", QStringLiteral("&Retorno"));
    for (QPushButton* b : {m_newButton, m_confirm, removeButton, leave})
        bar->addWidget(b);
    layout->addLayout(bar);
    // Enter goes code → quantity → Confirma; the search button is reached last.
    chainTabOrder({m_grid, m_product, m_quantity, m_confirm, m_newButton, removeButton, leave, m_search});

    connect(m_newButton, &QPushButton::clicked, this, &TFormKitItens::startNew);
    connect(m_confirm, &QPushButton::clicked, this, &TFormKitItens::confirm);
    connect(removeButton, &QPushButton::clicked, this, &TFormKitItens::remove);
    connect(m_search, &QPushButton::clicked, this, &TFormKitItens::search);
    // Closing by Esc or "Retorno" asks before dropping a component typed and not confirmed.
    trackChanges({m_product, m_quantity});
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    // The entry row must be closed before the first read, so that the form opens as a plain list
    // even when that read fails.
    hideEntry();
    guarded(kReadFailure, [&] { reload(); });
    resize(760, 520);
}

// Closes the entry row and empties it. m_entering drops first because hiding a focused field moves
// the focus, and codeLeft() must then find nothing to check. changesSaved() comes last, after the
// clears, so that emptying the tracked fields does not count as a change to ask about.
void TFormKitItens::hideEntry()
{
    m_entering = false;
    for (QWidget* w : m_entry)
        w->hide();
    m_product->clear();
    m_name->clear();
    m_quantity->clear();
    changesSaved();
}

// Replaces m_lines and the grid rows together and in the same order, because remove() uses the
// grid's row number as an index into m_lines. A read that throws leaves both as they were. Callers
// wrap it in guarded() for the message.
void TFormKitItens::reload()
{
    m_lines = kits::components(m_db, m_kit);
    std::vector<QStringList> rows;
    // Currency counts in ten-thousandths, so a quantity of 1.5 becomes raw 15000; rounding instead
    // of cutting keeps a double just under its decimal value from losing the last digit. A line
    // whose product is not found shows a blank cost, not a zero.
    for (const kits::ComponentLine& l : m_lines)
        rows.push_back({l.codprod, l.nome, quantityText(Currency::fromRaw(std::llround(l.quant * 10000))),
                        l.productFound ? l.custo.format(2) : QString()});
    m_grid->showRows(rows);
    // Selects the first row only when none is current, so a selection that survived the refill is
    // not moved.
    if (!m_lines.empty() && m_grid->currentRow() < 0)
        m_grid->setCurrentRow(0);
    m_cost->setText(kits::kitCost(m_lines).format(2));
}

// Opens an empty entry row; pressed again during an entry, it drops what was typed without asking.
// A form opened without a kit code has nothing to add to.
void TFormKitItens::startNew()
{
    if (m_kit.isEmpty())
        return;
    for (QWidget* w : m_entry)
        w->show();
    m_entering = true;
    m_product->clear();
    m_name->clear();
    m_quantity->clear();
    changesSaved();
    m_product->setFocus();
}

// Checks the code when the focus leaves it and shows the product's name. It saves nothing:
// confirm() looks the product up again.
void TFormKitItens::codeLeft()
{
    if (!m_entering || !m_product->isVisible())
        return;
    // Nothing to look up when empty; "Confirma" then writes nothing.
    const std::optional<QString> found = stockfields::leftProductCode(*this, m_product, QStringLiteral("Produto"));
    if (!found)
        return;
    const QString& code = *found;
    bool kitFound = false;
    std::optional<products::Product> product;
    // The kit is looked up again because it may have been deleted since the form opened; the
    // product is read only if the kit is still there. A failed read sends the focus back to the
    // code.
    if (!guarded(kReadFailure, [&] {
            kitFound = kits::exists(m_db, m_kit);
            if (kitFound)
                product = products::byCode(m_db, code);
        }))
        return m_product->setFocus();
    if (!kitFound) {
        refuse(m_product, kNoKit);
        return;
    }
    if (!product) {
        // An empty name beside a typed code marks a product not found; eventFilter() relies on it
        // to clear the quantity, so it is emptied before the refusal.
        m_name->clear();
        refuse(m_product, kNoProduct);
        return;
    }
    m_name->setText(product->nome.trimmed());
}

// Setting the text from code does not count as leaving the field, so the name is read here and not
// left to codeLeft().
void TFormKitItens::search()
{
    const std::optional<QString> picked = TFormLcPro::pick(m_db, this);
    if (!picked)
        return;
    m_product->setText(*picked);
    guarded(kReadFailure, [&] {
        if (const auto p = products::byCode(m_db, *picked))
            m_name->setText(p->nome.trimmed());
    });
    m_quantity->setFocus();
}

// Checks code, quantity and product in that order, and writes only when all three pass. Each
// refusal leaves the entry row open with what was typed.
void TFormKitItens::confirm()
{
    if (!m_entering)
        return;
    if (const QString refusal = fieldrules::refusal(m_product, QStringLiteral("Produto")); !refusal.isEmpty()) {
        refuse(m_product, refusal);
        return;
    }
    // A blank code is kept out of FormatProductCode, since blank has a meaning of its own here: it
    // closes the entry row.
    const QString code = m_product->text().trimmed().isEmpty() ? QString() : FormatProductCode(m_product->text());
    if (code.isEmpty()) {
        hideEntry();
        return;
    }
    // Not a number is refused naming the field, never stored as 0.
    const std::optional<Currency> quantity = parseQuantity(m_quantity->text());
    if (!quantity) {
        refuse(m_quantity, QStringLiteral("O valor de Quant não é um número válido."));
        return;
    }
    std::optional<products::Product> product;
    if (!guarded(kReadFailure, [&] { product = products::byCode(m_db, code); }))
        return;
    if (!product) {
        refuse(m_product, kNoProduct);
        return;
    }
    // Stores the code as the product's record has it, not as typed. When the write fails the row
    // stays open, so the user can confirm again without retyping.
    if (!guarded(QStringLiteral("O item não foi gravado."),
                 [&] { kits::addComponent(m_db, m_kit, product->codigo.trimmed(), quantity->toDouble()); }))
        return;
    hideEntry();
    guarded(kReadFailure, [&] { reload(); });
    m_grid->setCurrentRow(m_grid->rowCount() - 1);
    m_newButton->setFocus();
}

// Deletes the selected component after a question that defaults to no. The row is checked against
// m_lines, which also covers an empty grid, where no row is current.
void TFormKitItens::remove()
{
    const int row = m_grid->currentRow();
    if (m_kit.isEmpty() || row < 0 || row >= int(m_lines.size()))
        return;
    // A reference into m_lines, which reload() replaces: it must not be used after that call.
    const kits::ComponentLine& l = m_lines[std::size_t(row)];
    if (!AskDefaultNo(QStringLiteral("Excluir o item %1 - %2?").arg(l.codprod, l.nome.trimmed()), QStringLiteral("ATENÇÃO"),
                      this))
        return;
    kits::Component c{l.id, m_kit, l.codprod, l.quant};
    guarded(QStringLiteral("O item não foi excluído."), [&] { kits::removeComponent(m_db, c); });
    // Runs even when the deletion failed, so the grid shows what is really stored.
    guarded(kReadFailure, [&] { reload(); });
    m_grid->setFocus();
}

// Coming back to a code that has no name beside it clears the quantity, as it was typed for a
// product that was not found. The event still goes on to the base class, so the field takes the
// focus normally.
bool TFormKitItens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_product && event->type() == QEvent::FocusIn && m_entering && !m_product->text().isEmpty() &&
        m_name->text().isEmpty())
        m_quantity->clear();
    return HouseDialog::eventFilter(watched, event);
}

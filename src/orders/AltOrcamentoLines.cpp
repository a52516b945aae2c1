// The quote maintenance's way with a typed code, and its reprint.
#include "orders/UnitAltOrcamento.h"

#include "orders/QuoteReprint.h"
#include "pos/ItemLookup.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QStandardItemModel>

void TFormAltOrcamento::codeLeft()
{
    const QString typed = Edit1->text().trimmed();
    Edit1->setText(typed);
    if (typed.isEmpty())
        return Edit2->setFocus();
    if (typed == QLatin1String("0"))
        return searchProduct();
    const std::optional<quoterules::CodeEntry> parsed = parseTyped(typed);
    if (!parsed)
        return;
    const quoterules::CodeEntry& entry = *parsed;
    std::optional<itemlookup::Product> product;
    if (!readProduct(entry.code, product))
        return;
    if (entry.kind == quoterules::CodeEntry::Label && product)
        return scaleLabel(entry, *product);
    // A label whose code is no product is looked up as typed.
    if (entry.kind == quoterules::CodeEntry::Label && !readProduct(typed, product))
        return;
    if (!product) {
        Label18->clear();
        Edit3->clear();
        // Tab leaves the field whatever it holds; "Confirma" refuses the code.
        if (m_leftByTab)
            return Edit2->setFocus();
        tell(quoterules::productNotFoundMessage());
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    showProduct(*product, 38);
    takeCells(*product);
    toQuantity();
}

void TFormAltOrcamento::scaleLabel(const quoterules::CodeEntry& entry, const itemlookup::Product& product)
{
    // The price is table A's whatever the table chosen; a product without one
    // cannot make a line from a label (no quantity, no price to store).
    if (product.prices.valor.isZero()) {
        tell(quoterules::missingPriceMessage());
        return clearEntry();
    }
    const std::optional<Currency> quantity = labelQuantity(entry, product);
    if (!quantity)
        return clearEntry();
    showLabel(product, *quantity);
    confirm();
}

void TFormAltOrcamento::searchProduct()
{
    Edit1->clear();
    const std::optional<itemlookup::Product> product = pickedProduct();
    if (!product) {
        Label18->clear();
        return Edit1->setFocus();
    }
    showProduct(*product, 30);
    toQuantity();
}

void TFormAltOrcamento::quantityEnter()
{
    if (Edit1->text().trimmed().isEmpty())
        return Edit1->setFocus();
    confirm();
}

QString TFormAltOrcamento::editedPlan() const
{
    // The plan as the grid shows it, possibly changed by hand: for the printout only.
    QString text;
    for (int r = 0; r < m_plan->rowCount(); ++r)
        for (int c = 0; c + 1 < m_plan->columnCount(); c += 2) {
            const QStandardItem* due = m_plan->item(r, c);
            const QStandardItem* value = m_plan->item(r, c + 1);
            if (!due || !value || due->text().trimmed().isEmpty())
                continue;
            const auto amount = quoterules::readNumber(value->text());
            text += (due->text().trimmed() + quoteMoney(amount.value_or(Currency())).rightJustified(10))
                        .leftJustified(quoterules::CellWidth, u' ', true);
        }
    return text;
}

void TFormAltOrcamento::confirmPlan()
{
    Panel1->hide();
    const int id = int(m_header.id);
    const quotereprint::Outcome outcome =
        m_printMode == 2 ? quotereprint::printComplete(m_ctx, id, CheckBox2->isChecked(), m_today, editedPlan(), this)
                         : quotereprint::printCompact(m_ctx, id, m_clock(), this);
    if (outcome == quotereprint::Outcome::NoPrinter) {
        // Nothing started: the entry keeps what it holds.
        BitBtn5->setEnabled(true);
        BitBtn6->setEnabled(true);
        return;
    }
    clearEntry();
    endPlan();
}

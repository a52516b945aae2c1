// The billing screen's panels: where each sits, what the screen does with
// their answers, the receipt box and the totals.
#include "pos/UnitFatura.h"

#include "kit/AccessRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "pos/CancelItemPanel.h"
#include "pos/DiscountPanel.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/ItemEntryPanel.h"
#include "pos/NameSearchPanel.h"
#include "pos/PriceEntryPanel.h"
#include "pos/PriceLookupPanel.h"
#include "pos/ProductPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/SaleOptionsPanel.h"
#include "pos/SalePartiesPanel.h"
#include "pos/SaleTotalsPanel.h"
#include "pos/TillStatusPanel.h"
#include "pos/UnregisteredProductPanel.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace fatura;

void TFormFatura::buildPanels()
{
    m_cancel = new pos::CancelItemPanel(m_content);
    m_discount = new pos::DiscountPanel(m_content);
    m_priceLookUp = new pos::PriceLookupPanel(m_desk.searchSettings(), m_content);

    connect(m_parties, &pos::SalePartiesPanel::finished, this, [this] { m_entry->focusCode(); });
    connect(m_names, &pos::NameSearchPanel::picked, m_entry, &pos::ItemEntryPanel::pickSearchedProduct);
    connect(m_names, &pos::NameSearchPanel::answered, m_entry, &pos::ItemEntryPanel::namesAnswered);
    connect(m_priceEntry, &pos::PriceEntryPanel::confirmed, this, [this](const QString& price) {
        if (m_desk.openCashNumber() == 0)
            m_timer2->start();
        m_entry->setPrice(price);
        BitBtn2->click();
    });
    connect(m_unregistered, &pos::UnregisteredProductPanel::confirmed, this,
            [this](const QString& typedName, Currency price) {
                m_entry->setPrice(money2(price));
                m_product->showProduct(pos::SaleDesk::unregisteredName(typedName));
                m_entry->focusQuantity();
                update();
            });
    connect(m_unregistered, &pos::UnregisteredProductPanel::abandoned, this, [this] { m_entry->focusQuantity(); });
    connect(m_cancel, &pos::CancelItemPanel::confirmed, this, [this] { cancelItemAnswered(true); });
    connect(m_cancel, &pos::CancelItemPanel::refused, this, [this] { cancelItemAnswered(false); });
    connect(m_discount, &pos::DiscountPanel::calculated, this, [this](const QString& percent) {
        m_entry->focusPrice();
        if (const auto price = pos::discountedPrice(m_entry->price(), percent))
            m_entry->setPrice(money2(*price));
    });
    connect(m_discount, &pos::DiscountPanel::closed, this, [this] { m_entry->focusPrice(); });
    // Back to the code, where the next item is typed or scanned.
    connect(m_priceLookUp, &pos::PriceLookupPanel::closed, this, [this] { m_entry->focusCode(); });
}

bool TFormFatura::priceLookUpPending() const
{
    return m_priceLookUp->pending();
}

// Cancel an item

void TFormFatura::cancelItem()
{
    m_entry->lockForCancel();
    // Over the price tables and entry options, which nobody needs meanwhile; the
    // customer, seller and payment form stay in sight.
    const QRect options = m_options->optionsArea();
    // The panel's Alt letters are unique against the sales page, not against the others.
    m_pages->setCurrentIndex(0);
    m_cancel->open(options, m_content->size());
}

void TFormFatura::enableEntryFields()
{
    // The price stays locked for a user whose mask locks it.
    m_entry->enableFields(m_desk.priceOpen());
}

void TFormFatura::cancelItemAnswered(bool yes)
{
    enableEntryFields();
    m_cancel->hide();
    if (yes) {
        tellReleaseFailure(m_desk.cancelLine(m_cancel->number()).release);
        // The remaining lines keep their numbers.
        m_receipt->clearItems();
        BtCupom->click();
    }
    showTotals(/*withDiscounts=*/yes);
    m_entry->readyForNextLine();
}

void TFormFatura::closePanelWithFocus()
{
    QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](QWidget* panel) { return panel->isVisible() && focus && panel->isAncestorOf(focus); };
    if (holds(m_cancel)) {
        cancelItemAnswered(false);
    } else if (holds(m_discount)) {
        m_discount->dismiss();
    } else if (holds(m_priceLookUp)) {
        m_priceLookUp->close();
    } else if (holds(m_names)) {
        m_entry->dismissSearch();
    } else if (holds(m_unregistered) || holds(m_priceEntry)) {
        // The unknown or unpriced product is not sold; its code stays selected
        // for the operator to see, replaced by whatever is typed next.
        const bool priced = m_priceEntry->isVisible();
        m_unregistered->hide();
        m_priceEntry->hide();
        if (priced && m_desk.openCashNumber() == 0)
            m_timer2->start();
        m_entry->dropLine();
    }
}

void TFormFatura::percentDiscount()
{
    if (m_entry->priceEnabled())
        m_discount->open(m_entry->price());
}

// The receipt box and the totals

void TFormFatura::redrawReceipt()
{
    m_entry->paintWhite();
    m_receipt->drawHeading();
    if (m_sale.isEmpty())
        return;
    std::vector<pos::ReceiptItem> items;
    try {
        items = m_desk.receiptItems();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
        return;
    }
    m_receipt->showItems(items);
}

void TFormFatura::showTotals(bool withDiscounts)
{
    pos::SaleTotals totals;
    try {
        totals = m_desk.totals();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    m_totals->showTotals(totals, withDiscounts);
    m_status->showItemCount(m_sale.count());
}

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
#include "pos/NameSearchPanel.h"
#include "pos/PriceEntryPanel.h"
#include "pos/PriceLookupPanel.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace fatura;

void TFormFatura::buildPanels()
{
    m_cancel = new pos::CancelItemPanel(m_content);
    m_discount = new pos::DiscountPanel(m_content);
    m_priceLookUp = new pos::PriceLookupPanel(m_desk.searchSettings(), m_content);

    connect(m_parties, &pos::SalePartiesPanel::finished, this, [this] { Edit1->setFocus(); });
    connect(m_names, &pos::NameSearchPanel::picked, this, &TFormFatura::pickSearchedProduct);
    connect(m_names, &pos::NameSearchPanel::answered, this, &TFormFatura::namesAnswered);
    connect(m_priceEntry, &pos::PriceEntryPanel::confirmed, this, [this](const QString& price) {
        if (m_desk.openCashNumber() == 0)
            m_timer2->start();
        Edit3->setText(price);
        BitBtn2->click();
    });
    connect(m_unregistered, &pos::UnregisteredProductPanel::confirmed, this,
            [this](const QString& typedName, Currency price) {
                Edit3->setText(money2(price));
                Label18->setText(pos::SaleDesk::unregisteredName(typedName));
                Edit2->setFocus();
                update();
            });
    connect(m_unregistered, &pos::UnregisteredProductPanel::abandoned, this, [this] { Edit2->setFocus(); });
    connect(m_cancel, &pos::CancelItemPanel::confirmed, this, [this] { cancelItemAnswered(true); });
    connect(m_cancel, &pos::CancelItemPanel::refused, this, [this] { cancelItemAnswered(false); });
    connect(m_discount, &pos::DiscountPanel::calculated, this, [this](const QString& percent) {
        Edit3->setFocus();
        if (const auto price = pos::discountedPrice(Edit3->text(), percent))
            Edit3->setText(money2(*price));
    });
    connect(m_discount, &pos::DiscountPanel::closed, this, [this] { Edit3->setFocus(); });
    // Back to the code, where the next item is typed or scanned.
    connect(m_priceLookUp, &pos::PriceLookupPanel::closed, this, [this] { Edit1->setFocus(); });
}

bool TFormFatura::priceLookUpPending() const
{
    return m_priceLookUp->pending();
}

// Cancel an item

void TFormFatura::cancelItem()
{
    Edit2->setEnabled(false);
    Edit4->setEnabled(false);
    setCode(QString());
    Edit2->clear();
    Edit3->clear();
    // Over the price tables and entry options, which nobody needs meanwhile; the
    // customer, seller and payment form stay in sight.
    const QRect options = m_options->optionsArea();
    // The panel's Alt letters are unique against the sales page, not against the others.
    m_pages->setCurrentIndex(0);
    m_cancel->open(options, m_content->size());
}

void TFormFatura::enableEntryFields()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit4})
        e->setEnabled(true);
    // The price stays locked for a user whose mask locks it.
    Edit3->setEnabled(m_desk.priceOpen());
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
    readyForNextLine();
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
        hideSearch();
        backTo(Edit1);
    } else if (holds(m_unregistered) || holds(m_priceEntry)) {
        // The unknown or unpriced product is not sold; its code stays selected
        // for the operator to see, replaced by whatever is typed next.
        const bool priced = m_priceEntry->isVisible();
        m_unregistered->hide();
        m_priceEntry->hide();
        if (priced && m_desk.openCashNumber() == 0)
            m_timer2->start();
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        backTo(Edit1);
    }
}

void TFormFatura::percentDiscount()
{
    if (Edit3->isEnabled())
        m_discount->open(Edit3->text());
}

// The receipt box and the totals

void TFormFatura::redrawReceipt()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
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

#pragma once

#include "kit/WindowContext.h"
#include "platform/money/Currency.h"
#include "pos/ItemCode.h"
#include "pos/OrderBilling.h"
#include "pos/SaleDesk.h"
#include "registers/GridStock.h"
#include "store/CupomIni.h"
#include "store/TabPedido.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}
struct Session;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
namespace pos {
class CancelItemPanel;
class CommandPageControl;
class DiscountPanel;
class FaturaCommandRunner;
class HiddenControls;
class ItemEntryPanel;
class LogoPanel;
class NameSearchPanel;
class PriceEntryPanel;
class PriceLookupPanel;
class ProductPanel;
class ReceiptBox;
class SaleOptionsPanel;
class SalePartiesPanel;
class SaleTotalsPanel;
class TillStatusPanel;
class UnregisteredProductPanel;
}

// "Faturamento": the point-of-sale screen, the view of a pos::SaleDesk. The
// screen owns the sale's lines, empty at every opening; the desk keeps the rest
// of the sale being entered and decides what each entry means; the panels show
// their part and answer by signals; the command runner runs the commands of its
// pages, panels and keys. The screen itself says what a key means, moves the
// focus between the panels, asks the desk, hands the sale's lines to a close
// and resets itself from what the close tells.
class TFormFatura : public QDialog {
    Q_OBJECT
public:
    // Works with the context's connections, session and scale.
    explicit TFormFatura(const WindowContext& ctx, QWidget* parent = nullptr);
    ~TFormFatura() override;

    // The sale's lines on this screen (tests seed lines through it).
    TabPedido& sale() { return m_sale; }
    // The sale being made and its rules; the screen shows it and hands it the operator's keys.
    const pos::SaleDesk& desk() const { return m_desk; }

    // The price table chosen (0 VALOR, 1 VALOR1, 2 VALOR2).
    int priceTableIndex() const;
    void setPriceTableIndex(int index);
    QStringList priceTableTitles() const;

    // Re-reads this terminal's open register and shows it (creation and the
    // screen's own open/close command).
    void refreshRegisterState();

    // One tick of the price-lock timer: the price field and the discount
    // button follow permission 256; the timer stops once a register is open.
    void priceLockTick();
    bool priceLockRunning() const;


    // Every command button by its name (pages, panels, hidden toggles).
    QPushButton* command(const QString& button) const;

    bool searchListShown() const;
    // A name search whose list is not shown yet (the names were not held when it was typed).
    bool nameSearchPending() const;
    // Prices of the look-up's text not shown yet.
    bool priceLookUpPending() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void formCreate();
    void readSettingsFiles();
    void applyHouseLook();
    void loadPriceTableTitles();
    void zerarClick();
    void applyPriceLock();
    void closeScreen();
    void message(const QString& text);
    void showRegister();

    // Adds the line the entry fields hold, or tells why not (BitBtn2).
    void addItemClick();
    // Programmed orders and the hand-off to a close
    void billOrder();
    void returnFromOrders();
    // "Faturar Pedido": the quote list, then the screen's reset keeping the quote's customer.
    void billFromQuoteList();
    // Gives back the orders this screen claimed once their sale is gone from it
    // without a close having concluded it; while the sale has lines, nothing.
    void clearRefusedOrder();
    void releaseAbandonedOrders();
    // Tells why an order could not be given back (it stays claimed for the next try).
    void tellReleaseFailure(const std::optional<pos::ReleaseFailure>& failure);
    enum class CloseKind { Quick, Credit };
    void closeSale(CloseKind kind);

    // The panels over the screen: how the screen builds them and answers them
    void buildPanels();
    void cancelItem();
    void cancelItemAnswered(bool yes);
    // Esc in a panel over the screen closes it as its own way out would.
    void closePanelWithFocus();
    void enableEntryFields();
    void percentDiscount();
    void redrawReceipt();
    // The totals of the lines: gross, discounts and net when `withDiscounts`, else the net alone.
    void showTotals(bool withDiscounts = false);

    fb::Connection& m_main;
    fb::Connection& m_local;
    TabPedido m_sale;
    Session& m_session;
    pos::SaleDesk m_desk;
    WindowContext m_ctx; // handed to the windows this screen opens; its scale weighs
    std::unique_ptr<pos::FaturaCommandRunner> m_commands;
    bool m_closed = false;

    QTimer* m_timer2 = nullptr;

    QFrame* m_outer = nullptr;
    QFrame* m_content = nullptr;
    QLabel* m_panel50 = nullptr;
    pos::CommandPageControl* m_pages = nullptr;

    // The panels of the screen
    pos::SalePartiesPanel* m_parties = nullptr;
    pos::SaleOptionsPanel* m_options = nullptr;
    pos::ItemEntryPanel* m_entry = nullptr;
    pos::TillStatusPanel* m_status = nullptr;
    pos::SaleTotalsPanel* m_totals = nullptr;
    pos::ReceiptBox* m_receipt = nullptr;
    pos::NameSearchPanel* m_names = nullptr;
    pos::PriceEntryPanel* m_priceEntry = nullptr;
    pos::UnregisteredProductPanel* m_unregistered = nullptr;
    pos::CancelItemPanel* m_cancel = nullptr;
    pos::DiscountPanel* m_discount = nullptr;
    pos::PriceLookupPanel* m_priceLookUp = nullptr;
    pos::LogoPanel* m_logo = nullptr;
    pos::ProductPanel* m_product = nullptr;
    pos::HiddenControls* m_hidden = nullptr;

    // The screen's own controls (named as on the screen; tests find them by that name)
    QPushButton* SpeedButton59 = nullptr; // F10 percent discount
    // Steps shared with other handlers, clicked by code (the hidden controls').
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Zerar = nullptr;
    QPushButton* BtCupom = nullptr;
};

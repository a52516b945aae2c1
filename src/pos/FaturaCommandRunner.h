#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QFrame;
class QKeyEvent;
class QPushButton;
class TFormSetupBal;
struct WindowContext;

namespace pos {

class CommandPageControl;
class HiddenControls;
class ItemEntryPanel;
class LogoPanel;
class ProductPanel;
class ReceiptBox;
class SaleDesk;
class SaleOptionsPanel;
class SalePartiesPanel;
class TillStatusPanel;

// What the billing screen does when one of its commands asks; the screen
// fills them as it is built.
struct FaturaScreenHooks {
    std::function<void(const QString& text)> tell; // a message over the screen
    std::function<void(bool credit)> closeSale;    // F3 (quick) and F11 (credit)
    std::function<void()> cancelItem;              // F5
    std::function<void()> percentDiscount;         // F10; nothing while the price is locked
    std::function<void()> openPriceLookUp;
    std::function<void()> billFromQuoteList;
    std::function<void()> refreshRegisterState; // the register was opened or closed
    std::function<void()> reset;                // "Zerar": the screen ready for the next sale
    std::function<void()> pausePriceLock;       // a quote window stays open a while
    std::function<bool()> closed;               // the screen was closed by the command
};

// The screen's panels that show the commands' buttons or take what they do.
struct FaturaCommandPanels {
    QFrame* content = nullptr; // the status bar goes at its foot
    CommandPageControl* pages = nullptr;
    ProductPanel* product = nullptr;
    LogoPanel* logo = nullptr;
    HiddenControls* hidden = nullptr;
    ReceiptBox* receipt = nullptr;
    TillStatusPanel* status = nullptr;
    ItemEntryPanel* entry = nullptr;
    SalePartiesPanel* parties = nullptr;
    SaleOptionsPanel* options = nullptr;
};

// The billing screen's commands at work: their buttons built from the command
// table on the pages, the panels and the status bar; each run once its rule
// allows it; the function keys and the page keys; and the windows they open.
class FaturaCommandRunner : public QObject {
public:
    // `ctx` is the screen's: the windows opened get it, and the scale set-up
    // gives it a scale window when it had none.
    FaturaCommandRunner(QDialog& screen, WindowContext& ctx, SaleDesk& desk, const FaturaCommandPanels& panels,
                        FaturaScreenHooks hooks);
    ~FaturaCommandRunner() override;

    // Runs a command once its rule allows it; what its button's click does.
    void run(const QString& button);
    // A function key of the table clicks its button, whatever field has the
    // focus; false for any other key.
    bool pressKey(QKeyEvent* event);
    // The buttons of windows of later subsystems follow their registration.
    void refreshButtons();
    bool confirmSupervisor(int bit, bool masterOnly);
    // "Sair" allowed the screen to close.
    bool leaving() const { return m_leaving; }

private:
    void buildButtons();
    void buildActions();
    QPushButton* button(const QString& name) const;
    void openRegistered(const QString& window);
    std::function<void()> openThen(const QString& window, std::function<void()> after);
    void turnPage(int step);
    void productSearch();
    void openCloseRegister();
    void withdrawals();
    void scaleSetUp();
    void footerEditor();
    void logoChooser();
    void leaveScreen();

    QDialog& m_screen;
    WindowContext& m_ctx;
    SaleDesk& m_desk;
    FaturaCommandPanels m_panels;
    FaturaScreenHooks m_hooks;
    QHash<QString, std::function<void()>> m_actions; // what each command does once allowed
    std::unique_ptr<TFormSetupBal> m_ownScale; // made by the scale set-up when the context had none
    bool m_leaving = false;
};

} // namespace pos

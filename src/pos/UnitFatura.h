#pragma once

#include "store/CupomIni.h"
#include "store/TabPedido.h"
#include "kit/WindowContext.h"
#include "platform/money/Currency.h"
#include "pos/ItemCode.h"
#include "pos/OrderBilling.h"
#include "pos/SaleDesk.h"
#include "registers/GridStock.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}
namespace pos {
struct PriceLookupRow;
}
class BackgroundSearch;
class TFormSetupBal;
struct Session;
struct PedidoLine;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
namespace pos {
struct FaturaCommand;
}

// "Faturamento": the point-of-sale screen, the view of a pos::SaleDesk. The
// screen owns the sale's lines, empty at every opening; the desk keeps the rest
// of the sale being entered and decides what each entry means; the screen
// shows it, turns the desk's outcomes into messages and focus, hands the
// sale's lines to a close and resets itself from what the close tells.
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
    // For a test that stages a sale's state (an order being billed, lines counted).
    pos::SaleDesk& desk() { return m_desk; }

    // The price table chosen in RadioGroup1 (0 VALOR, 1 VALOR1, 2 VALOR2).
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

    // Pure rules, exposed for the tests
    // Contador.INI's line 0: a whole number of at least 1, anything else 1.
    static std::int64_t saleCounterFrom(const QStringList& lines);
    // The form's scaling for a screen: multiplier and divisor, or nothing when
    // the screen is 1024 pixels wide.
    static std::optional<std::pair<int, int>> scalingFor(const QSize& screen);
    // Small and large receipt font sizes for a receipt panel width.
    static std::pair<int, int> receiptFontSizes(int receiptPanelWidth);
    // "CAIXA LIVRE!  [T:001]" / "CAIXA FECHADO!  [T:001]".
    static QString registerStateText(int openCashNumber, int terminal);
    // "[Cx N." + the register number in six digits, right-aligned in 7 + "]".
    static QString registerNumberText(int openCashNumber);

    static const QString& productPrompt();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void formCreate();
    void readSettingsFiles();
    void applyHouseLook();
    void loadPriceTableTitles();
    void zerarClick();
    void loadSaleDefaults();
    void applyPriceLock();
    void closeScreen();

    // Commands of the pages, the panels and the keys (FaturaPages.cpp)
    void buildCommands();
    QPushButton* commandButton(const pos::FaturaCommand& command, QWidget* parent);
    // Runs a command once its rule allows it; the buttons' click handler.
    void runCommand(const QString& button);
    void refreshCommandButtons();
    bool confirmSupervisor(int bit, bool masterOnly);
    void openRegistered(const QString& window);
    // The panels over the screen: cancel an item, percent discount, price look-up (FaturaPanels.cpp)
    void buildCommandPanels();
    void cancelItem();
    void cancelItemYes();
    void cancelItemNo();
    // Esc in a panel over the screen closes it as its own way out would.
    void closePanelWithFocus();
    void enableEntryFields();
    void showCancelTotals();
    void percentDiscount();
    void percentCalculate();
    void priceLookUp();
    void priceLookUpChanged(const QString& text);
    void pricesAnswered(int ticket, const std::vector<pos::PriceLookupRow>& rows, const std::optional<QString>& error);
    void productSearch();
    void openCloseRegister();
    void withdrawals();
    void scaleSetUp();
    void footerEditor();
    void logoChooser();
    void confirmQuantityChanged(bool checked);
    void writeCBarra();
    void keypadKey(const QString& caption);
    void leaveScreen();
    // Programmed orders (FaturaEntry.cpp)
    void billOrder();
    void returnFromOrders();
    // "Faturar Pedido": the quote list, then the screen's reset keeping the quote's customer.
    void billFromQuoteList();
    // Shows the customer, seller and payment form of an order the desk took.
    void takeBilledOrder(const orderbilling::BilledOrder& order);
    // Gives back the orders this screen claimed once their sale is gone from it
    // without a close having concluded it; while the sale has lines, nothing.
    void clearRefusedOrder();
    void releaseAbandonedOrders();
    // Tells why an order could not be given back (it stays claimed for the next try).
    void tellReleaseFailure(const std::optional<pos::ReleaseFailure>& failure);
    QHash<QString, std::function<void()>> m_actions; // what each command does once allowed

    // Handing the sale to a close (FaturaEntry.cpp)
    enum class CloseKind { Quick, Credit };
    void closeSale(CloseKind kind);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void message(const QString& text);
    void turnPage(int step); // Ctrl+PageDown (1) and Ctrl+PageUp (-1), round the pages
    void backTo(QLineEdit* field); // after a refusal: the field, its text selected

    // Item entry (FaturaEntry.cpp)
    void edit1Return();
    void edit1Changed(const QString& text);
    void pickSearchedProduct();
    void hideSearch();
    void showNames(const std::vector<std::pair<QString, QString>>& found);
    // A name search of the statement answered on its thread (names not held yet).
    void namesAnswered(int ticket, const std::vector<std::pair<QString, QString>>& found, bool failed);
    // The answer awaited is no longer wanted, nor what was to follow it.
    void dropNameSearch();
    void scheduleCodeExit();
    void leaveCode();
    void resolveCode();
    // Fills the entry fields as the desk's outcome says and moves the focus.
    void showEntry(const pos::EntryOutcome& outcome);
    void goTo(pos::DeskField field);
    void askUnregisteredProduct();
    void confirmUnregisteredProduct();
    void leftUnregisteredPanel(QWidget* old, QWidget* now);
    void setCode(const QString& code);
    // "Confirmar" of the price panel: the typed price goes to the price field and the line is added.
    void confirmPrice();
    // A dialog panel at its own size, centred over the screen's content.
    void showOverContent(QFrame* panel);
    void addItemClick();
    void showTotals();

    // The receipt box (FaturaPanels.cpp)
    void redrawReceipt();
    void drawReceiptItem(const PedidoLine& line, Currency unitPrice, Currency total);
    void styleReceiptPanels();
    void drawReceiptHeading();
    // The largest size not above pointSize at which an item's line of figures fits `width` pixels.
    static int fittedReceiptFont(int pointSize, int width);

    // Quantity field (FaturaEntry.cpp)
    bool quantityKey(QKeyEvent* event); // true when the key is consumed
    void enterQuantity();
    void weighIfWeighed();
    void leaveQuantity(bool adding); // adding: the line is added right after
    void stopWeighing();
    bool moveFromQuantity(QLineEdit* target);
    void addFromQuantity();
    bool m_quantityChecked = false; // the field's current text already passed the exit checks

    // Customer, seller and payment form (FaturaEntry.cpp)
    void verDebitoClick();
    void showParty(const pos::PartyCheck& party, QLineEdit* code, QLabel* name);
    void sellerCheck();
    void paymentCheck();
    void searchCustomer();
    void searchSeller();
    void searchPaymentForm();

    bool m_settingCode = false;   // Edit1 filled by the screen itself: no name search
    // Name searches asked while the names are not held run here, one at a time, the newest kept.
    BackgroundSearch* m_nameSearch = nullptr;
    int m_nameTicket = 0;
    int m_nameAwaited = 0; // ticket of the answer the list waits for, 0 for none
    // What the code field does once the awaited list has come: Enter decides
    // between the list and the code, as does leaving the field.
    enum class AfterNames { Nothing, Enter, Leave };
    AfterNames m_afterNames = AfterNames::Nothing;
    QPointer<QWidget> m_leftToAwaitingNames;
    // The price look-up's statements run here; the grid takes the answer to the text last typed.
    BackgroundSearch* m_priceSearch = nullptr;
    int m_priceTicket = 0;
    int m_pricesAwaited = 0; // 0: the grid shows what the field holds, or the panel is closed
    bool m_codeExitPending = false; // the code field was left; its exit handler runs next
    // Where the code field was left to (not by Enter) while its exit handler runs: a
    // refusal is told and the focus stays there instead of going back to the code.
    QPointer<QWidget> m_codeLeftTo;
    fb::Connection& m_main;
    fb::Connection& m_local;
    TabPedido m_sale;
    Session& m_session;
    pos::SaleDesk m_desk;
    int ReceiptFontLarge = 9;
    int ReceiptFontSmall = 7;
    WindowContext m_ctx; // handed to the windows this screen opens; its scale weighs
    std::unique_ptr<TFormSetupBal> m_ownScale; // made by the scale set-up when the context had none
    bool m_closed = false;
    bool m_leaving = false; // "Sair" allowed the screen to close

    QTimer* m_timer2 = nullptr;

    QFrame* m_outer = nullptr;
    QFrame* m_content = nullptr;
    QLabel* m_panel50 = nullptr;
    QFrame* m_statusPanel = nullptr;
    QFrame* m_productPanel = nullptr;
    QFrame* m_totalsPanel = nullptr;
    QFrame* m_entryPanel = nullptr;
    QFrame* m_receiptPanel = nullptr;
    QFrame* m_logoPanel = nullptr;
    QFrame* m_statusBar = nullptr;
    QFrame* m_panel14 = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_image1 = nullptr;

public:
    // Every command button by its name (pages, panels, hidden toggles).
    QPushButton* command(const QString& button) const;

    bool searchListShown() const;
    // A name search whose list is not shown yet (the names were not held when it was typed).
    bool nameSearchPending() const { return m_nameAwaited != 0; }
    // Prices of the look-up's text not shown yet.
    bool priceLookUpPending() const { return m_pricesAwaited != 0; }

private:
    // The screen's controls (named as on the screen; tests find them by that name)
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* Cliente = nullptr;
    QLabel* NomeCliente = nullptr;
    QLineEdit* Vendedor = nullptr;
    QLabel* NomeVendedor = nullptr;
    QLineEdit* fpagto = nullptr;
    QLabel* Nomefpagto = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label25 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr; // Comanda.INI
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QPushButton* SpeedButton16 = nullptr; // F5 cancel an item
    QPushButton* SpeedButton3 = nullptr;  // "Sair"
    QPushButton* BitBtn1 = nullptr;       // F4 toggles CheckBox2
    QPushButton* BitBtn3 = nullptr;       // F9 toggles CheckBox1
    // "CANCELAR ITEM": the line number to delete.
    QFrame* Panel4 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QPushButton* BtCancelaSim = nullptr;
    QPushButton* BtCancelaNao = nullptr;
    // "Desconto (%)": the percentage taken off the price field.
    QFrame* Panel36 = nullptr;
    QLabel* Label36 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QPushButton* BtCalcula = nullptr;
    QPushButton* BtFecha36 = nullptr;
    // "CONSULTA DE PRECOS": prices by code, name or barcode.
    QFrame* Panel6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QTableWidget* GridPrecos = nullptr;
    QLabel* Label6Erro = nullptr;
    QPushButton* BtFechar6 = nullptr;
    QPushButton* SpeedButton59 = nullptr; // F10 percent discount
    QPushButton* SpeedButton10 = nullptr; // F3 "Fim Rapida": the quick close
    QPushButton* SpeedButton11 = nullptr; // F11 "Fim prazo": the credit close
    // Steps shared with other handlers and forms, clicked by code.
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Zerar = nullptr;
    QPushButton* BtCupom = nullptr;
    QPushButton* FecArqProd = nullptr;
    QPushButton* SpeedButton14 = nullptr;
    QPushButton* VerDebito = nullptr;
    // Searches of the customer (F6), seller (F7) and payment form (F8).
    QPushButton* SpeedButton28 = nullptr;
    QPushButton* SpeedButton27 = nullptr;
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* BtRetOrca = nullptr;
    // Name search list (code, name per row) over the screen.
    QListWidget* DBGrid4 = nullptr;
    // "INFORME O VALOR DO PRODUTO": the price of a line added at zero.
    QFrame* Panel38 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QPushButton* BtConfirma38 = nullptr;
    // "Produto não Cadastrado": name and price of a code that is no product.
    QFrame* Panel11 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* BtConfirma11 = nullptr;

private:
    QButtonGroup* m_tables = nullptr;
    QRadioButton* m_tableButtons[3] = {};
};

#pragma once

#include "pos/SaleDesk.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class TFormSetupBal;

namespace pos {

class NameSearchPanel;
class SaleOptionsPanel;

// The billing screen's entry fields (PanelEntrada): the code (Edit1), the
// quantity (Edit2), the price (Edit3) and the hidden seller (Edit4). The panel
// says what their keys and exits mean: a code is resolved by the desk on Enter
// or when the field is left, after the name search when one is under way; the
// quantity is checked when left and weighed when the product is. What follows
// (adding the line, billing an order, selling an unknown product) is asked of
// the screen by signals.
class ItemEntryPanel : public QFrame {
    Q_OBJECT
public:
    using Tell = std::function<void(const QString& message)>;
    using Scale = std::function<TFormSetupBal*()>;
    // `scale`: the scale the screen weighs with, none when it has none; `tell`:
    // how the screen tells the operator.
    ItemEntryPanel(SaleDesk& desk, const SaleOptionsPanel& options, Scale scale, Tell tell, QWidget* parent);

    // The name search that the code field's typing drives (built after the fields, over the screen).
    void setNameSearch(NameSearchPanel* names);

    QString code() const;
    QString quantity() const;
    QString price() const;
    QString seller() const;
    void setQuantity(const QString& quantity);
    void setPrice(const QString& price);
    void setSeller(const QString& seller);
    // Sets the code without a name search.
    void setCode(const QString& code);
    // The code as it will be sold: trimmed in the field.
    QString trimmedCode();

    void focusCode();
    void focusQuantity();
    void focusPrice();
    void goTo(DeskField field);
    // After a refusal: the code with its text selected, or where Tab was sending the focus.
    void backToCode();

    // The fields as a new screen shows them.
    void startSale();
    // Ready for the next line, the focus in the code.
    void readyForNextLine();
    // A close is over: every field open again, empty, the focus in the code.
    void resetAfterClose();
    // An item is being cancelled: the code and quantity emptied, the quantity and seller closed.
    void lockForCancel();
    void enableFields(bool priceOpen);
    // The line waiting for a name or price is not sold; its code stays selected.
    void dropLine();
    bool priceEnabled() const;
    void setPriceOpen(bool open);
    void paintWhite();

    // A product picked in a search window: resolved as if typed and left.
    void enterPicked(const QString& code);
    // The name list: a product picked, the awaited list come, Esc in it.
    void pickSearchedProduct(const QString& code);
    void namesAnswered();
    void dismissSearch();
    // The screen is closing: nothing waits any more and the scale stops.
    void stop();

signals:
    // The line the fields hold is to be added (BitBtn2).
    void addAsked();
    // "*" + number: the order or quote is to be billed (SpeedButton14).
    void billOrderAsked();
    // No product has the code and the operator sells it anyway: its name and price are asked.
    void unregisteredAsked();
    void productNamed(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void backTo(QLineEdit* field);
    void codeReturn();
    void codeChanged(const QString& text);
    void hideSearch();
    // The answer awaited is no longer wanted, nor what was to follow it.
    void dropNameSearch();
    void scheduleCodeExit();
    void leaveCode();
    void resolveCode();
    // Fills the fields as the desk's outcome says and moves the focus.
    void showEntry(const EntryOutcome& outcome);
    void askUnregisteredProduct();
    bool quantityKey(QKeyEvent* event); // true when the key is consumed
    void enterQuantity();
    void weighIfWeighed();
    void leaveQuantity(bool adding); // adding: the line is added right after
    void stopWeighing();
    bool moveFromQuantity(QLineEdit* target);
    void addFromQuantity();
    void showError(const QString& text, const std::exception& e);

    SaleDesk& m_desk;
    const SaleOptionsPanel& m_options;
    Scale m_scale;
    Tell m_tell;
    NameSearchPanel* m_names = nullptr;
    QLineEdit* m_code = nullptr;     // Edit1
    QLineEdit* m_quantity = nullptr; // Edit2
    QLineEdit* m_price = nullptr;    // Edit3
    QLineEdit* m_seller = nullptr;   // Edit4, hidden

    bool m_stopped = false;
    bool m_quantityChecked = false; // the field's current text already passed the exit checks
    bool m_settingCode = false;     // the code set by the screen itself: no name search
    // What the code field does once the awaited name list has come: Enter
    // decides between the list and the code, as does leaving the field.
    enum class AfterNames { Nothing, Enter, Leave };
    AfterNames m_afterNames = AfterNames::Nothing;
    QPointer<QWidget> m_leftToAwaitingNames;
    bool m_codeExitPending = false; // the code field was left; its exit handler runs next
    // Where the code field was left to (not by Enter) while its exit handler runs: a
    // refusal is told and the focus stays there instead of going back to the code.
    QPointer<QWidget> m_codeLeftTo;
};

} // namespace pos

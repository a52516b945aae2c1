#pragma once

#include "kit/uMensagem.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

struct ColumnShape;

class QAbstractButton;
class QGridLayout;
class QKeySequence;
class QLineEdit;
class QPushButton;

// What the user is told when an operation fails: either a sentence saying what
// did not happen, followed by the engine's text on the next line, or a module's
// own wording built around the engine's text (the product register's
// "Não foi possível salvar o produto:").
struct FailureText {
    FailureText(const QString& sentence) : sentence(sentence) {}
    FailureText(QString (*wording)(const QString&)) : wording(wording) {}

    QString message(const std::exception& e) const;

    QString sentence;
    std::function<QString(const QString&)> wording;
};

// The one way a form shows a failed operation: the house message window.
void ShowFailure(const FailureText& what, const std::exception& e, QWidget* parent);

// Runs `f`; a database or other error is shown as `what` says and false is
// returned, true when `f` ran through.
template <class F>
bool guarded(QWidget* parent, const FailureText& what, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        ShowFailure(what, e, parent);
        return false;
    }
}

// A date typed into a field: empty (or the blank mask left as it was) is no
// date; a day as dd/MM/yyyy or dd/MM/yy (years 2000 to 2099), pieces of one
// digit included, or as the digits alone (ddMMyy, ddMMyyyy), is that day.
struct DateEntry {
    bool valid = false;
    std::optional<QDate> date;
};
DateEntry parseDateEntry(const QString& text);

// The base of the house's modal windows: the rounded frame with its title bar,
// refusals that name their field and put the focus there, numbers and dates
// read from fields without ever taking a wrong text as zero, one guarded path
// for failures, and pages turned by Ctrl+Tab and Ctrl+PageDown (PageKeys).
class HouseDialog : public QDialog {
    Q_OBJECT
public:
    explicit HouseDialog(const QString& title, QWidget* parent = nullptr);

    QFrame* content() const { return m_frame.content; }
    QLabel* caption() const { return m_frame.caption; }
    const HouseDialogFrame& frame() const { return m_frame; }

    // The refusal in the message window (a warning unless said otherwise),
    // then the focus on the field it names (when there is one), unless the
    // refusal comes from leaving a field by Tab: the focus then stays where
    // Tab led. A field refused as Enter leaves it gets the focus back too.
    // What was typed stays, selected, so the user types it again there.
    // Always false, so a check can return it.
    bool refuse(QWidget* field, const QString& message, MessageKind kind = MessageKind::Warning);

    // Esc, "Sair" and the close box (QDialog sends it here): with changes not saved the user is asked
    // first, "NÃO" being the default answer; without them it closes at once.
    void reject() override;
    static const QString kDiscardQuestion;

    // The number in `field` into `into`; empty is zero. Any other text that is
    // not a number is refused as "O valor de <caption> não é um número válido."
    // and leaves `into` alone.
    bool readNumber(QLineEdit* field, const QString& caption, Currency& into);
    // A value the row cannot do without: empty is refused as "Informe o valor
    // de <caption>.", never read as zero; otherwise as readNumber.
    bool readRequired(QLineEdit* field, const QString& caption, Currency& into);
    // The same, refusing a number whose whole part the column cannot hold.
    bool readNumber(QLineEdit* field, const QString& caption, const ColumnShape& shape, Currency& into);
    // The text of `field` into `into`, unless it holds a character the store
    // cannot keep or more characters than `length`: refused naming the field.
    bool readText(QLineEdit* field, const QString& caption, int length, QString& into);
    // The date in `field` (see parseDateEntry); a text that is no date is
    // refused as "<subject> não é uma data válida.", e.g. "A Validade Produto".
    bool readDate(QLineEdit* field, const QString& subject, std::optional<QDate>& into);

    template <class F>
    bool guarded(const FailureText& what, F&& f)
    {
        return ::guarded(this, what, std::forward<F>(f));
    }

protected:
    // Whether the window holds typed changes that closing would drop. By
    // default, anything typed or chosen in a field given to trackChanges since
    // the last changesSaved(); a form that knows better answers itself.
    virtual bool unsavedChanges() const { return m_changed; }
    // What closing with changes asks; kDiscardQuestion unless a window words it its own way.
    void setDiscardQuestion(const QString& question) { m_discardQuestion = question; }
    // Typing into these fields (or choosing in a list, or ticking a choice) counts as a change.
    void trackChanges(const QList<QWidget*>& fields);
    // Whether what the window holds may be dropped: nothing unsaved, or the user
    // answered the closing question yes ("NÃO" being the default). For a window
    // that drops typed values without closing, as a list that shows its row again.
    bool mayDropChanges();
    // What is shown is what is stored (after reading or saving it).
    void changesSaved() { m_changed = false; }

    // The key a button's caption or hint promises presses it anywhere in the
    // window, while the button can be pressed (enabled and on view).
    void pressedBy(QAbstractButton* button, const QKeySequence& key);

    // What happens when the user leaves `field` (by Tab, Enter, a click), run
    // once the focus has landed, so `landed` tells where it went (Enter moves
    // it as Tab does: `reason` is Tab either way, and refuse() tells them
    // apart). A message window or a menu taking the focus is not leaving, nor
    // is a hidden window, nor a field the focus only crosses on its way back
    // to a refused one.
    // `AtOnce` acts while the focus moves, for a field whose neighbours must
    // show its result before anything else happens (the payment form's code).
    enum class LeftTiming { OnceLanded, AtOnce };
    using LeftAction = std::function<void(QWidget* landed, Qt::FocusReason reason)>;
    void whenLeft(QWidget* field, LeftAction action, LeftTiming timing = LeftTiming::OnceLanded);
    void whenLeft(QWidget* field, std::function<void()> action, LeftTiming timing = LeftTiming::OnceLanded);

    // The frame is rounded at its final size.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A date field: digits typed over "  /  /    " fill the day, the month and the year.
    void makeDateField(QLineEdit* field);
    // A field of a text column: its number of characters, and wide enough to show them.
    void makeTextField(QLineEdit* field, int length);
    // A field of a number column: what the column cannot hold is refused when it is read.
    void makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative = false);
    // In the middle of the screen the dialog is on.
    void centreOnScreen();

    // A button of the house: named for tests, with its hint, never pressed by Enter elsewhere.
    QPushButton* houseButton(const char* name, const QString& text, const QString& hint = {},
                             QWidget* parent = nullptr);
    // The widget, named for tests.
    template <class W>
    static W* named(W* widget, const char* name)
    {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }
    // A caption in `column` and its field beside it, spanning `span` columns; the caption.
    QLabel* addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span = 1);
    // Tab goes through the widgets in this order.
    void chainTabOrder(const QList<QWidget*>& order);
    // The fields of a grid (not its buttons nor what takes no focus), down each
    // column in turn, left to right: the usual Tab order of a form in columns.
    static QList<QWidget*> fieldsByColumn(QGridLayout* grid);

private:
    HouseDialogFrame m_frame;
    struct Left {
        QWidget* field;
        LeftAction action;
        LeftTiming timing;
    };
    QList<Left> m_leftActions;
    // How the field whose leaving is being acted on was left.
    enum class LeftBy { Nothing, Enter, Tab, Other };
    void leave(const LeftAction& action, Qt::FocusReason reason, LeftBy by, LeftTiming timing);
    void giveFocusBack(QWidget* field);
    LeftBy m_leftBy = LeftBy::Nothing;
    LeftTiming m_leftTiming = LeftTiming::OnceLanded;
    QPointer<QWidget> m_givingBackTo;
    QString m_discardQuestion = kDiscardQuestion;
    bool m_changed = false;
    bool m_closing = false;
};

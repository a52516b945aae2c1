/*
 * Exercises HouseDialog with real windows and simulated keys: how typed dates and amounts are read
 * or refused, how a failing action is reported, where the focus goes when a field refuses its
 * text, and how keys turn the pages. Three small dialogs derived from it supply the fields. Where
 * messages matter, a ModalWatcher records them and is told to ignore the form under test, so that
 * its window count and last message concern the messages alone. Tests that send keys wait until
 * their window is active, because keyboard focus depends on it.
 */
#include "kit/FieldRules.h"
#include "kit/HouseDialog.h"
#include "platform/firebird/Error.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace testing_support;

namespace {

// A house dialog with two fields, as a register form holds them.
class TwoFields : public HouseDialog {
public:
    // The using lines below make the reading methods public here, so that a test can call them
    // directly on the form whatever their access in HouseDialog.
    TwoFields() : HouseDialog(QStringLiteral("Teste"))
    {
        auto* grid = new QGridLayout(content());
        amount = new QLineEdit(content());
        day = new QLineEdit(content());
        addRow(grid, 0, 0, QStringLiteral("Valor"), amount);
        addRow(grid, 1, 0, QStringLiteral("Data"), day);
        makeNumberField(amount, ColumnShape::ofType(QStringLiteral("NUMERIC(18,2)")));
        makeDateField(day);
    }
    using HouseDialog::readRequired;
    using HouseDialog::readDate;
    using HouseDialog::readNumber;
    QLineEdit* amount = nullptr;
    QLineEdit* day = nullptr;
};

TEST(HouseDialog, ADateIsADayOrNothingNeverAGuess)
{
    // The two results are separate: valid says whether the text is acceptable, date whether it
    // names a day. A blank mask is valid without a date, while 31/02/2027 is neither valid nor a
    // date.
    const struct {
        const char* typed;
        bool valid;
        QDate date;
    } cases[] = {
        {"", true, {}},
        {"  /  /  ", true, {}}, // the blank mask left as it was
        {"31/12/2027", true, QDate(2027, 12, 31)},
        {"05/01/27", true, QDate(2027, 1, 5)}, // two-digit years are this century's
        {"31/02/2027", false, {}},
        {"12/2027", false, {}},
        {"amanhã", false, {}},
    };
    for (const auto& c : cases) {
        // Decoded as UTF-8 because one case, "amanhã", is not plain ASCII.
        const DateEntry e = parseDateEntry(QString::fromUtf8(c.typed));
        EXPECT_EQ(e.valid, c.valid) << c.typed;
        EXPECT_EQ(e.date.value_or(QDate()), c.date) << c.typed;
        // Needed beside the comparison above: an optional holding an invalid QDate would pass
        // there, since value_or() gives an invalid QDate for an empty optional as well.
        EXPECT_EQ(e.date.has_value(), c.date.isValid()) << c.typed;
    }
}

TEST(HouseDialog, AWrongNumberOrDateIsRefusedNamingTheFieldWhichTakesTheFocus)
{
    ModalWatcher watcher;
    TwoFields form;
    watcher.ignore(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Seven units is a marker that none of the inputs produces. If it is still there after a
    // refusal, the method left the caller's variable alone.
    Currency amount = Currency::fromUnits(7);
    form.amount->setText(QStringLiteral("1.2.3"));
    EXPECT_FALSE(form.readNumber(form.amount, QStringLiteral("Varejo"), amount));
    // The leading line break in the expected text makes the sentence start a line of its own,
    // whatever the message has above it.
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("\nO valor de Varejo não é um número válido.")))
        << watcher.messages().last().toStdString();
    EXPECT_EQ(amount, Currency::fromUnits(7)) << "never taken as 0";
    // The form's own focusWidget() is asked, which does not need the window to be active; this
    // test waits only until it is exposed.
    EXPECT_EQ(form.focusWidget(), form.amount);

    form.amount->setText(QString());
    EXPECT_TRUE(form.readNumber(form.amount, QStringLiteral("Varejo"), amount));
    EXPECT_EQ(amount, Currency()) << "an empty field is zero";
    amount = Currency::fromUnits(7);
    // Blanks alone count as empty. For readNumber an empty field means zero, but readRequired
    // refuses it and keeps the marker.
    form.amount->setText(QStringLiteral("  "));
    EXPECT_FALSE(form.readRequired(form.amount, QStringLiteral("Valor"), amount)) << "a value the row needs";
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("\nInforme o valor de Valor.")))
        << watcher.messages().last().toStdString();
    EXPECT_EQ(amount, Currency::fromUnits(7));
    EXPECT_EQ(form.focusWidget(), form.amount);
    // The point groups thousands and the comma starts the decimals, so this reads as 1234,5.
    form.amount->setText(QStringLiteral("1.234,5"));
    EXPECT_TRUE(form.readNumber(form.amount, QStringLiteral("Varejo"), amount));
    EXPECT_EQ(amount, *Currency::parse(QStringLiteral("1234,5")));

    std::optional<QDate> day = QDate(2020, 1, 1);
    form.day->setText(QStringLiteral("32/01/2027"));
    // The count is taken first because messages().last() would otherwise still return an earlier
    // refusal if no new message appeared.
    const int before = watcher.windowsSeen();
    EXPECT_FALSE(form.readDate(form.day, QStringLiteral("A Validade Produto"), day));
    ASSERT_GT(watcher.windowsSeen(), before);
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("\nA Validade Produto não é uma data válida.")))
        << watcher.messages().last().toStdString();
    EXPECT_EQ(day, QDate(2020, 1, 1));
    EXPECT_EQ(form.focusWidget(), form.day);
}

TEST(HouseDialog, AnAmountKeepsTheKeysTypedAndADateIsTypedOverItsMask)
{
    ModalWatcher watcher;
    TwoFields form;
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A point followed by a comma is a thousands mark, so 1.234,56 is 1234,56; a point on its own
    // is the decimal mark, so 727.5 is 727,5. Two commas have no reading and are refused.
    const struct {
        const char* typed;
        std::optional<const char*> read; // nothing: refused naming the field
    } cases[] = {
        {"1.234,56", "1234,56"},
        {"727.5", "727,5"},
        {"1,234,56", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form.amount->clear();
        form.amount->setFocus();
        QTest::keyClicks(form.amount, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.amount->text(), QString::fromLatin1(c.typed));
        Currency amount = Currency::fromUnits(7);
        EXPECT_EQ(form.readNumber(form.amount, QStringLiteral("Valor"), amount), c.read.has_value());
        // A refused text must leave the seven units in place, just as an accepted one must replace
        // them.
        EXPECT_EQ(amount, c.read ? *Currency::parse(QString::fromLatin1(*c.read)) : Currency::fromUnits(7));
        EXPECT_EQ(form.amount->text(), QString::fromLatin1(c.typed)) << "read, never rewritten";
    }
    // The refused case stands last in the table, so the last message belongs to it; a case added
    // after it would have to keep that true.
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("\nO valor de Valor não é um número válido.")))
        << watcher.messages().last().toStdString();

    // The Tab reason makes this count as arriving by keyboard. Once the field has the focus, its
    // empty mask shows two blanks for the day, two for the month and four for the year.
    form.day->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.day->displayText(), QStringLiteral("  /  /    "));
    form.amount->setFocus(Qt::TabFocusReason);
    // The separators of the mask are not input: a field that was only passed through must read as
    // empty, not as a malformed date.
    EXPECT_EQ(fieldrules::dateText(form.day), QString()) << "passing through types no date";
    form.day->setFocus(Qt::TabFocusReason);
    // Typing starts at the first blank of the mask. The six digits then fill 28, 02 and the first
    // two places of the year, and the last two stay blank.
    form.day->setCursorPosition(0);
    QTest::keyClicks(form.day, QStringLiteral("280226"));
    EXPECT_EQ(form.day->displayText(), QStringLiteral("28/02/26  "));
}

TEST(HouseDialog, AFailureSaysWhatDidNotHappenAndTheEnginesText)
{
    ModalWatcher watcher;
    TwoFields form;
    watcher.ignore(&form);

    // Counts the runs, so that an action guarded twice or not at all would be noticed; success
    // returns true and shows no window.
    int ran = 0;
    EXPECT_TRUE(form.guarded(QStringLiteral("Nada falhou."), [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(watcher.windowsSeen(), 0);

    // The exception does not leave guarded: it returns false, and the message puts the given
    // sentence first and the engine's text on the next line.
    EXPECT_FALSE(form.guarded(QStringLiteral("O cliente não foi gravado."),
                              [] { throw fb::Error(QStringLiteral("lock conflict on no wait transaction")); }));
    EXPECT_TRUE(watcher.messages().last().endsWith(
        QStringLiteral("\nO cliente não foi gravado.\nlock conflict on no wait transaction")))
        << watcher.messages().last().toStdString();

    // A module's own wording around the engine's text, and any other error.
    const auto wording = [](const QString& error) { return QStringLiteral("Não foi possível salvar:\r\n") + error; };
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer for
    // FailureText. The exception is not an fb::Error here, so guarded has to handle standard
    // exceptions too.
    EXPECT_FALSE(form.guarded(FailureText(+wording), [] { throw std::runtime_error("disco cheio"); }));
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("salvar:\ndisco cheio"))
                || watcher.messages().last().endsWith(QStringLiteral("salvar:\r\ndisco cheio")))
        << watcher.messages().last().toStdString();
}

// A code, a date and a quantity; a code that is not all digits is refused as it is left.
class RefusingCode : public HouseDialog {
public:
    using HouseDialog::LeftTiming;
    explicit RefusingCode(LeftTiming timing) : HouseDialog(QStringLiteral("Movimento"))
    {
        auto* grid = new QGridLayout(content());
        code = named(new QLineEdit(content()), "code");
        date = named(new QLineEdit(content()), "date");
        quantity = named(new QLineEdit(content()), "quantity");
        addRow(grid, 0, 0, QStringLiteral("Produto"), code);
        addRow(grid, 1, 0, QStringLiteral("Data"), date);
        addRow(grid, 2, 0, QStringLiteral("Quantidade"), quantity);
        // Makes date the field after code, so both Enter and Tab head there when the code is left.
        chainTabOrder({code, date, quantity});
        whenLeft(
            code,
            [this] {
                // The star lets an empty code pass, so only text with something other than digits
                // is refused: "12A" is, "77" is not.
                static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
                if (!digits.match(code->text()).hasMatch())
                    refuse(code, QStringLiteral("O código do produto deve ter só algarismos."));
            },
            timing);
        // Counts how often the date is treated as left. It must stay 0 when the focus merely
        // crosses the date on its way back to a refused code.
        whenLeft(date, [this] { ++dateLeft; });
    }
    QLineEdit* code = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* quantity = nullptr;
    int dateLeft = 0;
};

TEST(HouseDialog, ARefusedFieldLeftByEnterGetsTheFocusBackWithItsTextAndByTabTheFocusGoesOn)
{
    using Timing = RefusingCode::LeftTiming;
    // Each key is tried with both timings where they could differ: the refusal may run once the
    // focus has landed on the next field or at the moment of leaving. The outcome depends on the
    // key, not on the timing.
    const struct {
        const char* name;
        Qt::Key key;
        Timing timing;
        bool back; // the focus back in the code, its text selected
    } cases[] = {
        {"Enter", Qt::Key_Return, Timing::OnceLanded, true},
        {"keypad Enter", Qt::Key_Enter, Timing::OnceLanded, true},
        {"Enter, acted on at once", Qt::Key_Return, Timing::AtOnce, true},
        {"Tab", Qt::Key_Tab, Timing::OnceLanded, false},
        {"Tab, acted on at once", Qt::Key_Tab, Timing::AtOnce, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Watcher and form are new for each case, so the wait below can expect exactly one window.
        ModalWatcher watcher;
        RefusingCode form(c.timing);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.code->setFocus();
        QTest::keyClicks(form.code, QStringLiteral("12A"));
        QTest::keyClick(form.code, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // A safety net against a hung test, not a measured time.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Seeing the message is not enough: it must also be closed again, which holds when
                // no modal window is active or only the form itself is.
                QWidget* top = QApplication::activeModalWidget();
                return watcher.windowsSeen() == 1 && (!top || top == &form);
            },
            5000))
            << "the refusal was never shown and answered";
        EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("só algarismos.")))
            << watcher.messages().last().toStdString();
        // Lets events still waiting be handled, a pending focus change among them, before the
        // focus is examined.
        QCoreApplication::processEvents();
        QWidget* focus = focusedWidget();
        EXPECT_EQ(focus, c.back ? form.code : form.date) << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(form.code->text(), QStringLiteral("12A")) << "what was typed is kept";
        if (c.back) {
            EXPECT_EQ(form.code->selectedText(), QStringLiteral("12A")) << "so a key typed replaces it";
            EXPECT_EQ(form.dateLeft, 0) << "a field crossed on the way back is not left";
            // The keys go to whatever has the focus, not to the code directly. With "12A"
            // selected, typing 77 leaves "77"; without the selection the old text would still be
            // there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
            EXPECT_EQ(form.code->text(), QStringLiteral("77"));
            EXPECT_EQ(form.date->text(), QString());
        }
    }
}

} // namespace

namespace {

// A house dialog whose fields lie on three pages, one with nothing to type.
class ThreePages : public HouseDialog {
public:
    ThreePages() : HouseDialog(QStringLiteral("Páginas"))
    {
        auto* layout = new QVBoxLayout(content());
        tabs = new QTabWidget(content());
        layout->addWidget(tabs);
        for (const char* name : {"Geral", "Precos"}) {
            auto* page = new QWidget;
            auto* edit = new QLineEdit(page);
            // The field has the same name as its page, so the test can find it and tell from the
            // focused object's name which page it is on.
            edit->setObjectName(QString::fromLatin1(name));
            (new QVBoxLayout(page))->addWidget(edit);
            tabs->addTab(page, QString::fromLatin1(name));
        }
        // A label takes no keyboard focus, so on this page the focus has nowhere to go but the tab
        // bar.
        tabs->addTab(new QLabel(QStringLiteral("Só leitura")), QStringLiteral("Notas"));
        layout->addWidget(new QLineEdit(content())); // outside the pages
    }
    QTabWidget* tabs = nullptr;
};

} // namespace

TEST(HouseDialog, CtrlTabAndCtrlPageDownTurnThePagesOnceAndTheFocusGoesIntoThePage)
{
    ThreePages form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The rows build on each other, each starting from the page where the one before ended: 0, 1,
    // 2, 0, 2, 1, 0. A key handled twice would show at once, because two turns from page 0 end on
    // 2 instead of 1. Shift+Tab is listed both as Backtab and as Tab with Shift, since it can
    // arrive in either form.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;        // shown afterwards
        const char* focus; // where the focus is afterwards; "tabs": the page's tab
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1, "Precos"},
        {Qt::Key_PageDown, Qt::ControlModifier, 2, "tabs"},
        {Qt::Key_Tab, Qt::ControlModifier, 0, "Geral"}, // round again
        {Qt::Key_PageUp, Qt::ControlModifier, 2, "tabs"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, "Precos"},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0, "Geral"},
    };
    form.findChild<QLineEdit*>(QStringLiteral("Geral"))->setFocus();
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        // Sent to the widget that has the focus now, so after the third page the key starts from
        // the tab bar instead of a field.
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        EXPECT_EQ(form.tabs->currentIndex(), k.page);
        QWidget* focus = QApplication::focusWidget();
        if (QByteArray(k.focus) == "tabs")
            EXPECT_EQ(focus, form.tabs->tabBar());
        else
            EXPECT_EQ(focus ? focus->objectName() : QString(), QString::fromLatin1(k.focus));
    }
    // From a field outside the pages, the window's page control turns.
    form.content()->findChildren<QLineEdit*>().last()->setFocus();
    // The field outside was created after the page control, which makes it the last one found. The
    // loop ended on page 0, so one turn must show page 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form.tabs->currentIndex(), 1);
}

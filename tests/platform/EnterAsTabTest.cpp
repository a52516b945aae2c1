#include "platform/widgets/EnterAsTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A form with three fields, a button and a notes box, under the program's own
// application set-up (which installs the filter).
class EnterAsTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        filter = InstallEnterAsTab(qApp);
        auto* layout = new QVBoxLayout(&form);
        for (QLineEdit** e : {&code, &quantity, &price}) {
            *e = new QLineEdit(&form);
            layout->addWidget(*e);
        }
        button = new QPushButton(QStringLiteral("Gravar"), &form);
        notes = new QPlainTextEdit(&form);
        layout->addWidget(button);
        layout->addWidget(notes);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget* focused() const { return form.focusWidget(); }

    EnterAsTabFilter* filter = nullptr;
    QWidget form;
    QLineEdit* code = nullptr;
    QLineEdit* quantity = nullptr;
    QLineEdit* price = nullptr;
    QPushButton* button = nullptr;
    QPlainTextEdit* notes = nullptr;
};

TEST_F(EnterAsTabFixture, EitherEnterKeyMovesToTheNextField)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("123"));
        QTest::keyClick(code, k.key, k.modifiers);
        EXPECT_EQ(focused(), quantity);
        QTest::keyClick(quantity, k.key, k.modifiers);
        EXPECT_EQ(focused(), price);
        EXPECT_EQ(code->text(), QStringLiteral("123"));
        code->clear();
    }
}

TEST_F(EnterAsTabFixture, InstallingTwiceStillMovesOneField)
{
    EXPECT_EQ(InstallEnterAsTab(qApp), filter);
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(focused(), quantity);
}

TEST_F(EnterAsTabFixture, FieldsAndFormsCanOptOut)
{
    const struct {
        const char* name;
        bool formOn;
        QVariant fieldOn; // invalid: not set on the field
        bool moves;
    } cases[] = {
        {"field off", true, false, false},
        {"form off", false, QVariant(), false},
        {"field on inside a form that is off", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnterAsTab(&form, c.formOn);
        quantity->setProperty("enterAsTab", QVariant());
        if (c.fieldOn.isValid())
            SetEnterAsTab(quantity, c.fieldOn.toBool());
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        EXPECT_EQ(focused(), c.moves ? static_cast<QWidget*>(price) : quantity);
        EXPECT_EQ(EnterAsTabApplies(quantity), c.moves);
    }
}

TEST_F(EnterAsTabFixture, ButtonsAndNotesKeepTheirOwnEnter)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->setAutoDefault(true); // as in a dialog, where Enter presses the focused button
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(focused(), button);

    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("a"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("b"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(focused(), notes);
}

// A choice reached by Enter is left by Enter, as it stands (Space is what ticks it):
// on to the next field, or to the window's default button where it has one.
TEST(EnterAsTabChoice, EnterOnAChoiceMovesOnOrPressesTheDefaultButtonAndLeavesItAsItStands)
{
    InstallEnterAsTab(qApp);
    for (const bool withDefault : {false, true})
        for (const bool radio : {true, false}) {
            SCOPED_TRACE(testing::Message() << (radio ? "radio button" : "tick box")
                                            << (withDefault ? ", default button" : ", no default button"));
            QDialog form;
            auto* layout = new QVBoxLayout(&form);
            auto* price = new QLineEdit(&form);
            QAbstractButton* choice = radio ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Ativar"), &form))
                                            : new QCheckBox(QStringLiteral("Ativar"), &form);
            auto* button = new QPushButton(QStringLiteral("Gerar"), &form);
            button->setAutoDefault(false);
            button->setDefault(withDefault);
            for (QWidget* w : std::initializer_list<QWidget*>{price, choice, button})
                layout->addWidget(w);
            int clicks = 0;
            QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            choice->setChecked(true);
            price->setFocus();
            QTest::keyClick(price, Qt::Key_Return);
            ASSERT_EQ(form.focusWidget(), choice);
            QTest::keyClick(choice, Qt::Key_Return);
            EXPECT_EQ(form.focusWidget(), withDefault ? static_cast<QWidget*>(choice) : button);
            EXPECT_EQ(clicks, withDefault ? 1 : 0);
            EXPECT_TRUE(choice->isChecked());
        }
}

// Reached with Enter from the last field, the button is pressed by the next
// Enter even where it is not a default button (the sign-in window is no dialog).
TEST_F(EnterAsTabFixture, EnterPressesTheFocusedButtonEvenWhenItIsNoDefault)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->setAutoDefault(false);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

// A picker beside a field ("...") is a tool button: Enter opens it, as it
// does a push button, instead of reaching the form's default button.
TEST_F(EnterAsTabFixture, EnterPressesAFocusedToolButtonToo)
{
    auto* picker = new QToolButton(&form);
    picker->setText(QStringLiteral("..."));
    picker->setFocusPolicy(Qt::StrongFocus);
    int picks = 0, defaults = 0;
    QObject::connect(picker, &QToolButton::clicked, [&picks] { ++picks; });
    QObject::connect(button, &QPushButton::clicked, [&defaults] { ++defaults; });
    button->setDefault(true);
    picker->show();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(defaults, 0);
}

// Keeps Enter for itself, as a form's filter on its quantity field does.
class EnterEater : public QObject {
public:
    int eaten = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            ++eaten;
            return true;
        }
        return false;
    }
};

// The field speaks first: an Enter action of its own runs once and the key
// does not also move the focus or press a default button.
TEST(EnterAsTabField, AFieldsOwnEnterRunsOnceAndTheRestBecomesTab)
{
    enum class Own { None, ReturnPressed, ReturnPressedMovesOn, Filter, OptedOut };
    const struct {
        const char* name;
        Own own;
        int actions;         // the field's own action, run this many times
        int defaultClicks;   // the dialog's default button
        int focusAfter;      // 0 first field, 1 second, 2 third
    } cases[] = {
        {"plain field: Tab", Own::None, 0, 0, 1},
        {"returnPressed that stays", Own::ReturnPressed, 1, 0, 0},
        {"returnPressed that moves the focus itself", Own::ReturnPressedMovesOn, 1, 0, 2},
        {"a filter that keeps Enter", Own::Filter, 1, 0, 0},
        {"opted out: on to the default button", Own::OptedOut, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QLineEdit* fields[3];
        for (auto*& f : fields) {
            f = new QLineEdit(&dialog);
            layout->addWidget(f);
        }
        auto* ok = new QPushButton(QStringLiteral("Gravar"), &dialog);
        ok->setDefault(true);
        layout->addWidget(ok);
        int actions = 0;
        int clicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
        EnterEater eater;
        switch (c.own) {
        case Own::None:
            break;
        case Own::ReturnPressed:
            QObject::connect(fields[0], &QLineEdit::returnPressed, [&actions] { ++actions; });
            break;
        case Own::ReturnPressedMovesOn:
            QObject::connect(fields[0], &QLineEdit::returnPressed, [&actions, &fields] {
                ++actions;
                fields[2]->setFocus();
            });
            break;
        case Own::Filter:
            fields[0]->installEventFilter(&eater);
            break;
        case Own::OptedOut:
            SetEnterAsTab(fields[0], false);
            break;
        }
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        fields[0]->setFocus();
        QTest::keyClick(fields[0], Qt::Key_Return);
        EXPECT_EQ(actions + eater.eaten, c.actions);
        EXPECT_EQ(clicks, c.defaultClicks);
        EXPECT_EQ(dialog.focusWidget(), fields[c.focusAfter]);
    }
}

// A field's action may open a window that takes Enter keys of its own; the
// key that opened it still ends as that field's, once.
TEST(EnterAsTabField, AModalOpenedByTheFieldsEnterTakesItsOwnEnters)
{
    QDialog outer;
    auto* layout = new QVBoxLayout(&outer);
    auto* code = new QLineEdit(&outer);
    auto* next = new QLineEdit(&outer);
    layout->addWidget(code);
    layout->addWidget(next);
    auto* ok = new QPushButton(QStringLiteral("Gravar"), &outer);
    ok->setDefault(true);
    layout->addWidget(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    int outerOpens = 0;
    QString typedInside;
    QObject::connect(code, &QLineEdit::returnPressed, &outer, [&] {
        ++outerOpens;
        QDialog inner(&outer);
        auto* innerLayout = new QVBoxLayout(&inner);
        auto* first = new QLineEdit(&inner);
        auto* second = new QLineEdit(&inner);
        innerLayout->addWidget(first);
        innerLayout->addWidget(second);
        QObject::connect(second, &QLineEdit::returnPressed, &inner, &QDialog::accept);
        QTimer::singleShot(0, &inner, [&] {
            first->setFocus();
            QTest::keyClicks(first, QStringLiteral("7"));
            QTest::keyClick(first, Qt::Key_Return); // plain field: on to the second
            QTest::keyClick(inner.focusWidget(), Qt::Key_Return);
        });
        inner.exec();
        typedInside = first->text();
    });
    outer.show();
    outer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outer));
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(outerOpens, 1);
    EXPECT_EQ(typedInside, QStringLiteral("7"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(outer.focusWidget(), code);
}

} // namespace

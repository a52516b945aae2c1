#include "platform/widgets/EnterAsTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

} // namespace

// A group of radio buttons is one choice for the keyboard: one Tab stop, on
// the chosen button, and the arrows choose as they move.

#include "kit/ChoiceBox.h"
#include "support/TabWalk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;

namespace {

// A field, the choice "Situação" with its second option chosen, a field.
struct ChoiceWindow {
    // Declared first and held by value; the pointers below refer to widgets built on it and own
    // nothing.
    QDialog window;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
    QButtonGroup* group = nullptr;

    // Both branches give the same three options under ids 0 to 2 with id 1 chosen, so the tests
    // can compare a group built by radioChoice with plain Qt buttons.
    explicit ChoiceWindow(bool house)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        layout->addWidget(before);
        const QStringList options{QStringLiteral("Em aberto"), QStringLiteral("Pagos"), QStringLiteral("Todos")};
        if (house) {
            group = radioChoice(QStringLiteral("RadioSituacao"), QStringLiteral("Situação"), options, 1, layout, &window);
        } else {
            // The buttons as Qt lays them when nobody makes them one choice.
            group = new QButtonGroup(&window);
            for (int i = 0; i < options.size(); ++i) {
                auto* b = new QRadioButton(options[i], &window);
                b->setObjectName(QStringLiteral("RadioSituacao%1").arg(i));
                // The explicit id makes checkedId() and button() work with the option's index;
                // without it QButtonGroup hands out negative ids.
                group->addButton(b, i);
                layout->addWidget(b);
            }
            group->button(1)->setChecked(true);
        }
        // Created after the buttons, because Qt's default Tab order follows the order of creation.
        after = new QLineEdit(&window);
        layout->addWidget(after);
    }

    // Focus only takes effect in an active window, so callers stop the test when this returns
    // false. On success the first field has the focus.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        before->setFocus();
        return true;
    }
};

TEST(ChoiceGroup, TabLandsOnTheChosenButtonOnlyAndTheArrowsChoose)
{
    ChoiceWindow w(true);
    ASSERT_TRUE(w.show()) << "the window never became active";
    // idClicked fires on a user's choice but not on setChecked(), so it tells the two apart.
    QSignalSpy clicked(w.group, &QButtonGroup::idClicked);

    QTest::keyClick(w.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.after) << "Tab stopped on another button of the choice";
    // Going backwards must also land on the chosen button, not on the last one, which is the
    // nearest.
    QTest::keyClick(w.after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.group->button(1));

    // Each arrow moves on and chooses, as a click would; the ends go round.
    const struct {
        Qt::Key key;
        int chosen;
    } steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}};
    // Starting from 1, Right gives 2, Down wraps to 0, Up wraps back to 2 and Left gives 1. Each
    // step starts from the button the previous one focused, so the order of the table matters.
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(w.group->checkedId(), step.chosen) << "key " << step.key;
        EXPECT_EQ(QApplication::focusWidget(), w.group->button(step.chosen)) << "key " << step.key;
    }
    // One signal for each of the four arrow presses, counted before the program makes its own
    // choice below.
    EXPECT_EQ(clicked.count(), 4);

    // Tab follows the choice, also when the program chooses.
    w.group->button(0)->setChecked(true);
    w.before->setFocus();
    QTest::keyClick(w.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.group->button(0));
    EXPECT_TRUE(radioGroupFaults(&w.window).isEmpty()) << radioGroupFaults(&w.window).join(u'\n').toStdString();
}

TEST(ChoiceGroup, TheArrowsPassOverAButtonSwitchedOff)
{
    ChoiceWindow w(true);
    // With button 2 off, Right from button 1 skips it and wraps to button 0, which becomes the
    // choice.
    w.group->button(2)->setEnabled(false);
    ASSERT_TRUE(w.show()) << "the window never became active";
    w.group->button(1)->setFocus();
    QTest::keyClick(w.group->button(1), Qt::Key_Right);
    EXPECT_EQ(w.group->checkedId(), 0);
}

TEST(ChoiceGroup, TheWalkFindsAGroupThatIsNotOneChoice)
{
    ChoiceWindow w(false);
    ASSERT_TRUE(w.show()) << "the window never became active";
    // The second option is chosen, yet Tab reaches the first button of the plain group, and the
    // walk has to report exactly that.
    const QStringList faults = radioGroupFaults(&w.window);
    const QString all = faults.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Tab lands on QRadioButton#RadioSituacao0, not on the chosen")))
        << all.toStdString();

    // Turns the existing group into one choice in place, after the window is shown; the same walk
    // must then find no fault.
    choiceGroup(w.group);
    w.before->setFocus();
    EXPECT_TRUE(radioGroupFaults(&w.window).isEmpty()) << radioGroupFaults(&w.window).join(u'\n').toStdString();
}

} // namespace

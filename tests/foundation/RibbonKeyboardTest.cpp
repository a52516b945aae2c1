// The ribbon by keyboard on the smaller screen: every button of every tab is
// reached with Tab and scrolled into view as it takes the focus, and the
// page's last button ("Sair Sistema") is one Shift+Tab back from the tabs.

#include "app/SubsystemWindows.h"
#include "foundation/RibbonCommands.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/WindowRegistry.h"
#include "platform/widgets/Ribbon.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {

class RibbonKeyboard : public StoreTest, public ::testing::WithParamInterface<int> {
protected:
    RibbonKeyboard()
    {
        session.user = QStringLiteral("MASTER");
        session.master = QStringLiteral("S");
        // The buttons of every window the program has are enabled, as in the program.
        windowregistry::clear();
        registerFoundationWindows();
        registerSubsystemWindows();
    }
    ~RibbonKeyboard() override { windowregistry::clear(); }
};

bool inView(QWidget* button, QScrollArea* scroller)
{
    const QRect shown(button->mapTo(scroller->viewport(), QPoint(0, 0)), button->size());
    return scroller->viewport()->rect().contains(shown);
}

TEST_P(RibbonKeyboard, EveryButtonOfEveryTabIsReachedInView)
{
    TFormPrincipal main(context);
    main.resize(GetParam(), 768);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* ribbon = main.findChild<Ribbon*>();
    ASSERT_NE(ribbon, nullptr);
    bool someTabScrolls = false;
    for (int tab = 0; tab < ribbon->count(); ++tab) {
        SCOPED_TRACE(ribbon->tabText(tab).toStdString());
        ribbon->setCurrentIndex(tab);
        auto* scroller = qobject_cast<QScrollArea*>(ribbon->currentWidget());
        ASSERT_NE(scroller, nullptr);
        QList<QToolButton*> buttons;
        for (QToolButton* b : scroller->widget()->findChildren<QToolButton*>())
            if (b->isEnabled())
                buttons << b;
        ASSERT_FALSE(buttons.isEmpty());
        someTabScrolls = someTabScrolls || scroller->widget()->width() > scroller->viewport()->width();

        // Shift+Tab from the tabs: the page's last button, in view.
        ribbon->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ribbon->tabBar(), Qt::Key_Backtab, Qt::ShiftModifier);
        auto* last = qobject_cast<QToolButton*>(QApplication::focusWidget());
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->toolTip().startsWith(QStringLiteral("Sair"))) << last->toolTip().toStdString();
        EXPECT_TRUE(inView(last, scroller)) << "the last button is off the screen";

        // Tab from the tabs through the page: each button once, each in view when it has the focus.
        ribbon->tabBar()->setFocus(Qt::TabFocusReason);
        QList<QToolButton*> reached;
        for (int i = 0; i < buttons.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget());
            ASSERT_TRUE(b && buttons.contains(b)) << "Tab left the page after " << i << " buttons";
            EXPECT_TRUE(inView(b, scroller)) << b->toolTip().toStdString() << " has the focus off the screen";
            reached << b;
        }
        for (QToolButton* b : buttons)
            EXPECT_TRUE(reached.contains(b)) << b->toolTip().toStdString() << " never reached";
        // The desktop journeys count their way over the page by this list.
        QStringList met;
        for (QToolButton* b : reached)
            met << b->toolTip();
        EXPECT_EQ(met, ribbonTabStops(ribbon->tabText(tab)));
    }
    if (GetParam() <= 1024) {
        EXPECT_TRUE(someTabScrolls) << "no tab is wider than the screen: the check proves nothing here";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RibbonKeyboard, ::testing::Values(1366, 1024));

} // namespace

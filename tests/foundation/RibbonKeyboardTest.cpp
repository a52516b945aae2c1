// The ribbon on the store's screens: at 1366 and at 1024 pixels every tab and
// every button show at once, no page scrolling sideways; every button is
// reached with Tab, and the page's last button ("Sair Sistema") is one
// Shift+Tab back from the tabs.

#include "app/SubsystemWindows.h"
#include "foundation/RibbonCommands.h"
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "platform/widgets/Ribbon.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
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
}

TEST_P(RibbonKeyboard, EveryTabAndEveryButtonShowWithoutAScrollBar)
{
    TFormPrincipal main(context);
    main.resize(GetParam(), 768);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* ribbon = main.findChild<Ribbon*>();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_GE(ribbon->width(), GetParam() - 20) << "the ribbon must span the window for the check to mean anything";

    QTabBar* tabs = ribbon->tabBar();
    ASSERT_EQ(tabs->count(), 9);
    for (int tab = 0; tab < tabs->count(); ++tab)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << tabs->tabText(tab).toStdString() << " is cut off";
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible()) << "the tabs scroll";

    bool someGroupSmall = false;
    for (int tab = 0; tab < ribbon->count(); ++tab) {
        SCOPED_TRACE(ribbon->tabText(tab).toStdString());
        ribbon->setCurrentIndex(tab);
        QApplication::processEvents();
        auto* scroller = qobject_cast<QScrollArea*>(ribbon->currentWidget());
        ASSERT_NE(scroller, nullptr);
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
        QStringList exits;
        for (QToolButton* b : scroller->widget()->findChildren<QToolButton*>()) {
            EXPECT_TRUE(b->isVisible() && inView(b, scroller)) << b->toolTip().toStdString() << " is off the screen";
            // Never elided: the caption fits the button it is drawn on.
            const QSize text = b->fontMetrics().size(0, b->text());
            EXPECT_LE(text.width(), b->width()) << b->toolTip().toStdString();
            if (b->toolTip().startsWith(QStringLiteral("Sair")))
                exits << b->toolTip();
        }
        EXPECT_EQ(exits.size(), 1);
        for (QFrame* group : scroller->widget()->findChildren<QFrame*>(QStringLiteral("RibbonGroup"))) {
            EXPECT_FALSE(group->findChildren<QToolButton*>().isEmpty()) << "an empty group";
            someGroupSmall = someGroupSmall || ribbon->isCompact(group);
        }
    }
    // The small screen needs small buttons somewhere, or the check proves nothing there.
    if (GetParam() <= 1024) {
        EXPECT_TRUE(someGroupSmall) << "nothing needed small buttons at this width";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RibbonKeyboard, ::testing::Values(1366, 1024));

} // namespace

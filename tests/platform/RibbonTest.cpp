#include "platform/widgets/Ribbon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// On a screen narrower than a page's groups even with small buttons, the last
// buttons are reached by Tab and scrolled into view, and none is cut in height
// by the scroll bar.
TEST(Ribbon, APageWiderThanTheWindowScrollsToTheFocusedButton)
{
    Ribbon ribbon;
    QWidget* page = ribbon.addPage(QStringLiteral("Relatórios"));
    QList<QToolButton*> buttons;
    for (int g = 0; g < 4; ++g) {
        QWidget* group = ribbon.addGroup(page, QStringLiteral("Grupo %1").arg(g));
        for (int b = 0; b < 5; ++b)
            buttons << ribbon.addButton(group, QStringLiteral("B%1_%2").arg(g).arg(b), QStringLiteral("Botão %1").arg(b));
    }
    ribbon.resize(300, ribbon.sizeHint().height());
    ribbon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));

    QToolButton* last = buttons.back();
    const QRect outside(last->mapTo(&ribbon, QPoint(0, 0)), last->size());
    EXPECT_FALSE(ribbon.rect().contains(outside)) << "the fixture must be wider than the ribbon";

    buttons.front()->setFocus();
    for (int i = 1; i < buttons.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    const QRect seen(last->mapTo(&ribbon, QPoint(0, 0)), last->size());
    EXPECT_TRUE(ribbon.rect().contains(seen));
    bool barShown = false;
    for (QScrollBar* bar : ribbon.findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal && bar->isVisible()) {
            barShown = true;
            EXPECT_LE(seen.bottom(), bar->mapTo(&ribbon, QPoint(0, 0)).y());
        }
    EXPECT_TRUE(barShown);
}

} // namespace

#include "platform/widgets/Ribbon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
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

// Narrowing the window step by step: the group goes from large buttons to
// small ones, then to small captions without icons, and only then does the
// page scroll; at every width before that the page shows whole, no caption cut.
TEST(Ribbon, ANarrowerWindowTakesSmallButtonsThenCaptionsBeforeAScrollBar)
{
    Ribbon ribbon;
    QWidget* page = ribbon.addPage(QStringLiteral("Cadastros"));
    QWidget* group = ribbon.addGroup(page, QStringLiteral("Cadastros"));
    QList<QToolButton*> buttons;
    for (int b = 0; b < 9; ++b) {
        buttons << ribbon.addButton(group, QStringLiteral("B%1").arg(b), QStringLiteral("Centro de custos %1").arg(b));
        buttons.back()->setIcon(ribbon.style()->standardIcon(QStyle::SP_FileIcon));
    }
    QWidget* exit = ribbon.addGroup(page, QStringLiteral("Sair"));
    ribbon.addButton(exit, QStringLiteral("Sair"), QStringLiteral("Sair Sistema"));
    ribbon.resize(1600, ribbon.sizeHint().height());
    ribbon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : ribbon.findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Horizontal)
            bar = b;
    ASSERT_NE(bar, nullptr);

    QList<int> stages; // 0 large, 1 small, 2 captions alone, 3 scrolls
    for (int width = 1600; width >= 200; width -= 10) {
        ribbon.resize(width, ribbon.height());
        QApplication::processEvents();
        const int stage = bar->maximum() > 0 ? 3 : !ribbon.isCompact(group) ? 0 : ribbon.showsIcons(group) ? 1 : 2;
        if (stages.isEmpty() || stages.back() != stage)
            stages << stage;
        if (stage == 3)
            continue;
        for (QToolButton* b : buttons) {
            SCOPED_TRACE(width);
            EXPECT_LE(b->fontMetrics().size(0, b->text()).width(), b->width()) << b->toolTip().toStdString();
            EXPECT_TRUE(page->rect().contains(QRect(b->mapTo(page, QPoint(0, 0)), b->size())));
        }
    }
    EXPECT_EQ(stages, (QList<int>{0, 1, 2, 3}));
}

} // namespace

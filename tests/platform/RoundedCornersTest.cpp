/*
 * Tests the rounding of panels and forms on live widgets: the mask that cuts the corners, the
 * border painted on top, and the helper object that keeps both in step with the control. A test
 * calls RoundPanelCorners or RoundFormCorners, then reads back the mask, the grabbed pixels or the
 * helper found among the control's children. Panels that are resized after rounding live in a
 * shown Host, because the mask follows resize events. The last two tests delete the helper and the
 * control in turn, to pin what goes with what.
 */
#include "platform/widgets/RoundedCorners.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QPointer>

namespace {

// Looks at direct children only, so the rounder of a nested control is not counted as this
// widget's own.
QList<TArredondadorControle*> roundersOf(QWidget* w)
{
    return w->findChildren<TArredondadorControle*>(QString(), Qt::FindDirectChildrenOnly);
}

// grab() paints the widget together with its children, so the colour is that of whatever lies
// topmost at the point.
QColor pixel(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

// A shown window to hold the panels: a hidden widget learns of its new size
// only when it is shown.
struct Host : QWidget {
    Host()
    {
        resize(400, 300);
        show();
    }
    QFrame* panel(int width, int height)
    {
        // The host owns the panel. It is already visible, and Qt leaves a child added to a visible
        // parent hidden until show() is called.
        auto* p = new QFrame(this);
        p->resize(width, height);
        p->show();
        return p;
    }
};

// A panel completely covered by a child, as the house forms' outer panels are
// covered by their content.
struct CoveredPanel {
    CoveredPanel()
    {
        panel.resize(200, 100);
        child = new QWidget(&panel);
        // Without this a child widget does not paint its palette's background, and the green would
        // not appear.
        child->setAutoFillBackground(true);
        QPalette p = child->palette();
        p.setColor(QPalette::Window, Qt::green);
        child->setPalette(p);
        // No layout is involved, so the child covers the panel only at the size set above.
        child->setGeometry(panel.rect());
    }
    QFrame panel;
    QWidget* child;
};

TEST(RoundedCorners, MaskCutsTheCornersAndKeepsTheRest)
{
    Host host;
    QFrame* panel = host.panel(200, 100);
    RoundPanelCorners(panel);

    const QRegion mask = panel->mask();
    // In a panel of 200 by 100 the last pixel is (199, 99). The points one step in on the diagonal
    // must be cut too, which a mask that only drops the corner pixels would not do.
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99), QPoint(1, 1), QPoint(198, 98)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // The middles of the four edges have to stay: a mask drawn one pixel too small would lose
    // them.
    for (QPoint inside : {QPoint(100, 50), QPoint(100, 0), QPoint(0, 50), QPoint(199, 50), QPoint(100, 99),
                          QPoint(10, 10), QPoint(189, 89)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
}

TEST(RoundedCorners, MaskFollowsTheControlsSize)
{
    Host host;
    QFrame* panel = host.panel(200, 100);
    RoundPanelCorners(panel);
    panel->resize(300, 150);

    const QRegion mask = panel->mask();
    EXPECT_FALSE(mask.contains(QPoint(299, 149)));
    EXPECT_TRUE(mask.contains(QPoint(199, 99))); // the old corner is now well inside
    EXPECT_TRUE(mask.contains(QPoint(299, 75)));
    EXPECT_TRUE(mask.contains(QPoint(150, 149)));
}

TEST(RoundedCorners, ZeroRadiusAndWidthBecomeOne)
{
    Host host;
    QFrame* panel = host.panel(50, 50);
    // Zero is passed for both radius and width; each is raised to 1 rather than refused.
    RoundPanelCorners(panel, 0, true, 0, Qt::black);

    auto* rounder = roundersOf(panel).value(0);
    ASSERT_NE(rounder, nullptr);
    EXPECT_EQ(rounder->radius(), 1);
    EXPECT_EQ(rounder->borderWidth(), 1);
    // A one-pixel corner is square-looking: the corner pixel stays.
    EXPECT_TRUE(panel->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(panel->mask().contains(QPoint(49, 49)));
}

TEST(RoundedCorners, SecondCallReconfiguresTheOneRounder)
{
    Host host;
    QFrame* panel = host.panel(120, 80);
    RoundPanelCorners(panel, 20, true, 1, Qt::black);
    // Every setting differs from the first call, so a value left over from it would show below.
    RoundPanelCorners(panel, 40, false, 3, Qt::red);

    const auto rounders = roundersOf(panel);
    ASSERT_EQ(rounders.size(), 1);
    EXPECT_EQ(rounders[0]->radius(), 40);
    EXPECT_FALSE(rounders[0]->hasBorder());
    // Width and colour are stored even though the border is switched off.
    EXPECT_EQ(rounders[0]->borderWidth(), 3);
    EXPECT_EQ(rounders[0]->borderColor(), QColor(Qt::red));
    // The border widget is reused as well; a second one would lie over the first.
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("roundedBorder")).size(), 1);
    // The wider radius cuts deeper: a point a radius of 20 keeps is now outside.
    EXPECT_FALSE(panel->mask().contains(QPoint(3, 3)));
}

TEST(RoundedCorners, BorderIsDrawnOverChildrenThatReachTheEdge)
{
    const struct {
        // With a border the edge pixel is red; without one the green child shows through to the
        // edge.
        bool border;
        QColor edge;
    } cases[] = {{true, Qt::red}, {false, Qt::green}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.border);
        CoveredPanel covered;
        RoundPanelCorners(&covered.panel, 20, c.border, 1, Qt::red);
        // A child added after the rounding must not hide the border either.
        auto* late = new QWidget(&covered.panel);
        // A widget created later is stacked above its older siblings, so the border has to come
        // back to the top after this one arrives.
        late->setAutoFillBackground(true);
        QPalette p = late->palette();
        p.setColor(QPalette::Window, Qt::green);
        late->setPalette(p);
        late->setGeometry(covered.panel.rect());
        late->show();
        // Lets events posted by the new child run before the pixels are read.
        QCoreApplication::processEvents();

        EXPECT_EQ(pixel(&covered.panel, 100, 0), c.edge);
        EXPECT_EQ(pixel(&covered.panel, 0, 50), c.edge);
        // The middle stays green: the border is an outline and does not cover the content.
        EXPECT_EQ(pixel(&covered.panel, 100, 50), QColor(Qt::green));
        // Without a border the corners are still cut.
        EXPECT_FALSE(covered.panel.mask().contains(QPoint(0, 0)));
    }
}

TEST(RoundedCorners, PanelLosesItsBevelAndFormItsFrame)
{
    Host host;
    QFrame* panel = host.panel(100, 100);
    // Given a visible frame first, so that NoFrame below is a change made by the rounding.
    panel->setFrameShape(QFrame::Box);
    RoundPanelCorners(panel);
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(host.windowFlags().testFlag(Qt::FramelessWindowHint)) << "only the panel is rounded";

    QWidget form;
    form.resize(300, 200);
    form.show();
    // In Qt, changing the window flags of a visible window hides it, so the form has to be shown
    // again for the check of isVisible() to hold.
    RoundFormCorners(&form);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible()) << "a shown form stays shown";
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(form.mask().contains(QPoint(150, 100)));
}

TEST(RoundedCorners, RemovingTheRounderGivesTheControlBack)
{
    Host host;
    QFrame* panel = host.panel(100, 100);
    RoundPanelCorners(panel);
    // Deleting the rounder by hand has to undo its work on the panel: the mask is cleared and the
    // border widget goes too.
    delete roundersOf(panel).value(0);

    EXPECT_TRUE(panel->mask().isEmpty());
    EXPECT_TRUE(panel->findChildren<QWidget*>(QStringLiteral("roundedBorder")).isEmpty());
    // The panel is resized once more to show that no mask comes back.
    panel->resize(150, 150);
    EXPECT_TRUE(panel->mask().isEmpty()) << "no longer follows the size";
}

TEST(RoundedCorners, RounderGoesWithItsControl)
{
    Host host;
    QFrame* panel = host.panel(100, 100);
    RoundPanelCorners(panel);
    // A QPointer turns null when its object is destroyed, so it can be asked after the panel is
    // gone.
    QPointer<TArredondadorControle> rounder = roundersOf(panel).value(0);
    ASSERT_FALSE(rounder.isNull());
    // The panel takes itself off the host's list of children, so the host does not delete it a
    // second time.
    delete panel;
    EXPECT_TRUE(rounder.isNull());
}

} // namespace

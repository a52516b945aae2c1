/*
 * Rounds a widget by masking off its corners and drawing the border line in a transparent child
 * laid over its other children. The two free functions at the end find or create the rounder of a
 * control and hand it the settings. From then on the rounder works from an event filter on the
 * control, redoing the mask and the overlay's geometry at each resize. Putting the overlay back on
 * top is queued to the event loop, and a flag merges the requests made until it has run.
 */
#include "platform/widgets/RoundedCorners.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The corner size is a diameter, so it is halved, then capped at half the shorter side so that
// neighbouring corners cannot overlap: 20 on a 100 x 12 control gives min(10, 6) = 6.
double cornerRadius(const QSize& size, int cornerSize)
{
    return std::min(cornerSize / 2.0, std::min(size.width(), size.height()) / 2.0);
}

// Sits over the whole control, above its children, so the border is never
// covered by a child that reaches the edge. Mouse and focus pass through it.
class BorderOverlay : public QWidget {
public:
    BorderOverlay(QWidget* control, TArredondadorControle* rounder) : QWidget(control), m_rounder(rounder)
    {
        setObjectName(QStringLiteral("roundedBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background fill, the control and its children show through everywhere but the
        // line.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_rounder || !m_rounder->hasBorder())
            return;
        // The pen is centred on its path, so the path moves in by half the width to keep the line
        // inside the widget. The radius shrinks by as much, so the line's outer edge follows the
        // mask: corner size 20 and width 1 give an inset of 0.5 and a radius of 9.5.
        const double half = m_rounder->borderWidth() / 2.0;
        const double radius = std::max(0.0, cornerRadius(size(), m_rounder->radius()) - half);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_rounder->borderColor(), m_rounder->borderWidth()));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
    }

private:
    QPointer<TArredondadorControle> m_rounder;
};

TArredondadorControle* rounderOf(QWidget* control)
{
    // Direct children only, or the rounder of a nested control could be taken for this one's.
    auto* rounder = control->findChild<TArredondadorControle*>(QString(), Qt::FindDirectChildrenOnly);
    return rounder ? rounder : new TArredondadorControle(control);
}

} // namespace

// Adds up a full-width middle band and one-pixel strips, mirrored at top and bottom, each
// shortened by the curve. An empty size gives an empty region.
QRegion roundedRegion(const QSize& size, int cornerSize)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    const double a = cornerRadius(size, cornerSize);
    const int rows = int(std::ceil(a));
    QRegion region;
    if (h > 2 * rows)
        region += QRect(0, rows, w, h - 2 * rows);
    for (int y = 0; y < rows; ++y) {
        // Inset of the row's pixel centres from the corner circle.
        const double dy = a - (y + 0.5);
        // With a = 10, row 0 has dy = 9.5 and an inset of 10 - sqrt(9.75), rounded to 7; row 9 has
        // dy = 0.5 and an inset of 0.
        const int inset = dy > 0 ? int(std::lround(a - std::sqrt(a * a - dy * dy))) : 0;
        region += QRect(inset, y, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - y, w - 2 * inset, 1);
    }
    return region;
}

TArredondadorControle::TArredondadorControle(QWidget* control) : QObject(control), m_control(control)
{
    // The overlay is a child of the control, not of the rounder, and stays hidden until Configurar
    // asks for a border.
    m_overlay = new BorderOverlay(control, this);
    m_overlay->hide();
    control->installEventFilter(this);
}

TArredondadorControle::~TArredondadorControle()
{
    // A control that is deleting its children has already dropped us from its
    // list: it is going away, so there is nothing to give back.
    if (!m_control || !m_control->children().contains(this))
        return;
    m_control->removeEventFilter(this);
    m_control->clearMask();
    // Not a child of this object, so it has to be deleted by hand.
    delete m_overlay;
}

void TArredondadorControle::Configurar(int radius, bool border, int borderWidth, const QColor& borderColor)
{
    m_radius = std::max(radius, 1);
    m_border = border;
    m_borderWidth = std::max(borderWidth, 1);
    m_borderColor = borderColor;
    if (!m_control)
        return;
    if (auto* frame = qobject_cast<QFrame*>(m_control))
        frame->setFrameShape(QFrame::NoFrame);
    if (m_control->isWindow() && !m_control->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // Changing the flags hides a shown window; show it again.
        const bool visible = m_control->isVisible();
        m_control->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible)
            m_control->show();
    }
    AplicarRegiao();
    if (m_overlay) {
        m_overlay->setGeometry(m_control->rect());
        m_overlay->setVisible(m_border);
        m_overlay->update();
    }
    m_control->update();
    AgendarBorda();
}

void TArredondadorControle::AplicarRegiao()
{
    if (!m_control)
        return;
    // An unchanged region is not set again, which spares the control needless mask updates.
    const QRegion region = roundedRegion(m_control->size(), m_radius);
    if (region != m_control->mask())
        m_control->setMask(region);
}

// Children added or raised later would cover the border; put it back on top
// once the control has finished what it is doing.
void TArredondadorControle::AgendarBorda()
{
    if (m_scheduled || !m_overlay)
        return;
    m_scheduled = true;
    // With this object as the context, the queued call is dropped if the rounder is deleted first.
    QMetaObject::invokeMethod(this, [this] { keepBorderOnTop(); }, Qt::QueuedConnection);
}

void TArredondadorControle::keepBorderOnTop()
{
    // Cleared before any return, or no later event could schedule another pass.
    m_scheduled = false;
    if (!m_control || !m_overlay)
        return;
    // Children are kept in stacking order, so the last one that is not a window is on top.
    QWidget* top = nullptr;
    for (QObject* child : m_control->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            top = w;
    }
    // Raising can repaint the control, and that Paint schedules another pass; this test lets the
    // next pass end without raising again.
    if (top != m_overlay)
        m_overlay->raise();
}

bool TArredondadorControle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        AplicarRegiao();
        if (m_overlay)
            m_overlay->setGeometry(m_control->rect());
        AgendarBorda();
        break;
    // ChildAdded can arrive before the child is fully constructed, another reason to restack later
    // rather than here.
    case QEvent::ChildAdded:
    case QEvent::Show:
    case QEvent::Paint:
    case QEvent::LayoutRequest:
        AgendarBorda();
        break;
    default:
        break;
    }
    // The filter only observes: the control still handles each event itself.
    return false;
}

// Panels and forms take the same path; Configurar tells frames and windows apart by the control
// itself.
void RoundPanelCorners(QWidget* panel, int radius, bool border, int borderWidth, const QColor& borderColor)
{
    if (panel)
        rounderOf(panel)->Configurar(radius, border, borderWidth, borderColor);
}

void RoundFormCorners(QWidget* form, int radius, bool border, int borderWidth, const QColor& borderColor)
{
    if (form)
        rounderOf(form)->Configurar(radius, border, borderWidth, borderColor);
}

#include "platform/widgets/Ribbon.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Always as tall as its page plus a scroll bar, so that the bar, when it
// shows, never covers the buttons' captions.
class PageScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), fullHeight()}; }
    QSize minimumSizeHint() const override { return {80, fullHeight()}; }

private:
    int fullHeight() const
    {
        return (widget() ? widget()->sizeHint().height() : 0) + horizontalScrollBar()->sizeHint().height();
    }
};

// Small buttons stand three to a column in the height of one large button.
constexpr int kLargeHeight = 70;
constexpr int kSmallRows = 3;
constexpr int kRowSpacing = 2;
constexpr int kSmallHeight = (kLargeHeight - (kSmallRows - 1) * kRowSpacing) / kSmallRows;

// Large buttons show their caption on up to two lines, broken at a blank.
QString wrapCaption(const QString& caption)
{
    const QString plain = caption.trimmed();
    if (plain.size() <= 12 || !plain.contains(u' '))
        return caption;
    int best = -1;
    for (int i = 0; i < plain.size(); ++i)
        if (plain[i] == u' ' && (best < 0 || qAbs(i - plain.size() / 2) < qAbs(best - plain.size() / 2)))
            best = i;
    return plain.left(best).trimmed() + u'\n' + plain.mid(best + 1).trimmed();
}

} // namespace

struct Ribbon::Group {
    QWidget* page = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* grid = nullptr;
    QList<QToolButton*> buttons;
    QStringList captions;
    bool compact = false;
    int width[2] = {-1, -1}; // measured large [0] and small [1]; -1 until measured
};

Ribbon::Ribbon(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon"));
    setDocumentMode(true);
    setAccent(QColor(0x2F, 0x54, 0x96));
    // A page wider than the screen shows the button that has the focus, however
    // the focus got there: Tab inside the page, or Shift+Tab back from the tabs
    // to the page's last button ("Sair Sistema").
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        for (int i = 0; i < count(); ++i)
            if (auto* scroller = qobject_cast<QScrollArea*>(widget(i)); scroller && scroller->widget()->isAncestorOf(now))
                scroller->ensureWidgetVisible(now, 8, 0);
    });
}

Ribbon::~Ribbon() = default;

QWidget* Ribbon::addPage(const QString& caption)
{
    // The last resort of a page that is too wide even with small buttons: it
    // scrolls sideways, and follows the focus, rather than cutting off its last groups.
    auto* scroller = new PageScroller(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // the buttons are the stops, not the page
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QWidget(scroller);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    row->addStretch(1);
    scroller->setWidget(page);
    addTab(scroller, caption);
    m_pages.insert(caption, page);
    return page;
}

QWidget* Ribbon::page(const QString& caption) const
{
    return m_pages.value(caption);
}

QWidget* Ribbon::addGroup(QWidget* page, const QString& caption)
{
    auto* group = new QFrame(page);
    group->setObjectName(QStringLiteral("RibbonGroup"));
    group->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(2);
    buttons->setVerticalSpacing(kRowSpacing);
    column->addLayout(buttons, 1);
    auto* title = new QLabel(caption, group);
    title->setAlignment(Qt::AlignCenter);
    title->setObjectName(QStringLiteral("RibbonGroupCaption"));
    title->setVisible(!caption.isEmpty());
    column->addWidget(title);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    row->insertWidget(row->count() - 1, group); // before the closing stretch
    auto entry = std::make_unique<Group>();
    entry->page = page;
    entry->frame = group;
    entry->grid = buttons;
    m_groups.push_back(std::move(entry));
    return group;
}

Ribbon::Group* Ribbon::groupOf(const QWidget* frame) const
{
    for (const auto& g : m_groups)
        if (g->frame == frame)
            return g.get();
    return nullptr;
}

bool Ribbon::isCompact(const QWidget* group) const
{
    const Group* g = groupOf(group);
    return g && g->compact;
}

void Ribbon::setCompact(Group& group, bool compact)
{
    group.compact = compact;
    for (QToolButton* b : group.buttons)
        group.grid->removeWidget(b);
    for (int i = 0; i < group.buttons.size(); ++i) {
        QToolButton* b = group.buttons[i];
        if (compact) {
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setIconSize(QSize(16, 16));
            b->setText(group.captions[i]);
            b->setMinimumSize(0, kSmallHeight);
            b->setMaximumSize(QWIDGETSIZE_MAX, kSmallHeight);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            group.grid->addWidget(b, i % kSmallRows, i / kSmallRows);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(32, 32));
            b->setText(wrapCaption(group.captions[i]));
            b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            // Never narrower than its caption (the style would elide it).
            b->setMinimumSize(std::max(72, b->fontMetrics().size(0, b->text()).width() + 14), kLargeHeight);
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            group.grid->addWidget(b, 0, i);
        }
    }
}

int Ribbon::groupWidth(Group& group, bool compact)
{
    int& width = group.width[compact ? 1 : 0];
    if (width < 0) {
        const bool shown = group.compact;
        setCompact(group, compact);
        width = group.frame->sizeHint().width();
        if (shown != compact)
            setCompact(group, shown);
    }
    return width;
}

void Ribbon::forgetWidths()
{
    for (const auto& g : m_groups)
        g->width[0] = g->width[1] = -1;
}

int Ribbon::horizontalScrollBarRoom() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void Ribbon::fitPages()
{
    // A scroll bar's width short of the ribbon: the page never ends a few pixels past it.
    const int available = contentsRect().width() - horizontalScrollBarRoom();
    if (available <= 0)
        return;
    for (QWidget* page : std::as_const(m_pages)) {
        std::vector<Group*> groups;
        for (const auto& g : m_groups)
            if (g->page == page)
                groups.push_back(g.get());
        auto* row = static_cast<QHBoxLayout*>(page->layout());
        const QMargins margins = row->contentsMargins();
        // Counted as if the closing stretch took a spacing too: never an estimate short of the page.
        int needed = margins.left() + margins.right() + row->spacing() * int(groups.size());
        std::vector<bool> compact(groups.size(), false);
        for (Group* g : groups)
            needed += groupWidth(*g, false);
        // The group that gains the most goes small first, until the page fits.
        while (needed > available) {
            int best = -1;
            int bestGain = 0;
            for (size_t i = 0; i < groups.size(); ++i) {
                if (compact[i] || groups[i]->buttons.size() < 2)
                    continue;
                const int gain = groupWidth(*groups[i], false) - groupWidth(*groups[i], true);
                if (gain > bestGain) {
                    best = int(i);
                    bestGain = gain;
                }
            }
            if (best < 0)
                break;
            compact[size_t(best)] = true;
            needed -= bestGain;
        }
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->compact != compact[i])
                setCompact(*groups[i], compact[i]);
        // The estimate checked against the page as laid out: while it is still
        // wider than the ribbon, the next group goes small.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        while (page->sizeHint().width() > contentsRect().width()) {
            int best = -1;
            int bestGain = 0;
            for (size_t i = 0; i < groups.size(); ++i) {
                if (groups[i]->compact || groups[i]->buttons.size() < 2)
                    continue;
                const int gain = groupWidth(*groups[i], false) - groupWidth(*groups[i], true);
                if (gain > bestGain) {
                    best = int(i);
                    bestGain = gain;
                }
            }
            if (best < 0)
                break;
            setCompact(*groups[size_t(best)], true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    // Laying the pages out again may resize the ribbon itself: one fit at a time.
    if (m_fitting)
        return;
    m_fitting = true;
    fitPages();
    m_fitting = false;
}

void Ribbon::changeEvent(QEvent* event)
{
    QTabWidget::changeEvent(event);
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) && !m_fitting) {
        forgetWidths();
        m_fitting = true;
        fitPages();
        m_fitting = false;
    }
}

QToolButton* Ribbon::addButton(QWidget* group, const QString& objectName, const QString& caption)
{
    Group* g = groupOf(group);
    Q_ASSERT(g);
    auto* b = new QToolButton(group);
    b->setObjectName(objectName);
    b->setToolTip(caption);
    b->setAutoRaise(true);
    g->buttons << b;
    g->captions << caption;
    g->width[0] = g->width[1] = -1;
    setCompact(*g, false);
    return b;
}

QToolButton* Ribbon::addDropDown(QWidget* group, const QString& objectName, const QString& caption)
{
    QToolButton* b = addButton(group, objectName, caption);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(new QMenu(b));
    // The menu's arrow widens the button: measured again.
    if (Group* g = groupOf(group))
        g->width[0] = g->width[1] = -1;
    return b;
}

QAction* Ribbon::addMenuItem(QToolButton* dropDown, const QString& objectName, const QString& caption)
{
    QAction* a = dropDown->menu()->addAction(caption);
    a->setObjectName(objectName);
    return a;
}

void Ribbon::setAccent(const QColor& accent)
{
    m_accent = accent;
    setStyleSheet(QStringLiteral(
                      "QTabBar::tab:selected { background: %1; color: white; }"
                      "QFrame#RibbonGroup { border: 1px solid %2; border-radius: 4px; }"
                      "QLabel#RibbonGroupCaption { color: %1; font-size: 8pt; }"
                      "QToolButton { padding: 3px; }"
                      "QToolButton:hover { background: %3; }"
                      "QToolButton:focus { border: 2px solid #FFC107; border-radius: 4px; }"
                      "QTabBar::tab:selected:focus { background: #FFC107; color: #1B2A3A; }"
                      "QToolButton:disabled { color: #98A4B3; }")
                      .arg(accent.name(), accent.lighter(160).name(), accent.lighter(185).name()));
}

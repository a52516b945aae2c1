#include "platform/widgets/Ribbon.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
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
    int size = Large;
    int width[3] = {-1, -1, -1}; // measured at each size; -1 until measured
};

Ribbon::Ribbon(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon"));
    setDocumentMode(true);
    setAccent(QColor(0x2F, 0x54, 0x96));
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        stack->installEventFilter(this);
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
    return g && g->size != Large;
}

bool Ribbon::showsIcons(const QWidget* group) const
{
    const Group* g = groupOf(group);
    return g && g->size != Captions;
}

void Ribbon::setSize(Group& group, int size)
{
    group.size = size;
    for (QToolButton* b : group.buttons)
        group.grid->removeWidget(b);
    for (int i = 0; i < group.buttons.size(); ++i) {
        QToolButton* b = group.buttons[i];
        if (size != Large) {
            // The narrowest page keeps every caption whole and drops the small icons first.
            b->setToolButtonStyle(size == Captions ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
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
    // A page not shown does not lay itself out again: its cached size of the group goes now.
    group.frame->updateGeometry();
}

int Ribbon::groupWidth(Group& group, int size)
{
    int& width = group.width[size];
    if (width < 0) {
        const int shown = group.size;
        setSize(group, size);
        width = group.frame->sizeHint().width();
        if (shown != size)
            setSize(group, shown);
    }
    return width;
}

void Ribbon::forgetWidths()
{
    for (const auto& g : m_groups)
        g->width[Large] = g->width[Small] = g->width[Captions] = -1;
}

int Ribbon::pageRoom() const
{
    // Every page is shown in the tab widget's stack, whichever is current; it
    // has its width once shown.
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly); stack && stack->isVisible())
        return stack->contentsRect().width();
    return contentsRect().width();
}

int Ribbon::nextStep(const std::vector<Group*>& groups, const std::vector<int>& sizes)
{
    // Every group goes small before any loses its icons; among those, the one that gains most.
    for (int to = Small; to <= Captions; ++to) {
        int best = -1;
        int bestGain = 0;
        for (size_t i = 0; i < groups.size(); ++i) {
            if (sizes[i] != to - 1 || groups[i]->buttons.size() < 2)
                continue;
            const int gain = groupWidth(*groups[i], to - 1) - groupWidth(*groups[i], to);
            if (gain > bestGain) {
                best = int(i);
                bestGain = gain;
            }
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

void Ribbon::fitPages()
{
    const int available = pageRoom();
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
        std::vector<int> sizes(groups.size(), Large);
        for (Group* g : groups)
            needed += groupWidth(*g, Large);
        while (needed > available) {
            const int i = nextStep(groups, sizes);
            if (i < 0)
                break;
            needed -= groupWidth(*groups[size_t(i)], sizes[size_t(i)]) - groupWidth(*groups[size_t(i)], sizes[size_t(i)] + 1);
            ++sizes[size_t(i)];
        }
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->size != sizes[i])
                setSize(*groups[i], sizes[i]);
        // The estimate checked against the page as laid out: while it is still
        // wider than its room, the next group goes smaller.
        while (page->sizeHint().width() > available) {
            const int i = nextStep(groups, sizes);
            if (i < 0)
                break;
            setSize(*groups[size_t(i)], ++sizes[size_t(i)]);
        }
    }
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    refit();
}

bool Ribbon::eventFilter(QObject* watched, QEvent* event)
{
    // The pages' room is the stack's, which takes its size only when shown.
    if (event->type() == QEvent::Resize && watched == findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        refit();
    return QTabWidget::eventFilter(watched, event);
}

void Ribbon::refit()
{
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
    g->width[Large] = g->width[Small] = g->width[Captions] = -1;
    setSize(*g, Large);
    return b;
}

QToolButton* Ribbon::addDropDown(QWidget* group, const QString& objectName, const QString& caption)
{
    QToolButton* b = addButton(group, objectName, caption);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(new QMenu(b));
    // The menu's arrow widens the button: measured again.
    if (Group* g = groupOf(group))
        g->width[Large] = g->width[Small] = g->width[Captions] = -1;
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

#include "platform/widgets/Ribbon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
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

} // namespace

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

QWidget* Ribbon::addPage(const QString& caption)
{
    // A page wider than the screen scrolls sideways, and follows the focus,
    // rather than cutting off its last groups on a 1024-pixel screen.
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
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    column->addLayout(buttons, 1);
    auto* title = new QLabel(caption, group);
    title->setAlignment(Qt::AlignCenter);
    title->setObjectName(QStringLiteral("RibbonGroupCaption"));
    title->setVisible(!caption.isEmpty());
    column->addWidget(title);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    row->insertWidget(row->count() - 1, group); // before the closing stretch
    return group;
}

// Large buttons show their caption on up to two lines, broken at a blank.
static QString wrapCaption(const QString& caption)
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

static QHBoxLayout* buttonRow(QWidget* group)
{
    return static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(group->layout())->itemAt(0)->layout());
}

QToolButton* Ribbon::addButton(QWidget* group, const QString& objectName, const QString& caption)
{
    auto* b = new QToolButton(group);
    b->setObjectName(objectName);
    b->setText(wrapCaption(caption));
    b->setToolTip(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setIconSize(QSize(32, 32));
    // Never narrower than its caption (the style would elide it): a page too
    // wide scrolls instead.
    b->setMinimumSize(std::max(72, b->fontMetrics().size(0, b->text()).width() + 14), 70);
    buttonRow(group)->addWidget(b);
    return b;
}

QToolButton* Ribbon::addDropDown(QWidget* group, const QString& objectName, const QString& caption)
{
    QToolButton* b = addButton(group, objectName, caption);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(new QMenu(b));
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

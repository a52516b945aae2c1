/*
 * Builds the framed window the house dialogs share, and on top of it the message window with the
 * functions that show it. The TFormMensagem constructor does all the layout once: it measures the
 * wrapped text, fixes the window's size and installs the key filter. The show functions then
 * centre the finished window, run it modally and, where a reply matters, read answer(). The error
 * functions turn an exception into text and go through ShowMessage.
 */
#include "kit/uMensagem.h"

#include "kit/HouseColours.h"
#include "platform/firebird/Error.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

constexpr int kOuterMargin = 8;
constexpr int kTitleHeight = 41;
constexpr int kContentMargin = 12;
constexpr int kTitleBarRoom = 48;

// The message, centred, wrapped to the area's width, one line every 21
// pixels. Counting and painting share the same layout, so the window is
// always exactly as tall as the text.
class MessageArea : public QLabel {
public:
    // Plain text keeps QLabel from treating a message that looks like markup as rich text.
    explicit MessageArea(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

    // A null painter means measure only. The count depends on the current font, so the style must
    // be applied before this is asked.
    int lineCount(int width) const { return layOut(width, nullptr); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layOut(width(), &painter);
    }

private:
    // Lays out each paragraph on its own while row runs on across them, so line positions are
    // already relative to the whole label and each layout is drawn at the origin. An empty
    // paragraph still takes a row: "A", a blank line and "B" count as 3.
    int layOut(int width, QPainter* painter) const
    {
        QTextOption option(Qt::AlignHCenter);
        // A word longer than the line is broken inside instead of running past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        int row = 0;
        for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font());
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width comes first because a line has no height until it is laid out. The
                // line is then centred in its 21-pixel row: one 15 pixels high in row 2 starts at
                // 42 + 3 = 45.
                line.setLineWidth(width);
                line.setPosition(QPointF(0, row * TFormMensagem::kLineHeight +
                                                (TFormMensagem::kLineHeight - line.height()) / 2));
                ++row;
            }
            layout.endLayout();
            if (painter)
                layout.draw(painter, QPointF(0, 0));
        }
        return std::max(row, 1);
    }
};

} // namespace

// The dialog must not have a layout yet, as this gives it one. The returned struct only points at
// the widgets; Qt's parent chain from the dialog owns them. The content panel comes back without a
// layout, which the caller must add.
HouseDialogFrame buildHouseDialogFrame(QDialog* dialog, const QString& title)
{
    HouseDialogFrame frame;
    auto* root = new QVBoxLayout(dialog);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    frame.outer = new QFrame(dialog);
    frame.outer->setObjectName(QStringLiteral("outerPanel"));
    root->addWidget(frame.outer);
    auto* outerLayout = new QVBoxLayout(frame.outer);
    outerLayout->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
    outerLayout->setSpacing(0);

    frame.titleBar = new QFrame(frame.outer);
    frame.titleBar->setObjectName(QStringLiteral("titleBar"));
    frame.titleBar->setFixedHeight(kTitleHeight);
    auto* titleLayout = new QHBoxLayout(frame.titleBar);
    titleLayout->setContentsMargins(kContentMargin, 0, 4, 0);
    frame.caption = new QLabel(title.trimmed().toUpper(), frame.titleBar);
    frame.caption->setObjectName(QStringLiteral("titleCaption"));
    frame.caption->setAlignment(Qt::AlignCenter);
    frame.caption->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; }"));
    titleLayout->addWidget(frame.caption, 1);
    outerLayout->addWidget(frame.titleBar);

    frame.content = new QFrame(frame.outer);
    frame.content->setObjectName(QStringLiteral("contentPanel"));
    outerLayout->addWidget(frame.content, 1);

    // Styled last, because the call needs all three frames to exist.
    ApplyHouseStyle(dialog, frame.outer, frame.content, frame.titleBar);
    return frame;
}

// With no visible main window the result can be another dialog, or null when no window of the
// program is active, so callers must accept null.
QWidget* houseMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return QApplication::activeWindow();
}

// Needs the dialog's final size, so call it after the constructor has fixed it. For a centre at
// (960, 540) and a 460 x 187 window the corner goes to (730, 447). With neither an anchor nor a
// screen the position is left as it is.
void centreOnMainWindow(QWidget* dialog)
{
    QWidget* anchor = houseMainWindow();
    QPoint centre;
    if (anchor && anchor != dialog)
        centre = anchor->frameGeometry().center();
    else if (QScreen* screen = dialog->screen())
        centre = screen->availableGeometry().center();
    else
        return;
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}

namespace {

// The value returned for Plain is only a placeholder; the constructor asks for an icon for the
// other kinds alone.
QStyle::StandardPixmap iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Plain:
        break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

TFormMensagem::TFormMensagem(const QString& title, const QString& message, const QString& type, QWidget* parent,
                             MessageKind kind)
    : QDialog(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("FormMensagem"));
    // The frame draws the title; the window list and the desktop name the window by it too.
    setWindowTitle(title);
    setModal(true);
    // Spaces around the type are ignored; anything but "1", even an empty text, makes a question.
    const bool notice = type.trimmed() == QLatin1String("1");
    // Closed other than by a button (the window manager's close), a question
    // is not taken as a yes.
    m_answer = notice ? QStringLiteral("S") : QStringLiteral("N");

    const HouseDialogFrame frame = buildHouseDialogFrame(this, title);

    // Held here under its own type because lineCount cannot be reached through the QLabel member.
    auto* area = new MessageArea(frame.content);
    m_message = area;
    m_message->setObjectName(QStringLiteral("messageArea"));
    paintHouseBackground(m_message, houseColoursFor(this).background);

    m_first = new QPushButton(notice ? QStringLiteral("(F3) OK") : QStringLiteral("(F3) SIM"), frame.content);
    m_first->setObjectName(QStringLiteral("firstButton"));
    // Created for a notice too and merely hidden, so m_second is never null after construction.
    m_second = new QPushButton(QStringLiteral("NÃO"), frame.content);
    m_second->setObjectName(QStringLiteral("secondButton"));
    m_second->setVisible(!notice);
    for (QPushButton* b : {m_first, m_second})
        b->setMinimumWidth(110);
    connect(m_first, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("S")); });
    connect(m_second, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("N")); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_second);
    buttons->addStretch(1);
    buttons->addWidget(m_first);
    auto* contentLayout = new QVBoxLayout(frame.content);
    contentLayout->setContentsMargins(kContentMargin, 14, kContentMargin, 14);
    // The kind's icon, when the caller named one, left of the text: the text
    // then wraps in what is left of the width.
    int iconRoom = 0;
    auto* messageRow = new QHBoxLayout;
    messageRow->setSpacing(kContentMargin);
    if (kind != MessageKind::Plain) {
        auto* icon = new QLabel(frame.content);
        icon->setObjectName(QStringLiteral("messageIcon"));
        icon->setPixmap(style()->standardIcon(iconOf(kind), nullptr, this).pixmap(kIconSize, kIconSize));
        icon->setFixedSize(kIconSize, kIconSize);
        messageRow->addWidget(icon, 0, Qt::AlignTop);
        iconRoom = kIconSize + kContentMargin;
    }
    contentLayout->addLayout(messageRow);
    contentLayout->addStretch(1);
    contentLayout->addLayout(buttons);

    // The message sets the height: each line it wraps to is 21 pixels, and
    // the window grows with it up to the screen's height; a longer text
    // scrolls, so the buttons always stay on the screen.
    QString text = message;
    // The pair is replaced first; the other way round, each "\r\n" would turn into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_message->setText(text);
    // Applies the style sheet's font to the children before measuring; otherwise the count could
    // differ from what is painted later.
    ensurePolished();
    // 460 - 16 - 24 leaves 420 pixels for the text, or 376 beside an icon, which takes 32 + 12.
    int messageWidth = kWidth - 2 * kOuterMargin - 2 * kContentMargin - iconRoom;
    m_lines = area->lineCount(messageWidth);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // Room is left for the title bar a window manager puts above the window.
    const int screenHeight = shownOn ? shownOn->availableGeometry().height() - kTitleBarRoom : 0;
    // With 768 pixels available, 720 remain. Thirty lines need 30 * 21 + 166 = 796, so the text
    // scrolls and (720 - 166) / 21 gives 26 whole lines in a window 712 high. The first test skips
    // scrolling when no screen is known or it is too small for the fixed parts.
    if (screenHeight > kExtraHeight && m_lines * kLineHeight + kExtraHeight > screenHeight) {
        auto* scroll = new QScrollArea(frame.content);
        m_scroll = scroll;
        scroll->setObjectName(QStringLiteral("messageScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus); // the keys scroll it from the buttons
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        messageWidth -= bar;
        // Counted again because the narrower text may wrap into more lines. The bar is always
        // shown, so the width taken off for it is really used.
        m_lines = area->lineCount(messageWidth);
        const int shownLines = std::max(1, (screenHeight - kExtraHeight) / kLineHeight);
        m_message->setFixedSize(messageWidth, m_lines * kLineHeight);
        // The scroll area takes over the label and keeps the fixed size just given, since it is
        // not told to resize its widget.
        scroll->setWidget(m_message);
        scroll->verticalScrollBar()->setSingleStep(kLineHeight);
        scroll->setFixedSize(messageWidth + bar, shownLines * kLineHeight);
        messageRow->addWidget(scroll);
        setFixedSize(kWidth, shownLines * kLineHeight + kExtraHeight);
    } else {
        m_message->setFixedSize(messageWidth, m_lines * kLineHeight);
        messageRow->addWidget(m_message);
        setFixedSize(kWidth, m_lines * kLineHeight + kExtraHeight);
    }

    m_first->setDefault(true);
    m_first->setFocus();

    // Key preview: F3 reaches the window whichever control has the focus.
    installEventFilter(this);
    // Runs after the last child is created; a widget added later would not have its keys filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormMensagem::makeNoTheDefault()
{
    // A notice is left unchanged. isVisibleTo is used because the dialog is not shown yet, and
    // isVisible would be false even for a question.
    if (!m_second->isVisibleTo(this))
        return;
    m_first->setDefault(false);
    m_second->setDefault(true);
    m_second->setFocus();
    m_escapeAnswersNo = true;
}

// Both buttons end in accept(), so the result of exec() cannot tell yes from no; only m_answer
// can. It is set before the window closes.
void TFormMensagem::answerWith(const QString& answer)
{
    m_answer = answer;
    accept();
}

bool TFormMensagem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        m_first->click();
        return true;
    }
    // A text taller than the screen is read with the keys, whichever button has the focus.
    if (event->type() == QEvent::KeyPress && m_scroll) {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        // Returning true also keeps the arrows from moving the focus between the buttons. Other
        // keys, such as Tab and Enter, go on to the normal handling.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            return true;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormMensagem::keyPressEvent(QKeyEvent* event)
{
    // The window has no Esc action of its own: only its buttons answer, or
    // Esc the safe no of a question that has one.
    if (event->key() == Qt::Key_Escape) {
        // Taken here even when nothing is answered, because QDialog would otherwise close the
        // window on Esc.
        event->accept();
        if (m_escapeAnswersNo)
            m_second->click();
        return;
    }
    // Enter is left to QDialog, which presses the default button; this is how makeNoTheDefault
    // changes its answer.
    QDialog::keyPressEvent(event);
}

QString ShowMessageDialog(const QString& message, const QString& title, const QString& type, QWidget* parent)
{
    // The constructor takes the title before the message, the reverse of this function. Both are
    // QString, so a swap would compile.
    TFormMensagem form(title, message, type, parent ? parent : houseMainWindow());
    centreOnMainWindow(&form);
    form.exec();
    return form.answer();
}

void ShowMessage(MessageKind kind, const QString& message, QWidget* parent, const QString& title)
{
    TFormMensagem form(title, message, QStringLiteral("1"), parent ? parent : houseMainWindow(), kind);
    centreOnMainWindow(&form);
    form.exec();
}

bool AskDefaultNo(const QString& message, const QString& title, QWidget* parent)
{
    TFormMensagem form(title, message, QStringLiteral("2"), parent ? parent : houseMainWindow(),
                       MessageKind::Question);
    // Must come before exec(), which returns only once the question is closed. Closing the window
    // without a button also gives false, as the answer starts as "N".
    form.makeNoTheDefault();
    centreOnMainWindow(&form);
    form.exec();
    return form.answer() == QLatin1String("S");
}

// The cast finds the database error's own text through the base reference; what() of any other
// exception is read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::Error*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

bool outcomeUnknown(const std::exception& e)
{
    const auto* db = dynamic_cast<const fb::Error*>(&e);
    return db && db->commitOutcomeUnknown();
}

void ShowErrorDialog(const QString& sentence, const std::exception& e, QWidget* parent)
{
    // A sentence "Nothing was saved." with the error "disk full" shows two lines. With an empty
    // sentence, or an unknown commit outcome, only the error text is shown.
    const bool alone = sentence.isEmpty() || outcomeUnknown(e);
    ShowMessage(MessageKind::Error, alone ? errorText(e) : sentence + u'\n' + errorText(e), parent);
}

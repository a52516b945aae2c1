#include "pos/CommandPages.h"

#include "foundation/CommandIcons.h"
#include "platform/widgets/FlowLayout.h"
#include "platform/widgets/OnScreenKey.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

#include <cstdint>

using namespace fatura;

namespace pos {

namespace {

// Thirteen keys a row fit the page on a 1024-pixel screen.
constexpr int kKeysPerRow = 13;

const QString kKeypadPage = QStringLiteral("Teclado");

} // namespace

QString keyedCaption(const FaturaCommand& command)
{
    QString text = QString(command.caption).replace(u'\r', u'\n');
    if (command.mnemonic.isNull())
        return text;
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size() && at < 0; ++i)
        if (text[i].toUpper() == command.mnemonic && (i == 0 || !text[i - 1].isLetter()))
            at = i;
    if (at < 0)
        at = text.indexOf(command.mnemonic, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.insert(at, u'&');
    return text;
}

QPushButton* newCommandButton(const FaturaCommand& command, QWidget* parent)
{
    auto* b = named(new QPushButton(keyedCaption(command), parent), command.button);
    b->setAutoDefault(false);
    // Reached by Tab, never by a click: a click leaves the focus where the operator is typing.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void dressCommandButton(QPushButton* button, const FaturaCommand& command, bool onPage)
{
    button->setIcon(commandIcon(command.icon));
    // The page buttons have room for a large icon beside their three lines.
    button->setIconSize(onPage ? QSize(32, 32) : QSize(22, 22));
    if (command.button == QLatin1String("SpeedButton34"))
        button->setToolTip(QStringLiteral("Pesquisar produto pelo codigo ou nome"));
    else if (command.button == QLatin1String("SpeedButton2"))
        button->setToolTip(QStringLiteral("Alterar logo da empresa"));
}

std::optional<std::pair<int, int>> screenScaling(const QSize& screen)
{
    if (screen.width() == 1024 || screen.height() <= 0)
        return std::nullopt;
    // 1024 × height / 650, rounded half up.
    const std::int64_t height = screen.height();
    return std::make_pair(int((2 * 1024 * height + 650) / (2 * 650)), 1024);
}

CommandPage::CommandPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    // The buttons, with their icons, wrap to a second row on a narrow screen.
    auto* layout = new FlowLayout(this);
    for (const FaturaCommand& c : faturaCommands()) {
        if (c.page != title)
            continue;
        QPushButton* b = newCommandButton(c, this);
        layout->addWidget(b);
        dressCommandButton(b, c, /*onPage=*/true);
        const QString name = c.button;
        connect(b, &QPushButton::clicked, this, [this, name] { emit commandClicked(name); });
    }
}

CommandPageControl::CommandPageControl(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("cxPageControl1"));
    // Every page stays in sight: the column keeps the width of all six tabs.
    tabBar()->setUsesScrollButtons(false);
}

void CommandPageControl::addCommandPages()
{
    for (const QString& title : faturaPages()) {
        if (title == kKeypadPage)
            continue;
        auto* page = new CommandPage(title, this);
        addTab(page, title);
        connect(page, &CommandPage::commandClicked, this, &CommandPageControl::commandClicked);
    }
}

void CommandPageControl::addKeypadPage()
{
    // The on-screen keypad types into whatever field has the focus.
    addTab(new KeypadPage(this), kKeypadPage);
}

bool CommandPageControl::turn(int step)
{
    const int pages = count();
    QWidget* focus = QApplication::focusWidget();
    const bool onPage = focus && currentWidget()->isAncestorOf(focus);
    setCurrentIndex((currentIndex() + step + pages) % pages);
    if (!onPage && !(focus && !focus->isVisible()))
        return true;
    for (QPushButton* b : currentWidget()->findChildren<QPushButton*>())
        if ((b->focusPolicy() & Qt::TabFocus) && b->isEnabled()) {
            b->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

const std::vector<KeypadKey>& keypadKeys()
{
    static const std::vector<KeypadKey> keys = [] {
        std::vector<KeypadKey> k;
        for (char c = '0'; c <= '9'; ++c)
            k.push_back({QString(QLatin1Char(c)), Qt::Key_0 + (c - '0'), QString(QLatin1Char(c)), false});
        for (char c = 'A'; c <= 'Z'; ++c)
            k.push_back({QString(QLatin1Char(c)), Qt::Key_A + (c - 'A'), QString(QLatin1Char(c)), false});
        k.push_back({QStringLiteral(","), Qt::Key_Comma, QStringLiteral(","), false});
        k.push_back({QStringLiteral("."), Qt::Key_Period, QStringLiteral("."), false});
        k.push_back({QStringLiteral("*"), Qt::Key_Asterisk, QStringLiteral("*"), true});
        k.push_back({QStringLiteral("/"), Qt::Key_Slash, QStringLiteral("/"), true});
        k.push_back({QStringLiteral("\\"), Qt::Key_Backslash, QStringLiteral("\\"), false});
        k.push_back({QStringLiteral("Espaço"), Qt::Key_Space, QStringLiteral(" "), false});
        k.push_back({QStringLiteral("ENTER"), Qt::Key_Return, QStringLiteral("\r"), false});
        k.push_back({QStringLiteral("<---"), Qt::Key_Backspace, QString(), false});
        return k;
    }();
    return keys;
}

KeypadPage::KeypadPage(QWidget* parent) : QWidget(parent)
{
    auto* keypad = new QGridLayout(this);
    const auto& keys = keypadKeys();
    for (int i = 0; i < int(keys.size()); ++i) {
        auto* b = named(new QPushButton(keys[i].caption, this), QStringLiteral("Tecla%1").arg(i));
        b->setAutoDefault(false);
        makeOnScreenKey(b);
        // Narrow side padding: a row of keys must fit the page.
        b->setStyleSheet(QStringLiteral("padding-left: 4px; padding-right: 4px;"));
        keypad->addWidget(b, i / kKeysPerRow, i % kKeysPerRow);
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
    }
    // Keys of even width across the page, the rows kept together at the top.
    for (int column = 0; column < kKeysPerRow; ++column)
        keypad->setColumnStretch(column, 1);
    keypad->setRowStretch(keypad->rowCount(), 1);
}

void KeypadPage::press(int index)
{
    const KeypadKey& key = keypadKeys()[std::size_t(index)];
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    const Qt::KeyboardModifiers modifiers = key.numericKeypad ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key.key, modifiers, key.text);
    QApplication::sendEvent(target, &press);
    // The field may have moved the focus on Enter; the release goes where the press went.
    QKeyEvent release(QEvent::KeyRelease, key.key, modifiers, key.text);
    QApplication::sendEvent(target, &release);
}

} // namespace pos

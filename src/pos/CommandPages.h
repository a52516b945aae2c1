#pragma once

#include <QSize>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QPushButton;

namespace pos {

struct FaturaCommand;

// The caption as the button shows it: line breaks for "\r", and "&" before the
// mnemonic, at the first word that begins with it (else its first occurrence).
QString keyedCaption(const FaturaCommand& command);

// A command's button as a page or a panel of the billing screen shows it: the
// caption with its Alt letter, reached by Tab, never by a click.
QPushButton* newCommandButton(const FaturaCommand& command, QWidget* parent);
// The icon a command's button shows (large beside a page button's three lines) and its hint.
void dressCommandButton(QPushButton* button, const FaturaCommand& command, bool onPage);

// The billing screen's font scaling for a screen of that size: multiplier and
// divisor (the height against 650 pixels, over 1024), or nothing when the
// screen is 1024 pixels wide, the size the screen was laid out for.
std::optional<std::pair<int, int>> screenScaling(const QSize& screen);

// A page of the billing screen's commands ("Vendas", "Caixa", ...): its
// buttons in the table's order, wrapping to a second row on a narrow screen.
class CommandPage : public QWidget {
    Q_OBJECT
public:
    CommandPage(const QString& title, QWidget* parent);

signals:
    // A button was clicked; whether its command may run is the screen's to decide.
    void commandClicked(const QString& button);
};

// cxPageControl1: the billing screen's page control, a page of commands for
// each page of the table and the keypad last; every tab stays in sight.
class CommandPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit CommandPageControl(QWidget* parent);

    // The pages of commands, in the table's order.
    void addCommandPages();
    // "Teclado", the last page: added after every command's button of the
    // screen, it comes after them all on the Tab road.
    void addKeypadPage();
    // Ctrl+PageDown (1) and Ctrl+PageUp (-1), round the pages. A focus on the
    // page turned away, or out of sight, goes to the first button of the new
    // page; false when that page has none to take it.
    bool turn(int step);

signals:
    // A page's button was clicked; whether its command may run is the screen's to decide.
    void commandClicked(const QString& button);
};

// One key of the on-screen keypad: the key event it sends to the focused control.
struct KeypadKey {
    QString caption;
    int key = 0;  // Qt::Key
    QString text; // the character it types, empty for none
    bool numericKeypad = false;
};
const std::vector<KeypadKey>& keypadKeys();

// "Teclado": the on-screen keypad, typing into whatever control has the focus.
class KeypadPage : public QWidget {
    Q_OBJECT
public:
    explicit KeypadPage(QWidget* parent);

private:
    void press(int index);
};

} // namespace pos

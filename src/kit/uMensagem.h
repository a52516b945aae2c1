#pragma once

#include <QDialog>
#include <QString>

#include <exception>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The frame both house dialogs are built in: an outer panel with an 8-pixel
// margin, a 41-pixel title bar holding the caption, and the content below,
// in the house colours and rounded.
struct HouseDialogFrame {
    QFrame* outer = nullptr;
    QFrame* titleBar = nullptr;
    QLabel* caption = nullptr;
    QFrame* content = nullptr;
};
HouseDialogFrame buildHouseDialogFrame(QDialog* dialog, const QString& title);

// The main window when there is one, else the active window.
QWidget* houseMainWindow();
// Puts a dialog in the middle of the main window (of the screen when there is none).
void centreOnMainWindow(QWidget* dialog);

// What a message is, where the caller knows it: its box then shows that
// kind's icon beside the text. Plain messages show none.
enum class MessageKind { Plain, Information, Warning, Question, Error };

// The house message window: a notice with one button (type "1") or a yes/no
// question (any other type). F3 anywhere presses the first button; Esc does
// nothing. Never taller than the screen: a longer text scrolls (arrows,
// PgUp/PgDn, Home/End).
class TFormMensagem : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kLineHeight = 21;
    static constexpr int kExtraHeight = 166; // everything but the message lines

    static constexpr int kIconSize = 32;

    TFormMensagem(const QString& title, const QString& message, const QString& type, QWidget* parent = nullptr,
                  MessageKind kind = MessageKind::Plain);

    // A question whose safe answer is no: the second button takes the focus,
    // so Enter answers "N", and so does Esc. F3 still presses the first.
    void makeNoTheDefault();

    // "S" for the first button, "N" for the second.
    QString answer() const { return m_answer; }
    int messageLines() const { return m_lines; }
    MessageKind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answerWith(const QString& answer);

    QLabel* m_message = nullptr;
    QScrollArea* m_scroll = nullptr; // only for a text taller than the screen
    QPushButton* m_first = nullptr;
    QPushButton* m_second = nullptr;
    QString m_answer;
    int m_lines = 1;
    bool m_escapeAnswersNo = false;
    MessageKind m_kind = MessageKind::Plain;
};

// Shows the message window modally over the main window and returns "S" or
// "N". A notice answers "S".
QString ShowMessageDialog(const QString& message, const QString& title = QStringLiteral("ATENÇÃO"),
                          const QString& type = QStringLiteral("1"), QWidget* parent = nullptr);

// A notice of a known kind (information, warning, error) in the message window.
void ShowMessage(MessageKind kind, const QString& message, QWidget* parent = nullptr,
                 const QString& title = QStringLiteral("ATENÇÃO"));

// A yes/no question in the message window whose safe answer is no (Enter
// and Esc answer it); true when the user answered yes.
bool AskDefaultNo(const QString& message, const QString& title = QStringLiteral("ATENÇÃO"), QWidget* parent = nullptr);

// The engine's own message of a database error, else the exception's text.
QString errorText(const std::exception& e);
// A write whose commit lost its answer and could not be looked up: its own
// message says so, and no sentence saying the write failed goes before it.
bool outcomeUnknown(const std::exception& e);
// The house message window for a failure: what did not happen, a line break
// and why (the sentence may be empty: then only why).
void ShowErrorDialog(const QString& sentence, const std::exception& e, QWidget* parent = nullptr);

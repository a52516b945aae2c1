#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The house window that asks for one line of text. "SIM" answers with the
// text as typed; the title bar's close button (or Esc) answers with nothing.
class TFormMensInput : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 176;

    TFormMensInput(const QString& title, const QString& prompt, const QString& defaultText,
                   QWidget* parent = nullptr);

    QString answer() const { return m_answer; }

private:
    QString m_answer;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_confirm = nullptr;
};

// Shows the input window modally over the main window; returns the edit's
// text on "SIM", an empty text when the window is closed.
QString ShowInputDialog(const QString& title, const QString& prompt, const QString& defaultText = QString(),
                        QWidget* parent = nullptr);

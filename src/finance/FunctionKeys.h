#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// The function keys of the title windows (receivables, payables): F2 opens
// the desktop's calculator from anywhere in the program while the window is
// open, dialogs it opened included; a key bound to a button presses it, once
// and only while it can be pressed, when the window itself is in front (a
// search it opened is never opened again by its own key). All of it ends with
// the window.
class FunctionKeys : public QObject {
    Q_OBJECT
public:
    explicit FunctionKeys(QWidget* window);
    ~FunctionKeys() override;

    void press(const QKeySequence& key, QAbstractButton* button);

    // The calculator found on this computer; empty when none is installed.
    static QString calculatorProgram();
    // What F2 does; by default starts calculatorProgram() (nothing without one).
    void setCalculator(std::function<void()> open) { m_calculator = std::move(open); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stop();

    QWidget* m_window;
    std::function<void()> m_calculator;
    bool m_listening = false;
};

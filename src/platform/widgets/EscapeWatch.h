#pragma once

#include <QObject>

#include <functional>

// While a wait runs on the UI thread, the keyboard and the mouse reach no
// window; Esc is kept as the user's word to give the wait up (and `onEscape`
// is told at once). Watches from its construction to its end.
class EscapeWatch : public QObject {
public:
    explicit EscapeWatch(std::function<void()> onEscape = {});
    ~EscapeWatch() override;
    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onEscape;
    bool m_pressed = false;
};

#pragma once

#include <QObject>

#include <functional>

// While it lives, a wait holds the user's input: keys and clicks reach no
// window (they would act on a screen in the middle of the work), and Esc
// tells `onEscape`.
class EscapeWatch : public QObject {
public:
    explicit EscapeWatch(std::function<void()> onEscape);
    ~EscapeWatch() override;
    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onEscape;
    bool m_pressed = false;
};

#pragma once

#include <QPointer>
#include <QWidget>

// The way back to a refused field: the focus returns to it once the refusal's
// message is answered; meanwhile the fields the focus only passes through on
// its way were not really left, and a form asks passingThrough() before
// checking one.
class FieldReturn {
public:
    // On the next turn of the event loop: the focus on `field`, its text selected.
    void returnTo(QWidget* field);
    // The focus on `field` now, as by Tab, the fields crossed not counting as left.
    void moveTo(QWidget* field);
    // Whether leaving `field` is only a step on the way to another field.
    bool passingThrough(const QWidget* field) const { return m_to && field != m_to; }

private:
    QPointer<QWidget> m_to;
};

#pragma once

#include <QAbstractButton>

// A key of an on-screen keyboard types into the field that has the focus, so
// it must never take the focus itself; the mark tells the keyboard checks that
// it stays off the Tab road on purpose.
inline void makeOnScreenKey(QAbstractButton* key)
{
    key->setFocusPolicy(Qt::NoFocus);
    key->setProperty("onScreenKey", true);
}

inline bool isOnScreenKey(const QWidget* w)
{
    return w->property("onScreenKey").toBool();
}

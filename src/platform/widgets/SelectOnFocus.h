#pragma once

#include <QObject>

class QCoreApplication;
class QEvent;

// A one-line field that the program moves the focus to (a field's own Enter
// action, a step that sends the operator back to a field) selects its text, as
// one reached with Tab does, so what is typed next replaces it: the quantity
// "1" becomes the "3" typed after the code, not "13". A field clicked with the
// mouse, or one whose window comes back to the front, keeps its cursor.
// Installed once on the application.
class SelectOnFocusFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application unless it is there already.
SelectOnFocusFilter* InstallSelectOnFocus(QCoreApplication* app);

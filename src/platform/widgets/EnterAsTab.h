#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

// Enter (either key) in an entry field moves the focus to the next field, as
// staff type at the counter: code, Enter, quantity, Enter. Buttons, multi-line
// text and item views keep their own Enter. Installed once on the application.
class EnterAsTabFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application unless it is there already.
EnterAsTabFilter* InstallEnterAsTab(QCoreApplication* app);

// Turns the behaviour off (or back on) for a widget. Turned off on a form or
// a panel, it is off for every field inside it; set on a field itself, it
// wins over its form and over the kind of widget it is.
void SetEnterAsTab(QWidget* widget, bool enabled);

// Whether Enter in `widget` moves the focus on.
bool EnterAsTabApplies(const QWidget* widget);

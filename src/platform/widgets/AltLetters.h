#pragma once

#include <QObject>

class QCoreApplication;
class QEvent;

// An Alt letter is a command: it presses the control whose caption underlines
// it, or does nothing. A text field never takes it as the letter typed (Qt
// would insert the "S" of an Alt+S that no control of the window answers).
// A button's letter presses it at once, so the keys typed after it land where
// it leads. Installed once on the application.
class AltLettersFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application unless it is there already.
AltLettersFilter* InstallAltLettersTypeNothing(QCoreApplication* app);

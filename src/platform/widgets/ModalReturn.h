#pragma once

#include <QObject>

class QCoreApplication;
class QEvent;

// When a modal window closes, the modal window still open beneath it, else the
// window it was opened over, becomes the active window again, as a window
// manager would make it. Without one (a bare X server, the offscreen platform)
// no window would be active and the next key, a scanned code among them, would
// reach no field. The window that comes back keeps the field it had focused, or
// the one its code focuses right after the modal returns. Installed once on the
// application.
class ModalReturnFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application unless it is there already.
ModalReturnFilter* InstallModalReturn(QCoreApplication* app);

#include "platform/widgets/ModalReturn.h"

#include "platform/widgets/AppFilter.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

bool ModalReturnFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto* closed = static_cast<QWidget*>(watched);
    if (!closed->isWindow() || !closed->isModal())
        return false;
    QPointer<QWidget> opener = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
    // After the code that opened the modal has run on, so that a window it opens
    // next is not passed over, and the field it focuses is the one that gets the keys.
    QTimer::singleShot(0, this, [opener] {
        // The window system (or the user) has already given the keys to a window.
        if (QApplication::activeWindow())
            return;
        QWidget* next = QApplication::activeModalWidget();
        if (!next)
            next = opener;
        if (next && next->isVisible())
            next->activateWindow();
    });
    return false;
}

ModalReturnFilter* InstallModalReturn(QCoreApplication* app)
{
    return installAppFilterOnce<ModalReturnFilter>(app);
}

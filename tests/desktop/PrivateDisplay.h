#pragma once

#include "DesktopKit.h"

#include <QProcess>
#include <QString>

namespace desktop {

// A private X server on the first free display, gone with the object.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const ScreenSize& size);
    ~PrivateDisplay();
    // ":<number>", empty when no server came up.
    QString display() const { return m_display; }
    // What each try said when none came up.
    QString error() const { return m_error; }

private:
    QString start(const ScreenSize& size);
    void stopServer();

    QProcess m_server;
    QString m_display;
    QString m_error;
};

} // namespace desktop

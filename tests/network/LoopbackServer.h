#pragma once

#include "platform/firebird/Connection.h"

#include <QProcess>
#include <QString>

#include <string>

// The loopback server the network tests run against: its port and password
// come from the environment the server script sets.
namespace loopback {

inline QString env(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

inline QString password()
{
    return env("FB_TEST_PASSWORD", QStringLiteral("brintoval"));
}

// "127.0.0.1" on the standard port, "127.0.0.1/PORT" on another one.
inline QString address()
{
    const QString port = env("FB_TEST_PORT", QStringLiteral("3050"));
    return port == QLatin1String("3050") ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.1/") + port;
}

// A database file on the loopback server.
inline fb::ConnectionSettings settings(const QString& path)
{
    fb::ConnectionSettings s;
    s.database = address() + u':' + path;
    s.password = password();
    return s;
}

// Runs the server script with `action` ("stop", "start"): the server of this
// test run is the one it stops and starts. Its output, for a failure's message.
struct ScriptRun {
    bool ok = false;
    std::string output;
};
inline ScriptRun serverScript(const char* action)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {env("VENDIRO_FB_SERVER_SCRIPT"), QString::fromLatin1(action),
                                     env("VENDIRO_FB_SERVER_DIR")});
    const bool finished = p.waitForFinished(60000);
    return {finished && p.exitCode() == 0, p.readAll().toStdString()};
}

} // namespace loopback

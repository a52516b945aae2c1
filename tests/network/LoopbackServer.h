#pragma once

#include "platform/firebird/Connection.h"

#include <QString>

// The loopback server the network tests run against: its port and password
// come from the environment the server script sets.
namespace loopback {

inline QString env(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// A database file on the loopback server.
inline fb::ConnectionSettings settings(const QString& path)
{
    const QString port = env("FB_TEST_PORT", QStringLiteral("3050"));
    fb::ConnectionSettings s;
    s.database = (port == QLatin1String("3050") ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.1/") + port) +
                 u':' + path;
    s.password = env("FB_TEST_PASSWORD", QStringLiteral("brintoval"));
    return s;
}

} // namespace loopback

#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A folder removed with the test.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

fb::ConnectionSettings settingsFor(const QString& database);

// Copies of template databases built once per test process: a new main or
// local database as a first start creates it.
QString copyMainDatabase(const QString& targetPath);
QString copyLocalDatabase(const QString& targetPath);

// A database with no tables at all.
QString createEmptyDatabase(const QString& targetPath);

} // namespace testing_support

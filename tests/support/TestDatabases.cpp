/*
 * Gives a test its own database file. The main and local ones are copied from templates that the
 * first request in the process builds, since copying a file spares repeating the schema creation;
 * createEmptyDatabase goes straight to the engine instead. Failures while building or copying a
 * template are thrown as exceptions.
 */
#include "TestDatabases.h"

#include "store/SchemaUpgrade.h"

#include <QFile>

#include <stdexcept>

namespace testing_support {

TempDir::TempDir()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

fb::ConnectionSettings settingsFor(const QString& database)
{
    fb::ConnectionSettings s;
    s.database = database;
    s.password = QStringLiteral("brintoval");
    s.lockTimeoutSeconds = 1;
    return s;
}

namespace {

QTemporaryDir& templateDir()
{
    // Created on first use and kept until the process ends, when the folder and its templates are
    // removed.
    static QTemporaryDir dir;
    return dir;
}

QString copyTemplate(const QString& name, void (*create)(const fb::ConnectionSettings&, UpgradeReport*),
                     const QString& target)
{
    const QString source = templateDir().filePath(name);
    // The file's presence marks a template as built, so create is skipped on later calls.
    if (!QFile::exists(source)) {
        UpgradeReport report;
        create(settingsFor(source), &report);
        if (!report.ok())
            throw std::runtime_error(report.errors.join(QLatin1Char('\n')).toStdString());
    }
    // QFile::copy refuses to overwrite, so a file left at the target has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy the template database");
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return target;
}

} // namespace

QString copyMainDatabase(const QString& targetPath)
{
    return copyTemplate(QStringLiteral("main.fdb"), &createMainDatabase, targetPath);
}

QString copyLocalDatabase(const QString& targetPath)
{
    return copyTemplate(QStringLiteral("local.fdb"), &createLocalDatabase, targetPath);
}

QString createEmptyDatabase(const QString& targetPath)
{
    QFile::remove(targetPath);
    fb::Connection::createDatabase(settingsFor(targetPath));
    return targetPath;
}

} // namespace testing_support

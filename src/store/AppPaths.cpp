/*
 * Works out where an installation keeps its files. Settings, databases and the lock's name derive
 * from baseFolder(), which settles on a folder at its first call and keeps it in g_base. A
 * setBaseFolder call therefore belongs before the first path is asked for, or paths already handed
 * out point elsewhere.
 */
#include "store/AppPaths.h"

#include "platform/text/SettingsFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {
QString g_base;
QString g_program;
}

namespace apppaths {

QString resolveBaseFolder(const QStringList& arguments)
{
    // A "--base" that ends the command line has no folder after it and is passed over, leaving the
    // environment to decide.
    const qsizetype i = arguments.indexOf(QStringLiteral("--base"));
    if (i >= 0 && i + 1 < arguments.size())
        return QDir(arguments[i + 1]).absolutePath();
    const QString env = qEnvironmentVariable("VENDIRO_BASE");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QDir::home().filePath(QStringLiteral("Mirtuso"));
}

void setBaseFolder(const QString& folder)
{
    g_base = QDir(folder).absolutePath();
}

QString baseFolder()
{
    // Without an earlier setBaseFolder the empty list leaves only VENDIRO_BASE or the home folder
    // to choose from.
    if (g_base.isEmpty())
        g_base = resolveBaseFolder({});
    return g_base;
}

QString settingsFolder()
{
    return QDir(baseFolder()).filePath(QStringLiteral("vdados"));
}

QString imagesFolder()
{
    return QDir(settingsFolder()).filePath(QStringLiteral("imagens"));
}

QString settingsFile(const QString& name)
{
    return settingsPath(settingsFolder(), name);
}

QString programFolder()
{
    return g_program.isEmpty() ? QCoreApplication::applicationDirPath() : g_program;
}

void setProgramFolder(const QString& folder)
{
    g_program = folder;
}

QString terminalFileToRead()
{
    const QString inBase = terminalFileToWrite();
    if (QFileInfo::exists(inBase))
        return inBase;
    const QString besideProgram = settingsPath(programFolder(), QStringLiteral("terminal.ini"));
    // With neither file present the answer is the base folder's path, the one writing will create.
    return QFileInfo::exists(besideProgram) ? besideProgram : inBase;
}

QString terminalFileToWrite()
{
    return settingsPath(baseFolder(), QStringLiteral("terminal.ini"));
}

QString instanceLockPath()
{
    const QByteArray base = QFileInfo(baseFolder()).absoluteFilePath().toUtf8();
    // Hashing turns a path of whatever length and characters into 12 hex digits that fit in a file
    // name.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(base, QCryptographicHash::Sha1).toHex().left(12));
    return QDir::temp().filePath(QStringLiteral("InstanciaIniciadavendiro26-%1.lock").arg(tag));
}

QString mainDatabasePath()
{
    return settingsPath(settingsFolder(), QStringLiteral("VENDIRODB26.FDB"));
}

QString localDatabasePath()
{
    return settingsPath(settingsFolder(), QStringLiteral("VendiroLocal26.FDB"));
}

} // namespace apppaths

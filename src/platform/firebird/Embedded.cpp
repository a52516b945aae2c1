#include "platform/firebird/Embedded.h"

#include "platform/text/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fb {

QString engineFolder()
{
    const QString fromEnv = qEnvironmentVariable("VENDIRO_FIREBIRD_ENGINE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                                  "/usr/lib/firebird/3.0", "/opt/firebird"}) {
        if (QFileInfo::exists(QString::fromLatin1(candidate) + QStringLiteral("/plugins")))
            return QString::fromLatin1(candidate);
    }
    return {};
}

bool prepareEmbeddedEngine(const QString& folder, QString* error)
{
    const QString engine = engineFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1").arg(folder);
        return false;
    }
    const QStringList conf = {
        QStringLiteral("ServerMode = SuperClassic"),
        QStringLiteral("Providers = Engine12"),
        // SuperClassic gives each attachment its own page cache, 256 pages (2 MB)
        // by default. 2048 pages of 8 KB (16 MB) hold a register's ledger rows
        // and the indexes that lead to them; a larger cache made the attach
        // slower and the cash report on an old store no faster.
        QStringLiteral("DefaultDbCachePages = 2048"),
    };
    if (!writeSettingsFile(QDir(folder).filePath(QStringLiteral("firebird.conf")), conf, error))
        return false;
    for (const char* entry : {"plugins", "intl", "lib", "firebird.msg", "plugins.conf", "fbintl.conf"}) {
        const QString target = QDir(engine).filePath(QString::fromLatin1(entry));
        const QString link = QDir(folder).filePath(QString::fromLatin1(entry));
        if (!QFileInfo::exists(target))
            continue;
        const QFileInfo current(link);
        if (current.isSymLink() && current.symLinkTarget() == target)
            continue;
        QFile::remove(link);
        QFile::link(target, link);
    }
    qputenv("FIREBIRD", QFile::encodeName(QDir(folder).absolutePath()));
    return true;
}

} // namespace fb

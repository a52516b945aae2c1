/*
 * Reads and writes line-numbered settings files as whole files. Each read, even of a single line,
 * loads and decodes the file again, so nothing is cached between calls. A write replaces all
 * lines, so a caller changing one must pass the others too.
 */
#include "platform/text/SettingsFile.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString settingsPath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // An exact match wins; otherwise the first entry that differs only in case is taken.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

QStringList readSettingLines(const QString& path)
{
    return tryReadSettingLines(path).value_or(QStringList());
}

std::optional<QStringList> tryReadSettingLines(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return QStringList();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Splitting an empty file gives one empty string, which the last step removes, so it has no
    // lines.
    QStringList lines = decodeCp1252(file.readAll()).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReadSettingLine(const QString& path, int line, const QString& fallback)
{
    const QStringList lines = readSettingLines(path);
    if (line < 0 || line >= lines.size())
        return fallback;
    const QString v = lines[line].trimmed();
    return v.isEmpty() ? fallback : v;
}

bool writeSettingsFile(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray data;
    for (const QString& l : lines) {
        data += encodeCp1252(l);
        data += "\r\n";
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Until commit succeeds the old file stays as it was; a short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

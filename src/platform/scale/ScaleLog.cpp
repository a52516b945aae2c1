/*
 * Appends time-stamped lines to a text file that is opened by the first line written and stays
 * open until close() or a change of path.
 */
#include "platform/scale/ScaleLog.h"

#include "platform/scale/ScaleProtocol.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

void ScaleLog::setPath(const QString& path)
{
    if (path == m_path)
        return;
    // With the old file closed, the next line opens the new path.
    close();
    m_path = path;
}

void ScaleLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

QString ScaleLog::readable(const QByteArray& bytes)
{
    return readableReply(bytes).trimmed();
}

void ScaleLog::line(const QString& text)
{
    if (m_path.isEmpty())
        return;
    if (!m_file.isOpen()) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_file.setFileName(m_path);
        // The line is dropped; the next one tries to open again.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
    }
    const QString stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz")) + u' ' + text + u'\n';
    m_file.write(stamped.toUtf8());
    // Puts the line in the file while the program still runs.
    m_file.flush();
}

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The scale's protocol log: one time-stamped line per exchange, appended to a
// text file so that a technician can see what the scale really answered.
// Failing to write the log never stops a reading.
class ScaleLog {
public:
    void setPath(const QString& path); // empty: no log
    const QString& path() const { return m_path; }

    void sent(const QByteArray& bytes) { line(QStringLiteral("TX: ") + readable(bytes)); }
    void received(const QByteArray& bytes) { line(QStringLiteral("RX: ") + readable(bytes)); }
    void note(const QString& text) { line(text); }

    void close();

private:
    static QString readable(const QByteArray& bytes);
    void line(const QString& text);

    QString m_path;
    QFile m_file;
};

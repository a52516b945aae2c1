#pragma once

// Support for the print tests, header-only so both test executables use it:
// a private CUPS scheduler (its own configuration, spool and socket in a
// temporary folder; queues whose device is a socket on the loopback address
// with a listener in the test standing in for the printer), the text of a
// PDF, and golden files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <sys/stat.h>

namespace testing_support {

// Points this process's print-system calls at `server` (a socket path).
inline void pointCupsAt(const QString& server)
{
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    cupsSetServer(server.toLocal8Bit().constData());
}

// A print system with no printers at all: a socket nobody listens on.
inline void useNoPrintSystem()
{
    pointCupsAt(QDir::temp().filePath(QStringLiteral("vendiro-no-cups/none.sock")));
}

// The printer behind a socket:// queue: every job is one connection.
class PrinterListener {
public:
    PrinterListener() { m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString deviceUri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port()); }

    // The bytes of the next job the print system sends; empty when none comes
    // within the (generous) wait.
    QByteArray nextJob(int waitMs = 30000)
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(waitMs))
            return {};
        QTcpSocket* socket = m_server.nextPendingConnection();
        QByteArray data;
        while (socket->state() == QAbstractSocket::ConnectedState) {
            if (!socket->waitForReadyRead(waitMs))
                break;
            data += socket->readAll();
        }
        data += socket->readAll();
        socket->close();
        delete socket;
        return data;
    }

private:
    QTcpServer m_server;
};

struct CupsQueue {
    QString name;
    QString deviceUri;
    bool isDefault = false;
    bool stopped = false;
    bool accepting = true;
};

class PrivateCups {
public:
    explicit PrivateCups(const QList<CupsQueue>& queues)
    {
        const QString root = m_dir.path();
        // The scheduler's helpers run as the "lp" user and must reach the spool.
        ::chmod(QFile::encodeName(root).constData(), 0755);
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
                  .arg(root));
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("LogLevel warn\nListen %1\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socketPath()));
        QString printers;
        for (const CupsQueue& q : queues)
            printers += QStringLiteral("<%1 %2>\nDeviceURI %3\nState %4\nAccepting %5\n</%1>\n")
                            .arg(q.isDefault ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer"), q.name,
                                 q.deviceUri, q.stopped ? QStringLiteral("Stopped") : QStringLiteral("Idle"),
                                 q.accepting ? QStringLiteral("Yes") : QStringLiteral("No"));
        write(QStringLiteral("printers.conf"), printers);

        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                             {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty()) {
            m_error = QStringLiteral("cupsd is not installed");
            return;
        }
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), QDir(root).filePath(QStringLiteral("cupsd.conf")),
                                QStringLiteral("-s"), QDir(root).filePath(QStringLiteral("cups-files.conf"))});
        if (!m_process.waitForStarted(10000)) {
            m_error = QStringLiteral("cupsd did not start: ") + m_process.errorString();
            return;
        }
        for (int tries = 0; tries < 400; ++tries) {
            QLocalSocket probe;
            probe.connectToServer(socketPath());
            if (probe.waitForConnected(100)) {
                pointCupsAt(socketPath());
                return;
            }
            if (m_process.state() != QProcess::Running)
                break;
            QThread::msleep(25);
        }
        m_error = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(m_process.readAll()) + log();
    }

    ~PrivateCups()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        useNoPrintSystem();
    }

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString socketPath() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    void write(const QString& name, const QString& text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QTemporaryDir m_dir{QDir::temp().filePath(QStringLiteral("vcups-XXXXXX"))};
    QProcess m_process;
    QString m_error;
};

// The text of a PDF, page after page (form feeds between pages), as
// pdftotext reads it with the layout kept.
inline QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("doc.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("<cannot write>");
    file.write(pdf);
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The path of a test's source file from its __FILE__, which a compiler cache
// with a base folder makes relative to the build folder.
inline QString sourceFile(const char* file)
{
    const QString source = QString::fromUtf8(file);
    if (QFileInfo(source).isRelative() && !qEnvironmentVariableIsEmpty("VENDIRO_BUILD_DIR"))
        return QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR")).filePath(source);
    return source;
}

// The expected bytes kept in `golden/` beside the test file that asks.
// With VENDIRO_UPDATE_GOLDEN=1 the actual bytes are written there first, to
// refresh a golden file after a deliberate change of output.
inline QByteArray goldenFile(const char* testFile, const QString& name, const QByteArray& actual)
{
    const QString path = QFileInfo(sourceFile(testFile)).dir().filePath(QStringLiteral("golden/") + name);
    if (qEnvironmentVariable("VENDIRO_UPDATE_GOLDEN") == QLatin1String("1")) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no golden file ") + path.toUtf8() + '>';
}
#define GOLDEN(name, actual) ::testing_support::goldenFile(__FILE__, QStringLiteral(name), actual)

} // namespace testing_support

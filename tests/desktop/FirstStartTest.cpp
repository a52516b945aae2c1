// Two terminals of one computer set up together: the built program started
// twice at the same moment, each on a new base folder of its own, sharing the
// computer's temporary folder. Both make their folder and databases and reach
// the sign-in; a copy started again on a base folder already running is
// refused, and ends when asked. And two first starts on one new base folder
// (two sessions of the computer, each with its own temporary folder): one
// makes the databases, the other waits for it and opens them, and both sign in
// without a message.

#include "store/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

namespace {

constexpr int kFirstStartMs = 180000;

class FirstStart : public ::testing::Test {
protected:
    // `display` empty: no screen (Qt's offscreen platform); `tmp` the program's temporary folder.
    std::unique_ptr<QProcess> start(const QString& base, const QString& display = QString(),
                                    const QString& tmp = QStringLiteral("tmp"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The engine's lock folder stays the test's own, as for every journey (DesktopKit.cpp).
        for (const char* name : {"FIREBIRD", "FIREBIRD_TMP", "VENDIRO_BASE", "DISPLAY",
                                 "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER"})
            env.remove(QString::fromLatin1(name));
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        // One computer: one temporary folder for both, unless told otherwise.
        QDir().mkpath(m_dir.filePath(tmp));
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(tmp));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(qEnvironmentVariable("VENDIRO_APP"), {QStringLiteral("--base"), base});
        return p;
    }

    // A first start is over when the installation's kind is written, after both databases were made and opened.
    static bool finished(const QString& base)
    {
        const QString saved = apppaths::baseFolder();
        apppaths::setBaseFolder(base);
        const bool done = QFileInfo::exists(apppaths::mainDatabasePath())
                          && QFileInfo::exists(apppaths::localDatabasePath())
                          && QFileInfo::exists(apppaths::settingsFile(QStringLiteral("Instalacao.ini")));
        apppaths::setBaseFolder(saved);
        return done;
    }

    static void end(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    void SetUp() override
    {
        if (!QFileInfo::exists(qEnvironmentVariable("VENDIRO_APP")))
            FAIL() << "VENDIRO_APP (\"" << qPrintable(qEnvironmentVariable("VENDIRO_APP")) << "\") is not the built vendiro26";
        for (const char* d : {"tmp", "home", "runtime"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(d)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
};

TEST_F(FirstStart, TwoFirstStartsAtOnceOnTwoBaseFoldersBothFinish)
{
    const std::array<QString, 2> bases{m_dir.filePath(QStringLiteral("caixa1")), m_dir.filePath(QStringLiteral("caixa2"))};
    std::array<std::unique_ptr<QProcess>, 2> programs{start(bases[0]), start(bases[1])};
    for (auto& p : programs)
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
    QElapsedTimer clock;
    clock.start();
    while (!(finished(bases[0]) && finished(bases[1])) && clock.elapsed() < kFirstStartMs) {
        for (auto& p : programs)
            ASSERT_FALSE(p->waitForFinished(125)) << "a first start ended: " << p->readAll().toStdString();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(finished(bases[i])) << bases[i].toStdString() << " was not set up after "
                                        << clock.elapsed() / 1000 << " s";
        EXPECT_EQ(programs[i]->state(), QProcess::Running) << "at the sign-in";
    }

    // A second copy on a base folder in use is refused before it touches it, and goes when asked.
    const QString before = QDir(bases[0]).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',');
    std::unique_ptr<QProcess> again = start(bases[0]);
    ASSERT_TRUE(again->waitForStarted(10000));
    EXPECT_FALSE(again->waitForFinished(2000)) << "it waits on its refusal, on screen";
    again->terminate();
    EXPECT_TRUE(again->waitForFinished(10000)) << "a refused copy ends when asked";
    EXPECT_EQ(QDir(bases[0]).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u','), before);
    for (auto& p : programs)
        EXPECT_FALSE(p->waitForFinished(100)) << "both still at the sign-in";

    for (auto& p : programs) {
        end(*p);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
    end(*again);
}

// A private X server of 1024 × 768 for the test's own windows.
class PrivateX {
public:
    PrivateX()
    {
        // -noreset: a reset when the last xdotool leaves would drop a program still connecting.
        m_server.start(QStringLiteral("Xvfb"),
                       QStringLiteral("-displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24").split(u' '));
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 10000 && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~PrivateX()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
    QString display() const { return m_display; }

    // xdotool on this display; its output, or nothing when it failed (a search that found no window too).
    std::optional<QString> xdotool(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The first visible window of process `pid` whose name matches.
    QString window(qint64 pid, const QString& name) const
    {
        // --all: by default xdotool takes a window matching the name alone, whichever program's.
        const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(pid), QStringLiteral("--name"), name});
        return found ? found->section(u'\n', 0, 0) : QString();
    }

private:
    QProcess m_server;
    QString m_display;
};

TEST_F(FirstStart, TwoFirstStartsOnOneBaseFolderTakeTurnsAndBothSignInWithoutAMessage)
{
    PrivateX x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb gave no display";
    const QString base = m_dir.filePath(QStringLiteral("loja"));
    // Each with its own temporary folder: the one-copy guard does not keep the second out.
    std::array<std::unique_ptr<QProcess>, 2> programs{start(base, x.display(), QStringLiteral("tmp1")),
                                                      start(base, x.display(), QStringLiteral("tmp2"))};
    for (auto& p : programs)
        ASSERT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();

    // Each signs in as MASTER. The sign-in shows while the databases are opened:
    // both are waited for before any key, or the second's window would take the
    // first one's keys. A message of the opening (the second making or upgrading
    // what the first made) is looked for until the folder is whole.
    std::array<QString, 2> signIns;
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < programs.size(); ++i) {
        QProcess& p = *programs[i];
        while ((signIns[i] = x.window(p.processId(), QStringLiteral("^Acesso sistema"))).isEmpty() &&
               clock.elapsed() < kFirstStartMs)
            ASSERT_FALSE(p.waitForFinished(125)) << i << ": the start ended: " << p.readAll().toStdString();
        ASSERT_FALSE(signIns[i].isEmpty()) << i << ": no sign-in window after " << clock.elapsed() / 1000 << " s";
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        QProcess& p = *programs[i];
        SCOPED_TRACE(i);
        clock.restart();
        const QString& signIn = signIns[i];
        ASSERT_TRUE(x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), signIn}).has_value());
        for (const char* keys : {"type --delay 40 MASTER", "key --delay 40 Return", "type --delay 40 vendiro",
                                 "key --delay 40 Return"})
            ASSERT_TRUE(x.xdotool(QString::fromLatin1(keys).split(u' ')).has_value()) << keys;
        QString main;
        QString message;
        while ((main = x.window(p.processId(), QStringLiteral("Terminal de N\\. "))).isEmpty() &&
               (message = x.window(p.processId(), QStringLiteral("^ATENÇÃO"))).isEmpty() &&
               clock.elapsed() < kFirstStartMs)
            ASSERT_FALSE(p.waitForFinished(125)) << "the start ended: " << p.readAll().toStdString();
        EXPECT_TRUE(message.isEmpty()) << "a message box showed at the start";
        if (!message.isEmpty()) {
            const auto geometry = x.xdotool({QStringLiteral("getwindowgeometry"), message});
            ADD_FAILURE() << geometry.value_or(QString()).toStdString();
        }
        ASSERT_FALSE(main.isEmpty()) << "no main window after " << clock.elapsed() / 1000 << " s";
    }
    // The main window may show while the databases are still being opened: the
    // opening is over when the folder is whole, and no message showed meanwhile.
    clock.restart();
    QString message;
    while (!finished(base) && clock.elapsed() < kFirstStartMs) {
        for (auto& p : programs) {
            ASSERT_FALSE(p->waitForFinished(125)) << "a start ended: " << p->readAll().toStdString();
            if (message.isEmpty())
                message = x.window(p->processId(), QStringLiteral("^ATENÇÃO"));
        }
    }
    EXPECT_TRUE(finished(base)) << "the folder was not whole " << clock.elapsed() / 1000 << " s after both main windows";
    for (auto& p : programs)
        if (message.isEmpty())
            message = x.window(p->processId(), QStringLiteral("^ATENÇÃO"));
    EXPECT_TRUE(message.isEmpty()) << "a message box showed while the databases were opened: "
                                   << x.xdotool({QStringLiteral("getwindowgeometry"), message}).value_or(QString()).toStdString();

    for (auto& p : programs) {
        end(*p);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
}

} // namespace

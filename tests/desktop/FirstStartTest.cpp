// Two terminals of one computer set up together: the built program started
// twice at the same moment, each on a new base folder of its own, sharing the
// computer's temporary folder. Both make their folder and databases and reach
// the sign-in; a copy started again on a base folder already running is
// refused, and ends when asked.

#include "foundation/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace {

constexpr int kFirstStartMs = 180000;

class FirstStart : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start(const QString& base)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"FIREBIRD", "FIREBIRD_LOCK", "FIREBIRD_TMP", "VENDIRO_BASE", "DISPLAY",
                                 "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // One computer: one temporary folder for both.
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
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

} // namespace

// Two terminal processes write at the same time to one main database through
// the loopback server started by scripts/firebird-server.sh, each beside its
// own local database; nothing may be lost or stored twice.

#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kWritesPerTerminal = 200;

using loopback::env;
using loopback::password;

QString serverAddress()
{
    return loopback::address();
}

fb::ConnectionSettings settingsFor(const QString& database)
{
    fb::ConnectionSettings s;
    s.database = database;
    s.password = password();
    return s;
}

std::int64_t scalar(fb::Connection& db, const QString& sql, const fb::Params& params = {})
{
    const auto row = db.queryFirst(sql, params);
    return row ? row->at(0).toLongLong() : -1;
}

struct Terminal {
    int number = 0;
    QString base;
    std::unique_ptr<QProcess> process;
    QByteArray output;
};

class TwoTerminals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_driver = env("VENDIRO_TERMINAL_DRIVER");
        ASSERT_TRUE(QFile::exists(m_driver)) << "VENDIRO_TERMINAL_DRIVER does not name the terminal driver";

        // Made through the server: the engine in this process never opens the file itself.
        QDir().mkpath(m_dir.filePath(QStringLiteral("shared")));
        m_mainFile = m_dir.filePath(QStringLiteral("shared/VENDIRODB26.FDB"));
        UpgradeReport report;
        createMainDatabase(settingsFor(remote(m_mainFile)), &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();

        // Held open for the whole test, so the terminals' first attaches find the database open.
        m_main.setSettings(settingsFor(remote(m_mainFile)));
        m_main.connect();
    }

    QString remote(const QString& path) const { return serverAddress() + u':' + path; }

    // A terminal's base folder whose main database file is the one shared file.
    QString prepareBase(int number)
    {
        const QString base = m_dir.filePath(QStringLiteral("terminal%1").arg(number, 2, 10, QLatin1Char('0')));
        QDir().mkpath(base + QStringLiteral("/vdados"));
        const QString link = base + QStringLiteral("/vdados/VENDIRODB26.FDB");
        EXPECT_TRUE(QFile::link(m_mainFile, link)) << "cannot link " << link.toStdString();
        return base;
    }

    void launch(Terminal& t)
    {
        t.process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The engine's lock folder stays the test's own (tests/CMakeLists.txt): a terminal killed here
        // can hold nothing of another test's.
        for (const char* name : {"FIREBIRD", "FIREBIRD_TMP"})
            environment.remove(QString::fromLatin1(name));
        t.process->setProcessEnvironment(environment);
        t.process->setProcessChannelMode(QProcess::SeparateChannels);
        t.process->start(m_driver, {QStringLiteral("--base"), t.base, QStringLiteral("--terminal"),
                                    QString::number(t.number), QStringLiteral("--count"),
                                    QString::number(kWritesPerTerminal), QStringLiteral("--server"), serverAddress(),
                                    QStringLiteral("--password"), password(), QStringLiteral("--wait-for-go")});
    }

    // True once the terminal said "ready"; false when it ended first.
    static bool waitReady(Terminal& t)
    {
        if (!t.process->waitForStarted(-1))
            return false;
        while (!t.output.contains("ready\n")) {
            if (!t.process->waitForReadyRead(-1))
                return false;
            t.output += t.process->readAllStandardOutput();
        }
        return true;
    }

    static QString describe(Terminal& t)
    {
        t.output += t.process->readAllStandardOutput();
        return QStringLiteral("terminal %1 (exit %2):\n%3%4")
            .arg(t.number)
            .arg(t.process->exitCode())
            .arg(QString::fromLocal8Bit(t.output), QString::fromLocal8Bit(t.process->readAllStandardError()));
    }

    QTemporaryDir m_dir;
    QString m_driver;
    QString m_mainFile;
    fb::Connection m_main;
};

TEST_F(TwoTerminals, WritingAtOnceThroughTheServerLosesAndDuplicatesNothing)
{
    Terminal terminals[2];
    for (int i = 0; i < 2; ++i) {
        terminals[i].number = i + 1;
        terminals[i].base = prepareBase(i + 1);
        launch(terminals[i]);
    }
    for (Terminal& t : terminals)
        ASSERT_TRUE(waitReady(t)) << describe(t).toStdString();
    // Both are connected; let them loose together.
    for (Terminal& t : terminals) {
        t.process->write("go\n");
        t.process->waitForBytesWritten(-1);
    }
    for (Terminal& t : terminals) {
        t.process->waitForFinished(-1);
        const QString report = describe(t);
        EXPECT_EQ(t.process->exitStatus(), QProcess::NormalExit) << report.toStdString();
        EXPECT_EQ(t.process->exitCode(), 0) << report.toStdString();
        std::cout << t.output.constData();
    }

    const int total = 2 * kWritesPerTerminal;
    // Their writes interleave, or this proved nothing about two terminals at once.
    std::vector<int> order;
    m_main.forEach(QStringLiteral("SELECT TERMINAL FROM SANGRIA ORDER BY ID"), {},
                   [&](const fb::Row& r) { order.push_back(r.at(0).toInt()); });
    int turns = 0;
    for (size_t i = 1; i < order.size(); ++i)
        turns += order[i] != order[i - 1];
    EXPECT_GE(turns, 2) << "the terminals wrote one after the other";

    // Keyed by generator: every row stored once, under its own key.
    EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT COUNT(*) FROM SANGRIA")), total);
    EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM SANGRIA")), total);
    for (const Terminal& t : terminals)
        EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT COUNT(*) FROM SANGRIA WHERE TERMINAL = :T"),
                         {{QStringLiteral("T"), t.number}}),
                  kWritesPerTerminal)
            << "terminal " << t.number;

    // "Highest code plus one": after the consumer 1 a new database starts with,
    // the codes are exactly 2..2K+1, none twice, none skipped.
    std::set<std::int64_t> codes;
    int rows = 0;
    m_main.forEach(QStringLiteral("SELECT CODIGO FROM CLIENTES"), {}, [&](const fb::Row& r) {
        ++rows;
        codes.insert(r.at(0).toLongLong());
    });
    EXPECT_EQ(rows, total + 1);
    ASSERT_EQ(int(codes.size()), total + 1);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), total + 1);
    for (const Terminal& t : terminals)
        EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME STARTING WITH :P"),
                         {{QStringLiteral("P"), QStringLiteral("CLIENTE %1/").arg(t.number)}}),
                  kWritesPerTerminal)
            << "terminal " << t.number;

    // The shared counter saw every increment.
    EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
    EXPECT_EQ(scalar(m_main, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), total);

    // Each local database counted its own terminal's writes and nothing else.
    m_main.disconnect();
    for (const Terminal& t : terminals) {
        fb::Connection local(settingsFor(t.base + QStringLiteral("/vdados/VendiroLocal26.FDB")));
        EXPECT_EQ(scalar(local, QStringLiteral("SELECT COUNT(*) FROM CONTCAIXA")), 1) << "terminal " << t.number;
        EXPECT_EQ(scalar(local, QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")), kWritesPerTerminal)
            << "terminal " << t.number;
    }
}

// Runs the test server script on the server this test run started.
void restartServer()
{
    for (const char* action : {"stop", "start"}) {
        const loopback::ScriptRun run = loopback::serverScript(action);
        ASSERT_TRUE(run.ok) << run.output;
    }
}

struct SaleReport {
    qint64 at = 0; // the terminal's own clock, in milliseconds
    QString outcome;
    std::int64_t nota = 0;
};

// Lets the terminals sell for a while, keeping their pipes drained.
void sellFor(Terminal* terminals, int count, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        for (int i = 0; i < count; ++i) {
            terminals[i].process->waitForReadyRead(20);
            terminals[i].output += terminals[i].process->readAllStandardOutput();
        }
    }
}

std::vector<SaleReport> reports(const QByteArray& output, qsizetype from = 0, qsizetype to = -1)
{
    std::vector<SaleReport> out;
    for (const QByteArray& line : output.mid(from, to < 0 ? -1 : to - from).split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 3 && (f[1] == "concluded" || f[1] == "failed" || f[1] == "unknown"))
            out.push_back({f[0].toLongLong(), QString::fromLatin1(f[1]), f[2].toLongLong()});
    }
    return out;
}

// Two terminals sell while the server is stopped and started twice: every sale
// a terminal called concluded is stored, every one it called failed is not,
// and both go on selling after each restart without being restarted.
TEST_F(TwoTerminals, SellingThroughTwoServerRestartsEverySaleIsWhereItsTerminalSaidItIs)
{
    const QString seller = env("VENDIRO_SELLER_DRIVER");
    ASSERT_TRUE(QFile::exists(seller)) << "VENDIRO_SELLER_DRIVER does not name the selling terminal";
    Terminal terminals[2];
    for (int i = 0; i < 2; ++i) {
        Terminal& t = terminals[i];
        t.number = i + 1;
        t.base = prepareBase(i + 1);
        t.process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The engine's lock folder stays the test's own (tests/CMakeLists.txt): a terminal killed here
        // can hold nothing of another test's.
        for (const char* name : {"FIREBIRD", "FIREBIRD_TMP"})
            environment.remove(QString::fromLatin1(name));
        t.process->setProcessEnvironment(environment);
        t.process->start(seller, {QStringLiteral("--base"), t.base, QStringLiteral("--terminal"),
                                  QString::number(t.number), QStringLiteral("--server"), serverAddress(),
                                  QStringLiteral("--password"), password()});
    }
    for (Terminal& t : terminals)
        ASSERT_TRUE(waitReady(t)) << describe(t).toStdString();
    m_main.disconnect();

    sellFor(terminals, 2, 1500);
    qsizetype afterRestart[2][2];
    for (int restart = 0; restart < 2; ++restart) {
        restartServer();
        for (int i = 0; i < 2; ++i)
            afterRestart[restart][i] = terminals[i].output.size();
        // A slow machine may take the whole reconnect wait: sell until both
        // terminals concluded a sale after this restart, within a generous bound.
        QElapsedTimer clock;
        clock.start();
        const auto soldSince = [&](int i) {
            for (const SaleReport& r : reports(terminals[i].output, afterRestart[restart][i]))
                if (r.outcome == QLatin1String("concluded"))
                    return true;
            return false;
        };
        do
            sellFor(terminals, 2, 500);
        while (clock.elapsed() < 2500 || ((!soldSince(0) || !soldSince(1)) && clock.elapsed() < 90000));
    }
    for (Terminal& t : terminals) {
        t.process->write("stop\n");
        t.process->waitForBytesWritten(-1);
    }
    for (Terminal& t : terminals) {
        while (!t.process->waitForFinished(50))
            t.output += t.process->readAllStandardOutput();
        t.output += t.process->readAllStandardOutput();
        ASSERT_EQ(t.process->exitCode(), 0) << describe(t).toStdString();
    }

    int attempted = 0, concluded = 0, failed = 0, unknown = 0, found = 0;
    for (Terminal& t : terminals) {
        std::set<std::int64_t> seen;
        qint64 last = 0, longestWait = 0;
        for (const SaleReport& r : reports(t.output)) {
            ++attempted;
            EXPECT_TRUE(seen.insert(r.nota).second) << "sale " << r.nota << " reported twice";
            const bool stored = scalar(m_main,
                                       QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE NOTA = :N AND CAIXA = 1 "
                                                      "AND TERMINAL = :T"),
                                       {{QStringLiteral("N"), r.nota}, {QStringLiteral("T"), t.number}}) == 1;
            found += stored;
            if (r.outcome == QLatin1String("concluded")) {
                ++concluded;
                EXPECT_TRUE(stored) << "terminal " << t.number << " said sale " << r.nota << " was concluded";
                longestWait = std::max(longestWait, r.at - last);
                last = r.at;
            } else if (r.outcome == QLatin1String("failed")) {
                ++failed;
                EXPECT_FALSE(stored) << "terminal " << t.number << " said sale " << r.nota << " failed";
            } else {
                ++unknown;
            }
        }
        for (int restart = 0; restart < 2; ++restart) {
            int sold = 0;
            const qsizetype to = restart == 0 ? afterRestart[1][t.number - 1] : -1;
            for (const SaleReport& r : reports(t.output, afterRestart[restart][t.number - 1], to))
                sold += r.outcome == QLatin1String("concluded");
            EXPECT_GT(sold, 0) << "terminal " << t.number << " sold nothing after restart " << restart + 1;
        }
        std::cout << "terminal " << t.number << ": longest wait between two concluded sales " << longestWait
                  << " ms" << std::endl
                  << t.process->readAllStandardError().constData();
    }
    std::cout << attempted << " sales attempted, " << concluded << " reported concluded, " << failed
              << " reported failed, " << unknown << " reported unknown, " << found << " found in the database"
              << std::endl;
    EXPECT_GT(concluded, 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Remote attaches need the default client configuration, not a private embedded one.
    qunsetenv("FIREBIRD");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

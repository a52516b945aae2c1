// A connection outlives a restart of the server: the lost attachment is
// dropped, a new one is made on the next use, and a transaction never runs
// half on one attachment and half on the next.

#include "foundation/SchemaUpgrade.h"
#include "platform/firebird/Connection.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

QString env(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

QString serverAddress()
{
    const QString port = env("FB_TEST_PORT", QStringLiteral("3050"));
    return port == QLatin1String("3050") ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.1/") + port;
}

// Runs the test server script; the server of this test run is the one it stops and starts.
void server(const char* action)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {env("VENDIRO_FB_SERVER_SCRIPT"), QString::fromLatin1(action),
                                     env("VENDIRO_FB_SERVER_DIR")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(env("VENDIRO_FB_SERVER_SCRIPT").isEmpty());
        ASSERT_TRUE(m_dir.isValid());
        m_settings.database = serverAddress() + u':' + m_dir.filePath(QStringLiteral("VENDIRODB26.FDB"));
        m_settings.password = env("FB_TEST_PASSWORD", QStringLiteral("brintoval"));
        m_settings.reconnectWaitSeconds = 20;
        UpgradeReport report;
        createMainDatabase(m_settings, &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
        fb::setReconnectObserver([this](bool waiting) { m_waits.push_back(waiting); });
    }
    void TearDown() override { fb::setReconnectObserver({}); }

    std::int64_t count(fb::Connection& db)
    {
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM SANGRIA"))->at(0).toLongLong();
    }
    static void insert(fb::Transaction& t, const QString& history)
    {
        t.execute(QStringLiteral("INSERT INTO SANGRIA (ID, HISTORICO, TERMINAL) VALUES (GEN_ID(SANGRIA, 1), :H, 1)"),
                  {{QStringLiteral("H"), history}});
    }

    QTemporaryDir m_dir;
    fb::ConnectionSettings m_settings;
    std::vector<bool> m_waits;
};

TEST_F(ServerRestart, TheConnectionAttachesAgainOnItsNextUseAndSaysItWaited)
{
    fb::Connection db(m_settings);
    EXPECT_EQ(count(db), 0);
    server("stop");
    server("start");
    EXPECT_EQ(count(db), 0) << "the next statement runs on a new attachment";
    EXPECT_TRUE(db.isConnected());
    ASSERT_FALSE(m_waits.empty());
    EXPECT_TRUE(m_waits.front());
    EXPECT_FALSE(m_waits.back()) << "the wait is over";
    // And a restart while nobody uses it changes nothing for the next write.
    server("stop");
    server("start");
    db.inTransaction([](fb::Transaction& t) { insert(t, QStringLiteral("depois")); });
    EXPECT_EQ(count(db), 1);
}

TEST_F(ServerRestart, AWriteCutByTheRestartIsRunWholeOnTheNewAttachment)
{
    fb::Connection db(m_settings);
    int runs = 0;
    db.inTransaction([&](fb::Transaction& t) {
        ++runs;
        insert(t, QStringLiteral("primeira"));
        if (runs == 1) {
            server("stop");
            server("start");
        }
        insert(t, QStringLiteral("segunda"));
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(count(db), 2) << "the first run's row went with its attachment";
}

TEST_F(ServerRestart, ATransactionOfTheLostAttachmentIsNeverUsedOnTheNextOne)
{
    fb::Connection db(m_settings);
    fb::Transaction t = db.begin();
    insert(t, QStringLiteral("perdida"));
    server("stop");
    server("start");
    try {
        insert(t, QStringLiteral("metade"));
        FAIL() << "a statement ran on a lost transaction";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
    }
    EXPECT_EQ(count(db), 0) << "a new attachment, and nothing of the lost transaction";
    EXPECT_THROW(insert(t, QStringLiteral("de novo")), fb::Error);
    EXPECT_THROW(t.commit(), fb::Error);
    EXPECT_EQ(count(db), 0);
}

TEST_F(ServerRestart, AServerThatStaysDownEndsTheWaitWithItsError)
{
    fb::Connection db(m_settings);
    EXPECT_EQ(count(db), 0);
    db.disconnect();
    fb::ConnectionSettings quick = m_settings;
    quick.reconnectWaitSeconds = 1;
    fb::Connection other(quick);
    EXPECT_EQ(count(other), 0);
    server("stop");
    try {
        count(other);
        ADD_FAILURE() << "read with the server down";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isUnreachable() || e.isConnectionLost()) << e.message().toStdString();
    }
    server("start");
    EXPECT_EQ(count(other), 0) << "the next use after the server is back attaches";
}

} // namespace

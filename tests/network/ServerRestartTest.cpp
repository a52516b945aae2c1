// A connection outlives a restart of the server: the lost attachment is
// dropped, a new one is made on the next use, and a transaction never runs
// half on one attachment and half on the next.

#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// Stops and starts a real server through a script and checks what a connection and its
// transactions do across the gap. The fixture gives each test a fresh database and records the
// reconnect observer's calls; the tests then use a single table, inserting rows and counting them
// to see which transactions survived. The assertion in this helper ends only the helper, so a
// failed script marks the test as failed but lets its next lines run.
void server(const char* action)
{
    const loopback::ScriptRun run = loopback::serverScript(action);
    ASSERT_TRUE(run.ok) << run.output;
}

class ServerRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(loopback::env("VENDIRO_FB_SERVER_SCRIPT").isEmpty());
        ASSERT_TRUE(m_dir.isValid());
        m_settings = loopback::settings(m_dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
        m_settings.reconnectWaitSeconds = 20;
        UpgradeReport report;
        createMainDatabase(m_settings, &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
        // Registered after the database is made. The callback holds this fixture's address, so
        // TearDown has to clear it before the fixture is destroyed.
        fb::setReconnectObserver([this](bool waiting) { m_waits.push_back(waiting); });
    }
    void TearDown() override { fb::setReconnectObserver({}); }

    std::int64_t count(fb::Connection& db)
    {
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM SANGRIA"))->at(0).toLongLong();
    }
    static void insert(fb::Transaction& t, const QString& history)
    {
        // The ID comes from a generator, which a rollback does not turn back, so the tests count
        // rows instead of expecting particular IDs.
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
    // Fatal on purpose: front() and back() on an empty vector are undefined.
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
        // Only the first run restarts the server. The second insert then fails, the whole lambda
        // runs again with runs at 2, and both rows are written: 2 rows, where resuming halfway
        // would leave 1.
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
    // Begun by hand, without inTransaction, so no lambda exists to run again and the error reaches
    // the test.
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
    // The count above has already attached db again, so this shows the old transaction stays dead
    // even with a working connection beneath it.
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
    // One second in place of the fixture's 20 keeps the expected failure short.
    quick.reconnectWaitSeconds = 1;
    fb::Connection other(quick);
    EXPECT_EQ(count(other), 0);
    server("stop");
    try {
        count(other);
        // Not fatal, so the server is still started again below.
        ADD_FAILURE() << "read with the server down";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isUnreachable() || e.isConnectionLost()) << e.message().toStdString();
    }
    server("start");
    EXPECT_EQ(count(other), 0) << "the next use after the server is back attaches";
}

} // namespace

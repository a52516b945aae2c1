/*
 * Starts TLogon against a temporary base folder and checks which databases it makes, opens or
 * leaves alone. The fixture points the application's paths at that folder and collects what TLogon
 * reports through its two callbacks. A test may then put databases or settings files in place
 * before it calls DataModuleCreate, and afterwards compares the StartResult, the collected reports
 * and the rows read back over the two connections, Conecta and ConLocal. The order matters: the
 * base folder and anything the start should find must be there before DataModuleCreate runs.
 */
#include "foundation/Login.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <latch>
#include <thread>

using namespace testing_support;

namespace {

// Each row of `sql` as its columns joined by "|".
QStringList rowsOf(fb::Connection& db, const QString& sql)
{
    // Firebird pads CHAR columns with blanks, so each value is trimmed before it is compared with
    // text such as "1|CONSUMIDOR". A query without rows gives an empty list, which lets a test use
    // isEmpty() for "no rows".
    QStringList out;
    for (const fb::Row& r : db.query(sql)) {
        QStringList cols;
        for (int i = 0; i < r.size(); ++i)
            cols << r.at(i).toString().trimmed();
        out << cols.join(u'|');
    }
    return out;
}

// First start of a single-computer installation on an empty base folder.
class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
        logon.onError = [this](const QString& m) { errors << m; };
        // The answer is read from abortOnFailure when the callback runs, not when it is installed,
        // so a test can still choose it after SetUp: true ends the start as Aborted, false lets it
        // go on with the files on this computer.
        logon.onServerUnreachable = [this](const QString& server, const fb::Error&) {
            unreachable << server;
            return abortOnFailure;
        };
    }

    // Declared before logon and therefore destroyed after it, so the folder object outlives the
    // connections to the databases inside it.
    TempDir dir;
    TLogon logon;
    QStringList errors;
    QStringList unreachable;
    bool abortOnFailure = false;
};

TEST_F(FirstStart, CreatesBothDatabasesAndASecondStartChangesNothing)
{
    ASSERT_EQ(logon.DataModuleCreate(), TLogon::StartResult::Connected) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("loja/vdados/VENDIRODB26.FDB"))));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("loja/vdados/VendiroLocal26.FDB"))));
    EXPECT_TRUE(logon.ServerAddress.isEmpty());
    // A database that was just made already has the current structure, so no upgrade step may have
    // run on it.
    EXPECT_TRUE(logon.mainUpgrade.executed.isEmpty());

    const auto company = logon.Conecta.query(QStringLiteral("select count(*) from EMPRESA")).front().at(0).toInt();
    const auto ids = logon.Conecta.query(QStringLiteral("select count(*) from GERAID")).front().at(0).toInt();
    const auto masters = logon.Conecta.query(QStringLiteral("select count(*) from MIRTUSO where MASTER = 'S'")).front().at(0).toInt();
    const auto local = logon.ConLocal.query(QStringLiteral("select CAIXA, NUMEDADOR from CONTCAIXA"));
    EXPECT_EQ(company, 1);
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(masters, 1);
    // Stops the test when the row is not there, since the lines below index local[0].
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0][QStringLiteral("CAIXA")].toInt(), 0);
    EXPECT_EQ(local[0][QStringLiteral("NUMEDADOR")].toInt(), 0);
    // The billing screen's defaults, so that the new store can sell at once.
    EXPECT_EQ(rowsOf(logon.Conecta, QStringLiteral("select CODIGO, NOME from CLIENTES")),
              QStringList{QStringLiteral("1|CONSUMIDOR")});
    EXPECT_EQ(rowsOf(logon.Conecta, QStringLiteral("select CD, NOME, BX from FORMAPAGA")),
              QStringList{QStringLiteral("1|DINHEIRO|S")});
    // The first session ends before the second TLogon opens the same files, so the second start
    // works on what the first one left behind.
    logon.LogonClose();

    TLogon again;
    // Reports go into the same list as those of logon, so the isEmpty() check below covers both
    // starts.
    again.onError = [this](const QString& m) { errors << m; };
    ASSERT_EQ(again.DataModuleCreate(), TLogon::StartResult::Connected);
    EXPECT_TRUE(again.mainUpgrade.executed.isEmpty()) << again.mainUpgrade.executed.join(u'\n').toStdString();
    EXPECT_TRUE(again.localUpgrade.executed.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(again.Conecta.query(QStringLiteral("select count(*) from MIRTUSO")).front().at(0).toInt(), 1);
    EXPECT_EQ(rowsOf(again.Conecta, QStringLiteral("select CODIGO, NOME from CLIENTES")),
              QStringList{QStringLiteral("1|CONSUMIDOR")});
    EXPECT_EQ(rowsOf(again.Conecta, QStringLiteral("select CD, NOME, BX from FORMAPAGA")),
              QStringList{QStringLiteral("1|DINHEIRO|S")});
}

TEST_F(FirstStart, AStoresExistingDatabaseGetsNoSaleDefaults)
{
    // A store that removed the consumer and sells only by card: its database is left as it is.
    QDir().mkpath(dir.file(QStringLiteral("loja/vdados")));
    {
        // This connection lives only in the inner block, so it is gone before DataModuleCreate
        // opens the same file.
        fb::Connection existing(settingsFor(copyMainDatabase(apppaths::mainDatabasePath())));
        existing.execute(QStringLiteral("DELETE FROM CLIENTES"));
        // The new values differ from the default row 1|DINHEIRO|S in every column, so a default
        // written by the start, as an extra row or over this one, would show in the comparison
        // below.
        existing.execute(QStringLiteral("UPDATE FORMAPAGA SET CD = 3, NOME = 'CARTAO', BX = 'N'"));
    }
    ASSERT_EQ(logon.DataModuleCreate(), TLogon::StartResult::Connected) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(rowsOf(logon.Conecta, QStringLiteral("select CODIGO, NOME from CLIENTES")).isEmpty());
    EXPECT_EQ(rowsOf(logon.Conecta, QStringLiteral("select CD, NOME, BX from FORMAPAGA")),
              QStringList{QStringLiteral("3|CARTAO|N")});
}

// Two starts on one new base folder at the same moment: one makes the
// databases, the other waits its turn and opens them; neither reports
// anything, and the store's first rows are there once.
TEST_F(FirstStart, TwoStartsAtOnceOnOneNewBaseFolderTakeTurns)
{
    TLogon other;
    QStringList otherErrors;
    other.onError = [&otherErrors](const QString& m) { otherErrors << m; };
    // Both begin as Failed, so only a start that really returned Connected passes. Each thread
    // writes its own element and the array is read after join(), so it needs no lock.
    TLogon::StartResult results[2] = {TLogon::StartResult::Failed, TLogon::StartResult::Failed};
    // Holds whichever thread arrives first until the other is there too; otherwise the time taken
    // to create the second thread would give logon a head start.
    std::latch ready(2);
    std::thread second([&] {
        ready.arrive_and_wait();
        results[1] = other.DataModuleCreate();
    });
    ready.arrive_and_wait();
    results[0] = logon.DataModuleCreate();
    // Has to come before the checks, because the second thread may write results[1], otherErrors
    // and other until it has ended.
    second.join();

    EXPECT_EQ(results[0], TLogon::StartResult::Connected);
    EXPECT_EQ(results[1], TLogon::StartResult::Connected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').left(2000).toStdString();
    EXPECT_TRUE(otherErrors.isEmpty()) << otherErrors.join(u'\n').left(2000).toStdString();
    // Which start wins is left open. The two flags only have to differ, and they then decide which
    // object is examined as the later one.
    EXPECT_NE(logon.createdMainDatabase, other.createdMainDatabase) << "exactly one of them makes the database";
    // The one that came second found everything made: it changed nothing.
    const TLogon& later = logon.createdMainDatabase ? other : logon;
    EXPECT_TRUE(later.mainUpgrade.executed.isEmpty()) << later.mainUpgrade.executed.join(u'\n').toStdString();
    EXPECT_TRUE(later.localUpgrade.executed.isEmpty()) << later.localUpgrade.executed.join(u'\n').toStdString();
    for (TLogon* l : {&logon, &other}) {
        ASSERT_TRUE(l->Conecta.isConnected());
        EXPECT_EQ(rowsOf(l->Conecta, QStringLiteral("select count(*) from MIRTUSO")), QStringList{QStringLiteral("1")});
        EXPECT_EQ(rowsOf(l->Conecta, QStringLiteral("select CODIGO, NOME from CLIENTES")),
                  QStringList{QStringLiteral("1|CONSUMIDOR")});
        EXPECT_EQ(rowsOf(l->ConLocal, QStringLiteral("select CAIXA, NUMEDADOR from CONTCAIXA")),
                  QStringList{QStringLiteral("0|0")});
    }
    other.LogonClose();
}

TEST_F(FirstStart, ADatabaseThatCannotBeMadeIsReportedAndStartUpStops)
{
    // The settings folder's name is taken by a file: nothing can be made under it.
    QDir().mkpath(dir.file(QStringLiteral("loja")));
    // A plain file where a folder is needed makes every path below it fail whatever rights the
    // test runs with; removing write permission would not stop a run as root.
    QFile blocker(dir.file(QStringLiteral("loja/vdados")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(logon.DataModuleCreate(), TLogon::StartResult::Failed);
    // One failure gives one report, and the reads of errors[0] below need it to exist.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível criar o banco de dados ") +
                                     apppaths::mainDatabasePath()))
        << errors[0].toStdString();
    // The system's own reason must follow the sentence; this is the usual POSIX text for a path
    // that runs through something other than a folder.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Not a directory"))) << errors[0].toStdString();
    EXPECT_FALSE(logon.createdMainDatabase);
    EXPECT_FALSE(logon.Conecta.isConnected());
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("loja/vdados"))).size(), 0);
}

TEST_F(FirstStart, AbortAfterUnreachableServerTouchesNoDatabase)
{
    const QString vdados = dir.file(QStringLiteral("loja/vdados"));
    QDir().mkpath(vdados);
    // A networked terminal whose server does not answer (nothing listens on this loopback port's server).
    ASSERT_TRUE(writeSettingsFile(vdados + QStringLiteral("/Instalacao.ini"), {QStringLiteral("1")}));
    // The line written here is the server that the callback receives, as the check on unreachable
    // shows.
    ASSERT_TRUE(writeSettingsFile(vdados + QStringLiteral("/SetupRede.ini"), {QStringLiteral("127.0.0.2")}));
    abortOnFailure = true;

    // Aborted is kept apart from Failed: the start ended by the callback's answer, and no main
    // database was made in place of the one on the server.
    EXPECT_EQ(logon.DataModuleCreate(), TLogon::StartResult::Aborted);
    EXPECT_EQ(unreachable, QStringList{QStringLiteral("127.0.0.2")});
    EXPECT_FALSE(logon.Conecta.isConnected());
    EXPECT_FALSE(QFileInfo::exists(vdados + QStringLiteral("/VENDIRODB26.FDB")));
}

TEST_F(FirstStart, ConnectAfterUnreachableServerFallsBackToFilesOnThisComputer)
{
    const QString vdados = dir.file(QStringLiteral("loja/vdados"));
    QDir().mkpath(vdados);
    ASSERT_TRUE(writeSettingsFile(vdados + QStringLiteral("/Instalacao.ini"), {QStringLiteral("1")}));
    ASSERT_TRUE(writeSettingsFile(vdados + QStringLiteral("/SetupRede.ini"), {QStringLiteral("127.0.0.2")}));
    // The server computer itself: it holds both files.
    copyMainDatabase(apppaths::mainDatabasePath());
    copyLocalDatabase(apppaths::localDatabasePath());
    abortOnFailure = false;

    EXPECT_EQ(logon.DataModuleCreate(), TLogon::StartResult::Connected) << errors.join(u'\n').toStdString();
    // The callback is asked once for the whole start, not once for each database.
    EXPECT_EQ(unreachable.size(), 1);
    // The connection names the plain local path, so the start really left the unreachable server
    // behind.
    EXPECT_EQ(logon.Conecta.database(), apppaths::mainDatabasePath());
    EXPECT_TRUE(logon.Conecta.isConnected());
}

} // namespace

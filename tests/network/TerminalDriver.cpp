// One store terminal without its windows: starts the connection module on a
// networked installation in --base DIR, then makes --count writes, each of
// them a row keyed by generator together with a shared counter, a customer
// under the next free code (through the server, on the main database) and a
// counter on its own local database.
//
//   vendiro_network_terminal --base DIR --terminal N --count K
//       [--server 127.0.0.1[/PORT]] [--password P] [--wait-for-go]
//
// With --wait-for-go it prints "ready" once connected and waits for a line on
// standard input, so that several terminals start writing at the same moment.
// Exits 0 when every write was stored, 1 on any error, 2 on bad arguments.

#include "foundation/Login.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

// Why a write had to be run again.
void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool writeSettings(const QString& settingsFolder, const QString& server, const QString& password)
{
    QString error;
    if (!QDir().mkpath(settingsFolder)) {
        fail(QStringLiteral("cannot create %1").arg(settingsFolder));
        return false;
    }
    // A networked installation; this computer is a terminal, not the server.
    if (!writeSettingsFile(QDir(settingsFolder).filePath(QStringLiteral("Instalacao.ini")),
                           {QStringLiteral("1"), password}, &error) ||
        !writeSettingsFile(QDir(settingsFolder).filePath(QStringLiteral("SetupRede.ini")),
                           {server, QStringLiteral("0")}, &error)) {
        fail(error);
        return false;
    }
    return true;
}

struct Counts {
    int writes = 0;
    int transactions = 0; // begun on the main database
    int mostForOneStep = 0;

    void add(int runs)
    {
        transactions += runs;
        mostForOneStep = std::max(mostForOneStep, runs);
    }
};

// One write: two transactions on the main database, one on the local one.
// Each main-database transaction waits on one shared thing only (the counter's
// row, or a code). One that held either while waiting for the other could meet
// a terminal doing the reverse: both would sit out the lock time-out and, run
// again in step, meet the same way again.
void writeOnce(TLogon& logon, int terminal, int sequence, Counts& counts)
{
    int runs = 0;
    // A row keyed by generator and the shared counter move together.
    logon.Conecta.inTransaction([&](fb::Transaction& t) {
        ++runs;
        t.execute(QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                 "VALUES (:ID, :CAIXA, :VALOR, :DC, :HISTORICO, :TERMINAL)"),
                  {{QStringLiteral("ID"), t.nextValue(QStringLiteral("SANGRIA"))},
                   {QStringLiteral("CAIXA"), 1},
                   {QStringLiteral("VALOR"), 10.0},
                   {QStringLiteral("DC"), QStringLiteral("D")},
                   {QStringLiteral("HISTORICO"), QStringLiteral("SANGRIA %1/%2").arg(terminal).arg(sequence)},
                   {QStringLiteral("TERMINAL"), terminal}});
        t.execute(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1"));
    });
    counts.add(runs);

    runs = 0;
    logon.Conecta.inTransaction([&](fb::Transaction& t) {
        ++runs;
        const auto next = t.queryFirst(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM CLIENTES"));
        t.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (:ID, :CODIGO, :NOME)"),
                  {{QStringLiteral("ID"), t.nextValue(QStringLiteral("CLIENTES"))},
                   {QStringLiteral("CODIGO"), next->at(0).toLongLong()},
                   {QStringLiteral("NOME"), QStringLiteral("CLIENTE %1/%2").arg(terminal).arg(sequence)}});
    }, fb::Retry::ConflictsAndTakenCodes);
    counts.add(runs);

    logon.ConLocal.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("UPDATE CONTCAIXA SET NUMEDADOR = NUMEDADOR + 1"));
    });
    ++counts.writes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption baseOpt(QStringLiteral("base"), QStringLiteral("base folder"), QStringLiteral("DIR"));
    const QCommandLineOption terminalOpt(QStringLiteral("terminal"), QStringLiteral("terminal number"),
                                         QStringLiteral("N"));
    const QCommandLineOption countOpt(QStringLiteral("count"), QStringLiteral("writes"), QStringLiteral("K"));
    const QCommandLineOption serverOpt(QStringLiteral("server"), QStringLiteral("server address"),
                                       QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption passwordOpt(QStringLiteral("password"), QStringLiteral("database password"),
                                         QStringLiteral("PASSWORD"), QStringLiteral("brintoval"));
    const QCommandLineOption goOpt(QStringLiteral("wait-for-go"),
                                   QStringLiteral("print \"ready\" once connected, then wait for a line on stdin"));
    parser.addOptions({baseOpt, terminalOpt, countOpt, serverOpt, passwordOpt, goOpt});
    parser.process(app);

    bool terminalOk = false;
    bool countOk = false;
    const int terminal = parser.value(terminalOpt).toInt(&terminalOk);
    const int count = parser.value(countOpt).toInt(&countOk);
    if (parser.value(baseOpt).isEmpty() || !terminalOk || terminal < 1 || !countOk || count < 0) {
        fail(QStringLiteral("usage: %1 --base DIR --terminal N --count K").arg(app.applicationName()));
        return 2;
    }
    // A networked installation attaches with the default client configuration;
    // a private embedded one would refuse the server.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD")) {
        fail(QStringLiteral("FIREBIRD must not be set for a networked terminal"));
        return 2;
    }

    apppaths::setBaseFolder(parser.value(baseOpt));
    if (!writeSettings(apppaths::settingsFolder(), parser.value(serverOpt), parser.value(passwordOpt)))
        return 1;

    TLogon logon;
    bool reported = false;
    logon.onError = [&](const QString& message) {
        fail(QStringLiteral("terminal %1: %2").arg(terminal).arg(message));
        reported = true;
    };
    // Abort rather than fall back to opening the main file directly: the
    // server holds it.
    logon.onServerUnreachable = [&](const QString& server, const fb::Error&) {
        fail(QStringLiteral("terminal %1: server %2 unreachable").arg(terminal).arg(server));
        reported = true;
        return true;
    };

    if (logon.DataModuleCreate() != TLogon::StartResult::Connected || reported)
        return 1;
    if (logon.choice.serverAddress.isEmpty() || !logon.Conecta.database().startsWith(logon.choice.serverAddress + u':')) {
        fail(QStringLiteral("terminal %1: the main database %2 is not reached through the server")
                 .arg(terminal)
                 .arg(logon.Conecta.database()));
        return 1;
    }

    if (parser.isSet(goOpt)) {
        std::cout << "ready" << std::endl;
        std::string line;
        if (!std::getline(std::cin, line)) {
            fail(QStringLiteral("terminal %1: no go signal").arg(terminal));
            return 1;
        }
    }

    Counts counts;
    try {
        for (int i = 1; i <= count; ++i)
            writeOnce(logon, terminal, i, counts);
    } catch (const fb::Error& e) {
        fail(QStringLiteral("terminal %1, write %2: %3").arg(terminal).arg(counts.writes + 1).arg(e.message()));
        return 1;
    }
    logon.LogonClose();
    std::cout << "terminal " << terminal << ": " << counts.writes << " writes in " << counts.transactions
              << " transactions on the main database; at most " << counts.mostForOneStep
              << " transactions for one step" << std::endl;
    return 0;
}

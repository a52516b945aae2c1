// One store terminal selling at the counter without its windows: starts the
// connection module on a networked installation in --base DIR and concludes
// quick-close sales through the sale writer, one after the other, until a
// line arrives on standard input. Each sale's outcome is printed as the
// cashier would have been told it:
//
//   <milliseconds since the first sale> concluded|failed|unknown <NOTA>
//
//   vendiro_network_seller --base DIR --terminal N [--server 127.0.0.1[/PORT]] [--password P]
//
// Prints "ready" once connected. Exits 0 after the stop line, 1 when it
// cannot start, 2 on bad arguments.

#include "BreadSale.h"
#include "foundation/Login.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "pos/SaleWriter.h"
#include "store/AppPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

pos::ConcludedSale cashSale(int terminal, int openCash, const pos::SaleNumbering& number)
{
    pos::ConcludedSale s = breadSale(QDateTime::currentDateTime(), terminal, openCash, number);
    s.payments[0] = {QStringLiteral("01S - DINHEIRO"), s.amount, s.amount};
    s.totalReceived = s.amount;
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption baseOpt(QStringLiteral("base"), QStringLiteral("base folder"), QStringLiteral("DIR"));
    const QCommandLineOption terminalOpt(QStringLiteral("terminal"), QStringLiteral("terminal number"),
                                         QStringLiteral("N"));
    const QCommandLineOption serverOpt(QStringLiteral("server"), QStringLiteral("server address"),
                                       QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption passwordOpt(QStringLiteral("password"), QStringLiteral("database password"),
                                         QStringLiteral("PASSWORD"), QStringLiteral("brintoval"));
    parser.addOptions({baseOpt, terminalOpt, serverOpt, passwordOpt});
    parser.process(app);
    bool terminalOk = false;
    const int terminal = parser.value(terminalOpt).toInt(&terminalOk);
    if (parser.value(baseOpt).isEmpty() || !terminalOk || terminal < 1) {
        fail(QStringLiteral("usage: vendiro_network_seller --base DIR --terminal N"));
        return 2;
    }

    apppaths::setBaseFolder(parser.value(baseOpt));
    const QString settings = apppaths::settingsFolder();
    QString error;
    if (!QDir().mkpath(settings) ||
        !writeSettingsFile(QDir(settings).filePath(QStringLiteral("Instalacao.ini")),
                           {QStringLiteral("1"), parser.value(passwordOpt)}, &error) ||
        !writeSettingsFile(QDir(settings).filePath(QStringLiteral("SetupRede.ini")),
                           {parser.value(serverOpt), QStringLiteral("0")}, &error)) {
        fail(error.isEmpty() ? QStringLiteral("cannot write the settings") : error);
        return 1;
    }
    TLogon logon;
    bool reported = false;
    logon.onError = [&](const QString& message) {
        fail(message);
        reported = true;
    };
    logon.onServerUnreachable = [&](const QString&, const fb::Error&) {
        reported = true;
        return true;
    };
    if (logon.DataModuleCreate() != TLogon::StartResult::Connected || reported)
        return 1;
    fb::ConnectionSettings s = logon.Conecta.settings();
    s.reconnectWaitSeconds = 30;
    logon.Conecta.setSettings(s);

    std::atomic<bool> stop = false;
    std::cout << "ready" << std::endl;
    std::thread reader([&stop] {
        std::string line;
        std::getline(std::cin, line);
        stop = true;
    });

    const int openCash = 1;
    QElapsedTimer clock;
    clock.start();
    while (!stop) {
        pos::SaleNumbering number;
        try {
            number = pos::drawSaleNumber(logon.Conecta, openCash);
        } catch (const fb::Error&) {
            continue; // nothing written yet; the next try waits for the server
        }
        const char* outcome = "concluded";
        try {
            pos::writeConcludedSale(logon.Conecta, cashSale(terminal, openCash, number));
        } catch (const std::exception& e) {
            outcome = pos::saleOutcomeUnknown(e) ? "unknown" : "failed";
            fail(QStringLiteral("sale %1: %2").arg(number.nota).arg(QString::fromUtf8(e.what())));
        }
        std::cout << clock.elapsed() << ' ' << outcome << ' ' << number.nota << std::endl;
    }
    reader.join();
    logon.LogonClose();
    return 0;
}

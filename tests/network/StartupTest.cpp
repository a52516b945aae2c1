// The program's own start-up routine on a fresh base folder, against the
// loopback server started by scripts/firebird-server.sh and against files on
// this computer: it goes on only with both databases open, and never makes the
// store's database where one should already exist.

#include "foundation/ApplicationSetup.h"
#include "foundation/Login.h"
#include "platform/firebird/Embedded.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/SchemaUpgrade.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

using namespace testing_support;

// Readable failures: QString found by argument-dependent look-up.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString env(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

QString serverPort()
{
    return env("FB_TEST_PORT", QStringLiteral("3050"));
}

// The live server as SetupRede.ini names it: "127.0.0.1", or "127.0.0.1/PORT" off the standard port.
QString liveServer()
{
    return serverPort() == QLatin1String("3050") ? QStringLiteral("127.0.0.1")
                                                 : QStringLiteral("127.0.0.1/") + serverPort();
}

QString serverPassword()
{
    return env("FB_TEST_PASSWORD", QStringLiteral("brintoval"));
}

// A loopback port nothing listens on.
QString closedServer()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("127.0.0.1/1");
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1/%1").arg(port);
}

// What the engine itself says when `database` is opened with `password`.
QString engineMessage(const QString& database, const QString& password)
{
    fb::ConnectionSettings s;
    s.database = database;
    s.password = password;
    fb::Connection db(s);
    try {
        db.connect();
    } catch (const fb::Error& e) {
        return e.message();
    }
    return QStringLiteral("(opened)");
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The database files (any letter case) in a folder.
QStringList databaseFilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.fdb")}, QDir::Files | QDir::System);
    names.sort(Qt::CaseInsensitive);
    return names;
}

enum class File {
    None,
    ZeroBytes,
    Foreign,  // a spreadsheet export saved under the database's name
    Here,     // a sound database opened by its path on this computer
    OnServer, // a sound database the server made
};

enum class Window { None, Unreachable, LoginRefused, OpenFailed };

struct StartCase {
    const char* name;
    bool networked;
    const char* server;   // SetupRede.ini line 0: "live", "closed"; nullptr: no file
    const char* role;     // SetupRede.ini line 1
    const char* password; // the database password in Instalacao.ini; nullptr: the server's
    File main;
    File local;
    const char* answer; // the connection window's button
    bool goesOn;
    Window window;
    const char* reportHas; // a text of the message shown after the window, or instead of it
    bool mainMade;
    bool localMade;
};

const StartCase kCases[] = {
    {"SingleComputerOnEmptyFolderMakesBoth", false, nullptr, nullptr, nullptr, File::None, File::None, nullptr,
     true, Window::None, nullptr, true, true},
    {"ZeroByteMainIsReportedAndKept", false, nullptr, nullptr, nullptr, File::ZeroBytes, File::None, nullptr, false,
     Window::None, "O arquivo não foi alterado.", false, false},
    {"ForeignMainIsReportedAndKept", false, nullptr, nullptr, nullptr, File::Foreign, File::None, nullptr, false,
     Window::None, "O arquivo não foi alterado.", false, false},
    {"ZeroByteLocalIsReportedAndKept", false, nullptr, nullptr, nullptr, File::Here, File::ZeroBytes, nullptr, false,
     Window::None, "O arquivo não foi alterado.", false, false},
    {"SingleComputerWithLocalOnlyMakesNoMain", false, nullptr, nullptr, nullptr, File::None, File::Here, nullptr,
     false, Window::None, "um banco novo não foi criado", false, false},
    {"UnreachableServerAbortMakesNothing", true, "closed", "0", nullptr, File::None, File::None, "Abortar", false,
     Window::Unreachable, nullptr, false, false},
    {"UnreachableServerConnectOnTerminalMakesNothing", true, "closed", "0", nullptr, File::None, File::None,
     "Conectar", false, Window::Unreachable, "Um computador da rede não cria o banco de dados da loja", false, false},
    {"UnreachableServerConnectOpensTheFilesHere", true, "closed", "0", nullptr, File::Here, File::Here,
     "Conectar", true, Window::Unreachable, nullptr, false, false},
    {"WrongPasswordAbortMakesNothing", true, "live", "0", "senha-errada", File::None, File::None, "Abortar", false,
     Window::LoginRefused, nullptr, false, false},
    {"WrongPasswordConnectMakesNothing", true, "live", "0", "senha-errada", File::None, File::None, "Conectar", false,
     Window::LoginRefused, "Um computador da rede não cria o banco de dados da loja", false, false},
    {"TerminalWithoutMainOnServerMakesNothing", true, "live", "0", nullptr, File::None, File::None, "Conectar", false,
     Window::OpenFailed, "Um computador da rede não cria o banco de dados da loja", false, false},
    {"TerminalMakesOnlyItsLocalDatabase", true, "live", "0", nullptr, File::OnServer, File::None, nullptr, true,
     Window::None, nullptr, false, true},
    {"ServerFirstStartMakesBoth", true, "live", "1", nullptr, File::None, File::None, nullptr, true, Window::None,
     nullptr, true, true},
    {"ServerWithLocalButNoMainMakesNothing", true, "live", "1", nullptr, File::None, File::Here, "Conectar", false,
     Window::OpenFailed, "não foi encontrado", false, false},
};

class Startup : public ::testing::TestWithParam<StartCase> {};

TEST_P(Startup, GoesOnOnlyWithBothDatabasesAndMakesNoSecondStore)
{
    const StartCase& c = GetParam();
    if (c.goesOn && c.role && QByteArray(c.role) == "1" && serverPort() != QLatin1String("3050"))
        GTEST_SKIP() << "the server computer reaches its local database on the standard port only";
    TempDir dir;
    const QString base = dir.file(QStringLiteral("loja"));
    apppaths::setBaseFolder(base);
    const QString vdados = apppaths::settingsFolder();
    ASSERT_TRUE(QDir().mkpath(vdados));
    const QString mainPath = apppaths::mainDatabasePath();
    const QString localPath = apppaths::localDatabasePath();

    const QString server = !c.server                         ? QString()
                           : QByteArray(c.server) == "closed" ? closedServer()
                                                              : liveServer();
    if (c.server) {
        ASSERT_TRUE(writeSettingsFile(QDir(vdados).filePath(QStringLiteral("SetupRede.ini")),
                                      {server, QString::fromUtf8(c.role)}));
    }
    InstallationSettings installation;
    installation.networked = c.networked;
    installation.databasePassword = c.password ? QString::fromUtf8(c.password) : serverPassword();

    auto place = [&](File kind, const QString& path, bool main) {
        switch (kind) {
        case File::None:
            break;
        case File::ZeroBytes: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            break;
        }
        case File::Foreign: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 400; ++i)
                f.write(QStringLiteral("%1;ARROZ TIPO 1 5KG;23,90\r\n").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
            break;
        }
        case File::Here:
            main ? copyMainDatabase(path) : copyLocalDatabase(path);
            break;
        case File::OnServer: {
            fb::ConnectionSettings s;
            s.database = liveServer() + u':' + path;
            s.password = serverPassword();
            UpgradeReport r;
            createMainDatabase(s, &r);
            ASSERT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
            break;
        }
        }
    };
    place(c.main, mainPath, true);
    place(c.local, localPath, false);
    const QByteArray mainBefore = contentOf(mainPath);
    const QByteArray localBefore = contentOf(localPath);

    // The connection window is answered by its own button; message boxes by OK.
    ModalWatcher watcher(QStringLiteral("OK"));
    int windows = 0;
    QStringList hints;
    QString shownEngineText;
    watcher.handle(QStringLiteral("FormErro"), [&](QWidget* w) {
        ++windows;
        for (int i = 1; i <= 3; ++i)
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LabelDica%1").arg(i)))
                hints << l->text();
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("LabelMensagem")))
            shownEngineText = l->text();
        const QString button = QString::fromUtf8(c.answer ? c.answer : "Abortar") == QLatin1String("Conectar")
                                   ? QStringLiteral("BtConectar")
                                   : QStringLiteral("BtAbortar");
        w->findChild<QPushButton*>(button)->click();
    });

    TLogon logon;
    const bool goesOn = ConnectAtStart(logon, base, installation);

    EXPECT_EQ(goesOn, c.goesOn);
    if (c.goesOn) {
        EXPECT_TRUE(logon.Conecta.isConnected());
        EXPECT_TRUE(logon.ConLocal.isConnected());
        EXPECT_EQ(logon.Conecta.query(QStringLiteral("select count(*) from EMPRESA")).front().at(0).toInt(), 1);
        EXPECT_EQ(logon.ConLocal.query(QStringLiteral("select count(*) from CONTCAIXA")).front().at(0).toInt(), 1);
    } else {
        EXPECT_FALSE(logon.Conecta.isConnected());
        EXPECT_FALSE(logon.ConLocal.isConnected());
    }

    EXPECT_EQ(windows, c.window == Window::None ? 0 : 1);
    if (c.window != Window::None) {
        ASSERT_EQ(hints.size(), 3);
        // The engine's own words, as it gives them for the same database and password.
        const QString attempted = server + u':' + mainPath;
        EXPECT_EQ(shownEngineText, engineMessage(attempted, installation.databasePassword).trimmed());
        const QString first = c.window == Window::Unreachable    ? QStringLiteral("Verificar se o computador esta conectado a rede local ")
                              : c.window == Window::LoginRefused ? QStringLiteral("O servidor recusou o usuário ou a senha do banco de dados.")
                                                                 : QStringLiteral("O servidor respondeu, mas não abriu o banco de dados.");
        EXPECT_EQ(hints.front(), first);
        if (c.window != Window::Unreachable) {
            EXPECT_FALSE(hints.join(u' ').contains(QStringLiteral("rede"), Qt::CaseInsensitive)) << hints.join(u'|').toStdString();
        }
    }

    // Whatever was shown besides the connection window: the failure's message,
    // carrying the engine's own text for the file on this computer.
    QStringList others = watcher.messages();
    if (c.window != Window::None && !others.isEmpty())
        others.removeFirst();
    if (c.reportHas) {
        ASSERT_EQ(others.size(), 1) << others.join(u'\n').toStdString();
        EXPECT_TRUE(others.front().contains(QString::fromUtf8(c.reportHas))) << others.front().toStdString();
        const QString failing = c.local == File::ZeroBytes ? localPath : mainPath;
        EXPECT_TRUE(others.front().contains(engineMessage(failing, installation.databasePassword).trimmed()))
            << others.front().toStdString();
    } else {
        EXPECT_TRUE(others.isEmpty()) << others.join(u'\n').toStdString();
    }

    logon.LogonClose();

    // Files that were there are left byte for byte; new ones only where the row allows.
    // (A sound database's header changes with every attach.)
    auto kept = [](File kind) { return kind == File::ZeroBytes || kind == File::Foreign; };
    if (kept(c.main)) {
        EXPECT_EQ(contentOf(mainPath), mainBefore);
    }
    if (kept(c.local)) {
        EXPECT_EQ(contentOf(localPath), localBefore);
    }
    if (c.main == File::None) {
        EXPECT_EQ(QFileInfo::exists(mainPath), c.mainMade);
    }
    if (c.local == File::None) {
        EXPECT_EQ(QFileInfo::exists(localPath), c.localMade);
    }
    QStringList expected;
    if (c.main != File::None || c.mainMade)
        expected << QFileInfo(mainPath).fileName();
    if (c.local != File::None || c.localMade)
        expected << QFileInfo(localPath).fileName();
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(databaseFilesIn(vdados), expected);

    // A new single computer records its kind, readable by its owner only: the file may hold the password.
    const QString installationFile = QDir(vdados).filePath(QStringLiteral("Instalacao.ini"));
    EXPECT_EQ(QFileInfo::exists(installationFile), c.mainMade && !c.networked);
    if (QFileInfo::exists(installationFile)) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(installationFile).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(readInstallationSettings(vdados).networked, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Startup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetUpApplication(app);
    // One engine configuration for the whole process, set before the first
    // database call: the server's cases need the remote provider and the
    // single computer's the embedded engine. No loopback provider, so a file
    // that fails to open here is never retried through the server.
    QTemporaryDir engineConfig;
    const QString folder = engineConfig.filePath(QStringLiteral("firebird"));
    QString error;
    if (!fb::prepareEmbeddedEngine(folder, &error) ||
        !writeSettingsFile(QDir(folder).filePath(QStringLiteral("firebird.conf")),
                           {QStringLiteral("ServerMode = SuperClassic"), QStringLiteral("Providers = Remote, Engine12")},
                           &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

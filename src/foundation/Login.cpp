#include "foundation/Login.h"

#include "kit/UnitErro.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Embedded.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <chrono>
#include <mutex>

namespace {

// Anything at the path counts as a database already there: a dangling link
// (a share that is not mounted) included.
bool somethingAt(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// "host:path" or "host/port:path" reaches a server; a bare path is a file here.
QString hostOf(const QString& database)
{
    const qsizetype colon = database.indexOf(u':');
    return colon > 1 && !database.startsWith(u'/') ? database.left(colon) : QString();
}

bool isLoopback(const QString& host)
{
    const QString name = host.section(u'/', 0, 0).trimmed();
    return name.startsWith(QLatin1String("127.")) || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

TFormErro::Problem problemOf(const fb::Error& e)
{
    if (e.isLoginRefused())
        return TFormErro::Problem::LoginRefused;
    if (e.isUnreachable() || e.isConnectionLost())
        return TFormErro::Problem::Unreachable;
    return TFormErro::Problem::OpenFailed;
}

} // namespace

InstallationSettings readInstallationSettings(const QString& settingsFolder)
{
    const QString file = settingsPath(settingsFolder, QStringLiteral("Instalacao.ini"));
    InstallationSettings s;
    s.networked = ReadSettingLine(file, 0) == QLatin1String("1");
    s.databasePassword = ReadSettingLine(file, 1, s.databasePassword);
    return s;
}

bool writeInstallationSettings(const QString& settingsFolder, const InstallationSettings& settings, QString* error)
{
    const QString file = settingsPath(settingsFolder, QStringLiteral("Instalacao.ini"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The rewrite keeps the permissions of the file it replaces: make them the
    // owner's alone first, so that not even the temporary copy is readable by others.
    if (QFileInfo::exists(file)) {
        QFile::setPermissions(file, ownerOnly);
    } else {
        QDir().mkpath(settingsFolder);
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
            if (error)
                *error = created.errorString();
            return false;
        }
    }
    const QStringList lines = {settings.networked ? QStringLiteral("1") : QStringLiteral("0"),
                               settings.databasePassword};
    if (!writeSettingsFile(file, lines, error))
        return false;
    return QFile::setPermissions(file, ownerOnly);
}

DatabaseChoice chooseDatabases(bool networked, const QString& settingsFolder, const QString& mainPath,
                               const QString& localPath)
{
    DatabaseChoice c;
    c.role = QStringLiteral("0");
    c.serverAddress = networked ? QStringLiteral("127.0.0.1") : QString();

    if (!c.serverAddress.isEmpty()) {
        const QStringList lines = readSettingLines(settingsPath(settingsFolder, QStringLiteral("SetupRede.ini")));
        if (lines.size() > 0 && !lines[0].trimmed().isEmpty())
            c.serverAddress = lines[0].trimmed();
        if (lines.size() > 1 && !lines[1].trimmed().isEmpty())
            c.role = lines[1];
    }

    const QString address = c.serverAddress.trimmed();
    if (address.size() < 8 || !address[0].isDigit() || address[0].unicode() > '9')
        c.serverAddress.clear();
    c.role = c.role.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");

    c.mainDatabase = c.serverAddress.trimmed().isEmpty() ? mainPath : c.serverAddress.trimmed() + u':' + mainPath;
    c.localDatabase = c.role == QLatin1String("1") ? QStringLiteral("127.0.0.1:") + localPath : localPath;
    return c;
}

// TLogon

TLogon::TLogon(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Logon"));
    onServerUnreachable = [](const QString& server, const fb::Error& error) {
        TFormErro form(server, problemOf(error), error.message());
        form.exec();
        return form.aborted();
    };
    onError = [](const QString& message) { ShowMessageDialog(message); };
}

TLogon::~TLogon() = default;

void TLogon::LogonClose() noexcept
{
    Conecta.disconnect();
    ConLocal.disconnect();
}

void TLogon::report(const QString& message)
{
    if (onError)
        onError(message);
}

void TLogon::createDatabaseFile(fb::Connection& db, bool main)
{
    if (hostOf(db.database()).isEmpty())
        QDir().mkpath(QFileInfo(db.database()).absolutePath());
    UpgradeReport r;
    if (main)
        createMainDatabase(db.settings(), &r);
    else
        createLocalDatabase(db.settings(), &r);
    if (!r.ok())
        throw fb::Error(QStringLiteral("Erro ao criar o banco de dados:\n") + r.errors.join(u'\n'));
    if (main)
        createdMainDatabase = true;
}

std::optional<TLogon::OpenFailure> TLogon::openDatabases(const QString& mainDb, const QString& localDb,
                                                         bool mayCreateMain)
{
    fb::ConnectionSettings s = m_settings;
    s.database = mainDb;
    Conecta.setSettings(s);
    s.database = localDb;
    ConLocal.setSettings(s);
    bool creating = mayCreateMain;
    try {
        if (creating)
            createDatabaseFile(Conecta, true);
        creating = false;
        Conecta.connect();
    } catch (const fb::Error& e) {
        return OpenFailure{mainDb, e, creating};
    }
    // Every computer keeps its own cash-register database; a new terminal
    // makes it once the store's database has answered.
    creating = !somethingAt(apppaths::localDatabasePath());
    try {
        if (creating)
            createDatabaseFile(ConLocal, false);
        creating = false;
        ConLocal.connect();
    } catch (const fb::Error& e) {
        return OpenFailure{localDb, e, creating};
    }
    return std::nullopt;
}

QString TLogon::cannotOpenMessage(const OpenFailure& failure, bool networked) const
{
    const QString host = hostOf(failure.database);
    const QString path = host.isEmpty() ? failure.database : failure.database.mid(host.size() + 1);
    QString text;
    if (failure.creating)
        text = QStringLiteral("Não foi possível criar o banco de dados %1.").arg(failure.database);
    else if (!host.isEmpty())
        text = QStringLiteral("Não foi possível abrir o banco de dados %1 no servidor %2.").arg(path, host);
    else if (somethingAt(path))
        text = QStringLiteral("Não foi possível abrir o banco de dados %1. O arquivo não foi alterado.").arg(path);
    else if (path == apppaths::mainDatabasePath() && networked)
        text = QStringLiteral("O banco de dados %1 não foi encontrado neste computador.\nUm computador da rede não "
                              "cria o banco de dados da loja: verifique o servidor e a configuração de rede.")
                   .arg(path);
    else if (path == apppaths::mainDatabasePath())
        text = QStringLiteral("O banco de dados %1 não foi encontrado.\nEsta pasta já tem o banco de dados local "
                              "deste computador, por isso um banco novo não foi criado: restaure o arquivo.")
                   .arg(path);
    else
        text = QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(path);
    return text + QStringLiteral("\n\n") + failure.error.message();
}

TLogon::StartResult TLogon::DataModuleCreate()
{
    return DataModuleCreate(readInstallationSettings(apppaths::settingsFolder()));
}

TLogon::StartResult TLogon::DataModuleCreate(const InstallationSettings& inst)
{
    const QString folder = apppaths::settingsFolder();
    QDir().mkpath(folder);
    if (!inst.networked && qEnvironmentVariableIsEmpty("FIREBIRD")) {
        QString error;
        if (!fb::prepareEmbeddedEngine(QDir(apppaths::baseFolder()).filePath(QStringLiteral("firebird")), &error))
            report(error);
    }

    const QString mainPath = apppaths::mainDatabasePath();
    const QString localPath = apppaths::localDatabasePath();
    choice = chooseDatabases(inst.networked, folder, mainPath, localPath);
    ServerAddress = choice.serverAddress;
    m_settings = fb::ConnectionSettings{};
    m_settings.password = inst.databasePassword;
    createdMainDatabase = false;

    // Two starts on one base folder at once (two sessions of the computer, or
    // a program started twice while the first still makes its databases)
    // take turns from here to the end of the upgrade: the second finds the
    // databases whole and opens them, never making or upgrading them at the
    // same time as the first. A lock the folder will not hold is no reason not to start.
    QLockFile turn(settingsPath(folder, QStringLiteral("abertura.lock")));
    turn.setStaleLockTime(0);
    if (!turn.lock())
        qWarning("abertura.lock: %d", int(turn.error()));

    // Only a first start makes the store's database: this computer holds
    // neither file yet, and it is a single computer or the server itself
    // (reached on its own loopback address). A terminal never makes one: a
    // store whose server did not answer would go on in a second, empty database.
    const bool firstStart = !somethingAt(mainPath) && !somethingAt(localPath);
    const QString mainHost = hostOf(choice.mainDatabase);
    const bool mayCreateMain =
        firstStart && (!inst.networked || (choice.role == QLatin1String("1") && (mainHost.isEmpty() || isLoopback(mainHost))));

    // The other start waits on no question of this one: the turn is given up before anything is asked.
    if (auto failure = openDatabases(choice.mainDatabase, choice.localDatabase, mayCreateMain)) {
        LogonClose();
        turn.unlock();
        if (ServerAddress.trimmed().isEmpty() || hostOf(failure->database).isEmpty()) {
            report(cannotOpenMessage(*failure, inst.networked));
            return StartResult::Failed;
        }
        if (!onServerUnreachable || onServerUnreachable(ServerAddress, failure->error))
            return StartResult::Aborted;
        // "Conectar": a computer that holds the database files can work on
        // them directly, but nothing is made here.
        if (!turn.lock())
            qWarning("abertura.lock: %d", int(turn.error()));
        if (auto second = openDatabases(mainPath, localPath, false)) {
            LogonClose();
            turn.unlock();
            report(cannotOpenMessage(*second, inst.networked));
            return StartResult::Failed;
        }
    }

    try {
        mainUpgrade = upgradeDatabase(Conecta, mainSchema());
        localUpgrade = upgradeDatabase(ConLocal, localSchema());
    } catch (const fb::Error& e) {
        LogonClose();
        turn.unlock();
        report(QStringLiteral("Erro ao atualizar o banco de dados.\n\n") + e.message());
        return StartResult::Failed;
    }
    turn.unlock();
    const QStringList errors = mainUpgrade.errors + localUpgrade.errors;
    if (!errors.isEmpty())
        report(QStringLiteral("A atualização do banco de dados não foi concluída; será tentada de novo na próxima "
                              "abertura.\n\n") + errors.join(u'\n'));
    return StartResult::Connected;
}

bool ConnectAtStart(TLogon& logon, const QString& baseFolder, const InstallationSettings& installation)
{
    // Read meanwhile by the window thread when opening in the background: written only when it changes.
    if (apppaths::baseFolder() != baseFolder)
        apppaths::setBaseFolder(baseFolder);
    const QString settingsFolder = apppaths::settingsFolder();
    const QString installationFile = settingsPath(settingsFolder, QStringLiteral("Instalacao.ini"));
    // The file may hold the database password: nobody but its owner reads it.
    if (QFileInfo::exists(installationFile))
        QFile::setPermissions(installationFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (logon.DataModuleCreate(installation) != TLogon::StartResult::Connected)
        return false;
    // A new single-computer installation records its kind, for whoever sets it up later.
    if (logon.createdMainDatabase && !installation.networked && !QFileInfo::exists(installationFile)) {
        QString error;
        if (!writeInstallationSettings(settingsFolder, installation, &error))
            qWarning("Instalacao.ini: %s", qPrintable(error));
    }
    return true;
}

// DatabaseOpening

namespace {

std::mutex g_beforeOpeningMutex;
std::function<void()> g_beforeOpening;

} // namespace

DatabaseOpening::DatabaseOpening(TLogon& logon, QString baseFolder, InstallationSettings installation)
    : m_logon(logon), m_baseFolder(std::move(baseFolder)), m_installation(std::move(installation))
{
}

DatabaseOpening::~DatabaseOpening()
{
    // Questions asked from here on are not shown: nobody is left to answer them.
    m_abandoned = true;
    while (m_thread.joinable() && !m_threadOver) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (m_thread.joinable())
        m_thread.join();
}

void DatabaseOpening::setBeforeOpening(std::function<void()> hook)
{
    const std::lock_guard lock(g_beforeOpeningMutex);
    g_beforeOpening = std::move(hook);
}

void DatabaseOpening::onWindowThread(const std::function<void()>& f)
{
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, &f] {
            if (!m_abandoned)
                f();
        },
        Qt::BlockingQueuedConnection);
}

void DatabaseOpening::start()
{
    // The engine's configuration (an environment variable) is written here,
    // before any other thread could read the environment.
    if (!m_installation.networked && qEnvironmentVariableIsEmpty("FIREBIRD")) {
        QString error;
        if (!fb::prepareEmbeddedEngine(QDir(m_baseFolder).filePath(QStringLiteral("firebird")), &error) &&
            m_logon.onError)
            m_logon.onError(error);
    }
    const auto unreachable = m_logon.onServerUnreachable;
    const auto error = m_logon.onError;
    if (unreachable)
        m_logon.onServerUnreachable = [this, unreachable](const QString& server, const fb::Error& e) {
            bool abort = true;
            onWindowThread([&] { abort = unreachable(server, e); });
            return abort;
        };
    if (error)
        m_logon.onError = [this, error](const QString& message) { onWindowThread([&] { error(message); }); };
    m_thread = std::thread([this, unreachable, error] {
        std::function<void()> hook;
        {
            const std::lock_guard lock(g_beforeOpeningMutex);
            hook = g_beforeOpening;
        }
        if (hook)
            hook();
        bool ok = false;
        try {
            ok = ConnectAtStart(m_logon, m_baseFolder, m_installation);
        } catch (const std::exception& e) {
            const QString message = QString::fromLocal8Bit(e.what());
            onWindowThread([&] {
                if (error)
                    error(message);
            });
        }
        QMetaObject::invokeMethod(
            this,
            [this, ok, unreachable, error] {
                m_logon.onServerUnreachable = unreachable;
                m_logon.onError = error;
                m_finished = true;
                m_succeeded = ok;
                emit done(ok);
            },
            Qt::QueuedConnection);
        m_threadOver = true;
    });
}

bool DatabaseOpening::wait()
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &DatabaseOpening::done, &loop, &QEventLoop::quit);
        if (!m_finished)
            loop.exec();
    }
    return m_succeeded;
}

#pragma once

#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"
#include "store/Session.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// Where this computer's two databases are, decided at start-up.
struct DatabaseChoice {
    QString serverAddress; // empty when the main database is opened as a file
    QString role;          // "1" this computer is the server, "0" a terminal
    QString mainDatabase;
    QString localDatabase;
};

// The installation kind and database password, from Instalacao.ini in the
// settings folder: line 0 "1" for a networked installation (anything else, or
// no file: a single computer), line 1 the database password.
struct InstallationSettings {
    bool networked = false;
    QString databasePassword = QStringLiteral("brintoval");
};
InstallationSettings readInstallationSettings(const QString& settingsFolder);
// Writes Instalacao.ini whole, readable and writable by its owner only, since
// it may hold the database password.
bool writeInstallationSettings(const QString& settingsFolder, const InstallationSettings& settings,
                               QString* error = nullptr);

// Reads SetupRede.ini (networked installations only) and builds both database strings.
DatabaseChoice chooseDatabases(bool networked, const QString& settingsFolder, const QString& mainPath,
                               const QString& localPath);

// The connection module: both databases and the current sale.
class TLogon : public QObject {
    Q_OBJECT
public:
    enum class StartResult {
        Connected, // both databases open and brought up to date
        Aborted,   // "Abortar" in the connection window
        Failed,    // a database could not be opened, made or read; the user was told
    };

    explicit TLogon(QObject* parent = nullptr);
    ~TLogon() override;

    // Shown when a configured server cannot be used, with the engine's error;
    // returns true for "Abortar".
    std::function<bool(const QString& serverAddress, const fb::Error& error)> onServerUnreachable;
    // Shows an error to the user.
    std::function<void(const QString& message)> onError;

    // Chooses and connects both databases, then brings both schemas up to
    // date. The main database is made only at the first start of a single
    // computer or of the server, when this computer holds neither database
    // file; a terminal makes only its own local database, once the main one
    // answered. A file that is there but cannot be opened is reported and left
    // as it is. Reads Instalacao.ini unless given the settings.
    StartResult DataModuleCreate();
    StartResult DataModuleCreate(const InstallationSettings& installation);

    fb::Connection Conecta;
    fb::Connection ConLocal;
    QString ServerAddress;
    DatabaseChoice choice;
    UpgradeReport mainUpgrade;
    UpgradeReport localUpgrade;
    bool createdMainDatabase = false;

    // The signed-in session, handed by the window openers to the windows that read it.
    Session session;

    // Closes both connections; the next use reconnects.
    void LogonClose() noexcept;

private:
    void report(const QString& message);
    struct OpenFailure {
        QString database;
        fb::Error error;
        bool creating = false; // the database was being made, not opened
    };
    std::optional<OpenFailure> openDatabases(const QString& mainDb, const QString& localDb, bool mayCreateMain);
    void createDatabaseFile(fb::Connection& db, bool main);
    QString cannotOpenMessage(const OpenFailure& failure, bool networked) const;

    fb::ConnectionSettings m_settings; // both connections' settings but the database
};

// The program's start up to its first window, on the installation in
// `baseFolder`: the connection module opens (or, on a first start, makes) both
// databases and brings them up to date. Returns whether start-up may go on;
// when it may not, the user has been told why (or chose "Abortar") and the
// program ends with a failure status, touching nothing more.
bool ConnectAtStart(TLogon& logon, const QString& baseFolder, const InstallationSettings& installation);

// The databases opened while the sign-in window is already up: ConnectAtStart
// runs on a thread of its own, and the questions and messages it has for the
// user (an unreachable server, a database that cannot be opened) are asked on
// the window thread, as they were before any window showed.
class DatabaseOpening : public QObject {
    Q_OBJECT
public:
    DatabaseOpening(TLogon& logon, QString baseFolder, InstallationSettings installation);
    // Waits for the opening to end (the window thread answering its questions meanwhile).
    ~DatabaseOpening() override;

    void start();
    bool finished() const { return m_finished; }
    // Whether start-up may go on (valid once finished).
    bool succeeded() const { return m_succeeded; }
    // Waits for the end, the window thread still answering keys; returns succeeded().
    bool wait();

    // Called on the opening thread before the databases are opened.
    static void setBeforeOpening(std::function<void()> hook);

signals:
    void done(bool succeeded);

private:
    // Runs `f` on the window thread and waits for it.
    void onWindowThread(const std::function<void()>& f);

    TLogon& m_logon;
    QString m_baseFolder;
    InstallationSettings m_installation;
    std::thread m_thread;
    std::atomic<bool> m_threadOver{false};
    std::atomic<bool> m_abandoned{false};
    bool m_finished = false;
    bool m_succeeded = false;
};

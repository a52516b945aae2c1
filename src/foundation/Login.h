#pragma once

#include "foundation/SchemaUpgrade.h"
#include "foundation/TabPedido.h"
#include "platform/firebird/Connection.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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

// Reads SetupRede.ini (networked installations only) and builds both database strings.
DatabaseChoice chooseDatabases(bool networked, const QString& settingsFolder, const QString& mainPath,
                               const QString& localPath);

// A shared query: its statement is replaced at every use.
class SharedQuery {
public:
    SharedQuery(QString name, fb::Connection* db, QString statement)
        : m_name(std::move(name)), m_db(db), m_sql(std::move(statement)) {}

    const QString& name() const { return m_name; }
    fb::Connection& connection() const { return *m_db; }
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);

    void open(const fb::Params& params = {});
    int exec(const fb::Params& params = {});
    void close();
    bool isOpen() const { return m_open; }

    const fb::Rows& rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    // A column of the first row; null when there is no row.
    fb::Value fieldByName(const QString& column) const;

private:
    QString m_name;
    fb::Connection* m_db;
    QString m_sql;
    fb::Rows m_rows;
    bool m_open = false;
};

// The connection module: both databases, the shared queries and the current sale.
class TLogon : public QObject {
    Q_OBJECT
public:
    enum class StartResult { Connected, Aborted, Failed };

    explicit TLogon(QObject* parent = nullptr);
    ~TLogon() override;

    // Shown when a configured server cannot be reached; returns true for "Abortar".
    std::function<bool(const QString& serverAddress)> onServerUnreachable;
    // Shows an error to the user.
    std::function<void(const QString& message)> onError;

    // Chooses and connects both databases (creating missing files on this
    // computer), then brings both schemas up to date.
    StartResult DataModuleCreate();

    fb::Connection Conecta;
    fb::Connection ConLocal;
    QString ServerAddress;
    DatabaseChoice choice;
    UpgradeReport mainUpgrade;
    UpgradeReport localUpgrade;

    TabPedido tabPedido;

    // Picks a shared query by name (upper-cased; unknown names use Atualiza),
    // replaces its statement and, by mode, opens ("OPEN") or executes ("EXEC") it.
    SharedQuery& RunNamedQuery(const QString& name, const QString& statement, const QString& mode,
                               const fb::Params& params = {});
    SharedQuery& query(const QString& name);

    // Closes every shared query and both connections; the next use reconnects.
    void LogonClose() noexcept;

private:
    void addQuery(const QString& name, fb::Connection* db, const QString& statement = {});
    void report(const QString& message);
    void ensureDatabaseFile(const QString& database, bool main);

    std::vector<std::unique_ptr<SharedQuery>> m_queries;
    QHash<QString, SharedQuery*> m_byName;
};

extern TLogon* Logon;

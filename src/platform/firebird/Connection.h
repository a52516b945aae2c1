#pragma once

#include "platform/firebird/Error.h"
#include "platform/firebird/Value.h"

#include <QString>

#include <functional>
#include <memory>

namespace fb {

class Transaction;

// Read committed sees each statement's latest commits; snapshot sees the
// database as it was when the transaction began, for every statement in it.
enum class Isolation { ReadCommitted, Snapshot };

// What makes Connection::inTransaction run a transaction again.
enum class Retry {
    Conflicts,                 // update conflicts and lock time-outs
    ConflictsAndTakenCodes,    // and a unique index refusing a code another terminal took first
};

struct ConnectionSettings {
    // Bare path: embedded engine. "host:path": a database server.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    // Seconds a statement waits for another transaction's row lock.
    int lockTimeoutSeconds = 5;
    // Times a transaction is run again after an update conflict or a lock time-out.
    int retries = 8;
    // Times a transaction that takes "the highest code plus one" is run again
    // after another terminal stored that code first.
    int codeRetries = 50;
    // Seconds a connection whose attachment was lost keeps trying to attach
    // again before it gives the error to the caller.
    int reconnectWaitSeconds = 15;
};

// How a transaction run by inTransaction waits for rows other transactions
// hold: each wait lasts at most `stepSeconds`; after a wait that ran out,
// `waiting` is told the seconds waited so far and the transaction runs again,
// until `steps` waits ran out and the lock time-out reaches the caller.
struct LockWait {
    int stepSeconds = 1;
    int steps = 10;
    std::function<void(int secondsWaited)> waiting;
};

// Told when a connection starts waiting for a lost server (true) and when the
// wait ends (false), and between tries, so a window can say so and repaint.
using ReconnectObserver = std::function<void(bool waiting)>;
void setReconnectObserver(ReconnectObserver observer);

class Connection;

// Runs, on the thread that set it, every transaction Connection::inTransaction
// is given without a LockWait of its own (and so every query and execute).
// The screen's thread sets one that waits for other terminals' locks in short
// steps, telling the user, instead of freezing through the settings' time-out
// and retries. Other threads keep the plain behaviour below.
using TransactionRunner =
    std::function<void(Connection& db, const std::function<void(Transaction&)>& work, Retry retry, Isolation isolation)>;
// Returns the runner set before on this thread (empty: none).
TransactionRunner setThreadTransactionRunner(TransactionRunner runner);

// One attachment to a database. Statements outside an explicit transaction
// commit on their own; Transaction groups several into one unit.
// Not thread-safe: a worker thread opens a connection of its own.
class Connection {
public:
    Connection();
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionSettings& settings() const { return m_settings; }
    void setSettings(const ConnectionSettings& settings);
    void setDatabase(const QString& database);
    QString database() const { return m_settings.database; }

    // Creates the database file (SQL dialect 3, default character set UTF8).
    static void createDatabase(const ConnectionSettings& settings, int pageSize = 8192);

    void connect();
    void disconnect() noexcept;
    bool isConnected() const;

    // Runs a statement in a transaction of its own: rows of a select, nothing for others.
    Rows query(const QString& sql, const Params& params = {});
    // The first row, or nothing.
    std::optional<Row> queryFirst(const QString& sql, const Params& params = {});
    // Executes a statement in a transaction of its own; returns the rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // Reads rows one at a time without holding them all.
    void forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& fn);

    // A read-only transaction commits without writing to the database: a
    // statement run on every keystroke then never waits for the disk.
    Transaction begin(Isolation isolation = Isolation::ReadCommitted, bool readOnly = false);

    // Runs `work` in one transaction and commits it; on a thread with a
    // TransactionRunner, through that runner. An update conflict or a lock
    // time-out (and, when asked, a code taken by another terminal) rolls it back
    // and runs `work` again after a short random pause that grows with each try,
    // so that two terminals do not meet again in step; after the bounded number
    // of tries, or on any other error, it rolls back and throws. A connection
    // lost before the commit fails the transaction as a whole, and it runs again
    // on a new attachment; one lost during the commit of a transaction that
    // wrote rows is never run again: the error says the outcome is unknown. A
    // transaction that only read is run again like any other lost one.
    void inTransaction(const std::function<void(Transaction&)>& work, Retry retry = Retry::Conflicts,
                       Isolation isolation = Isolation::ReadCommitted);
    // The same, waiting for other transactions' locks as `wait` says. It never
    // goes through the thread's TransactionRunner: the runner itself calls it.
    void inTransaction(const std::function<void(Transaction&)>& work, const LockWait& wait,
                       Retry retry = Retry::Conflicts, Isolation isolation = Isolation::ReadCommitted);

    // Called once, after the engine committed the next transaction that wrote
    // rows and before the commit returns: a test that throws a lost-connection
    // error from it stands in for an answer lost on the network. Called
    // `BeforeTheCommit`, after the rows were sent and before the commit is:
    // a test that stops the server there loses the commit itself.
    enum class FaultMoment { AfterTheCommit, BeforeTheCommit };
    void setCommitFault(std::function<void()> fault, FaultMoment moment = FaultMoment::AfterTheCommit);

    // The engine's plan of a statement, as isql's SET PLAN shows it; the
    // statement is prepared, not run. `:name` parameters are accepted.
    QString plan(const QString& sql);
    // The same plan explained: each table's access and each index's scan
    // ("Full Scan", "Range Scan (lower bound: 1/2)", ...), one step a line.
    QString explainedPlan(const QString& sql);

    // Forgets prepared statements (before schema changes).
    void clearStatementCache();
    // Statements prepared since the connection was made (cache hits excluded).
    int preparedCount() const;
    // Statements run since the connection was made.
    int executedCount() const;

    struct Impl;

private:
    friend class Transaction;
    // Drops an attachment the error says is gone, with its statements.
    void noteFailure(const Error& e) noexcept;
    void attach();
    void runInTransaction(const std::function<void(Transaction&)>& work, Retry retry, Isolation isolation,
                          const LockWait* wait);
    QString planText(const QString& sql, bool detailed);
    ConnectionSettings m_settings;
    int m_lockStepSeconds = 0; // while a LockWait runs: its step instead of the settings' time-out
    std::unique_ptr<Impl> d;
};

// An explicit transaction: read committed, record version (or snapshot, when
// asked), wait with the connection's lock time-out. Rolled back on destruction unless committed.
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    Rows query(const QString& sql, const Params& params = {});
    std::optional<Row> queryFirst(const QString& sql, const Params& params = {});
    int execute(const QString& sql, const Params& params = {});
    void forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& fn);
    // The next value of a generator (its name is a fixed identifier, never user text).
    std::int64_t nextValue(const QString& generator, int step = 1);

    void commit();
    void rollback() noexcept;
    bool isActive() const;

    Connection& connection() { return *m_connection; }

private:
    friend class Connection;
    Transaction(Connection& connection, bool readOnly, Isolation isolation = Isolation::ReadCommitted);
    void* handle() const;
    template <typename F>
    auto watched(F&& f) -> decltype(f());
    Connection* m_connection;
    void* m_handle; // Firebird::ITransaction
    quint64 m_attachment = 0; // the attachment it was started on
    bool m_wrote = false;
};

// Splits ":name" parameters out of a statement: returns the text with "?" in
// their place and fills `names` with them in order. Literals, quoted
// identifiers and comments are left alone.
QString convertNamedParameters(const QString& sql, QStringList& names);

} // namespace fb

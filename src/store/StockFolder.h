#pragma once

#include "platform/firebird/Connection.h"
#include "store/StockBalance.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Keeps the stock balances folded between sales: the products the till reads
// with a long list of deltas, and those writers folded (whose deleted rows the
// engine still has to collect), are folded and read again on a thread and a
// connection of their own, only while no key or button has been pressed for a
// moment, so no cashier's key waits for a fold or for the engine's garbage
// collection. Once started it also looks the whole table over, and again now
// and then, for products other terminals left unfolded.
class StockFolder : public QObject {
public:
    explicit StockFolder(fb::ConnectionSettings settings, QObject* parent = nullptr);
    ~StockFolder() override;

    // Becomes the program's background fold and starts the thread.
    void start();
    // Thread-safe; the code is folded at the next quiet moment.
    void request(const QString& code);

    // How long the keyboard and mouse must rest before a pass.
    void setQuietTime(std::chrono::milliseconds quiet);
    // Whether nothing is waiting and no pass is running.
    bool idle() const;
    // Products folded and collected since the start.
    int folded() const;

    // One look over the whole table and a fold of every product it finds
    // unfolded, at once, on the caller's connection: what the first quiet
    // moments after start do for a store that was never folded. Returns the
    // products folded.
    static int foldUnfolded(fb::Connection& db);
    // The look's transactions: ranges of up to kRowsPerPass rows each.
    static std::vector<std::vector<stockbalance::CodeRange>> plannedPasses(fb::Connection& db);
    // One of them, in a transaction that never waits, then read again
    // (stockbalance::collect). Whether every range was folded whole.
    static bool foldPass(fb::Connection& db, const std::vector<stockbalance::CodeRange>& ranges);

    // Rows a transaction of the look's folds takes at most (one product may
    // hold more): each transaction reads and writes the table's pages about
    // once. No one waits for the rows it holds (its transactions and the
    // writers' folds never wait), so it is sized for the disk alone.
    static constexpr std::int64_t kRowsPerPass = 50000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();
    bool quiet() const;
    struct Work {
        QStringList codes;                         // handed by reads and writers
        std::vector<stockbalance::CodeRange> ranges; // found by a look over the table
        bool empty() const { return codes.isEmpty() && ranges.empty(); }
    };
    // The next products to fold, or none when the keyboard is busy or stop was asked.
    Work take(std::chrono::steady_clock::time_point& nextSweep, fb::Connection& db);

    fb::ConnectionSettings m_settings;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QString> m_queue;
    std::set<QString> m_queued;
    std::deque<stockbalance::CodeRange> m_ranges;
    QStringList m_heldBack; // products whose rows were held elsewhere, tried again at m_retryAt
    std::chrono::steady_clock::time_point m_retryAt;
    bool m_stop = false;
    bool m_busy = false;
    int m_folded = 0;
    std::atomic<std::chrono::milliseconds::rep> m_quietMs{1500};
    std::atomic<std::chrono::steady_clock::rep> m_lastInput{0};
    std::thread m_thread;
};

/*
 * Folds products' stock balances on a background thread while the user leaves keyboard and mouse
 * alone. Product codes come from the stock balance code's hook or an hourly sweep and wait in a
 * queue that holds each code once; the worker takes them in batches, folds a batch in one
 * transaction and then collects it. The mutex guards the queue, the stop and busy flags and the
 * count, and is not held during database work.
 */
#include "foundation/StockFolder.h"

#include "foundation/StockBalance.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using Clock = std::chrono::steady_clock;

// A look over the whole table costs a read of every delta row: seldom.
constexpr auto kSweepEvery = std::chrono::hours(1);
// Products taken per quiet moment before the keyboard is looked at again.
constexpr int kBatch = 200;

// Mouse movement is not listed, so moving the pointer does not put folding off.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

StockFolder::StockFolder(fb::ConnectionSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    // Construction counts as input, so the first sweep also waits for a full quiet time.
    m_lastInput = Clock::now().time_since_epoch().count();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

StockFolder::~StockFolder()
{
    // The hook is withdrawn first so that no new request is sent to an object being destroyed;
    // join() then waits for a batch in progress.
    stockbalance::setBackgroundFold({});
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void StockFolder::start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { run(); });
    stockbalance::setBackgroundFold([this](const QString& code) { request(code); });
}

void StockFolder::request(const QString& code)
{
    // Its own folds need no second look.
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    {
        std::lock_guard lock(m_mutex);
        // A code already waiting is dropped; one whose fold has begun has left the set and is
        // queued anew.
        if (!m_queued.insert(code).second)
            return;
        m_queue.push_back(code);
    }
    m_wake.notify_all();
}

void StockFolder::setQuietTime(std::chrono::milliseconds quiet)
{
    m_quietMs = quiet.count();
}

bool StockFolder::idle() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && !m_busy;
}

int StockFolder::folded() const
{
    std::lock_guard lock(m_mutex);
    return m_folded;
}

// Works on the caller's connection without waiting for quiet; 450 codes make transactions of 200,
// 200 and 50.
int StockFolder::foldUnfolded(fb::Connection& db)
{
    const QStringList codes = stockbalance::unfolded(db);
    for (qsizetype from = 0; from < codes.size(); from += kBatch) {
        const QStringList batch = codes.mid(from, kBatch);
        db.inTransaction([&](fb::Transaction& t) { stockbalance::fold(t, batch); });
        stockbalance::collect(db, batch);
    }
    return int(codes.size());
}

bool StockFolder::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type()))
        m_lastInput = Clock::now().time_since_epoch().count();
    return QObject::eventFilter(watched, event);
}

bool StockFolder::quiet() const
{
    const Clock::time_point last{Clock::duration(m_lastInput.load())};
    return Clock::now() - last >= std::chrono::milliseconds(m_quietMs.load());
}

QStringList StockFolder::take(Clock::time_point& nextSweep, fb::Connection& db)
{
    {
        std::unique_lock lock(m_mutex);
        // The wait is bounded because nothing signals that the quiet time has passed.
        if (!m_stop && (m_queue.empty() || !quiet()))
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
        if (m_stop)
            return {};
    }
    if (!quiet())
        return {};
    if (Clock::now() >= nextSweep) {
        // Set before the read, so a sweep that fails is not repeated until the next hour.
        nextSweep = Clock::now() + kSweepEvery;
        const QStringList found = stockbalance::unfolded(db);
        std::lock_guard lock(m_mutex);
        for (const QString& code : found)
            if (m_queued.insert(code).second)
                m_queue.push_back(code);
    }
    QStringList batch;
    std::lock_guard lock(m_mutex);
    while (!m_queue.empty() && batch.size() < kBatch) {
        batch << m_queue.front();
        // Erased before the pop, which destroys the string that front() refers to.
        m_queued.erase(m_queue.front());
        m_queue.pop_front();
    }
    // Set under the lock that emptied the queue, so idle() sees no gap between the two.
    m_busy = !batch.empty();
    return batch;
}

void StockFolder::run()
{
    fb::Connection db(m_settings);
    Clock::time_point nextSweep = Clock::now();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        try {
            // One transaction a batch: a commit each product would cost more
            // than the folds. A product another terminal was folding is
            // folded again at a later quiet moment.
            const QStringList batch = take(nextSweep, db);
            if (!batch.isEmpty()) {
                QStringList givenWay;
                db.inTransaction([&](fb::Transaction& t) {
                    // Starts the list afresh should the transaction body run again.
                    givenWay.clear();
                    for (const QString& code : batch)
                        if (!stockbalance::fold(t, code))
                            givenWay << code;
                });
                stockbalance::collect(db, batch);
                std::lock_guard lock(m_mutex);
                // With 200 taken and 3 given way, the count rises by 197.
                m_folded += int(batch.size() - givenWay.size());
                for (const QString& code : givenWay)
                    if (m_queued.insert(code).second)
                        m_queue.push_back(code);
            }
        } catch (const fb::Error& e) {
            qWarning("Condensação dos saldos de estoque: %s", qPrintable(e.message()));
        }
        // Reached after an error too, so idle() does not stay false.
        std::lock_guard lock(m_mutex);
        m_busy = false;
    }
}

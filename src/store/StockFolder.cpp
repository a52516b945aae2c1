#include "store/StockFolder.h"

#include "store/StockBalance.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using Clock = std::chrono::steady_clock;

// A look over the whole table costs a read of every delta row: seldom.
constexpr auto kSweepEvery = std::chrono::hours(1);
// Sooner when a pass left a range to a row held elsewhere (another
// terminal's pass folds it meanwhile; a writer's fold is over in moments).
constexpr auto kSweepAfterHeld = std::chrono::minutes(1);
// A product whose rows were held elsewhere is tried again after this, not
// over and over while the holder works.
constexpr auto kRetryHeld = std::chrono::seconds(5);
// Products (or ranges found by a look) taken per quiet moment before the
// keyboard is looked at again.
constexpr int kBatch = 200;

// The next transaction's ranges: up to kRowsPerPass rows or kBatch ranges.
std::vector<stockbalance::CodeRange> nextRanges(std::deque<stockbalance::CodeRange>& ranges)
{
    std::vector<stockbalance::CodeRange> out;
    std::int64_t rows = 0;
    while (!ranges.empty() && int(out.size()) < kBatch &&
           (out.empty() || rows + ranges.front().rows <= StockFolder::kRowsPerPass)) {
        rows += ranges.front().rows;
        out.push_back(ranges.front());
        ranges.pop_front();
    }
    return out;
}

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
    m_lastInput = Clock::now().time_since_epoch().count();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

StockFolder::~StockFolder()
{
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
    return m_queue.empty() && m_ranges.empty() && m_heldBack.isEmpty() && !m_busy;
}

int StockFolder::folded() const
{
    std::lock_guard lock(m_mutex);
    return m_folded;
}

int StockFolder::foldUnfolded(fb::Connection& db)
{
    int products = 0;
    for (const std::vector<stockbalance::CodeRange>& pass : plannedPasses(db)) {
        for (const stockbalance::CodeRange& r : pass)
            products += r.products;
        foldPass(db, pass);
    }
    return products;
}

std::vector<std::vector<stockbalance::CodeRange>> StockFolder::plannedPasses(fb::Connection& db)
{
    const std::vector<stockbalance::CodeRange> found = stockbalance::unfoldedRanges(db, kRowsPerPass);
    std::deque<stockbalance::CodeRange> ranges(found.begin(), found.end());
    std::vector<std::vector<stockbalance::CodeRange>> out;
    while (!ranges.empty())
        out.push_back(nextRanges(ranges));
    return out;
}

bool StockFolder::foldPass(fb::Connection& db, const std::vector<stockbalance::CodeRange>& ranges)
{
    // Never waiting: a row a writer's fold or another terminal's pass holds
    // is left at once; and as the writers' folds never wait either, no one
    // waits for a pass, however many rows it holds.
    bool complete = true;
    stockbalance::inNeverWaitingTransaction(db, [&](fb::Transaction& t) {
        complete = true;
        for (const stockbalance::CodeRange& r : ranges)
            complete = stockbalance::foldRange(t, r).complete && complete;
    });
    stockbalance::collect(db, ranges);
    return complete;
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

StockFolder::Work StockFolder::take(Clock::time_point& nextSweep, fb::Connection& db)
{
    {
        std::unique_lock lock(m_mutex);
        if (!m_stop && ((m_queue.empty() && m_ranges.empty()) || !quiet()))
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
        if (m_stop)
            return {};
    }
    if (!quiet())
        return {};
    if (Clock::now() >= nextSweep) {
        nextSweep = Clock::now() + kSweepEvery;
        const std::vector<stockbalance::CodeRange> found = stockbalance::unfoldedRanges(db, kRowsPerPass);
        std::lock_guard lock(m_mutex);
        m_ranges.assign(found.begin(), found.end());
    }
    Work work;
    std::lock_guard lock(m_mutex);
    // What reads and writers handed comes first: the till is waiting on those.
    while (!m_queue.empty() && work.codes.size() < kBatch) {
        work.codes << m_queue.front();
        m_queued.erase(m_queue.front());
        m_queue.pop_front();
    }
    if (work.codes.isEmpty())
        work.ranges = nextRanges(m_ranges);
    m_busy = !work.empty();
    return work;
}

void StockFolder::run()
{
    fb::Connection db(m_settings);
    Clock::time_point nextSweep = Clock::now();
    bool leftHeld = false; // by a range since the last look
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (!m_heldBack.isEmpty() && Clock::now() >= m_retryAt) {
                for (const QString& code : std::as_const(m_heldBack))
                    if (m_queued.insert(code).second)
                        m_queue.push_back(code);
                m_heldBack.clear();
            }
        }
        try {
            if (leftHeld) {
                std::lock_guard lock(m_mutex);
                if (m_ranges.empty()) {
                    nextSweep = std::min(nextSweep, Clock::now() + kSweepAfterHeld);
                    leftHeld = false;
                }
            }
            const Work work = take(nextSweep, db);
            // One transaction a batch: a commit each product would cost more
            // than the folds. A product another terminal was folding is
            // folded again at a later quiet moment.
            if (!work.codes.isEmpty()) {
                QStringList givenWay;
                stockbalance::inNeverWaitingTransaction(db, [&](fb::Transaction& t) {
                    givenWay.clear();
                    for (const QString& code : work.codes)
                        if (!stockbalance::fold(t, code))
                            givenWay << code;
                });
                stockbalance::collect(db, work.codes);
                std::lock_guard lock(m_mutex);
                m_folded += int(work.codes.size() - givenWay.size());
                if (!givenWay.isEmpty() && m_heldBack.isEmpty())
                    m_retryAt = Clock::now() + kRetryHeld;
                for (const QString& code : std::as_const(givenWay))
                    if (!m_heldBack.contains(code))
                        m_heldBack << code;
            } else if (!work.ranges.empty()) {
                // A row held elsewhere is found again by the next look.
                if (!foldPass(db, work.ranges))
                    leftHeld = true;
                int products = 0;
                for (const stockbalance::CodeRange& r : work.ranges)
                    products += r.products;
                std::lock_guard lock(m_mutex);
                m_folded += products;
            }
        } catch (const fb::Error& e) {
            qWarning("Condensação dos saldos de estoque: %s", qPrintable(e.message()));
        }
        std::lock_guard lock(m_mutex);
        m_busy = false;
    }
}

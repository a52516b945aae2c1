#include "foundation/StockFolder.h"

#include "foundation/StockBalance.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using Clock = std::chrono::steady_clock;

// A look over the whole table costs a read of every delta row: seldom.
constexpr auto kSweepEvery = std::chrono::hours(1);
// Products taken per quiet moment before the keyboard is looked at again.
constexpr int kBatch = 50;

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
    return m_queue.empty() && !m_busy;
}

int StockFolder::folded() const
{
    std::lock_guard lock(m_mutex);
    return m_folded;
}

int StockFolder::foldUnfolded(fb::Connection& db)
{
    int done = 0;
    for (const QString& code : stockbalance::unfolded(db))
        if (stockbalance::fold(db, code)) {
            stockbalance::collect(db, code);
            ++done;
        }
    return done;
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

std::vector<QString> StockFolder::take(Clock::time_point& nextSweep, fb::Connection& db)
{
    {
        std::unique_lock lock(m_mutex);
        if (!m_stop && (m_queue.empty() || !quiet()))
            m_wake.wait_for(lock, std::chrono::milliseconds(250));
        if (m_stop)
            return {};
    }
    if (!quiet())
        return {};
    if (Clock::now() >= nextSweep) {
        nextSweep = Clock::now() + kSweepEvery;
        for (const QString& code : stockbalance::unfolded(db))
            request(code);
    }
    std::vector<QString> batch;
    std::lock_guard lock(m_mutex);
    while (!m_queue.empty() && int(batch.size()) < kBatch) {
        batch.push_back(m_queue.front());
        m_queued.erase(m_queue.front());
        m_queue.pop_front();
    }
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
        std::vector<QString> batch;
        try {
            batch = take(nextSweep, db);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                // A key pressed meanwhile, or a fold that met another
                // terminal's, leaves the product for a later quiet moment.
                if (!quiet() || !stockbalance::fold(db, batch[i])) {
                    request(batch[i]);
                    continue;
                }
                stockbalance::collect(db, batch[i]);
                std::lock_guard lock(m_mutex);
                ++m_folded;
            }
        } catch (const fb::Error& e) {
            qWarning("Condensação dos saldos de estoque: %s", qPrintable(e.message()));
        }
        std::lock_guard lock(m_mutex);
        m_busy = false;
    }
}

#pragma once

#include "kit/UnitBusca.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace testing_support {

// Holds every statement a BackgroundSearch is about to run until released, so
// a test can type, press Enter or close while an answer is still coming. The
// hook shares its state: a thread still inside it outlives the test's object,
// which releases everything and waits for the threads of searches destroyed.
class HeldSearches {
public:
    HeldSearches()
    {
        BackgroundSearch::setBeforeStatement([s = m_state] {
            std::unique_lock lock(s->mutex);
            ++s->entered;
            ++s->inside;
            // Bounded, so that a test whose code waits for a held statement fails instead of hanging.
            s->opened.wait_for(lock, std::chrono::seconds(60), [&] { return !s->closed; });
            --s->inside;
        });
    }
    ~HeldSearches()
    {
        release();
        BackgroundSearch::setBeforeStatement({});
        BackgroundSearch::finishAll();
    }
    HeldSearches(const HeldSearches&) = delete;
    HeldSearches& operator=(const HeldSearches&) = delete;

    void hold() { set(true); }
    void release() { set(false); }
    // Statements that reached the hook so far (held or not).
    int entered() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->entered;
    }
    // Statements held in the hook now.
    int inside() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->inside;
    }
    bool waitEntered(int count) const
    {
        return QTest::qWaitFor([&] { return entered() >= count; }, 30000);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool closed = false;
        int entered = 0;
        int inside = 0;
    };
    void set(bool closed)
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->closed = closed;
        }
        m_state->opened.notify_all();
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace testing_support

#pragma once

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace testing_support {

// Another terminal: a second attachment to the same database that holds rows
// in a transaction it has not committed. While a write of this terminal's
// screen waits for them, it keeps what the program's notice said at each
// step; it types Esc at one step, or lets go (commits) at another.
class HeldRows {
public:
    explicit HeldRows(const QString& database);
    ~HeldRows();
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;

    // What one write under the other terminal's lock came to.
    struct Run {
        std::optional<QString> refusal; // the RowLockedError's sentence; nothing: written
        QStringList notices;            // the notice's text at each step it was shown
        bool noticeLeft = false;        // still on the screen once the write returned
    };
    // Holds what `lock` touches, then runs `write`. Esc is typed at the step
    // `escAt` and the other terminal commits at the step `letGoAt` (0: never).
    // Whatever it still holds afterwards is rolled back.
    Run run(const QString& lock, const std::function<void()>& write, int escAt, int letGoAt);

private:
    fb::Connection m_other;
    std::optional<fb::Transaction> m_holder;
    registerwait::Observer m_program;
    Run* m_current = nullptr;
    int m_escAt = 0;
    int m_letGoAt = 0;
};

// One write that meets another terminal's lock: what that terminal holds,
// the write, and a query whose answer shows whether it was written.
struct HeldWrite {
    const char* what;
    const char* lock;
    std::function<void()> write;
    const char* check;  // read afterwards
    const char* before; // what it answers while the wait is given up
    const char* after;  // and once the other terminal let go
    QString refusal;
};

// The write waits showing the seconds, Esc at the second gives it up with
// its sentence and nothing written; run again, the other terminal letting go
// at the first second, it is written.
void expectWaitThenWrite(HeldRows& other, fb::Connection& db, const HeldWrite& c);

// The sentence of a write refused because another terminal held `row`
// ("O título 4410") past the wait.
QString heldRefusal(const QString& row);

// The notice's first lines after `seconds` of waiting.
QString waitNotice(int seconds);

} // namespace testing_support

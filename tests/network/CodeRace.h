#pragma once

#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

// Two terminals drawing codes at the same moment through the loopback server,
// each on a new store of its own: the codes each drew, once both are done.
namespace coderace {

struct Drawn {
    std::set<int> codes; // every code drawn, by either terminal
    int draws = 0;       // how many times a code was drawn
    QString errors;      // what either terminal met, empty when nothing
};

// `draw` runs `perTerminal` times on each terminal's connection (its second
// argument the terminal, 0 or 1) and returns the code it got; `check` then
// reads the store through a third connection.
inline Drawn race(int perTerminal, const std::function<int(fb::Connection&, int terminal)>& draw,
                  const std::function<void(fb::Connection&)>& check)
{
    Drawn out;
    QTemporaryDir dir;
    const auto settings = loopback::settings(dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
    UpgradeReport report;
    createMainDatabase(settings, &report);
    if (!report.ok()) {
        out.errors = report.errors.join(u'\n');
        return out;
    }
    fb::Connection holder(settings); // keeps the database open while the terminals attach

    std::atomic<int> ready{0};
    std::vector<std::vector<int>> codes(2);
    std::vector<QString> errors(2);
    std::vector<std::thread> terminals;
    for (int t = 0; t < 2; ++t) {
        terminals.emplace_back([&, t] {
            try {
                fb::Connection db(settings);
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                for (int i = 0; i < perTerminal; ++i)
                    codes[size_t(t)].push_back(draw(db, t));
            } catch (const std::exception& e) {
                errors[size_t(t)] = QString::fromUtf8(e.what());
                ++ready;
            }
        });
    }
    for (auto& th : terminals)
        th.join();
    out.errors = (errors[0] + u'\n' + errors[1]).trimmed();
    for (const auto& list : codes) {
        out.codes.insert(list.begin(), list.end());
        out.draws += int(list.size());
    }
    check(holder);
    return out;
}

} // namespace coderace

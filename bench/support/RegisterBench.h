#pragma once

#include "support/StoreGenerator.h"

#include "platform/firebird/Connection.h"
#include "store/NamedStatement.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// What the register benchmarks share: one attachment of both databases per
// store, kept for the run.
namespace benchsupport {

struct Attached {
    std::unique_ptr<fb::Connection> main;
    std::unique_ptr<fb::Connection> local;
};

inline std::map<const benchdata::Store*, Attached>& attachments()
{
    static std::map<const benchdata::Store*, Attached> attached;
    return attached;
}

// The store's main connection, attached once with its local one; nullptr (and
// the benchmark skipped) when the store could not be built or opened.
inline fb::Connection* mainOf(benchmark::State& state, const benchdata::Store& s)
{
    if (!s.ok()) {
        state.SkipWithError(("cannot build the store: " + s.error.toStdString()).c_str());
        return nullptr;
    }
    Attached& a = attachments()[&s];
    try {
        if (!a.main) {
            auto main = std::make_unique<fb::Connection>();
            auto local = std::make_unique<fb::Connection>();
            main->setSettings(s.main);
            local->setSettings(s.local);
            main->connect();
            local->connect();
            a.main = std::move(main);
            a.local = std::move(local);
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return a.main.get();
}

// The local connection mainOf() attached for the store.
inline fb::Connection& localOf(const benchdata::Store& s)
{
    return *attachments().at(&s).local;
}

inline void describe(benchmark::State& state, const benchdata::Store& s)
{
    state.counters["store_registers"] = double(s.registers);
    state.counters["store_sales"] = double(s.sales);
    state.counters["store_ledger_rows"] = double(s.ledgerRows);
}

// The text of a module's statement by its name, to run bare beside the
// module; empty when the module has none of that name.
inline QString statementNamed(const StatementList& statements, const char* name)
{
    for (const NamedStatement& s : statements)
        if (s.name == QLatin1String(name))
            return s.sql;
    return {};
}

// The ID half-way through the receivables, where a probe of the store's
// middle history starts looking.
inline std::int64_t middleReceivableId(fb::Connection& db)
{
    const auto top = db.queryFirst(QStringLiteral("select max(ID) from RECARQ"));
    return top ? top->at(0).toLongLong() / 2 : 0;
}

// Prints, for the old store, the plan of every register report statement as
// first written and as it is now. Returns the program's exit code.
int printRegisterPlans();

} // namespace benchsupport

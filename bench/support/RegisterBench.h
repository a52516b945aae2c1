#pragma once

#include "support/StoreGenerator.h"

#include "foundation/Login.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// What the register benchmarks share: one attachment per store, kept for the
// run, and the connection module pointed at it for code that goes through it.
namespace benchsupport {

struct Attached {
    std::unique_ptr<TLogon> logon;
};

// The store's main connection, attached once; nullptr (and the benchmark
// skipped) when the store could not be built or opened.
inline fb::Connection* mainOf(benchmark::State& state, const benchdata::Store& s)
{
    static std::map<const benchdata::Store*, Attached> attached;
    if (!s.ok()) {
        state.SkipWithError(("cannot build the store: " + s.error.toStdString()).c_str());
        return nullptr;
    }
    Attached& a = attached[&s];
    try {
        if (!a.logon) {
            a.logon = std::make_unique<TLogon>();
            a.logon->Conecta.setSettings(s.main);
            a.logon->ConLocal.setSettings(s.local);
            a.logon->Conecta.connect();
            a.logon->ConLocal.connect();
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    Logon = a.logon.get();
    return &a.logon->Conecta;
}

inline fb::Connection& localOf(const benchdata::Store&)
{
    return Logon->ConLocal;
}

inline void describe(benchmark::State& state, const benchdata::Store& s)
{
    state.counters["store_registers"] = double(s.registers);
    state.counters["store_sales"] = double(s.sales);
    state.counters["store_ledger_rows"] = double(s.ledgerRows);
}

// Prints, for the old store, the plan of every register report statement as
// first written and as it is now. Returns the program's exit code.
int printRegisterPlans();

} // namespace benchsupport

// Start-up against up-to-date databases: attaching both databases and checking
// their schemas, beside the bare attach it stands on.

#include "foundation/SchemaDef.h"
#include "foundation/SchemaUpgrade.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Embedded.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

fb::ConnectionSettings g_main;
fb::ConnectionSettings g_local;

fb::ConnectionSettings settingsFor(const QString& path)
{
    fb::ConnectionSettings s;
    s.database = path;
    s.password = QStringLiteral("brintoval");
    return s;
}

// What one check of both databases ran.
struct CheckCount {
    int catalogueQueries = 0;
    int executed = 0;       // schema statements; 0 when the databases are up to date
    int engineStatements = 0;
    int prepared = 0;
    QStringList errors;
};

CheckCount checkBoth(fb::Connection& main, fb::Connection& local)
{
    const int runBefore = main.executedCount() + local.executedCount();
    const int preparedBefore = main.preparedCount() + local.preparedCount();
    const UpgradeReport m = upgradeDatabase(main, mainSchema());
    const UpgradeReport l = upgradeDatabase(local, localSchema());
    CheckCount c;
    c.catalogueQueries = m.catalogueQueries + l.catalogueQueries;
    c.executed = int(m.executed.size() + l.executed.size());
    c.engineStatements = main.executedCount() + local.executedCount() - runBefore;
    c.prepared = main.preparedCount() + local.preparedCount() - preparedBefore;
    c.errors = m.errors + l.errors + m.executed + l.executed;
    return c;
}

void reportCounts(benchmark::State& state, const CheckCount& c)
{
    state.counters["statements"] = c.catalogueQueries + c.executed;
    state.counters["catalogue_queries"] = c.catalogueQueries;
    state.counters["schema_changes"] = c.executed;
    state.counters["engine_statements"] = c.engineStatements;
    state.counters["prepared"] = c.prepared;
}

bool upToDate(benchmark::State& state, const CheckCount& c)
{
    if (c.executed == 0 && c.errors.isEmpty())
        return true;
    state.SkipWithError(("the databases were not up to date: " + c.errors.join(u'\n').toStdString()).c_str());
    return false;
}

void BM_StartupAttachAndUpgradeCheck(benchmark::State& state)
{
    CheckCount last;
    try {
        for (auto _ : state) {
            fb::Connection main(g_main);
            fb::Connection local(g_local);
            main.connect();
            local.connect();
            last = checkBoth(main, local);
            main.disconnect();
            local.disconnect();
            if (!upToDate(state, last))
                break;
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
    reportCounts(state, last);
}

void BM_BareAttachBoth(benchmark::State& state)
{
    try {
        for (auto _ : state) {
            fb::Connection main(g_main);
            fb::Connection local(g_local);
            main.connect();
            local.connect();
            main.disconnect();
            local.disconnect();
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

void BM_UpgradeCheckOnly(benchmark::State& state)
{
    CheckCount last;
    try {
        fb::Connection main(g_main);
        fb::Connection local(g_local);
        main.connect();
        local.connect();
        for (auto _ : state) {
            last = checkBoth(main, local);
            if (!upToDate(state, last))
                break;
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
    reportCounts(state, last);
}

// What the check is held to: the attach and one small statement on each database.
void BM_BareAttachBothAndOneStatement(benchmark::State& state)
{
    try {
        for (auto _ : state) {
            fb::Connection main(g_main);
            fb::Connection local(g_local);
            main.connect();
            local.connect();
            benchmark::DoNotOptimize(main.queryFirst(QStringLiteral("SELECT FIRST 1 VERSAO FROM ESQUEMA")));
            benchmark::DoNotOptimize(local.queryFirst(QStringLiteral("SELECT FIRST 1 VERSAO FROM ESQUEMA")));
            main.disconnect();
            local.disconnect();
        }
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// The full comparison with the catalogue, as every start ran it before the
// version: two descriptions of the same databases whose versions differ, taken
// in turn, so each start finds the other's version and compares in full.
void BM_StartupFullComparison(benchmark::State& state)
{
    SchemaDef mainA = mainSchema(), mainB = mainSchema(), localA = localSchema(), localB = localSchema();
    mainB.generators << mainB.generators.front();
    localB.generators << localB.generators.front();
    CheckCount last;
    bool flip = false;
    try {
        for (auto _ : state) {
            fb::Connection main(g_main);
            fb::Connection local(g_local);
            main.connect();
            local.connect();
            flip = !flip;
            const UpgradeReport m = upgradeDatabase(main, flip ? mainB : mainA);
            const UpgradeReport l = upgradeDatabase(local, flip ? localB : localA);
            last.catalogueQueries = m.catalogueQueries + l.catalogueQueries;
            last.executed = int(m.executed.size() + l.executed.size());
            main.disconnect();
            local.disconnect();
        }
        // Leave the databases on the real description's version.
        fb::Connection main(g_main);
        fb::Connection local(g_local);
        upgradeDatabase(main, mainSchema());
        upgradeDatabase(local, localSchema());
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
    reportCounts(state, last);
}

BENCHMARK(BM_StartupAttachAndUpgradeCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAttachBoth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAttachBothAndOneStatement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFullComparison)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpgradeCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // The engine reads its configuration once, at the first database call.
    QString error;
    if (!fb::prepareEmbeddedEngine(dir.filePath(QStringLiteral("firebird")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    g_main = settingsFor(dir.filePath(QStringLiteral("VENDIRO.FDB")));
    g_local = settingsFor(dir.filePath(QStringLiteral("LOCAL.FDB")));
    try {
        UpgradeReport m, l;
        createMainDatabase(g_main, &m);
        createLocalDatabase(g_local, &l);
        if (!m.ok() || !l.ok()) {
            std::fprintf(stderr, "cannot create the databases:\n%s\n", qPrintable((m.errors + l.errors).join(u'\n')));
            return 1;
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "cannot create the databases: %s\n", qPrintable(e.message()));
        return 1;
    }

    if (qEnvironmentVariableIntValue("VENDIRO_BENCH_PLANS") > 0)
        return benchsupport::printRegisterPlans();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

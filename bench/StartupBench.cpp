// Start-up against up-to-date databases: attaching both databases and checking
// their schemas, beside the bare attach it stands on; and the program's start to
// its sign-in window beside a minimal Qt Widgets dialog's start.

#include "platform/firebird/Connection.h"
#include "platform/firebird/Embedded.h"
#include "store/SchemaDef.h"
#include "store/SchemaUpgrade.h"
#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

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

// A private X server on a free display, gone with the object.
class XDisplay {
public:
    XDisplay()
    {
        // -noreset: a reset when the last client leaves would drop a program still connecting.
        m_server.start(QStringLiteral("Xvfb"),
                       QStringLiteral("-displayfd 1 -noreset -nolisten tcp -screen 0 1366x768x24").split(u' '));
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (m_server.waitForStarted(10000) && !out.contains('\n') && clock.elapsed() < 10000 &&
               m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~XDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct Started {
    QString program;
    QStringList arguments;
    QString title; // of the window waited for
};

// Seconds from the start of the program to its window being on the screen,
// looked for every few milliseconds; nullopt when it never shows. The program
// is then asked to end.
std::optional<double> timeToWindow(const Started& s, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(s.program, s.arguments);
    if (!p.waitForStarted(10000))
        return std::nullopt;
    std::optional<double> seen;
    // waitForFinished(1) also brings the process's state up to date.
    while (!seen && clock.elapsed() < timeoutMs && !p.waitForFinished(1)) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), u'^' + s.title + u'$'});
        search.waitForFinished(5000);
        if (search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty())
            seen = double(clock.nsecsElapsed()) / 1e9;
    }
    p.terminate();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return seen;
}

QString besideThisProgram(const QString& relative)
{
    const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return QDir(self.absolutePath()).absoluteFilePath(relative);
}

// The program's start to its sign-in window (mapped, the window thread free to
// take keys: the databases open behind it) beside a minimal Qt Widgets dialog,
// each started on the same private X display, in alternating order. With
// VENDIRO_TODAY_APP naming another build's program, that one is timed in the
// same rounds (today_ms).
void BM_StartToSignInWindow(benchmark::State& state)
{
    XDisplay x;
    if (x.display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"FIREBIRD", "FIREBIRD_LOCK", "FIREBIRD_TMP", "VENDIRO_BASE", "WAYLAND_DISPLAY",
                             "XAUTHORITY", "SESSION_MANAGER", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    const QString base = dir.filePath(QStringLiteral("base"));
    const QString signIn = QStringLiteral("Acesso sistema");
    const Started ours{besideThisProgram(QStringLiteral("../src/vendiro26")), {QStringLiteral("--base"), base}, signIn};
    const Started minimal{besideThisProgram(QStringLiteral("vendiro_minimal_dialog")), {}, QStringLiteral("Minimal")};
    const QString todayApp = qEnvironmentVariable("VENDIRO_TODAY_APP");
    const Started today{todayApp, {QStringLiteral("--base"), base}, signIn};

    // The first start makes the databases; the rounds find them made.
    if (!timeToWindow(ours, env, 300000)) {
        state.SkipWithError("the program's sign-in window did not show");
        return;
    }
    // The times to the window, as each start saw it: a step's own time also holds the program's
    // end once asked (the databases closed), which is no part of the start.
    std::vector<double> oursTimes, minimalTimes, todayTimes;
    bool shown = true;
    auto timed = [&](const Started& s, std::vector<double>& into) {
        const auto t = timeToWindow(s, env, 60000);
        shown = shown && t.has_value();
        into.push_back(t.value_or(0));
    };
    benchsupport::alternate(state, {.ours = [&] { timed(ours, oursTimes); },
                                    .bare = [&] { timed(minimal, minimalTimes); },
                                    .between =
                                        [&] {
                                            if (!todayApp.isEmpty())
                                                timed(today, todayTimes);
                                        }});
    if (!shown) {
        state.SkipWithError("a window did not show");
        return;
    }
    // The warm-up's starts are not counted.
    for (auto* times : {&oursTimes, &minimalTimes})
        times->erase(times->begin());
    if (!todayTimes.empty())
        todayTimes.erase(todayTimes.begin());
    const double minimalMedian = benchsupport::medianOf(minimalTimes);
    const double oursMedian = benchsupport::medianOf(oursTimes);
    state.counters["minimal_dialog_ms"] = minimalMedian * 1000;
    state.counters["sign_in_window_ms"] = oursMedian * 1000;
    state.counters["ratio_to_minimal"] = minimalMedian > 0 ? oursMedian / minimalMedian : 0;
    // The helper's own figures (and the Time column) are the steps', the program's end included.
    state.counters["ours_ms"] = oursMedian * 1000;
    state.counters["bare_ms"] = minimalMedian * 1000;
    state.counters["ratio_to_bare"] = minimalMedian > 0 ? oursMedian / minimalMedian : 0;
    if (!todayTimes.empty()) {
        const double t = benchsupport::medianOf(todayTimes);
        state.counters["today_ms"] = t * 1000;
        state.counters["today_ratio_to_minimal"] = minimalMedian > 0 ? t / minimalMedian : 0;
    }
}

BENCHMARK(BM_StartupAttachAndUpgradeCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAttachBoth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAttachBothAndOneStatement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupFullComparison)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpgradeCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToSignInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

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

// The product CSV export of the old store (100 000 products) to a file, beside
// the same statement fetched through the engine's bare API with its rows
// discarded. The two run in turn inside one benchmark (ours, bare, ours,
// bare …), so whatever else loads the machine weighs on both alike; the
// counters give each one's mean and their ratio.
//
// The peak memory of the process (VmHWM) for the export of 10 000 and of
// 100 000 products: since the process started, after a bare fetch and then
// after one export (the warm-up), and reset before each measured export and bare fetch. Rows are
// streamed to the file, so the export's peak must not grow with them; run each
// size in a process of its own for the first figure
// (--benchmark_filter='PeakMemory/10000/').

#include "support/KeptStore.h"
#include "support/StoreGenerator.h"

#include "platform/firebird/Connection.h"
#include "reports/CsvExport.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The statement fetched to the end through the engine's own interfaces on an
// attachment of its own, every row discarded: what any export must pay.
class BareFetch {
public:
    explicit BareFetch(const fb::ConnectionSettings& s)
        : m_master(Firebird::fb_get_master_interface()), m_status(m_master->getStatus())
    {
        Firebird::IUtil* util = m_master->getUtilInterface();
        Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&m_status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, s.user.toUtf8().constData());
        dpb->insertString(&m_status, isc_dpb_password, s.password.toUtf8().constData());
        dpb->insertString(&m_status, isc_dpb_lc_ctype, "UTF8");
        m_provider = m_master->getDispatcher();
        m_attachment = m_provider->attachDatabase(&m_status, s.database.toUtf8().constData(), dpb->getBufferLength(&m_status),
                                                  dpb->getBuffer(&m_status));
        dpb->dispose();
    }
    ~BareFetch()
    {
        try {
            m_attachment->detach(&m_status);
        } catch (const Firebird::FbException&) {
            m_attachment->release();
        }
        m_provider->release();
        m_status.dispose();
    }

    std::int64_t rows(const QString& sql)
    {
        Firebird::ITransaction* tra = m_attachment->startTransaction(&m_status, 0, nullptr);
        Firebird::IStatement* stmt = m_attachment->prepare(&m_status, tra, 0, sql.toUtf8().constData(), 3,
                                                           Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&m_status);
        std::vector<unsigned char> buffer(meta->getMessageLength(&m_status));
        Firebird::IResultSet* rs = stmt->openCursor(&m_status, tra, nullptr, nullptr, meta, 0);
        std::int64_t n = 0;
        while (rs->fetchNext(&m_status, buffer.data()) == Firebird::IStatus::RESULT_OK)
            ++n;
        rs->close(&m_status);
        meta->release();
        stmt->free(&m_status);
        tra->commit(&m_status);
        return n;
    }

private:
    Firebird::IMaster* m_master;
    Firebird::ThrowStatusWrapper m_status;
    Firebird::IProvider* m_provider = nullptr;
    Firebird::IAttachment* m_attachment = nullptr;
};

std::string engineText(const Firebird::FbException& e)
{
    char text[512];
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    return text;
}

// Runs `body`; an error of the program or of the engine skips the benchmark with its text.
template <class F>
bool measured(benchmark::State& state, F&& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    } catch (const Firebird::FbException& e) {
        state.SkipWithError(engineText(e).c_str());
    }
    return false;
}

const csvexport::Export& products()
{
    return csvexport::of(csvexport::Register::Products);
}

int exportTo(fb::Connection& db, const QString& path)
{
    return csvexport::write(db, products(), path, u',');
}

// A store of the old store's first 10 000 products, the export's columns as they are there.
const benchsupport::KeptStore& tenThousandStore()
{
    static benchsupport::KeptStore store = [] {
        benchsupport::KeptStore s;
        const benchdata::Store& old = benchdata::oldStore();
        if (!old.ok()) {
            s.error = old.error;
            return s;
        }
        const QString folder = QFileInfo(QFileInfo(old.main.database).path()).dir().filePath(QStringLiteral("csv-products-10000"));
        benchsupport::openKeptStore(
            s, {folder, QStringLiteral("PRODUTOS10000.FDB"), QStringLiteral("10 000 products"),
                [&old](const fb::ConnectionSettings& target) {
                    fb::Connection from(old.main);
                    fb::Connection to(target);
                    from.connect();
                    to.connect();
                    fb::Transaction t = to.begin();
                    from.forEach(QStringLiteral("select ID, CODIGO, NOME, VALOR, CLASSE, UNIDADE, CUSTO, MEDIO from PRODUTOS "
                                                "where ID <= 10000"),
                                 {}, [&t](const fb::Row& r) {
                                     t.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CLASSE, UNIDADE, "
                                                              "CUSTO, MEDIO) values (:ID, :CODIGO, :NOME, :VALOR, :CLASSE, "
                                                              ":UNIDADE, :CUSTO, :MEDIO)"),
                                               {{QStringLiteral("ID"), r.at(0)}, {QStringLiteral("CODIGO"), r.at(1)},
                                                {QStringLiteral("NOME"), r.at(2)}, {QStringLiteral("VALOR"), r.at(3)},
                                                {QStringLiteral("CLASSE"), r.at(4)}, {QStringLiteral("UNIDADE"), r.at(5)},
                                                {QStringLiteral("CUSTO"), r.at(6)}, {QStringLiteral("MEDIO"), r.at(7)}});
                                 });
                    t.commit();
                }});
        return s;
    }();
    return store;
}

double millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_CsvProductExportBesideBareFetch(benchmark::State& state)
{
    const benchdata::Store& old = benchdata::oldStore();
    if (!old.ok()) {
        state.SkipWithError(("cannot build the store: " + old.error.toStdString()).c_str());
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("produtos.csv"));
    Clock::duration ours{}, bare{};
    std::int64_t rows = 0, fetched = 0, bytes = 0;
    const bool ok = measured(state, [&] {
        fb::Connection db(old.main);
        db.connect();
        BareFetch raw(old.main);
        for (auto _ : state) {
            const Clock::time_point a = Clock::now();
            rows = exportTo(db, path);
            const Clock::time_point b = Clock::now();
            fetched = raw.rows(products().statement);
            const Clock::time_point c = Clock::now();
            ours += b - a;
            bare += c - b;
        }
        bytes = QFileInfo(path).size();
    });
    if (!ok)
        return;
    const double n = double(state.iterations());
    state.counters["rows"] = double(rows);
    state.counters["bare_rows"] = double(fetched);
    state.counters["file_bytes"] = double(bytes);
    state.counters["ours_ms"] = millis(ours) / n;
    state.counters["bare_ms"] = millis(bare) / n;
    state.counters["ratio"] = millis(ours) / millis(bare);
}

// The process's figure named `field` in /proc/self/status, in kB.
double statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').front().toDouble();
    return -1;
}

// The peak is taken back to what the process holds now.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

void BM_CsvProductExportPeakMemory(benchmark::State& state)
{
    const bool tenThousand = state.range(0) == 10000;
    fb::ConnectionSettings settings;
    if (tenThousand) {
        const benchsupport::KeptStore& s = tenThousandStore();
        if (!benchsupport::ready(state, s, "10 000-product store"))
            return;
        settings = s.settings;
    } else {
        const benchdata::Store& old = benchdata::oldStore();
        if (!old.ok()) {
            state.SkipWithError(("cannot build the store: " + old.error.toStdString()).c_str());
            return;
        }
        settings = old.main;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("produtos.csv"));
    double oursPeak = 0, barePeak = 0, before = 0, processPeak = 0, afterBare = 0;
    std::int64_t rows = 0;
    bool peakReset = true;
    const bool ok = measured(state, [&] {
        fb::Connection db(settings);
        db.connect();
        BareFetch raw(settings);
        // Once each first, so the engine's page cache is as full as it gets:
        // the bare fetch first, so what the export adds to the process shows.
        raw.rows(products().statement);
        afterBare = statusKb("VmHWM:");
        exportTo(db, path);
        // What the process has needed since it started, the warm-up runs included.
        processPeak = statusKb("VmHWM:");
        for (auto _ : state) {
            peakReset = resetPeak() && peakReset;
            before = statusKb("VmRSS:");
            rows = exportTo(db, path);
            oursPeak = std::max(oursPeak, statusKb("VmHWM:"));
            resetPeak();
            raw.rows(products().statement);
            barePeak = std::max(barePeak, statusKb("VmHWM:"));
        }
    });
    if (!ok)
        return;
    if (!peakReset) {
        state.SkipWithError("cannot reset the peak: /proc/self/clear_refs");
        return;
    }
    state.counters["rows"] = double(rows);
    state.counters["process_peak_after_bare_kb"] = afterBare;
    state.counters["process_peak_kb"] = processPeak;
    state.counters["rss_before_kb"] = before;
    state.counters["ours_peak_kb"] = oursPeak;
    state.counters["bare_peak_kb"] = barePeak;
    state.counters["ours_over_bare_kb"] = oursPeak - barePeak;
}

} // namespace

BENCHMARK(BM_CsvProductExportBesideBareFetch)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CsvProductExportPeakMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

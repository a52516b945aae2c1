// The stock check of an item add on a best seller, whatever the length of its
// ledger: a product with 20 ledger rows and one with 200 000, each sold as the
// check runs; the check beside the bare statements it stands on; and four
// terminals selling the same product at once, with the ledger alone (before),
// with the balances' insert-only deltas (now), and with a single balance row
// per product updated by every sale (the design the deltas avoid).

#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "store/StockBalance.h"
#include "store/StockFolder.h"
#include "store/StockLedger.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kOtherProducts = 2000;
constexpr int kLightRows = 20;
constexpr int kHeavyRows = 200000;
const QString kLight = QStringLiteral("900020");
const QString kHeavy = QStringLiteral("900200");
const QString kContended = QStringLiteral("900999");

using Store = benchsupport::KeptStore;

void fill(const fb::ConnectionSettings& settings)
{
    fb::Connection db(settings);
    std::mt19937 random(26);
    fb::Transaction t = db.begin();
    t.execute(QStringLiteral("INSERT INTO EMPRESA (EMPRESA, USARBALANCA, CONFIGBALANCA) VALUES ('LOJA', 'N', 1)"));
    const QString product = QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, UNIDADE, VALOR, CODBARRA) "
                                           "VALUES (:ID, :C, :N, 'UN', 10, :B)");
    int id = 0;
    for (const QString& code : {kLight, kHeavy, kContended})
        t.execute(product, {{QStringLiteral("ID"), ++id}, {QStringLiteral("C"), code},
                            {QStringLiteral("N"), QStringLiteral("PRODUTO ") + code},
                            {QStringLiteral("B"), QStringLiteral("789") + code}});
    for (int i = 1; i <= kOtherProducts; ++i)
        t.execute(product, {{QStringLiteral("ID"), ++id}, {QStringLiteral("C"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                            {QStringLiteral("N"), QStringLiteral("PRODUTO %1").arg(i)},
                            {QStringLiteral("B"), QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0'))}});
    // The heavy product's rows lie among other products' rows, as in a real ledger.
    const QString ledger = QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) "
                                          "VALUES (:C, :D, :E, :S, :GC, :GR)");
    const QDate first(2021, 1, 1);
    auto row = [&](const QString& code) {
        const bool in = random() % 4 == 0;
        const int q = 1 + int(random() % (in ? 50 : 5));
        t.execute(ledger, {{QStringLiteral("C"), code},
                           {QStringLiteral("D"), first.addDays(qint64(random() % 1800))},
                           {QStringLiteral("E"), in ? q : 0},
                           {QStringLiteral("S"), in ? 0 : q},
                           {QStringLiteral("GC"), 1 + int(random() % 3)},
                           {QStringLiteral("GR"), 1 + int(random() % 2)}});
    };
    for (int k = 0; k < kHeavyRows; ++k) {
        row(kHeavy);
        row(QStringLiteral("%1").arg(1 + int(random() % kOtherProducts), 6, 10, QLatin1Char('0')));
        if (k < kLightRows)
            row(kLight);
    }
    t.commit();
    // The balances start as the upgrade leaves them on an existing store.
    stockbalance::rebuild(db);
}

// The sales of earlier runs are dropped, so that every run starts on the
// generated ledger (20 and 200 000 rows) rather than on a longer one.
void forgetEarlierRuns(fb::Connection& db)
{
    db.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL IS NOT NULL"));
        t.execute(QStringLiteral("DELETE FROM RECARQ"));
        t.execute(QStringLiteral("DELETE FROM FATURA"));
    });
    stockbalance::rebuild(db);
}

Store& store()
{
    static const std::unique_ptr<Store> s = [] {
        auto st = std::make_unique<Store>();
        benchsupport::openKeptStore(
            *st, {.folder = QDir::temp().filePath(QStringLiteral("vendiro-stock-bench/h%1-v1").arg(kHeavyRows)),
                  .fileName = QStringLiteral("LOJA.FDB"),
                  .generating = QStringLiteral("a ledger of %1 rows").arg(2 * kHeavyRows + kLightRows),
                  .generate = fill,
                  .reusing = forgetEarlierRuns});
        return st;
    }();
    return *s;
}

bool ready(benchmark::State& state)
{
    return benchsupport::ready(state, store());
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One sale of the product, as the sale writer leaves it in the ledger.
void sell(fb::Connection& db, const QString& code)
{
    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, GCOL, GROW, NFISCAL, CAIXA, TERMINAL) "
                              "VALUES (:C, CURRENT_DATE, 1, 1, 1, 1, 1, 1)"),
               {{QStringLiteral("C"), code}});
}

const QString kBareLabels = QStringLiteral("SELECT FIRST 1 USARBALANCA, CONFIGBALANCA FROM EMPRESA");
const QString kBareByBarcode = QStringLiteral(
    "SELECT FIRST 1 CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, VLRPROM, QUANTPROM, ATIVAPROM, BALANCA, GRADE, "
    "ETIQUETA FROM PRODUTOS WHERE CODBARRA = :V");
const QString kBareByCode = QStringLiteral(
    "SELECT FIRST 1 CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, VLRPROM, QUANTPROM, ATIVAPROM, BALANCA, GRADE, "
    "ETIQUETA FROM PRODUTOS WHERE CODIGO = :V");
const QString kBareBalance = QStringLiteral("SELECT COALESCE(SUM(QUANT), 0), COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");
// What the check read before: the product's whole ledger.
const QString kLedgerSum =
    QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC WHERE CODIGO = :C");

// What an item add reads for a typed code: the label rule, the code as a
// barcode (not one here), the product by code and its balance.
std::int64_t itemAdd(fb::Connection& db, const QString& code)
{
    benchmark::DoNotOptimize(itemlookup::companyLabelSettings(db));
    auto product = itemlookup::findProductByBarcode(db, code);
    if (!product)
        product = itemlookup::findProductByCode(db, code);
    return product ? itemlookup::stockBalance(db, product->codigo).raw() : 0;
}

void bareItemAdd(fb::Connection& db, const QString& code)
{
    const fb::Params p{{QStringLiteral("V"), code}};
    benchmark::DoNotOptimize(db.queryFirst(kBareLabels));
    benchmark::DoNotOptimize(db.queryFirst(kBareByBarcode, p));
    benchmark::DoNotOptimize(db.queryFirst(kBareByCode, p));
    benchmark::DoNotOptimize(db.queryFirst(kBareBalance, {{QStringLiteral("C"), code}}));
}

// The item add on both products in turns (so that the load of the machine
// weighs on both alike), each sold just before its check (the sale untimed),
// so the deltas grow and are folded as at a real till; each beside the bare
// statements, and beside the old ledger sum.
// Argument 0: no background fold, so the reads fold (a tool's process);
// argument 1: the program's background fold running beside the till, allowed
// to fold at any moment (no keyboard to wait for), its worst case for the till.
void BM_ItemAddStockCheck(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        std::unique_ptr<StockFolder> folder;
        if (state.range(0) == 1) {
            folder = std::make_unique<StockFolder>(store().settings);
            folder->setQuietTime(std::chrono::milliseconds(0));
            folder->start();
        }
        fb::Connection db(store().settings);
        db.connect();
        const QString codes[2] = {kLight, kHeavy};
        double ours[2] = {0, 0}, bare[2] = {0, 0};
        for (const QString& code : codes) {
            itemAdd(db, code);
            bareItemAdd(db, code);
        }
        std::size_t turn = 0;
        for (auto _ : state) {
            double iteration = 0;
            for (int k = 0; k < 2; ++k) {
                const QString& code = codes[k];
                sell(db, code);
                // Whichever runs first may find pages the other warmed: they take turns.
                const bool oursFirst = turn++ % 2 == 0;
                for (int side = 0; side < 2; ++side) {
                    const bool runOurs = (side == 0) == oursFirst;
                    const auto a = std::chrono::steady_clock::now();
                    if (runOurs)
                        benchmark::DoNotOptimize(itemAdd(db, code));
                    else
                        bareItemAdd(db, code);
                    const double s = seconds(std::chrono::steady_clock::now() - a);
                    (runOurs ? ours[k] : bare[k]) += s;
                    if (runOurs)
                        iteration += s;
                }
            }
            state.SetIterationTime(iteration / 2);
        }
        // The old check, timed apart: it is far slower on the heavy product.
        double ledger[2] = {0, 0};
        constexpr int kLedgerRuns = 5;
        for (int k = 0; k < 2; ++k) {
            const auto a = std::chrono::steady_clock::now();
            for (int i = 0; i < kLedgerRuns; ++i)
                benchmark::DoNotOptimize(db.queryFirst(kLedgerSum, {{QStringLiteral("C"), codes[k]}}));
            ledger[k] = seconds(std::chrono::steady_clock::now() - a) / kLedgerRuns;
        }
        const double n = double(state.iterations());
        state.counters["us_20_rows"] = n ? ours[0] / n * 1e6 : 0;
        state.counters["us_200000_rows"] = n ? ours[1] / n * 1e6 : 0;
        state.counters["ratio_to_bare_20_rows"] = bare[0] > 0 ? ours[0] / bare[0] : 0;
        state.counters["ratio_to_bare_200000_rows"] = bare[1] > 0 ? ours[1] / bare[1] : 0;
        state.counters["200000_over_20_rows"] = ours[0] > 0 ? ours[1] / ours[0] : 0;
        state.counters["old_ledger_sum_us_20_rows"] = ledger[0] * 1e6;
        state.counters["old_ledger_sum_us_200000_rows"] = ledger[1] * 1e6;
        state.counters["generation_s"] = store().generationSeconds;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// Both products' balances timed in turns on one connection, each sold
// between reads: the ratio of their times is what the ledger's length costs.
void BM_StockBalance_HeavyOverLight(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        stockbalance::total(db, kLight);
        stockbalance::total(db, kHeavy);
        double light = 0, heavy = 0;
        for (auto _ : state) {
            sell(db, kLight);
            sell(db, kHeavy);
            const auto a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(stockbalance::total(db, kLight));
            const auto b = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(stockbalance::total(db, kHeavy));
            const auto c = std::chrono::steady_clock::now();
            light += seconds(b - a);
            heavy += seconds(c - b);
            state.SetIterationTime(seconds(c - b));
        }
        const double n = double(state.iterations());
        state.counters["light_us"] = n ? light / n * 1e6 : 0;
        state.counters["heavy_us"] = n ? heavy / n * 1e6 : 0;
        state.counters["heavy_over_light"] = light > 0 ? heavy / light : 0;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// What one attachment did so far: pages read from the file and fetched from
// its cache, index entries followed, and record versions it removed.
struct AttachmentWork {
    std::int64_t pageReads = 0, pageFetches = 0, indexReads = 0, collected = 0;
    AttachmentWork operator-(const AttachmentWork& o) const
    {
        return {pageReads - o.pageReads, pageFetches - o.pageFetches, indexReads - o.indexReads, collected - o.collected};
    }
};

AttachmentWork attachmentWork(fb::Connection& db)
{
    const auto r = db.queryFirst(QStringLiteral(
        "SELECT I.MON$PAGE_READS, I.MON$PAGE_FETCHES, R.MON$RECORD_IDX_READS, "
        "R.MON$RECORD_PURGES + R.MON$RECORD_EXPUNGES FROM MON$ATTACHMENTS A "
        "JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
        "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    return {r->at(0).toLongLong(), r->at(1).toLongLong(), r->at(2).toLongLong(), r->at(3).toLongLong()};
}

// The collecting read as it was made before: on a connection already open,
// which keeps the pages it changed.
void collectOn(fb::Connection& db, const QString& code)
{
    fb::Transaction t = db.begin();
    t.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = :C"), {{QStringLiteral("C"), code}});
    t.commit();
}

// An import of 100 000 ledger rows of one product in one transaction, then
// the product's first balance read (the iteration's time). Argument 0: the
// import leaves its deltas, as writers once did, and the first read sums them
// and folds. Argument 1: the import folds its product before it commits, and
// the background fold's open connection reads it again (timed apart,
// collect_ms) before the read. Argument 2: as 1, read again on the writer's
// open connection, and the first read made there too. Argument 3: as the
// writers do now: once committed, the writer folds its product in a
// transaction of its own and, the fold being long, reads it again on an
// attachment of its own, closed at once (stockbalance::foldWritten; its time
// in collect_ms); the first read is a till's, on a connection of its own.
// Argument 4: as 2, the first read a till's (what 3 mends). The counters
// read_* say what the first read's attachment did.
void BM_FirstBalanceAfterImport(benchmark::State& state)
{
    if (!ready(state))
        return;
    const bool folding = state.range(0) >= 1;
    const bool writersWay = state.range(0) == 3;
    constexpr int kImported = 100000;
    const QString code = QStringLiteral("001000");
    const QString history = QStringLiteral("IMPORTACAO BENCH");
    try {
        fb::Connection db(store().settings);
        fb::Connection background(store().settings);
        fb::Connection till(store().settings);
        db.connect();
        background.connect();
        till.connect();
        fb::Connection& reader = state.range(0) >= 3 ? till : db;
        const auto tidy = [&] {
            db.inTransaction([&](fb::Transaction& t) {
                t.execute(QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :C AND HISTORICO = :H"),
                          {{QStringLiteral("C"), code}, {QStringLiteral("H"), history}});
                stockbalance::fold(t, code);
            });
            stockbalance::collect(background, code);
        };
        tidy();
        const Currency before = stockbalance::total(db, code);
        double import = 0, collect = 0, read = 0;
        AttachmentWork readWork;
        for (auto _ : state) {
            benchmark::DoNotOptimize(stockbalance::total(reader, QStringLiteral("000001")));
            const auto a = std::chrono::steady_clock::now();
            db.inTransaction([&](fb::Transaction& t) {
                for (int i = 0; i < kImported; ++i)
                    stockledger::append(t, {code, QDate(2026, 1, 2), history, Currency::fromUnits(1), std::nullopt,
                                             std::nullopt, std::nullopt});
                if (folding && !writersWay)
                    stockbalance::fold(t, code);
            });
            const auto b = std::chrono::steady_clock::now();
            if (writersWay)
                stockbalance::foldWritten(db, {code});
            else if (folding)
                collectOn(state.range(0) == 1 ? background : db, code);
            const AttachmentWork workBefore = attachmentWork(reader);
            const auto c = std::chrono::steady_clock::now();
            const Currency balance = stockbalance::total(reader, code);
            const auto d = std::chrono::steady_clock::now();
            const AttachmentWork w = attachmentWork(reader) - workBefore;
            readWork.pageReads += w.pageReads;
            readWork.pageFetches += w.pageFetches;
            readWork.indexReads += w.indexReads;
            readWork.collected += w.collected;
            if (balance != before + Currency::fromUnits(kImported)) {
                state.SkipWithError("the balance after the import is wrong");
                return;
            }
            import += seconds(b - a);
            collect += seconds(c - b);
            read += seconds(d - c);
            state.SetIterationTime(seconds(d - c));
            tidy();
        }
        const double n = double(state.iterations());
        state.counters["first_read_ms"] = n ? read / n * 1e3 : 0;
        state.counters["import_s"] = n ? import / n : 0;
        state.counters["collect_ms"] = n ? collect / n * 1e3 : 0;
        // Of the first read (the monitoring reads around it excluded only in part).
        state.counters["read_page_reads"] = n ? double(readWork.pageReads) / n : 0;
        state.counters["read_page_fetches"] = n ? double(readWork.pageFetches) / n : 0;
        state.counters["read_index_entries"] = n ? double(readWork.indexReads) / n : 0;
        state.counters["read_versions_removed"] = n ? double(readWork.collected) / n : 0;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

enum class Keeping { LedgerOnly = 0, Deltas = 1, BalanceRow = 2 };

// Four terminals, each on its own connection, selling the same product: a sale
// is one transaction with its FATURA row, its receivable and two ledger rows
// (the best seller and another product), as the sale writer writes them.
void BM_FourTerminalsSameProduct(benchmark::State& state)
{
    if (!ready(state))
        return;
    const auto keeping = Keeping(state.range(0));
    constexpr int kTerminals = 4;
    constexpr int kSalesEach = 100;
    try {
        fb::Connection admin(store().settings);
        admin.connect();
        admin.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO %1")
                          .arg(keeping == Keeping::Deltas ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
        if (keeping == Keeping::BalanceRow &&
            !admin.queryFirst(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SALDOUNICO'"))) {
            admin.execute(QStringLiteral("CREATE TABLE SALDOUNICO (CODIGO VARCHAR(14) NOT NULL PRIMARY KEY, QUANT NUMERIC(18,4))"));
        }
        if (keeping == Keeping::BalanceRow)
            admin.execute(QStringLiteral("UPDATE OR INSERT INTO SALDOUNICO (CODIGO, QUANT) VALUES (:C, 0) MATCHING (CODIGO)"),
                          {{QStringLiteral("C"), kContended}});
        std::atomic<int> conflicts{0};
        std::atomic<int> failures{0};
        std::atomic<int> committed{0};
        double wall = 0;
        for (auto _ : state) {
            std::vector<std::thread> terminals;
            const auto a = std::chrono::steady_clock::now();
            for (int terminal = 1; terminal <= kTerminals; ++terminal)
                terminals.emplace_back([&, terminal] {
                    try {
                        fb::Connection db(store().settings);
                        db.connect();
                        std::mt19937 random(terminal);
                        for (int sale = 0; sale < kSalesEach; ++sale) {
                            int tries = 0;
                            db.inTransaction([&](fb::Transaction& t) {
                                if (++tries > 1)
                                    ++conflicts;
                                const std::int64_t nota = t.nextValue(QStringLiteral("FATURA"));
                                t.execute(QStringLiteral("INSERT INTO FATURA (NOTA, DATA, VALOR, CAIXA, TERMINAL) "
                                                         "VALUES (:N, CURRENT_DATE, 20, 1, :T)"),
                                          {{QStringLiteral("N"), nota}, {QStringLiteral("T"), terminal}});
                                t.execute(QStringLiteral("INSERT INTO RECARQ (ID, NFISCAL, EMISSAO, VALOR, CAIXA, TERMINAL) "
                                                         "VALUES (GEN_ID(RECARQ, 1), :N, CURRENT_DATE, 20, 1, :T)"),
                                          {{QStringLiteral("N"), nota}, {QStringLiteral("T"), terminal}});
                                for (const QString& code :
                                     {kContended, QStringLiteral("%1").arg(1 + int(random() % kOtherProducts), 6, 10,
                                                                           QLatin1Char('0'))}) {
                                    t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, NFISCAL, CAIXA, "
                                                             "TERMINAL) VALUES (:C, CURRENT_DATE, 1, :N, 1, :T)"),
                                              {{QStringLiteral("C"), code},
                                               {QStringLiteral("N"), nota},
                                               {QStringLiteral("T"), terminal}});
                                    if (keeping == Keeping::BalanceRow && code == kContended)
                                        t.execute(QStringLiteral("UPDATE SALDOUNICO SET QUANT = QUANT - 1 WHERE CODIGO = :C"),
                                                  {{QStringLiteral("C"), code}});
                                }
                            });
                            ++committed;
                        }
                    } catch (const fb::Error&) {
                        ++failures;
                    }
                });
            for (std::thread& t : terminals)
                t.join();
            const double s = seconds(std::chrono::steady_clock::now() - a);
            wall += s;
            state.SetIterationTime(s);
        }
        // The ledger alone leaves the balances behind; the next runs need them right.
        admin.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO ACTIVE"));
        if (keeping != Keeping::Deltas)
            stockbalance::rebuild(admin);
        // Only the sales that committed count: a terminal that gave up sold fewer.
        state.counters["sales_per_s"] = wall > 0 ? committed.load() / wall : 0;
        state.counters["sales_committed"] = committed.load();
        state.counters["retried_for_conflict"] = conflicts.load();
        state.counters["failed_terminals"] = failures.load();
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_ItemAddStockCheck)->ArgName("background_fold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_FirstBalanceAfterImport)->ArgName("writer_folds")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StockBalance_HeavyOverLight)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_FourTerminalsSameProduct)
    ->ArgName("keeping")
    ->Arg(int(Keeping::LedgerOnly))
    ->Arg(int(Keeping::Deltas))
    ->Arg(int(Keeping::BalanceRow))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

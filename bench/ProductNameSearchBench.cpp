// The name search of the billing screen and of the product search window, per
// keystroke, on catalogues of 100 000 and 1 000 000 products: the names held in
// memory (with the one statement that brings them up to date, and the read of
// the rows shown) beside today's "contains" statement on the same text; and the
// background read of the names beside the bare read, with the memory they take.

#include "support/Alternate.h"
#include "support/KeptStore.h"

#include "foundation/UnitLcProd.h"
#include "kit/HouseColours.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/PriceLookup.h"
#include "pos/UnitFatura.h"
#include "store/AppPaths.h"
#include "store/ProductNameIndex.h"
#include "store/ProductNameIndexRead.h"
#include "store/SchemaUpgrade.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <malloc.h>

namespace {

const char* const kKinds[] = {
    "ARROZ",    "FEIJÃO",    "AÇÚCAR",    "CAFÉ",      "LEITE",     "ÓLEO",      "MACARRÃO",   "FARINHA",
    "SAL",      "BISCOITO",  "SABÃO",     "DETERGENTE", "SHAMPOO",  "SABONETE",  "PAPEL HIG",  "REFRIGERANTE",
    "SUCO",     "CERVEJA",   "ÁGUA",      "IOGURTE",   "QUEIJO",    "PRESUNTO",  "MARGARINA",  "MANTEIGA",
    "ACHOCOL",  "MOLHO",     "EXTRATO",   "MILHO",     "ERVILHA",   "ATUM",      "SARDINHA",   "GELATINA",
    "FERMENTO", "AVEIA",     "GRANOLA",   "CHOCOLATE", "BALA",      "AMACIANTE", "DESINFET",   "ESPONJA",
};
const char* const kBrands[] = {
    "BOA MESA", "SOL NASCENTE", "DONA CLARA", "SERRANA", "VALE VERDE", "TRÊS PINHOS", "CAMPO BOM", "PRIMOR",
    "ESTRELA",  "BELA VISTA",   "FAZENDINHA", "MINEIRA", "LITORAL",    "AURORA",      "CRISTAL",   "PAMPA",
};
const char* const kSizes[] = {"100G", "200G", "500G", "1KG", "2KG", "5KG", "350ML", "1L", "2L", "UN", "CX12", "PCT"};

void fill(const fb::ConnectionSettings& settings, int products)
{
    fb::Connection db(settings);
    std::mt19937 random(26);
    // Committed in batches: the product trigger raises one counter row per
    // product, and a single transaction raising it a million times crawls.
    std::optional<fb::Transaction> t(db.begin());
    const QString insert = QStringLiteral(
        "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA, CODBARRA) "
        "VALUES (:ID, :CODIGO, :NOME, :VALOR, :VALOR, :VALOR, :REFERENCIA, :MARCA, :CODBARRA)");
    for (int i = 1; i <= products; ++i) {
        const QString brand = QString::fromUtf8(kBrands[random() % std::size(kBrands)]);
        const QString name = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QString::fromUtf8(kKinds[random() % std::size(kKinds)]), brand,
                                      QString::fromLatin1(kSizes[random() % std::size(kSizes)]))
                                 .arg(i % 997);
        if (i % 20000 == 0) {
            t->commit();
            t.emplace(db.begin());
        }
        t->execute(insert, {{QStringLiteral("ID"), i},
                           {QStringLiteral("CODIGO"), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))},
                           {QStringLiteral("NOME"), name},
                           {QStringLiteral("VALOR"), Currency::fromCents(std::int64_t(100 + random() % 50000))},
                           {QStringLiteral("REFERENCIA"), QStringLiteral("R%1").arg(random() % 100000000)},
                           {QStringLiteral("MARCA"), brand},
                           {QStringLiteral("CODBARRA"), QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0'))}});
    }
    t->commit();
}

// The same catalogue's shape written by the engine itself, a hundred thousand
// products a statement, with the search copy and the change counter filled
// once at the end: row by row, on the shared build machine, 18 minutes wrote
// about a quarter of a million-product catalogue (this: 14 minutes in all).
// The names come from the same lists, picked by a generator of the engine's
// own (so not the same names as `fill`'s).
void fillInEngine(const fb::ConnectionSettings& settings, int products)
{
    fb::Connection db(settings);
    // The lists as fixed-width fields of one text each, read back by position.
    const auto field = [](const auto& list, int width) {
        QString out;
        for (const char* item : list)
            out += QString::fromUtf8(item).leftJustified(width);
        return out;
    };
    const QString kinds = field(kKinds, 12), brands = field(kBrands, 12), sizes = field(kSizes, 5);
    db.execute(QStringLiteral("ALTER TRIGGER PRODUTOS_BUSCA INACTIVE"));
    db.execute(QStringLiteral("ALTER TRIGGER PRODUTOS_VERSAO INACTIVE"));
    constexpr int kPerStatement = 100000;
    for (int from = 1; from <= products; from += kPerStatement) {
        // Program constants only: the lists above and the numbers of this loop.
        db.execute(QStringLiteral(
                       "EXECUTE BLOCK AS "
                       "DECLARE I INTEGER = %1; DECLARE R BIGINT = %1; DECLARE B VARCHAR(12); "
                       "BEGIN WHILE (I < %2) DO BEGIN "
                       "  R = MOD(R * 1103515245 + 12345, 2147483648); "
                       "  B = TRIM(SUBSTRING('%4' FROM MOD(R / 7, %6) * 12 + 1 FOR 12)); "
                       "  INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA, CODBARRA) VALUES ("
                       "    :I, LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), "
                       "    TRIM(SUBSTRING('%3' FROM MOD(:R / 3, %5) * 12 + 1 FOR 12)) || ' ' || :B || ' ' || "
                       "    TRIM(SUBSTRING('%7' FROM MOD(:R / 11, %8) * 5 + 1 FOR 5)) || ' ' || MOD(:I, 997), "
                       "    (100 + MOD(:R, 50000)) / 100.00, (100 + MOD(:R, 50000)) / 100.00, (100 + MOD(:R, 50000)) / 100.00, "
                       "    'R' || MOD(:R / 13, 100000000), :B, '789' || LPAD(CAST(:I AS VARCHAR(10)), 10, '0')); "
                       "  I = I + 1; "
                       "END END")
                       .arg(from)
                       .arg(std::min(from + kPerStatement, products + 1))
                       .arg(kinds)
                       .arg(brands)
                       .arg(std::size(kKinds))
                       .arg(std::size(kBrands))
                       .arg(sizes)
                       .arg(std::size(kSizes)));
    }
    db.execute(QStringLiteral("INSERT INTO PRODBUSCA (CODIGO, NOME, REFERENCIA, CODBARRA) "
                              "SELECT CODIGO, NOME, REFERENCIA, CODBARRA FROM PRODUTOS"));
    db.execute(QStringLiteral("UPDATE PRODVERSAO SET N = :N"), {{QStringLiteral("N"), products}});
    db.execute(QStringLiteral("ALTER TRIGGER PRODUTOS_BUSCA ACTIVE"));
    db.execute(QStringLiteral("ALTER TRIGGER PRODUTOS_VERSAO ACTIVE"));
}

using Catalogue = benchsupport::KeptStore;

Catalogue& catalogue(int products)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    std::unique_ptr<Catalogue>& c = made[products];
    if (c)
        return *c;
    c = std::make_unique<Catalogue>();
    // The million written by the engine; the hundred thousand as it always was.
    const bool inEngine = products >= 1000000;
    benchsupport::openKeptStore(
        *c, {.folder = QDir::temp().filePath(QStringLiteral("vendiro-names-bench/p%1-v%2").arg(products).arg(inEngine ? 2 : 1)),
             .fileName = QStringLiteral("CATALOGO.FDB"),
             .generating = QStringLiteral("%1 products").arg(products),
             .generate = [products, inEngine](const fb::ConnectionSettings& settings) {
                 if (inEngine)
                     fillInEngine(settings, products);
                 else
                     fill(settings, products);
             }});
    return *c;
}

// Resident memory of the process, in MB (the names held count in it).
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A word typed one key at a time, from its third character on.
QStringList keystrokes(const QString& word)
{
    QStringList out;
    for (qsizetype n = 3; n <= word.size(); ++n)
        out << word.left(n);
    return out;
}

const QString kWords[] = {
    QStringLiteral("ARROZ BOA MESA"),       // common: many names match
    QStringLiteral("SAL AURORA 5KG 99"),    // rare: a few match, from common pieces
    QStringLiteral("AÇÚCAR TRÊS PINHOS"),   // accented
    QStringLiteral("QUEIJO PAMPA 2L 9"),
};

enum class Screen { Window = 0, BillingScreen = 1 };

// Each iteration types the four words key by key; the time is per keystroke.
// Today's statement runs for one pass only (it takes long on the big
// catalogue), so the speed-up sets it against our first pass alone.
void BM_NameSearchPerKeystroke(benchmark::State& state)
{
    const int products = int(state.range(0));
    const auto screen = Screen(state.range(1));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        productnames::forgetAll();
        fb::Connection db(cat.settings);
        db.connect();
        const double memoryBefore = residentMb();
        // Started as the sign-in window starts it; the keystrokes below find the names held.
        const auto l = std::chrono::steady_clock::now();
        productnames::loadInBackground(cat.settings);
        if (!productnames::waitUntilReady(cat.settings.database, 600000)) {
            state.SkipWithError("the names were not read");
            return;
        }
        const double load = seconds(std::chrono::steady_clock::now() - l);
        const double namesMb = residentMb() - memoryBefore;

        QStringList texts;
        for (const QString& w : kWords)
            texts << keystrokes(w);
        auto ours = [&](const QString& text) -> std::size_t {
            if (screen == Screen::BillingScreen)
                return itemlookup::searchByName(db, text).value_or(itemlookup::NamesFound()).size();
            return productSearchQuery(ProductSearchField::Nome, text).execute(db)->size();
        };
        auto today = [&](const QString& text) -> std::size_t {
            if (screen == Screen::BillingScreen)
                return db.query(QStringLiteral("SELECT FIRST 100 CODIGO, NOME FROM PRODUTOS "
                                               "WHERE NOME LIKE :T ESCAPE '\\' ORDER BY NOME"),
                                {{QStringLiteral("T"), itemlookup::likeContains(text)}})
                    .size();
            const SearchStatement q = productSearchQuery(ProductSearchField::Nome, text, false);
            return db.query(q.sql, q.params).size();
        };

        double todayTotal = 0;
        for (const QString& t : texts) {
            const auto a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(today(t));
            todayTotal += seconds(std::chrono::steady_clock::now() - a);
        }
        double ourTotal = 0;
        double ourFirstPass = 0;
        std::vector<std::pair<double, QString>> each; // every keystroke's time, for the percentiles
        for (auto _ : state) {
            const auto a = std::chrono::steady_clock::now();
            for (const QString& t : texts) {
                const auto k = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(ours(t));
                each.emplace_back(seconds(std::chrono::steady_clock::now() - k), t);
            }
            const double s = seconds(std::chrono::steady_clock::now() - a);
            if (ourTotal == 0)
                ourFirstPass = s;
            ourTotal += s;
            state.SetIterationTime(s / double(texts.size()));
        }
        state.counters["products"] = products;
        state.counters["keystrokes"] = double(texts.size());
        std::sort(each.begin(), each.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        if (!each.empty()) {
            state.counters["p99_keystroke_ms"] = each[each.size() * 99 / 100].first * 1000;
            state.counters["worst_keystroke_ms"] = each.back().first * 1000;
            std::fprintf(stderr, "slowest keystroke: \"%s\" %.1f ms\n", qPrintable(each.back().second),
                         each.back().first * 1000);
        }
        state.counters["today_ms_per_keystroke"] = todayTotal / double(texts.size()) * 1000;
        state.counters["first_pass_ms_per_keystroke"] = ourFirstPass / double(texts.size()) * 1000;
        state.counters["speed_up_first_pass"] = ourFirstPass > 0 ? todayTotal / ourFirstPass : 0;
        state.counters["ready_after_start_s"] = load;
        state.counters["names_held_mb"] = namesMb;
        state.counters["process_mb"] = residentMb();
        state.counters["generation_s"] = cat.generationSeconds;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// The names read in the background, from the start of the read to the names
// held, beside the bare read of the same names (the statement alone, each row
// fetched), in alternating order; and the memory they take once held.
void BM_NameIndexReady(benchmark::State& state)
{
    const int products = int(state.range(0));
    // 1: the names kept in the terminal's folder by an earlier read, read back from there.
    const bool kept = state.range(1) != 0;
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        const QString folder =
            kept ? QDir::temp().filePath(QStringLiteral("vendiro-names-bench/kept-p%1").arg(products)) : QString();
        if (kept) {
            QDir().mkpath(folder);
            productnames::forgetAll();
            productnames::loadInBackground(cat.settings, folder); // writes the file when it is not current
            productnames::waitUntilReady(cat.settings.database, 600000);
        }
        productnames::forgetAll();
        malloc_trim(0);
        const double before = residentMb();
        const auto start = std::chrono::steady_clock::now();
        productnames::loadInBackground(cat.settings, folder);
        if (!productnames::waitUntilReady(cat.settings.database, 600000)) {
            state.SkipWithError("the names were not read");
            return;
        }
        state.counters["first_ready_s"] = seconds(std::chrono::steady_clock::now() - start);
        state.counters["rss_growth_mb"] = residentMb() - before;
        state.counters["index_mb"] = double(productnames::heldBytes(cat.settings.database)) / (1024 * 1024);
        state.counters["from_kept_file"] = productnames::heldFrom(cat.settings.database) == productnames::Source::KeptFile;
        fb::Connection db(cat.settings);
        db.connect();
        bool read = true;
        benchsupport::alternate(
            state, {.ours =
                        [&] {
                            productnames::forgetAll();
                            productnames::loadInBackground(cat.settings, folder);
                            read = read && productnames::waitUntilReady(cat.settings.database, 600000);
                        },
                    .bare =
                        [&] {
                            std::size_t rows = 0;
                            db.forEach(QStringLiteral("SELECT CODIGO, NOME FROM PRODBUSCA WHERE CODIGO IS NOT "
                                                      "NULL AND NOME IS NOT NULL"),
                                       {}, [&](const fb::Row&) { ++rows; });
                            benchmark::DoNotOptimize(rows);
                        }});
        if (!read)
            state.SkipWithError("the names were not read");
        state.counters["products"] = products;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// Where a whole read of the names goes, at 1 000 000 products: the bare
// statement (rows fetched and dropped) as text and as raw bytes; the earlier
// conversion of each row (text, then UTF-8 bytes); and ours, whose own figures
// split it into reading, sorting and building the index.
// Each round runs them all, the one going first turning round by round.
void BM_NameReadParts(benchmark::State& state)
{
    const int products = int(state.range(0));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        const QString text = QStringLiteral("SELECT CODIGO, NOME FROM PRODBUSCA WHERE CODIGO IS NOT NULL AND NOME IS NOT NULL");
        const QString bytes = QStringLiteral(
            "SELECT CAST(CODIGO AS VARCHAR(56) CHARACTER SET OCTETS), CAST(NOME AS VARCHAR(160) CHARACTER SET OCTETS) "
            "FROM PRODBUSCA WHERE NOME IS NOT NULL AND CODIGO IS NOT NULL");
        fb::Connection db(cat.settings);
        db.connect();
        std::size_t rows = 0;
        const auto dropped = [&](const QString& sql) {
            std::size_t n = 0;
            db.forEach(sql, {}, [&](const fb::Row&) { ++n; });
            return n;
        };
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"bare_text_s", [&] { rows = dropped(text); }},
            {"bare_bytes_s", [&] { rows = dropped(bytes); }},
            {"earlier_text_converted_s",
             [&] {
                 // Each row as the earlier read took it: text, then its UTF-8 bytes appended.
                 std::string names, codes;
                 std::vector<std::uint32_t> at;
                 db.forEach(text, {}, [&](const fb::Row& r) {
                     const QByteArray c = r.at(0).toString().toUtf8(), n = r.at(1).toString().toUtf8();
                     codes.append(c.constData(), std::size_t(c.size()));
                     names.append(n.constData(), std::size_t(n.size()));
                     at.push_back(std::uint32_t(names.size()));
                 });
                 benchmark::DoNotOptimize(names.data());
                 rows = at.size();
             }},
            {"ours_s",
             [&] {
                 productnames::forgetAll();
                 productnames::loadInBackground(cat.settings);
                 if (!productnames::waitUntilReady(cat.settings.database, 600000))
                     throw fb::Error(QStringLiteral("the names were not read"));
             }},
        };
        std::vector<std::vector<double>> times(steps.size()), cpu(steps.size());
        std::vector<double> readPart, sortPart, indexPart;
        std::size_t round = 0;
        for (auto _ : state) {
            for (std::size_t k = 0; k < steps.size(); ++k) {
                const std::size_t i = (k + round) % steps.size();
                const auto a = std::chrono::steady_clock::now();
                const std::clock_t c = std::clock(); // the process's, all threads
                steps[i].second();
                times[i].push_back(seconds(std::chrono::steady_clock::now() - a));
                cpu[i].push_back(double(std::clock() - c) / CLOCKS_PER_SEC);
                if (i == steps.size() - 1) {
                    const productnames::WholeRead w = productnames::lastWholeRead();
                    readPart.push_back(w.read);
                    sortPart.push_back(w.sort);
                    indexPart.push_back(w.index);
                }
            }
            state.SetIterationTime(times.back().back());
            ++round;
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            state.counters[steps[i].first] = benchsupport::medianOf(times[i]);
            state.counters[std::string(steps[i].first) + "_cpu"] = benchsupport::medianOf(cpu[i]);
        }
        state.counters["ours_read_s"] = benchsupport::medianOf(readPart);
        state.counters["ours_sort_s"] = benchsupport::medianOf(sortPart);
        state.counters["ours_index_s"] = benchsupport::medianOf(indexPart);
        state.counters["rows"] = double(rows);
        productnames::forgetAll();
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// A product renamed at another terminal between two keystrokes: the next one
// reads the change (the cost of staying current).
void BM_NameSearchAfterARename(benchmark::State& state)
{
    const int products = int(state.range(0));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        fb::Connection db(cat.settings);
        fb::Connection other(cat.settings);
        productnames::load(db);
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = :N WHERE CODIGO = '0000001'"),
                          {{QStringLiteral("N"), QStringLiteral("ARROZ RENOMEADO %1").arg(++n)}});
            state.ResumeTiming();
            benchmark::DoNotOptimize(productnames::search(db, QStringLiteral("ARROZ RENOMEADO"), 25));
        }
        state.counters["products"] = products;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// The billing screen, built as the program builds it, on a catalogue (a local
// database and base folder of its own), in an offscreen QApplication.
struct BillingScreen {
    QTemporaryDir dir;
    fb::Connection main;
    fb::Connection local;
    Session session;
    HouseTheme style;
    std::unique_ptr<TFormFatura> form;

    explicit BillingScreen(const fb::ConnectionSettings& catalogue) : main(catalogue), local(localSettings(dir, catalogue))
    {
        // Attached before the screen opens, as the program's connections are.
        main.connect();
        local.connect();
        apppaths::setBaseFolder(dir.filePath(QStringLiteral("loja")));
        QDir().mkpath(apppaths::settingsFolder());
        // Not shown: its opening checks (the register, messages) are not what is timed.
        form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
    }

    static fb::ConnectionSettings localSettings(const QTemporaryDir& dir, fb::ConnectionSettings s)
    {
        s.database = dir.filePath(QStringLiteral("LOCAL.FDB"));
        createLocalDatabase(s);
        return s;
    }
};

bool widgetsApplication()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (QCoreApplication::instance())
        return false; // another benchmark of this run made a GUI-only one
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vendiro_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the program ends
    return true;
}

enum class Road {
    Before = 0, // the statement on the screen's thread, as the name search ran before
    Screen = 1, // the billing screen as it is, names not held yet
    Held = 2,   // the billing screen as it is, names held
    PricesBefore = 3, // the price look-up's statements on the screen's thread, as its panel ran them before
    Prices = 4,       // the billing screen's price look-up panel as it is
    WindowBefore = 5, // the product search window's Enter searching on the screen's thread, as it did before
    Window = 6,       // the product search window as it is (names not held yet), Enter after each word
};

// Keys typed into the billing screen's code field at a fast typist's pace (one
// every 100 ms, from another thread, as the window system would queue them),
// four words, each followed by a pause for its list. Measured: how late each
// key is taken in (its text in the field and the screen's handler returned),
// the longest the screen's thread went without running its 1 ms probe timer,
// and how long after a word's last key its list is shown. Before the names are
// held (their read kept waiting for the whole run) the search asks the
// statement; the old road ran it on the screen's thread, a stand-in field
// doing what the screen's handler did. The same typing goes to the price
// look-up panel's field, and to the product search window's box with Enter
// right after each word's last key (before the window's typing pause is over).
void BM_BillingScreenTyping(benchmark::State& state)
{
    const int products = int(state.range(0));
    const auto road = Road(state.range(1));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    if (!widgetsApplication()) {
        state.SkipWithError("another benchmark made a QGuiApplication: run this one alone");
        return;
    }
    using Clock = std::chrono::steady_clock;
    try {
        productnames::forgetAll();
        std::mutex gateMutex;
        std::condition_variable gateOpened;
        bool gateOpen = road == Road::Held;
        productnames::setBeforeBackgroundRead([&] {
            std::unique_lock lock(gateMutex);
            gateOpened.wait(lock, [&] { return gateOpen; });
        });
        const auto openGate = qScopeGuard([&] {
            {
                const std::lock_guard lock(gateMutex);
                gateOpen = true;
            }
            gateOpened.notify_all();
            productnames::forgetAll();
            productnames::setBeforeBackgroundRead({});
        });
        if (road == Road::Held) {
            productnames::loadInBackground(cat.settings);
            if (!productnames::waitUntilReady(cat.settings.database, 600000)) {
                state.SkipWithError("the names were not read");
                return;
            }
        }
        const double rssBefore = residentMb();
        BillingScreen screen(cat.settings);
        // The stand-in of the old road: the search on the thread that took the key.
        QLineEdit oldField;
        QListWidget oldList;
        QObject::connect(&oldField, &QLineEdit::textChanged, [&](const QString& text) {
            oldList.clear();
            if (text.trimmed().size() < 3)
                return;
            for (const auto& [codigo, nome] :
                 itemlookup::searchByName(screen.main, text).value_or(itemlookup::NamesFound()))
                oldList.addItem(codigo.leftJustified(16) + nome);
        });
        // The stand-in of the price look-up's old road: its statements on the thread that took the key.
        QLineEdit oldPrices;
        std::size_t oldRoadFound = 0;
        QObject::connect(&oldPrices, &QLineEdit::textChanged, [&](const QString& text) {
            oldRoadFound = pos::lookUpPrices(screen.main, text).size();
        });
        // The stand-in of the product search window's old road: Enter searched the box's text on its thread.
        QLineEdit oldWindowBox;
        QObject::connect(&oldWindowBox, &QLineEdit::returnPressed, [&] {
            oldRoadFound = productSearchQuery(ProductSearchField::Nome, oldWindowBox.text()).execute(screen.main)->size();
        });
        std::unique_ptr<TFormLcPro> window;
        if (road == Road::Window)
            window = std::make_unique<TFormLcPro>(screen.main);
        if (road == Road::Prices) {
            screen.form->command(QStringLiteral("SpeedButton13"))->click();
            while (screen.form->priceLookUpPending())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const bool enterAfterWord = road == Road::Window || road == Road::WindowBefore;
        QLineEdit* field = nullptr;
        switch (road) {
        case Road::Before: field = &oldField; break;
        case Road::Screen:
        case Road::Held: field = screen.form->findChild<QLineEdit*>(QStringLiteral("Edit1")); break;
        case Road::PricesBefore: field = &oldPrices; break;
        case Road::Prices: field = screen.form->findChild<QLineEdit*>(QStringLiteral("Edit7")); break;
        case Road::WindowBefore: field = &oldWindowBox; break;
        case Road::Window: field = window->findChild<QLineEdit*>(QStringLiteral("EditPesquisa")); break;
        }
        const auto listShown = [&] {
            switch (road) {
            case Road::Screen:
            case Road::Held: return !screen.form->nameSearchPending();
            case Road::Prices: return !screen.form->priceLookUpPending();
            case Road::Window: return !window->searchPending();
            default: return true; // the old roads showed it before they took the next key
            }
        };

        std::vector<double> keyLate;  // ms from a key's posting to its handling
        std::pair<double, QString> worstKey{0, QString()};
        std::vector<double> listAfter; // ms from a word's last key (posted) to its list shown
        double probeGap = 0;
        for (auto _ : state) {
            std::mutex posted;
            std::deque<Clock::time_point> postedAt;
            std::atomic<bool> typing{true};
            Clock::time_point lastKey;
            bool wordDone = false;
            auto clear = [&] { field->clear(); };
            const auto taken = QObject::connect(field, &QLineEdit::textChanged, [&](const QString& text) {
                if (text.isEmpty())
                    return;
                const std::lock_guard lock(posted);
                if (postedAt.empty())
                    return;
                keyLate.push_back(std::chrono::duration<double, std::milli>(Clock::now() - postedAt.front()).count());
                if (keyLate.back() > worstKey.first)
                    worstKey = {keyLate.back(), text};
                lastKey = postedAt.front();
                postedAt.pop_front();
            });
            Clock::time_point lastTick = Clock::now();
            QTimer probe;
            probe.setTimerType(Qt::PreciseTimer);
            probe.setInterval(1);
            QObject::connect(&probe, &QTimer::timeout, [&] {
                const auto now = Clock::now();
                probeGap = std::max(probeGap, std::chrono::duration<double, std::milli>(now - lastTick).count());
                lastTick = now;
                std::lock_guard lock(posted);
                if (wordDone && postedAt.empty() && listShown()) {
                    listAfter.push_back(std::chrono::duration<double, std::milli>(now - lastKey).count());
                    wordDone = false;
                }
            });
            probe.start();
            // Made here, on the thread that owns the application: the first key
            // event would otherwise make it on the typist's thread.
            QInputDevice::primaryKeyboard();
            std::thread typist([&] {
                auto at = Clock::now();
                for (const QString& word : kWords) {
                    QMetaObject::invokeMethod(field, clear, Qt::QueuedConnection);
                    for (const QChar c : word) {
                        at += std::chrono::milliseconds(100);
                        std::this_thread::sleep_until(at);
                        {
                            const std::lock_guard lock(posted);
                            postedAt.push_back(Clock::now());
                        }
                        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
                        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
                    }
                    if (enterAfterWord) {
                        at += std::chrono::milliseconds(100);
                        std::this_thread::sleep_until(at);
                        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                                         QStringLiteral("\r")));
                        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return,
                                                                         Qt::NoModifier, QStringLiteral("\r")));
                    }
                    QMetaObject::invokeMethod(field, [&] { wordDone = true; }, Qt::QueuedConnection);
                    at += std::chrono::milliseconds(1500);
                    std::this_thread::sleep_until(at);
                }
                typing = false;
            });
            while (typing || wordDone || !listShown())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            typist.join();
            QCoreApplication::processEvents();
            probe.stop();
            QObject::disconnect(taken);
        }
        benchmark::DoNotOptimize(oldRoadFound);
        std::sort(keyLate.begin(), keyLate.end());
        std::sort(listAfter.begin(), listAfter.end());
        std::fprintf(stderr, "latest key: \"%s\" %.1f ms\n", qPrintable(worstKey.second), worstKey.first);
        if (!keyLate.empty()) {
            state.counters["key_late_median_ms"] = keyLate[keyLate.size() / 2];
            state.counters["key_late_worst_ms"] = keyLate.back();
        }
        if (!listAfter.empty()) {
            state.counters["list_after_last_key_median_ms"] = listAfter[listAfter.size() / 2];
            state.counters["list_after_last_key_worst_ms"] = listAfter.back();
        }
        state.counters["thread_stall_worst_ms"] = probeGap;
        state.counters["keys"] = double(keyLate.size());
        state.counters["names_held"] = productnames::ready(cat.settings.database) ? 1 : 0;
        state.counters["process_mb"] = residentMb();
        state.counters["screen_growth_mb"] = residentMb() - rssBefore;
        state.counters["products"] = products;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_NameSearchPerKeystroke)
    ->ArgNames({"products", "screen"})
    ->Args({100000, int(Screen::Window)})
    ->Args({100000, int(Screen::BillingScreen)})
    ->Args({1000000, int(Screen::Window)})
    ->Args({1000000, int(Screen::BillingScreen)})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_NameIndexReady)
    ->ArgNames({"products", "kept"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_NameReadParts)
    ->ArgNames({"products"})
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_BillingScreenTyping)
    ->ArgNames({"products", "road"})
    ->Args({100000, int(Road::Before)})
    ->Args({100000, int(Road::Screen)})
    ->Args({100000, int(Road::Held)})
    ->Args({100000, int(Road::PricesBefore)})
    ->Args({100000, int(Road::Prices)})
    ->Args({100000, int(Road::WindowBefore)})
    ->Args({100000, int(Road::Window)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_NameSearchAfterARename)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

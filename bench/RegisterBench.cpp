// The product register on a store of 100 000 products: opening it and saving
// one product, the way it is done now (one row by code, a first page of the
// list, the changed columns written by ID and code) beside the whole-table way
// it replaced (every row read at opening, every column written and the table
// read again after a save). Each case reports its time and the resident memory
// it adds; the reads, saves and pages also report their ratio to the bare
// statements they stand on, the two timed in alternating order.

#include "support/Alternate.h"
#include "support/KeptStore.h"

#include "kit/PagedSearchModel.h"
#include "platform/firebird/Connection.h"
#include "registers/Products.h"

#if __has_include("store/RegisterKit.h")
#include "store/RegisterKit.h"
// Set only when the kit's header is found, so the kit cases and their registrations near the end
// drop out where it is absent and the other cases still build.
#define VENDIRO_BENCH_REGISTER_KIT 1
#endif

#include <benchmark/benchmark.h>

#include <QDir>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace {

// A large, old store and a young one: a cost that grows with the catalogue shows.
constexpr int kProducts = 100000;
// One hundredth of kProducts. Read by a bound code or a first page, the two sizes should cost
// about the same; read in full, the large one has 100 times the rows to carry.
constexpr int kYoungStore = 1000;

// The draws in fill() take their range from std::size of these arrays, so adding or removing an
// entry changes the generated names from the first product on.
const char* const kKinds[] = {
    "ARROZ",    "FEIJAO",  "ACUCAR",     "CAFE",     "LEITE",    "OLEO",      "MACARRAO", "FARINHA",
    "BISCOITO", "SABAO",   "DETERGENTE", "SHAMPOO",  "SABONETE", "PAPEL HIG", "SUCO",     "CERVEJA",
    "IOGURTE",  "QUEIJO",  "PRESUNTO",   "MOLHO",    "EXTRATO",  "MILHO",     "ATUM",     "PARAFUSO",
    "TOMADA",   "LAMPADA", "CADERNO",    "CANETA",   "PILHA",    "FITA",      "COLA",     "TINTA",
};
const char* const kBrands[] = {"BOA MESA", "SOL NASCENTE", "DONA CLARA", "SERRANA", "VALE VERDE",
                               "TRES PINHOS", "CAMPO BOM", "PRIMOR", "ESTRELA", "AURORA", "CRISTAL", "PAMPA"};
const char* const kSizes[] = {"100G", "500G", "1KG", "5KG", "350ML", "1L", "2L", "UN", "CX12", "PCT"};
const char* const kUnits[] = {"UN", "KG", "CX", "PC", "LT"};

// Pads to six digits, so 42 gives "000042" and 100000 gives "100000". With a fixed width the text
// order of CODIGO is also the numeric order of the products, which the whole-table save relies on
// to find a product by its position. This holds up to 999999.
QString codeOf(int product)
{
    return QStringLiteral("%1").arg(product, 6, 10, QLatin1Char('0'));
}

using Store = benchsupport::KeptStore;

// Writes products 1 to `products`, with ID i and code codeOf(i), leaving no gaps: the cases pick a
// number in that range and read its row without testing whether it exists. Everything goes into
// one transaction, committed once after the last row.
void fill(const fb::ConnectionSettings& settings, int products)
{
    fb::Connection db(settings);
    // A fixed seed makes the draws repeat from one generation to the next, so timings of a
    // regenerated store stay comparable.
    std::mt19937 random(26);
    fb::Transaction t = db.begin();
    // :ESTOQUE stands in two places, so the one bound value fills both ESTOQUE and ESTGERAL.
    // Columns that no case varies are written as literals.
    const QString insert = QStringLiteral(
        "INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, UNIDADE, ESTOQUE, CUSTO, MEDIO, FORNECEDOR, MINIMO, "
        "IMPFISCAL, TIPO, LOCACAO, REFERENCIA, COMISSAO, VALOR1, VALOR2, ESTGERAL, MARCA, BALANCA, GRADE, CODBARRA, "
        "VLRPROM, ATIVAPROM, QUANTPROM, ETIQUETA) VALUES (:ID, :CODIGO, :NOME, :CLASSE, :VALOR, :UNIDADE, :ESTOQUE, "
        ":CUSTO, :MEDIO, :FORNECEDOR, :MINIMO, 'T18', 'P', :LOCACAO, :REFERENCIA, 0, :VALOR1, :VALOR2, :ESTOQUE, "
        ":MARCA, 'N', 'N', :CODBARRA, 0, 'N', 0, 'N')");
    for (int i = 1; i <= products; ++i) {
        const QString brand = QString::fromLatin1(kBrands[random() % std::size(kBrands)]);
        // The first arg() call fills %1 to %3 together and the second fills %4. The number comes
        // round every 997 products (1 and 998 both end in 1), so a name is not unique and an order
        // by NOME needs a second column to settle ties.
        const QString name = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QString::fromLatin1(kKinds[random() % std::size(kKinds)]), brand,
                                      QString::fromLatin1(kSizes[random() % std::size(kSizes)]))
                                 .arg(i % 997);
        // From 50 to 30049 cents, that is 0.50 to 300.49.
        const Currency cost = Currency::fromCents(std::int64_t(50 + random() % 30000));
        // At least 0.10 above the cost, so the lowest price is 0.60 and VALOR1, fifty cents below
        // the price, still comes out positive.
        const Currency price = cost + Currency::fromCents(std::int64_t(10 + random() % 20000));
        // CODBARRA is 789 and ten digits: product 1 gets 7890000007919. As 7919 shares no factor
        // with 10000000000, the products get different barcodes and the barcode check of a save
        // finds no clash. The product is taken in 64 bits because an int would overflow from
        // product 271182 on.
        t.execute(insert,
                  {{QStringLiteral("ID"), i},
                   {QStringLiteral("CODIGO"), codeOf(i)},
                   {QStringLiteral("NOME"), name},
                   {QStringLiteral("CLASSE"), 1 + i % 40},
                   {QStringLiteral("VALOR"), price},
                   {QStringLiteral("UNIDADE"), QString::fromLatin1(kUnits[random() % std::size(kUnits)])},
                   {QStringLiteral("ESTOQUE"), std::int64_t(random() % 500)},
                   {QStringLiteral("CUSTO"), cost},
                   {QStringLiteral("MEDIO"), cost},
                   {QStringLiteral("FORNECEDOR"), 1 + i % 300},
                   {QStringLiteral("MINIMO"), std::int64_t(random() % 20)},
                   {QStringLiteral("LOCACAO"), QStringLiteral("A%1").arg(i % 99)},
                   {QStringLiteral("REFERENCIA"), QStringLiteral("R%1").arg(random() % 100000000, 8, 10, QLatin1Char('0'))},
                   {QStringLiteral("VALOR1"), price - Currency::fromCents(50)},
                   {QStringLiteral("VALOR2"), price + Currency::fromCents(100)},
                   {QStringLiteral("MARCA"), brand},
                   {QStringLiteral("CODBARRA"),
                    QStringLiteral("789%1").arg(qint64(i) * 7919 % 10000000000LL, 10, 10, QLatin1Char('0'))}});
    }
    t.commit();
}

// The folder name carries the product count, p1000-v1 or p100000-v1, so the two sizes never share
// a database file. The generate callback copies the count, which keeps it valid whenever it is
// called.
std::unique_ptr<Store> openStore(int products)
{
    auto st = std::make_unique<Store>();
    benchsupport::openKeptStore(
        *st, {.folder = QDir::temp().filePath(QStringLiteral("vendiro-register-bench/p%1-v1").arg(products)),
              .fileName = QStringLiteral("LOJA.FDB"),
              .generating = QStringLiteral("%1 products").arg(products),
              .generate = [products](const fb::ConnectionSettings& settings) { fill(settings, products); }});
    return st;
}

// Opens each size once per process and hands the same store to every later case. The reference
// stays good while other sizes are added, since the store lives on the heap and map entries do not
// move. If opening throws, the entry stays null and the next call tries again.
Store& store(int products)
{
    static std::map<int, std::unique_ptr<Store>> stores;
    std::unique_ptr<Store>& s = stores[products];
    if (!s)
        s = openStore(products);
    return *s;
}

// The store of a benchmark's argument.
Store& store(const benchmark::State& state)
{
    return store(int(state.range(0)));
}

// The first case to ask for a size has its store opened here, ahead of the timed loop, so that
// work stays out of the measured time. A case must return at once when this gives false.
bool ready(benchmark::State& state)
{
    return benchsupport::ready(state, store(state));
}

// Resident memory of this process now, in megabytes.
double residentMb()
{
    // The first two fields of statm are the total and the resident size, both counted in pages:
    // 25600 resident pages of 4096 bytes give 100 MB. If the file cannot be read, both stay at
    // zero and the result is 0.
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Pasted as it stands into the bare statements and also split on ", " to build the PageQuery, so
// the separator has to remain a comma and one space.
const QString kListColumns = QStringLiteral("ID, CODIGO, NOME, UNIDADE, VALOR, ESTOQUE");

// A product's whole register row by code, as a bare statement.
const QString kBareByCode = QStringLiteral(
    "SELECT FIRST 1 ID, CODIGO, CODBARRA, REFERENCIA, NOME, GRADE, UNIDADE, LOCACAO, COR, BALANCA, ETIQUETA, "
    "GARANTIA, NUMERO, MARCA, CLASSE, FORNECEDOR, CUSTO, VALOR, VALOR1, VALOR2, MINIMO, CAIXA, COMISSAO, PESO, "
    "VALIDADE, MEDIO, GRADECOL, GRADEROW FROM PRODUTOS WHERE CODIGO = :CODIGO");

// Before: opening the register read the whole table, every column, in code order.
const QString kWholeTable = QStringLiteral("SELECT * FROM PRODUTOS ORDER BY CODIGO");

// Products spread over the catalogue, so the same page is not read every time.
int sampleProduct(std::mt19937& random, const benchmark::State& state)
{
    // Argument 0 of every case is the store's product count, so the result runs from 1 to that
    // count, the same range fill() writes. The count must not be zero, as it is the divisor.
    return 1 + int(random() % std::uint64_t(state.range(0)));
}

// Opening

void BM_ProductRegisterOpen_WholeTable(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        // Connecting happens before the loop, so the time reported is that of the read alone.
        fb::Connection db(store(state).settings);
        db.connect();
        double added = 0;
        std::size_t rows = 0;
        for (auto _ : state) {
            // Memory is read again while the rows are still held. The largest rise is kept because
            // a later round can reuse what the round before released and show little or no growth.
            const double before = residentMb();
            fb::Rows all = db.query(kWholeTable);
            added = std::max(added, residentMb() - before);
            rows = all.size();
        }
        state.counters["rows"] = double(rows);
        state.counters["rss_added_mb"] = added;
    } catch (const fb::Error& e) {
        // A database error ends this case with its message and lets the remaining cases run.
        state.SkipWithError(e.what());
    }
}

// After: the list's first page and the first product's whole row, beside the
// bare statements they stand on.
void BM_ProductRegisterOpen_FirstPage(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // The page size comes from the model's own constant, so a change to it moves both sides of
        // the comparison together.
        const QString barePage = QStringLiteral("SELECT FIRST %1 %2 FROM PRODUTOS ORDER BY CODIGO")
                                     .arg(PagedSearchModel::kPageSize + 1)
                                     .arg(kListColumns);
        double added = 0;
        int rows = 0;
        benchsupport::alternate(state, {.ours =
                                            [&] {
                                                const double before = residentMb();
                                                // The model has its first page as soon as it is
                                                // built, which is why row(0) can be read on the next
                                                // line. Both this and the bare side need a store
                                                // with at least one product.
                                                PagedSearchModel model(db, products::listQuery(products::ListOrder::ByCode));
                                                const auto row = products::byCode(db, model.row(0)[QStringLiteral("CODIGO")].toString());
                                                // Taken while the model and the product's row are
                                                // both alive, so the figure includes what an open
                                                // register holds.
                                                added = std::max(added, residentMb() - before);
                                                rows = model.rowCount();
                                                benchmark::DoNotOptimize(row);
                                            },
                                        .bare =
                                            [&] {
                                                const auto page = db.query(barePage);
                                                // Takes the code from the page just read, as the
                                                // other side does from its model, so both pay for
                                                // the same two dependent reads.
                                                benchmark::DoNotOptimize(db.queryFirst(
                                                    kBareByCode, {{QStringLiteral("CODIGO"), page.front()[QStringLiteral("CODIGO")]}}));
                                            }});
        state.counters["rows"] = rows;
        state.counters["rss_added_mb"] = added;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// One product read by code, as the register shows it, beside the bare
// statement (the same columns, bound code) read into a row.
void BM_ProductByCode(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        std::mt19937 random(11);
        // Set in the between step and read by both sides, so the kit and the bare statement look
        // up the same product and neither gains from an easier one.
        QString code;
        benchsupport::alternate(
            state, {.ours = [&] { benchmark::DoNotOptimize(products::byCode(db, code)); },
                    .bare = [&] { benchmark::DoNotOptimize(db.queryFirst(kBareByCode, {{QStringLiteral("CODIGO"), code}})); },
                    .between = [&] { code = codeOf(sampleProduct(random, state)); }});
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// A list by name, where names repeat, scrolled through ten pages: each page
// costs what the first does, beside the bare first-page statement.
void BM_ProductListByName_TenPages(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // Ordered by NOME alone as far as this query says, with the same columns as the bare page.
        const PageQuery query{QStringLiteral("PRODUTOS"), kListColumns.split(QStringLiteral(", ")), QStringLiteral("NOME"), {}};
        const QString barePage =
            QStringLiteral("SELECT FIRST %1 %2 FROM PRODUTOS ORDER BY NOME").arg(PagedSearchModel::kPageSize).arg(kListColumns);
        double added = 0;
        int rows = 0;
        const benchsupport::Alternated a = benchsupport::alternate(
            state, {.ours =
                        [&] {
                            const double before = residentMb();
                            PagedSearchModel model(db, query);
                            // Starts at 1 because building the model already read the first page;
                            // nine more fetches make ten.
                            for (int page = 1; page < 10; ++page)
                                model.fetchMore({});
                            added = std::max(added, residentMb() - before);
                            rows = model.rowCount();
                        },
                    .bare = [&] { benchmark::DoNotOptimize(db.query(barePage)); }});
        state.counters["rows"] = rows;
        state.counters["rss_added_mb"] = added;
        // Ours reads ten pages against one bare page, so the plain ratio is divided by ten: a
        // ratio of 12 means 1.2 bare pages for each page scrolled.
        state.counters["ratio_per_page"] = a.ratio() / 10;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// The register opened on a product in the middle of the list: its first page
// forwards from the product (untimed), then the page before it read backwards,
// by code (argument 1: 0) or by name (1), beside the bare statement of that
// page. Argument 2: 0 times the two in alternating order; 1 always runs ours
// first, cold, and the bare statement after it, warm (how this was timed
// before), to show what the order alone does to the ratio.
void BM_ProductList_PageBeforeAProduct(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        const auto order = state.range(1) ? products::ListOrder::ByName : products::ListOrder::ByCode;
        const QString column = state.range(1) ? QStringLiteral("NOME") : QStringLiteral("CODIGO");
        // Fetches the value the list is ordered by: the name when ordering by name, or the code
        // itself when ordering by code.
        const QString keyOf = QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = :C").arg(column);
        // The order is descending because FIRST has to take the rows nearest the product;
        // ascending, it would return the start of the table. By code this ends in "WHERE CODIGO <
        // :K ORDER BY CODIGO DESC"; by name, CODIGO DESC is added to settle the order of equal
        // names.
        const QString bareBefore = QStringLiteral("SELECT FIRST %1 %2 FROM PRODUTOS WHERE %3 < :K ORDER BY %3 DESC%4")
                                       .arg(PagedSearchModel::kPageSize + 1)
                                       .arg(kListColumns, column,
                                            state.range(1) ? QStringLiteral(", CODIGO DESC") : QString());
        std::mt19937 random(7);
        // The steps below hold references to the key, the model and the row count, so these must
        // be declared before them and outlive them. The between step replaces key and model
        // together, which keeps both sides on the same product.
        fb::Value key;
        std::unique_ptr<PagedSearchModel> model;
        int rows = 0;
        const benchsupport::AlternateSteps steps{
            .ours =
                [&] {
                    // Needs a model freshly opened on its product: once the earlier page has been
                    // fetched, the same model cannot repeat that read.
                    model->fetchBefore();
                    rows = model->rowCount();
                },
            .bare = [&] { benchmark::DoNotOptimize(db.query(bareBefore, {{QStringLiteral("K"), key}})); },
            .between =
                [&] {
                    // A product in the middle half of the catalogue, its list opened on it.
                    const int quarter = int(state.range(0)) / 4;
                    // For 100000 products this gives 25000 to 74999, for 1000 it gives 250 to 749.
                    // In code order there are thus at least 249 products before the chosen one,
                    // even in the young store.
                    const int product = quarter + int(random() % std::uint64_t(2 * quarter));
                    // The result is used without a test because every code in the range exists in
                    // a filled store.
                    key = db.queryFirst(keyOf, {{QStringLiteral("C"), codeOf(product)}})->at(0);
                    model = std::make_unique<PagedSearchModel>(db, products::listQuery(order, key));
                }};
        if (state.range(2) == 0) {
            benchsupport::alternate(state, steps);
        } else {
            // The fixed order: opening the list falls outside the clock readings, then ours runs
            // first and the bare statement right after it, on pages ours may have just brought
            // into the cache.
            std::vector<double> ours, bare;
            for (auto _ : state) {
                steps.between();
                auto a = std::chrono::steady_clock::now();
                steps.ours();
                auto b = std::chrono::steady_clock::now();
                steps.bare();
                auto c = std::chrono::steady_clock::now();
                ours.push_back(seconds(b - a));
                bare.push_back(seconds(c - b));
                // The case is registered with manual time, so each round must report its own
                // seconds. Only ours is reported; the bare time reaches the output through the
                // counters.
                state.SetIterationTime(ours.back());
            }
            // Medians keep one slow round from deciding the ratio. They are in seconds, hence the
            // factor of 1000 for the millisecond counters.
            const double o = benchsupport::medianOf(ours), b = benchsupport::medianOf(bare);
            state.counters["ours_ms"] = o * 1000;
            state.counters["bare_ms"] = b * 1000;
            // Gives 0 instead of dividing when the bare median is zero.
            state.counters["ratio_to_bare"] = b > 0 ? o / b : 0;
        }
        state.counters["rows_held"] = rows;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// Saving one product

// Before: every column written back by ID from the row read at opening, then
// the whole table read again to show it.
void BM_ProductSave_WholeRowAndReread(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // The opening read, done before the loop and not timed. Its first row also supplies the
        // column names, so the table must not be empty.
        fb::Rows all = db.query(kWholeTable);
        const QStringList names = all.front().columns().names();
        // Becomes "CODIGO = :CODIGO, NOME = :NOME" and so on for every column but ID, which only
        // identifies the row in the WHERE clause.
        QStringList sets;
        for (const QString& n : names)
            if (n != QLatin1String("ID"))
                sets << n + QStringLiteral(" = :") + n;
        const QString update = QStringLiteral("UPDATE PRODUTOS SET %1 WHERE ID = :ID").arg(sets.join(QStringLiteral(", ")));
        std::mt19937 random(7);
        double added = 0;
        int k = 0;
        for (auto _ : state) {
            // The rows are in CODIGO order and the codes are padded and without gaps, so product p
            // is at index p - 1.
            fb::Row row = all[std::size_t(sampleProduct(random, state) - 1)];
            // The counter moves on each round, giving B1, B2 up to B98 and then B0, so successive
            // saves write different values.
            row.set(QStringLiteral("LOCACAO"), QStringLiteral("B%1").arg(++k % 99));
            fb::Params params;
            for (int i = 0; i < names.size(); ++i)
                params.push_back({names[i], row.at(i)});
            // Read while the previous copy of the table is still held, so the difference is the
            // growth left once the new copy has taken its place, not the size of the whole table.
            const double before = residentMb();
            db.execute(update, params);
            all = db.query(kWholeTable);
            added = std::max(added, residentMb() - before);
        }
        state.counters["rss_added_mb"] = added;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// After: the register's save of one changed column, beside the bare
// statements it runs in its one transaction (the save turn, the code and
// barcode checks, the UPDATE of that column by ID and code).
void BM_ProductSave_ChangedColumns(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // WITH LOCK holds the PRODVERSAO row until the transaction ends, so a second transaction
        // asking for the same lock has to wait or fail.
        const QString turn = QStringLiteral("SELECT FIRST 1 N FROM PRODVERSAO WITH LOCK");
        // Trimmed and upper-cased, so codes differing only in case or outer spaces count as equal.
        // The condition on ID keeps a product from clashing with itself.
        const QString codeInUse =
            QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE UPPER(TRIM(CODIGO)) = :VALOR AND ID <> :ID");
        // NULLIF turns a blank barcode into null, which equals nothing, so products without a
        // barcode do not clash with one another.
        const QString barcodeInUse =
            QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE NULLIF(UPPER(TRIM(CODBARRA)), '') = :VALOR AND ID <> :ID");
        // Asking for both ID and CODIGO means the row is left alone if its code is no longer the
        // one that was read. LOCACAO is neither a sort column nor a key here, so these saves do
        // not disturb the order the list cases read.
        const QString bare = QStringLiteral("UPDATE PRODUTOS SET LOCACAO = :LOCACAO WHERE ID = :ID AND CODIGO = :CODIGO");
        std::mt19937 random(7);
        double added = 0;
        int k = 0;
        products::Product before;
        QString refusal;
        benchsupport::alternate(
            state, {.ours =
                        [&] {
                            // A copy differing in one field, since the save works out what to
                            // write by comparing the two.
                            products::Product after = before;
                            // Ours writes a C value and the bare side a D value, so within a round
                            // neither repeats what the other has just stored.
                            after.locacao = QStringLiteral("C%1").arg(k % 99);
                            const double rss = residentMb();
                            const products::SaveResult saved = products::save(db, before, after);
                            added = std::max(added, residentMb() - rss);
                            // The refusal is kept and reported after the loop; a refused save has
                            // not done the work being timed, so the case must not pass as a
                            // result.
                            if (!saved.saved())
                                refusal = saved.refusal;
                        },
                    .bare =
                        [&] {
                            // Lock, checks and update share one transaction, so the bare side also
                            // pays for a single commit.
                            db.inTransaction([&](fb::Transaction& t) {
                                t.queryFirst(turn);
                                // Two statements with two values each, four look-ups in all: the
                                // code and the barcode are each sought among the other products'
                                // codes and among their barcodes.
                                for (const QString& check : {codeInUse, barcodeInUse}) {
                                    t.queryFirst(check, {{QStringLiteral("VALOR"), before.codigo}, {QStringLiteral("ID"), before.id}});
                                    t.queryFirst(check, {{QStringLiteral("VALOR"), before.codbarra}, {QStringLiteral("ID"), before.id}});
                                }
                                t.execute(bare, {{QStringLiteral("LOCACAO"), QStringLiteral("D%1").arg(k % 99)},
                                                 {QStringLiteral("ID"), before.id},
                                                 {QStringLiteral("CODIGO"), before.codigo}});
                            });
                        },
                    .between =
                        [&] {
                            // Advanced here and not in the two sides, so both use the same number
                            // within a round.
                            ++k;
                            // Read afresh each round, because earlier rounds have changed LOCACAO
                            // in the database and the save compares against this copy.
                            before = *products::byCode(db, codeOf(sampleProduct(random, state)));
                        }});
        if (!refusal.isEmpty())
            state.SkipWithError(refusal.toStdString().c_str());
        state.counters["rss_added_mb"] = added;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

#ifdef VENDIRO_BENCH_REGISTER_KIT

// The kit alone, as the registers built on it next will run it: a row of a
// few columns read by code and saved by its one changed column, beside the
// bare statements.
struct KitRow {
    qint64 id = 0;
    QString code, name, location;
    Currency price, cost;
};

// Built on the first call and shared by both kit cases. ID is given as its own member pointer,
// apart from the listed columns, each of which ties a column of PRODUTOS to the field that
// receives it.
const RegisterTable<KitRow>& kitRows()
{
    static const RegisterTable<KitRow> reg(
        {QStringLiteral("bench rows"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), {}, {}, {}},
        &KitRow::id,
        {column("CODIGO", &KitRow::code), column("NOME", &KitRow::name), column("LOCACAO", &KitRow::location),
         column("VALOR", &KitRow::price), column("CUSTO", &KitRow::cost)});
    return reg;
}

void BM_RegisterKit_ByCode(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // The ID and the five columns mapped in kitRows(), so both sides fetch the same data; a
        // column added there belongs here too.
        const QString bare =
            QStringLiteral("SELECT FIRST 1 ID, CODIGO, NOME, LOCACAO, VALOR, CUSTO FROM PRODUTOS WHERE CODIGO = :CODIGO");
        std::mt19937 random(13);
        QString code;
        benchsupport::alternate(
            state, {.ours = [&] { benchmark::DoNotOptimize(kitRows().byCode(db, code)); },
                    .bare = [&] { benchmark::DoNotOptimize(db.queryFirst(bare, {{QStringLiteral("CODIGO"), code}})); },
                    .between = [&] { code = codeOf(sampleProduct(random, state)); }});
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

void BM_RegisterKit_SaveChanged(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store(state).settings);
        db.connect();
        // The bare side is this one UPDATE in a transaction, without the lock and the code and
        // barcode checks of the product save, so the ratios of the two save cases do not measure
        // the same thing.
        const QString bare = QStringLiteral("UPDATE PRODUTOS SET LOCACAO = :LOCACAO WHERE ID = :ID AND CODIGO = :CODIGO");
        std::mt19937 random(17);
        int k = 0;
        KitRow before;
        benchsupport::alternate(
            state, {.ours =
                        [&] {
                            KitRow after = before;
                            // E here and F on the bare side, so the two do not store the same text
                            // in a round.
                            after.location = QStringLiteral("E%1").arg(k % 99);
                            kitRows().saveChanged(db, before, after);
                        },
                    .bare =
                        [&] {
                            db.inTransaction([&](fb::Transaction& t) {
                                t.execute(bare, {{QStringLiteral("LOCACAO"), QStringLiteral("F%1").arg(k % 99)},
                                                 {QStringLiteral("ID"), before.id},
                                                 {QStringLiteral("CODIGO"), before.code}});
                            });
                        },
                    .between =
                        [&] {
                            ++k;
                            // Reads the product through the kit itself, outside both timed steps,
                            // so the save starts from the row's present values.
                            before = *kitRows().byCode(db, codeOf(sampleProduct(random, state)));
                        }});
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// Manual time makes the library report the seconds the case hands over, not the whole loop, which
// also contains the bare statements and the preparation between rounds.
BENCHMARK(BM_RegisterKit_ByCode)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RegisterKit_SaveChanged)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();

#endif

BENCHMARK(BM_ProductRegisterOpen_FirstPage)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductByCode)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductListByName_TenPages)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();
// The arguments are store size, order (0 by code, 1 by name) and timing (0 alternating, 1 ours
// always first). The fixed order is run on the large store only.
BENCHMARK(BM_ProductList_PageBeforeAProduct)
    ->Args({kYoungStore, 0, 0})
    ->Args({kYoungStore, 1, 0})
    ->Args({kProducts, 0, 0})
    ->Args({kProducts, 1, 0})
    ->Args({kProducts, 0, 1})
    ->Args({kProducts, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ProductSave_ChangedColumns)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseManualTime();
// Wall-clock time, so waiting on the database and the disk is counted as well as processor time.
// The rounds are fixed at three because each one reads the entire table.
BENCHMARK(BM_ProductRegisterOpen_WholeTable)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProductSave_WholeRowAndReread)->Arg(kYoungStore)->Arg(kProducts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

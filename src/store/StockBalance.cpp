#include "store/StockBalance.h"

#include "platform/firebird/Connection.h"
#include "store/SchemaDef.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <tuple>

namespace {

// A fold is one statement that deletes the product's delta rows one by one,
// by their row key, and sums exactly the rows it deleted: exact in any
// transaction, a writer's read committed one included, while other terminals
// insert. A row it cannot delete (another fold took it first) is left out of
// its sums and counted in GIVEN. Rows are taken in cell order and each cell's
// sum is written when the next cell starts; a cell whose rows all cancel out
// is not written. The
// variables are quoted where a statement uses them, as the client layer reads
// an unquoted colon as one of its parameters.
const QString kFoldBody = QStringLiteral(
    "DECLARE K CHAR(8) CHARACTER SET OCTETS; DECLARE GC INTEGER; DECLARE GR INTEGER;\n"
    "DECLARE Q NUMERIC(18,4); DECLARE L INTEGER; DECLARE PC INTEGER; DECLARE PR INTEGER;\n"
    "DECLARE DQ NUMERIC(18,4); DECLARE DL INTEGER;\n"
    "DECLARE SQ NUMERIC(18,4) = 0; DECLARE SL INTEGER = 0; DECLARE STARTED SMALLINT = 0;\n"
    "BEGIN\n"
    "  N = 0; GIVEN = 0;\n"
    "  FOR SELECT RDB$DB_KEY, %1, GCOL, GROW, QUANT, LINHAS FROM ESTSALDO %2 ORDER BY %3 GCOL, GROW\n"
    "      INTO :\"K\", :\"CD\", :\"GC\", :\"GR\", :\"Q\", :\"L\" DO\n"
    "  BEGIN\n"
    "    IF (STARTED = 1 AND (CD IS DISTINCT FROM PCD OR GC IS DISTINCT FROM PC OR GR IS DISTINCT FROM PR)) THEN\n"
    "    BEGIN\n"
    "      IF (SQ <> 0 OR SL <> 0) THEN\n"
    "        INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) VALUES (:\"PCD\", :\"PC\", :\"PR\", :\"SQ\", :\"SL\");\n"
    "      SQ = 0; SL = 0;\n"
    "    END\n"
    "    BEGIN\n"
    // What the delete took is summed, not what the cursor read, and only a row
    // of the same product and cell is taken: a row another fold deleted and the
    // engine collected can leave its key to a newer row.
    "      DELETE FROM ESTSALDO WHERE RDB$DB_KEY = :\"K\" AND CODIGO IS NOT DISTINCT FROM :\"CD\"\n"
    "        AND GCOL IS NOT DISTINCT FROM :\"GC\" AND GROW IS NOT DISTINCT FROM :\"GR\"\n"
    "        RETURNING QUANT, LINHAS INTO :\"DQ\", :\"DL\";\n"
    "      IF (ROW_COUNT = 1) THEN\n"
    "      BEGIN\n"
    "        SQ = SQ + COALESCE(DQ, 0); SL = SL + COALESCE(DL, 0); N = N + 1;\n"
    "      END\n"
    "      WHEN ANY DO\n"
    "        GIVEN = GIVEN + 1;\n"
    "    END\n"
    "    PCD = CD; PC = GC; PR = GR; STARTED = 1;\n"
    "  END\n"
    "  IF (STARTED = 1 AND (SQ <> 0 OR SL <> 0)) THEN\n"
    "    INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) VALUES (:\"PCD\", :\"PC\", :\"PR\", :\"SQ\", :\"SL\");\n"
    "  SUSPEND;\n"
    "END");

// One product; skipped (N = 0) when every cell has one row already.
const QString kFoldProduct =
    QStringLiteral("EXECUTE BLOCK (C VARCHAR(14) = :C) RETURNS (N INTEGER, GIVEN INTEGER) AS\n"
                   "DECLARE CD VARCHAR(14); DECLARE PCD VARCHAR(14); DECLARE R INTEGER; DECLARE CELLS INTEGER;\n")
    + QString(kFoldBody)
          .arg(QStringLiteral("CODIGO"), QStringLiteral("WHERE CODIGO = :\"C\""), QString())
          .replace(QStringLiteral("BEGIN\n  N = 0; GIVEN = 0;\n"),
                   QStringLiteral("BEGIN\n  N = 0; GIVEN = 0;\n"
                                  "  SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = :\"C\" INTO :\"R\";\n"
                                  "  SELECT COUNT(*) FROM (SELECT GCOL FROM ESTSALDO WHERE CODIGO = :\"C\" "
                                  "GROUP BY GCOL, GROW) INTO :\"CELLS\";\n"
                                  "  IF (R <= CELLS) THEN\n  BEGIN\n    SUSPEND;\n    EXIT;\n  END\n"));

const QString kFoldEverything =
    QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER, GIVEN INTEGER) AS\n"
                   "DECLARE CD VARCHAR(14); DECLARE PCD VARCHAR(14);\n")
    + QString(kFoldBody).arg(QStringLiteral("CODIGO"), QString(), QStringLiteral("CODIGO,"));

// The range's rows in the order the index's bitmap gives them, which is the
// table's; each deleted row is returned as the delete took it. The client sums
// them per cell (PSQL has no map to sum rows that come in no cell order). Run
// in a transaction that never waits, a delete that meets a row another
// transaction holds fails at once: the range is left there, and a last row
// with no code says so. Passes walk a range in the same order, so a second
// terminal meets the first one's rows at once and leaves the range to it.
const QString kFoldRange = QStringLiteral(
    "EXECUTE BLOCK (LO VARCHAR(14) = :LO, HI VARCHAR(14) = :HI)\n"
    "RETURNS (CD VARCHAR(14), GC INTEGER, GR INTEGER, DQ NUMERIC(18,4), DL INTEGER) AS\n"
    "DECLARE K CHAR(8) CHARACTER SET OCTETS; DECLARE C VARCHAR(14); DECLARE G1 INTEGER; DECLARE G2 INTEGER;\n"
    "DECLARE TAKEN INTEGER;\n"
    "BEGIN\n"
    "  FOR SELECT RDB$DB_KEY, CODIGO, GCOL, GROW FROM ESTSALDO WHERE CODIGO >= :\"LO\" AND CODIGO <= :\"HI\"\n"
    "      INTO :\"K\", :\"C\", :\"G1\", :\"G2\" DO\n"
    "  BEGIN\n"
    "    TAKEN = 0;\n"
    "    BEGIN\n"
    "      DELETE FROM ESTSALDO WHERE RDB$DB_KEY = :\"K\" AND CODIGO IS NOT DISTINCT FROM :\"C\"\n"
    "        AND GCOL IS NOT DISTINCT FROM :\"G1\" AND GROW IS NOT DISTINCT FROM :\"G2\"\n"
    "        RETURNING CODIGO, GCOL, GROW, QUANT, LINHAS INTO :\"CD\", :\"GC\", :\"GR\", :\"DQ\", :\"DL\";\n"
    "      TAKEN = ROW_COUNT;\n"
    "      WHEN ANY DO\n"
    "        TAKEN = -1;\n"
    "    END\n"
    "    IF (TAKEN = 1) THEN\n"
    "      SUSPEND;\n"
    "    IF (TAKEN < 0) THEN\n"
    "    BEGIN\n"
    "      CD = NULL; GC = NULL; GR = NULL; DQ = NULL; DL = NULL;\n"
    "      SUSPEND;\n"
    "      LEAVE;\n"
    "    END\n"
    "  END\n"
    "END");
const QString kInsertCell = QStringLiteral(
    "INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) VALUES (:C, :GC, :GR, :Q, :L)");
// Each product's rows and whether a cell of it holds more than one, in code order.
const QString kProductRows = QStringLiteral(
    "SELECT CODIGO, SUM(N), MAX(N) FROM (SELECT CODIGO, COUNT(*) N FROM ESTSALDO GROUP BY CODIGO, GCOL, GROW) "
    "GROUP BY CODIGO ORDER BY CODIGO");
const QString kCollectRange = QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO >= :LO AND CODIGO <= :HI");
const QString kCollectAll = QStringLiteral("SELECT COUNT(*) FROM ESTSALDO");

const QString kUnfolded = QStringLiteral(
    "SELECT DISTINCT CODIGO FROM (SELECT CODIGO FROM ESTSALDO GROUP BY CODIGO, GCOL, GROW HAVING COUNT(*) > 1)");
const QString kCollect = QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");

std::mutex backgroundMutex;
stockbalance::FoldRequest background;

stockbalance::FoldRequest backgroundFold()
{
    std::lock_guard lock(backgroundMutex);
    return background;
}

} // namespace

namespace stockbalance {

namespace {

const QString kCode = QStringLiteral("C");

const QString kTotal = QStringLiteral("SELECT COALESCE(SUM(QUANT), 0), COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");
const QString kCells = QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0), SUM(LINHAS), COUNT(*) "
                                      "FROM ESTSALDO WHERE CODIGO = :C GROUP BY GCOL, GROW");
const QString kAfterDay = QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC "
                                         "WHERE CODIGO = :C AND DATA > :D");
// Walking the index in its order stops at the first row; a plain look-up would
// first gather every row of the product.
const QString kHasRows = QStringLiteral("SELECT FIRST 1 1 FROM ESTFIC WHERE CODIGO = :C ORDER BY CODIGO, DATA");

// A fold is housekeeping after a read that already has its answer. The
// program hands it to its background fold, so no cashier's key waits for it.
// Without one, a read that met more than kFoldAbove rows folds; a fold that
// fails (another terminal folding the same product, or anything else) costs
// only speed: the deltas stay and the next read tries again, so it never
// fails the read.
void foldWhenLong(fb::Connection& db, const QString& code, std::int64_t deltaRows)
{
    // Handing over costs nothing: any product with a delta beyond its first
    // row goes (a grid product's cells are told apart there).
    if (deltaRows > 1)
        if (const FoldRequest request = backgroundFold()) {
            request(code);
            return;
        }
    if (deltaRows <= kFoldAbove)
        return;
    try {
        fold(db, code);
    } catch (const fb::Error& e) {
        if (!e.isTransient())
            qWarning("Saldo do produto %s não foi condensado: %s", qPrintable(code), qPrintable(e.message()));
    }
}

} // namespace

Currency total(fb::Connection& db, const QString& code)
{
    const QString& c = code;
    const auto row = db.queryFirst(kTotal, {{kCode, c}});
    if (!row)
        return {};
    const Currency balance = row->at(0).toCurrency();
    foldWhenLong(db, c, row->at(1).toLongLong());
    return balance;
}

Currency total(fb::Transaction& t, const QString& code)
{
    const auto row = t.queryFirst(kTotal, {{kCode, code}});
    return row ? row->at(0).toCurrency() : Currency();
}

std::vector<Cell> cells(fb::Connection& db, const QString& code)
{
    const QString& c = code;
    std::vector<Cell> out;
    std::int64_t deltaRows = 0;
    for (const fb::Row& r : db.query(kCells, {{kCode, c}})) {
        deltaRows += r.at(4).toLongLong();
        // A cell whose ledger rows were all deleted or moved away is gone.
        if (r.at(3).isNull() || r.at(3).toLongLong() <= 0)
            continue;
        Cell cell;
        if (!r.at(0).isNull())
            cell.gcol = r.at(0).toInt();
        if (!r.at(1).isNull())
            cell.grow = r.at(1).toInt();
        cell.balance = r.at(2).toCurrency();
        out.push_back(cell);
    }
    foldWhenLong(db, c, deltaRows);
    return out;
}

std::map<std::pair<int, int>, Currency> grid(fb::Connection& db, const QString& code)
{
    std::map<std::pair<int, int>, Currency> out;
    for (const Cell& c : cells(db, code)) {
        Currency& slot = out[{c.gcol.value_or(0), c.grow.value_or(0)}];
        slot = slot + c.balance;
    }
    return out;
}

Currency totalAt(fb::Connection& db, const QString& code, const QDate& day)
{
    // One snapshot for both reads, so a row committed between them is either
    // in both or in neither.
    fb::Transaction t = db.begin(fb::Isolation::Snapshot, true);
    const auto now = t.queryFirst(kTotal, {{kCode, code}});
    const auto after = t.queryFirst(kAfterDay, {{kCode, code}, {QStringLiteral("D"), day}});
    t.commit();
    const Currency total = now ? now->at(0).toCurrency() : Currency();
    return total - (after ? after->at(0).toCurrency() : Currency());
}

bool hasRows(fb::Connection& db, const QString& code)
{
    return db.queryFirst(kHasRows, {{kCode, code}}).has_value();
}

void inNeverWaitingTransaction(fb::Connection& db, const std::function<void(fb::Transaction&)>& work)
{
    db.inTransaction(work, fb::LockWait{0, 1, {}});
}

bool fold(fb::Connection& db, const QString& code)
{
    try {
        std::optional<fb::Row> row;
        inNeverWaitingTransaction(db, [&](fb::Transaction& t) { row = t.queryFirst(kFoldProduct, {{kCode, code}}); });
        return !row || row->at(1).toLongLong() == 0;
    } catch (const fb::Error& e) {
        if (e.isTransient())
            return false;
        throw;
    }
}

namespace {

struct ProductFold {
    std::int64_t deleted = 0;
    bool complete = true; // no row given way to another fold
};

ProductFold foldOne(fb::Transaction& t, const QString& code)
{
    try {
        const auto row = t.queryFirst(kFoldProduct, {{kCode, code}});
        if (!row)
            return {};
        return {row->at(0).toLongLong(), row->at(1).toLongLong() == 0};
    } catch (const fb::Error& e) {
        // The failed statement is undone as a whole; the transaction goes on.
        if (e.isTransient())
            return {0, false};
        throw;
    }
}

} // namespace

bool fold(fb::Transaction& t, const QString& code)
{
    const ProductFold f = foldOne(t, code);
    // The rows it deleted are collected off the cashier's path.
    if (f.deleted > 0)
        if (const FoldRequest request = backgroundFold())
            request(code);
    return f.complete;
}

void foldWritten(fb::Connection& db, const QStringList& codes)
{
    QStringList seen, longFolds, later;
    try {
        // Its own transaction, after the writer's commit: the writer's has to
        // wait for other writers, so its fold would wait for the rows a
        // background pass or another writer's fold holds. This one never
        // waits; what it cannot take is left to the background fold.
        inNeverWaitingTransaction(db, [&](fb::Transaction& t) {
            seen.clear();
            longFolds.clear();
            later.clear();
            for (const QString& code : codes)
                if (!seen.contains(code)) {
                    seen << code;
                    const ProductFold f = foldOne(t, code);
                    if (f.deleted > kFoldAbove)
                        longFolds << code;
                    else if (f.deleted > 0 || !f.complete)
                        later << code;
                }
        });
    } catch (const fb::Error& e) {
        // The writer's rows are committed: reporting its write as failed would
        // have it made again. Unfolded deltas only cost the next reader time.
        qWarning("Saldos de estoque não condensados após a gravação: %s", qPrintable(e.message()));
        later = seen;
        longFolds.clear();
    }
    foldLater(later);
    collect(db, longFolds);
}

void foldLater(const QStringList& codes)
{
    if (const FoldRequest request = backgroundFold())
        for (const QString& code : codes)
            request(code);
}

void foldAll(fb::Transaction& t)
{
    t.queryFirst(kFoldEverything);
}

QStringList unfolded(fb::Connection& db)
{
    QStringList codes;
    db.forEach(kUnfolded, {}, [&](const fb::Row& r) { codes << r.at(0).toString(); });
    return codes;
}

namespace {

// The collecting read runs on an attachment of its own, made for it. One
// opened before the fold's commit may not take the deleted rows as
// collectable yet (a background connection open for a while left all 100 000
// of an import's to the next reader), and an attachment that stays open keeps
// the pages the collection changed in its cache, unwritten: a till's read
// that needs one waits for it to be written (10 pages: 120-270 ms). Closing
// the attachment writes them at once. A read-write transaction: the engine
// leaves the collection of old versions to readers that may write.
// It comes after the writer's commit, so it never fails the writer: a write
// reported as failed would be made again. Rows left uncollected only cost the
// next reader time.
void collectApart(fb::Connection& db, const std::function<void(fb::Transaction&)>& read)
{
    try {
        fb::Connection own(db.settings());
        fb::Transaction t = own.begin();
        read(t);
        t.commit();
    } catch (const fb::Error& e) {
        qWarning("Saldos de estoque não relidos após a gravação: %s", qPrintable(e.message()));
    }
}

} // namespace

void collect(fb::Connection& db, const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    collectApart(db, [&](fb::Transaction& t) {
        for (const QString& code : codes)
            t.queryFirst(kCollect, {{kCode, code}});
    });
}

void collect(fb::Connection& db, const QString& code)
{
    collect(db, QStringList{code});
}

void collectAll(fb::Connection& db)
{
    collectApart(db, [](fb::Transaction& t) { t.queryFirst(kCollectAll); });
}

std::vector<CodeRange> unfoldedRanges(fb::Connection& db, std::int64_t rowsPerRange)
{
    std::vector<CodeRange> out;
    bool open = false;
    db.forEach(kProductRows, {}, [&](const fb::Row& r) {
        const bool unfolded = r.at(2).toLongLong() > 1;
        if (!unfolded) {
            // A folded product between two unfolded ones ends the range, so
            // no pass deletes and writes again a row that needed nothing.
            open = false;
            return;
        }
        const QString code = r.at(0).toString();
        const std::int64_t rows = r.at(1).toLongLong();
        if (!open || out.back().rows + rows > rowsPerRange) {
            out.push_back({code, code, 0, 0});
            open = true;
        }
        out.back().last = code;
        out.back().rows += rows;
        ++out.back().products;
    });
    return out;
}

RangeFold foldRange(fb::Transaction& t, const CodeRange& range)
{
    struct Sum {
        std::int64_t quant = 0; // raw, four decimals
        std::int64_t lines = 0;
    };
    using Key = std::tuple<QString, std::optional<int>, std::optional<int>>;
    std::map<Key, Sum> sums;
    RangeFold done;
    const auto opt = [](const fb::Value& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.toInt()); };
    t.forEach(kFoldRange, {{QStringLiteral("LO"), range.first}, {QStringLiteral("HI"), range.last}},
              [&](const fb::Row& r) {
                  if (r.at(0).isNull()) {
                      done.complete = false;
                      return;
                  }
                  Sum& s = sums[{r.at(0).toString(), opt(r.at(1)), opt(r.at(2))}];
                  if (!r.at(3).isNull())
                      s.quant += r.at(3).toCurrency().raw();
                  if (!r.at(4).isNull())
                      s.lines += r.at(4).toLongLong();
                  ++done.deleted;
              });
    const auto value = [](const std::optional<int>& v) { return v ? fb::Value(*v) : fb::Value::null(); };
    for (const auto& [key, s] : sums) {
        // A cell whose rows cancel out is not written, as fold() leaves it.
        if (s.quant == 0 && s.lines == 0)
            continue;
        t.execute(kInsertCell, {{kCode, std::get<0>(key)},
                                {QStringLiteral("GC"), value(std::get<1>(key))},
                                {QStringLiteral("GR"), value(std::get<2>(key))},
                                {QStringLiteral("Q"), Currency::fromRaw(s.quant)},
                                {QStringLiteral("L"), s.lines}});
    }
    return done;
}

void collect(fb::Connection& db, const std::vector<CodeRange>& ranges)
{
    if (ranges.empty())
        return;
    collectApart(db, [&](fb::Transaction& t) {
        for (const CodeRange& r : ranges)
            t.queryFirst(kCollectRange, {{QStringLiteral("LO"), r.first}, {QStringLiteral("HI"), r.last}});
    });
}

void setBackgroundFold(FoldRequest request)
{
    std::lock_guard lock(backgroundMutex);
    background = std::move(request);
}

void rebuild(fb::Connection& db)
{
    const TableDef* table = mainSchema().table(QStringLiteral("ESTSALDO"));
    db.inTransaction(
        [&](fb::Transaction& t) {
            for (const QString& s : table->rebuild)
                t.execute(s);
        },
        fb::Retry::Conflicts, fb::Isolation::Snapshot);
}

StatementList statements()
{
    return {
        {QStringLiteral("stock balance: a product's balance"), kTotal},
        {QStringLiteral("stock balance: a product's cells"), kCells},
        {QStringLiteral("stock balance: fold a product"), kFoldProduct},
        {QStringLiteral("stock balance: collect a product's rows"), kCollect},
        {QStringLiteral("stock balance: fold a range of products"), kFoldRange},
        {QStringLiteral("stock balance: write a folded cell"), kInsertCell},
        {QStringLiteral("stock balance: collect a range of products"), kCollectRange},
        {QStringLiteral("stock balance: ledger movement after a day"), kAfterDay},
        {QStringLiteral("stock balance: has ledger rows"), kHasRows},
    };
}

const statementregistry::Entry kStatements{"stock balance", &statements};

StatementList wholeTableStatements()
{
    return {
        {QStringLiteral("stock balance: fold every product"), kFoldEverything},
        {QStringLiteral("stock balance: products left unfolded"), kUnfolded},
        {QStringLiteral("stock balance: every product's rows"), kProductRows},
        {QStringLiteral("stock balance: collect every product"), kCollectAll},
    };
}

const statementregistry::Entry kWholeTableStatements{"stock balance: whole table", &wholeTableStatements};

} // namespace stockbalance

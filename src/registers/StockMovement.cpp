/*
 * Books a stock entry or exit in the ledger and, for an entry, brings the product's cost, average
 * cost, expiry date and price up to date. apply runs the whole sequence in one write: it locks the
 * product and reads its figures, appends the ledger rows, then works out and stores the update.
 * The figures must be read before the rows are appended, because the average weighs the old stock
 * against the new quantity. The calculations take plain values and do not touch the database; the
 * remaining functions interpret typed text or read and write single settings.
 */
#include "registers/StockMovement.h"

#include "platform/firebird/Connection.h"
#include "registers/ProductRules.h"
#include "registers/Products.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

#include <stdexcept>

namespace stockmovement {

namespace {

const QString kProduct = QStringLiteral(
    "SELECT CODIGO, NOME, CUSTO, VALOR, FORNECEDOR, GRADE FROM PRODUTOS WHERE CODIGO = :C");
const QString kSupplier = QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE CODIGO = :C");
const QString kReadPercent = QStringLiteral("SELECT FIRST 1 VENDA FROM EMPRESA");
const QString kWritePercent = QStringLiteral("UPDATE EMPRESA SET VENDA = :V");
// The lock makes a second terminal's entry of the same product wait here until
// this one commits, and then read the stock and average this one left.
const QString kLockFigures =
    QStringLiteral("SELECT MEDIO, CUSTO FROM PRODUTOS WHERE CODIGO = :C WITH LOCK");
// Each column keeps what it held unless the entry brings a value for it.
const QString kUpdateProduct = QStringLiteral(
    "UPDATE PRODUTOS SET CUSTO = :CUSTO, MEDIO = COALESCE(CAST(:MEDIO AS NUMERIC(18,4)), MEDIO), "
    "VALIDADE = COALESCE(CAST(:VALIDADE AS DATE), VALIDADE), "
    "VALOR = COALESCE(CAST(:VALOR AS NUMERIC(18,4)), VALOR) WHERE CODIGO = :C");

const QString kCode = QStringLiteral("C");

// a / b for scaled integers, half away from zero.
__int128 dividedRounded(__int128 a, __int128 b)
{
    const bool negative = (a < 0) != (b < 0);
    const __int128 ua = a < 0 ? -a : a;
    const __int128 ub = b < 0 ? -b : b;
    // Adding half the divisor before dividing rounds the half up, and working on absolute values
    // makes it symmetric: 7 / 2 gives (14 + 2) / 4 = 4, and -7 / 2 gives -4. The divisor must not
    // be zero.
    const __int128 q = (ua * 2 + ub) / (ub * 2);
    return negative ? -q : q;
}

// Throws when the result does not fit in 64 bits, where a bare cast would store a wrong amount.
std::int64_t narrowed(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("valor fora do limite");
    return std::int64_t(v);
}

// A missing value is bound as null, which the COALESCE in kUpdateProduct takes as "keep what the
// column holds".
fb::Value orNull(const std::optional<Currency>& v)
{
    return v ? fb::Value(*v) : fb::Value();
}

} // namespace

QString cutHistory(const QString& typed)
{
    return typed.left(kHistoryLength);
}

QString normaliseCode(const QString& typed)
{
    return FormatProductCode(typed);
}

// Exactly "0" or "1" is accepted, apart from blanks around it; "01" gives nothing.
std::optional<Kind> kindOf(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t == QLatin1String("0"))
        return Kind::Exit;
    if (t == QLatin1String("1"))
        return Kind::Entry;
    return std::nullopt;
}

std::vector<LedgerRow> rowsOf(const Movement& m)
{
    // Fills what every row of the movement shares. The quantity goes to one side, saida or
    // entrada, and the other keeps its default.
    const auto row = [&m](Currency quantity) {
        LedgerRow r;
        r.code = m.code;
        r.nfiscal = m.invoice;
        r.custo = m.cost;
        r.data = m.date;
        r.historico = cutHistory(m.history);
        (m.kind == Kind::Exit ? r.saida : r.entrada) = quantity;
        return r;
    };
    std::vector<LedgerRow> rows;
    if (!m.grid) {
        LedgerRow r = row(m.quantity);
        // A plain movement records its cost as the ledger value too, whereas grid cells below
        // record the price, or zero when none was given.
        r.valor = m.cost;
        rows.push_back(r);
        return rows;
    }
    // One row per cell; the movement's own quantity is not used here, and a grid without cells
    // gives no rows.
    for (const auto& cell : m.cells) {
        LedgerRow r = row(cell.quantity);
        r.gcol = cell.gcol;
        r.grow = cell.grow;
        r.valor = m.price.value_or(Currency());
        rows.push_back(r);
    }
    return rows;
}

std::optional<Currency> averageCost(const ProductFigures& before, const Movement& m)
{
    // No average is worked out for a grid product, so the one it has stays untouched.
    if (m.grid)
        return std::nullopt;
    // Pieces sold beyond the stock have no cost to average with: the stock
    // counts as none, so the average never turns negative or absurd.
    const __int128 s = std::max<std::int64_t>(before.stock.raw(), 0);
    const __int128 q = m.quantity.raw();
    // With no stock and no quantity there is nothing to weigh, and the division below would be by
    // zero.
    if (s + q == 0)
        return std::nullopt;
    // A product that has no average yet starts from its cost as it was before this entry.
    const __int128 average = before.medio ? before.medio->raw() : before.custo.raw();
    // 10 in stock at 2,00 and 5 coming in at 3,50 make 20 + 17,50 = 37,50 over 15 pieces, an
    // average of 2,50. Dividing by a scaled quantity takes one of the two scales off again.
    const __int128 numerator = s * average + q * m.cost.raw(); // scale²
    return Currency::fromRaw(narrowed(dividedRounded(numerator, s + q)));
}

ProductUpdate updateFor(const ProductFigures& before, const Movement& m)
{
    ProductUpdate u;
    u.medio = averageCost(before, m);
    // The expiry date follows the average: an entry that yields none, such as a grid entry, leaves
    // the stored date alone even if one was given.
    if (u.medio)
        u.validade = m.expiry;
    u.custo = m.cost;
    u.valor = m.price;
    return u;
}

std::optional<Currency> proposedPrice(Currency cost, int percent)
{
    if (percent == 0)
        return std::nullopt;
    // A cost of 3,33 with 35 percent gives 4,4955 at four decimals, then 4,50 once rounded to
    // cents.
    const __int128 raw = dividedRounded(__int128(cost.raw()) * (100 + percent), 100);
    return Currency::fromRaw(narrowed(raw)).roundedToCents();
}

std::optional<int> percentOf(const QString& typed)
{
    // Takes up to six digits with an optional decimal part, and no sign. A point is a decimal
    // mark, never a thousands mark, so "1.250" is 1,25 and comes out as 1, while "12,7" comes out
    // as 13.
    static const QRegularExpression number(QStringLiteral("^\\d{1,6}([.,]\\d*)?$"));
    const QString t = typed.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    const std::optional<Currency> v = Currency::parse(QString(t).replace(u'.', u','));
    if (!v)
        return std::nullopt;
    return int(v->roundedTo(0).raw() / Currency::Scale);
}

std::optional<Product> product(fb::Connection& db, const QString& code)
{
    const auto r = db.queryFirst(kProduct, {{kCode, code}});
    if (!r)
        return std::nullopt;
    Product p;
    p.code = r->at(0).toString();
    p.name = r->at(1).toString();
    p.custo = r->at(2).toCurrency();
    p.valor = r->at(3).toCurrency();
    if (!r->at(4).isNull())
        p.fornecedor = r->at(4).toInt();
    p.grid = r->at(5).toString().trimmed() == QLatin1String("S");
    return p;
}

std::optional<QString> supplierName(fb::Connection& db, int code)
{
    const auto r = db.queryFirst(kSupplier, {{kCode, code}});
    if (!r)
        return std::nullopt;
    return r->at(0).toString();
}

int salePercent(fb::Connection& db)
{
    const auto r = db.queryFirst(kReadPercent);
    // A missing company row and an empty percentage both count as 0, for which proposedPrice
    // proposes nothing.
    return r && !r->at(0).isNull() ? r->at(0).toInt() : 0;
}

void writeSalePercent(fb::Connection& db, int percent)
{
    // The update has no condition, so touching no row means that EMPRESA is empty; this is
    // reported because the percentage would otherwise be lost without notice.
    if (db.execute(kWritePercent, {{QStringLiteral("V"), percent}}) == 0)
        throw std::runtime_error("Os dados da empresa não estão cadastrados.");
}

std::optional<ProductFigures> lockFigures(fb::Transaction& t, const QString& code)
{
    const auto locked = t.queryFirst(kLockFigures, {{kCode, code}});
    if (!locked)
        return std::nullopt;
    ProductFigures f;
    if (!locked->at(0).isNull())
        f.medio = locked->at(0).toCurrency();
    f.custo = locked->at(1).toCurrency();
    // Read after the lock and in the same transaction, so another entry of this product cannot
    // slip in between the figures and the update based on them.
    f.stock = stockbalance::total(t, code);
    return f;
}

void writeRow(fb::Transaction& t, const LedgerRow& r)
{
    stockledger::Row row;
    row.codigo = r.code;
    row.data = r.data;
    row.historico = r.historico;
    row.entrada = r.entrada;
    row.saida = r.saida;
    row.gcol = r.gcol;
    row.grow = r.grow;
    row.valor = r.valor;
    row.custo = r.custo;
    row.nfiscal = r.nfiscal;
    stockledger::append(t, row);
}

void writeUpdate(fb::Transaction& t, const QString& code, const ProductUpdate& u)
{
    t.execute(kUpdateProduct, {{QStringLiteral("CUSTO"), u.custo},
                               {QStringLiteral("MEDIO"), orNull(u.medio)},
                               {QStringLiteral("VALIDADE"), u.validade ? fb::Value(*u.validade) : fb::Value()},
                               {QStringLiteral("VALOR"), orNull(u.valor)},
                               {kCode, code}});
}

Applied apply(fb::Connection& db, const Movement& m)
{
    Applied done;
    // An entry locks the product row: another terminal holding it is waited
    // for as every register's write is, saying so, never freezing the window.
    registerwait::write(db, [&](fb::Transaction& t) {
        // Cleared at the start of each run, so that a repeated run could not return an update left
        // by an earlier one.
        done = {};
        done.rows = rowsOf(m);
        std::optional<ProductFigures> before;
        // An exit neither locks nor changes the product row. For an entry, an unknown product
        // throws before any ledger row is written.
        if (m.kind == Kind::Entry) {
            before = lockFigures(t, m.code);
            if (!before)
                throw std::runtime_error(kProductNotFound.trimmed().toStdString());
        }
        for (const LedgerRow& r : done.rows)
            writeRow(t, r);
        if (before) {
            const ProductUpdate u = updateFor(*before, m);
            writeUpdate(t, m.code, u);
            done.update = u;
        }
    }, products::lockedMessage(m.code));
    // Comes after the write has returned, outside its transaction, and is not reached if the write
    // throws.
    stockbalance::foldWritten(db, {m.code});
    return done;
}

StatementList statements()
{
    return {{QStringLiteral("stock movement: product"), kProduct},
            {QStringLiteral("stock movement: supplier"), kSupplier},
            {QStringLiteral("stock movement: sale percent"), kReadPercent},
            {QStringLiteral("stock movement: write sale percent"), kWritePercent},
            {QStringLiteral("stock movement: lock figures"), kLockFigures},
            {QStringLiteral("stock movement: product update"), kUpdateProduct}};
}

// Stands below the statement texts because objects in one source file are initialised in the order
// of their definition, and statements() reads those texts.
const statementregistry::Entry kStatements{"stock movement", &statements};

} // namespace stockmovement

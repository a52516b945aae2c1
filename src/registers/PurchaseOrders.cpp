/*
 * Stores and reads purchase orders, with headers in COMPRAS and lines in COMPPED. Reads map rows
 * by column position into Order and Line, while changes to an existing order go through
 * registerwait::write with a message naming that order. An order has two keys: its ID addresses
 * the header row, and its CODIGO links the lines and gives the browsing order. create must come
 * first, since it draws both keys; saveHeader and the line functions then work with them.
 */
#include "registers/PurchaseOrders.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <stdexcept>

namespace purchaseorders {

namespace {

// Common start of the three header queries. Its trailing space separates it from the clause
// appended to it, and it must stay above them because they are built from it during
// initialization. The left join keeps orders with no supplier or an unknown one. orderOf reads
// these columns by position.
const QString kOrderColumns = QStringLiteral(
    "SELECT C.ID, C.CODIGO, C.FORNE, C.DATA, C.ENTREGA, C.PRAZO, C.OBS, F.NOME FROM COMPRAS C "
    "LEFT JOIN FORNECEDOR F ON F.CODIGO = C.FORNE ");
const QString kByCode = kOrderColumns + QStringLiteral("WHERE C.CODIGO = :C");
const QString kFirst = kOrderColumns + QStringLiteral("ORDER BY C.CODIGO ROWS 1");
const QString kPending = kOrderColumns + QStringLiteral("ORDER BY C.CODIGO");
// Strict comparisons, so the order with the given number is not its own neighbour; this also works
// after that order has been deleted.
const QString kNext = QStringLiteral("SELECT FIRST 1 CODIGO FROM COMPRAS WHERE CODIGO > :C ORDER BY CODIGO");
const QString kPrevious = QStringLiteral("SELECT FIRST 1 CODIGO FROM COMPRAS WHERE CODIGO < :C ORDER BY CODIGO DESC");
const QString kLast = QStringLiteral("SELECT FIRST 1 CODIGO FROM COMPRAS ORDER BY CODIGO DESC");

// COALESCE lets a counter that was never set start at 1; NULL + 1 would stay NULL.
const QString kCountUp = QStringLiteral("UPDATE EMPRESA SET SCL5 = COALESCE(SCL5, 0) + 1");
const QString kCounter = QStringLiteral("SELECT FIRST 1 SCL5 FROM EMPRESA");
const QString kMoveCounter = QStringLiteral("UPDATE EMPRESA SET SCL5 = :N");
const QString kTaken = QStringLiteral("SELECT 1 FROM COMPRAS WHERE CODIGO = :C");
const QString kInsertOrder = QStringLiteral("INSERT INTO COMPRAS (ID, CODIGO) VALUES (:ID, :C)");
const QString kSaveHeader = QStringLiteral(
    "UPDATE COMPRAS SET FORNE = :FORNE, DATA = :DATA, ENTREGA = :ENTREGA, PRAZO = :PRAZO, OBS = :OBS WHERE ID = :ID");

// Sorting on the expression I.ID + 0 gives the same order as sorting on ID, but keeps Firebird
// from walking an index on ID for it, leaving the filter on CODPED to drive the query.
const QString kLines = QStringLiteral(
    "SELECT I.ID, I.CODIGO, P.NOME, I.QUANT, I.CUSTO, I.IPI, I.ICM FROM COMPPED I "
    "LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO WHERE I.CODPED = :P ORDER BY I.ID + 0");
const QString kInsertLine = QStringLiteral(
    "INSERT INTO COMPPED (ID, CODPED, CODIGO, QUANT, CUSTO, ICM, IPI) VALUES (:ID, :P, :CODIGO, :QUANT, :CUSTO, :ICM, :IPI)");
const QString kChangeLine = QStringLiteral(
    "UPDATE COMPPED SET CODPED = :P, CODIGO = :CODIGO, QUANT = :QUANT, CUSTO = :CUSTO, ICM = :ICM, IPI = :IPI "
    "WHERE ID = :ID");
const QString kRemoveLine = QStringLiteral("DELETE FROM COMPPED WHERE ID = :ID");
const QString kRemoveLines = QStringLiteral("DELETE FROM COMPPED WHERE CODPED = :P");
const QString kRemoveOrder = QStringLiteral("DELETE FROM COMPRAS WHERE ID = :ID");

const QString kC = QStringLiteral("C");
const QString kP = QStringLiteral("P");
const QString kId = QStringLiteral("ID");

// Writes an absent value as NULL, the counterpart of the NULL checks in orderOf.
fb::Value orNull(const std::optional<int>& v) { return v ? fb::Value(*v) : fb::Value(); }
fb::Value orNull(const std::optional<QDate>& v) { return v ? fb::Value(*v) : fb::Value(); }

// The positions follow kOrderColumns. FORNE and the two dates stay unset when NULL, so no supplier
// remains distinct from supplier 0.
Order orderOf(const fb::Row& r)
{
    Order o;
    o.id = r.at(0).toLongLong();
    o.codigo = r.at(1).toInt();
    if (!r.at(2).isNull())
        o.forne = r.at(2).toInt();
    if (!r.at(3).isNull())
        o.data = r.at(3).toDate();
    if (!r.at(4).isNull())
        o.entrega = r.at(4).toDate();
    o.prazo = r.at(5).toString();
    o.obs = r.at(6).toString();
    o.supplierName = r.at(7).toString();
    return o;
}

// The parameters shared by inserting and changing a line. ID is left out because its source
// differs: addLine draws a new one, changeLine appends the existing one.
fb::Params lineParams(int codped, const LineInput& in)
{
    return {{kP, codped},
            {QStringLiteral("CODIGO"), in.codigo},
            {QStringLiteral("QUANT"), in.quant},
            {QStringLiteral("CUSTO"), in.custo},
            {QStringLiteral("ICM"), in.icm},
            {QStringLiteral("IPI"), in.ipi}};
}

QString heldMessage(int codigo)
{
    return registerwait::heldMessage(QStringLiteral("O pedido de compra %1").arg(codigo));
}

} // namespace

// Rounds once per line, after multiplying: 3 × 1.2345 is 3.7035, giving 3.70.
Currency lineTotal(const Line& l)
{
    return l.quant.multipliedTo(l.custo, 2);
}

// IPI is rounded line by line before it is summed. Two lines of 1.04 at 10 percent give 0.10 each,
// so 0.20, whereas 10 percent of their sum 2.08 would give 0.21. Computing it on the order's sum
// would therefore disagree with the lines.
Totals totalsOf(const std::vector<Line>& lines)
{
    Totals t;
    for (const Line& l : lines) {
        const Currency total = lineTotal(l);
        t.order += total;
        if (l.ipi != 0)
            t.ipi += total.multipliedTo(Currency::fromUnits(l.ipi), 4).multipliedTo(Currency::fromCents(1), 2);
    }
    t.total = t.order + t.ipi;
    return t;
}

int storedRate(Currency typed)
{
    // After rounding to whole units the raw value is an exact multiple of Scale, so the division
    // loses nothing: 7.4 becomes 7.0000 and then 7.
    return int(typed.roundedTo(0).raw() / Currency::Scale);
}

// Both numbers are assigned afresh on each run of the transaction, so the returned order carries
// those of the run that was stored, not of one rolled back.
Order create(fb::Connection& db)
{
    int codigo = 0;
    qint64 id = 0;
    db.inTransaction(
        [&](fb::Transaction& t) {
            // The row lock taken by the increment makes a second terminal wait
            // here until this order is stored, then draw the next number.
            if (t.execute(kCountUp) == 0)
                throw std::runtime_error(kNoCompany.toStdString());
            codigo = t.queryFirst(kCounter)->at(0).toInt();
            // With the counter at 40 the new number is 41; if 41 exists and the greatest order is
            // 57, this order becomes 58 and the counter is set to 58, so the next one draws 59.
            // kLast needs no empty check, as an order was just found.
            if (t.queryFirst(kTaken, {{kC, codigo}})) {
                // Orders stored past the counter (an older program, an import):
                // carry on after the greatest one.
                codigo = t.queryFirst(kLast)->at(0).toInt() + 1;
                t.execute(kMoveCounter, {{QStringLiteral("N"), codigo}});
            }
            // The row's ID comes from its own sequence and is unrelated to the order number.
            id = t.nextValue(QStringLiteral("COMPRAS"));
            t.execute(kInsertOrder, {{kId, id}, {kC, codigo}});
        },
        fb::Retry::ConflictsAndTakenCodes);
    // Only the two keys were inserted, so the remaining fields are left at their defaults to match
    // the stored row.
    Order o;
    o.id = id;
    o.codigo = codigo;
    return o;
}

// Rewrites all five header fields at once, so the caller must pass a complete Order: an unset
// supplier or date is stored as NULL. The number is used only for the message, and supplierName is
// not written because it comes from the join.
void saveHeader(fb::Connection& db, const Order& o)
{
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            t.execute(kSaveHeader, {{QStringLiteral("FORNE"), orNull(o.forne)},
                                    {QStringLiteral("DATA"), orNull(o.data)},
                                    {QStringLiteral("ENTREGA"), orNull(o.entrega)},
                                    {QStringLiteral("PRAZO"), o.prazo},
                                    {QStringLiteral("OBS"), o.obs},
                                    {kId, o.id}});
        },
        heldMessage(o.codigo));
}

std::optional<Order> byCode(fb::Connection& db, int codigo)
{
    const auto r = db.queryFirst(kByCode, {{kC, codigo}});
    return r ? std::optional<Order>(orderOf(*r)) : std::nullopt;
}

std::optional<Order> first(fb::Connection& db)
{
    const auto r = db.queryFirst(kFirst);
    return r ? std::optional<Order>(orderOf(*r)) : std::nullopt;
}

// There is no status filter: each order still in COMPRAS counts as pending.
std::vector<Order> pending(fb::Connection& db)
{
    std::vector<Order> out;
    db.forEach(kPending, {}, [&](const fb::Row& r) { out.push_back(orderOf(r)); });
    return out;
}

std::vector<Line> lines(fb::Connection& db, int codped)
{
    std::vector<Line> out;
    db.forEach(kLines, {{kP, codped}}, [&](const fb::Row& r) {
        Line l;
        l.id = r.at(0).toLongLong();
        l.codigo = r.at(1).toString();
        l.nome = r.at(2).toString();
        l.quant = r.at(3).toCurrency();
        l.custo = r.at(4).toCurrency();
        // IPI comes before ICM in this query, the reverse of the insert statement, so the
        // positions must not be swapped. A NULL rate counts as 0.
        l.ipi = r.at(5).isNull() ? 0 : r.at(5).toInt();
        l.icm = r.at(6).isNull() ? 0 : r.at(6).toInt();
        out.push_back(l);
    });
    return out;
}

void addLine(fb::Connection& db, int codped, const LineInput& in)
{
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            fb::Params p = lineParams(codped, in);
            // Drawn inside the transaction body, together with a fresh parameter list, so a
            // repeated run does not append a second ID.
            p.push_back({kId, t.nextValue(QStringLiteral("PEDCOMP"))});
            t.execute(kInsertLine, p);
        },
        heldMessage(codped));
}

void changeLine(fb::Connection& db, qint64 lineId, int codped, const LineInput& in)
{
    // Built once outside the transaction body, since nothing in it depends on the database.
    fb::Params p = lineParams(codped, in);
    p.push_back({kId, lineId});
    registerwait::write(db, [&](fb::Transaction& t) { t.execute(kChangeLine, p); }, heldMessage(codped));
}

void removeLine(fb::Connection& db, qint64 lineId, int codped)
{
    registerwait::write(db, [&](fb::Transaction& t) { t.execute(kRemoveLine, {{kId, lineId}}); }, heldMessage(codped));
}

// Lines are found by the order's number and the header by its ID, so both must belong to the same
// order.
std::optional<int> remove(fb::Connection& db, const Order& o)
{
    std::optional<int> next;
    registerwait::write(db, [&](fb::Transaction& t) {
        // The lines go first, so at no point do lines remain whose header is already deleted.
        t.execute(kRemoveLines, {{kP, o.codigo}});
        t.execute(kRemoveOrder, {{kId, o.id}});
        // Clears a result left by an earlier run of this body. With orders 3, 5 and 8, removing 5
        // yields 8, removing 8 yields 5, and removing the last remaining order yields nothing.
        next.reset();
        if (auto r = t.queryFirst(kNext, {{kC, o.codigo}}))
            next = r->at(0).toInt();
        else if (auto before = t.queryFirst(kPrevious, {{kC, o.codigo}}))
            next = before->at(0).toInt();
    }, heldMessage(o.codigo));
    return next;
}

// Names each statement used here for the registry; a new query has to be added by hand.
// kOrderColumns is not listed, being only the beginning of three others.
StatementList statements()
{
    return {{QStringLiteral("purchase orders: by code"), kByCode},
            {QStringLiteral("purchase orders: first"), kFirst},
            {QStringLiteral("purchase orders: pending"), kPending},
            {QStringLiteral("purchase orders: next"), kNext},
            {QStringLiteral("purchase orders: previous"), kPrevious},
            {QStringLiteral("purchase orders: last"), kLast},
            {QStringLiteral("purchase orders: count up"), kCountUp},
            {QStringLiteral("purchase orders: counter"), kCounter},
            {QStringLiteral("purchase orders: move counter"), kMoveCounter},
            {QStringLiteral("purchase orders: taken"), kTaken},
            {QStringLiteral("purchase orders: insert"), kInsertOrder},
            {QStringLiteral("purchase orders: header"), kSaveHeader},
            {QStringLiteral("purchase orders: lines"), kLines},
            {QStringLiteral("purchase orders: insert line"), kInsertLine},
            {QStringLiteral("purchase orders: change line"), kChangeLine},
            {QStringLiteral("purchase orders: remove line"), kRemoveLine},
            {QStringLiteral("purchase orders: remove lines"), kRemoveLines},
            {QStringLiteral("purchase orders: remove"), kRemoveOrder}};
}

const statementregistry::Entry kStatements{"purchase orders", &statements};

} // namespace purchaseorders

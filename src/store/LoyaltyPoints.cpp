/*
 * Keeps the PONTOS balance of CLIENTES: adding, taking back, redeeming, reading and resetting.
 * Each change is a single UPDATE that computes from the stored value, so no balance is read first
 * and written back. The fraction of earned points is cut by one SQL fragment, shared by the sale's
 * addition and by the whole-points query, so that both round alike.
 */
#include "store/LoyaltyPoints.h"

#include "platform/firebird/Connection.h"

#include <cmath>

namespace loyaltypoints {

namespace {

// The one rounding of points, in the engine's arithmetic.
QString wholeOf(const QString& points)
{
    // 0.30 / 0.10 is slightly under 3 in binary; ROUND to four places makes it 3 before FLOOR
    // cuts, while 2.9 still gives 2.
    return QStringLiteral("FLOOR(ROUND(%1, 4))").arg(points);
}

// The sum is rounded, not the earned part: 10 held plus 2.5 earned is stored as 12.
const QString kAdd = QStringLiteral("UPDATE CLIENTES SET PONTOS = %1 WHERE CODIGO = :CODIGO")
                         .arg(wholeOf(QStringLiteral("COALESCE(PONTOS, 0) + :EARNED")));
// RDB$DATABASE holds one row, so this only evaluates the expression; the CAST gives the bare
// parameter a type.
const QString kWhole = QStringLiteral("SELECT %1 FROM RDB$DATABASE")
                           .arg(wholeOf(QStringLiteral("CAST(:EARNED AS DOUBLE PRECISION)")));
const QString kTakeBack = QStringLiteral(
    "UPDATE CLIENTES SET PONTOS = MAXVALUE(0, COALESCE(PONTOS, 0) - :PONTOS) WHERE CODIGO = :CODIGO");
// The balance test sits in the WHERE, so check and subtraction are one step: with 5 held,
// redeeming 5 leaves 0 and redeeming 6 matches no row.
const QString kRedeem = QStringLiteral("UPDATE CLIENTES SET PONTOS = COALESCE(PONTOS, 0) - :PONTOS "
                                       "WHERE CODIGO = :CODIGO AND COALESCE(PONTOS, 0) >= :PONTOS");
const QString kHeld = QStringLiteral("SELECT FIRST 1 PONTOS FROM CLIENTES WHERE CODIGO = :CODIGO");
// IS DISTINCT FROM also matches a null PONTOS, which `<> 0` would pass over.
const QString kResetAll = QStringLiteral("UPDATE CLIENTES SET PONTOS = 0 WHERE PONTOS IS DISTINCT FROM 0");

const QString kPoints = QStringLiteral("PONTOS");
const QString kEarned = QStringLiteral("EARNED");
const QString kCode = QStringLiteral("CODIGO");

std::int64_t whole(const std::optional<fb::Row>& r)
{
    return r && !r->at(0).isNull() ? std::int64_t(std::floor(r->at(0).toDouble())) : 0;
}

} // namespace

std::optional<double> earned(Currency amount, double moneyPerPoint)
{
    // Written as a negation so that a NaN is refused too, along with zero and negative values.
    if (!(moneyPerPoint > 0))
        return std::nullopt;
    return amount.toDouble() / moneyPerPoint;
}

std::int64_t whole(fb::Transaction& t, double earned)
{
    const auto r = t.queryFirst(kWhole, {{kEarned, earned}});
    return r ? r->at(0).toLongLong() : 0;
}

void add(fb::Transaction& t, int customer, double earned)
{
    if (customer == 1)
        return;
    t.execute(kAdd, {{kEarned, earned}, {kCode, customer}});
}

bool takeBack(fb::Transaction& t, int customer, std::int64_t points)
{
    // The result counts matched rows, not points: taking 8 from a customer holding 5 leaves 0 and
    // still returns true.
    return t.execute(kTakeBack, {{kPoints, points}, {kCode, customer}}) > 0;
}

std::optional<std::int64_t> redeem(fb::Transaction& t, int customer, std::int64_t points)
{
    if (t.execute(kRedeem, {{kPoints, points}, {kCode, customer}}) != 1)
        return std::nullopt;
    // Read in the same transaction, so it sees the subtraction just made.
    return whole(t.queryFirst(kHeld, {{kCode, customer}}));
}

std::int64_t held(fb::Connection& db, int customer)
{
    return whole(db.queryFirst(kHeld, {{kCode, customer}}));
}

void resetAll(fb::Transaction& t)
{
    t.execute(kResetAll);
}

StatementList statements()
{
    return {{QStringLiteral("loyalty points: add"), kAdd},
            {QStringLiteral("loyalty points: whole"), kWhole},
            {QStringLiteral("loyalty points: take back"), kTakeBack},
            {QStringLiteral("loyalty points: redeem"), kRedeem},
            {QStringLiteral("loyalty points: held"), kHeld},
            {QStringLiteral("loyalty points: reset every customer"), kResetAll}};
}

const statementregistry::Entry kStatements{"loyalty points", &statements};

} // namespace loyaltypoints

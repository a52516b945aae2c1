/*
 * Keeps the base value for points in the company row and lists the customers who hold points.
 * Typed text goes through readBaseValue(), whose whole number is what save() stores; save() writes
 * the company row first and then, when asked, resets the customers in the same transaction. The
 * statement texts are also offered to the statement registry.
 */
#include "finance/Loyalty.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "store/Company.h"
#include "store/LoyaltyPoints.h"
#include "store/RegisterKit.h"

#include <cmath>
#include <vector>

namespace loyalty {

namespace {

const QString kBase = QStringLiteral("select first 1 PONTOS from EMPRESA");
const QString kSetBase = QStringLiteral("UPDATE EMPRESA SET PONTOS = :PONTOS");
const QString kWithPoints =
    QStringLiteral("select CODIGO, NOME, FONE, PONTOS from CLIENTES where coalesce(PONTOS, 0) > 0 "
                   "order by PONTOS desc, NOME, CODIGO");

const QString kNotANumber = QStringLiteral("O Valor Base R$ não é um número válido.");
const QString kNegative = QStringLiteral("O Valor Base R$ não pode ser negativo.");
const QString kRoundsToZero =
    QStringLiteral("O Valor Base R$ arredondado fica 0, o que desliga os pontos. Informe 0 para desligá-los, "
                   "ou um valor de pelo menos 0,50.");

// Points are whole; a floating column may hold 11.999999 for 12.
qint64 whole(double points)
{
    // A millionth is added before flooring, so 11.9999995 counts as 12 while 11.9 stays 11.
    return qint64(std::floor(points + 1e-6));
}

} // namespace

BaseValue readBaseValue(const QString& typed)
{
    const std::optional<Currency> n = Currency::parse(typed);
    if (!n)
        return {0, kNotANumber};
    if (n->isNegative())
        return {0, kNegative};
    // 0,40 rounds to 0 and is refused, 0,50 rounds to 1 and passes, and a typed 0 is accepted
    // because it is zero before rounding too.
    const qint64 rounded = n->toScaled(0);
    if (rounded == 0 && !n->isZero())
        return {0, kRoundsToZero};
    return {rounded, {}};
}

qint64 baseValue(fb::Connection& db)
{
    const auto r = db.queryFirst(kBase);
    if (!r || r->at(0).isNull())
        return 0;
    // The column is read as floating point, so it is rounded to the nearest: 2.9999 gives 3 where
    // a plain cast would give 2.
    return qint64(std::llround(r->at(0).toDouble()));
}

void save(fb::Connection& db, qint64 base, bool resetPoints)
{
    // Whether the wait ran out on the customers, the company row being written.
    bool onCustomers = false;
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            // The flag follows the step under way, so the message about a held row names the
            // company until saveCompany() has returned, and the customers only when a reset
            // follows.
            onCustomers = false;
            saveCompany(t, {{QStringLiteral("PONTOS"), base}});
            onCustomers = resetPoints;
            if (resetPoints)
                loyaltypoints::resetAll(t);
        },
        [&] {
            return registerwait::heldMessage(onCustomers ? QStringLiteral("Um dos clientes com pontos")
                                                         : QStringLiteral("O cadastro da empresa"));
        });
}

std::vector<PointsRow> customersWithPoints(fb::Connection& db)
{
    std::vector<PointsRow> out;
    for (const fb::Row& r : db.query(kWithPoints))
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                       whole(r.at(3).toDouble())});
    return out;
}

StatementList statements()
{
    return {{QStringLiteral("loyalty: base value"), kBase},
            {QStringLiteral("loyalty: set base value"), kSetBase},
            {QStringLiteral("loyalty: customers with points"), kWithPoints}};
}

const statementregistry::Entry kStatements{"loyalty", &statements};

} // namespace loyalty

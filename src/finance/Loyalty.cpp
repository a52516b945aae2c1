#include "finance/Loyalty.h"

#include "foundation/Company.h"
#include "foundation/RegisterKit.h"
#include "foundation/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace loyalty {

namespace {

const QString kBase = QStringLiteral("select first 1 PONTOS from EMPRESA");
const QString kSetBase = QStringLiteral("UPDATE EMPRESA SET PONTOS = :PONTOS");
// One customer at a time, so the one another terminal holds is named; those
// already at 0 are left untouched and never waited for.
const QString kToReset = QStringLiteral("select ID, CODIGO from CLIENTES where PONTOS is distinct from 0");
const QString kReset = QStringLiteral("update CLIENTES set PONTOS = 0 where ID = :ID");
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
    return qint64(std::llround(r->at(0).toDouble()));
}

void save(fb::Connection& db, qint64 base, bool resetPoints)
{
    // The customer the write stood on when the wait ran out; none: the company row.
    std::optional<fb::Value> reached;
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            reached.reset();
            saveCompany(t, {{QStringLiteral("PONTOS"), base}});
            if (!resetPoints)
                return;
            std::vector<std::pair<qint64, fb::Value>> customers;
            t.forEach(kToReset, {}, [&](const fb::Row& r) { customers.emplace_back(r.at(0).toLongLong(), r.at(1)); });
            for (const auto& [id, code] : customers) {
                reached = code;
                t.execute(kReset, {{QStringLiteral("ID"), id}});
            }
            reached.reset();
        },
        [&] {
            return registerwait::heldMessage(
                !reached ? QStringLiteral("O cadastro da empresa")
                         : reached->isNull() ? QStringLiteral("Um cliente sem código")
                                             : QStringLiteral("O cliente %1").arg(reached->toString().trimmed()));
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
            {QStringLiteral("loyalty: customers to reset"), kToReset},
            {QStringLiteral("loyalty: reset a customer"), kReset},
            {QStringLiteral("loyalty: customers with points"), kWithPoints}};
}

const statementregistry::Entry kStatements{"loyalty", &statements};

} // namespace loyalty

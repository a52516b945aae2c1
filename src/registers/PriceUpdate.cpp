/*
 * Changes prices and costs in PRODUTOS in bulk, for a whole table, a group or a reference. Each
 * public function assembles one UPDATE and its bound values and passes both to runOne(), which
 * executes it in a single write transaction and returns the number of rows changed. The statement
 * text and the parameters are built separately, so both must depend on the same condition. The
 * message for rows held elsewhere is handed over as a function.
 */
#include "registers/PriceUpdate.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <QStringList>

namespace priceupdate {

namespace {

// The percentage comes in as a bound value; the cast keeps its four decimals
// (a bare parameter beside an integer would be taken as a whole number).
const QString kFactor = QStringLiteral("(100 + CAST(:P AS NUMERIC(18,4))) / 100");
// These constants are initialized from top to bottom, so the factors must stay above the
// statements that insert them.
const QString kFactorB = QStringLiteral("(100 + CAST(:B AS NUMERIC(18,4))) / 100");
const QString kFactorC = QStringLiteral("(100 + CAST(:C AS NUMERIC(18,4))) / 100");
const QString kOfGroup = QStringLiteral(" WHERE CLASSE = :CLASSE");

// ROUND takes halves away from zero.
const QString kTableA = QStringLiteral("UPDATE PRODUTOS SET VALOR = ROUND(VALOR * %1, 2)").arg(kFactor);
const QString kCost = QStringLiteral("UPDATE PRODUTOS SET CUSTO = ROUND(CUSTO * %1, 4)").arg(kFactor);
// Both columns are computed from VALOR, not from their own former values, so a repeat does not
// compound. With VALOR 200.00, B -10 and C 5 they become 180.00 and 210.00.
const QString kTablesBC = QStringLiteral("UPDATE PRODUTOS SET VALOR1 = ROUND(VALOR * %1, 2), VALOR2 = ROUND(VALOR * %2, 2)")
                              .arg(kFactorB, kFactorC);
const QString kByReference = QStringLiteral(" WHERE REFERENCIA = :REFERENCIA");
const QString kGroupName = QStringLiteral("SELECT FIRST 1 NOME FROM TIPOS WHERE CODIGO = :CLASSE");

fb::Params withGroup(fb::Params params, std::optional<int> group)
{
    // CLASSE is bound only when a group is given, matching the callers, which append kOfGroup
    // under the same test.
    if (group)
        params.push_back({QStringLiteral("CLASSE"), *group});
    return params;
}

// One statement changes many products, and the engine does not say which of
// them another terminal held: the refusal names the products chosen, as the
// window shows them.
QString heldIn(const QString& chosen)
{
    return registerwait::heldMessage(QStringLiteral("Um dos produtos") + chosen,
                                     QStringLiteral("Nenhum preço foi alterado"));
}

std::function<QString()> heldInGroup(fb::Connection& db, std::optional<int> group)
{
    // The group name is queried only when this function is called, not before every update. The
    // connection is captured by reference and must outlive it.
    return [&db, group] {
        if (!group)
            return heldIn(QString());
        // Group 7 shows as "0007 - " and its name, or as "0007" alone when TIPOS has no such row.
        QString shown = QStringLiteral("%1").arg(*group, 4, 10, QLatin1Char('0'));
        if (const auto r = db.queryFirst(kGroupName, {{QStringLiteral("CLASSE"), *group}}))
            shown += QStringLiteral(" - ") + r->at(0).toString().trimmed();
        return heldIn(QStringLiteral(" do grupo ") + shown);
    };
}

int runOne(fb::Connection& db, const QString& sql, const fb::Params& params, const std::function<QString()>& held)
{
    int changed = 0;
    // The count is assigned, not added up, so if the block runs again only the last run counts.
    registerwait::write(db, [&](fb::Transaction& t) { changed = t.execute(sql, params); }, held);
    return changed;
}

// The SET list of the chosen columns: fixed column names, every value bound.
QString referenceStatement(const ReferenceValues& v)
{
    // At least one value must be chosen, or the SET list would be empty and the SQL invalid;
    // setByReference() returns before that can happen.
    QStringList sets;
    if (v.cost)
        sets << QStringLiteral("CUSTO = ROUND(CAST(:CUSTO AS NUMERIC(18,4)), 4)");
    if (v.sale)
        sets << QStringLiteral("VALOR = ROUND(CAST(:VALOR AS NUMERIC(18,4)), 2)");
    if (v.wholesale)
        sets << QStringLiteral("VALOR1 = ROUND(CAST(:VALOR1 AS NUMERIC(18,4)), 2)");
    if (v.promotion)
        sets << QStringLiteral("VALOR2 = ROUND(CAST(:VALOR2 AS NUMERIC(18,4)), 2)");
    return QStringLiteral("UPDATE PRODUTOS SET ") + sets.join(QStringLiteral(", ")) + kByReference;
}

} // namespace

int raiseTableA(fb::Connection& db, std::optional<int> group, Currency percent)
{
    return runOne(db, group ? kTableA + kOfGroup : kTableA, withGroup({{QStringLiteral("P"), percent}}, group),
                  heldInGroup(db, group));
}

int raiseCost(fb::Connection& db, std::optional<int> group, Currency percent)
{
    return runOne(db, group ? kCost + kOfGroup : kCost, withGroup({{QStringLiteral("P"), percent}}, group),
                  heldInGroup(db, group));
}

int tablesFromA(fb::Connection& db, std::optional<int> group, Currency percentB, Currency percentC)
{
    return runOne(db, group ? kTablesBC + kOfGroup : kTablesBC,
                  withGroup({{QStringLiteral("B"), percentB}, {QStringLiteral("C"), percentC}}, group),
                  heldInGroup(db, group));
}

int setByReference(fb::Connection& db, const QString& reference, const ReferenceValues& values)
{
    if (!values.any())
        return 0;
    fb::Params params{{QStringLiteral("REFERENCIA"), reference}};
    // Each test here mirrors one in referenceStatement(): a column named there without its value
    // here would leave a parameter unbound.
    if (values.cost)
        params.push_back({QStringLiteral("CUSTO"), *values.cost});
    if (values.sale)
        params.push_back({QStringLiteral("VALOR"), *values.sale});
    if (values.wholesale)
        params.push_back({QStringLiteral("VALOR1"), *values.wholesale});
    if (values.promotion)
        params.push_back({QStringLiteral("VALOR2"), *values.promotion});
    return runOne(db, referenceStatement(values), params,
                  [reference] { return heldIn(QStringLiteral(" da referência ") + reference); });
}

StatementList statements()
{
    // Zero amounts still count as chosen, because the tests ask whether a value is present. The
    // listed statement therefore names all four columns.
    const ReferenceValues all{Currency(), Currency(), Currency(), Currency()};
    return {
        {QStringLiteral("price update: table A of a group"), kTableA + kOfGroup},
        {QStringLiteral("price update: cost of a group"), kCost + kOfGroup},
        {QStringLiteral("price update: tables B and C of a group"), kTablesBC + kOfGroup},
        {QStringLiteral("price update: every value of a reference"), referenceStatement(all)},
        {QStringLiteral("price update: group name"), kGroupName},
    };
}

const statementregistry::Entry kStatements{"price update", &statements};

} // namespace priceupdate

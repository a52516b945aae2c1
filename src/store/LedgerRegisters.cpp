/*
 * Lists the day and register pairs in one terminal's stock ledger, with the number of rows behind
 * each. Two statement texts, differing only in FIRST 60, are built once at start-up; registerDays
 * picks one and binds the terminal.
 */
#include "store/LedgerRegisters.h"

#include "platform/firebird/Connection.h"

#include <QStringList>

namespace ledgerregisters {

namespace {

QString daysStatement(bool newestSixty)
{
    // FIRST applies after the grouping, so it limits day and register pairs, not ledger rows. Rows
    // with CAIXA 0 are left out, as they name no register.
    return QStringList{newestSixty ? QStringLiteral("SELECT FIRST 60") : QStringLiteral("SELECT"),
                       QStringLiteral("  e.data, e.caixa, COUNT(*) AS quantidade"),
                       QStringLiteral("FROM estfic e"),
                       QStringLiteral("WHERE e.caixa <> 0"),
                       QStringLiteral("  AND e.terminal = :Terminal"),
                       QStringLiteral("GROUP BY e.data, e.caixa"),
                       QStringLiteral("ORDER BY e.data DESC, e.caixa DESC")}
        .join(u'\n');
}

const QString kNewestSixty = daysStatement(true);
const QString kAll = daysStatement(false);

} // namespace

std::vector<RegisterDay> registerDays(fb::Connection& main, int terminal, bool newestSixty)
{
    std::vector<RegisterDay> out;
    // Columns are read by position, so the select list must keep its order.
    for (const fb::Row& r : main.query(newestSixty ? kNewestSixty : kAll, {{QStringLiteral("Terminal"), terminal}}))
        out.push_back({r.at(0).toDate(), r.at(1).toInt(), r.at(2).toInt()});
    return out;
}

StatementList statements()
{
    return {
        {QStringLiteral("register picker: newest 60 register days"), kNewestSixty},
        {QStringLiteral("register picker: every register day"), kAll},
    };
}

const statementregistry::Entry kStatements{"register picker", &statements};

} // namespace ledgerregisters

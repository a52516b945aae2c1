/*
 * Reads FORMAPAGA through three fixed statements that share one column list, and turns each row
 * into a PaymentFormRow with formOf. The list, the single look-ups and the settlement map all rest
 * on that conversion. The same statement texts are handed to the registry entry at the end.
 */
#include "pos/PaymentForms.h"

#include "platform/firebird/Connection.h"

namespace pos {

namespace {

// formOf reads these columns by position, so a change of order here must be made there too.
const QString kColumns = QStringLiteral("CD, BX, NOME");
const QString kAll = QStringLiteral("SELECT %1 FROM FORMAPAGA WHERE CD IS NOT NULL ORDER BY CD, ID").arg(kColumns);
const QString kByCode = QStringLiteral("SELECT FIRST 1 %1 FROM FORMAPAGA WHERE CD = :CD ORDER BY ID").arg(kColumns);
const QString kFirst =
    QStringLiteral("SELECT FIRST 1 %1 FROM FORMAPAGA WHERE CD IS NOT NULL ORDER BY CD, ID").arg(kColumns);

PaymentFormRow formOf(const fb::Row& r)
{
    return {r.at(0).toInt(), r.at(1).toString(), r.at(2).toString()};
}

template <class Db>
std::vector<PaymentFormRow> allForms(Db& db)
{
    std::vector<PaymentFormRow> rows;
    for (const fb::Row& r : db.query(kAll))
        rows.push_back(formOf(r));
    return rows;
}

} // namespace

std::vector<PaymentFormRow> paymentForms(fb::Connection& main)
{
    return allForms(main);
}

std::optional<PaymentFormRow> paymentForm(fb::Connection& main, int cd)
{
    const auto r = main.queryFirst(kByCode, {{QStringLiteral("CD"), cd}});
    return r ? std::optional(formOf(*r)) : std::nullopt;
}

std::optional<PaymentFormRow> firstPaymentForm(fb::Connection& main)
{
    const auto r = main.queryFirst(kFirst);
    return r ? std::optional(formOf(*r)) : std::nullopt;
}

QHash<int, QString> paymentFormSettlement(fb::Transaction& t)
{
    QHash<int, QString> settles;
    // Rows come ordered by CD, then ID, so the first one met for a code wins: code 1 with BX "S"
    // and then code 1 with "N" leaves 1 mapped to "S".
    for (const PaymentFormRow& f : allForms(t))
        if (!settles.contains(f.cd))
            settles.insert(f.cd, f.bx.trimmed());
    return settles;
}

namespace paymentforms {

StatementList statements()
{
    return {
        {QStringLiteral("payment forms: all"), kAll},
        {QStringLiteral("payment forms: by code"), kByCode},
        {QStringLiteral("payment forms: the first"), kFirst},
    };
}

const statementregistry::Entry kStatements{"payment forms", &statements};

} // namespace paymentforms

} // namespace pos

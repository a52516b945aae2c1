/*
 * Reads a service order's two kinds of lines, services then parts, and adds up a total for each
 * kind while building the lists. One template does the work for both a connection and a
 * transaction, so the two public readers cannot differ in their sums.
 */
#include "orders/ServiceOrderItems.h"

#include "platform/firebird/Connection.h"

namespace {

// "ID + 0": ordered by the bare ID the engine would walk the primary key of the
// whole table instead of the few rows the CODIGO index finds.
const QString kServices = QStringLiteral("SELECT ID, NOME, QUANT, VALOR FROM ORDARQSERV WHERE CODIGO = :CODIGO "
                                         "ORDER BY ID + 0");
// The left join keeps a part whose product is no longer in PRODUTOS; its name then comes back
// null.
const QString kParts = QStringLiteral("SELECT O.ID, O.CODPROD, P.NOME, O.QUANT, O.VALOR FROM ORDARQPROD O "
                                      "LEFT JOIN PRODUTOS P ON P.CODIGO = O.CODPROD WHERE O.CODIGO = :CODIGO "
                                      "ORDER BY O.ID + 0");

template <typename Db>
serviceorderitems::Items read(Db& db, std::int64_t number)
{
    using namespace serviceorderitems;
    Items items;
    // The item tables hold the order number as text, so the key is bound as text too: 57 becomes
    // "57".
    const fb::Params key{{QStringLiteral("CODIGO"), orderKey(number)}};
    for (const fb::Row& r : db.query(kServices, key)) {
        ServiceLine s{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toCurrency(), r.at(3).toCurrency(), {}};
        // The sum takes the rounded line. Three lines of 0.333 × 1.00 show 0.33 each and total
        // 0.99, where rounding only the sum would give 1.00.
        s.total = lineTotal(s.quant, s.valor);
        items.servicesTotal += s.total;
        items.services.push_back(std::move(s));
    }
    for (const fb::Row& r : db.query(kParts, key)) {
        PartLine p{r.at(0).toLongLong(), r.at(1).toString().trimmed(), r.at(2).toString(), r.at(3).toCurrency(),
                   r.at(4).toCurrency(), {}};
        p.total = lineTotal(p.quant, p.valor);
        items.partsTotal += p.total;
        items.parts.push_back(std::move(p));
    }
    return items;
}

} // namespace

namespace serviceorderitems {

QString orderKey(std::int64_t number)
{
    return QString::number(number);
}

Currency lineTotal(Currency quant, Currency valor)
{
    return quant.multipliedTo(valor, 2);
}

QString moneyText(Currency amount)
{
    return QStringLiteral("R$ ") + amount.format(2);
}

Items readItemsAndTotals(fb::Connection& main, std::int64_t number)
{
    return read(main, number);
}

// Reading through the caller's transaction includes lines it has written but not yet committed.
Items itemsAndTotals(fb::Transaction& t, std::int64_t number)
{
    return read(t, number);
}

StatementList statements()
{
    return {
        {QStringLiteral("service order items: services by order number"), kServices},
        {QStringLiteral("service order items: parts by order number"), kParts},
    };
}

const statementregistry::Entry kStatements{"service order items", &statements};

} // namespace serviceorderitems

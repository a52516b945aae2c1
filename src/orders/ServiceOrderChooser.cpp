/*
 * Builds the order chooser's query from fixed pieces of SQL: one filter and one sort order after a
 * shared column list. The registered statements come from the same builder, so their text matches
 * what list runs.
 */
#include "orders/ServiceOrderChooser.h"

#include "platform/firebird/Connection.h"

namespace serviceorderchooser {

namespace {

const QString kColumns = QStringLiteral("SELECT ID, CODIGO, CLIENTE, EQUIPAMENTO FROM ORDSERVICO ");
// Without COALESCE a null STATUS would compare as unknown and its order would drop out of the
// list.
const QString kOpen = QStringLiteral("WHERE COALESCE(STATUS, '0') <> '8' ");
const QString kOne = QStringLiteral("WHERE CODIGO = :CODIGO ");
const QString kByNumber = QStringLiteral("ORDER BY CODIGO");
// CODIGO settles the order among rows of one customer.
const QString kByCustomer = QStringLiteral("ORDER BY CLIENTE, CODIGO");

QString statementOf(bool one, Order order)
{
    return kColumns + (one ? kOne : kOpen) + (order == Order::ByNumber ? kByNumber : kByCustomer);
}

} // namespace

fb::Rows list(fb::Connection& db, int number, Order order)
{
    // Zero or a negative number means no number was given.
    if (number > 0)
        return db.query(statementOf(true, order), {{QStringLiteral("CODIGO"), number}});
    return db.query(statementOf(false, order));
}

StatementList statements()
{
    return {{QStringLiteral("service order chooser: open orders by number"), statementOf(false, Order::ByNumber)},
            {QStringLiteral("service order chooser: open orders by customer"), statementOf(false, Order::ByCustomer)},
            {QStringLiteral("service order chooser: one order"), statementOf(true, Order::ByNumber)}};
}

const statementregistry::Entry kStatements{"service order chooser", &statements};

} // namespace serviceorderchooser

/*
 * Ties a service order to the sale that billed it through four columns of ORDSERVICO. Marking and
 * clearing run in the transaction the caller passes in, so they commit or roll back with its other
 * writes, while a plain connection is enough to ask which sale billed an order. The functions stay
 * private to this file and are reached through the hook that registerServiceOrderHook fills.
 */
#include "orders/ServiceOrderBilling.h"

#include "orders/ServiceOrderItems.h"
#include "platform/firebird/Connection.h"

namespace {

using serviceorderbilling::BillingSale;

// The null test lets the first sale win: once order 57 holds 'S', a second update matches no row
// and the first sale's numbers stay.
const QString kMark = QStringLiteral("update ORDSERVICO set FATURADO = 'S', NOTAFAT = :NOTA, CAIXAFAT = :CAIXA, "
                                     "TERMINALFAT = :TERMINAL where CODIGO = :CODIGO and FATURADO is null");
// Matched by the sale's three numbers, so the caller need not know which order was billed.
const QString kClear = QStringLiteral("update ORDSERVICO set FATURADO = null, NOTAFAT = null, CAIXAFAT = null, "
                                      "TERMINALFAT = null where NOTAFAT = :NOTA and CAIXAFAT = :CAIXA and "
                                      "TERMINALFAT = :TERMINAL");
const QString kBilledBy = QStringLiteral("select first 1 FATURADO, NOTAFAT, CAIXAFAT, TERMINALFAT from ORDSERVICO "
                                         "where CODIGO = :CODIGO");

// A template, so that a connection and an open transaction can both run it. An unknown order and
// an unbilled one both give nullopt.
template <typename Db>
std::optional<BillingSale> readBilledBy(Db& db, std::int64_t number)
{
    const auto r = db.queryFirst(kBilledBy, {{QStringLiteral("CODIGO"), number}});
    if (!r || r->at(0).isNull())
        return std::nullopt;
    return BillingSale{r->at(1).toLongLong(), r->at(2).toInt(), r->at(3).toInt()};
}

void markBilled(fb::Transaction& t, std::int64_t number, const BillingSale& sale)
{
    const int touched = t.execute(kMark, {{QStringLiteral("NOTA"), sale.nota},
                                          {QStringLiteral("CAIXA"), sale.caixa},
                                          {QStringLiteral("TERMINAL"), sale.terminal},
                                          {QStringLiteral("CODIGO"), number}});
    // Zero rows means the order is already marked or does not exist. The read goes through the
    // same transaction and supplies the sale the message can name.
    if (touched != 1)
        throw serviceorderbilling::AlreadyBilled(
            serviceorderbilling::alreadyBilledMessage(number, readBilledBy(t, number)));
}

// Returns the rows cleared; 0 for a sale that billed no order is not an error.
int clearBilled(fb::Transaction& t, const BillingSale& sale)
{
    return t.execute(kClear, {{QStringLiteral("NOTA"), sale.nota},
                              {QStringLiteral("CAIXA"), sale.caixa},
                              {QStringLiteral("TERMINAL"), sale.terminal}});
}

} // namespace

namespace serviceorderbilling {

StatementList statements()
{
    return {
        {QStringLiteral("service order billing: mark"), kMark},
        {QStringLiteral("service order billing: clear the marks of a sale"), kClear},
        {QStringLiteral("service order billing: billed by"), kBilledBy},
    };
}

const statementregistry::Entry kStatements{"service order billing", &statements};

} // namespace serviceorderbilling

void registerServiceOrderHook()
{
    // The lambda picks the connection form of the readBilledBy template.
    serviceorderhook::install({
        .itemsAndTotals = &serviceorderitems::readItemsAndTotals,
        .billedBy = [](fb::Connection& main, std::int64_t number) { return readBilledBy(main, number); },
        .markBilled = &markBilled,
        .clearBilled = &clearBilled,
    });
}

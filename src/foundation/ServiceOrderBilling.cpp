/*
 * Records on ORDSERVICO which sale billed a service order, looks that sale up and releases its
 * orders again. Marking and clearing run in the caller's transaction and commit nothing here, so
 * the marks stand or fall with the sale's other writes. The marking update is itself the test; the
 * sale is read afterwards only to word the error.
 */
#include "foundation/ServiceOrderBilling.h"

#include "platform/firebird/Connection.h"

namespace {

// The condition on FATURADO makes test and write one step: an order that already carries a mark
// matches no row.
const QString kMark = QStringLiteral("update ORDSERVICO set FATURADO = 'S', NOTAFAT = :NOTA, CAIXAFAT = :CAIXA, "
                                     "TERMINALFAT = :TERMINAL where CODIGO = :CODIGO and FATURADO is null");
// All three numbers must match, so orders billed by another sale keep their marks, while several
// orders of one sale are released together.
const QString kClear = QStringLiteral("update ORDSERVICO set FATURADO = null, NOTAFAT = null, CAIXAFAT = null, "
                                      "TERMINALFAT = null where NOTAFAT = :NOTA and CAIXAFAT = :CAIXA and "
                                      "TERMINALFAT = :TERMINAL");
const QString kBilledBy = QStringLiteral("select first 1 FATURADO, NOTAFAT, CAIXAFAT, TERMINALFAT from ORDSERVICO "
                                         "where CODIGO = :CODIGO");

template <typename Db>
std::optional<serviceorderbilling::BillingSale> readBilledBy(Db& db, std::int64_t number)
{
    const auto r = db.queryFirst(kBilledBy, {{QStringLiteral("CODIGO"), number}});
    // A missing order and an unbilled one both give nothing, so the caller cannot tell them apart.
    if (!r || r->at(0).isNull())
        return std::nullopt;
    return serviceorderbilling::BillingSale{r->at(1).toLongLong(), r->at(2).toInt(), r->at(3).toInt()};
}

} // namespace

namespace serviceorderbilling {

QString alreadyBilledMessage(std::int64_t number, const std::optional<BillingSale>& by)
{
    if (!by)
        return QStringLiteral("A ordem de serviço nº %1 já foi faturada.").arg(number);
    // Each arg() fills the lowest marker left, so the calls must keep this order.
    return QStringLiteral("A ordem de serviço nº %1 já foi faturada na venda %2 (caixa %3, terminal %4).")
        .arg(number)
        .arg(by->nota)
        .arg(by->caixa)
        .arg(by->terminal);
}

std::optional<BillingSale> billedBy(fb::Connection& main, std::int64_t number)
{
    return readBilledBy(main, number);
}

void markBilled(fb::Transaction& t, std::int64_t number, const BillingSale& sale)
{
    const int touched = t.execute(kMark, {{QStringLiteral("NOTA"), sale.nota},
                                          {QStringLiteral("CAIXA"), sale.caixa},
                                          {QStringLiteral("TERMINAL"), sale.terminal},
                                          {QStringLiteral("CODIGO"), number}});
    // Zero rows means billed already or not existing; the lookup uses the same transaction, and
    // without a result the message names no sale.
    if (touched != 1)
        throw AlreadyBilled(alreadyBilledMessage(number, readBilledBy(t, number)));
}

int clearBilled(fb::Transaction& t, const BillingSale& sale)
{
    return t.execute(kClear, {{QStringLiteral("NOTA"), sale.nota},
                              {QStringLiteral("CAIXA"), sale.caixa},
                              {QStringLiteral("TERMINAL"), sale.terminal}});
}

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

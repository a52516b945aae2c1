/*
 * Reads back a stored sale for reprinting and looks up payment form names; it writes nothing.
 * saleForReprint finds the sale by number, register and terminal, then the customer's name, then
 * the lines under the same key. When the sale is not there, it stops before the other two reads.
 */
#include "finance/CurrentAccount.h"

#include "platform/firebird/Connection.h"
#include "store/StockLedger.h"

namespace currentaccount {

namespace {

const QString kPaymentForm = QStringLiteral("select first 1 NOME from FORMAPAGA where CD = :CD");
const QString kSale = QStringLiteral("select first 1 CODCLIENTE, ACRESCIMO, DESCONTOS from FATURA "
                                     "where NOTA = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL");
const QString kCustomerName = QStringLiteral("select first 1 NOME from CLIENTES where CODIGO = :CODIGO");
// A kit's own row is the line that was sold; its components carry the sale's
// number only so that a cancellation finds them.
const QString kSaleLines =
    QStringLiteral("select E.CODIGO, coalesce(P.NOME, K.NOME) as NOME, E.SAIDA, E.VALOR from ESTFIC E "
                   "left join PRODUTOS P on P.CODIGO = E.CODIGO "
                   "left join KITMASTER K on E.CODIGO starting with '/' and K.CODIGO = substring(E.CODIGO from 2) "
                   "where E.NFISCAL = :NFISCAL and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and not ") +
    QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" order by E.ID + 0");

// A FLOAT holds 1234,56 as about 1234,56006, which is 1234,5601 at four decimals; rounding to
// cents brings back the amount typed. Null counts as zero.
Currency amountOf(const fb::Value& v)
{
    // FLOAT columns of typed amounts: cents at most.
    return v.isNull() ? Currency() : v.toCurrency().roundedToCents();
}

} // namespace

std::optional<QString> paymentFormName(fb::Connection& main, int code)
{
    const auto row = main.queryFirst(kPaymentForm, {{QStringLiteral("CD"), code}});
    // Nothing means there is no such code, which the caller can tell from a form whose name is
    // empty.
    return row ? std::optional(row->at(0).toString()) : std::nullopt;
}

std::optional<ReprintSale> saleForReprint(fb::Connection& main, std::int64_t nota, int caixa, int terminal,
                                          int fallbackCustomer)
{
    const fb::Params key{{QStringLiteral("NOTA"), nota}, {QStringLiteral("CAIXA"), caixa},
                         {QStringLiteral("TERMINAL"), terminal}};
    const auto row = main.queryFirst(kSale, key);
    if (!row)
        return std::nullopt;
    ReprintSale s;
    s.nota = nota;
    s.terminal = terminal;
    s.acrescimo = amountOf(row->at(1));
    s.descontos = amountOf(row->at(2));
    const int saleCustomer = row->at(0).isNull() ? 0 : row->at(0).toInt();
    // A null, zero or negative customer on the sale gives way to the caller's. If the chosen code
    // has no row in CLIENTES, the name is left as it was and the reprint goes on.
    const int customer = saleCustomer >= 1 ? saleCustomer : fallbackCustomer;
    if (const auto c = main.queryFirst(kCustomerName, {{QStringLiteral("CODIGO"), customer}}))
        s.customerName = c->at(0).toString();
    // The same three values as the key above, bound again because ESTFIC calls the sale number
    // NFISCAL. For a kit line such as "/12" the statement drops the slash and takes the name from
    // KITMASTER 12 when no product has one.
    main.forEach(kSaleLines,
                 {{QStringLiteral("NFISCAL"), nota}, {QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}},
                 [&](const fb::Row& r) {
                     // Null quantities and prices become zero. Unlike the sale's amounts, they are
                     // not rounded to cents, so a quantity such as 0,125 keeps its decimals.
                     s.items.push_back({r.at(0).toString(), r.at(1).toString(),
                                        r.at(2).isNull() ? Currency() : r.at(2).toCurrency(),
                                        r.at(3).isNull() ? Currency() : r.at(3).toCurrency()});
                 });
    return s;
}

StatementList statements()
{
    return {
        {QStringLiteral("current account: a payment form"), kPaymentForm},
        {QStringLiteral("current account: the sale to reprint"), kSale},
        {QStringLiteral("current account: the sale's customer"), kCustomerName},
        {QStringLiteral("current account: the sale's lines"), kSaleLines},
    };
}

const statementregistry::Entry kStatements{"current account", &statements};

} // namespace currentaccount

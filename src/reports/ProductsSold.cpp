/*
 * Lists what was sold in a range of register numbers, optionally for one group or one product. The
 * window's texts become filter values through groupCode() and productFilter(), where 0 and an
 * empty string mean no filter. read() builds the statement to match the filters and returns one
 * line per ledger row, with its total already rounded; condensed() then merges those lines in
 * memory, without another query.
 */
#include "reports/ProductsSold.h"

#include "platform/firebird/Connection.h"
#include "store/StockLedger.h"

#include <QStringList>

#include <algorithm>

#include <map>
#include <tuple>

namespace productssold {

namespace {

// By name here, since the choices are listed alphabetically; the code settles equal names.
const QString kGroups = QStringLiteral("select CODIGO, NOME from TIPOS order by NOME, CODIGO");

// A kit's components carry the sale's number so that a cancellation finds
// them, so the sale number alone no longer tells them apart: the kit's own
// row already counts what was sold. Older component rows have number 0.
QString statement(bool byGroup, bool byProduct)
{
    // The rows are named in BASE first, so the outer query can sort by computed columns such as
    // CATEGORIA. The optional conditions are appended while BASE's where clause is still open.
    QStringList sql = {
        QStringLiteral("with BASE as ("),
        QStringLiteral("  select E.ID as ORDEM, E.NFISCAL, E.VENDEDOR, E.CODIGO,"),
        QStringLiteral("    case when trim(E.CODIGO) starting with '/' then coalesce(E.HISTORICO, 'COMPOSIÇÃO')"),
        QStringLiteral("      else coalesce(P.NOME, E.HISTORICO, 'PRODUTO NÃO CADASTRADO') end as PRODUTO,"),
        QStringLiteral("    coalesce(E.SAIDA, 0) as QUANTIDADE,"),
        QStringLiteral("    coalesce(E.VALOR, 0) as VALOR_UNITARIO,"),
        QStringLiteral("    case when trim(E.CODIGO) starting with '/' then 'COMPOSIÇÕES'"),
        QStringLiteral("      else coalesce(T.NOME, 'NÃO INFORMADO') end as CATEGORIA,"),
        QStringLiteral("    coalesce(P.UNIDADE, '') as UNIDADE"),
        QStringLiteral("  from ESTFIC E"),
        QStringLiteral("  left join PRODUTOS P on P.CODIGO = E.CODIGO"),
        QStringLiteral("  left join TIPOS T on T.CODIGO = P.CLASSE"),
        QStringLiteral("  where E.CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL"),
        QStringLiteral("    and E.SAIDA is not null"),
        QStringLiteral("    and (trim(E.CODIGO) starting with '/' or coalesce(E.NFISCAL, 0) > 0)"),
        QStringLiteral("    and not ") + QLatin1String(stockledger::kKitComponentRow),
    };
    // This tests the left-joined product, so an exit whose code has no PRODUTOS row drops out once
    // a group is chosen.
    if (byGroup)
        sql << QStringLiteral("    and P.CLASSE = :CLASSE");
    if (byProduct)
        sql << QStringLiteral("    and E.CODIGO = :CODIGO_PRODUTO");
    // The ledger ID comes last, to give sales of the same product and price a fixed order.
    sql << QStringLiteral(")") << QStringLiteral("select B.* from BASE B")
        << QStringLiteral("order by B.CATEGORIA, B.PRODUTO, B.VALOR_UNITARIO, B.ORDEM");
    return sql.join(u'\n');
}

} // namespace

std::vector<GroupChoice> groupChoices(fb::Connection& main)
{
    std::vector<GroupChoice> out{{QStringLiteral("000000 - Todos"), 0}};
    for (const fb::Row& r : main.query(kGroups)) {
        const int code = r.at(0).toInt();
        // The padding to six digits is what groupCode() relies on when it cuts the text: code 12
        // becomes "000012 - ...".
        out.push_back({QStringLiteral("%1 - %2").arg(code, 6, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed()),
                       code});
    }
    return out;
}

// "000012 - Bebidas" gives 12. An unpadded "12 - X" gives 0, because its first six characters are
// not a number.
int groupCode(const QString& choiceText)
{
    bool ok = false;
    const int code = choiceText.left(6).trimmed().toInt(&ok);
    return ok ? code : 0;
}

QString productFilter(const QString& typed)
{
    const QString code = typed.trimmed();
    // The empty test is needed because all_of is true for an empty range. A sign or a decimal
    // point makes the text count as not numeric.
    const bool digits = !code.isEmpty() && std::all_of(code.begin(), code.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!digits)
        return code;
    QString number = code;
    // One digit is left standing, so "0000" ends as "0" and is caught below. "0000123" becomes
    // "123" and then "000123"; a number longer than six digits is not cut.
    while (number.size() > 1 && number.front() == u'0')
        number.remove(0, 1);
    if (number == QLatin1String("0"))
        return QString();
    return number.rightJustified(6, u'0');
}

std::vector<Line> read(fb::Connection& main, const Filters& f)
{
    fb::Params p{{QStringLiteral("CAIXA_INICIAL"), f.caixaInicial}, {QStringLiteral("CAIXA_FINAL"), f.caixaFinal}};
    // The conditions for binding a value must equal those passed to statement() below, or a
    // placeholder and its parameter would not match.
    if (f.classe != 0)
        p.push_back({QStringLiteral("CLASSE"), f.classe});
    if (!f.produto.isEmpty())
        p.push_back({QStringLiteral("CODIGO_PRODUTO"), f.produto});
    std::vector<Line> out;
    main.forEach(statement(f.classe != 0, !f.produto.isEmpty()), p, [&](const fb::Row& r) {
        Line l;
        l.ordem = r.at(0).toLongLong();
        // A null leaves the optional empty, which keeps "not recorded" apart from a recorded 0.
        if (!r.at(1).isNull())
            l.nfiscal = r.at(1).toLongLong();
        if (!r.at(2).isNull())
            l.vendedor = r.at(2).toInt();
        l.codigo = r.at(3).toString().trimmed();
        l.produto = r.at(4).toString().trimmed();
        l.quantidade = r.at(5).toCurrency();
        l.valorUnitario = r.at(6).toCurrency();
        l.categoria = r.at(7).toString().trimmed();
        l.unidade = r.at(8).toString().trimmed();
        l.valorTotal = l.quantidade.multipliedTo(l.valorUnitario, 2);
        out.push_back(std::move(l));
    });
    return out;
}

// The price is part of the key, so a product sold at two prices stays on two lines. The input need
// not be sorted.
std::vector<Line> condensed(const std::vector<Line>& lines)
{
    using Key = std::tuple<QString, QString, Currency, QString, QString>;
    // Maps each key to an index in the output and not to a pointer, since push_back may move the
    // lines.
    std::map<Key, size_t> at;
    std::vector<Line> out;
    for (const Line& l : lines) {
        const Key key{l.codigo, l.produto, l.valorUnitario, l.categoria, l.unidade};
        const auto found = at.find(key);
        if (found == at.end()) {
            at.emplace(key, out.size());
            Line first = l;
            // A merged line can cover several sales and sellers, so neither is kept, even when
            // only one line has the key.
            first.nfiscal.reset();
            first.vendedor.reset();
            out.push_back(std::move(first));
            continue;
        }
        Line& merged = out[found->second];
        // Keeps the lowest ledger ID whatever order the lines come in.
        merged.ordem = std::min(merged.ordem, l.ordem);
        merged.quantidade += l.quantidade;
        // Adds the rounded totals so that the sum matches the lines: three sales of 0.334 at 1.00
        // give 0.99, where 1.002 at 1.00 would give 1.00.
        merged.valorTotal += l.valorTotal;
    }
    return out;
}

// The four entries cover both settings of each optional condition, so each text read() can run is
// listed.
StatementList statements()
{
    return {
        {QStringLiteral("products sold: a range of registers"), statement(false, false)},
        {QStringLiteral("products sold: a range of registers, one group"), statement(true, false)},
        {QStringLiteral("products sold: a range of registers, one product"), statement(false, true)},
        {QStringLiteral("products sold: a range of registers, one group and product"), statement(true, true)},
        {QStringLiteral("products sold: groups"), kGroups},
    };
}

const statementregistry::Entry kStatements{"products sold", &statements};

} // namespace productssold

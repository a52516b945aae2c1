/*
 * Ranks the products sold in a period by value and presents the result in two forms. read runs the
 * statement with the period's dates and turns its rows into Row values; text prints them as narrow
 * lines and layout as a banded report. Neither sorts again, so the order shown is the one the
 * statement gives. Two sums travel with each product: one rounded line by line, which is ranked
 * and totalled, and one exact, from which the average price is worked out.
 */
#include "reports/BestSellers.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "reports/PeriodCheck.h"
#include "store/StockLedger.h"

namespace bestsellers {

namespace {

// Placed between quotes inside the SQL text by statement, so it must not contain an apostrophe.
const QString kNotFound = QStringLiteral("PRODUTO NAO LOCALIZADO");
const QString kQuantityMask = QStringLiteral("0.###");
const QString kRule = QString(kTextWidth, u'=');

} // namespace

std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    return reportPeriodRefusal(from, to, QStringLiteral("A data inicial nao pode ser maior que a data final."));
}

// "order by 3 desc, 1" in the inner query refers to its third and first columns, TOTAL and CODIGO,
// so moving a column changes which fifty are kept. The outer query sorts again because a join does
// not promise to keep the inner order. TOTAL and VALOR_EXATO can differ: three lines of 0.333 at
// 1.00 give 0.99 rounded one by one and 0.999 exact.
QString statement()
{
    // The period's rows are read by date and added up per code first; only the
    // fifty that rank are then named, so the product look-up does not grow with
    // the period.
    return QStringList{
        QStringLiteral("with RANKED as ("),
        QStringLiteral("  select first 50"),
        // Grouped by an expression, so the engine sorts the period's rows
        // instead of walking the product-and-date index from its first entry.
        QStringLiteral("    coalesce(E.CODIGO, '') as CODIGO,"),
        QStringLiteral("    sum(coalesce(E.SAIDA, 0)) as QUANTIDADE,"),
        QStringLiteral("    sum(round(coalesce(E.SAIDA, 0) * coalesce(E.VALOR, 0), 2)) as TOTAL,"),
        QStringLiteral("    sum(coalesce(E.SAIDA, 0) * coalesce(E.VALOR, 0)) as VALOR_EXATO,"),
        QStringLiteral("    max(E.DATA) as ULTIMA_DATA"),
        QStringLiteral("  from ESTFIC E"),
        QStringLiteral("  where E.DATA between :DATA_INICIAL and :DATA_FINAL"),
        QStringLiteral("    and coalesce(E.SAIDA, 0) <> 0"),
        QStringLiteral("    and coalesce(E.NFISCAL, 0) <> 0"),
        QStringLiteral("    and trim(coalesce(E.CODIGO, '')) <> ''"),
        QStringLiteral("    and not ") + QLatin1String(stockledger::kKitComponentRow),
        QStringLiteral("  group by coalesce(E.CODIGO, '')"),
        QStringLiteral("  order by 3 desc, 1)"),
        QStringLiteral("select R.CODIGO, coalesce(P.NOME, '%1') as NOME, R.QUANTIDADE, R.TOTAL, R.VALOR_EXATO,"
                       " R.ULTIMA_DATA")
            .arg(kNotFound),
        QStringLiteral("from RANKED R"),
        QStringLiteral("left join PRODUTOS P on P.CODIGO = R.CODIGO"),
        QStringLiteral("order by R.TOTAL desc, R.CODIGO"),
    }
        .join(u'\n');
}

fb::Params params(const Period& period)
{
    return {{QStringLiteral("DATA_INICIAL"), period.from}, {QStringLiteral("DATA_FINAL"), period.to}};
}

// Works in whole numbers to avoid floating-point error. For 20.00 ÷ 3 the raw values are 200000
// and 30000, so 20000000 ÷ 30000 gives 666 with 20000 left over; twice that exceeds 30000, so the
// result is 667 cents, or 6.67. The 128-bit type keeps the multiplication by 100 from overflowing
// 64 bits.
Currency averagePrice(Currency total, Currency quantity)
{
    if (quantity.isZero())
        return Currency();
    // Both carry four decimals: the quotient in cents is total × 100 ÷ quantity.
    const __int128 num = __int128(total.raw()) * 100;
    const __int128 den = quantity.raw();
    __int128 q = num / den;
    // Integer division truncates toward zero and the remainder takes the sign of the numerator, so
    // both sides are made positive before they are compared.
    const __int128 r = num % den;
    const __int128 twice = r < 0 ? -2 * r : 2 * r;
    const __int128 absDen = den < 0 ? -den : den;
    // An exact half moves away from zero, in the direction of the quotient's sign: 0.05 ÷ 2 gives
    // 0.03 and -0.05 ÷ 2 gives -0.03. The sign comes from the operands because a quotient
    // truncated to 0 has lost it.
    if (twice >= absDen)
        q += (num < 0) != (den < 0) ? -1 : 1;
    return Currency::fromCents(std::int64_t(q));
}

Currency Row::valorMedio() const
{
    // Taken from the unrounded sum, so the cents lost or gained on single lines do not shift the
    // average. In the 0.333 example, 0.999 ÷ 0.999 gives 1.00.
    return averagePrice(valorExato, quantidade);
}

std::vector<Row> read(fb::Connection& main, const Period& period)
{
    std::vector<Row> out;
    // The indexes follow the outer select list of statement; a column added or moved there must be
    // matched here.
    main.forEach(statement(), params(period), [&out](const fb::Row& r) {
        Row row;
        row.codigo = r.at(0).toString().trimmed();
        row.nome = r.at(1).toString().trimmed();
        row.quantidade = r.at(2).toCurrency();
        row.total = r.at(3).toCurrency();
        row.valorExato = r.at(4).toCurrency();
        row.ultimaData = r.at(5).toDate();
        out.push_back(std::move(row));
    });
    return out;
}

QString centred(const QString& text)
{
    const QString t = text.trimmed();
    // A text of 25 characters gets (40 - 25) / 2 = 7 blanks. For a text longer than the line the
    // difference is negative, and the maximum turns it into no padding.
    return QString(std::max<qsizetype>(0, (kTextWidth - t.size()) / 2), u' ') + t;
}

QString textLine(const Row& row)
{
    // The code, the quantity and their two separating blanks take 14 + 7 + 2 = 23 columns, which
    // leaves 17 for the name before the cut.
    return (PadRight(row.codigo, 14) + u' ' + FormatRightAligned(kQuantityMask, 7, row.quantidade) + u' ' + row.nome)
        .left(kTextWidth);
}

QString periodLine(const Period& period)
{
    return QStringLiteral("%1 A %2").arg(period.from.toString(QStringLiteral("dd/MM/yyyy")),
                                         period.to.toString(QStringLiteral("dd/MM/yyyy")));
}

QStringList text(const Heading& heading, const std::vector<Row>& rows)
{
    QStringList lines{
        centred(heading.company),
        centred(heading.address),
        centred(heading.city.trimmed() + QStringLiteral("  ") + heading.state),
        kRule,
        QStringLiteral("50 PRODUTOS MAIS VENDIDOS"),
        QStringLiteral("Periodo: %1 a %2")
            .arg(heading.period.from.toString(QStringLiteral("dd/MM/yyyy")),
                 heading.period.to.toString(QStringLiteral("dd/MM/yyyy"))),
        kRule,
        QStringLiteral("Codigo          Quant Produto"),
        kRule,
    };
    // The sums cover the rows passed in, so after read they are totals of the products ranked, not
    // of the whole period.
    Currency quantity, total;
    for (const Row& r : rows) {
        lines << textLine(r);
        quantity += r.quantidade;
        total += r.total;
    }
    lines << kRule << QStringLiteral("Quantidade: ") + formatNumber(kQuantityMask, quantity)
          << QStringLiteral("Valor total: ") + formatNumber(QStringLiteral("0.00"), total);
    return lines;
}

std::unique_ptr<HouseReport> layout(const QString& companyName, const Period& period, const std::vector<Row>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("50 PRODUTOS MAIS VENDIDOS"), report::Paper::A4,
                                           report::Orientation::Portrait, HouseStyle::L);
    r->setCompanyName(companyName);
    r->setFilterLine(QStringLiteral("PERÍODO: ") + periodLine(period));
    report::Report& rep = r->report();
    rep.name = QStringLiteral("Produtos mais vendidos");
    rep.printIfEmpty = false;
    rep.columnHeader.setHeight(26);
    // By record number: the first row white, the second tinted.
    rep.detail.setStripes(QColor(0xFF, 0xFF, 0xFF), QColor(0xF8, 0xFA, 0xFC), report::StripeBy::Record);

    // A code's 14 digits.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 88, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), 100, 266, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("ÚLT. VENDA"), 370, 78, QStringLiteral("ULTIMA_DATA"));
    r->numberColumn(QStringLiteral("QUANT."), 452, 72, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.###"));
    r->moneyColumn(QStringLiteral("VALOR MÉDIO"), 528, 82, QStringLiteral("VALOR_MEDIO"));
    r->moneyColumn(QStringLiteral("TOTAL"), 614, 96, QStringLiteral("TOTAL"));
    // The label spans 452 to 610, just left of the amount, which repeats the position and width of
    // the TOTAL column so that it sits beneath it.
    r->total(r->summary(QStringLiteral("TOTAL GERAL:"), 452, 158, 32), QStringLiteral("TOTAL"), 614, 96);

    // The columns above find their data by these names, and addRow fills them by position; a
    // change to one of the three places needs the other two.
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ULTIMA_DATA"),
                     QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR_MEDIO"), QStringLiteral("TOTAL")});
    for (const Row& row : rows)
        t.addRow({row.codigo, row.nome, row.ultimaData, row.quantidade, row.valorMedio(), row.total});
    rep.setData(std::move(t));
    return r;
}

StatementList statements()
{
    return {{QStringLiteral("best sellers: ranked period"), statement()}};
}

const statementregistry::Entry kStatements{"best sellers", &statements};

} // namespace bestsellers

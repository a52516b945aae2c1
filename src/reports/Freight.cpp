/*
 * Sums the freight of the sales per cash register and sets it out as a fixed-width text. read()
 * lets the database group and add, then rounds each register's sum to the cent; text() prints
 * those sums under the heading and adds them up itself for the last line. Nothing here swaps the
 * range, so a first register above the last one yields no rows.
 */
#include "reports/Freight.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"

namespace freight {

namespace {

// FRETE is a floating column: each amount is taken to four decimals before the
// sum, so the engine adds them exactly.
const QString kRead = QStringLiteral(
    "select CAIXA, coalesce(sum(cast(FRETE as numeric(18,4))), 0) as TOTAL\n"
    "from FATURA\n"
    "where CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL\n"
    "group by CAIXA\n"
    "order by CAIXA");

constexpr int kWidth = 38;
const QString kMoney = QStringLiteral("#,##0.00");

QString registerNumber(int caixa)
{
    return QStringLiteral("%1").arg(caixa, 5, 10, QLatin1Char('0'));
}

} // namespace

std::vector<RegisterFreight> read(fb::Connection& main, int caixaInicial, int caixaFinal)
{
    std::vector<RegisterFreight> out;
    main.forEach(kRead,
                 {{QStringLiteral("CAIXA_INICIAL"), caixaInicial}, {QStringLiteral("CAIXA_FINAL"), caixaFinal}},
                 [&](const fb::Row& r) { out.push_back({r.at(0).toInt(), r.at(1).toCurrency().roundedToCents()}); });
    return out;
}

// Without rows the heading and a zero total are still produced.
QStringList text(const Heading& h, const std::vector<RegisterFreight>& rows)
{
    const QString dashes(kWidth, u'-');
    QStringList lines{
        QStringLiteral("     RELATORIO DE FRETE"),
        QString(kWidth, u'='),
        QStringLiteral("Emp: ") + h.empresa,
        QStringLiteral("End: ") + h.endereco,
        QStringLiteral("Cid: ") + h.cidade + QStringLiteral(" Estado: ") + h.estado,
        QStringLiteral("Caixas de %1 a %2").arg(registerNumber(h.caixaInicial), registerNumber(h.caixaFinal)),
        dashes,
        QStringLiteral(" Caixa                       Valor"),
        dashes,
    };
    // Adding the rounded amounts keeps the total equal to what is printed: two registers of 1.004
    // show 1.00 each and total 2.00, not 2.01.
    Currency total;
    for (const RegisterFreight& r : rows) {
        // One blank, five digits and 28 columns make 34, the width given to the total below, so
        // the amounts line up.
        lines << u' ' + registerNumber(r.caixa) + FormatRightAligned(kMoney, 28, r.total);
        total += r.total;
    }
    lines << dashes << FormatRightAligned(kMoney, 34, total) << QString();
    return lines;
}

StatementList statements()
{
    return {{QStringLiteral("freight report: a range of registers"), kRead}};
}

const statementregistry::Entry kStatements{"freight report", &statements};

} // namespace freight

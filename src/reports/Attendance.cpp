/*
 * Builds the sales-per-attendant report as plain text lines. read runs saleStatement with the
 * filters and returns the sales ordered by seller; text walks them once, starting a group whenever
 * the seller changes, so it relies on that order. attendants and latestRegister supply values for
 * choosing the filters. The code 0 stands for every attendant throughout.
 */
#include "reports/Attendance.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"

namespace attendance {

namespace {

const QString kAttendants = QStringLiteral("select CODIGO, NOME from VENDEDOR order by NOME, CODIGO");
// Read down the descending register index, stopped at its first row.
const QString kLatestRegister = QStringLiteral("select first 1 CAIXA as CAIXA_ATUAL from FATURA order by CAIXA desc");

constexpr int kWidth = 38;
constexpr int kSaleWidth = 27;
constexpr int kValueWidth = 10;
const QString kMoney = QStringLiteral("0.00");

QString value(Currency amount)
{
    return FormatRightAligned(kMoney, kValueWidth, amount);
}

void subtotal(QStringList& lines, Currency amount)
{
    // The dashes start after 23 blanks and end at column 38, the width of the rules; the amount
    // goes on the next line, starting after the 27 columns given to the sale text.
    lines << QString(23, u' ') + QString(15, u'-') << QString(kSaleWidth, u' ') + value(amount);
}

} // namespace

std::vector<Attendant> attendants(fb::Connection& main)
{
    std::vector<Attendant> out{{QStringLiteral("0000  Todos"), 0}};
    for (const fb::Row& r : main.query(kAttendants)) {
        const int code = r.at(0).toInt();
        // Codes are padded to four digits, so 7 gives "0007", while 12345 keeps its five. The name
        // is substituted last, so a "%1" inside it would stay as typed.
        out.push_back({QStringLiteral("%1  %2").arg(code, 4, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed()),
                       code});
    }
    return out;
}

int latestRegister(fb::Connection& main)
{
    const std::optional<fb::Row> r = main.queryFirst(kLatestRegister);
    // With no sales there is no row, and the answer is 0.
    return r ? r->at(0).toInt() : 0;
}

QString saleStatement(bool oneAttendant)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  f.NOTA,"),
        QStringLiteral("  coalesce(f.CLIENTE, '') as CLIENTE,"),
        QStringLiteral("  coalesce(f.DESCONTOS, 0) as DESCONTOS,"),
        QStringLiteral("  coalesce(f.VALOR, 0) as VALOR,"),
        QStringLiteral("  f.VENDEDOR,"),
        QStringLiteral("  coalesce(v.NOME, 'NAO IDENTIFICADO') as VENDEDOR_NOME"),
        QStringLiteral("from FATURA f"),
        QStringLiteral("left join VENDEDOR v on v.CODIGO = f.VENDEDOR"),
        QStringLiteral("where f.TERMINAL = :TERMINAL"),
        QStringLiteral("  and f.CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL"),
    };
    // The :VENDEDOR parameter exists only in this variant. read adds the value under the same
    // condition, and the two must stay in step.
    if (oneAttendant)
        sql << QStringLiteral("  and f.VENDEDOR = :VENDEDOR");
    // A row is dropped when another with the same number, register, terminal and date has a higher
    // ID: of IDs 10 and 12, only 12 is read. "is not distinct from" lets two null dates match,
    // which "=" would not. The inner query ignores the seller, so a sale recorded again under
    // another seller no longer counts for the first one.
    sql << QStringLiteral("  and not exists (select 1 from FATURA g where g.NOTA = f.NOTA and g.CAIXA = f.CAIXA")
        << QStringLiteral("    and g.TERMINAL = f.TERMINAL and g.DATA is not distinct from f.DATA and g.ID > f.ID)")
        << QStringLiteral("order by f.VENDEDOR, f.NOTA, f.CAIXA");
    return sql.join(u'\n');
}

std::vector<Sale> read(fb::Connection& main, const Filters& f)
{
    fb::Params p;
    p.push_back({QStringLiteral("TERMINAL"), f.terminal});
    p.push_back({QStringLiteral("CAIXA_INICIAL"), f.firstRegister});
    p.push_back({QStringLiteral("CAIXA_FINAL"), f.lastRegister});
    if (f.attendant != 0)
        p.push_back({QStringLiteral("VENDEDOR"), f.attendant});
    std::vector<Sale> out;
    // The columns are read by position, so the order of the select list in saleStatement and the
    // indexes below must change together.
    main.forEach(saleStatement(f.attendant != 0), p, [&](const fb::Row& r) {
        Sale s;
        s.nota = r.at(0).toLongLong();
        s.cliente = r.at(1).toString();
        s.descontos = r.at(2).toCurrency();
        s.valor = r.at(3).toCurrency();
        // A sale without a seller keeps an empty optional, which stays distinct from a seller
        // coded 0.
        if (!r.at(4).isNull())
            s.vendedor = r.at(4).toInt();
        s.vendedorNome = r.at(5).toString();
        out.push_back(std::move(s));
    });
    return out;
}

QStringList text(const Heading& heading, const std::vector<Sale>& sales)
{
    QStringList lines{
        QStringLiteral("Relatorio de Atendimento"),
        QString(24, u'='),
        QStringLiteral("Emp: ") + heading.company,
        QStringLiteral("Cx.: %1 a %2")
            .arg(heading.firstRegister, 7, 10, QLatin1Char('0'))
            .arg(heading.lastRegister, 7, 10, QLatin1Char('0')),
        QStringLiteral("Terminal: %1").arg(heading.terminal),
        QString(kWidth, u'-'),
        QStringLiteral("Cupom  Cliente       Desc      Valor"),
        QString(kWidth, u'-'),
    };
    Currency group, total;
    for (std::size_t i = 0; i < sales.size(); ++i) {
        const Sale& s = sales[i];
        // Compares with the previous sale only, so sales of one seller that were not adjacent
        // would form separate groups. The finished group gets its subtotal before the new heading,
        // and the running amount restarts at zero.
        if (i == 0 || s.vendedor != sales[i - 1].vendedor) {
            if (i > 0)
                subtotal(lines, group);
            lines << QString() << QStringLiteral("Operador: %1/%2").arg(s.vendedor.value_or(0)).arg(s.vendedorNome);
            group = Currency();
        }
        // The name is cut to ten characters to leave room for the discount, which is shown only
        // when above zero. The value column is already net: 50.00 with a discount of 5.00 prints "
        // -5.00" after the name and 45.00 at the right, and 45.00 goes into both sums.
        QString customer = s.cliente.left(10);
        if (s.descontos > Currency())
            customer += QStringLiteral(" -") + formatNumber(kMoney, s.descontos);
        lines << PadRight(QString::number(s.nota) + u' ' + customer, kSaleWidth) + value(s.liquido());
        group += s.liquido();
        total += s.liquido();
    }
    // The last group has no later seller to close it, so its subtotal is written here. An empty
    // list has no group and goes straight to a total of zero.
    if (!sales.empty())
        subtotal(lines, group);
    lines << QString(kWidth, u'-')
          << PadRight(QStringLiteral("Total Ated. %1").arg(sales.size()), kSaleWidth) + value(total);
    return lines;
}

StatementList statements()
{
    // Both forms of the sales statement are listed, since the seller condition makes them
    // different texts.
    return {
        {QStringLiteral("attendance: sellers"), kAttendants},
        {QStringLiteral("attendance: latest register"), kLatestRegister},
        {QStringLiteral("attendance: sales of every attendant"), saleStatement(false)},
        {QStringLiteral("attendance: sales of one attendant"), saleStatement(true)},
    };
}

const statementregistry::Entry kStatements{"attendance", &statements};

} // namespace attendance

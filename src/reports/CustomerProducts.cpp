/*
 * Lists the stock exits of one customer between two dates and lays them out as a printed report
 * with totals. The typed code and dates are checked first by customerCode() and periodRefusal();
 * read() then runs statement() and turns its rows into Line values, which layout() copies into the
 * report's table. Lines marked as components are printed but add nothing to the totals, a rule
 * applied both in totalsOf() and in layout(), so the two must change together.
 */
#include "reports/CustomerProducts.h"

#include "platform/firebird/Connection.h"
#include "reports/PeriodCheck.h"
#include "store/StockLedger.h"

#include <QStringList>

namespace customerproducts {

namespace {

const QString kCustomer = QStringLiteral("select first 1 NOME from CLIENTES where CODIGO = :CODIGO");

const QColor kDarkBlue(0x1F, 0x4E, 0x79);
const QColor kLightBlue(0xDD, 0xEB, 0xF7);

report::Font lucida(bool bold)
{
    return report::Font{QStringLiteral("Lucida Console"), 9, bold};
}

} // namespace

// toInt() clears ok for empty text, for letters and for numbers beyond an int, so these come out
// as nothing, just as 0 and negatives do.
std::optional<int> customerCode(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    return reportPeriodRefusal(from, to, QStringLiteral("A data inicial não pode ser maior que a data final."));
}

// A customer whose name is blank gives an empty string, which callers can tell from the nothing
// returned for an unknown code.
std::optional<QString> customerName(fb::Connection& main, int code)
{
    const std::optional<fb::Row> r = main.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return r->at(0).toString().trimmed();
}

// read() takes the columns by position, so their order here is part of the contract. The left join
// keeps exits whose product is not found; a product with a null NOME gets the same placeholder.
// Exits with a null or zero SAIDA are left out, while negative ones stay and lower the totals.
// E.ID comes last in the order so that equal lines keep a fixed sequence.
QString statement()
{
    return QStringList{
        QStringLiteral("select E.CODIGO, E.DATA, coalesce(E.VALOR, 0) as VALOR, coalesce(E.NFISCAL, 0) as NFISCAL,"),
        QStringLiteral("  coalesce(E.SAIDA, 0) as SAIDA, coalesce(P.NOME, 'PRODUTO NAO LOCALIZADO') as NOME,"),
        // Components carry their sale's number since sales were traceable;
        // rows stored before then have none.
        QStringLiteral("  iif(coalesce(E.NFISCAL, 0) = 0 or ") + QLatin1String(stockledger::kKitComponentRow) +
            QStringLiteral(", 1, 0) as COMPONENTE"),
        QStringLiteral("from ESTFIC E"),
        QStringLiteral("left join PRODUTOS P on P.CODIGO = E.CODIGO"),
        QStringLiteral("where E.DATA between :DATA_INICIAL and :DATA_FINAL"),
        QStringLiteral("  and E.CLIENTE = :CLIENTE"),
        QStringLiteral("  and coalesce(E.SAIDA, 0) <> 0"),
        QStringLiteral("order by E.DATA, E.NFISCAL, E.CODIGO, E.ID"),
    }
        .join(u'\n');
}

std::vector<Line> read(fb::Connection& main, int customer, const Period& period)
{
    std::vector<Line> out;
    main.forEach(statement(),
                 {{QStringLiteral("DATA_INICIAL"), period.from},
                  {QStringLiteral("DATA_FINAL"), period.to},
                  {QStringLiteral("CLIENTE"), customer}},
                 [&out](const fb::Row& r) {
                     // The indexes follow the select list of statement(); a column added in the
                     // middle shifts those after it.
                     Line l;
                     l.codigo = r.at(0).toString().trimmed();
                     l.data = r.at(1).toDate();
                     l.valor = r.at(2).toCurrency();
                     l.nfiscal = r.at(3).toLongLong();
                     l.saida = r.at(4).toCurrency();
                     l.nome = r.at(5).toString().trimmed();
                     l.component = r.at(6).toInt() != 0;
                     out.push_back(std::move(l));
                 });
    return out;
}

// With a kit line of 2 at 10.00 and its component line of 4 at 3.00, the totals are 2 and 20.00,
// although the component's 12.00 is printed too.
Totals totalsOf(const std::vector<Line>& lines)
{
    Totals t;
    for (const Line& l : lines)
        if (!l.component) {
            t.quantity += l.saida;
            // Adds amounts already rounded to the cent, so the sum agrees with the printed lines:
            // 1.25 × 0.333 counts as 0.42, not 0.41625.
            t.value += l.total();
        }
    return t;
}

QString periodLine(const Period& period)
{
    return QStringLiteral("PERIODO: %1 A %2")
        .arg(period.from.toString(QStringLiteral("dd/MM/yyyy")), period.to.toString(QStringLiteral("dd/MM/yyyy")));
}

std::unique_ptr<HouseReport> layout(const QString& companyName, const QString& customer, const Period& period,
                                    const std::vector<Line>& lines)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("PRODUTOS POR CLIENTE"), report::Paper::A4,
                                           report::Orientation::Portrait, HouseStyle::L);
    r->setCompanyName(companyName);
    r->setFilterLine(QStringLiteral("Cliente: ") + customer.trimmed());
    r->setSecondFilterLine(periodLine(period));
    report::Report& rep = r->report();
    rep.name = QStringLiteral("Produtos por Cliente");
    rep.printIfEmpty = false;
    rep.columnHeader.setHeight(24);

    r->textColumn(QStringLiteral("CÓDIGO"), 6, 82, QStringLiteral("CODIGO")).right();
    r->textColumn(QStringLiteral("DATA"), 94, 76, QStringLiteral("DATA"));
    r->textColumn(QStringLiteral("PRODUTO"), 176, 252, QStringLiteral("NOME"));
    r->numberColumn(QStringLiteral("QUANT."), 436, 66, QStringLiteral("SAIDA"), QStringLiteral("0.###"))
        .font(lucida(false));
    r->numberColumn(QStringLiteral("TOTAL"), 510, 88, QStringLiteral("TOTAL"), QStringLiteral("0.00"))
        .font(lucida(false));
    r->textColumn(QStringLiteral("NOTA"), 606, 102, QStringLiteral("NFISCAL")).right();
    for (const char* caption : {"QUANT.", "TOTAL"})
        r->columnCaption(QString::fromLatin1(caption))->align(report::Align::Left);

    // Components are listed but not totalled: their columns of the totals hold 0.
    report::Band& s = r->summary(QStringLiteral("TOTAL:"), 350, 78, 30);
    s.setColor(kLightBlue);
    s.find(QStringLiteral("TotalRotulo"))->color(kDarkBlue).size(9);
    // Both totals sit at the same left and width as the columns they add up, 436/66 and 510/88;
    // move them together.
    r->total(s, QStringLiteral("SOMA_QUANTIDADE"), 436, 66, QStringLiteral("0.###")).font(lucida(true)).color(kDarkBlue);
    r->total(s, QStringLiteral("SOMA_TOTAL"), 510, 88, QStringLiteral("0.00")).font(lucida(true)).color(kDarkBlue);

    // The columns and totals above find their data by these names, and addRow() below fills them
    // in this order. The two SOMA columns exist for the totals alone and have no printed column.
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("SAIDA"),
                     QStringLiteral("TOTAL"), QStringLiteral("NFISCAL"), QStringLiteral("SOMA_QUANTIDADE"),
                     QStringLiteral("SOMA_TOTAL")});
    for (const Line& l : lines)
        t.addRow({l.codigo, l.data, l.nome, l.saida, l.total(), l.nfiscal, l.component ? Currency() : l.saida,
                  l.component ? Currency() : l.total()});
    rep.setData(std::move(t));
    return r;
}

StatementList statements()
{
    return {
        {QStringLiteral("products per customer: the customer"), kCustomer},
        {QStringLiteral("products per customer: exits of a period"), statement()},
    };
}

// Hands over the function's address, so the list is built when it is asked for.
const statementregistry::Entry kStatements{"products per customer", &statements};

} // namespace customerproducts

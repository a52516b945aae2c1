/*
 * Reads the log of cancelled sales and prepares its printed report. read fetches the entire table,
 * already in print order, and table converts the records into the named columns that the report
 * uses. layout sets up only the page and its columns and attaches no data, so the caller has to
 * join the result of table to it.
 */
#include "reports/CancelledSales.h"

#include "platform/firebird/Connection.h"
#include "reports/ShortHeader.h"

namespace cancelledsales {

namespace {

const QString kRead =
    QStringLiteral("select ID, DATA, CUPOM, USUARIO, VALOR from EXCLUIDOS order by DATA desc, ID desc");

} // namespace

std::vector<Cancelled> read(fb::Connection& main)
{
    std::vector<Cancelled> out;
    for (const fb::Row& r : main.query(kRead)) {
        Cancelled c;
        c.id = r.at(0).toLongLong();
        // A missing date stays an empty optional; table passes it on as an empty value and the
        // date column prints it as blank.
        if (!r.at(1).isNull())
            c.data = r.at(1).toDate();
        c.cupom = r.at(2).toString().trimmed();
        c.usuario = r.at(3).toString().trimmed();
        // A floating column: read to the ten-thousandth, printed to the cent.
        c.valor = r.at(4).toCurrency();
        out.push_back(std::move(c));
    }
    return out;
}

report::Table table(const std::vector<Cancelled>& rows)
{
    // These names are the ones layout looks up, and the values below must follow the same order.
    report::Table t({QStringLiteral("DATA"), QStringLiteral("CUPOM"), QStringLiteral("USUARIO"), QStringLiteral("VALOR")});
    for (const Cancelled& c : rows)
        t.addRow({c.data ? report::Value(*c.data) : report::Value(), c.cupom, c.usuario, c.valor});
    return t;
}

std::unique_ptr<HouseReport> layout(const QString& companyName)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Relatório de Vendas Excluídas"), report::Paper::A4,
                                           report::Orientation::Portrait, HouseStyle::L);
    r->report().name = QStringLiteral("Relatório de Vendas Excluídas");
    r->setCompanyName(companyName);
    ShortHeader{.height = 84, .titleTop = 7, .companyTop = 33, .stampTop = 59}.applyTo(*r);

    report::Report& rep = r->report();
    rep.columnHeader.setHeight(25);
    rep.detail.setHeight(23).setStripes(Qt::white, QColor(0xF5, 0xF8, 0xFB), report::StripeBy::PrintedRow);
    // The columns are placed from the right edge, and CUPOM takes the width left over. On a band
    // 720 wide, VALOR starts at 600 and ends at 712, USUÁRIO runs from 428 to 588, and CUPOM runs
    // from 90 to 416, 12 short of USUÁRIO.
    const int valor = r->width() - 120;
    const int usuario = valor - 172;
    const report::Font detailFont{QStringLiteral("Arial"), 9, false};
    // Styles the column's value and sets its caption's top to 5, leaving the horizontal place and
    // the size alone: a caption at 2 moves down by 3. The caption is looked up by its heading, so
    // the text given here must equal the one the column was created with.
    const auto column = [&](report::Element& value, const QString& heading) {
        value.font(detailFont).color(Qt::black);
        if (report::Element* caption = r->columnCaption(heading))
            caption->move(caption->geometry().translated(0, 5 - caption->geometry().top()));
    };
    // A function supplies the text instead of a plain column name, so that a null date becomes an
    // empty string and others show a four-digit year.
    column(r->textColumn(QStringLiteral("DATA"), 8, 70,
                         [](const report::BandContext& c) {
                             const report::Value& d = c.value(QStringLiteral("DATA"));
                             return report::Value(report::isNull(d) ? QString()
                                                                    : report::formatValue(d, QStringLiteral("dd/MM/yyyy")));
                         }),
           QStringLiteral("DATA"));
    column(r->textColumn(QStringLiteral("CUPOM / HISTÓRICO"), 90, usuario - 102, QStringLiteral("CUPOM")),
           QStringLiteral("CUPOM / HISTÓRICO"));
    column(r->textColumn(QStringLiteral("USUÁRIO"), usuario, 160, QStringLiteral("USUARIO")), QStringLiteral("USUÁRIO"));
    column(r->moneyColumn(QStringLiteral("VALOR"), valor, 112, QStringLiteral("VALOR")), QStringLiteral("VALOR"));
    return r;
}

StatementList statements()
{
    return {{QStringLiteral("cancelled sales: the whole log"), kRead}};
}

const statementregistry::Entry kStatements{"cancelled sales", &statements};

} // namespace cancelledsales

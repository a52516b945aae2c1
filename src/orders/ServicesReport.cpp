/*
 * Reads the service orders with their services and parts summed per order, and lays them out as a
 * printable report. The same Filters value builds both the SQL text and its parameters, so the two
 * builders have to agree on when each condition applies. The rows read become a report::Table
 * whose column names link the query to the layout, which looks values up by those names. The
 * chooser lists and the filter line supply the wordings around the rows, and the statement texts
 * are also listed for the registry.
 */
#include "orders/ServicesReport.h"

#include "orders/ServiceOrders.h"
#include "orders/ServicePrintText.h"
#include "platform/firebird/Connection.h"

namespace servicesreport {

namespace {

namespace sp = serviceprint;

// The stored technician read as a number; a text that is none counts as no technician.
const QString kTechnician = QStringLiteral(
    "CASE WHEN TRIM(O.TECNICO) SIMILAR TO '[0-9]+' THEN CAST(TRIM(O.TECNICO) AS INTEGER) ELSE 0 END");

// Builds the SQL by adding one clause per active filter, so an unused filter leaves no trace in
// the text. Each clause with a named parameter needs its partner in paramsOf under the same
// condition; changing one without the other leaves a parameter unbound or a value with no place.
QString statementOf(const Filters& f)
{
    // Both sums are sub-selects rather than joins: joining services and parts together would
    // repeat each service once per part and inflate the totals. COALESCE turns an order without
    // lines into 0, and the LEFT JOIN keeps orders whose technician is not in VENDEDOR. The always
    // true WHERE lets every later clause start with AND.
    QString sql = QStringLiteral(
                      "SELECT O.CODIGO, O.CLIENTE, O.DATACONCLUSAO, O.STATUS, O.TECNICO,\n"
                      " COALESCE(V.NOME, '') AS TECNICO_NOME,\n"
                      " (SELECT COALESCE(SUM(S.QUANT * S.VALOR), 0) FROM ORDARQSERV S\n"
                      "   WHERE S.CODIGO = CAST(O.CODIGO AS VARCHAR(20))) AS TOTAL_SERVICOS,\n"
                      " (SELECT COALESCE(SUM(P.QUANT * P.VALOR), 0) FROM ORDARQPROD P\n"
                      "   WHERE P.CODIGO = CAST(O.CODIGO AS VARCHAR(20))) AS TOTAL_PECAS\n"
                      "FROM ORDSERVICO O\n"
                      "LEFT JOIN VENDEDOR V ON V.CODIGO = %1\n"
                      "WHERE 1 = 1")
                      .arg(kTechnician);
    if (f.stage > 0)
        sql += QStringLiteral("\nAND O.STATUS = :STATUS");
    if (f.technician > 0)
        sql += QStringLiteral("\nAND %1 = :TECNICO").arg(kTechnician);
    // The period counts with stage 8 alone; with any other stage, 0 included, it is ignored here
    // and in paramsOf.
    if (f.stage == 8 && f.period)
        sql += QStringLiteral("\nAND O.DATACONCLUSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL");
    return sql + QStringLiteral("\nORDER BY O.DATACONCLUSAO NULLS FIRST, O.CODIGO");
}

// Repeats the conditions of statementOf one by one. The stage is bound as text, while the
// technician is bound as a number because the clause compares it with the CASE expression, which
// yields an integer.
fb::Params paramsOf(const Filters& f)
{
    fb::Params p;
    if (f.stage > 0)
        p.push_back({QStringLiteral("STATUS"), QString::number(f.stage)});
    if (f.technician > 0)
        p.push_back({QStringLiteral("TECNICO"), f.technician});
    if (f.stage == 8 && f.period) {
        p.push_back({QStringLiteral("DATA_INICIAL"), f.period->first});
        p.push_back({QStringLiteral("DATA_FINAL"), f.period->second});
    }
    return p;
}

} // namespace

report::Table read(fb::Connection& db, const Filters& filters)
{
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"), QStringLiteral("DATACONCLUSAO"),
                     QStringLiteral("STATUS"), QStringLiteral("TECNICO"), QStringLiteral("TECNICO_NOME"),
                     QStringLiteral("TOTAL_SERVICOS"), QStringLiteral("TOTAL_PECAS"), QStringLiteral("TOTAL_GERAL")});
    // The columns are read by position, so the order of the SELECT list matters: 6 is the services
    // sum and 7 the parts sum.
    for (const fb::Row& r : db.query(statementOf(filters), paramsOf(filters))) {
        // Each sum is rounded before the two are added, so the printed row always adds up: 10,004
        // and 5,004 print as 10,00 and 5,00 with a total of 15,00, where rounding the raw sum
        // would give 15,01.
        const Currency services = r.at(6).toCurrency().roundedToCents();
        const Currency parts = r.at(7).toCurrency().roundedToCents();
        // A missing conclusion date stays an empty Value, which the layout later prints as blank.
        t.addRow({std::int64_t(r.at(0).toLongLong()), r.at(1).toString().trimmed(),
                  r.at(2).isNull() ? report::Value() : report::Value(r.at(2).toDate()), r.at(3).toString(),
                  r.at(4).toString(), r.at(5).toString(), services, parts, services + parts});
    }
    return t;
}

std::vector<Choice> technicians(fb::Connection& db)
{
    std::vector<Choice> out{{QStringLiteral("0000 - Todos os tecnicos"), 0}};
    // The code is padded to four digits, so 7 reads "0007 - name"; a longer code is not cut.
    for (const serviceorders::Technician& t : serviceorders::technicians(db))
        out.push_back({QStringLiteral("%1 - %2").arg(t.codigo, 4, 10, QLatin1Char('0')).arg(t.nome), t.codigo});
    return out;
}

std::vector<Choice> stages()
{
    std::vector<Choice> out{{QStringLiteral("00 - Todos os status"), 0}};
    for (const serviceorders::Stage& s : serviceorders::stages())
        out.push_back({s.numbered, s.code});
    return out;
}

QString filterLine(const QString& stageItem, const QString& technicianItem,
                   const std::optional<std::pair<QDate, QDate>>& period)
{
    QString line = QStringLiteral("STATUS: ") + stageItem + QStringLiteral("   |   TECNICO: ") + technicianItem;
    // The period is printed whenever one is passed, whatever the stage, although the query applies
    // it with stage 8 alone.
    if (period)
        line += QStringLiteral("   |   PERIODO: ") + period->first.toString(QStringLiteral("dd/MM/yy"))
                + QStringLiteral(" A ") + period->second.toString(QStringLiteral("dd/MM/yy"));
    return line;
}

std::unique_ptr<HouseReport> layout(const QString& companyName, const QString& filterLine, Currency commissionPercent,
                                    const report::Table& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("RELATORIO DE SERVICOS"), report::Paper::Letter,
                                           report::Orientation::Landscape);
    r->setCompanyName(companyName);
    r->setFilterLine(filterLine);
    report::Report& rep = r->report();
    rep.pageHeader.setHeight(105);
    rep.columnHeader.setHeight(26);
    rep.detail.setHeight(24);

    // Adds a text column and then places its detail field 5 units down with a height of 14, so
    // every column shares one baseline within the detail band.
    const auto text = [&](const char* caption, int left, int width, report::Expr value) {
        r->textColumn(QString::fromUtf8(caption), left, width, std::move(value)).move({left, 5, width, 14});
    };
    // Order 42 prints as "000042"; a value that is not a 64-bit integer prints as "000000".
    text("ORDEM", 8, 60, [](const report::BandContext& c) {
        const auto* code = std::get_if<std::int64_t>(&c.value(QStringLiteral("CODIGO")));
        return report::Value(QStringLiteral("%1").arg(code ? *code : 0, 6, 10, QLatin1Char('0')));
    });
    text("CLIENTE", 73, 210, [](const report::BandContext& c) { return report::Value(c.text(QStringLiteral("CLIENTE"))); });
    text("CONCLUSÃO", 288, 80, [](const report::BandContext& c) {
        const report::Value& d = c.value(QStringLiteral("DATACONCLUSAO"));
        return report::Value(report::isNull(d) ? QString() : std::get<QDate>(d).toString(QStringLiteral("dd/MM/yyyy")));
    });
    text("STATUS", 373, 140, [](const report::BandContext& c) {
        return report::Value(serviceorders::stage(c.text(QStringLiteral("STATUS"))).reportColumn);
    });
    text("TÉCNICO", 518, 175, [](const report::BandContext& c) {
        return report::Value(sp::reportTechnicianText(c.text(QStringLiteral("TECNICO")), c.text(QStringLiteral("TECNICO_NOME"))));
    });
    // One table gives the positions for the money columns and for their totals below, so each
    // total stays aligned under its column when a width changes.
    const struct {
        const char* caption;
        int left, width;
        const char* column;
    } money[] = {{"SERVIÇOS", 698, 85, "TOTAL_SERVICOS"}, {"PEÇAS", 788, 85, "TOTAL_PECAS"}, {"TOTAL", 878, 94, "TOTAL_GERAL"}};
    for (const auto& m : money)
        r->moneyColumn(QString::fromUtf8(m.caption), m.left, m.width, QString::fromLatin1(m.column))
            .move({m.left, 5, m.width, 14});

    report::Band& s = r->summary(QStringLiteral("TOTAIS DO RELATÓRIO"), 373, 320, 62);
    s.find(QStringLiteral("TotalRotulo"))->move({373, 10, 320, 16});
    for (const auto& m : money)
        r->total(s, QString::fromLatin1(m.column), m.left, m.width).move({m.left, 10, m.width, 16});
    // The commission base is summed from the rows' services, already rounded to the cent, so it
    // matches the printed column: rows of 100,00 and 150,00 at 10 percent give 25,00. A percentage
    // of zero leaves the line out.
    if (commissionPercent > Currency()) {
        Currency services;
        const int column = rows.requireColumn(QStringLiteral("TOTAL_SERVICOS"));
        for (int i = 0; i < rows.rowCount(); ++i)
            services += report::toMoney(rows.row(i)[size_t(column)]);
        const report::Font bold{QStringLiteral("Arial"), 8, true};
        s.label({373, 35, 500, 16}, sp::commissionCaption(commissionPercent)).font(bold).color(Qt::white).right();
        s.label({878, 35, 94, 16}, sp::commissionAmount(services, commissionPercent).format(2))
            .font(bold).color(Qt::white).right();
    }
    return r;
}

StatementList statements()
{
    // Stage 8 with a technician and a period switches on every optional clause, and the default
    // Filters switch on none, so the two listed statements cover both extremes. The dates and
    // codes are not used in the text.
    Filters all{8, 5, std::pair{QDate(2026, 1, 1), QDate(2026, 1, 31)}};
    return {{QStringLiteral("services report: every order"), statementOf({})},
            {QStringLiteral("services report: stage, technician and period"), statementOf(all)}};
}

const statementregistry::Entry kStatements{"services report", &statements};

} // namespace servicesreport

/*
 * Builds the printable list of cheques as an A4 portrait report and hands it to the caller with
 * its data already set; it reads no database. One column table drives both the captions in the
 * page header and the fields in the detail band, so they line up. The rows are turned into texts
 * and amounts under the field names that table uses, and the totals go into the summary band as
 * finished text.
 */
#include "finance/ChequeReport.h"

#include "platform/report/Report.h"

namespace chequereport {

namespace {

// A number that is not set gives an empty cell, which keeps it apart from a real 0.
QString numberText(const std::optional<std::int64_t>& n)
{
    return n ? QString::number(*n) : QString();
}

QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

report::Table rowsOf(const std::vector<cheques::Cheque>& rows)
{
    // The detail fields find their data by these names, so they must match the field names in
    // kColumns, and the values below must keep this order.
    report::Table t({QStringLiteral("BANCO"), QStringLiteral("CONTA"), QStringLiteral("CHEQUE"),
                     QStringLiteral("VENCIMENTO"), QStringLiteral("CODCLI"), QStringLiteral("NOMEEMITENTE"),
                     QStringLiteral("VALOR"), QStringLiteral("JUROS")});
    for (const cheques::Cheque& c : rows)
        t.addRow({numberText(c.banco), numberText(c.conta), numberText(c.cheque), dateText(c.vencimento),
                  c.codcli ? QString::number(*c.codcli) : QString(), c.nomeEmitente, c.valor.roundedToCents(),
                  c.juros.roundedToCents()});
    return t;
}

struct Column {
    const char* caption;
    const char* field;
    int left, width;
    bool money;
};
// Each column starts 4 after the end of the one before: 0 + 50 + 4 = 54, then 54 + 80 + 4 = 138,
// up to the last, which ends at 632 + 70 = 702. The summary takes "Valor" and "Juros" by their
// positions 6 and 7, so a column added before them means changing those indexes too.
constexpr Column kColumns[] = {{"Banco", "BANCO", 0, 50, false},          {"Conta", "CONTA", 54, 80, false},
                               {"Cheque", "CHEQUE", 138, 70, false},       {"Vencimento", "VENCIMENTO", 212, 74, false},
                               {"Cod Cli", "CODCLI", 290, 50, false},      {"Emitente", "NOMEEMITENTE", 344, 200, false},
                               {"Valor", "VALOR", 548, 80, true},          {"Juros", "JUROS", 632, 70, true}};

} // namespace

std::unique_ptr<report::Report> layout(const std::optional<CompanyRow>& company, const std::vector<cheques::Cheque>& rows)
{
    auto r = std::make_unique<report::Report>();
    r->page.paper = report::Paper::A4;
    r->page.orientation = report::Orientation::Portrait;
    r->page.marginMm = 10;
    r->name = QStringLiteral("Controle de Cheques");
    // Asked for only after paper, orientation and margin are set, since the band width depends on
    // them.
    const int width = r->page.bandWidth();
    const CompanyRow c = company.value_or(CompanyRow{});

    report::Band& header = r->pageHeader;
    header.setHeight(150);
    header.label({0, 4, width, 20}, QStringLiteral("CONTROLE DE CHEQUES / CLIENTES")).bold().size(12).center();
    const std::pair<QString, QString> lines[] = {{QStringLiteral("EMPRESA"), c.empresa.trimmed()},
                                                 {QStringLiteral("ENDEREÇO"), c.endereco.trimmed()},
                                                 {QStringLiteral("CIDADE"), c.cidade.trimmed()},
                                                 {QStringLiteral("ESTADO"), c.estado.trimmed()},
                                                 {QStringLiteral("CNPJ"), c.cnpj.trimmed()}};
    int top = 30;
    // The five lines start at 30, 46, 62, 78 and 94, so the last ends at 109, clear of the column
    // captions at 128.
    for (const auto& [caption, value] : lines) {
        header.label({0, top, 80, 15}, caption).bold().size(8);
        header.label({84, top, 420, 15}, value).size(8);
        top += 16;
    }
    header.label({width - 200, 30, 40, 15}, QStringLiteral("DATA")).bold().size(8);
    // Starts at width - 156 and is 156 wide, so it ends exactly at the right edge.
    header.system({width - 156, 30, 156, 15}, report::SysData::DateTime).mask(QStringLiteral("dd/MM/yyyy hh:mm:ss")).size(8);
    for (const Column& col : kColumns) {
        auto& l = header.label({col.left, 128, col.width, 16}, QString::fromUtf8(col.caption)).bold().size(8);
        if (col.money)
            l.right();
    }
    // Drawn at 147, below the captions that end at 144 and inside the header height of 150.
    header.line({0, 147, width, 0}, Qt::black);

    report::Band& detail = r->detail;
    detail.setHeight(18);
    for (const Column& col : kColumns) {
        auto& f = detail.field({col.left, 1, col.width, 16}, QString::fromLatin1(col.field)).size(8);
        if (col.money)
            f.mask(QStringLiteral("0.00")).right();
    }

    // The totals of the cheques listed, summed to the cent before the report is drawn.
    const cheques::Totals totals = cheques::totals(rows);
    report::Band& summary = r->summary;
    summary.setHeight(26);
    summary.line({0, 2, width, 0}, Qt::black);
    // The total has the left edge, width and right alignment of its column, so it stands under the
    // amounts it adds up.
    summary.label({kColumns[6].left, 6, kColumns[6].width, 16}, report::formatValue(totals.valor, QStringLiteral("0.00"))).bold().size(8).right();
    summary.label({kColumns[7].left, 6, kColumns[7].width, 16}, report::formatValue(totals.juros, QStringLiteral("0.00"))).bold().size(8).right();

    r->setData(rowsOf(rows));
    return r;
}

} // namespace chequereport

/*
 * Builds the loyalty points report and runs it through the shared listing helper. run supplies two
 * callbacks: one queries the customers and turns them into a table, the other creates the layout
 * with the company name. The table and the layout meet only through the column names, so these
 * must stay the same in both.
 */
#include "finance/UnitRelFidalidade.h"

#include "kit/Listing.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"

namespace TFormRelFidalidade {

// The values of each row follow the order of the names in the constructor; moving one without the
// other puts data under the wrong column.
report::Table table(const std::vector<loyalty::PointsRow>& rows)
{
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("FONE"), QStringLiteral("PONTOS")});
    for (const loyalty::PointsRow& r : rows)
        t.addRow({std::int64_t(r.codigo), r.nome, r.fone, std::int64_t(r.pontos)});
    return t;
}

std::unique_ptr<HouseReport> layout(const QString& companyName)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("PONTOS DE FIDELIDADE"), report::Paper::A4,
                                           report::Orientation::Portrait, HouseStyle::L);
    r->report().name = QStringLiteral("Relatório de Pontos de Fidelidade");
    r->setCompanyName(companyName);
    // The last argument is the table's column name, unaccented, while the first is the printed
    // caption. The numbers are left edge and width: 8 + 52 ends at 60, before the next column at
    // 72.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 52, QStringLiteral("CODIGO")).right();
    r->textColumn(QStringLiteral("CLIENTE"), 72, 294, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("TELEFONE"), 382, 135, QStringLiteral("FONE"));
    r->numberColumn(QStringLiteral("PONTOS"), 560, 142, QStringLiteral("PONTOS"), QStringLiteral("0"));
    // The first row white, the next tinted, as a toggled flag.
    r->report().detail.setStripes(Qt::white, QColor(0xF5, 0xF8, 0xFB), report::StripeBy::PrintedRow);
    return r;
}

void run(const WindowContext& ctx, QWidget* parent)
{
    listing::Run<report::Table> run;
    run.waitMessage = QStringLiteral("Gerando o relatório de fidelidade...");
    run.query = [](fb::Connection& db) { return table(loyalty::customersWithPoints(db)); };
    run.buildWithCompany = [](report::Table&, const QString& company) { return layout(company); };
    run.noDataSentence = QStringLiteral("Nenhum cliente possui pontos de fidelidade.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de fidelidade.");
    run.formats = {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                   report::ExportFormat::Text};
    run.preselected = report::ExportFormat::Pdf;
    // The qualification is needed because the local variable run hides the function names.
    listing::run(run, ctx.main.settings(), nullptr, parent);
}

} // namespace TFormRelFidalidade

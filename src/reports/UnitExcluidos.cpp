/*
 * Runs the cancelled-sales listing with no filters to ask for, from the query to the preview.
 */
#include "reports/UnitExcluidos.h"

#include "kit/Listing.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "reports/CancelledSales.h"

namespace TFormExcluidos {

void run(const WindowContext& ctx, QWidget* parent)
{
    listing::Run<report::Table> run;
    run.waitMessage = QStringLiteral("Gerando o relatório de vendas excluídas...");
    run.query = [](fb::Connection& db) { return cancelledsales::table(cancelledsales::read(db)); };
    // The layout needs only the company name, so the rows passed in are left alone.
    run.buildWithCompany = [](report::Table&, const QString& company) { return cancelledsales::layout(company); };
    run.noDataSentence = QStringLiteral("Nenhuma venda excluída foi encontrada.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de vendas excluídas.");
    // The settings are handed over, not the main connection itself.
    listing::run(run, ctx.main.settings(), nullptr, parent);
}

} // namespace TFormExcluidos

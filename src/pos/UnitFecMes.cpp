/*
 * Asks for a range of issue dates and previews the takings received in it. gerar() wraps
 * queryTakings and the building of a TFormFecMesQui2 in a listing::Run and leaves the running of
 * both to runListing. The same pair of dates filters the rows and heads the report, so the two
 * cannot disagree.
 */
#include "pos/UnitFecMes.h"

#include "pos/UnitFecMesQui2.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

report::Table queryTakings(fb::Connection& main, const QDate& inicial, const QDate& final)
{
    return houseQuery(main, takingsStatement(),
                      {{QStringLiteral("DATA_INICIAL"), inicial}, {QStringLiteral("DATA_FINAL"), final}});
}

TFormFecMes::TFormFecMes(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormFecMes"), QStringLiteral("Fechamento por período"),
                          QStringLiteral("FECHAMENTO POR PERÍODO"),
                          QStringLiteral("Selecione o período de emissão dos recebimentos."),
                          QStringLiteral("VISUALIZAR RELATÓRIO"), QStringLiteral("BtVisualizar")},
                         parent),
      m_ctx(ctx)
{
    generateButton()->setToolTip(QStringLiteral("Visualizar o fechamento do periodo selecionado"));
    const QDate today = QDate::currentDate();
    // Starts with 31 days, both ends counted: opened on 31 March, the range begins on 1 March.
    m_periodo = addDateRange(today.addDays(-30), today, QStringLiteral("Data inicial"), QStringLiteral("Data final"));
    resize(460, 220);
}

void TFormFecMes::showEvent(QShowEvent* event)
{
    ListingForm::showEvent(event);
    m_periodo.from->setFocus();
}

void TFormFecMes::gerar()
{
    const auto period = orderedDates(m_periodo);
    std::unique_ptr<TFormFecMesQui2> qui;
    listing::Run<report::Table> run;
    run.query = [period](fb::Connection& db) { return queryTakings(db, period.first, period.second); };
    run.build = [&](report::Table&) {
        qui = std::make_unique<TFormFecMesQui2>(m_ctx.main, m_ctx.local);
        // The filter line has to be set before takeReport(), which moves the report out and leaves
        // qui without one.
        qui->ConfigurarPeriodo(period.first, period.second);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhum recebimento foi encontrado no periodo informado.");
    run.failure = QStringLiteral("Nao foi possivel gerar o fechamento por periodo.");
    runListing(run, m_ctx.main);
}

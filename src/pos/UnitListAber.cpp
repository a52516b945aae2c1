/*
 * Lists the opening amounts of the registers in a chosen range, read from this terminal's local
 * database. The constructor fills the range from the registers present in CONTDATA and adds a
 * check box for leaving out zero openings. gerar validates the range and gives runListing a query
 * step and a step that builds the report.
 */
#include "pos/UnitListAber.h"

#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/UnitListAberQui.h"

#include <QCheckBox>
#include <QVBoxLayout>

report::Table queryOpenings(fb::Connection& local, const RegisterRange& range, bool nonZeroOnly)
{
    return houseQuery(local, openingListingStatement(nonZeroOnly),
                      {{QStringLiteral("CAIXA_INICIAL"), range.inicial}, {QStringLiteral("CAIXA_FINAL"), range.final}});
}

TFormListAber::TFormListAber(const WindowContext& ctx, QWidget* parent)
    : RegisterRangeForm({QStringLiteral("FormListAber"), QStringLiteral("Valores de abertura dos caixas"),
                         QStringLiteral("VALORES DE ABERTURA DOS CAIXAS"),
                         QStringLiteral("Selecione o intervalo de caixas que deseja consultar.")},
                        ctx, parent)
{
    m_naoZero = new QCheckBox(QStringLiteral("Mostrar somente caixas com valor de abertura diferente de zero"),
                              content());
    m_naoZero->setObjectName(QStringLiteral("CheckNaoZero"));
    m_naoZero->setChecked(false);
    choiceLayout()->addWidget(m_naoZero);

    try {
        // The proposed range comes from the same local database that the listing queries. If this
        // read fails, the error is shown and the user can still type a range.
        setRange(registerRangeOf(m_ctx.local, QStringLiteral("CONTDATA")));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler os caixas abertos."), e, this);
    }
}

void TFormListAber::gerar()
{
    const auto range = validatedRange();
    if (!range)
        return;
    const bool nonZeroOnly = m_naoZero->isChecked();
    std::unique_ptr<TFormListAberQui> qui;
    listing::Run<report::Table> run;
    // The query owns copies of the range and the choice and uses the connection it is given, so it
    // does not depend on the form's fields.
    run.query = [range = *range, nonZeroOnly](fb::Connection& db) { return queryOpenings(db, range, nonZeroOnly); };
    // This step refers to locals of gerar, so it is valid only while gerar is running. The header
    // data comes from the main database although the rows come from the local one. The filter line
    // must be set before takeReport, which moves the house report out of qui.
    run.build = [&](report::Table&) {
        qui = std::make_unique<TFormListAberQui>(m_ctx.main);
        qui->ConfigurarIntervalo(*range, nonZeroOnly);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma abertura foi encontrada nesse intervalo.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de aberturas.");
    runListing(run, m_ctx.local, QStringLiteral("Consultando as aberturas de caixa..."));
}

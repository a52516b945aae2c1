#include "pos/UnitListAber.h"

#include "foundation/Login.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/UnitListAberQui.h"

#include <QCheckBox>
#include <QVBoxLayout>

report::Table queryOpenings(const RegisterRange& range, bool nonZeroOnly)
{
    if (!Logon)
        throw report::ReportError(QStringLiteral("Sem conexão com o banco de dados."));
    // LocalPesq is the local scratch query; RunNamedQuery would route its name to Atualiza.
    SharedQuery& q = Logon->query(QStringLiteral("LocalPesq"));
    q.setSql(openingListingStatement(nonZeroOnly));
    q.open({{QStringLiteral("CAIXA_INICIAL"), range.inicial}, {QStringLiteral("CAIXA_FINAL"), range.final}});
    report::Table rows = tableFromRows(q.rows());
    q.close();
    return rows;
}

TFormListAber::TFormListAber(QWidget* parent)
    : RegisterRangeForm({QStringLiteral("FormListAber"), QStringLiteral("Valores de abertura dos caixas"),
                         QStringLiteral("VALORES DE ABERTURA DOS CAIXAS"),
                         QStringLiteral("Selecione o intervalo de caixas que deseja consultar.")},
                        parent)
{
    m_naoZero = new QCheckBox(QStringLiteral("Mostrar somente caixas com valor de abertura diferente de zero"),
                              content());
    m_naoZero->setObjectName(QStringLiteral("CheckNaoZero"));
    m_naoZero->setChecked(false);
    choiceLayout()->addWidget(m_naoZero);

    try {
        setRange(registerRangeOf(Logon->ConLocal, QStringLiteral("CONTDATA")));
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
    HouseRun run;
    run.query = [&] { return queryOpenings(*range, nonZeroOnly); };
    run.build = [&] {
        qui = std::make_unique<TFormListAberQui>();
        qui->ConfigurarIntervalo(*range, nonZeroOnly);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma abertura foi encontrada nesse intervalo.");
    run.failureSentence = QStringLiteral("Não foi possível gerar o relatório de aberturas.");
    runReport(run, QStringLiteral("Consultando as aberturas de caixa..."));
}

void TFormListAber::done(int result)
{
    if (Logon)
        Logon->query(QStringLiteral("LocalPesq")).close();
    ReportFilterDialog::done(result);
}

#include "pos/UnitFecMes.h"

#include "foundation/Login.h"
#include "pos/UnitFecMesQui2.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString takingsStatement()
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  R.EMISSAO as DATA,"),
        QStringLiteral("  coalesce(R.CAIXA, 0) as CAIXA,"),
    };
    for (int i = 1; i <= 7; ++i)
        sql << QStringLiteral("  sum(case when substring(trim(R.DUPLICATA) from 1 for 2) = '%1' then "
                              "coalesce(R.VALOR, 0) else 0 end) as F%2,")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i);
    sql << QStringLiteral("  sum(case when coalesce(substring(trim(R.DUPLICATA) from 1 for 2), '') not in ('01', "
                          "'02', '03', '04', '05', '06', '07') then coalesce(R.VALOR, 0) else 0 end) as F8")
        << QStringLiteral("from RECARQ R") << QStringLiteral("where R.EMISSAO between :DATA_INICIAL and :DATA_FINAL")
        << QStringLiteral("and R.VENCIMENTO is not null") << QStringLiteral("group by R.EMISSAO, R.CAIXA")
        << QStringLiteral("order by R.EMISSAO, R.CAIXA");
    return sql.join(u'\n');
}

report::Table queryTakings(const QDate& inicial, const QDate& final)
{
    return houseQuery(takingsStatement(),
                      {{QStringLiteral("DATA_INICIAL"), inicial}, {QStringLiteral("DATA_FINAL"), final}});
}

TFormFecMes::TFormFecMes(QWidget* parent)
    : ReportFilterDialog({QStringLiteral("FormFecMes"), QStringLiteral("Fechamento por período"),
                          QStringLiteral("FECHAMENTO POR PERÍODO"),
                          QStringLiteral("Selecione o período de emissão dos recebimentos."),
                          QStringLiteral("VISUALIZAR RELATÓRIO"), QStringLiteral("BtVisualizar")},
                         parent)
{
    generateButton()->setToolTip(QStringLiteral("Visualizar o fechamento do periodo selecionado"));
    const QDate today = QDate::currentDate();
    m_periodo = addDateRange(today.addDays(-30), today, QStringLiteral("Data inicial"), QStringLiteral("Data final"));
    resize(460, 220);
}

void TFormFecMes::showEvent(QShowEvent* event)
{
    ReportFilterDialog::showEvent(event);
    m_periodo.from->setFocus();
}

void TFormFecMes::gerar()
{
    const auto [inicial, final] = orderedDates(m_periodo);
    std::unique_ptr<TFormFecMesQui2> qui;
    HouseRun run;
    run.query = [&] { return queryTakings(inicial, final); };
    run.build = [&] {
        qui = std::make_unique<TFormFecMesQui2>(Logon->Conecta, Logon->ConLocal);
        qui->ConfigurarPeriodo(inicial, final);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhum recebimento foi encontrado no periodo informado.");
    run.failureSentence = QStringLiteral("Nao foi possivel gerar o fechamento por periodo.");
    runReport(run);
}

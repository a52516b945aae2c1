#include "pos/UnitFecMes.h"

#include "foundation/Login.h"
#include "foundation/uMensagem.h"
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

TFormFecMes::TFormFecMes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFecMes"));
    setWindowTitle(QStringLiteral("Fechamento por período"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("FECHAMENTO POR PERÍODO"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* instruction = new QLabel(QStringLiteral("Selecione o período de emissão dos recebimentos."), frame.content);
    instruction->setObjectName(QStringLiteral("LabelInstrucao"));
    layout->addWidget(instruction);

    const QDate today = QDate::currentDate();
    const auto picker = [&frame](const QString& name, const QDate& date) {
        auto* d = new QDateEdit(date, frame.content);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    m_inicial = picker(QStringLiteral("DataInicial"), today.addDays(-30));
    m_final = picker(QStringLiteral("DataFinal"), today);
    auto* dates = new QHBoxLayout;
    auto* inicialCaption = new QLabel(QStringLiteral("Data inicial"), frame.content);
    inicialCaption->setBuddy(m_inicial);
    auto* finalCaption = new QLabel(QStringLiteral("Data final"), frame.content);
    finalCaption->setBuddy(m_final);
    dates->addWidget(inicialCaption);
    dates->addWidget(m_inicial, 1);
    dates->addWidget(finalCaption);
    dates->addWidget(m_final, 1);
    layout->addLayout(dates);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    voltar->setObjectName(QStringLiteral("BtVoltar"));
    voltar->setAutoDefault(false);
    m_visualizar = new QPushButton(QStringLiteral("VISUALIZAR RELATÓRIO"), frame.content);
    m_visualizar->setObjectName(QStringLiteral("BtVisualizar"));
    m_visualizar->setToolTip(QStringLiteral("Visualizar o fechamento do periodo selecionado"));
    m_visualizar->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(voltar);
    buttons->addWidget(m_visualizar);
    layout->addLayout(buttons);

    connect(m_visualizar, &QPushButton::clicked, this, &TFormFecMes::visualizar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 220);
}

void TFormFecMes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_inicial->setFocus();
}

void TFormFecMes::visualizar()
{
    QDate inicial = m_inicial->date();
    QDate final = m_final->date();
    if (final < inicial) {
        std::swap(inicial, final);
        m_inicial->setDate(inicial);
        m_final->setDate(final);
    }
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
    runHouseReport(run, m_visualizar, this);
}

void TFormFecMes::done(int result)
{
    if (Logon)
        Logon->query(QStringLiteral("Pesquisa")).close();
    QDialog::done(result);
}

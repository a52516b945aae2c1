#include "pos/UnitVenDia.h"

#include "foundation/Login.h"
#include "foundation/UnitVerCaixa.h"
#include "foundation/uMensagem.h"
#include "pos/UnitVenDiaQui.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

QString registerSalesStatement()
{
    return QStringList{
        QStringLiteral("select"),
        QStringLiteral("  F.ID,"),
        QStringLiteral("  F.NOTA,"),
        QStringLiteral("  F.DATA as DATA_VENDA,"),
        // The closes store the date and the time ("dd/mm/yyyy hh:mm:ss"); older rows the time alone.
        QStringLiteral("  trim(substring(coalesce(F.HORA, '') from position(' ' in coalesce(F.HORA, '')) + 1)) as HORA_VENDA,"),
        QStringLiteral("  coalesce(F.CLIENTE, '') as CLIENTE,"),
        QStringLiteral("  coalesce(F.VENDEDOR, 0) as VENDEDOR,"),
        QStringLiteral("  coalesce(F.VALOR, 0) as VALOR_BRUTO,"),
        QStringLiteral("  coalesce(F.DESCONTOS, 0) as DESCONTOS,"),
        QStringLiteral("  coalesce(F.VALOR, 0) -"),
        QStringLiteral("    coalesce(F.DESCONTOS, 0) as VALOR_LIQUIDO"),
        QStringLiteral("from FATURA F"),
        QStringLiteral("where F.CAIXA = :CAIXA"),
        QStringLiteral("order by F.DATA, F.HORA, F.NOTA, F.ID"),
    }
        .join(u'\n');
}

report::Table queryRegisterSales(int caixa)
{
    return houseQuery(registerSalesStatement(), {{QStringLiteral("CAIXA"), caixa}});
}

TFormVenDia::TFormVenDia(QWidget* parent)
    : ReportFilterDialog({QStringLiteral("FormVenDia"), QStringLiteral("Vendas por caixa"),
                          QStringLiteral("VENDAS POR CAIXA"),
                          QStringLiteral("Selecione o caixa para visualizar as vendas e seus descontos.")},
                         parent)
{
    generateButton()->setToolTip(QStringLiteral("Gera o relatório das vendas do caixa informado."));
    auto* caption = new QLabel(QStringLiteral("Número do caixa"), content());
    auto* row = new QHBoxLayout;
    m_caixa = addRegisterField(row, QStringLiteral("EditCaixa"), QStringLiteral("BtVerCaixa"), Logon->Conecta,
                               Logon->session.terminal);
    m_caixa->setMaxLength(9);
    caption->setBuddy(m_caixa);
    fields()->addWidget(caption);
    fields()->addLayout(row);
    setEnterEnds(m_caixa, EnterEnds::OnGenerate);
    resize(420, 230);
}

void TFormVenDia::gerar()
{
    bool ok = false;
    const int caixa = m_caixa->text().trimmed().toInt(&ok);
    const auto warn = [this](const QString& text) { ReportFilterDialog::warn(text, m_caixa); };
    if (!ok) {
        warn(QStringLiteral("Informe um número de caixa válido."));
        return;
    }
    if (caixa < 0) {
        warn(QStringLiteral("O número do caixa não pode ser negativo."));
        return;
    }
    m_caixa->setText(QString::number(caixa));

    std::unique_ptr<TFormVenDiaQui> qui;
    HouseRun run;
    run.query = [caixa] { return queryRegisterSales(caixa); };
    run.build = [&qui, caixa] {
        qui = std::make_unique<TFormVenDiaQui>();
        qui->ConfigurarCaixa(caixa);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma venda foi encontrada para o caixa informado.");
    run.failureSentence = QStringLiteral("Não foi possível gerar o relatório de vendas do caixa.");
    runReport(run);
}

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
        QStringLiteral("  coalesce(F.HORA, '') as HORA_VENDA,"),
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

TFormVenDia::TFormVenDia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVenDia"));
    setWindowTitle(QStringLiteral("Vendas por caixa"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("VENDAS POR CAIXA"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* instruction =
        new QLabel(QStringLiteral("Selecione o caixa para visualizar as vendas e seus descontos."), frame.content);
    instruction->setObjectName(QStringLiteral("LabelInstrucao"));
    layout->addWidget(instruction);

    auto* caption = new QLabel(QStringLiteral("Número do caixa"), frame.content);
    m_caixa = new QLineEdit(QStringLiteral("0"), frame.content);
    m_caixa->setObjectName(QStringLiteral("EditCaixa"));
    m_caixa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_caixa));
    m_caixa->setMaxLength(9);
    caption->setBuddy(m_caixa);
    auto* pickButton = new QToolButton(frame.content);
    pickButton->setObjectName(QStringLiteral("BtVerCaixa"));
    pickButton->setText(QStringLiteral("..."));
    auto* row = new QHBoxLayout;
    row->addWidget(m_caixa, 1);
    row->addWidget(pickButton);
    layout->addWidget(caption);
    layout->addLayout(row);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    voltar->setObjectName(QStringLiteral("BtVoltar"));
    voltar->setAutoDefault(false);
    m_gerar = new QPushButton(QStringLiteral("GERAR RELATÓRIO"), frame.content);
    m_gerar->setObjectName(QStringLiteral("BtGerar"));
    m_gerar->setToolTip(QStringLiteral("Gera o relatório das vendas do caixa informado."));
    m_gerar->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(voltar);
    buttons->addWidget(m_gerar);
    layout->addLayout(buttons);

    m_caixa->installEventFilter(this);
    connect(pickButton, &QToolButton::clicked, this, &TFormVenDia::pick);
    connect(m_gerar, &QPushButton::clicked, this, &TFormVenDia::gerar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 230);
}

bool TFormVenDia::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on to the button rather than closing the dialog.
    if (watched == m_caixa && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_gerar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormVenDia::pick()
{
    TFormVerCaixa picker(Logon->Conecta, this);
    picker.exec();
    if (picker.caixaSelecionado() > 0)
        m_caixa->setText(QString::number(picker.caixaSelecionado()));
    m_caixa->setFocus();
    m_caixa->selectAll();
}

void TFormVenDia::gerar()
{
    bool ok = false;
    const int caixa = m_caixa->text().trimmed().toInt(&ok);
    const auto warn = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Atenção"), text);
        m_caixa->setFocus();
        m_caixa->selectAll();
    };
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
    runHouseReport(run, m_gerar, this);
}

void TFormVenDia::done(int result)
{
    if (Logon)
        Logon->query(QStringLiteral("Pesquisa")).close();
    QDialog::done(result);
}

#include "pos/UnitRelMDev.h"

#include "foundation/Login.h"
#include "foundation/ReportHouse.h"
#include "foundation/uMensagem.h"
#include "pos/ItemCode.h"
#include "pos/UnitDevQui.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QDateEdit* datePicker(const QString& name, const QDate& date, QWidget* parent)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

QString returnedGoodsStatement(bool oneProduct)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  FC.DATA as DATA_MOVIMENTO,"),
        QStringLiteral("  FC.CODIGO,"),
        QStringLiteral("  coalesce(PD.NOME, 'PRODUTO NÃO CADASTRADO') as PRODUTO,"),
        QStringLiteral("  coalesce(FC.ENTRADA, 0) as QUANTIDADE,"),
        QStringLiteral("  coalesce(FC.HISTORICO, '') as HISTORICO,"),
        QStringLiteral("  FC.NFISCAL as NOTA_FISCAL,"),
        QStringLiteral("  coalesce(FC.VALOR, 0) as VALOR_UNITARIO,"),
        QStringLiteral("  coalesce(FC.ENTRADA, 0) *"),
        QStringLiteral("    coalesce(FC.VALOR, 0) as VALOR_TOTAL,"),
        QStringLiteral("  coalesce(FC.CAIXA, 0) as CAIXA"),
        QStringLiteral("from ESTFIC FC"),
        QStringLiteral("left join PRODUTOS PD on PD.CODIGO = FC.CODIGO"),
        QStringLiteral("where FC.DATA between :DATA_INICIAL and :DATA_FINAL"),
        // A fixed pattern: nothing the user types reaches this LIKE.
        QStringLiteral("  and FC.HISTORICO like 'DEV#%'"),
    };
    if (oneProduct)
        sql << QStringLiteral("  and FC.CODIGO = :CODIGO_PRODUTO");
    sql << QStringLiteral("order by FC.DATA, FC.CODIGO, FC.NFISCAL");
    return sql.join(u'\n');
}

report::Table queryReturnedGoods(const ReturnedGoodsFilter& filter)
{
    const bool oneProduct = !filter.codigo.trimmed().isEmpty();
    fb::Params params = {{QStringLiteral("DATA_INICIAL"), filter.inicio}, {QStringLiteral("DATA_FINAL"), filter.fim}};
    if (oneProduct)
        params.push_back({QStringLiteral("CODIGO_PRODUTO"), filter.codigo.trimmed()});
    return houseQuery(returnedGoodsStatement(oneProduct), params);
}

TFormRelMDev::TFormRelMDev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRelMDev"));
    setWindowTitle(QStringLiteral("Relatório de mercadorias devolvidas"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("MERCADORIAS DEVOLVIDAS"));
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);

    auto* codigoCaption = label(QStringLiteral("Código do produto"), QStringLiteral("LabelCodigo"), frame.content);
    m_codigo = new QLineEdit(frame.content);
    m_codigo->setObjectName(QStringLiteral("EditCodigo"));
    m_codigo->setMaxLength(14);
    codigoCaption->setBuddy(m_codigo);
    layout->addWidget(codigoCaption);
    layout->addWidget(m_codigo);
    layout->addWidget(label(QStringLiteral("Deixe em branco para todos os produtos"), QStringLiteral("LabelDica"),
                            frame.content));

    const QDate today = QDate::currentDate();
    m_inicio = datePicker(QStringLiteral("DataInicial"), today.addDays(-30), frame.content);
    m_fim = datePicker(QStringLiteral("DataFinal"), today, frame.content);
    auto* period = new QHBoxLayout;
    auto* deCaption = label(QStringLiteral("Período de"), QStringLiteral("LabelPeriodo"), frame.content);
    deCaption->setBuddy(m_inicio);
    auto* aCaption = label(QStringLiteral("a"), QStringLiteral("LabelA"), frame.content);
    aCaption->setBuddy(m_fim);
    period->addWidget(deCaption);
    period->addWidget(m_inicio, 1);
    period->addWidget(aCaption);
    period->addWidget(m_fim, 1);
    layout->addSpacing(6);
    layout->addLayout(period);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    voltar->setObjectName(QStringLiteral("BtVoltar"));
    voltar->setAutoDefault(false);
    m_gerar = new QPushButton(QStringLiteral("GERAR RELATÓRIO"), frame.content);
    m_gerar->setObjectName(QStringLiteral("BtGerar"));
    m_gerar->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(voltar);
    buttons->addWidget(m_gerar);
    layout->addLayout(buttons);

    connect(m_gerar, &QPushButton::clicked, this, &TFormRelMDev::gerar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 260);
}

ReturnedGoodsFilter TFormRelMDev::filter() const
{
    return {m_inicio->date(), m_fim->date(), m_codigo->text()};
}

void TFormRelMDev::gerar()
{
    QDate inicio = m_inicio->date();
    QDate fim = m_fim->date();
    if (fim < inicio) {
        std::swap(inicio, fim);
        m_inicio->setDate(inicio);
        m_fim->setDate(fim);
    }
    // Return entries carry the code as the billing screen looked it up:
    // whole numbers with at least six digits. Typing 45 finds product 000045.
    const QString codigo = itemcode::normalizeCode(m_codigo->text());
    m_codigo->setText(codigo);

    const ReturnedGoodsFilter f{inicio, fim, codigo};
    std::unique_ptr<TFormDevQui> devQui;
    HouseRun run;
    run.query = [&f] { return queryReturnedGoods(f); };
    run.build = [&devQui, &f] {
        devQui = std::make_unique<TFormDevQui>();
        devQui->ConfigurarPeriodo(f.inicio, f.fim);
        devQui->ConfigurarProduto(f.codigo);
        return devQui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma devolução foi encontrada para os filtros informados.");
    run.failureSentence = QStringLiteral("Não foi possível gerar o relatório de devoluções.");
    runHouseReport(run, m_gerar, this);
}

void TFormRelMDev::done(int result)
{
    if (Logon)
        Logon->query(QStringLiteral("Pesquisa")).close();
    QDialog::done(result);
}

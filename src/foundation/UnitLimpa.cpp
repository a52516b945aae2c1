/*
 * Asks for confirmation and then clears or detaches movement data, as chosen by check boxes.
 * executar() lists the consequences through plannedActions(), copies the boxes into flags and
 * hands them to datapurge::run(), which does the database work. The step labels are marks set
 * around that one call, not progress reported from inside it. Success closes the dialog; a failed
 * purge takes the marks back, shows the reason and leaves the dialog open for another try.
 */
#include "foundation/UnitLimpa.h"
#include "store/DataPurge.h"
#include "store/StockBalance.h"

#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kNotice = {
    QStringLiteral("Esse aplicativo zera os caixas no Frente de loja, é importante "),
    QStringLiteral("que o aplicativo seja executa em cada computador na rede, "),
    QStringLiteral("começando pelo servidor"),
    QStringLiteral("o programa frente de loja, não pode esta em funcionamento em "),
    QStringLiteral("nenhuma maquina"),
};

// The object name is set together with the caption so that a box can be found by name whatever its
// text says.
QCheckBox* box(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

using formcontrols::button;

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it back even when an exception leaves the scope, and copying is deleted because a copy
// would restore a second time.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TFormLimpa::TFormLimpa(fb::Connection& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormLimpa"));
    setWindowTitle(QStringLiteral("Reorganiza todos os Arquivos"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("ORGANIZA ARQUIVOS"));
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* body = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    m_excluirProdutos = box(QStringLiteral("Excluir Cad de Produtos"), QStringLiteral("CheckExcluirProdutos"), frame.content);
    m_zerarMinimo = box(QStringLiteral("Produto: Zerar Estoque Minimo"), QStringLiteral("CheckZerarMinimo"), frame.content);
    m_zerarTotal = box(QStringLiteral("Produto: Zerar Estoque Total"), QStringLiteral("CheckZerarTotal"), frame.content);
    m_excluirReceber = box(QStringLiteral("Excluir Arq Contas Receber"), QStringLiteral("CheckExcluirReceber"), frame.content);
    m_excluirEstoque =
        box(QStringLiteral("Excluir Arq Movimenta Estoque"), QStringLiteral("CheckExcluirEstoque"), frame.content);
    m_zerarCaixas = box(QStringLiteral("Zerar Caixas"), QStringLiteral("CheckZerarCaixas"), frame.content);
    // The run has nothing to do for this box; an enabled box that does nothing
    // would let the user believe the registers were reset.
    m_zerarCaixas->setEnabled(false);
    // The box stays visible with its reason in the tooltip; neither plannedActions() nor
    // executar() reads it.
    m_zerarCaixas->setToolTip(QStringLiteral("Esta rotina não altera os caixas."));
    for (QCheckBox* b : {m_excluirProdutos, m_zerarMinimo, m_zerarTotal, m_excluirReceber, m_excluirEstoque, m_zerarCaixas})
        boxes->addWidget(b);
    boxes->addStretch(1);
    body->addLayout(boxes, 1);

    auto* progress = new QGroupBox(frame.content);
    progress->setObjectName(QStringLiteral("PanelProgresso"));
    auto* progressLayout = new QVBoxLayout(progress);
    // The order matters: the members assigned after the loop take entries 0, 1 and 2, so a step
    // inserted at the top would shift the marks to the wrong labels.
    const QList<QPair<QString, QString>> steps = {
        {QStringLiteral("Contas a Receber"), QStringLiteral("LabelContasReceber")},
        {QStringLiteral("Ficha Movimento"), QStringLiteral("LabelFichaMovimento")},
        {QStringLiteral("Faturamento"), QStringLiteral("LabelFaturamento")},
        {QStringLiteral("Despesas"), QStringLiteral("LabelDespesas")},
        {QStringLiteral("Contr de Caixa"), QStringLiteral("LabelContrCaixa")},
        {QStringLiteral("Iniciar Processo"), QStringLiteral("LabelIniciarProcesso")},
    };
    for (const auto& [caption, name] : steps) {
        auto* l = new QLabel(progress);
        l->setObjectName(name);
        // The bare caption is kept as a property because the label's text also carries the mark;
        // setMark() rebuilds the whole text from it.
        l->setProperty("caption", caption);
        progressLayout->addWidget(l);
        m_steps << l;
        setMark(l, false);
    }
    m_contasReceber = m_steps[0];
    m_fichaMovimento = m_steps[1];
    m_faturamento = m_steps[2];
    body->addWidget(progress);
    layout->addLayout(body);

    auto* notice = new QLabel(kNotice.join(u'\n'), frame.content);
    notice->setObjectName(QStringLiteral("MemoAviso"));
    layout->addWidget(notice);

    auto* buttons = new QHBoxLayout;
    auto* executarBt = button(QStringLiteral("Executar"), QStringLiteral("BtExecutar"), frame.content);
    auto* retornarBt = button(QStringLiteral("Retornar"), QStringLiteral("BtRetornar"), frame.content);
    buttons->addStretch(1);
    buttons->addWidget(executarBt);
    buttons->addWidget(retornarBt);
    layout->addLayout(buttons);

    connect(executarBt, &QPushButton::clicked, this, &TFormLimpa::executar);
    connect(retornarBt, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives "[*] Faturamento" when done and "[ ] Faturamento" when not. The two-argument arg() fills
// both places in one pass, so a caption containing a percent sign and a digit is not expanded
// again.
void TFormLimpa::setMark(QLabel* step, bool done)
{
    step->setText(QStringLiteral("[%1] %2").arg(done ? QStringLiteral("*") : QStringLiteral(" "),
                                                step->property("caption").toString()));
}

// The result has two to four lines, since receivables and stock movement each add one whether
// deleted or merely detached. With no box ticked those two detach lines are the whole list. The
// minimum-stock box already covers the total stock in its line, hence the else: ticking both boxes
// gives one line, not two. Deleting the stock movement also announces zeroed totals, even with the
// total box clear.
QStringList TFormLimpa::plannedActions() const
{
    QStringList out;
    if (m_excluirProdutos->isChecked())
        out << QStringLiteral("Excluir todo o cadastro de produtos");
    if (m_zerarMinimo->isChecked())
        out << QStringLiteral("Zerar o estoque total e o estoque mínimo dos produtos");
    else if (m_zerarTotal->isChecked() || m_excluirEstoque->isChecked())
        out << QStringLiteral("Zerar o estoque total dos produtos");
    out << (m_excluirReceber->isChecked() ? QStringLiteral("Excluir todas as contas a receber")
                                          : QStringLiteral("Desvincular as contas a receber dos caixas"));
    out << (m_excluirEstoque->isChecked() ? QStringLiteral("Excluir todo o movimento de estoque")
                                          : QStringLiteral("Desvincular o movimento de estoque dos caixas"));
    return out;
}

void TFormLimpa::executar()
{
    // The question is built from the boxes as they stand now, so the user confirms the same
    // choices that are read into the flags below.
    const QString question = QStringLiteral("Confirma a reorganização dos arquivos?\n") +
                             plannedActions().join(u'\n') +
                             QStringLiteral("\nEssa operação não pode ser desfeita.");
    if (!AskDefaultNo(question, QStringLiteral("ATENÇÃO"), this))
        return;

    for (QLabel* step : m_steps)
        setMark(step, false);
    setMark(m_faturamento, true);

    // These flags are passed to datapurge::run() by position. All five are bool, so a changed
    // order would still compile and clear the wrong data.
    const bool excluirProdutos = m_excluirProdutos->isChecked();
    const bool zerarMinimo = m_zerarMinimo->isChecked();
    const bool zerarTotal = m_zerarTotal->isChecked();
    const bool excluirReceber = m_excluirReceber->isChecked();
    const bool excluirEstoque = m_excluirEstoque->isChecked();

    // The failure is kept in variables declared outside the block, so the message is shown after
    // WaitCursor has restored the pointer; a dialog opened inside the catch would appear under the
    // wait cursor.
    bool failed = false;
    QString failure;
    {
        const WaitCursor wait;
        try {
            // One transaction: a store that starts over must never be left
            // with half of its files cleared.
            datapurge::run(m_db, {excluirProdutos, zerarMinimo, zerarTotal, excluirReceber, excluirEstoque});
        } catch (const std::exception& e) {
            failed = true;
            failure = errorText(e);
        }
    }

    if (failed) {
        // Nothing was kept, so no step may look finished.
        for (QLabel* step : m_steps)
            setMark(step, false);
        ShowMessageDialog(QStringLiteral("A reorganização dos arquivos falhou e nada foi alterado.\n") + failure,
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }

    // The purge folded every balance row away: the engine collects them here,
    // not at a till's first read.
    if (excluirEstoque)
        stockbalance::collectAll(m_db);

    // The receivables step is marked after any successful run, because they are deleted or
    // detached either way. The stock movement step is marked when its rows were deleted, not when
    // they were merely detached.
    setMark(m_contasReceber, true);
    if (excluirEstoque)
        setMark(m_fichaMovimento, true);
    ShowMessageDialog(QStringLiteral(" Final do Processo....  "), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    accept();
}

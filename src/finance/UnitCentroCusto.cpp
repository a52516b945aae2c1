/*
 * Lists the cost centres in a grid and lets the clerk add, change or delete one through a code
 * field and a name field. Moving to a row in the grid runs showRow, which fills the fields and
 * remembers the row in m_shown. Novo replaces that state with a proposed code in m_proposed, and
 * confirme hands both to the save. A successful save, like any pass through excluir, ends in
 * reload, which reads the list again and puts one row on screen.
 */
#include "finance/UnitCentroCusto.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/widgets/RowGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One limit for both ends: the field is built with it and confirme reads the name back with it.
constexpr int kNameLength = 30;
}

void TFormCentroCusto::run(const WindowContext& ctx, QWidget* parent)
{
    TFormCentroCusto form(ctx.main, parent);
    form.exec();
}

TFormCentroCusto::TFormCentroCusto(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Centro de Custo Despesas"), parent), m_main(main)
{
    setObjectName(QStringLiteral("FormCentroCusto"));
    setWindowTitle(QStringLiteral("Centro de Custo Despesas"));

    auto* layout = new QVBoxLayout(content());
    auto* fields = new QGridLayout;
    m_codigo = named(new QLineEdit(content()), "Edit1");
    fieldrules::makeDigitsField(m_codigo);
    m_nome = named(new QLineEdit(content()), "Edit2");
    makeTextField(m_nome, kNameLength);
    makeUpperCase(m_codigo);
    makeUpperCase(m_nome);
    addRow(fields, 0, 0, QStringLiteral("Codigo"), m_codigo);
    addRow(fields, 1, 0, QStringLiteral("Nome do Centro de Custo"), m_nome);
    layout->addLayout(fields);

    m_grid = new RowGrid({{QStringLiteral("CODIGO")}, {QStringLiteral("CENTRO DE CUSTO")}}, content());
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->fitColumnsToWidth();
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* novoButton = houseButton("BtNovo", QStringLiteral("&Novo"));
    QPushButton* excluirButton = houseButton("BtExcluir", QStringLiteral("&Excluir"));
    QPushButton* confirmeButton = houseButton("BtConfirme", QStringLiteral("&Confirme"));
    QPushButton* retornarButton = houseButton("BtRetornar", QStringLiteral("&Retornar"));
    for (QPushButton* b : {novoButton, excluirButton, confirmeButton, retornarButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(novoButton, &QPushButton::clicked, this, &TFormCentroCusto::novo);
    connect(excluirButton, &QPushButton::clicked, this, &TFormCentroCusto::excluir);
    connect(confirmeButton, &QPushButton::clicked, this, &TFormCentroCusto::confirme);
    connect(retornarButton, &QPushButton::clicked, this, &QDialog::reject);
    // The fields show the row the grid stands on: Excluir and Confirme act on
    // what the clerk sees highlighted.
    connect(m_grid, &RowGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showRow(row);
    });
    // Enter from the name, the last field, reaches Confirme.
    chainTabOrder({m_codigo, m_nome, confirmeButton, m_grid, novoButton, excluirButton, retornarButton});
    // Closing by Esc or "Retornar" asks before dropping a code or a name typed and not confirmed.
    trackChanges({m_codigo, m_nome});

    // Comes after the grid connection and trackChanges, because it ends in showRow, which marks
    // the fields just filled as unchanged.
    reload(0);
    resize(560, 460);
}

void TFormCentroCusto::reload(int current)
{
    // If the read fails, m_rows keeps the rows of the previous read and the grid is filled from
    // those.
    guarded(QStringLiteral("Não foi possível ler os centros de custo."), [&] { m_rows = costcentres::list(m_main); });
    std::vector<QStringList> cells;
    // A code not in the list leaves this at 0, the first row. With codes 3, 5 and 8, reload(5)
    // selects row 1 and reload(4) selects row 0.
    int at = 0;
    for (const costcentres::CostCentre& c : m_rows) {
        if (c.codigo == current)
            at = int(cells.size());
        cells.push_back({QString::number(c.codigo), c.nome});
    }
    m_grid->showRows(cells);
    if (!m_rows.empty())
        m_grid->selectRow(at);
    // Called directly as well as through the grid's signal: an empty list selects no row, and the
    // fields must still be cleared then.
    showRow(at);
}

void TFormCentroCusto::showRow(int index)
{
    // Showing a row ends any pending proposal, so its code is not taken for one drawn by novo.
    m_proposed = 0;
    m_shown.reset();
    if (index >= 0 && index < int(m_rows.size())) {
        m_shown = m_rows[size_t(index)];
        m_codigo->setText(QString::number(m_shown->codigo));
        m_nome->setText(m_shown->nome);
    } else {
        m_codigo->clear();
        m_nome->clear();
    }
    // The texts just set become the state that later typing is compared with; without this, moving
    // through the grid would count as an edit.
    changesSaved();
}

void TFormCentroCusto::novo()
{
    int code = 0;
    // The code is drawn before any field is touched, so a failure leaves the row on screen as it
    // was.
    if (!guarded(QStringLiteral("Não foi possível obter o próximo código."),
                 [&] { code = costcentres::proposeCode(m_main); }))
        return;
    m_codigo->setText(QString::number(code));
    m_nome->clear();
    // With no row remembered, confirme passes an empty original to the save.
    m_shown.reset();
    m_proposed = code;
    m_codigo->setFocus();
    m_codigo->selectAll();
}

void TFormCentroCusto::confirme()
{
    const std::optional<int> code = costcentres::codeOf(m_codigo->text());
    if (!code) {
        refuse(m_codigo, costcentres::kCodeRefused);
        return;
    }
    QString nome;
    if (!readText(m_nome, QStringLiteral("Nome do Centro de Custo"), kNameLength, nome))
        return;
    costcentres::SaveResult r;
    // A proposed code another terminal took meanwhile is drawn again; a typed one names its row.
    if (!guarded(QStringLiteral("Não foi possível gravar o centro de custo."), [&] {
            // The last argument tells whether the code is still the proposed one. If novo proposed
            // 12, leaving 12 in the field gives true and typing 20 over it gives false.
            r = costcentres::save(m_main, m_shown, {0, *code, nome}, m_proposed != 0 && *code == m_proposed);
        }))
        return;
    if (!r.ok()) {
        refuse(r.column == QLatin1String("NOME") ? m_nome : m_codigo, r.refusal);
        return;
    }
    // Goes by the code in the result, since a proposed code may have been drawn again and differ
    // from the one typed.
    reload(r.saved.codigo);
}

void TFormCentroCusto::excluir()
{
    const std::optional<int> code = costcentres::codeOf(m_codigo->text());
    if (code && AskDefaultNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("ATENÇÃO"), this))
        guarded(QStringLiteral("Não foi possível excluir o centro de custo."), [&] { costcentres::remove(m_main, *code); });
    // Runs whatever the answer was, so the fields go back to a row of the list as now stored.
    reload(0);
}

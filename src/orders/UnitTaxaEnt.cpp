/*
 * Edits the list of delivery districts and their fees in one dialog: a grid on the right, two
 * fields and the buttons on the left. m_rows holds the districts in grid order, so a grid row
 * number is also an index into it, and reload() replaces both together. Moving in the grid calls
 * showCurrent(), which copies that row into the fields. confirm() and remove() go through the
 * districts functions and then call reload(), so the grid shows what was read back, not what was
 * typed.
 */
#include "orders/UnitTaxaEnt.h"

#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "orders/UnitPedDelivery.h"
#include "platform/widgets/RowGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TFormTaxaEnt::run(fb::Connection& main, QWidget* parent)
{
    TFormTaxaEnt form(main, parent);
    form.exec();
}

TFormTaxaEnt::TFormTaxaEnt(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Cadastro taxa de Entrega"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormTaxaEnt"));
    setWindowTitle(QStringLiteral(".: Cadastro Taxa Entrega :."));
    auto* layout = new QHBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Selecione o bairro e tecle Enter"), content()));
    auto* box = new QGroupBox(QStringLiteral("| Cadastrar bairros / taxa entrega |"), content());
    auto* grid = new QGridLayout(box);
    EditBairro = named(new QLineEdit(box), "EditBairro");
    makeUpperCase(EditBairro);
    makeTextField(EditBairro, 20);
    EditTaxa = named(new QLineEdit(box), "EditTaxa");
    addRow(grid, 0, 0, QStringLiteral("Bairro"), EditBairro);
    addRow(grid, 1, 0, QStringLiteral("taxa"), EditTaxa);
    BtConfirme = houseButton("BtConfirme", QStringLiteral("C&onfirme"), QStringLiteral("Gravar o bairro e a taxa"), box);
    grid->addWidget(BtConfirme, 2, 1, Qt::AlignRight);
    left->addWidget(box);
    auto* buttons = new QHBoxLayout;
    BtNovo = houseButton("BtNovo", QStringLiteral("&Novo"), QStringLiteral("Cadastrar outro bairro"));
    BtExcluir = houseButton("BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir o bairro selecionado"));
    BtSair = houseButton("BtSair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    buttons->addWidget(BtNovo);
    buttons->addWidget(BtExcluir);
    buttons->addWidget(BtSair);
    left->addLayout(buttons);
    left->addStretch();
    layout->addLayout(left);

    m_grid = named(new RowGrid({{QStringLiteral("BAIRRO"), 220}, {QStringLiteral("TAXA"), 0, true}}, content()),
                   "DBGrid1");
    m_grid->setMinimumSize(360, 300);
    layout->addWidget(m_grid, 1);

    connect(m_grid, &RowGrid::currentRowChanged, this, &TFormTaxaEnt::showCurrent);
    connect(BtConfirme, &QPushButton::clicked, this, &TFormTaxaEnt::confirm);
    connect(BtNovo, &QPushButton::clicked, this, &TFormTaxaEnt::fresh);
    connect(BtExcluir, &QPushButton::clicked, this, &TFormTaxaEnt::remove);
    // Closing by Esc or "Sair" asks before dropping a district or a fee typed and not confirmed.
    trackChanges({EditBairro, EditTaxa});
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    chainTabOrder({EditBairro, EditTaxa, BtConfirme, BtNovo, BtExcluir, BtSair, m_grid});
    reload(0);
    resize(760, 440);
}

void TFormTaxaEnt::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    EditBairro->setFocus();
    EditBairro->selectAll();
}

// Reads the districts again and selects the one whose id is keep. With ids 4, 7 and 9 and keep 7,
// current ends at 1; when no id matches it stays at 0, the first row, and an empty list gives -1.
// If the read throws, m_rows is not assigned and the earlier rows are shown again.
void TFormTaxaEnt::reload(qint64 keep)
{
    guarded(QStringLiteral("Não foi possível ler os bairros."), [&] { m_rows = districts::all(m_db); });
    // The grid is silent while it is refilled, otherwise its row change could call showCurrent()
    // halfway through. The single call at the end fills the fields instead.
    const QSignalBlocker quiet(m_grid);
    std::vector<QStringList> cells;
    int current = m_rows.empty() ? -1 : 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        cells.push_back({m_rows[size_t(i)].bairro, m_rows[size_t(i)].taxa.format(2)});
        if (m_rows[size_t(i)].id == keep)
            current = i;
    }
    m_grid->showRows(cells);
    if (current >= 0)
        m_grid->setCurrentRow(current);
    showCurrent();
}

void TFormTaxaEnt::showCurrent()
{
    const int row = m_grid->currentRow();
    changesSaved();
    // The grid may have no current row, as with an empty list; the fields are then emptied.
    if (row < 0 || row >= int(m_rows.size())) {
        EditBairro->clear();
        EditTaxa->clear();
        return;
    }
    EditBairro->setText(m_rows[size_t(row)].bairro);
    EditTaxa->setText(m_rows[size_t(row)].taxa.format(2));
}

void TFormTaxaEnt::fresh()
{
    // Only the fields are emptied. The grid keeps its current row, so a confirm() that follows
    // still passes that row to save() as the district shown.
    EditBairro->clear();
    EditTaxa->clear();
    changesSaved();
    EditBairro->setFocus();
}

void TFormTaxaEnt::confirm()
{
    // The check is made on the name in its stored form, so input that storedName() reduces to
    // nothing is refused as missing.
    const QString name = districts::storedName(EditBairro->text());
    if (name.isEmpty()) {
        refuse(EditBairro, districts::kNameMissing);
        return;
    }
    const districts::FeeEntry fee = districts::readFee(EditTaxa->text());
    if (!fee.fee) {
        refuse(EditTaxa, fee.refusal);
        EditTaxa->selectAll();
        return;
    }
    // The district shown, as read: its fee is written only when it changed.
    std::optional<districts::District> shown;
    if (const int row = m_grid->currentRow(); row >= 0 && row < int(m_rows.size()))
        shown = m_rows[size_t(row)];
    districts::SaveResult saved;
    if (!guarded(QStringLiteral("O bairro não foi gravado."),
                 [&] { saved = districts::save(m_db, shown, {0, name, *fee.fee}); }))
        return;
    if (!saved.ok()) {
        // The refusal names the column it concerns, and the cursor goes to that field; a column
        // other than TAXA leads to the name.
        QLineEdit* field = saved.column == QLatin1String("TAXA") ? EditTaxa : EditBairro;
        refuse(field, saved.refusal);
        return;
    }
    // Selects the saved district by the id that save() returned, as its row may have moved or be
    // new.
    reload(saved.saved.id);
    EditBairro->setFocus();
}

void TFormTaxaEnt::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // A copy, because reload() replaces m_rows.
    const districts::District d = m_rows[size_t(row)];
    int orders = 0;
    // The open orders are counted first since the question mentions them. If the count cannot be
    // read, nothing is asked and nothing is deleted.
    if (!guarded(QStringLiteral("Não foi possível ler os pedidos do bairro."),
                 [&] { orders = districts::openOrders(m_db, d.id); }))
        return;
    if (!AskDefaultNo(districts::deleteQuestion(d, orders), QStringLiteral("ATENÇÃO"), this))
        return;
    // The list is read again whether or not the delete worked, so the grid follows the database in
    // both cases.
    guarded(QStringLiteral("O bairro não foi excluído."), [&] { districts::remove(m_db, d); });
    reload(0);
    m_grid->setFocus();
}

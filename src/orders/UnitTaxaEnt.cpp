#include "orders/UnitTaxaEnt.h"

#include "foundation/UpperCaseEdit.h"
#include "foundation/uMensagem.h"
#include "orders/UnitPedDelivery.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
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

    m_grid = deliverychoice::readOnlyGrid(content(), "DBGrid1", {QStringLiteral("BAIRRO"), QStringLiteral("TAXA")});
    m_grid->setColumnWidth(0, 220);
    m_grid->setMinimumSize(360, 300);
    layout->addWidget(m_grid, 1);

    connect(m_grid, &QTableWidget::currentCellChanged, this, &TFormTaxaEnt::showCurrent);
    connect(BtConfirme, &QPushButton::clicked, this, &TFormTaxaEnt::confirm);
    connect(BtNovo, &QPushButton::clicked, this, &TFormTaxaEnt::fresh);
    connect(BtExcluir, &QPushButton::clicked, this, &TFormTaxaEnt::remove);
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

void TFormTaxaEnt::reload(qint64 keep)
{
    guarded(QStringLiteral("Não foi possível ler os bairros."), [&] { m_rows = districts::all(m_db); });
    const QSignalBlocker quiet(m_grid);
    m_grid->setRowCount(int(m_rows.size()));
    int current = m_rows.empty() ? -1 : 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(m_rows[size_t(i)].bairro));
        auto* fee = new QTableWidgetItem(m_rows[size_t(i)].taxa.format(2));
        fee->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(i, 1, fee);
        if (m_rows[size_t(i)].id == keep)
            current = i;
    }
    if (current >= 0)
        m_grid->setCurrentCell(current, 0);
    showCurrent();
}

void TFormTaxaEnt::showCurrent()
{
    const int row = m_grid->currentRow();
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
    EditBairro->clear();
    EditTaxa->clear();
    EditBairro->setFocus();
}

void TFormTaxaEnt::confirm()
{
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
    districts::District saved;
    if (!guarded(QStringLiteral("O bairro não foi gravado."), [&] { saved = districts::save(m_db, name, *fee.fee); }))
        return;
    reload(saved.id);
    EditBairro->setFocus();
}

void TFormTaxaEnt::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const districts::District d = m_rows[size_t(row)];
    int orders = 0;
    if (!guarded(QStringLiteral("Não foi possível ler os pedidos do bairro."),
                 [&] { orders = districts::openOrders(m_db, d.id); }))
        return;
    if (!AskDefaultNo(districts::deleteQuestion(d, orders), QStringLiteral("ATENÇÃO"), this))
        return;
    guarded(QStringLiteral("O bairro não foi excluído."), [&] { districts::remove(m_db, d.id); });
    reload(0);
    m_grid->setFocus();
}

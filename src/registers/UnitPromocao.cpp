#include "registers/UnitPromocao.h"

#include "foundation/UnitLcProd.h"
#include "kit/ChoiceBox.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "registers/Quantity.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kListFailure = QStringLiteral("Não foi possível ler os produtos em promoção.");

} // namespace

void TFormPromocao::run(fb::Connection& main, QWidget* parent)
{
    TFormPromocao form(main, parent);
    form.exec();
}

TFormPromocao::~TFormPromocao() = default;

TFormPromocao::TFormPromocao(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Produtos em promoção"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormPromocao"));
    setWindowTitle(QStringLiteral("Controle de Promoção"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 8);

    auto* edit = new QGridLayout;
    m_search = houseButton("BtnPesquisa", QStringLiteral("&Pesquisa de Produtos"));
    edit->addWidget(m_search, 0, 0, 1, 2);
    m_productName = named(new QLineEdit(content()), "EdtProduto");
    m_productName->setReadOnly(true);
    m_productName->setFocusPolicy(Qt::NoFocus);
    addRow(edit, 1, 0, QStringLiteral("Produto"), m_productName, 3);
    m_cashPrice = named(new QLineEdit(content()), "EdtAVista");
    m_cashPrice->setReadOnly(true);
    m_cashPrice->setFocusPolicy(Qt::NoFocus);
    m_cashPrice->setAlignment(Qt::AlignRight);
    addRow(edit, 2, 0, QStringLiteral("A Vista"), m_cashPrice);
    m_price = named(new QLineEdit(content()), "EdtPromocao");
    m_price->setAlignment(Qt::AlignRight);
    m_priceCaption = addRow(edit, 3, 0, promotions::kPriceCaption, m_price);
    m_quantity = named(new QLineEdit(content()), "EdtQuant");
    m_quantity->setAlignment(Qt::AlignRight);
    m_quantityCaption = addRow(edit, 4, 0, promotions::kQuantityCaption, m_quantity);
    m_status = named(new QGroupBox(QStringLiteral("Status Promoção"), content()), "RgStatus");
    auto* statusLayout = new QHBoxLayout(m_status);
    m_on = named(new QRadioButton(QStringLiteral("&Ativar"), m_status), "RbAtivar");
    m_off = named(new QRadioButton(QStringLiteral("&Desativar"), m_status), "RbDesativar");
    statusLayout->addWidget(m_on);
    statusLayout->addWidget(m_off);
    choiceGroup({m_on, m_off}, m_status);
    edit->addWidget(m_status, 2, 2, 3, 1);
    m_confirm = houseButton("BtnConfirmar", QStringLiteral("&Confirmar"));
    edit->addWidget(m_confirm, 5, 1);
    edit->setColumnStretch(3, 1);
    layout->addLayout(edit);

    auto* listBar = new QHBoxLayout;
    m_group = named(new QComboBox(content()), "CbGrupo");
    m_group->setMinimumWidth(260);
    auto* groupCaption = new QLabel(QStringLiteral("&Grupo / Família"), content());
    groupCaption->setBuddy(m_group);
    listBar->addWidget(groupCaption);
    listBar->addWidget(m_group);
    listBar->addStretch();
    auto* printButton = houseButton("BtnImprimir", QStringLiteral("&Imprimir"));
    auto* closeButton = houseButton("BtnFechar", QStringLiteral("&Fechar"));
    listBar->addWidget(printButton);
    listBar->addWidget(closeButton);
    layout->addLayout(listBar);

    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QTD PROM"),
                                        QStringLiteral("VALOR"), QStringLiteral("PROMOÇÂO"), QStringLiteral("CUSTO")});
    m_grid = named(new QTableView(content()), "cxGrid1");
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSortingEnabled(false);
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setFixedHeight(30);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);

    chainTabOrder({m_search, m_price, m_quantity, m_on, m_off, m_confirm, m_group, printButton, closeButton, m_grid});

    connect(m_search, &QPushButton::clicked, this, &TFormPromocao::searchProduct);
    connect(m_confirm, &QPushButton::clicked, this, &TFormPromocao::confirm);
    connect(printButton, &QPushButton::clicked, this, &TFormPromocao::print);
    // Closing by Esc or "Fechar" asks before dropping a promotion typed and not confirmed.
    trackChanges({m_price, m_quantity, m_on, m_off});
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    lock();
    guarded(QStringLiteral("Não foi possível ler os grupos/famílias."), [&] {
        for (const promotions::GroupChoice& g : promotions::groupChoices(m_db))
            m_group->addItem(g.text, g.code);
    });
    m_group->setCurrentIndex(0);
    connect(m_group, &QComboBox::currentIndexChanged, this, &TFormPromocao::refreshList);
    refreshList();
    resize(820, 600);
}

void TFormPromocao::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_search->setFocus();
}

int TFormPromocao::chosenGroup() const
{
    return m_group->currentIndex() < 0 ? 0 : m_group->currentData().toInt();
}

void TFormPromocao::lock()
{
    m_loaded.reset();
    m_productName->clear();
    m_cashPrice->clear();
    m_price->clear();
    m_quantity->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{m_priceCaption, m_price, m_quantityCaption, m_quantity, m_status})
        w->hide();
    m_confirm->setEnabled(false);
    changesSaved();
}

void TFormPromocao::searchProduct()
{
    const std::optional<QString> code = TFormLcPro::pick(m_db, this);
    lock();
    if (!code) {
        m_search->setFocus();
        return;
    }
    std::optional<promotions::Product> p;
    if (!guarded(QStringLiteral("Não foi possível ler o produto."), [&] { p = promotions::product(m_db, *code); }) || !p) {
        m_search->setFocus();
        return;
    }
    display(*p);
}

void TFormPromocao::display(const promotions::Product& p)
{
    m_loaded = p;
    m_productName->setText(p.nome);
    m_cashPrice->setText(p.valor.format(2));
    m_price->setText(p.vlrprom.format(2));
    m_quantity->setText(quantityText(p.quantprom));
    (p.active ? m_on : m_off)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_priceCaption, m_price, m_quantityCaption, m_quantity, m_status})
        w->show();
    m_confirm->setEnabled(true);
    changesSaved();
    m_price->setFocus();
    m_price->selectAll();
}

void TFormPromocao::confirm()
{
    if (!m_loaded)
        return;
    const promotions::Change change{m_loaded->codigo, m_price->text(), m_quantity->text(), m_on->isChecked()};
    promotions::Checked result;
    if (!guarded(QStringLiteral("A promoção não foi gravada."), [&] { result = promotions::apply(m_db, change); }))
        return;
    if (!result.refusal.isEmpty()) {
        QLineEdit* field = result.quantityField ? m_quantity : m_price;
        refuse(field, result.refusal);
        field->selectAll();
        return;
    }
    refreshList();
    lock();
    m_search->setFocus();
}

void TFormPromocao::refreshList()
{
    std::vector<promotions::Listed> rows;
    if (!guarded(kListFailure, [&] { rows = promotions::listed(m_db, chosenGroup()); }))
        return;
    m_rows = std::move(rows);
    m_model->removeRows(0, m_model->rowCount());
    for (const promotions::Listed& l : m_rows) {
        QList<QStandardItem*> items{new QStandardItem(l.codigo),
                                    new QStandardItem(l.nome),
                                    new QStandardItem(quantityText(l.quantprom)),
                                    new QStandardItem(l.valor.format(2)),
                                    new QStandardItem(l.vlrprom.format(2)),
                                    new QStandardItem(l.custo.format(2))};
        for (int c = 2; c < items.size(); ++c)
            items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
}

void TFormPromocao::print()
{
    guarded(QStringLiteral("Não foi possível gerar o relatório."), [&] {
        auto r = promotions::listReport(promotions::companyName(m_db), m_rows);
        report::previewReport(*r, this, {report::ExportFormat::Pdf, report::ExportFormat::Xlsx});
    });
}

void registerPromotionWindows()
{
    windowregistry::add(QStringLiteral("TFormPromocao"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormPromocao::run(ctx.main, parent); });
}

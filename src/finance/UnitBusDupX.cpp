#include "finance/UnitBusDupX.h"

#include "finance/TitleGrid.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/WindowContext.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using payables::SearchBy;
using payables::SearchStatus;

std::optional<QString> pickPayable(const WindowContext& ctx, QWidget* parent)
{
    TFormBusDupX form(ctx, parent);
    form.exec();
    return form.picked();
}

namespace {

QGroupBox* radioGroup(const QString& title, const QStringList& choices, QButtonGroup* group, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    return box;
}

QString money(const std::optional<Currency>& c)
{
    return c ? formatNumber(QStringLiteral("0.00"), *c) : QString();
}

} // namespace

TFormBusDupX::TFormBusDupX(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Localiza Duplicatas"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormBusDupX"));
    caption()->setText(QStringLiteral("Contas a Pagar"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(content()), "Edit1");
    makeUpperCase(Edit1);
    Edit1->setMaxLength(30);
    auto* label = new QLabel(QStringLiteral("&Localizar"), content());
    label->setBuddy(Edit1);
    top->addWidget(label);
    top->addWidget(Edit1, 1);
    m_filtrar = houseButton("BtnFiltrar", QStringLiteral("&Filtrar"));
    top->addWidget(m_filtrar);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    m_filterType = new QButtonGroup(this);
    RadioGroup1 = named(radioGroup(QStringLiteral("| Tipo de Filtro |"),
                                   {QStringLiteral("0-Duplicata"), QStringLiteral("1-Cod. Fornecedor"),
                                    QStringLiteral("2-Nome do Fornecedor")},
                                   m_filterType, content()),
                        "RadioGroup1");
    m_status = new QButtonGroup(this);
    RadioGroup2 = named(radioGroup(QStringLiteral("| Duplicata Status |"),
                                   {QStringLiteral("0-Em Aberto"), QStringLiteral("1-Pagas"), QStringLiteral("2-Todas")},
                                   m_status, content()),
                        "RadioGroup2");
    for (QGroupBox* g : {RadioGroup1, RadioGroup2}) {
        const auto buttons = g->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(g->objectName()).arg(i));
    }
    groups->addWidget(RadioGroup1, 3);
    groups->addWidget(RadioGroup2, 2);
    layout->addLayout(groups);

    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                        QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"),
                                        QStringLiteral("VALOR")});
    DBGrid1 = titleGrid(m_model, 2, content());
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    bottom->addWidget(back);
    layout->addLayout(bottom);

    resize(820, 500);
    chainTabOrder({Edit1, m_filtrar, m_filterType->button(0), m_filterType->button(1), m_filterType->button(2),
                   m_status->button(0), m_status->button(1), m_status->button(2), DBGrid1, back});

    connect(Edit1, &QLineEdit::returnPressed, m_filtrar, [this] { m_filtrar->setFocus(Qt::TabFocusReason); });
    connect(m_filtrar, &QPushButton::clicked, this, &TFormBusDupX::Filtrar);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);

    m_filterType->button(0)->setChecked(true);
    m_status->button(0)->setChecked(true);
}

void TFormBusDupX::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
}

bool TFormBusDupX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

void TFormBusDupX::Filtrar()
{
    const auto by = SearchBy(m_filterType->checkedId());
    const auto status = SearchStatus(m_status->checkedId());
    const QString text = Edit1->text().trimmed();
    bool isCode = false;
    const qlonglong code = text.toLongLong(&isCode);
    if (by == SearchBy::SupplierCode && !isCode) {
        showRows({});
        ShowMessageDialog(QStringLiteral("|     Informar um dado valido...      |"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        Edit1->setFocus();
        return;
    }
    std::vector<payables::Title> rows;
    const bool done = guarded(QStringLiteral("Não foi possível localizar as duplicatas."), [&] {
        switch (by) {
        case SearchBy::Number:
            rows = payables::searchByNumber(m_ctx.main, text, status);
            break;
        case SearchBy::SupplierCode:
            rows = payables::searchBySupplier(m_ctx.main, code, status);
            break;
        case SearchBy::SupplierName:
            rows = payables::searchByName(m_ctx.main, text, status);
            break;
        }
    });
    showRows(done ? std::move(rows) : std::vector<payables::Title>{});
    if (!m_rows.empty())
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TFormBusDupX::showRows(std::vector<payables::Title> rows)
{
    m_rows = std::move(rows);
    m_model->removeRows(0, m_model->rowCount());
    for (const payables::Title& r : m_rows) {
        QList<QStandardItem*> items;
        items << new QStandardItem(r.duplicata) << new QStandardItem(r.codigo ? QString::number(*r.codigo) : QString())
              << new QStandardItem(r.nome) << new QStandardItem(titleDay(r.emissao))
              << new QStandardItem(titleDay(r.vencimento)) << new QStandardItem(money(r.valor));
        for (int c : {1, 5})
            items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
    fitTitleGrid(DBGrid1, 2);
    if (!m_rows.empty())
        DBGrid1->selectRow(0);
}

std::optional<QString> TFormBusDupX::picked() const
{
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    if (m_rows.empty() || row >= int(m_rows.size()))
        return std::nullopt;
    return m_rows[size_t(row)].duplicata;
}

#include "finance/UnitBusDup.h"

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

using namespace receivablelookups;

std::optional<QString> pickReceivable(const WindowContext& ctx, QWidget* parent)
{
    TFormBusDup form(ctx, parent);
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

} // namespace

TFormBusDup::TFormBusDup(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Localiza Duplicatas"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormBusDup"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(content()), "Edit1");
    makeUpperCase(Edit1);
    Edit1->setMaxLength(50);
    auto* caption = new QLabel(QStringLiteral("&Localizar"), content());
    caption->setBuddy(Edit1);
    top->addWidget(caption);
    top->addWidget(Edit1, 1);
    m_filtrar = houseButton("BtnFiltrar", QStringLiteral("&Filtrar"));
    top->addWidget(m_filtrar);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    m_filterType = new QButtonGroup(this);
    RadioGroup1 = named(radioGroup(QStringLiteral("| Tipo de Filtro |"),
                                   {QStringLiteral("0-Duplicata"), QStringLiteral("1-Cod. Cliente"),
                                    QStringLiteral("2-Nome do cliente")},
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

    m_model = new QStandardItemModel(0, 8, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                        QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"),
                                        QStringLiteral("BAIXA"), QStringLiteral("VALOR"), QStringLiteral("JUROS")});
    DBGrid1 = titleGrid(m_model, 2, content());
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    bottom->addWidget(back);
    layout->addLayout(bottom);

    resize(860, 520);
    chainTabOrder({Edit1, m_filtrar, m_filterType->button(0), m_filterType->button(1), m_filterType->button(2),
                   m_status->button(0), m_status->button(1), m_status->button(2), DBGrid1, back});

    connect(Edit1, &QLineEdit::returnPressed, m_filtrar, [this] { m_filtrar->setFocus(Qt::TabFocusReason); });
    connect(m_filtrar, &QPushButton::clicked, this, &TFormBusDup::Filtrar);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);

    // Whatever the window was left with, it opens on open titles by number, empty.
    m_filterType->button(0)->setChecked(true);
    m_status->button(0)->setChecked(true);
}

void TFormBusDup::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
}

bool TFormBusDup::eventFilter(QObject* watched, QEvent* event)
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

void TFormBusDup::Filtrar()
{
    const auto by = SearchBy(m_filterType->checkedId());
    const auto status = SearchStatus(m_status->checkedId());
    const QString text = Edit1->text().trimmed();
    // An empty code is no customer's: it is refused with the letters.
    const std::optional<int> code = text.isEmpty() ? std::nullopt : typedCustomerCode(text);
    if (by == SearchBy::CustomerCode && !code) {
        showRows({});
        refuse(Edit1, kCustomerCodeRefusal);
        return;
    }
    std::vector<TitleRow> rows;
    const bool done = guarded(QStringLiteral("Não foi possível localizar as duplicatas."), [&] {
        switch (by) {
        case SearchBy::Number:
            rows = searchByNumber(m_ctx.main, text, status);
            break;
        case SearchBy::CustomerCode:
            rows = searchByCustomer(m_ctx.main, *code, status);
            break;
        case SearchBy::CustomerName:
            rows = searchByName(m_ctx.main, text, status);
            break;
        }
    });
    showRows(done ? std::move(rows) : std::vector<TitleRow>{});
    if (!m_rows.empty())
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TFormBusDup::showRows(std::vector<TitleRow> rows)
{
    m_rows = std::move(rows);
    m_model->removeRows(0, m_model->rowCount());
    for (const TitleRow& r : m_rows) {
        QList<QStandardItem*> items;
        items << new QStandardItem(r.duplicata) << new QStandardItem(QString::number(r.codigo))
              << new QStandardItem(r.nome) << new QStandardItem(titleDay(r.emissao))
              << new QStandardItem(titleDay(r.vencimento)) << new QStandardItem(titleDay(r.baixa))
              << new QStandardItem(formatNumber(QStringLiteral("0.00"), r.valor))
              << new QStandardItem(formatNumber(QStringLiteral("0.00"), r.juros));
        for (int c : {1, 6, 7})
            items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
    fitTitleGrid(DBGrid1, 2);
    if (!m_rows.empty())
        DBGrid1->selectRow(0);
}

std::optional<QString> TFormBusDup::picked() const
{
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    if (m_rows.empty() || row >= int(m_rows.size()))
        return std::nullopt;
    return m_rows[size_t(row)].duplicata;
}

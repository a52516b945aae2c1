#include "registers/UnitTPagar.h"

#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/RowGrid.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using incominginvoice::Title;

std::vector<Title> TFormTPagar::run(const std::vector<Title>& titles, const QString& party, fb::Connection& main,
                                     QWidget* parent)
{
    TFormTPagar form(titles, main, parent, party);
    form.exec();
    return form.titles();
}

TFormTPagar::TFormTPagar(const std::vector<Title>& titles, fb::Connection& main, QWidget* parent, const QString& party)
    : HouseDialog(QStringLiteral("Contas a Pagar"), parent), m_db(main), m_titles(titles), m_party(party)
{
    setObjectName(QStringLiteral("FormTPagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);

    auto* fields = new QGridLayout;
    m_title = named(new QLineEdit(content()), "EditTitulo");
    makeTextField(m_title, incominginvoice::kTitleLength);
    makeUpperCase(m_title);
    m_due = named(new QLineEdit(content()), "EditVencimento");
    makeDateField(m_due);
    m_value = named(new QLineEdit(content()), "EditValor");
    addRow(fields, 0, 0, QStringLiteral("Titulo"), m_title);
    addRow(fields, 0, 2, QStringLiteral("Vencimento"), m_due);
    addRow(fields, 0, 4, QStringLiteral("Valor"), m_value);
    layout->addLayout(fields);

    m_grid = named(new RowGrid({{QStringLiteral("TITULO"), 150},
                                {QStringLiteral("VENCIMENTO"), 120},
                                {QStringLiteral("VALOR"), 0, true}},
                               content()),
                   "DBGrid1");
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* confirm = houseButton("BitBtn1", QStringLiteral("&Confirmar"));
    auto* remove = houseButton("BitBtn2", QStringLiteral("&Excluir"));
    auto* back = houseButton("BitBtn3", QStringLiteral("&Retornar"));
    m_total = named(new QLabel(content()), "LabelTotal");
    m_total->setMinimumWidth(110);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::StyledPanel);
    for (QPushButton* b : {confirm, remove, back})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total"), content()));
    bottom->addWidget(m_total);
    layout->addLayout(bottom);
    chainTabOrder({m_title, m_due, m_value, confirm, remove, back, m_grid});

    connect(confirm, &QPushButton::clicked, this, &TFormTPagar::confirm);
    connect(remove, &QPushButton::clicked, this, &TFormTPagar::remove);
    // A row is picked by the arrows and Enter, then "Excluir" asks about it.
    connect(m_grid, &RowGrid::rowEntered, remove, [remove] { remove->setFocus(Qt::OtherFocusReason); });
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    refill();
    resize(560, 400);
}

void TFormTPagar::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_title->setFocus();
}

void TFormTPagar::refill()
{
    std::vector<QStringList> rows;
    for (const Title& t : m_titles)
        rows.push_back({t.titulo, t.vencimento.toString(QStringLiteral("dd/MM/yy")), t.valor.format(2)});
    m_grid->showRows(rows);
    // The highlight is where the arrows start from, never on no row.
    if (!m_titles.empty())
        m_grid->setCurrentRow(std::clamp(m_grid->currentRow(), 0, int(m_titles.size()) - 1));
    m_total->setText(incominginvoice::totalOf(m_titles).format(2));
}

void TFormTPagar::confirm()
{
    QString typed;
    if (!readText(m_title, QStringLiteral("Titulo"), incominginvoice::kTitleLength, typed))
        return;
    const QString title = incominginvoice::titleOf(typed);
    if (title.isEmpty())
        return m_title->setFocus();
    bool taken = std::any_of(m_titles.begin(), m_titles.end(), [&](const Title& t) { return t.titulo == title; });
    if (!taken && !guarded(QStringLiteral("Não foi possível verificar o título."),
                           [&] { taken = incominginvoice::titleTaken(m_db, title); }))
        return;
    if (taken) {
        refuse(m_title, incominginvoice::kTitleTaken);
        return;
    }
    std::optional<QDate> due;
    Currency value;
    if (!readDate(m_due, QStringLiteral("O Vencimento"), due) || !readNumber(m_value, QStringLiteral("Valor"), value))
        return;
    if (!due) {
        refuse(m_due, incominginvoice::kTitleError);
        return;
    }
    if (value.isZero() || value.isNegative()) {
        refuse(m_value, incominginvoice::kTitleError);
        return;
    }
    m_titles.push_back({title, *due, value});
    refill();
    m_title->clear();
    m_due->clear();
    m_value->clear();
    m_title->setFocus();
}

void TFormTPagar::remove()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_titles.size()))
        return;
    if (!AskDefaultNo(incominginvoice::deleteQuestion(m_titles[size_t(row)], m_party), QStringLiteral("ATENÇÃO"), this))
        return;
    m_titles.erase(m_titles.begin() + row);
    refill();
    m_grid->setFocus();
}

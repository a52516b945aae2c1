#include "pos/PriceLookupPanel.h"

#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "pos/FaturaShared.h"
#include "pos/PriceLookup.h"
#include "pos/SaleDesk.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace fatura;

namespace pos {

PriceLookupPanel::PriceLookupPanel(const fb::ConnectionSettings& settings, QWidget* parent)
    : OverlayPanel(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("Panel6"));
    setFrameShape(QFrame::Box);
    auto* prices = new QGridLayout(this);
    prices->addWidget(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), this), 0, 0);
    auto* close6 = named(new QPushButton(QStringLiteral("X"), this), QStringLiteral("BtFecha6"));
    close6->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // a corner box, not half the panel
    prices->addWidget(close6, 0, 1, Qt::AlignRight);
    prices->addWidget(new QLabel(QStringLiteral("Nome ou Codigo do Produto"), this), 1, 0, 1, 2);
    m_text = named(new QLineEdit(this), QStringLiteral("Edit7"));
    prices->addWidget(m_text, 2, 0, 1, 2);
    m_grid = named(new QTableWidget(0, 3, this), QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    // Code and price as wide as they read, the name takes the rest on one line.
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    prices->addWidget(m_grid, 3, 0, 1, 2);
    m_error = named(new QLabel(this), QStringLiteral("Label6Erro"));
    prices->addWidget(m_error, 4, 0, 1, 2);
    m_close = named(new QPushButton(QStringLiteral("Fechar"), this), QStringLiteral("BtFechar6"));
    prices->addWidget(m_close, 5, 1);
    resize(620, 360);
    hide();
    connect(m_text, &QLineEdit::textChanged, this, &PriceLookupPanel::textChanged);
    connect(m_text, &QLineEdit::returnPressed, this, [this] { m_close->setFocus(); });
    for (QPushButton* b : {m_close, close6})
        connect(b, &QPushButton::clicked, this, [this] {
            m_awaited = 0; // an answer still coming is for nobody
            hide();
            emit closed();
        });
}

void PriceLookupPanel::open(QWidget* over)
{
    m_text->clear();
    // Nothing of the last look-up stays in sight while the first page comes.
    m_grid->setRowCount(0);
    m_error->clear();
    textChanged(QString());
    CenterPanel(over, this);
    raise();
    show();
    m_text->setFocus();
}

void PriceLookupPanel::close()
{
    m_close->click();
}

void PriceLookupPanel::textChanged(const QString& text)
{
    // Up to three statements that may each read the whole catalogue: a text
    // typed meanwhile replaces the one waiting.
    if (!m_search) {
        m_search = new BackgroundSearch(m_settings, this);
        m_search->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            answered(ticket, priceLookupRows(rows), error);
        };
    }
    m_awaited = ++m_ticket;
    m_search->submit(m_awaited, SaleDesk::priceSearch(text));
}

void PriceLookupPanel::answered(int ticket, const std::vector<PriceLookupRow>& rows,
                                const std::optional<QString>& error)
{
    // An answer to a text typed over since, to a closed panel or to a screen gone, is of no use.
    if (ticket != m_awaited || m_stopped)
        return;
    m_awaited = 0;
    m_grid->setRowCount(0);
    m_error->clear();
    if (error) {
        // Shown in the panel: a message window on every keystroke would stop the typing.
        m_error->setText(QStringLiteral("Erro na consulta: ") + *error);
        return;
    }
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(rows[i].codigo));
        m_grid->setItem(i, 1, new QTableWidgetItem(rows[i].nome));
        auto* value = new QTableWidgetItem(money2(rows[i].valor));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(i, 2, value);
    }
}

} // namespace pos

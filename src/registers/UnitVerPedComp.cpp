/*
 * Lists the pending purchase orders in a modal grid and returns the number of the highlighted one.
 * The constructor reads the orders into m_orders and fills the grid in the same sequence, so a
 * grid row number is also an index into that vector. highlighted depends on this match when run
 * asks for the answer after exec. Keys typed in the grid pass through eventFilter, which closes
 * the dialog on most of them.
 */
#include "registers/UnitVerPedComp.h"

#include "platform/firebird/Connection.h"
#include "platform/widgets/RowGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<int> TFormVerPedComp::run(fb::Connection& main, int current, QWidget* parent)
{
    TFormVerPedComp form(main, current, parent);
    form.exec();
    return form.highlighted();
}

TFormVerPedComp::TFormVerPedComp(fb::Connection& main, int current, QWidget* parent)
    : HouseDialog(QStringLiteral("Pedidos Pendentes"), parent)
{
    setObjectName(QStringLiteral("FormVerPedComp"));
    setWindowTitle(QStringLiteral(".: Ver pedidos pententes (Compras) :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);
    m_grid = named(new RowGrid({{QStringLiteral("CODIGO"), 80},
                                {QStringLiteral("DATA"), 90},
                                {QStringLiteral("FORNECEDOR"), 240},
                                {QStringLiteral("OBS")}},
                               content()),
                   "DBGrid1");
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    auto* bar = new QHBoxLayout;
    auto* back = houseButton("BitBtn1", QStringLiteral("&Retornar"));
    bar->addStretch(1);
    bar->addWidget(back);
    layout->addLayout(bar);
    chainTabOrder({m_grid, back});
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &RowGrid::rowEntered, this, &QDialog::accept);

    // A failed read leaves m_orders empty; the code below then adds no rows and highlighted
    // returns nothing.
    guarded(QStringLiteral("Não foi possível ler os pedidos pendentes."), [&] { m_orders = purchaseorders::pending(main); });
    std::vector<QStringList> rows;
    // Stays 0 when the caller's order is no longer pending, so the first row is highlighted
    // instead.
    int at = 0;
    for (int i = 0; i < int(m_orders.size()); ++i) {
        const purchaseorders::Order& o = m_orders[size_t(i)];
        rows.push_back({QString::number(o.codigo), o.data ? o.data->toString(QStringLiteral("dd/MM/yy")) : QString(),
                        o.supplierName.trimmed(), o.obs.trimmed()});
        if (o.codigo == current)
            at = i;
    }
    m_grid->showRows(rows);
    if (!m_orders.empty())
        m_grid->setCurrentRow(at);
    resize(640, 420);
}

void TFormVerPedComp::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    // The event filter watches the grid alone, so typing closes the list at once only if the grid
    // has the focus.
    m_grid->setFocus();
}

std::optional<int> TFormVerPedComp::highlighted() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_orders.size()))
        return std::nullopt;
    return m_orders[size_t(row)].codigo;
}

// Goes straight to QDialog, skipping the reject of HouseDialog. run does not look at the dialog's
// result, so rejecting gives the same answer as accepting.
void TFormVerPedComp::reject()
{
    // Nothing typed here to lose: Esc closes at once, with the order highlighted.
    QDialog::reject();
}

bool TFormVerPedComp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow and page keys carry no text, so they fall through and move the highlight. A letter
        // or a space is printable and closes the list. Enter and Esc yield control characters at
        // best, which is why they are tested by key code.
        const bool character = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (character || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

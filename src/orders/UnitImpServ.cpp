/*
 * Lets the user pick a service order and print it. The current row of the grid copies its code
 * into the number field, and print() works from that field alone, so a typed number prints without
 * its row being chosen. Changing the order or searching reloads the grid through loadList(), which
 * also refreshes the field. Database work runs inside guarded() with a message for failure. For
 * printing, the stage, technician and totals are collected here and passed to
 * impord::printOrder(), which reads the rest.
 */
#include "orders/UnitImpServ.h"

#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/UnitBusca.h"
#include "kit/uMensInput.h"
#include "orders/ServiceOrderChooser.h"
#include "orders/ServiceOrderItems.h"
#include "orders/ServiceOrders.h"
#include "orders/UnitImpOrd.h"
#include "platform/widgets/RowGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ch = serviceorderchooser;

namespace {

const QString kNotFound = QStringLiteral("Ordem de servico nao encontrada.");

// A whole number above 0, blanks around it aside; nothing for any other text.
std::optional<int> orderNumber(const QString& typed)
{
    // Nine digits at most, so toInt() cannot overflow: 999999999 fits an int, and a tenth digit is
    // refused. "000" passes the pattern, which is why the value is also tested against 0.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch() || t.toInt() <= 0)
        return std::nullopt;
    return t.toInt();
}

} // namespace

void TFormImpServ::run(const WindowContext& ctx, QWidget* parent)
{
    TFormImpServ form(ctx, parent);
    form.exec();
}

TFormImpServ::TFormImpServ(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("IMPRIMIR ORDEM SERVICOS"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormImpServ"));
    setWindowTitle(QStringLiteral(".: Imprimir Ordem de Serviços :."));
    auto* layout = new QHBoxLayout(content());

    auto* left = new QVBoxLayout;
    auto* orderBox = named(new QGroupBox(QStringLiteral("| Ordem de Exibição |"), content()), "RadioGroup1");
    auto* orderRow = new QHBoxLayout(orderBox);
    m_byNumber = named(new QRadioButton(QStringLiteral("Ordenar por &número ord serviço"), orderBox), "RadioNumero");
    m_byCustomer = named(new QRadioButton(QStringLiteral("Ordenar por nome do &cliente"), orderBox), "RadioCliente");
    // Set before the toggled signals are connected, so this initial choice does not load the list.
    m_byNumber->setChecked(true);
    orderRow->addWidget(m_byNumber);
    orderRow->addWidget(m_byCustomer);
    choiceGroup({m_byNumber, m_byCustomer}, orderBox);
    left->addWidget(orderBox);

    m_model = new SearchRowsModel(this);
    m_model->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Ord Serv"), 8, SearchColumn::Number},
                         {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 40},
                         {QStringLiteral("EQUIPAMENTO"), QStringLiteral("EQUIPAMENTO"), 20}});
    m_grid = named(new RowGrid(m_model, content()), "DBGrid1");
    m_grid->setColumnWidth(0, 80);
    m_grid->setColumnWidth(1, 260);
    m_grid->setMinimumSize(460, 260);
    left->addWidget(m_grid, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Ordem de Serviço"), content());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    right->addWidget(title);
    auto* numberRow = new QHBoxLayout;
    auto* numberCaption = new QLabel(QStringLiteral("Nú&mero"), content());
    m_number = named(new QLineEdit(content()), "Edit1");
    fieldrules::makeDigitsField(m_number);
    numberCaption->setBuddy(m_number);
    m_search = houseButton("BtnLocalizar", QStringLiteral("&Localizar"), QStringLiteral("Localizar uma ordem pelo número"));
    numberRow->addWidget(numberCaption);
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(m_search);
    right->addLayout(numberRow);
    m_print = houseButton("BtnGerar", QStringLiteral("&GERAR RELATÓRIO"));
    m_back = houseButton("BtnVoltar", QStringLiteral("&VOLTAR"), QStringLiteral("Esc"));
    right->addWidget(m_print);
    right->addWidget(m_back);
    right->addStretch();
    layout->addLayout(right);

    // One switch toggles both buttons, one off and one on. Acting on the one turned on alone loads
    // the list once.
    const auto reorder = [this](bool on) {
        if (on)
            loadList(0, QStringLiteral("Nao foi possivel ordenar as ordens de servico."));
    };
    connect(m_byNumber, &QRadioButton::toggled, this, reorder);
    connect(m_byCustomer, &QRadioButton::toggled, this, reorder);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followRow(); });
    // A double click prepares the order without printing it. The field is filled again because a
    // number may have been typed over it while the row stayed the same, and then no row change is
    // signalled.
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        followRow();
        m_print->setFocus();
    });
    connect(m_search, &QPushButton::clicked, this, &TFormImpServ::search);
    connect(m_print, &QPushButton::clicked, this, &TFormImpServ::print);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);

    chainTabOrder({m_byNumber, m_byCustomer, m_grid, m_number, m_search, m_print, m_back});
    resize(860, 460);
    // Comes last because loading writes to the grid and the number field, which must exist by
    // then.
    loadList(0, QStringLiteral("Nao foi possivel ler as ordens de servico."));
}

void TFormImpServ::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    m_grid->setFocus();
}

// Callers pass 0 when they seek no particular order. False means the read failed, and the rows
// already shown stay, since the new ones are gathered apart and reach the model only on success.
// An empty result is still true; search() tells it by the row count.
bool TFormImpServ::loadList(int number, const QString& failure)
{
    const ch::Order order = m_byCustomer->isChecked() ? ch::Order::ByCustomer : ch::Order::ByNumber;
    fb::Rows rows;
    if (!guarded(failure, [&] { rows = ch::list(m_ctx.main, number, order); }))
        return false;
    m_model->setRows(std::move(rows));
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    // Called outright because an empty list has no row to select, and the number left from the
    // previous list has to be cleared.
    followRow();
    return true;
}

void TFormImpServ::followRow()
{
    // With no current row the index is invalid and row() is -1, which empties the field.
    const int row = m_grid->currentIndex().row();
    m_number->setText(row >= 0 ? m_model->text(row, QStringLiteral("CODIGO")) : QString());
}

void TFormImpServ::search()
{
    const QString answer = ShowInputDialog(QStringLiteral("Localizar ordem de servico"),
                                           QStringLiteral("Informe o numero da ordem:"), m_number->text().trimmed(), this);
    // A blank answer ends the search without a message and leaves the list and the field as they
    // were.
    if (answer.trimmed().isEmpty())
        return;
    const std::optional<int> number = orderNumber(answer);
    if (!number) {
        refuse(m_number, QStringLiteral("Informe um numero de ordem valido."));
        return;
    }
    if (!loadList(*number, QStringLiteral("Nao foi possivel localizar a ordem de servico.")))
        return;
    // The search has already replaced the list with no rows, so the full list is loaded again
    // after the message; the number field then shows its first order.
    if (m_model->rowCount() == 0) {
        ShowMessage(MessageKind::Information, kNotFound, this);
        loadList(0, QStringLiteral("Nao foi possivel localizar a ordem de servico."));
    }
}

void TFormImpServ::print()
{
    // Checked again although the field takes digits, because it can still be empty, zero or too
    // long.
    const std::optional<int> number = orderNumber(m_number->text());
    if (!number) {
        refuse(m_number, QStringLiteral("Informe uma ordem de servico valida."));
        return;
    }
    // From here on there must be no early return, or the button would stay disabled; the last line
    // of the method turns it on again.
    m_print->setEnabled(false);
    const FailureText failure(QStringLiteral("Nao foi possivel imprimir a ordem de servico."));
    std::optional<serviceorders::PrintRequest> request;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Leaving the lambda early for a missing order is not a failure: read is true and request
    // stays empty, which is what brings up the not-found message below.
    const bool read = guarded(failure, [&] {
        const std::optional<serviceorders::OrderRow> order = serviceorders::readOrder(m_ctx.main, *number);
        if (!order)
            return;
        // Only the two totals are kept from this read; printOrder() reads the lines itself.
        const serviceorderitems::Items items = serviceorderitems::itemsAndTotals(m_ctx.main, *number);
        request.emplace();
        request->number = *number;
        request->stageText = serviceorders::stage(order->status).numberedPlain;
        request->technicianText = serviceorders::technicianNumbered(m_ctx.main, order->tecnico);
        request->servicesTotal = items.servicesTotal;
        request->partsTotal = items.partsTotal;
    });
    // Restored before any message or the preview opens, so that neither is shown under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (read && !request)
        ShowMessage(MessageKind::Information, kNotFound, this);
    else if (request)
        guarded(failure, [&] { impord::printOrder(*request, m_ctx, this); });
    m_print->setEnabled(true);
}

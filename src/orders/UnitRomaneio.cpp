/*
 * Gathers orders by number into a list and previews one production document made from their merged
 * lines. The vector m_orders is the state that everything shares: confirming appends to it,
 * removing erases from it, and the grid is redrawn from it after either change. Printing reads the
 * lines of the listed orders from the database, merges them, builds the body and opens the
 * preview. It leaves the list as it was, so more orders can be added and the document previewed
 * again.
 */
#include "orders/UnitRomaneio.h"

#include "kit/DocumentPrint.h"
#include "kit/FieldRules.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/RowGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kInvalid = QStringLiteral("Informe um número de pedido válido.");
const QString kTwice = QStringLiteral("Este pedido já foi incluído no romaneio.");
const QString kNotFound = QStringLiteral("Pedido não localizado.");
const QString kEmpty = QStringLiteral("Inclua pelo menos um pedido no romaneio.");
// A prefix, unlike the sentences above: the reason is appended to it, hence the trailing space.
const QString kFailed = QStringLiteral("Erro ao gerar relatório: ");

} // namespace

void TFormRomanio::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRomanio form(ctx, parent);
    form.exec();
}

TFormRomanio::TFormRomanio(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("ROMANEIO PARA PRODUÇÃO"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormRomanio"));
    setWindowTitle(QStringLiteral("Romaneio para Produção"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);

    auto* top = new QHBoxLayout;
    auto* numberBox = new QVBoxLayout;
    numberBox->addWidget(new QLabel(QStringLiteral("NÚMERO DO PEDIDO"), content()));
    EditPedido = named(new QLineEdit(content()), "EditPedido");
    fieldrules::makeDigitsField(EditPedido);
    EditPedido->setFixedWidth(140);
    // Without this the key presses of the number field would not reach eventFilter, and Enter
    // would not add the order.
    EditPedido->installEventFilter(this);
    numberBox->addWidget(EditPedido);
    top->addLayout(numberBox);
    BtConfirmar = houseButton("BtConfirmar", QStringLiteral("CONFIRMAR"), QStringLiteral("Incluir o pedido no romaneio"));
    BtExcluir = houseButton("BtExcluir", QStringLiteral("EXCLUIR PEDIDO"), QStringLiteral("Tirar o pedido marcado do romaneio"));
    top->addWidget(BtConfirmar, 0, Qt::AlignBottom);
    top->addWidget(BtExcluir, 0, Qt::AlignBottom);
    top->addStretch();
    layout->addLayout(top);

    GridPedidos = named(new RowGrid({{QStringLiteral("Pedido"), 90}, {QStringLiteral("Cliente")}}, content()),
                        "GridPedidos");
    GridPedidos->setMinimumSize(520, 240);
    layout->addWidget(GridPedidos);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    BtImprimir = houseButton("BtImprimir", QStringLiteral("IMPRIMIR"), QStringLiteral("Visualizar o romaneio"));
    BtVoltar = houseButton("BtVoltar", QStringLiteral("VOLTAR"), QStringLiteral("Fechar a janela"));
    bottom->addWidget(BtImprimir);
    bottom->addWidget(BtVoltar);
    layout->addLayout(bottom);

    connect(BtConfirmar, &QPushButton::clicked, this, &TFormRomanio::confirm);
    connect(BtExcluir, &QPushButton::clicked, this, &TFormRomanio::removeOrder);
    connect(BtImprimir, &QPushButton::clicked, this, &TFormRomanio::print);
    connect(BtVoltar, &QPushButton::clicked, this, &QDialog::reject);
    chainTabOrder({EditPedido, BtConfirmar, BtExcluir, GridPedidos, BtImprimir, BtVoltar});
}

void TFormRomanio::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    EditPedido->setFocus();
}

// Enter in the number adds it at once, so quote after quote is typed without leaving the field.
bool TFormRomanio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditPedido && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's. Returning true
        // consumes the press, so the dialog's own Enter handling does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

void TFormRomanio::say(const QString& message)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Adds the typed order through three gates: a valid number, not yet listed, found in the database.
// The field is cleared only on success, so a refused number stays there to be corrected, and every
// path returns the focus to it.
void TFormRomanio::confirm()
{
    bool ok = false;
    const int n = EditPedido->text().trimmed().toInt(&ok);
    // Empty text and numbers above 2147483647 fail the conversion; 0 converts but is refused by
    // the second test.
    if (!ok || n <= 0) {
        say(kInvalid);
        EditPedido->setFocus();
        return;
    }
    // Checked before the database is read. The text is left selected, so the next number typed
    // replaces it.
    for (const packinglist::Order& o : m_orders)
        if (o.pedido == n) {
            say(kTwice);
            EditPedido->setFocus();
            EditPedido->selectAll();
            return;
        }
    std::optional<packinglist::Order> found;
    // Two outcomes are kept apart here: a false result means the read itself failed, while a
    // successful read with an empty optional means there is no such order.
    if (!guarded(QStringLiteral("O pedido não foi lido."), [&] { found = packinglist::findOrder(m_ctx.main, n); })) {
        EditPedido->setFocus();
        return;
    }
    if (found) {
        m_orders.push_back(*found);
        refreshGrid();
        // The new order is the last row: with three orders listed, that is row 2.
        GridPedidos->selectRow(int(m_orders.size()) - 1);
        EditPedido->clear();
    } else {
        say(kNotFound);
    }
    EditPedido->setFocus();
}

// Grid row i shows m_orders[i]. removeOrder uses the current row as an index into the vector, so
// the rows must keep the vector's order.
void TFormRomanio::refreshGrid()
{
    std::vector<QStringList> rows;
    for (const packinglist::Order& o : m_orders)
        rows.push_back({QString::number(o.pedido), o.cliente});
    GridPedidos->showRows(rows);
}

void TFormRomanio::removeOrder()
{
    const int row = GridPedidos->currentRow();
    // Covers a grid with no current row as well, before the number is used as an index.
    if (row < 0 || row >= int(m_orders.size()))
        return;
    // The question names the order and its customer, so the row meant is the row asked about.
    const packinglist::Order& o = m_orders[size_t(row)];
    // Order 120 for customer Ana is named "120 - Ana"; without a customer it is just "120". The
    // text is built before the erase, which invalidates the reference o.
    const QString named = o.cliente.isEmpty() ? QString::number(o.pedido)
                                              : QStringLiteral("%1 - %2").arg(o.pedido).arg(o.cliente);
    if (!AskDefaultNo(QStringLiteral("Excluir o pedido %1 do romaneio?").arg(named), QStringLiteral("ATENÇÃO"), this))
        return;
    m_orders.erase(m_orders.begin() + row);
    refreshGrid();
    // Selects the order that moved into the gap, or the new last one. Removing row 2 of three
    // gives min(2, 1) = 1; removing row 0 keeps row 0. An emptied list has no row to select.
    if (!m_orders.empty())
        GridPedidos->selectRow(std::min(row, int(m_orders.size()) - 1));
}

void TFormRomanio::print()
{
    if (m_orders.empty()) {
        say(kEmpty);
        EditPedido->setFocus();
        return;
    }
    // Reading the lines, fetching titles and company, and building the report all happen inside
    // the try, so a standard exception from any step becomes one message. Failures the preview
    // reports through its callback get the same prefix.
    try {
        const std::vector<packinglist::Item> items = packinglist::merge(packinglist::linesOf(m_ctx.main, m_orders));
        const packinglist::Body body = packinglist::body(
            items, m_orders, [&](const QString& code) { return packinglist::gridTitles(m_ctx.main, code); });
        const auto form = packinglist::report(body, docprint::company(m_ctx).empresa, m_clock);
        report::previewReport(*form, this,
                              {report::ExportFormat::Pdf, report::ExportFormat::Html, report::ExportFormat::Rtf,
                               report::ExportFormat::Xlsx},
                              report::ExportFormat::Pdf, [this](const QString& why) { say(kFailed + why); });
    } catch (const std::exception& e) {
        say(kFailed + errorText(e));
    }
    // Reached after a preview and after a failure alike; only the empty list returns earlier, with
    // the focus on the number field.
    BtImprimir->setFocus();
}

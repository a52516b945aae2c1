/*
 * Runs a modal window over the open quotes, where one is billed by the number in the box or
 * deleted by its highlighted row. run shows the form and returns its result, which holds a billed
 * order only after a successful billing. Grid rows and m_quotes share the same indexes: reload
 * fills both together, and rowChanged and deleteQuote look quotes up by the current row. Database
 * calls go through guarded, and bill uses its return value to tell whether the call ran to the
 * end.
 */
#include "pos/UnitOrca.h"

#include "kit/FieldRules.h"
#include "kit/uMensagem.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// Enough for any store's open quotes; the newest come first.
constexpr int kListed = 500;

// Passed to guarded as a function and not as fixed text, so the reason can follow the sentence.
QString deleteFailure(const QString& why)
{
    return QStringLiteral("Não foi possível excluir o orçamento: ") + why;
}

} // namespace

TFormOrca::Result TFormOrca::run(const WindowContext& ctx, const Input& input, QWidget* parent)
{
    TFormOrca form(ctx, input, parent);
    form.exec();
    // This is the class's own result(), which hides QDialog's integer one. It is copied out before
    // the form is destroyed; leaving by F5 returns it with no billed order.
    return form.result();
}

// The context is kept by reference and the sale as a pointer, so both must outlive the dialog.
TFormOrca::TFormOrca(const WindowContext& ctx, const Input& input, QWidget* parent)
    : HouseDialog(QStringLiteral("Arquivo de Orçamentos"), parent), m_ctx(ctx), m_input(input)
{
    setObjectName(QStringLiteral("FormOrca"));
    setWindowTitle(QStringLiteral("Arquivos de Orçamentos"));

    auto* grid = new QGridLayout(content());
    auto* numberLabel = new QLabel(QStringLiteral("Orçamento N."), content());
    DBEdit4 = named(new QLineEdit(content()), "DBEdit4");
    fieldrules::makeDigitsField(DBEdit4);
    DBEdit4->setToolTip(QStringLiteral("Infome o Numero do Orçamento ou selecione na tela abaixo"));
    numberLabel->setBuddy(DBEdit4);
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(DBEdit4, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Infome o Numero do Orçamento ou selecione na tela abaixo"), content()),
                    0, 2);
    grid->setColumnStretch(2, 1);

    DBGrid1 = named(new QTableWidget(0, 4, content()), "DBGrid1");
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Orça Num"), QStringLiteral("CLIENTE"), QStringLiteral("DATA"), QStringLiteral("VENDEDOR")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the line above, which sets the mode of all the columns and would undo this
    // one.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->addWidget(DBGrid1, 1, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    BtFaturar = houseButton("BtFaturar", QStringLiteral("[F7]-Faturar Orçamento"));
    BtExcluir = houseButton("BtExcluir", QStringLiteral("[F3]-Exc Orçamento"));
    BtRetornar = houseButton("BtRetornar", QStringLiteral("[F5]-Retornar"));
    for (QPushButton* b : {BtFaturar, BtExcluir, BtRetornar})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 3);
    chainTabOrder({DBEdit4, DBGrid1, BtFaturar, BtExcluir, BtRetornar});

    connect(BtFaturar, &QPushButton::clicked, this, &TFormOrca::bill);
    connect(BtExcluir, &QPushButton::clicked, this, &TFormOrca::deleteQuote);
    connect(BtRetornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TFormOrca::rowChanged);

    resize(760, 460);
    reload();
    // The box already holds the first quote's number from reload. Selecting it lets typing replace
    // it.
    DBEdit4->setFocus();
    DBEdit4->selectAll();
}

void TFormOrca::reload(std::int64_t keep, int fallbackRow)
{
    // Emptied before the read, so a failed read shows an empty list and not rows that may no
    // longer be open.
    m_quotes.clear();
    guarded(QStringLiteral("Não foi possível listar os orçamentos."),
            [&] { m_quotes = orderbilling::openQuotes(m_ctx.main, kListed); });
    // Without this, setting the rows and the current cell would call rowChanged while the grid is
    // only partly filled.
    const QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(int(m_quotes.size()));
    // With 5 quotes left, a fallback of 5 becomes 4 and -1 becomes 0. The inner max keeps the
    // upper limit at 0 for an empty list, as std::clamp needs limits in order.
    int current = std::clamp(fallbackRow, 0, std::max(0, int(m_quotes.size()) - 1));
    for (int i = 0; i < int(m_quotes.size()); ++i) {
        const orderbilling::OpenQuote& q = m_quotes[size_t(i)];
        // Zero stands for no quote to keep, and the fallback row then decides.
        if (keep != 0 && q.id == keep)
            current = i;
        auto* number = new QTableWidgetItem(QString::number(q.id));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(i, 0, number);
        // Cut for display only; the delete question and the delete itself use the full name from
        // m_quotes.
        DBGrid1->setItem(i, 1, new QTableWidgetItem(q.cliente.left(30)));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(q.data.isValid() ? q.data.toString(QStringLiteral("dd/MM/yy"))
                                                                      : QString()));
        DBGrid1->setItem(i, 3, new QTableWidgetItem(q.vendedor ? QString::number(*q.vendedor) : QString()));
    }
    if (!m_quotes.empty())
        DBGrid1->setCurrentCell(current, 0);
    // Called by hand because the grid's signals are still blocked. On an empty list it also clears
    // the number box.
    rowChanged();
}

void TFormOrca::rowChanged()
{
    // The number box follows the highlighted row; a number typed over it is
    // the quote billed, header and lines alike.
    const int row = DBGrid1->currentRow();
    DBEdit4->setText(row >= 0 && row < int(m_quotes.size()) ? QString::number(m_quotes[size_t(row)].id) : QString());
}

void TFormOrca::bill()
{
    if (const QString r = fieldrules::refusal(DBEdit4, QStringLiteral("Orçamento N.")); !r.isEmpty()) {
        refuse(DBEdit4, r);
        DBEdit4->selectAll();
        return;
    }
    orderbilling::BilledOrder order;
    // Declared outside the lambda so that the reference below stays valid during the billing. Both
    // choices are const objects, so the caller's sale is read in place and not copied.
    const TabPedido none;
    const TabPedido& sale = m_input.sale ? *m_input.sale : none;
    const bool ran = guarded(QStringLiteral("O orçamento não foi faturado."), [&] {
        const std::optional<std::int64_t> number = fieldrules::wholeNumber(DBEdit4);
        // Writing the parsed number back drops leading zeros, so 00123 is looked up as 123. Text
        // that gives no number goes on as typed.
        order = orderbilling::billQuoteByNumber(m_ctx.main, number ? QString::number(*number) : DBEdit4->text(),
                                                m_input.openCashNumber,
                                                m_ctx.session.terminal, sale);
    });
    // The window stays open with the typed number, ready for another try.
    if (!ran) {
        DBEdit4->setFocus();
        return;
    }
    if (order.outcome == orderbilling::Outcome::Billed) {
        // Moved into the result before accept closes the window, since run reads it once exec
        // returns.
        m_result.billed = std::move(order);
        accept();
        return;
    }
    ShowMessageDialog(order.message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    // With the register closed no other quote could be billed either, so the window closes with an
    // empty result once the message has been read.
    if (order.outcome == orderbilling::Outcome::CashClosed) {
        reject();
        return;
    }
    // A quote billed meanwhile on another terminal leaves the list.
    if (order.outcome == orderbilling::Outcome::AlreadyBilled ||
        order.outcome == orderbilling::Outcome::BilledElsewhere)
        reload(0, DBGrid1->currentRow());
    // The box now holds the refused number or, after a reload, that of the row highlighted in its
    // place; it is selected so the next one can be typed over it.
    DBEdit4->setFocus();
    DBEdit4->selectAll();
}

void TFormOrca::deleteQuote()
{
    // Deleting goes by the highlighted row; a number typed in the box plays no part here.
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= int(m_quotes.size()))
        return;
    // A copy, so the question, the delete and the reload concern the same quote even though reload
    // empties the list.
    const orderbilling::OpenQuote chosen = m_quotes[size_t(row)];
    // A reflex Enter keeps the quote: the question opens on "NÃO".
    if (AskDefaultNo(orderbilling::deleteQuestion(chosen.id, chosen.cliente), QStringLiteral("ATENÇÃO"), this))
        guarded(&deleteFailure, [&] { orderbilling::deleteQuote(m_ctx.main, chosen.id, chosen.cliente); });
    // Refused, failed or kept, the highlight stays on the quote chosen; deleted,
    // on its place. Another quote is never highlighted by the reload alone.
    reload(chosen.id, row);
    DBGrid1->setFocus();
}

void TFormOrca::keyPressEvent(QKeyEvent* event)
{
    QPushButton* b = nullptr;
    // Only the bare keys count: Shift+F3 or Ctrl+F7 goes on to the base class.
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F7:
            b = BtFaturar;
            break;
        case Qt::Key_F3:
            b = BtExcluir;
            break;
        case Qt::Key_F5:
            b = BtRetornar;
            break;
        default:
            break;
        }
    }
    if (b) {
        event->accept();
        // click() takes the same path as the mouse and does nothing while the button is disabled.
        b->click();
        return;
    }
    HouseDialog::keyPressEvent(event);
}

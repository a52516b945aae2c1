// The credit close's instalment plan: computed from the down payment, the
// type of sale, the instalments and their interval; a due date edited by hand.
#include "pos/UnitFecVenPraz.h"
#include "pos/FecVenPrazShared.h"

#include "foundation/FieldRules.h"
#include "foundation/RegisterOpenings.h"
#include "foundation/Session.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/uMensagem.h"
#include "pos/InstalmentPlan.h"
#include "pos/QuickClosePayments.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace fecvenpraz;

// computePlan ends in timerTick, so the confirm button's state is already current here. The focus
// moves on to it only if the sale can be confirmed, and otherwise returns to this button.
void TFormFecVenPraz::bitBtn3Click()
{
    computePlan(true);
    QWidget* next = BitBtn6->isEnabled() ? static_cast<QWidget*>(BitBtn6) : static_cast<QWidget*>(BitBtn3);
    next->setFocus(Qt::OtherFocusReason);
}

// Brings the plan, the grid, the coverage labels and the confirm button up to date together. False
// means there is no plan to confirm. When the days or the register cannot be read, the previous
// plan stays as it was. announceRefusal silences refusals of the days and the split, but not a
// failed register read.
bool TFormFecVenPraz::computePlan(bool announceRefusal)
{
    const Currency total = m_subtotal;
    // An unreadable amount counts as zero here; confirm() checks the field itself before it calls
    // this method.
    const Currency down = pos::readAmount(Edit6->text(), QString()).value.value_or(Currency());
    // The days are used as typed, or refused naming the field: never taken as 30 behind the operator's back.
    QString daysRefusal = fieldrules::refusal(Edit1, kIntervalCaption);
    // A blank must be caught here, since toInt below would read it as 0 and make every instalment
    // due today.
    if (daysRefusal.isEmpty() && Edit1->text().trimmed().isEmpty())
        daysRefusal = QStringLiteral("Informe o %1 em dias.").arg(kIntervalCaption);
    if (!daysRefusal.isEmpty()) {
        if (announceRefusal)
            showProblem(Edit1, daysRefusal);
        return false;
    }

    pos::InstalmentPlanInputs in;
    in.total = total;
    in.down = down;
    in.formCode = ComboBox3->currentText().left(2);
    try {
        m_nextSequence = registeropenings::saleSequence(m_local, openCash()) + 1;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o caixa."), e, this);
        return false;
    }
    // The next sequence number goes into the stem, so a register that has moved on changes the
    // inputs and leads to a new plan.
    in.stem = pos::planStem(m_session.terminal, openCash(), m_nextSequence);
    in.count = pos::instalmentCount(ComboBox1->currentText());
    // "AV" has no interval. The field is set to 0 before it is read just below.
    if (!in.count)
        Edit1->setText(QStringLiteral("0"));
    in.intervalDays = Edit1->text().trimmed().toInt();
    in.today = today();

    m_plan = pos::refreshInstalmentPlan(m_plan, in);
    showPlan();
    // The caption must reach Label21 before timerTick runs, because timerTick decides by that
    // label's text.
    const pos::Coverage cover = pos::planCoverage(total, down, m_plan);
    showCoverage(cover.caption(), pos::amountText(cover.difference));
    if (m_plan.refused && announceRefusal)
        message(kPlanRefused);
    timerTick();
    return !m_plan.refused;
}

void TFormFecVenPraz::showCoverage(const QString& caption, const QString& difference)
{
    Label21->setText(caption);
    Label25->setText(difference);
    Label21->setVisible(!caption.isEmpty());
    Label25->setVisible(!caption.isEmpty());
}

// The table owns its items: setItem replaces and deletes the earlier one, and a smaller row count
// drops the surplus.
void TFormFecVenPraz::showPlan()
{
    DBGrid1->setRowCount(int(m_plan.rows.size()));
    for (int i = 0; i < int(m_plan.rows.size()); ++i) {
        const pos::Instalment& row = m_plan.rows[size_t(i)];
        auto* value = new QTableWidgetItem(pos::amountText(row.value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(i, 0, value);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(row.due.toString(QStringLiteral("dd/MM/yy"))));
    }
}

// Confirming depends on the text of Label21, which has to equal kChange. An exactly covered sale
// also shows that caption, with a difference of zero.
void TFormFecVenPraz::timerTick()
{
    BitBtn6->setEnabled(Label21->text().trimmed() == kChange && !m_busy && !m_concluded &&
                        !(m_lostSale && m_lostSale->pending()));
}

void TFormFecVenPraz::editDueDate(int row)
{
    if (row < 0 || row >= int(m_plan.rows.size()))
        return;
    // Kept until confirmDueDate, which has to know which row the panel belongs to.
    m_editedRow = row;
    MaskEdit3->setText(m_plan.rows[size_t(row)].due.toString(QStringLiteral("dd/MM/yyyy")));
    Panel6->show();
    MaskEdit3->setFocus(Qt::OtherFocusReason);
}

void TFormFecVenPraz::confirmDueDate()
{
    // The index is checked again because the plan may have been rebuilt with fewer rows since the
    // panel opened.
    if (m_editedRow < 0 || m_editedRow >= int(m_plan.rows.size())) {
        closeDueDatePanel();
        return;
    }
    const std::optional<QDate> due = parseDate(fieldrules::dateText(MaskEdit3), today());
    if (!due) {
        showProblem(MaskEdit3, QStringLiteral("Data de vencimento inválida: ") + fieldrules::dateText(MaskEdit3));
        return;
    }
    // Today itself is allowed. After either refusal the panel stays open and the row is kept, so
    // the date can be corrected.
    if (*due < today()) {
        showProblem(MaskEdit3, QStringLiteral("O vencimento não pode ser anterior à data da venda."));
        return;
    }
    // Only the row changes, not the plan's inputs, which is why refreshInstalmentPlan keeps this
    // date while the inputs stay equal.
    m_plan.rows[size_t(m_editedRow)].due = *due;
    m_editedRow = -1;
    showPlan();
    closeDueDatePanel();
}

void TFormFecVenPraz::closeDueDatePanel()
{
    // Back to the plan: left to itself the focus would wander on to the type of
    // sale, whose entering empties the plan.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    Panel6->hide();
}

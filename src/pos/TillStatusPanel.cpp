/*
 * Builds a two-column grid of labels once and afterwards only swaps their texts. Nothing is read
 * from the till here: the caller pushes each value through the show methods, which don't depend on
 * each other, and a label keeps its last text until the next call.
 */
#include "pos/TillStatusPanel.h"

#include "kit/UnitBiblioteca.h"
#include "pos/FaturaShared.h"

#include <QGridLayout>
#include <QLabel>

#include <cstdint>

using namespace fatura;

namespace pos {

TillStatusPanel::TillStatusPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelStatus"));
    setFrameShape(QFrame::NoFrame);
    auto* status = new QGridLayout(this);
    m_number = named(new QLabel(this), QStringLiteral("Label4"));
    m_operator = named(new QLabel(this), QStringLiteral("Label7"));
    m_state = named(new QLabel(this), QStringLiteral("Label15"));
    m_items = named(new QLabel(QStringLiteral("Qtd Itens : 0"), this), QStringLiteral("Label11"));
    auto* spare = named(new QLabel(this), QStringLiteral("Label19"));
    status->addWidget(m_number, 0, 0);
    status->addWidget(m_state, 0, 1);
    status->addWidget(m_operator, 1, 0);
    status->addWidget(m_items, 1, 1);
    status->addWidget(spare, 2, 0, 1, 2);
}

void TillStatusPanel::showRegister(int openCashNumber, int terminal)
{
    // The six-digit number is set seven wide, and the extra place gives the blank after the dot:
    // register 42 reads "[Cx N. 000042]".
    m_number->setText(QStringLiteral("[Cx N.") +
                      FormatRightAligned(QStringLiteral("000000"), 7, std::int64_t(openCashNumber)) +
                      QStringLiteral("]"));
    const QString t = QStringLiteral("  [T:") + FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(terminal)) +
                      QStringLiteral("]");
    // Zero stands for no open register. The terminal is appended either way, so 0 and 12 give
    // "CAIXA FECHADO!  [T:012]".
    m_state->setText((openCashNumber != 0 ? QStringLiteral("CAIXA LIVRE!") : QStringLiteral("CAIXA FECHADO!")) + t);
}

void TillStatusPanel::showOperator(const QString& user)
{
    m_operator->setText(QStringLiteral("Operador :") + user);
}

void TillStatusPanel::showItemCount(int count)
{
    m_items->setText(QStringLiteral("Qtd Itens : ") + QString::number(count));
}

} // namespace pos

/*
 * Shows a sale's gross, discount and net amounts in three labels laid out in a two-column grid.
 * The constructor creates the labels, so the other methods use them without a null check. Each of
 * those methods changes only the labels it sets, and the rest keep their last text.
 */
#include "pos/SaleTotalsPanel.h"

#include "kit/UnitBiblioteca.h"
#include "pos/FaturaShared.h"
#include "pos/SaleArithmetic.h"

#include <QGridLayout>
#include <QLabel>

using namespace fatura;

namespace pos {

namespace {

QString figure(Currency value)
{
    return FormatRightAligned(QStringLiteral("0.00"), 12, value);
}

} // namespace

SaleTotalsPanel::SaleTotalsPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelTotais"));
    setFrameShape(QFrame::NoFrame);
    auto* totals = new QGridLayout(this);
    // The label goes back through a reference to the member pointer, so each call below also sets
    // m_gross, m_discount or m_net.
    const auto total = [&](int row, const QString& caption, QLabel*& value, const QString& name) {
        totals->addWidget(new QLabel(caption, this), row, 0);
        value = named(new QLabel(this), name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(value, row, 1);
    };
    total(0, QStringLiteral("Total Bruto"), m_gross, QStringLiteral("Label2"));
    total(1, QStringLiteral("Descontos"), m_discount, QStringLiteral("Label14"));
    total(2, QStringLiteral("Total Liquido"), m_net, QStringLiteral("Label27"));
}

void SaleTotalsPanel::showOpening(Currency gross)
{
    m_gross->setText(figure(gross));
}

void SaleTotalsPanel::showReset(Currency total)
{
    m_gross->setText(figure(total));
    m_net->setText(figure(total));
    m_discount->setText(QStringLiteral("0,00"));
}

void SaleTotalsPanel::showTotals(const SaleTotals& totals, bool withDiscounts)
{
    // With gross 100, discount 10 and net 90, a call without discounts shows 90, 0,00 and 90.
    m_gross->setText(figure(withDiscounts ? totals.gross : totals.net));
    m_discount->setText(withDiscounts ? money2(totals.discount) : QStringLiteral("0,00"));
    m_net->setText(money2(totals.net));
}

void SaleTotalsPanel::clearDiscount()
{
    m_discount->clear();
}

} // namespace pos

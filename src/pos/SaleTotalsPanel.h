#pragma once

#include "platform/money/Currency.h"

#include <QFrame>

class QLabel;

namespace pos {

struct SaleTotals;

// The sale's totals on the billing screen (PanelTotais): "Total Bruto",
// "Descontos" and "Total Liquido".
class SaleTotalsPanel : public QFrame {
    Q_OBJECT
public:
    explicit SaleTotalsPanel(QWidget* parent);

    // The gross total alone, as the screen opens.
    void showOpening(Currency gross);
    // A reset: the lines' total as gross and net, no discount.
    void showReset(Currency total);
    // Gross, discounts and net when `withDiscounts`; else the net as gross and no discount.
    void showTotals(const SaleTotals& totals, bool withDiscounts);
    void clearDiscount();

private:
    QLabel* m_gross = nullptr;    // Label2
    QLabel* m_discount = nullptr; // Label14
    QLabel* m_net = nullptr;      // Label27
};

} // namespace pos

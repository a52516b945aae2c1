#pragma once

#include "pos/OverlayPanel.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

// "Desconto (%)" over the billing screen: the percentage taken off the price field.
class DiscountPanel : public OverlayPanel {
    Q_OBJECT
public:
    explicit DiscountPanel(QWidget* parent);

    // Shows the price the percentage applies to, the focus on the percentage.
    void open(const QString& price);
    // "X": closed without a discount.
    void dismiss();

signals:
    // "Calcula" (or Enter): the panel is hidden; `percent` as typed.
    void calculated(const QString& percent);
    // "X": the panel is hidden.
    void closed();

private:
    QLabel* m_price = nullptr;    // Label36
    QLineEdit* m_percent = nullptr; // Edit8
    QPushButton* m_close = nullptr; // BtFecha36
};

} // namespace pos

#pragma once

#include "pos/OverlayPanel.h"

#include <QString>

#include <functional>

class QLineEdit;

namespace pos {

// "INFORME O VALOR DO PRODUTO" over the billing screen: the price of a line
// that would be added at zero.
class PriceEntryPanel : public OverlayPanel {
    Q_OBJECT
public:
    using Tell = std::function<void(const QString& message)>;
    PriceEntryPanel(Tell tell, QWidget* parent);

    // An empty price, the panel at its own size centred over the screen's content, the focus in the price.
    void open();

signals:
    // "Confirmar" (or Enter) with a price of at least zero, as the price field shows it; the panel is hidden.
    void confirmed(const QString& price);

private:
    void confirm();

    Tell m_tell;
    QLineEdit* m_price = nullptr; // Edit9
};

} // namespace pos

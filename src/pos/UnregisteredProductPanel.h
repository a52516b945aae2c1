#pragma once

#include "platform/money/Currency.h"
#include "pos/OverlayPanel.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace pos {

// "Produto não Cadastrado" over the billing screen: the name and price of a
// code that is no product, sold anyway. Leaving it for another field of the
// screen gives it up.
class UnregisteredProductPanel : public OverlayPanel {
    Q_OBJECT
public:
    using Tell = std::function<void(const QString& message)>;
    UnregisteredProductPanel(Tell tell, QWidget* parent);

    // No name, price "0", the focus in the name.
    void open();

signals:
    // "Confirmar" with a name that fits and a price of at least zero; the panel is hidden.
    void confirmed(const QString& name, Currency price);
    // The focus went to another field of the screen; the panel is hidden.
    void abandoned();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();
    void focusChanged(QWidget* old, QWidget* now);

    Tell m_tell;
    QLineEdit* m_name = nullptr;  // Edit5
    QLineEdit* m_price = nullptr; // Edit6
    QPushButton* m_confirm = nullptr; // BtConfirma11
};

} // namespace pos

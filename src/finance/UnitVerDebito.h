#pragma once

#include "kit/HouseDialog.h"

struct WindowContext;
class QLabel;
class QLineEdit;

// "Debito Clientes": one customer's name and what the customer owes, the
// open titles less the payments posted to the account. Writes nothing.
class TFormVerDebito : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormVerDebito(const WindowContext& ctx, QWidget* parent = nullptr);

    // "&Ver Debito": an empty code is customer 0, the sale without a readable
    // customer; a code that is not a whole number is refused.
    void VerDebito();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WindowContext& m_ctx;
    QLineEdit* Edit24 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};

#pragma once

#include "kit/HouseDialog.h"
#include "orders/Deliveries.h"

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;

// "Dados do Cliente": the delivery address of the customer behind a new
// order, completed or corrected before the order opens. It closes only by
// "Confirme", once the customer is saved.
class TFormVerCliente : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, const deliveries::Customer& customer, QWidget* parent);
    TFormVerCliente(fb::Connection& main, const deliveries::Customer& customer, QWidget* parent = nullptr);

    void reject() override;

private:
    void confirm();

    fb::Connection& m_db;
    deliveries::Customer m_customer;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit29 = nullptr;
    QLineEdit* Edit30 = nullptr;
    QLineEdit* Edit31 = nullptr;
    QLineEdit* Edit32 = nullptr;
    QLineEdit* Edit47 = nullptr;
    QLineEdit* Edit1 = nullptr;
};

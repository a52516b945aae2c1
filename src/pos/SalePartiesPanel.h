#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace fb {
class Connection;
}
namespace orderbilling {
struct BilledOrder;
}
class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

class SaleDesk;
struct CloseParties;
struct PartyCheck;

// The customer, seller and payment form of the sale on the billing screen,
// each a code field, its name and a search button (F6, F7, F8), with the
// customer's credit left. Each field is checked by the desk when it is left.
class SalePartiesPanel : public QWidget {
    Q_OBJECT
public:
    using Tell = std::function<void(const QString& message)>;
    // `main`: where the search windows look; `tell`: how the screen tells the operator.
    SalePartiesPanel(SaleDesk& desk, fb::Connection& main, Tell tell, QWidget* parent);

    // The customer's code and credit, as the desk finds them.
    void checkCustomer();
    // The search windows: a choice fills its field.
    void searchCustomer();
    void searchSeller();
    void searchPaymentForm();
    // A new sale: the first customer, and the first seller and payment form
    // unless a seller is kept; "1 DINHEIRO" and "1 LOJA" when none was read.
    void newSale();
    // The customer, seller and payment form of an order the desk took.
    void takeOrder(const orderbilling::BilledOrder& order);
    void setCustomer(const QString& code, const QString& name);

    // The fields as they stand, as a close takes them.
    CloseParties fields() const;
    void setPaymentForm(const QString& code);

signals:
    // Enter in the payment form: the sale goes on at the code.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const PartyCheck& party, QLineEdit* code, QLabel* name);
    void checkSeller();
    void checkPaymentForm();

    SaleDesk& m_desk;
    fb::Connection& m_main;
    Tell m_tell;
    QLineEdit* m_customer = nullptr; // Cliente
    QLabel* m_customerName = nullptr;
    QLineEdit* m_seller = nullptr; // Vendedor
    QLabel* m_sellerName = nullptr;
    QLineEdit* m_payment = nullptr; // fpagto
    QLabel* m_paymentName = nullptr;
    QLabel* m_credit = nullptr; // Label25
};

} // namespace pos

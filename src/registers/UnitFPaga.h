#pragma once

#include "foundation/HouseDialog.h"
#include "registers/PaymentFormRegister.h"

namespace fb {
class Connection;
}
class QLineEdit;
class RegisterListPanel;

// ":: Formas de Pagamentos ::": one payment form edited in four fields beside
// the list of all of them and the notes on the reserved codes. "Confirme"
// writes the form of the code typed, stored or not.
class TFormFPaga : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormFPaga(fb::Connection& main, QWidget* parent = nullptr);
    ~TFormFPaga() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(const std::optional<paymentformregister::PaymentForm>& row);
    void showRow(const QString& key);
    void showFirst();
    void codeLeft();
    void proposeNew();
    void confirm();
    void remove();
    void reloadList(const QString& key);

    fb::Connection& m_db;
    RegisterListPanel* m_list = nullptr;
    QLineEdit* m_code = nullptr;       // Edit1
    QLineEdit* m_name = nullptr;       // Edit2
    QLineEdit* m_settlement = nullptr; // Edit3
    QLineEdit* m_dav = nullptr;        // Edit4
};

void registerPaymentFormWindows();

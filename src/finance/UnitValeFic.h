#pragma once

#include "finance/Advances.h"
#include "foundation/HouseDialog.h"

struct WindowContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// ".: Ficha de acompanhamento de débito :.": one employee's advances from a
// start day on, with the balance brought forward, as text or banded report;
// and the employee's whole balance.
class TFormValeFic : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormValeFic(const WindowContext& ctx, QWidget* parent = nullptr);

    // "Imprimir": nothing without an employee.
    void print();
    void showBalance();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WindowContext& m_ctx;
    QComboBox* DBLookupComboBox1 = nullptr;
    QLineEdit* DateTimePicker1 = nullptr;
    QRadioButton* RadioCupom = nullptr;
    QRadioButton* RadioA4 = nullptr;
    QLabel* LabelSaldo = nullptr;
};

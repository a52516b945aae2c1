#pragma once

#include "finance/AdvanceDialog.h"
#include "finance/Advances.h"

struct WindowContext;
class QLineEdit;

// ".: Ficha de acompanhamento de débito :.": one employee's advances from a
// start day on, with the balance brought forward, as text or banded report;
// and the employee's whole balance.
class TFormValeFic : public AdvanceDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormValeFic(const WindowContext& ctx, QWidget* parent = nullptr);

    // "Imprimir": nothing without an employee.
    void print();

private:
    QLineEdit* DateTimePicker1 = nullptr;
};

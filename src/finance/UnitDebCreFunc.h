#pragma once

#include "finance/AdvanceDialog.h"
#include "finance/AdvanceReports.h"
#include "finance/Advances.h"

#include <functional>

struct WindowContext;
class QComboBox;
class QLineEdit;
class QPushButton;

// The receipt of one recorded movement, as text or on A4 paper.
struct AdvanceReceiptJob {
    bool a4 = false;
    advances::Receipt text;
    advancereports::ReceiptA4 paper;
};

// ".: Controle de débito de funcionário :.": records one advance (debit) or
// repayment (credit) of an employee, shows what the employee owes and offers
// the receipt. A receipt that fails to print never hides that the movement
// was recorded.
class TFormDebCreFunc : public AdvanceDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormDebCreFunc(const WindowContext& ctx, QWidget* parent = nullptr);

    // Where a receipt goes: the text viewer or the report preview by default.
    using ReceiptOutput = std::function<void(const AdvanceReceiptJob&)>;
    void setReceiptOutput(ReceiptOutput output) { m_output = std::move(output); }
    static void showReceipt(const AdvanceReceiptJob& job, QWidget* parent);

    // "Confirme": checks, records, then offers the receipt.
    void confirm();
private:
    ReceiptOutput m_output;
    QLineEdit* DateTimePicker1 = nullptr;
    QLineEdit* EditHistorico = nullptr;
    QLineEdit* EditValor = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnConfirme = nullptr;
};

#pragma once

#include "kit/HouseDialog.h"

struct WindowContext;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;

// What the two advance windows share: the employee chosen from the register
// (none at first), the employee's whole balance beside "Saldo Devedor", and
// the choice "Imprimir Onde?".
class AdvanceDialog : public HouseDialog {
    Q_OBJECT
public:
    // The chosen employee's balance, or nothing when none is chosen.
    void showBalance();

protected:
    AdvanceDialog(const WindowContext& ctx, const QString& title, QWidget* parent);

    // The chosen employee's code; 0 when none.
    int chosenEmployee() const;
    QString chosenName() const;
    bool onPaper() const;

    QComboBox* employeeList() const { return DBLookupComboBox1; }
    QGroupBox* printChoice() const { return m_where; }
    QRadioButton* firstChoice() const { return RadioCupom; }
    QRadioButton* secondChoice() const { return RadioA4; }
    QHBoxLayout* balanceRow() const { return m_balanceRow; }
    QLabel* balance() const { return LabelSaldo; }

    void showEvent(QShowEvent* event) override;

    const WindowContext& m_ctx;

private:
    QComboBox* DBLookupComboBox1 = nullptr;
    QGroupBox* m_where = nullptr;
    QRadioButton* RadioCupom = nullptr;
    QRadioButton* RadioA4 = nullptr;
    QHBoxLayout* m_balanceRow = nullptr;
    QLabel* LabelSaldo = nullptr;
};

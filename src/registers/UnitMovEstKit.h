#pragma once

#include "kit/HouseDialog.h"

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;

// "Movimenta Estoque" of kits: a quantity of a kit taken out of stock, one
// ledger exit per component and each component's stored stock lowered, all
// in one transaction.
class TFormMovEstKit : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormMovEstKit(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void codeLeft();
    void confirm();
    void resetForNext();

    fb::Connection& m_db;
    QLineEdit* m_code = nullptr;     // Edit1
    QLabel* m_name = nullptr;        // Label2
    QLineEdit* m_date = nullptr;     // MaskEdit1
    QLineEdit* m_history = nullptr;  // Edit2
    QLineEdit* m_quantity = nullptr; // Edit3
    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
    QString m_kitShown; // the kit whose name is shown, looked up when its code was left
};

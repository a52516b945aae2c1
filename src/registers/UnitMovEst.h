#pragma once

#include "kit/HouseDialog.h"
#include "registers/GridText.h"
#include "registers/StockMovement.h"

#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;

// "Movimenta Estoque": one entry into or exit from a product's stock by hand.
// Every confirmation writes at once; nothing is handed in or back.
class TFormMovEst : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormMovEst(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void codeLeft();
    void showProduct(const stockmovement::Product& p);
    void kindTyped();
    bool kindLeft();
    void supplierLeft();
    void percentLeft();
    void calculate();
    void searchProduct();
    void searchSupplier();
    void openGrid();
    void confirm();
    void clearMovement();
    // The percentage typed, saved when it changed; nothing when refused.
    std::optional<int> savedPercent();
    void propose(int percent, Currency cost);

    fb::Connection& m_db;
    std::optional<stockmovement::Product> m_product;
    std::vector<gridtext::Sheet::Quantity> m_cells;
    std::optional<int> m_storedPercent;

    QLineEdit* Edit1 = nullptr;     // code
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;       // name
    QLabel* Label13 = nullptr;      // stock
    QLineEdit* MaskEdit1 = nullptr; // date
    QLineEdit* Edit2 = nullptr;     // history
    QLineEdit* Edit7 = nullptr;     // invoice
    QLineEdit* MaskEdit2 = nullptr; // movement code
    QLabel* Label11 = nullptr;
    QLineEdit* Edit3 = nullptr;     // quantity
    QPushButton* Button1 = nullptr; // grid
    QLineEdit* Edit4 = nullptr;     // cost
    QLineEdit* Edit5 = nullptr;     // sale price
    QLineEdit* Edit6 = nullptr;     // supplier
    QPushButton* SpeedButton2 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* MaskEdit3 = nullptr; // expiry
    QLineEdit* Edit8 = nullptr;     // sale-price percentage
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* SpeedButton4 = nullptr; // NAO CONFIRMAR
    QPushButton* SpeedButton5 = nullptr; // ENTRADAS NF
    QPushButton* SpeedButton6 = nullptr; // CONFIRMAR
    QPushButton* SpeedButton3 = nullptr; // VOLTAR
    QList<QWidget*> m_entryOnly;         // shown for an entry, hidden for an exit
};

// The ribbon's "Mov Estoque (Ent/Sai)" and "Alterar Lançamento".
void registerStockMovementWindows();

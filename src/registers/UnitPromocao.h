#pragma once

#include "kit/HouseDialog.h"
#include "registers/Promotions.h"

#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// "Controle de Promoção": switches a product's quantity promotion on or off
// with its price and quantity, and lists (and prints) the promotions that are
// on, of every group or of one.
class TFormPromocao : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormPromocao(fb::Connection& main, QWidget* parent = nullptr);
    ~TFormPromocao() override;

    // The group code the choice stands for (0: every group).
    int chosenGroup() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lock();
    void searchProduct();
    void display(const promotions::Product& p);
    void confirm();
    void refreshList();
    void print();

    fb::Connection& m_db;
    std::optional<promotions::Product> m_loaded;
    std::vector<promotions::Listed> m_rows;
    QPushButton* m_search = nullptr;
    QLineEdit* m_productName = nullptr;
    QLineEdit* m_cashPrice = nullptr;
    QLabel* m_priceCaption = nullptr;
    QLineEdit* m_price = nullptr;
    QLabel* m_quantityCaption = nullptr;
    QLineEdit* m_quantity = nullptr;
    QGroupBox* m_status = nullptr;
    QRadioButton* m_on = nullptr;
    QRadioButton* m_off = nullptr;
    QPushButton* m_confirm = nullptr;
    QComboBox* m_group = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
};

void registerPromotionWindows();

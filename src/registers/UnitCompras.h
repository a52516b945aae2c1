#pragma once

#include "kit/HouseDialog.h"
#include "registers/PurchaseOrders.h"

#include <optional>
#include <vector>

struct WindowContext;
class QLabel;
class QLineEdit;
class QPushButton;
class RowGrid;

// ".: Controle de Compras :.": the store's orders to its suppliers. The screen
// keeps its own current order; the header is saved by "D-Confirme" (or when
// another order becomes current), the lines by the item dialogs.
class TFormCompras : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormCompras(const WindowContext& ctx, QWidget* parent = nullptr);

    const std::optional<purchaseorders::Order>& current() const { return m_current; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showOrder(const std::optional<int>& orderCode);
    void focusDate();
    void showLines();
    void newOrder();
    void viewOrders();
    void removeOrder();
    bool confirmHeader();
    // Header fields read into an order; false after refusing a field.
    bool readHeader(purchaseorders::Order& into);
    // Saves the header typed so far before another order is shown.
    void keepTypedHeader();
    void supplierLeft();
    void searchSupplier();
    void insertLine();
    void changeLine();
    void removeLine();
    void print();

    const WindowContext& m_ctx;
    std::optional<purchaseorders::Order> m_current;
    std::vector<purchaseorders::Line> m_lines;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_delivery = nullptr;
    QLineEdit* m_terms = nullptr;
    QLineEdit* m_supplier = nullptr;
    QLabel* m_supplierName = nullptr;
    QLineEdit* m_obs = nullptr;
    RowGrid* m_grid = nullptr;
    QLabel* m_orderValue = nullptr;
    QLabel* m_ipiValue = nullptr;
    QLabel* m_totalValue = nullptr;
    QPushButton* m_searchSupplier = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_print = nullptr;
};

// Registers the purchase windows with the ribbon.
void registerPurchaseWindows();

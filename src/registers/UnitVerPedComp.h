#pragma once

#include "kit/HouseDialog.h"
#include "registers/PurchaseOrders.h"

#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class RowGrid;

// ".: Ver pedidos pententes (Compras) :.": every pending order; however the
// list closes (a double click, a key typed in the grid, Esc, "Retornar"), the
// highlighted order is the answer.
class TFormVerPedComp : public HouseDialog {
    Q_OBJECT
public:
    // The number of the highlighted order; nothing when there are none.
    static std::optional<int> run(fb::Connection& main, int current, QWidget* parent);

    TFormVerPedComp(fb::Connection& main, int current, QWidget* parent = nullptr);
    std::optional<int> highlighted() const;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<purchaseorders::Order> m_orders;
    RowGrid* m_grid = nullptr;
};

#pragma once

#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"
#include "orders/Deliveries.h"
#include "store/RegisterOpenings.h"

#include <QDateTime>

#include <functional>
#include <vector>

class QFrame;
class LinesGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class RowGrid;
class Ribbon;

// "Pedido de Delivery": orders taken by telephone. The selected order is the
// order grid's current row, known by its ID; every step re-reads what it
// shows from the database, so the windows of its ribbon never leave it empty.
class TFormPedDelivery : public HouseDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static void run(const WindowContext& ctx, QWidget* parent);
    explicit TFormPedDelivery(const WindowContext& ctx, QWidget* parent = nullptr, Clock clock = {});

    // The order shown in the strip; 0 when none.
    qint64 selectedOrder() const { return m_selected; }

    // The refresh step: the order list read again, the same order kept
    // selected (the first one when it is gone), its strip, items and total.
    // It only reads: every total is stored by the write that changes it.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<registeropenings::ControlRow> guardedControlRow();
    void buildRibbon(QWidget* parent);
    void runRibbon(const QString& window);
    void functionKey(int key);
    void setOrderCommandsEnabled(bool enabled);
    void fillOrders();
    void selectionChanged();
    void showSelected();
    void orderGone();

    void newOrder();
    void searchCustomer();
    void cancelNewOrder();
    void confirmNewOrder();
    void addProduct();
    void removeProduct();
    void chooseCourier();
    void chooseDistrict();
    // What a chooser gave, written to the selected order; an order gone meanwhile is told.
    void assignChosen(const QString& failure, const std::function<bool()>& assign);
    void deleteOrder();
    void productionTicket();
    void deliveryNote();
    void bill();

    WindowContext m_ctx;
    Clock m_clock;
    bool m_registerOpen = false;
    bool m_toldClosed = false;
    std::vector<deliveries::Order> m_orders;
    std::vector<deliveries::Item> m_items;
    qint64 m_selected = 0;
    bool m_filling = false;

    Ribbon* m_ribbon = nullptr;
    RowGrid* m_orderGrid = nullptr;
    LinesGrid* m_itemGrid = nullptr;
    QLabel* Label3 = nullptr;  // telephone
    QLabel* Label5 = nullptr;  // customer
    QLabel* Label6 = nullptr;  // total
    QLabel* Label8 = nullptr;  // courier
    QLabel* Label9 = nullptr;  // district and fee
    QLabel* Label10 = nullptr; // order number
    QFrame* Panel5 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* m_newOrder = nullptr;
    QPushButton* m_deleteOrder = nullptr;
    QPushButton* m_courier = nullptr;
    QPushButton* m_district = nullptr;
    QPushButton* m_addItem = nullptr;
    QPushButton* m_removeItem = nullptr;
    QPushButton* m_production = nullptr;
    QPushButton* m_note = nullptr;
    QPushButton* m_bill = nullptr;
    QPushButton* m_panelSearch = nullptr;
    QPushButton* m_panelConfirm = nullptr;
    QPushButton* m_panelCancel = nullptr;
};

// The courier or district chooser of the delivery window: Enter or a double
// click chooses the highlighted row, Esc closes without choosing.
namespace deliverychoice {
std::optional<int> choose(const QString& title, const char* name, const QStringList& headers,
                          const std::vector<QStringList>& rows, QWidget* parent);
}

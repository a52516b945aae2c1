#pragma once

#include "kit/HouseDialog.h"
#include "orders/PackingList.h"

#include <vector>

namespace fb {
class Connection;
}
struct WindowContext;
class QLineEdit;
class QPushButton;
class RowGrid;

// "Romaneio para Produção": quotes gathered by number and printed as one
// production list (TFormImpRomaneio). Nothing is written.
class TFormRomanio : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormRomanio(const WindowContext& ctx, QWidget* parent = nullptr);

    const std::vector<packinglist::Order>& orders() const { return m_orders; }
    // The clock of the printed list (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Nothing typed here is ever lost by closing.
    bool unsavedChanges() const override { return false; }

private:
    void confirm();
    void removeOrder();
    void print();
    void refreshGrid();
    void say(const QString& message);

    const WindowContext& m_ctx;
    std::vector<packinglist::Order> m_orders;
    std::function<QDateTime()> m_clock;
    QLineEdit* EditPedido = nullptr;
    RowGrid* GridPedidos = nullptr;
    QPushButton* BtConfirmar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtImprimir = nullptr;
    QPushButton* BtVoltar = nullptr;
};

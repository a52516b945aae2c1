#pragma once

#include "kit/HouseDialog.h"
#include "registers/PurchaseOrders.h"

#include <optional>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;

struct ItemInput {
    int order = 0;                              // the screen's current order
    std::optional<purchaseorders::Line> line;   // the line changed; nothing adds one
    bool changing = false;                      // ".: Alterar Itens :."
};

struct ItemResult {
    bool saved = false;
};

// ".: Inserir Itens :.": one line of a purchase order, written for the order
// the screen hands in. TFormAltItens rewrites the line it is given.
class TFormInsItens : public HouseDialog {
    Q_OBJECT
public:
    static ItemResult run(const ItemInput& input, fb::Connection& main, QWidget* parent);

    TFormInsItens(const ItemInput& input, fb::Connection& main, QWidget* parent = nullptr);
    ItemResult result() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void codeLeft();
    void search();
    void confirm();
    // Shows the product of the code; false (after the message) when there is none.
    bool lookUp(const QString& code, bool proposeCost);

    fb::Connection& m_db;
    ItemInput m_input;
    ItemResult m_result;
    QLineEdit* m_code = nullptr;
    QLabel* m_name = nullptr;
    QLineEdit* m_quant = nullptr;
    QLineEdit* m_cost = nullptr;
    QLineEdit* m_icms = nullptr;
    QLineEdit* m_ipi = nullptr;
    QLabel* m_previousCost = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_confirm = nullptr;
    QString m_lookedUp; // the code last shown, so leaving the field twice asks once
};

// ".: Alterar Itens :.": the same dialog over a line of the order.
class TFormAltItens : public TFormInsItens {
    Q_OBJECT
public:
    using TFormInsItens::TFormInsItens;
    static ItemResult run(const ItemInput& input, fb::Connection& main, QWidget* parent);
};

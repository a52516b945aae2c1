#pragma once

#include "kit/HouseDialog.h"
#include "orders/Deliveries.h"

#include <functional>
#include <optional>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;

// ".: Inserir Itens :.": products added to one delivery order, one after the
// other, at the register price. An item is stored only for a product found
// in the register and a quantity above zero.
class TFormInsItens2 : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, qint64 order, std::function<void()> recorded, QWidget* parent);
    TFormInsItens2(fb::Connection& main, qint64 order, std::function<void()> recorded, QWidget* parent = nullptr);

    static const QString kNotFound;
    static const QString kNoQuantity;
    static const QString kNoProduct;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lookUp();
    void pick();
    void confirm();
    void forgetProduct();

    fb::Connection& m_db;
    qint64 m_order = 0;
    std::function<void()> m_recorded;
    std::optional<deliveries::Product> m_product;
    QLabel* Label1 = nullptr;
    QLineEdit* EditCodigo = nullptr;
    QPushButton* BtPesquisa = nullptr;
    QLabel* LabelNome = nullptr;
    QLineEdit* EditQuant = nullptr;
    QLabel* LabelValor = nullptr;
    QLineEdit* EditObs = nullptr;
    QPushButton* BtConfirmar = nullptr;
    QPushButton* BtRetornar = nullptr;
};

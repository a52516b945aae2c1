#pragma once

#include "kit/HouseDialog.h"
#include "orders/DeliveryRegisters.h"

#include <vector>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RowGrid;

// ".: Cadastro Taxa Entrega :.": the delivery districts and their fees. A
// district is known by its name: confirming a name that exists changes its fee.
class TFormTaxaEnt : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);
    explicit TFormTaxaEnt(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload(qint64 keep);
    void showCurrent();
    void fresh();
    void confirm();
    void remove();

    fb::Connection& m_db;
    std::vector<districts::District> m_rows;
    RowGrid* m_grid = nullptr;
    QLineEdit* EditBairro = nullptr;
    QLineEdit* EditTaxa = nullptr;
    QPushButton* BtConfirme = nullptr;
    QPushButton* BtNovo = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtSair = nullptr;
};

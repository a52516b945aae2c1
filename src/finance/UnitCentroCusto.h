#pragma once

#include "finance/CostCentres.h"
#include "kit/HouseDialog.h"

#include <optional>
#include <vector>

struct WindowContext;
namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RowGrid;

// "Centro de Custo Despesas": the cost centres the till expenses are filed under.
class TFormCentroCusto : public HouseDialog {
    Q_OBJECT
public:
    TFormCentroCusto(fb::Connection& main, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

private:
    void reload(int current);
    void showRow(int index);
    void novo();
    void confirme();
    void excluir();

    fb::Connection& m_main;
    std::vector<costcentres::CostCentre> m_rows;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_nome = nullptr;
    RowGrid* m_grid = nullptr;
    // The cost centre shown, as it was read: a save writes what changed of it.
    std::optional<costcentres::CostCentre> m_shown;
    // The code "Novo" proposed, while the code field still holds it.
    int m_proposed = 0;
};

#pragma once

#include "kit/HouseDialog.h"
#include "registers/Kits.h"

#include <vector>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;
class RowGrid;

struct KitItensInput {
    QString code, name;
    QString priceText; // as the kit form's price field shows it
};

// "Itens da Composição": the components of one kit and the kit's cost.
class TFormKitItens : public HouseDialog {
    Q_OBJECT
public:
    static void run(const KitItensInput& input, fb::Connection& main, QWidget* parent);

    TFormKitItens(const KitItensInput& input, fb::Connection& main, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void startNew();
    void codeLeft();
    void search();
    void confirm();
    void remove();
    void hideEntry();

    fb::Connection& m_db;
    QString m_kit;
    std::vector<kits::ComponentLine> m_lines;
    QLabel* m_cost = nullptr;          // Label11
    RowGrid* m_grid = nullptr;    // DBGrid1
    QLineEdit* m_product = nullptr;    // Edit2
    QLineEdit* m_name = nullptr;       // Edit3
    QLineEdit* m_quantity = nullptr;   // Edit4
    QPushButton* m_search = nullptr;   // SpeedButton1
    QList<QWidget*> m_entry;           // what "Novo Prod" shows and "Confirma" hides
    QPushButton* m_newButton = nullptr;
    QPushButton* m_confirm = nullptr;
    bool m_entering = false;
};

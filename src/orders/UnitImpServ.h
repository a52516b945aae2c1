#pragma once

#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class RowGrid;
class SearchRowsModel;

// ".: Imprimir Ordem de Serviços :.": the open service orders, one picked in
// the list or found by its number, printed without opening the order window.
class TFormImpServ : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormImpServ(const WindowContext& ctx, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The open orders (or the one with `number`) in the order chosen; false when it failed.
    bool loadList(int number, const QString& failure);
    void followRow();
    void search();
    void print();

    WindowContext m_ctx;
    QRadioButton* m_byNumber = nullptr;
    QRadioButton* m_byCustomer = nullptr;
    RowGrid* m_grid = nullptr;
    SearchRowsModel* m_model = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_back = nullptr;
};

#pragma once

#include "finance/Payables.h"
#include "kit/HouseDialog.h"

#include <vector>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class RowGrid;
struct WindowContext;

// "LOCALIZA TITULO PELO CAMPO OBSERVACAO": the payable titles whose
// observation holds a text, settled or open, for reading only.
class TFormLocObsPag : public HouseDialog {
    Q_OBJECT
public:
    TFormLocObsPag(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    void Filtrar();
    int rowCount() const { return int(m_rows.size()); }

private:
    const WindowContext& m_ctx;
    std::vector<payables::Title> m_rows;
    QLineEdit* Edit1 = nullptr;
    QPushButton* m_filtrar = nullptr;
    RowGrid* DBGrid1 = nullptr;
    QStandardItemModel* m_model = nullptr;
};

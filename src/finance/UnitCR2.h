#pragma once

#include "finance/MultiSettlement.h"
#include "kit/HouseDialog.h"

#include <vector>

struct WindowContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class RowGrid;

// "Baixa de titulos de clientes": settles several open titles of one customer
// at once on this terminal's open register, with simple monthly interest on
// the overdue ones; what comes in beyond the principal is the interest of the
// last title marked. Offers the receipt in the viewer.
class TFormCR2 : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormCR2(const WindowContext& ctx, QWidget* parent = nullptr);

    // Lists the open titles of the customer in the code field.
    void CarregarCliente();
    // Marks or unmarks the title on list row `row`.
    void toggleMark(int row);
    void MarcarTodas();
    void Confirmar();
    void Sim();
    void Nao();

    const std::vector<multisettlement::Line>& lines() const { return m_lines; }
    multisettlement::Totals totals() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool unsavedChanges() const override { return false; }

private:
    struct Confirmed {
        QDate date;
        QString typedDate;
        Currency amount;
        Currency excess;
    };

    int openRegister();
    void showRegister(int caixa);
    void recompute(bool proposeAmount);
    void rateLeft();
    void fillGrid();
    int lineOfRow(int row) const;

    const WindowContext& m_ctx;
    std::vector<multisettlement::Line> m_lines;
    bool FCarregandoCliente = false;
    int FClienteCarregado = 0;
    bool m_filtered = false; // confirmation open: the list shows the marked titles only
    Confirmed m_confirmed;

    QLineEdit* Edit1 = nullptr;
    QPushButton* m_searchButton = nullptr;
    QLabel* Label14 = nullptr;
    QPushButton* m_markAll = nullptr;
    RowGrid* DBGrid1 = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label13 = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* m_sim = nullptr;
    QPushButton* m_nao = nullptr;
};

#pragma once

#include "foundation/HouseDialog.h"
#include "foundation/WindowContext.h"
#include "orders/QuoteMaintenance.h"
#include "orders/QuoteRules.h"
#include "orders/Quotes.h"
#include "registers/GridText.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace itemlookup {
struct Product;
}

struct AltOrcamentoInput {
    QDate today;                           // the plan's day zero; today when not given
    std::function<QDateTime()> clock = {}; // the compact print's heading; the machine's clock when not given
};

struct AltOrcamentoResult {
    std::int64_t opened = 0; // the quote opened, 0 when none was
};

// "Alterar Orçamento": a stored quote found in the list (or by its number),
// opened and changed at once: its header, its lines, its billed flag, and its
// reprint; the open quotes removed all at once under a master's confirmation.
class TFormAltOrcamento : public HouseDialog {
    Q_OBJECT
public:
    static AltOrcamentoResult run(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent);
    TFormAltOrcamento(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent = nullptr);

    std::int64_t quote() const { return m_header.id; }
    // "&Retornar" and the close box: the header of the quote opened is saved first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The list and the header (UnitAltOrcamento.cpp).
    void build();
    QWidget* buildList();
    QWidget* buildQuote();
    void buildPanels(QWidget* parent);
    void fillLists();
    void loadList();
    void rowChosen();
    void openTyped();
    void openQuote(const quotemaint::Stored& s);
    void toggleBilled();
    void deleteOpen();
    quotes::Header header() const;
    int discount() const;
    void pickCustomer();
    void discountLeft();
    void writePreviewSetting();
    bool saveHeader();

    // The lines and the reprint (AltOrcamentoLines.cpp).
    void codeEntered();
    void codeLeft();
    void scaleLabel(const quoterules::CodeEntry& entry, const itemlookup::Product& product);
    void searchProduct();
    QString priceText(const itemlookup::Product& p) const;
    void quantityLeft();
    void quantityEnter();
    void confirm();
    void clearEntry();
    void removeLine();
    void editLine();
    void saveCorrection();
    void showContents(const quotes::Contents& c, bool withPromotions);
    void showTotals(Currency subtotal, Currency discount, Currency total);
    void startPlan(int mode);
    void confirmPlan();
    void endPlan();
    QString editedPlan() const;

    const WindowContext& m_ctx;
    QDate m_today;
    std::function<QDateTime()> m_clock;
    quotes::Header m_header; // id 0 while choosing
    quotes::Contents m_contents;
    Currency m_total; // the total as shown, the plan's amount
    std::vector<gridtext::Sheet::Quantity> m_cells;
    int m_layout = 0;
    int m_printMode = 1;
    bool m_closed = false;

    // The list panel.
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // À Faturar
    QRadioButton* RadioButton2 = nullptr; // Faturados
    QRadioButton* RadioButton3 = nullptr; // Todos
    QTableView* DBGrid2 = nullptr;
    QStandardItemModel* m_list = nullptr;
    std::vector<quotemaint::ListRow> m_rows;
    QLineEdit* DBEdit4 = nullptr;         // Orçamento N.
    QPushButton* BitBtn10 = nullptr;      // &A-Confirmar
    QPushButton* BitBtn11 = nullptr;      // Marcar Fat/N Faturado
    QPushButton* BitBtn12 = nullptr;      // Excluir não faturados

    // The quote panel.
    QWidget* Panel3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label18 = nullptr;
    QPushButton* BitBtn2 = nullptr; // Confirma
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_lines = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label19 = nullptr;
    QPushButton* BitBtn3 = nullptr; // &Excluir
    QPushButton* BitBtn5 = nullptr; // &Imprimir Bobina / &Imprimir Compacto
    QPushButton* BitBtn6 = nullptr; // [F7] Imprimir A4 / Imprimir &Completo
    QPushButton* BitBtn1 = nullptr; // &Retornar
    QCheckBox* CheckBox1 = nullptr; // Visualizar Orçamento, hidden
    QCheckBox* CheckBox2 = nullptr; // Imprimir Pedido Produção

    QFrame* Panel1 = nullptr; // the instalment plan
    QLabel* Label25 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QStandardItemModel* m_plan = nullptr;
    QPushButton* BitBtn7 = nullptr; // Confirmar
    QPushButton* BitBtn8 = nullptr; // Retornar

    QFrame* Panel2 = nullptr; // Alterar Lancamnto
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QPushButton* BitBtn9 = nullptr; // Confirme
    std::optional<quotes::Line> m_editing;
};

#pragma once

#include "foundation/HouseDialog.h"
#include "foundation/WindowContext.h"
#include "orders/QuoteRules.h"
#include "orders/Quotes.h"
#include "registers/GridText.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace itemlookup {
struct Product;
}

struct OrcamentoInput {
    QDate today; // the quote's date and the plan's day zero; today when not given
};

struct OrcamentoResult {
    std::int64_t quote = 0; // the quote this window took
};

// "Pre-Venda": a quote for a customer, its lines written one by one as they
// are confirmed, with the promotions, the percentage discount and the
// instalment plan shown before it is printed.
class TFormOrcamento : public HouseDialog {
    Q_OBJECT
public:
    static OrcamentoResult run(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent);
    TFormOrcamento(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent = nullptr);

    std::int64_t quote() const { return m_header.id; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void build();
    void fillLists();
    void open();
    quotes::Header header() const;
    void customerLeft();
    void pickCustomer();
    void codeEntered();
    void codeLeft();
    void pickProduct();
    void showProduct(const itemlookup::Product& p, int nameWidth);
    void quantityLeft();
    void quantityEnter();
    void confirm();
    void removeLine();
    void editLine();
    void saveCorrection();
    void discountLeft();
    void startPlan(int mode);
    void confirmPlan();
    void endPlan();
    void writePreviewSetting();
    void showContents(const quotes::Contents& c);
    void showTotals(Currency subtotal, Currency discount, Currency total);
    QString priceText(const itemlookup::Product& p) const;
    int discount() const;
    void closeQuote();

    const WindowContext& m_ctx;
    QDate m_today;
    quotes::Header m_header;
    quotes::Contents m_contents;
    std::vector<gridtext::Sheet::Quantity> m_cells;
    int m_layout = 0;
    int m_printMode = 1;
    bool m_closed = false;
    bool m_codeHandled = false;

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
    QPushButton* BitBtn2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_lines = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label19 = nullptr;
    QPushButton* BitBtn3 = nullptr; // &Excluir
    QPushButton* BitBtn4 = nullptr; // Pesq. &Cod Prod
    QPushButton* BitBtn5 = nullptr; // Imp &Mini Impressora
    QPushButton* BitBtn6 = nullptr; // Imp &Papel A4
    QPushButton* BitBtn1 = nullptr; // Sair
    QCheckBox* CheckBox1 = nullptr; // Visualizar Orçamento
    QCheckBox* CheckBox2 = nullptr; // Imprimir Pedido Produção

    QFrame* Panel1 = nullptr;        // the instalment plan
    QLabel* Label25 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QStandardItemModel* m_plan = nullptr;
    QPushButton* BitBtn7 = nullptr;  // Confirmar
    QPushButton* BitBtn8 = nullptr;  // Retornar

    QFrame* Panel2 = nullptr;        // Alterar Lancamnto
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QPushButton* BitBtn9 = nullptr;  // Confirme
    std::optional<quotes::Line> m_editing;
};

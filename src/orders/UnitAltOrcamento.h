#pragma once

#include "orders/QuoteMaintenance.h"
#include "orders/QuoteWindow.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <vector>

class QGroupBox;
class QRadioButton;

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
class TFormAltOrcamento : public QuoteWindow {
    Q_OBJECT
public:
    static AltOrcamentoResult run(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent);
    TFormAltOrcamento(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent = nullptr);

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
    // `keepChosen`: the quote highlighted stays so (or its place, when it is gone).
    void loadList(bool keepChosen = false);
    void rowChosen();
    void openTyped();
    void openQuote(const quotemaint::Stored& s);
    void toggleBilled();
    void deleteOpen();
    void pickCustomer();
    void discountLeft() override;

    // The lines and the reprint (AltOrcamentoLines.cpp).
    void codeLeft() override;
    void scaleLabel(const quoterules::CodeEntry& entry, const itemlookup::Product& product);
    void searchProduct();
    void quantityEnter() override;
    void confirmPlan() override;
    QString editedPlan() const;

    std::function<QDateTime()> m_clock;

    // The list panel.
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // À Faturar
    QRadioButton* RadioButton2 = nullptr; // Faturados
    QRadioButton* RadioButton3 = nullptr; // Todos
    LinesGrid* DBGrid2 = nullptr;
    std::vector<quotemaint::ListRow> m_rows;
    QLineEdit* DBEdit4 = nullptr;    // Orçamento N.
    QPushButton* BitBtn10 = nullptr; // &A-Confirmar
    QPushButton* BitBtn11 = nullptr; // Marcar Fat/N Faturado
    QPushButton* BitBtn12 = nullptr; // Excluir não faturados

    QWidget* Panel3 = nullptr; // the quote opened
};

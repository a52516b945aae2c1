#pragma once

#include "orders/QuoteWindow.h"

#include <QDate>

#include <cstdint>

struct OrcamentoInput {
    QDate today; // the quote's date and the plan's day zero; today when not given
};

struct OrcamentoResult {
    std::int64_t quote = 0; // the quote this window took
};

// "Pre-Venda": a quote for a customer, its lines written one by one as they
// are confirmed, with the promotions, the percentage discount and the
// instalment plan shown before it is printed.
class TFormOrcamento : public QuoteWindow {
    Q_OBJECT
public:
    static OrcamentoResult run(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent);
    TFormOrcamento(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void build();
    void open();
    // False when the code typed is refused (told, naming the field).
    bool customerLeft();
    void pickCustomer();
    void codeLeft() override;
    void pickProduct();
    void quantityEnter() override;
    void discountLeft() override;
    void confirmPlan() override;
    void closeQuote();

    QPushButton* BitBtn4 = nullptr; // Pesq. &Cod Prod
};

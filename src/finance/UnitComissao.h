#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Relatório de comissão": the period, the seller, the range of registers
// (every terminal's) and the rate, fixed or each product's, of the seller
// commission report (TFormComissaoQui).
class TFormComissao : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormComissao(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    bool fixedRate() const;
    void applyRateRule();

    WindowContext m_ctx;
    DateRange m_period;
    QComboBox* m_seller = nullptr;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QComboBox* m_rule = nullptr;
    QLabel* m_percentCaption = nullptr;
    QLineEdit* m_percent = nullptr;
};

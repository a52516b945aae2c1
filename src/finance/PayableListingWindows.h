#pragma once

#include "finance/PayableListings.h"
#include "finance/TitleListingForm.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

// The parameter window of the payable listings: the period, the member's
// filter (settlement type, or supplier code with its search and, falling due,
// the status), the output; it closes once a report was shown or printed.
class PayableListingForm : public TitleListingForm {
    Q_OBJECT
public:
    void gerar() override;

protected:
    PayableListingForm(payablelistings::Member member, const WindowContext& ctx, QWidget* parent);

private:
    payablelistings::Member m_member;
    DateRange m_period;
    QComboBox* m_tipo = nullptr;
    QLineEdit* m_fornecedor = nullptr;
    QButtonGroup* m_situacao = nullptr;
    QButtonGroup* m_saida = nullptr;
};

// "TITULOS BAIXADOS": titles settled in a period, of one settlement type or all.
class TFormRelBaixaX : public PayableListingForm {
    Q_OBJECT
public:
    explicit TFormRelBaixaX(const WindowContext& ctx, QWidget* parent = nullptr);
};

// "TITULOS EMITIDOS": titles issued in a period, of one supplier or all.
class TFormRelEmiX : public PayableListingForm {
    Q_OBJECT
public:
    explicit TFormRelEmiX(const WindowContext& ctx, QWidget* parent = nullptr);
};

// "TITULOS POR PERIODO": titles falling due in a period, by supplier and status.
class TFormRelPeriodoX : public PayableListingForm {
    Q_OBJECT
public:
    explicit TFormRelPeriodoX(const WindowContext& ctx, QWidget* parent = nullptr);
};

// "Listagem por Fornecedor": the same rows, headed per supplier.
class TFormRelPorCliX : public PayableListingForm {
    Q_OBJECT
public:
    explicit TFormRelPorCliX(const WindowContext& ctx, QWidget* parent = nullptr);
};

void registerPayableListingWindows();

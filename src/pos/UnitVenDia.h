#pragma once

#include "pos/RegisterListings.h"

#include "foundation/ReportFilterDialog.h"

class QLineEdit;
class QPushButton;

// Runs registerSalesStatement() on the shared query Pesquisa.
report::Table queryRegisterSales(int caixa);

// "Vendas por caixa": the register number whose sales TFormVenDiaQui previews.
class TFormVenDia : public ReportFilterDialog {
    Q_OBJECT
public:
    explicit TFormVenDia(QWidget* parent = nullptr);

    void gerar() override;

private:
    QLineEdit* m_caixa = nullptr;
};

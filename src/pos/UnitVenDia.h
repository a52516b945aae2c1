#pragma once

#include "pos/RegisterListings.h"

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QLineEdit;
class QPushButton;

// Runs registerSalesStatement() on the main database.
report::Table queryRegisterSales(fb::Connection& main, int caixa);

// "Vendas por caixa": the register number whose sales TFormVenDiaQui previews.
class TFormVenDia : public ListingForm {
    Q_OBJECT
public:
    explicit TFormVenDia(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    WindowContext m_ctx;
    QLineEdit* m_caixa = nullptr;
};

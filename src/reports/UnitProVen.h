#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Produtos vendidos por caixa": the products sold in a range of registers of
// every terminal, optionally of one group or one product, line by line or
// condensed per product and price.
class TFormProVen : public ListingForm {
    Q_OBJECT
public:
    TFormProVen(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    void gerar() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickProduct();

    const WindowContext& m_ctx;
    QLineEdit* m_inicial = nullptr;
    QLineEdit* m_final = nullptr;
    QComboBox* m_grupo = nullptr;
    QLineEdit* m_produto = nullptr;
    QToolButton* m_buscaProduto = nullptr;
    QCheckBox* m_agrupar = nullptr;
};

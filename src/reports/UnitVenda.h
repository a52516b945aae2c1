#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QButtonGroup;
class QComboBox;

// "Tabela de vendas": the prices of tables A, B and C of every product or of
// one product group, by name or code, grouped by group or not.
class TFormVenda : public ListingForm {
    Q_OBJECT
public:
    TFormVenda(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    void gerar() override;

private:
    const WindowContext& m_ctx;
    QComboBox* m_grupo = nullptr;
    QButtonGroup* m_ordem = nullptr;
    QButtonGroup* m_agrupar = nullptr;
};

#pragma once

#include "kit/ListingForm.h"

struct WindowContext;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "Listagem Produtos por Clientes": the receivable titles of a period, each
// followed by the products of its sale, as a 124-column text in the viewer.
class TFormListDupCliProd : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormListDupCliProd(const WindowContext& ctx, QWidget* parent = nullptr);

    // "GERAR RELATÓRIO": a seller or customer that is not a whole number of 0
    // or more, or a period that ends before it starts, is refused before the query.
    void gerar() override;

private:
    std::optional<int> codeOf(QLineEdit* field, const QString& refusal);

    const WindowContext& m_ctx;
    DateRange m_period;
    QComboBox* m_order = nullptr;
    QComboBox* m_status = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* m_search = nullptr;
    QComboBox* ComboBox1 = nullptr;
};

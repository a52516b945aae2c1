#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QLineEdit;

// "Relatório de despesas": the store expenses of a range of registers, by cost centre.
class TFormRelDesp : public ListingForm {
    Q_OBJECT
public:
    TFormRelDesp(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    void gerar() override;

private:
    const WindowContext& m_ctx;
    QLineEdit* m_inicial = nullptr;
    QLineEdit* m_final = nullptr;
};

#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QLineEdit;

// "Relatorio de frete": the freight of a range of registers, of every
// terminal, as a 38-column text in the viewer.
class TFormFrete : public ListingForm {
    Q_OBJECT
public:
    TFormFrete(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    void gerar() override;

private:
    const WindowContext& m_ctx;
    QLineEdit* m_inicial = nullptr;
    QLineEdit* m_final = nullptr;
};

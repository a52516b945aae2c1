#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
#include "reports/BestSellers.h"

class QLineEdit;
class QPushButton;

// "Produtos mais vendidos": the period whose 50 best sellers go out as the
// banded report ("RELATÓRIO", the window closes after its preview) or as the
// 40-column text where Cupom.INI sends it ("MATRICIAL", the window stays).
class TFormRelSaiABC : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormRelSaiABC(const WindowContext& ctx, QWidget* parent = nullptr);

    // "RELATÓRIO".
    void gerar() override;
    // "MATRICIAL".
    void matricial();

private:
    std::optional<bestsellers::Period> period();

    const WindowContext& m_ctx;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
    QPushButton* m_matricial = nullptr;
};

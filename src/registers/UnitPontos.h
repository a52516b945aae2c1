#pragma once

#include "kit/HouseDialog.h"
#include "store/Session.h"

struct WindowContext;
class QLabel;
class QLineEdit;

struct PontosInput {
    int customerCode = 0;
    SupervisorConfirmation confirmedBy; // the master who allowed this one redemption
};

// "RESGATE DE PONTOS": takes points off one customer and prints the voucher
// in the viewer. The points shown are read when the window opens.
class TFormPontos : public HouseDialog {
    Q_OBJECT
public:
    // True when points were redeemed.
    static bool run(const PontosInput& input, const WindowContext& ctx, QWidget* parent);

    TFormPontos(const PontosInput& input, const WindowContext& ctx, QWidget* parent = nullptr);
    bool redeemed() const { return m_redeemed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readPoints();
    void confirm();

    const WindowContext& m_ctx;
    PontosInput m_input;
    bool m_redeemed = false;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
};

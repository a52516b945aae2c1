#pragma once

#include "kit/HouseDialog.h"

struct WindowContext;
class QLineEdit;

// "PONTOS FIDELIDADE": the base value the sales earn points by, and the reset
// of every customer's points, both saved by "CONFIRMAR" in one transaction.
class TFormFidelidade : public HouseDialog {
    Q_OBJECT
public:
    // True when the settings were saved.
    static bool run(const WindowContext& ctx, QWidget* parent);

    TFormFidelidade(const WindowContext& ctx, QWidget* parent = nullptr);

    // "CONFIRMAR": a base that is no whole number once rounded is refused; "S"
    // asks once before the reset, and "NÃO" there saves nothing.
    void confirmar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WindowContext& m_ctx;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
};

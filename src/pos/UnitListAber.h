#pragma once

#include "pos/UnitListSang.h"

class QCheckBox;

// Runs openingListingStatement() on this terminal's local database.
report::Table queryOpenings(fb::Connection& local, const RegisterRange& range, bool nonZeroOnly);

// "Valores de abertura dos caixas": the registers opened on this terminal in
// a range, previewed through TFormListAberQui.
class TFormListAber : public RegisterRangeForm {
    Q_OBJECT
public:
    explicit TFormListAber(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    QCheckBox* m_naoZero = nullptr;
};

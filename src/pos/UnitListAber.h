#pragma once

#include "pos/UnitListSang.h"

class QCheckBox;

// Runs openingListingStatement() on this terminal's local database (the shared query LocalPesq).
report::Table queryOpenings(const RegisterRange& range, bool nonZeroOnly);

// "Valores de abertura dos caixas": the registers opened on this terminal in
// a range, previewed through TFormListAberQui.
class TFormListAber : public RegisterRangeForm {
    Q_OBJECT
public:
    explicit TFormListAber(QWidget* parent = nullptr);

    void gerar() override;
    void done(int result) override;

private:
    QCheckBox* m_naoZero = nullptr;
};

#pragma once

#include "pos/RegisterListings.h"

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QVBoxLayout;

// A range of cash-register numbers, both ends included.
struct RegisterRange {
    int inicial = 0;
    int final = 0;
};

// The lowest and highest CAIXA of `table` on `db`; 0 where the table has none.
RegisterRange registerRangeOf(fb::Connection& db, const QString& table);

// The parameter form the register listings share: "Caixa inicial" "até"
// "Caixa final" with a picker each and a status line. The listing adds its own
// choice under the range and runs its report.
class RegisterRangeForm : public ListingForm {
    Q_OBJECT
public:
    // The validated range; warns and focuses the field otherwise.
    std::optional<RegisterRange> validatedRange();

protected:
    RegisterRangeForm(const Texts& texts, const WindowContext& ctx, QWidget* parent);

    // Where the listing puts its own choice.
    QVBoxLayout* choiceLayout() const { return fields(); }
    void setRange(const RegisterRange& range);

    WindowContext m_ctx;
    QLineEdit* m_inicial = nullptr;
    QLineEdit* m_final = nullptr;
};

// Runs withdrawalListingStatement() on the main database.
report::Table queryWithdrawals(fb::Connection& main, const RegisterRange& range, WithdrawalKind kind);

// "Sangrias e reforços de caixa": the range and the kind of movement, previewed
// through TFormListSangQui.
class TFormListSang : public RegisterRangeForm {
    Q_OBJECT
public:
    explicit TFormListSang(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;
    WithdrawalKind kind() const;

private:
    QComboBox* m_tipo = nullptr;
};

// Registers the listing windows of the ribbon's cash reports under their
// class names (the ribbon applies their access rules first).
void registerListingWindows();

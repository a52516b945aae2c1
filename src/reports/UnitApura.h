#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QLineEdit;

// "Apuração de resultado": the period whose sale exits the result report
// (TFormApuQui's layout, periodresult::layout) costs and totals.
class TFormApura : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormApura(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    // One end of the period, refused naming it when it is no date or empty.
    std::optional<QDate> readEnd(QLineEdit* field, const QString& subject);

    WindowContext m_ctx;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
};

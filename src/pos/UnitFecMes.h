#pragma once

#include "pos/RegisterListings.h"

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

#include <QDate>

// Runs takingsStatement() on the main database; both dates included.
report::Table queryTakings(fb::Connection& main, const QDate& inicial, const QDate& final);

// "Fechamento por período": the issue dates whose takings TFormFecMesQui2 previews.
class TFormFecMes : public ListingForm {
    Q_OBJECT
public:
    explicit TFormFecMes(const WindowContext& ctx, QWidget* parent = nullptr);

    // "VISUALIZAR RELATÓRIO".
    void gerar() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext m_ctx;
    DateRange m_periodo;
};

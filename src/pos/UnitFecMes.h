#pragma once

#include "pos/RegisterListings.h"

#include "foundation/ReportFilterDialog.h"

#include <QDate>

// Runs takingsStatement() on the shared query Pesquisa; both dates included.
report::Table queryTakings(const QDate& inicial, const QDate& final);

// "Fechamento por período": the issue dates whose takings TFormFecMesQui2 previews.
class TFormFecMes : public ReportFilterDialog {
    Q_OBJECT
public:
    explicit TFormFecMes(QWidget* parent = nullptr);

    // "VISUALIZAR RELATÓRIO".
    void gerar() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DateRange m_periodo;
};

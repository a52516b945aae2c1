#pragma once

#include "foundation/ReportFilterDialog.h"

#include <QDate>

// The statement of the takings by period: per issue date and register, the
// receivables of payment forms 01 to 07 and of every other form together.
QString takingsStatement();
// Runs it on the shared query Pesquisa; both dates included.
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

#pragma once

#include "foundation/ReportHouse.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The statement of the sales of one register, every terminal's.
QString registerSalesStatement();
// Runs it on the shared query Pesquisa.
report::Table queryRegisterSales(int caixa);

// "Vendas por caixa": the register number whose sales TFormVenDiaQui previews.
class TFormVenDia : public QDialog {
    Q_OBJECT
public:
    explicit TFormVenDia(QWidget* parent = nullptr);

    // "GERAR RELATÓRIO".
    void gerar();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();

    QLineEdit* m_caixa = nullptr;
    QPushButton* m_gerar = nullptr;
};

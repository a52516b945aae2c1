#pragma once

#include "pos/RegisterListings.h"

#include "foundation/ReportFilterDialog.h"
#include "platform/report/ReportTypes.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;

// The filters of the returned-goods report: both days included; an empty
// code means every product.
struct ReturnedGoodsFilter {
    QDate inicio;
    QDate fim;
    QString codigo;
};

// Runs returnedGoodsStatement() on the connection module's shared query Pesquisa.
report::Table queryReturnedGoods(const ReturnedGoodsFilter& filter);

// "Relatório de mercadorias devolvidas": the filters of the returned-goods
// report, which it previews through TFormDevQui.
class TFormRelMDev : public ReportFilterDialog {
    Q_OBJECT
public:
    explicit TFormRelMDev(QWidget* parent = nullptr);

    void gerar() override;

    // The filters as the fields hold them now.
    ReturnedGoodsFilter filter() const;

private:
    QLineEdit* m_codigo = nullptr;
    DateRange m_periodo;
};

#pragma once

#include "pos/RegisterListings.h"

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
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

// Runs returnedGoodsStatement() on the main database.
report::Table queryReturnedGoods(fb::Connection& main, const ReturnedGoodsFilter& filter);

// "Relatório de mercadorias devolvidas": the filters of the returned-goods
// report, which it previews through TFormDevQui.
class TFormRelMDev : public ListingForm {
    Q_OBJECT
public:
    explicit TFormRelMDev(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

    // The filters as the fields hold them now.
    ReturnedGoodsFilter filter() const;

private:
    WindowContext m_ctx;
    QLineEdit* m_codigo = nullptr;
    DateRange m_periodo;
};

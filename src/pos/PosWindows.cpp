#include "pos/PosWindows.h"

#include "finance/UnitCadDup.h"
#include "kit/WindowRegistry.h"
#include "pos/ReceiptReprint.h"
#include "pos/UnitBalcao.h"
#include "pos/UnitCancel.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFatura.h"
#include "pos/UnitFecDiaPag.h"
#include "pos/UnitFecha.h"
#include "pos/UnitListSang.h"

void registerPosWindows()
{
    windowregistry::add(QStringLiteral("TFormFatura"), [](const WindowContext& ctx, QWidget* parent) {
        TFormFatura form(ctx, parent);
        form.exec();
    });
    registerTillWindows();
    registerCounterWindows();
    registerCancelWindows();
    registerCashReportWindows();
    registerListingWindows();
    // Opened from the billing screen only, after its own confirmation.
    windowregistry::add(QStringLiteral("TFormFecDiaPag"), openPaymentFormClosingFromBillingScreen);
    // The receivables window shows a title's sale through the sale reprint,
    // which finance cannot reach (the point of sale stands on finance).
    windowregistry::add(QStringLiteral("TFormCadDup"), [](const WindowContext& ctx, QWidget* parent) {
        TFormCadDup::run(ctx, parent, [](const WindowContext& c, std::int64_t faturaId, QWidget* over) {
            pos::ShowReceiptReprint(c.main, c.session, faturaId, over);
        });
    });
}

#include "pos/PosWindows.h"

#include "foundation/WindowRegistry.h"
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
}

#include "finance/FinanceWindows.h"

#include "finance/PayableListingWindows.h"
#include "finance/ReceivableListingWindows.h"
#include "finance/UnitBusDup.h"
#include "finance/UnitCR2.h"
#include "finance/UnitVerDebito.h"
#include "foundation/WindowRegistry.h"

void registerFinanceWindows()
{
    windowregistry::add(QStringLiteral("TFormCR2"), &TFormCR2::run);
    windowregistry::add(QStringLiteral("TFormVerDebito"), &TFormVerDebito::run);
    // Opened by the receivables window for its pick; registered so that it is
    // opened and walked like every other window.
    windowregistry::add(QStringLiteral("TFormBusDup"),
                        [](const WindowContext& ctx, QWidget* parent) { pickReceivable(ctx, parent); });
    registerReceivableListingWindows();
    registerPayableListingWindows();
}

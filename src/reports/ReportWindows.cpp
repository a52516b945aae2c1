#include "reports/ReportWindows.h"

#include "foundation/WindowRegistry.h"
#include "reports/UnitAted.h"
#include "reports/UnitExpExcel.h"
#include "reports/UnitRelDesp.h"

void registerReportsWindows()
{
    windowregistry::add(QStringLiteral("TFormRelDesp"), &TFormRelDesp::run);
    windowregistry::add(QStringLiteral("TFormAten"), &TFormAten::run);
    windowregistry::add(QStringLiteral("TFormExpExcel"), &TFormExpExcel::run);
}

#include "reports/ReportWindows.h"

#include "foundation/WindowRegistry.h"
#include "reports/UnitAted.h"
#include "reports/UnitRelDesp.h"
#include "reports/UnitRelSaiABC.h"
#include "reports/UnitProdCliente.h"

void registerReportsWindows()
{
    windowregistry::add(QStringLiteral("TFormRelDesp"), &TFormRelDesp::run);
    windowregistry::add(QStringLiteral("TFormAten"), &TFormAten::run);
    windowregistry::add(QStringLiteral("TFormRelSaiABC"), &TFormRelSaiABC::run);
    windowregistry::add(QStringLiteral("TFormProdCliente"), &TFormProdCliente::run);
}

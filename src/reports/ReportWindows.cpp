/*
 * Ties window names to the functions that open them, so a window can be asked for by its name.
 * Only the address of each function is handed over, so registering builds no window.
 */
#include "reports/ReportWindows.h"

#include "kit/WindowRegistry.h"
#include "reports/UnitApura.h"
#include "reports/UnitAted.h"
#include "reports/UnitExcluidos.h"
#include "reports/UnitExpExcel.h"
#include "reports/UnitFrete.h"
#include "reports/UnitProVen.h"
#include "reports/UnitProdCliente.h"
#include "reports/UnitRelCli.h"
#include "reports/UnitRelDesp.h"
#include "reports/UnitRelSaiABC.h"
#include "reports/UnitVenda.h"

void registerReportsWindows()
{
    // The name is a plain string that the compiler does not compare with the function beside it.
    windowregistry::add(QStringLiteral("TFormRelDesp"), &TFormRelDesp::run);
    windowregistry::add(QStringLiteral("TFormAten"), &TFormAten::run);
    windowregistry::add(QStringLiteral("TFormProVen"), &TFormProVen::run);
    windowregistry::add(QStringLiteral("TFormFrete"), &TFormFrete::run);
    windowregistry::add(QStringLiteral("TFormApura"), &TFormApura::run);
    windowregistry::add(QStringLiteral("TFormVenda"), &TFormVenda::run);
    windowregistry::add(QStringLiteral("TFormRelCli"), &TFormRelCli::run);
    windowregistry::add(QStringLiteral("TFormRelFor"), &TFormRelFor::run);
    // TFormExcluidos is a namespace, yet its free function registers just like a static member.
    windowregistry::add(QStringLiteral("TFormExcluidos"), &TFormExcluidos::run);
    windowregistry::add(QStringLiteral("TFormExpExcel"), &TFormExpExcel::run);
    windowregistry::add(QStringLiteral("TFormRelSaiABC"), &TFormRelSaiABC::run);
    windowregistry::add(QStringLiteral("TFormProdCliente"), &TFormProdCliente::run);
}

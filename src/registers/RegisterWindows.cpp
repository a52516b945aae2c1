#include "registers/RegisterWindows.h"

#include "registers/StockListingForms.h"
#include "registers/UnitKit.h"
#include "registers/UnitMovEst.h"
#include "registers/UnitProd.h"
#include "registers/UnitTitTab.h"

void registerRegisterWindows()
{
    registerPriceTitleWindows();
    registerProductWindows();
    registerStockMovementWindows();
    registerKitWindows();
    registerStockListingWindows();
}

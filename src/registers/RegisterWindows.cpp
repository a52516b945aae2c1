/*
 * Brings the registration of the register and stock windows together, so that one call covers them
 * all. A new window unit needs its header included here and its own register function called in
 * the list below; without that call this function leaves its windows unregistered.
 */
#include "registers/RegisterWindows.h"

#include "registers/LabelRun.h"
#include "registers/StockListingForms.h"
#include "registers/StockReportWindows.h"
#include "registers/UnitAtuPreco.h"
#include "registers/UnitCliente.h"
#include "registers/UnitCompras.h"
#include "registers/UnitFPaga.h"
#include "registers/UnitKit.h"
#include "registers/UnitMovEst.h"
#include "registers/UnitProd.h"
#include "registers/UnitPromocao.h"
#include "registers/UnitTipos.h"
#include "registers/UnitTitTab.h"
#include "registers/Unitforne.h"

void registerRegisterWindows()
{
    registerPriceTitleWindows();
    registerProductWindows();
    registerStockMovementWindows();
    registerKitWindows();
    registerCustomerWindows();
    registerSupplierWindows();
    registerGroupWindows();
    registerPaymentFormWindows();
    registerPromotionWindows();
    registerPriceUpdateWindows();
    registerPurchaseWindows();
    registerLabelWindows();
    registerStockReportWindows();
    registerStockListingWindows();
}

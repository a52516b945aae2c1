/*
 * Enters the finance windows in the window registry, each under its class name as text with a
 * function that opens it from a context and a parent widget. Windows whose run() already has that
 * form are given directly, the others through a small lambda. Three further functions add the bank
 * book windows and the receivable and payable listings.
 */
#include "finance/FinanceWindows.h"

#include "finance/PayableListingWindows.h"
#include "finance/ReceivableListingWindows.h"
#include "finance/UnitBusDup.h"
#include "finance/UnitBusDupX.h"
#include "finance/UnitCR.h"
#include "finance/UnitCR2.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitCentroCusto.h"
#include "finance/UnitComissao.h"
#include "finance/UnitContChe.h"
#include "finance/UnitDebCreFunc.h"
#include "finance/UnitFidelidade.h"
#include "finance/UnitListDupCliProd.h"
#include "finance/UnitLocObsPag.h"
#include "finance/UnitPrinCaixa.h"
#include "finance/UnitRelFidalidade.h"
#include "finance/UnitValeFic.h"
#include "finance/UnitVendedor.h"
#include "finance/UnitVerDebito.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"

void registerFinanceWindows()
{
    // The text is the key the window is registered under, so it has to keep the exact spelling
    // that callers ask for.
    windowregistry::add(QStringLiteral("TFormCR2"), &TFormCR2::run);
    windowregistry::add(QStringLiteral("TFormVerDebito"), &TFormVerDebito::run);
    // Opened by the receivables window for its pick; registered so that it is
    // opened and walked like every other window.
    windowregistry::add(QStringLiteral("TFormBusDup"),
                        [](const WindowContext& ctx, QWidget* parent) { pickReceivable(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormCadDupX"), &TFormCadDupX::run);
    windowregistry::add(QStringLiteral("TFormLocObsPag"), &TFormLocObsPag::run);
    // Opened by the payable titles window for its pick; registered so that it
    // is opened and walked like every other window.
    windowregistry::add(QStringLiteral("TFormBusDupX"),
                        [](const WindowContext& ctx, QWidget* parent) { pickPayable(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormContChe"), &TFormContChe::run);
    windowregistry::add(QStringLiteral("TFormCentroCusto"), &TFormCentroCusto::run);
    windowregistry::add(QStringLiteral("TFormComissao"), &TFormComissao::run);
    // The lambda passes both arguments on and uses nothing that run() may give back.
    windowregistry::add(QStringLiteral("TFormFidelidade"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormFidelidade::run(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormRelFidalidade"), &TFormRelFidalidade::run);
    windowregistry::add(QStringLiteral("TFormListDupCliProd"), &TFormListDupCliProd::run);
    // This run() takes the main connection instead of the whole context, so the lambda picks it
    // out.
    windowregistry::add(QStringLiteral("TFormVendedor"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormVendedor::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormDebCreFunc"), &TFormDebCreFunc::run);
    windowregistry::add(QStringLiteral("TFormValeFic"), &TFormValeFic::run);
    windowregistry::add(QStringLiteral("TFormCR"), &TFormCR::run);
    // These windows are registered by functions of their own; without the three calls they would
    // be missing from what this function sets up.
    registerBankBookWindows();
    registerReceivableListingWindows();
    registerPayableListingWindows();
}

/*
 * Makes the order windows available by name: each entry pairs a key with a callback that receives
 * the window context and a parent and passes on what that window's run needs, be it the whole
 * context, only its main connection or only the parent. Besides the windows, it installs two links
 * for other code: the service-order hook, set first, and the function that prints a service order.
 * The delivery report windows are added last by their own registration function. All of it has to
 * run before one of these names is asked for.
 */
#include "orders/OrderWindows.h"

#include "kit/HouseDialog.h"
#include "kit/WindowRegistry.h"
#include "orders/DeliveryReportWindows.h"
#include "orders/ServiceOrderBilling.h"
#include "orders/UnitAltOrcamento.h"
#include "orders/UnitCadServ.h"
#include "orders/UnitCfgOrdem.h"
#include "orders/UnitEntregador.h"
#include "orders/UnitImpOrd.h"
#include "orders/UnitImpServ.h"
#include "orders/UnitOrcamento.h"
#include "orders/UnitOrdServ.h"
#include "orders/UnitPedDelivery.h"
#include "orders/UnitRelserv.h"
#include "orders/UnitRomaneio.h"
#include "orders/UnitTaxaEnt.h"

void registerOrdersWindows()
{
    // The sale below reaches the service orders through this hook (store/ServiceOrderHook.h).
    registerServiceOrderHook();
    // The registry callback carries only a context and a parent, so run's first argument is left
    // at its empty default.
    windowregistry::add(QStringLiteral("TFormOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormOrcamento::run({}, ctx, parent);
    });
    // The key repeats the class name letter for letter; whoever opens the window must use the same
    // spelling.
    windowregistry::add(QStringLiteral("TFormRomanio"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormRomanio::run(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormAltOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormAltOrcamento::run({}, ctx, parent);
    });
    windowregistry::add(QStringLiteral("TFormPedDelivery"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormPedDelivery::run(ctx, parent); });
    // This window takes only the main connection; the rest of the context does not reach it.
    windowregistry::add(QStringLiteral("TFormEntregador"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormEntregador::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormTaxaEnt"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormTaxaEnt::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormOrdServ"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormOrdServ::run(ctx, parent); });
    // The context is ignored here, as run takes nothing but the parent.
    windowregistry::add(QStringLiteral("TFormCfgOrdem"),
                        [](const WindowContext&, QWidget* parent) { TFormCfgOrdem::run(parent); });
    windowregistry::add(QStringLiteral("TFormMensGar"),
                        [](const WindowContext&, QWidget* parent) { TFormMensGar::run(parent); });
    windowregistry::add(QStringLiteral("TFormCadServ"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormCadServ::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormRelServ"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormRelServ::run(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormImpServ"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormImpServ::run(ctx, parent); });
    // The order window prints through the A4 printout; a failure is told as the chooser tells it.
    serviceorders::setPrinter([](const serviceorders::PrintRequest& request, const WindowContext& ctx, QWidget* parent) {
        // The result of guarded is dropped and the callback returns nothing, so whoever asked for
        // the printout does not learn from it that printing failed.
        guarded(parent, QStringLiteral("Nao foi possivel imprimir a ordem de servico."),
                [&] { impord::printOrder(request, ctx, parent); });
    });
    registerDeliveryReportWindows();
}

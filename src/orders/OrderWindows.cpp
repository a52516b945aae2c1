#include "orders/OrderWindows.h"

#include "foundation/WindowRegistry.h"
#include "orders/UnitAltOrcamento.h"
#include "orders/UnitOrcamento.h"
#include "orders/UnitRomaneio.h"
#include "orders/UnitEntregador.h"
#include "orders/UnitPedDelivery.h"
#include "orders/UnitTaxaEnt.h"
#include "orders/DeliveryReportWindows.h"

void registerOrdersWindows()
{
    windowregistry::add(QStringLiteral("TFormOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormOrcamento::run({}, ctx, parent);
    });
    windowregistry::add(QStringLiteral("TFormRomanio"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormRomanio::run(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormAltOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormAltOrcamento::run({}, ctx, parent);
    });
    windowregistry::add(QStringLiteral("TFormPedDelivery"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormPedDelivery::run(ctx, parent); });
    windowregistry::add(QStringLiteral("TFormEntregador"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormEntregador::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormTaxaEnt"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormTaxaEnt::run(ctx.main, parent); });
    registerDeliveryReportWindows();
}

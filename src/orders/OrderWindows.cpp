#include "orders/OrderWindows.h"

#include "foundation/WindowRegistry.h"
#include "orders/UnitAltOrcamento.h"
#include "orders/UnitOrcamento.h"

void registerOrdersWindows()
{
    windowregistry::add(QStringLiteral("TFormOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormOrcamento::run({}, ctx, parent);
    });
    windowregistry::add(QStringLiteral("TFormAltOrcamento"), [](const WindowContext& ctx, QWidget* parent) {
        TFormAltOrcamento::run({}, ctx, parent);
    });
}

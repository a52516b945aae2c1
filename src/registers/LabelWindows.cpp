/*
 * Registers the label forms with the window registry, each under its class name. Registering
 * builds no form: each opener constructs a new one when it is called, and openLabelForm() shows it
 * modally and destroys it when it closes. A constructor that throws ends in an error dialog
 * instead of a window.
 */
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "registers/UnitEtiqueta.h"
#include "registers/UnitEtiqueta5.h"
#include "registers/UnitEtiqueta6.h"
#include "store/Session.h"

#include <memory>

namespace {

// A form whose creation reads the store (the code range) may fail there.
template <class Make>
void openLabelForm(QWidget* parent, Make make)
{
    // Owns the form although it also has a Qt parent; deleting it on return takes it off the
    // parent's child list, so it is not deleted twice.
    std::unique_ptr<LabelForm> form;
    try {
        form.reset(make());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível abrir as etiquetas."), e, parent);
        return;
    }
    form->exec();
}

} // namespace

void registerLabelWindows()
{
    windowregistry::add(QStringLiteral("TFormEtiqueta"), [](const WindowContext& ctx, QWidget* parent) {
        // Capturing by reference holds because make() runs before this opener returns.
        openLabelForm(parent, [&] { return new TFormEtiqueta(ctx.main, parent); });
    });
    windowregistry::add(QStringLiteral("TFormEtiqueta2"), [](const WindowContext& ctx, QWidget* parent) {
        openLabelForm(parent, [&] { return new TFormEtiqueta2(ctx.main, parent); });
    });
    windowregistry::add(QStringLiteral("TFormEtiqueta5"), [](const WindowContext& ctx, QWidget* parent) {
        openLabelForm(parent, [&] { return new TFormEtiqueta5(ctx.main, parent); });
    });
    windowregistry::add(QStringLiteral("TFormEtiqueta6"), [](const WindowContext& ctx, QWidget* parent) {
        openLabelForm(parent, [&] { return new TFormEtiqueta6(ctx.main, parent); });
    });
    windowregistry::add(QStringLiteral("TFormEtiqueta7"), [](const WindowContext& ctx, QWidget* parent) {
        openLabelForm(parent, [&] { return new TFormEtiqueta7(ctx.main, parent); });
    });
    windowregistry::add(QStringLiteral("TFormEtiqueta8"), [](const WindowContext& ctx, QWidget* parent) {
        // The company name is read from the session at each opening.
        openLabelForm(parent, [&] { return new TFormEtiqueta8(ctx.main, ctx.session.company.empresa.trimmed(), parent); });
    });
}

/*
 * Opens the supplier register, a thin layer over PartyForm, which receives the supplier
 * definition, the title and the button set. What is added here is a side label with the operator
 * stored in the supplier shown, and the supplier search used as the picker.
 * registerSupplierWindows ties the form to its window name, so it can be opened from a
 * WindowContext.
 */
#include "registers/Unitforne.h"

#include "kit/UnitBuscaFor.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const PartyButtons kButtons{"SpeedButton5",  QStringLiteral("&Novo"),     "SpeedButton6",
                            QStringLiteral("&Localizar "), "SpeedButton8", QStringLiteral("&Excluir "),
                            "SpeedButton10", "SpeedButton9",              "BtPesquisaCodigo"};

} // namespace

void TFormForne::run(fb::Connection& main, QWidget* parent)
{
    TFormForne form(main, parent);
    form.exec();
}

TFormForne::TFormForne(fb::Connection& main, QWidget* parent)
    : PartyForm(partyregister::suppliers(), QStringLiteral("Cadastro de fornecedores"), kButtons, main, parent)
{
    setObjectName(QStringLiteral("FormForne"));
    side()->addWidget(new QLabel(QStringLiteral("Última alteração feita por"), this));
    m_operator = named(new QLabel(this), "LabelOperador");
    m_operator->setMinimumWidth(160);
    side()->addWidget(m_operator);
    side()->addStretch();
    // Called once the side widgets are in place, as the last step of building the form.
    finishTabOrder({});
}

void TFormForne::refreshed()
{
    // With no supplier shown the label is emptied, so the operator of the previous one does not
    // linger.
    m_operator->setText(shown() ? shown()->text(QStringLiteral("OPERADOR")).trimmed() : QString());
}

std::optional<QString> TFormForne::pick()
{
    return TFormBuscaFor::pick(m_db, this);
}

void registerSupplierWindows()
{
    windowregistry::add(QStringLiteral("TFormForne"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormForne::run(ctx.main, parent); });
}

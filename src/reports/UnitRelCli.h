#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
#include "reports/PartyListings.h"

class QButtonGroup;

// The parameter window of the customer and the supplier listings: the order,
// "Código" when it opens. It closes itself once the preview has been closed.
class PartyListingForm : public ListingForm {
    Q_OBJECT
public:
    PartyListingForm(partylistings::Party party, const WindowContext& ctx, QWidget* parent);

    void gerar() override;

private:
    partylistings::Party m_party;
    const WindowContext& m_ctx;
    QButtonGroup* m_ordem = nullptr;
};

// "Relação de Clientes".
class TFormRelCli : public PartyListingForm {
    Q_OBJECT
public:
    explicit TFormRelCli(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);
};

// "Relatório de Fornecedores".
class TFormRelFor : public PartyListingForm {
    Q_OBJECT
public:
    explicit TFormRelFor(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);
};

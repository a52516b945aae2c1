/*
 * Lists customers or suppliers in a chosen order, with one shared window for both. The Party given
 * to the constructor selects the window texts, the messages, the query and the layout, so the two
 * derived classes add only their Party and a modal run. Both m_ctx and the texts in gerar are
 * references, not copies.
 */
#include "reports/UnitRelCli.h"

#include "kit/ChoiceBox.h"

#include <QButtonGroup>
#include <QVBoxLayout>

using partylistings::Party;

PartyListingForm::PartyListingForm(Party party, const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = partylistings::textsOf(party).formName,
                   .caption = partylistings::textsOf(party).caption,
                   .heading = partylistings::textsOf(party).heading},
                  parent),
      m_party(party), m_ctx(ctx)
{
    // The position of a caption is its button id: 0 is alphabetic and 1 is code. The 1 after the
    // captions preselects the code order, and gerar relies on this sequence.
    m_ordem = radioChoice(QStringLiteral("RadioOrdem"), QStringLiteral("Ordem do relatório"),
                          {QStringLiteral("&Alfabética"), QStringLiteral("&Código")}, 1, fields(), content());
    resize(460, 200);
}

void PartyListingForm::gerar()
{
    const partylistings::Texts& t = partylistings::textsOf(m_party);
    // Only id 0 means alphabetic; anything else, even the -1 of a group with nothing checked,
    // falls to the code order.
    const partylistings::Order order =
        m_ordem->checkedId() == 0 ? partylistings::Order::Alphabetic : partylistings::Order::Code;

    listing::Run<report::Table> run;
    run.noDataSentence = t.noRows;
    run.failure = t.failure;
    run.query = [party = m_party, order](fb::Connection& db) { return partylistings::read(db, party, order); };
    // The table argument is left unnamed because layout is given only the party and the company
    // name.
    run.buildWithCompany = [party = m_party](report::Table&, const QString& company) {
        return partylistings::layout(party, company);
    };
    // Without rows or on a failure the window stays for another try.
    if (runListing(run, m_ctx.main) == listing::Outcome::Shown)
        accept();
}

TFormRelCli::TFormRelCli(const WindowContext& ctx, QWidget* parent) : PartyListingForm(Party::Customers, ctx, parent) {}

void TFormRelCli::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRelCli form(ctx, parent);
    form.exec();
}

TFormRelFor::TFormRelFor(const WindowContext& ctx, QWidget* parent) : PartyListingForm(Party::Suppliers, ctx, parent) {}

void TFormRelFor::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRelFor form(ctx, parent);
    form.exec();
}

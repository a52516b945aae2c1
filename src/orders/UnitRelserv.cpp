/*
 * Collects the filters of the services report and hands them over as one listing run. The stage
 * drives the window: changing it re-applies the enabling of the period and commission fields, and
 * generating reads those fields only when the stage is 8. The choices are copied into filters, a
 * caption line and a commission, which the query and layout callbacks carry with them. ListingForm
 * supplies the grid, the buttons and the running of the listing.
 */
#include "orders/UnitRelserv.h"

#include "kit/FieldRules.h"
#include "kit/ReportHouse.h"
#include "orders/ServicePrintText.h"
#include "orders/ServicesReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace sr = servicesreport;

void TFormRelServ::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRelServ form(ctx, parent);
    form.exec();
}

TFormRelServ::TFormRelServ(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormRelServ"), QStringLiteral("Relatório de serviços"),
                   QStringLiteral("RELATÓRIO DE SERVIÇOS"),
                   QStringLiteral("Selecione os filtros. O período se aplica às ordens concluídas."),
                   QStringLiteral("VISUALIZAR RELATÓRIO")},
                  parent),
      m_ctx(ctx)
{
    QGridLayout* g = grid();
    m_status = choiceList("ComboStatus", sr::stages());
    addRow(g, 0, 0, QStringLiteral("&Status da ordem de serviço"), m_status, 4)->setBuddy(m_status);
    std::vector<sr::Choice> technicians{{QStringLiteral("0000 - Todos os tecnicos"), 0}};
    // The vector already holds the "all technicians" entry with code 0 and is replaced only after
    // sr::technicians has returned, so a read that throws still leaves one usable choice.
    guarded(QStringLiteral("Nao foi possivel ler os tecnicos."), [&] { technicians = sr::technicians(ctx.main); });
    m_tecnico = choiceList("ComboTecnico", technicians);
    addRow(g, 1, 0, QStringLiteral("&Técnico responsável"), m_tecnico, 4)->setBuddy(m_tecnico);

    const auto picker = [this](const char* name, const QDate& day, const QString& called) {
        auto* d = named(new QDateEdit(day, content()), name);
        d->setAccessibleName(called);
        d->setCalendarPopup(true);
        fieldrules::makeDateEntry(d);
        return d;
    };
    // Read once, so both ends of the default period are counted from the same day even around
    // midnight. Opened on 31 March, the window proposes 1 March to 31 March.
    const QDate today = QDate::currentDate();
    m_period = {picker("DataInicial", today.addDays(-30), QStringLiteral("Data inicial")),
                picker("DataFinal", today, QStringLiteral("Data final"))};
    m_fromTicked = named(new QCheckBox(content()), "CheckDataInicial");
    m_toTicked = named(new QCheckBox(content()), "CheckDataFinal");
    m_fromTicked->setChecked(true);
    m_toTicked->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(m_fromTicked);
    row->addWidget(m_period.from, 1);
    m_between = new QLabel(QStringLiteral("até"), content());
    row->addWidget(m_between);
    row->addWidget(m_toTicked);
    row->addWidget(m_period.to, 1);
    m_periodCaption = new QLabel(QStringLiteral("&Período"), content());
    // Alt+P goes to the first date: a check box as its buddy would be unticked by the letter.
    m_periodCaption->setBuddy(m_period.from);
    g->addWidget(m_periodCaption, 2, 0);
    g->addLayout(row, 2, 1, 1, 4);

    m_comissao = named(new QLineEdit(QStringLiteral("0"), content()), "EditComissao");
    m_comissao->setAlignment(Qt::AlignRight);
    m_comissao->setMaximumWidth(90);
    m_commissionCaption = addRow(g, 3, 0, QStringLiteral("&Comissão (%)"), m_comissao);
    m_commissionCaption->setBuddy(m_comissao);
    g->setColumnStretch(4, 1);

    connect(m_status, &QComboBox::currentIndexChanged, this, [this] { applyStageRule(); });
    // The signal above fires only when the index changes, so the stage selected at opening needs
    // this direct call to set the enabled state.
    applyStageRule();
    chainTabOrder({m_status, m_tecnico, m_fromTicked, m_period.from, m_toTicked, m_period.to, m_comissao,
                   generateButton(), backButton()});
    setEnterEnds(m_comissao, EnterEnds::Generating);
    resize(640, 320);
    m_status->setFocus();
}

int TFormRelServ::stage() const
{
    return chosenCode(m_status);
}

// Disabling leaves the values in place: dates and commission typed for stage 8 are still there
// after switching to another stage and back.
void TFormRelServ::applyStageRule()
{
    const bool concluded = stage() == 8;
    for (QWidget* w : std::initializer_list<QWidget*>{m_periodCaption, m_fromTicked, m_period.from, m_between,
                                                      m_toTicked, m_period.to, m_commissionCaption, m_comissao})
        w->setEnabled(concluded);
}

// Reads the window into values first and starts the listing last, so a refused commission stops
// everything before any query is made.
void TFormRelServ::gerar()
{
    const int stageCode = stage();
    Currency commission;
    // For other stages the text is not parsed, so an unreadable commission in the disabled field
    // cannot block the report; the default Currency goes to the layout instead.
    if (stageCode == 8) {
        const std::optional<Currency> typed = serviceprint::readCommission(m_comissao->text());
        if (!typed) {
            warn(serviceprint::kCommissionRefused, m_comissao);
            return;
        }
        commission = *typed;
    }
    sr::Filters filters{stageCode, chosenCode(m_tecnico), std::nullopt};
    // The period is set only with both boxes ticked. With one unticked it stays nullopt, and the
    // other date is not used either.
    if (stageCode == 8 && m_fromTicked->isChecked() && m_toTicked->isChecked())
        filters.period = orderedDates(m_period);
    const QString line = sr::filterLine(m_status->currentText(), m_tecnico->currentText(), filters.period);

    listing::Run<report::Table> run;
    // Both callbacks capture copies, so they use the choices made at this moment and do not depend
    // on this function's locals.
    run.query = [filters](fb::Connection& db) { return sr::read(db, filters); };
    run.buildWithCompany = [line, commission](report::Table& rows, const QString& company) {
        return sr::layout(company, line, commission, rows);
    };
    run.noDataSentence = QStringLiteral("Nenhuma ordem de servico foi encontrada para os filtros informados.");
    run.failure = QStringLiteral("Nao foi possivel gerar o relatorio de servicos.");
    run.formats = {report::ExportFormat::Rtf, report::ExportFormat::Xlsx, report::ExportFormat::Text};
    runListing(run, m_ctx.main);
}

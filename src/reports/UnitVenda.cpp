/*
 * Produces a price table for one product group or for all of them. The constructor fills the group
 * list from the database and sets two radio choices; gerar reads the chosen list item back into a
 * group code, adds order and grouping, and runs the listing with copies of these filters. The list
 * text is therefore both what the user sees and what readGroupItem parses, so the two sides of
 * pricelist must agree on its format.
 */
#include "reports/UnitVenda.h"

#include "kit/ChoiceBox.h"
#include "kit/uMensagem.h"
#include "reports/PriceList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

void TFormVenda::run(const WindowContext& ctx, QWidget* parent)
{
    TFormVenda form(ctx, parent);
    form.exec();
}

TFormVenda::TFormVenda(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormVenda"),
                   .caption = QStringLiteral("Tabela de vendas"),
                   .heading = QStringLiteral("TABELA DE VENDAS"),
                   .generateHint = QStringLiteral("Gera a tabela de preços conforme os filtros informados.")},
                  parent),
      m_ctx(ctx)
{
    m_grupo = named(new QComboBox(content()), "ComboCentroCusto");
    m_grupo->setMaxVisibleItems(12);
    // Starts with the entry for all groups, which survives if groupItems throws, since the
    // assignment then never happens.
    QStringList items{pricelist::kAllGroups};
    try {
        items = pricelist::groupItems(m_ctx.main);
    } catch (const std::exception& e) {
        // The table can still be made for every group.
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Não foi possível carregar os centros de custo.\n") + errorText(e),
                    this);
    }
    m_grupo->addItems(items);
    m_grupo->setCurrentIndex(0);
    addRow(grid(), 0, 0, QStringLiteral("C&entro de custo"), m_grupo)->setBuddy(m_grupo);
    grid()->setColumnStretch(1, 1);

    auto* choices = new QHBoxLayout;
    // In both radio groups the ids follow the captions from 0, and the 0 preselects the first:
    // alphabetic order, grouped. gerar tests for id 1.
    m_ordem = radioChoice(QStringLiteral("RadioOrdem"), QStringLiteral(" Ordem do relatório "),
                          {QStringLiteral("&Alfabética"), QStringLiteral("&Código")}, 0, choices, content());
    m_agrupar = radioChoice(QStringLiteral("RadioAgrupar"), QStringLiteral(" Agrupar por centro de custo "),
                            {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0, choices, content());
    fields()->addLayout(choices);

    auto* info = named(new QLabel(QStringLiteral("O relatório considera os preços das tabelas A, B e C."), content()),
                       "LabelInformacao");
    info->setStyleSheet(QStringLiteral("color: #6B6B6B;"));
    fields()->addWidget(info);

    resize(620, 250);
    m_grupo->setFocus();
}

void TFormVenda::gerar()
{
    // With nothing selected the index is -1 and the item is read as an empty string.
    const QString item = m_grupo->currentIndex() < 0 ? QString() : m_grupo->currentText();
    const pricelist::GroupChoice choice = pricelist::readGroupItem(item);
    const FailureText failure(QStringLiteral("Não foi possível gerar a tabela de vendas."));
    // The choice is a variant. An unreadable item stops here, its refusal wrapped in an exception
    // so that it is shown under the same heading as a failed run.
    if (const auto* bad = std::get_if<pricelist::Unreadable>(&choice)) {
        ShowFailure(failure, std::runtime_error(bad->refusal.toStdString()), this);
        return;
    }
    pricelist::Filters f;
    // The group is set only when the item holds a code; otherwise the filter is left as it was
    // created, and the filter line below gets an empty item.
    if (const int* code = std::get_if<int>(&choice))
        f.group = *code;
    f.order = m_ordem->checkedId() == 1 ? pricelist::Order::Code : pricelist::Order::Alphabetic;
    // Anything but id 1 means grouped, so the table is ungrouped only on an explicit "Não".
    f.grouped = m_agrupar->checkedId() != 1;
    const QString line = pricelist::filterLine(f.group ? item : QString(), f.order);

    listing::Run<report::Table> run;
    run.noDataSentence = QStringLiteral("Nenhum produto foi encontrado para os filtros informados.");
    run.failure = failure;
    run.formats = {report::ExportFormat::Text, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                   report::ExportFormat::Pdf};
    // Text comes first in the list above, but PDF is the format offered as the initial choice.
    run.preselected = report::ExportFormat::Pdf;
    run.query = [f](fb::Connection& db) { return pricelist::read(db, f); };
    // The layout needs only the grouping and the prepared filter line, so the table argument stays
    // unnamed.
    run.buildWithCompany = [grouped = f.grouped, line](report::Table&, const QString& company) {
        return pricelist::layout(company, grouped, line);
    };
    // The outcome is not used, so the window remains open for another table.
    runListing(run, m_ctx.main);
}

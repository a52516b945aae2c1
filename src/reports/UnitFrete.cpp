/*
 * Totals the freight of a range of registers and shows it as plain text. The two fields are read
 * in turn, and the first one that holds no valid number is warned about and ends the attempt. The
 * range is then put in order and written back to the fields before the query and the heading take
 * their copies of it. The viewer is opened from the run's build step, which returns no report.
 */
#include "reports/UnitFrete.h"

#include "kit/PrintText.h"
#include "reports/ExpensesReport.h"
#include "reports/Freight.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

void TFormFrete::run(const WindowContext& ctx, QWidget* parent)
{
    TFormFrete form(ctx, parent);
    form.exec();
}

// The form keeps a reference to the context, not a copy, so the context has to outlive it. run()
// meets this, as the form lives on its stack and exec() returns before the form is destroyed.
TFormFrete::TFormFrete(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormFrete"),
                   .caption = QStringLiteral("Relatorio de frete"),
                   .heading = QStringLiteral("RELATORIO DE FRETE"),
                   .instruction = QStringLiteral("Informe o intervalo de caixas para totalizar os valores de frete."),
                   .generateCaption = QStringLiteral("VISUALIZAR RELATORIO"),
                   .generateName = QStringLiteral("BtVisualizar")},
                  parent),
      m_ctx(ctx)
{
    QGridLayout* g = grid();
    const auto registerEnd = [&](int row, const QString& caption, const QString& name, const QString& pickerName,
                                 const QString& hint) {
        auto* line = new QHBoxLayout;
        QLineEdit* field = addRegisterField(line, name, pickerName, m_ctx.main, m_ctx.session.terminal);
        // The picker button is found by its name, so this has to follow addRegisterField(), which
        // is given that name. The hint gains the shortcut, as in "Selecionar caixa inicial (F2)".
        findChild<QToolButton*>(pickerName)->setToolTip(hint + QStringLiteral(" (F2)"));
        auto* label = new QLabel(caption, content());
        label->setBuddy(field);
        g->addWidget(label, row, 0);
        g->addLayout(line, row, 1);
        return field;
    };
    m_inicial = registerEnd(0, QStringLiteral("Caixa &inicial"), QStringLiteral("EditCaixaInicial"),
                            QStringLiteral("BtCaixaInicial"), QStringLiteral("Selecionar caixa inicial"));
    m_final = registerEnd(1, QStringLiteral("Caixa &final"), QStringLiteral("EditCaixaFinal"),
                          QStringLiteral("BtCaixaFinal"), QStringLiteral("Selecionar caixa final"));
    g->setColumnStretch(1, 1);
    resize(520, 240);
    m_inicial->setFocus();
}

void TFormFrete::gerar()
{
    // Only the number is taken from the result, and the warning for a missing one is worded here.
    const std::optional<int> inicial = expensesreport::readRegister(m_inicial->text()).number;
    if (!inicial) {
        warn(QStringLiteral("Informe um caixa inicial valido."), m_inicial);
        return;
    }
    const std::optional<int> final = expensesreport::readRegister(m_final->text()).number;
    if (!final) {
        warn(QStringLiteral("Informe um caixa final valido."), m_final);
        return;
    }
    const expensesreport::Range range = expensesreport::ordered({*inicial, *final});
    // The fields are rewritten from the range in use, so the window shows the same ends as the
    // printed heading, as plain numbers without stray spaces or leading zeros.
    m_inicial->setText(QString::number(range.inicial));
    m_final->setText(QString::number(range.final));

    const CompanyRow& company = m_ctx.session.company;
    const freight::Heading heading{company.empresa, company.endereco, company.cidade, company.estado, range.inicial,
                                   range.final};
    listing::Run<std::vector<freight::RegisterFreight>> run;
    // The range is captured by value, so the query does not read the fields again.
    run.query = [range](fb::Connection& db) { return freight::read(db, range.inicial, range.final); };
    run.build = [this, heading](std::vector<freight::RegisterFreight>& rows) -> std::unique_ptr<HouseReport> {
        ShowTextInViewer(freight::text(heading, rows), this);
        // Null because the text has already been shown and there is no HouseReport to preview.
        return nullptr;
    };
    run.noDataSentence = QStringLiteral("Nenhum frete foi encontrado no intervalo informado.");
    run.failure = QStringLiteral("Nao foi possivel gerar o relatorio de frete.");
    runListing(run, m_ctx.main);
}

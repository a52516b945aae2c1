/*
 * Asks for a period and produces the result report for it. The constructor fills in a default
 * period, and gerar() reads both dates back, stopping at the first one refused, then has the whole
 * period checked before a query is made. What remains is described in a listing::Run, whose query
 * and layout work on the same period, and runListing() carries it out on the main connection.
 */
#include "reports/UnitApura.h"

#include "reports/PeriodResult.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFailure = QStringLiteral("Não foi possível gerar a apuração de resultado.");

} // namespace

void TFormApura::run(const WindowContext& ctx, QWidget* parent)
{
    TFormApura form(ctx, parent);
    form.exec();
}

TFormApura::TFormApura(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormApura"),
                   .caption = QStringLiteral("Apuração de resultado"),
                   .heading = QStringLiteral("APURAÇÃO DE RESULTADO"),
                   .instruction = QStringLiteral("Serão apurados quantidade vendida, custo total, valor de venda e "
                                                 "resultado, incluindo a composição de custo dos kits."),
                   .generateHint = QStringLiteral("Gera a apuração de custo, venda e resultado do período.")},
                  parent),
      m_ctx(ctx)
{
    const QDate today = QDate::currentDate();
    // The default period ends today and starts 30 days back, so it covers 31 days when both ends
    // are counted.
    Maskedit1 = dateField("Maskedit1", today.addDays(-30));
    Maskedit2 = dateField("Maskedit2", today);
    QGridLayout* g = grid();
    addRow(g, 0, 0, QStringLiteral("Data &inicial"), Maskedit1)->setBuddy(Maskedit1);
    addRow(g, 0, 2, QStringLiteral("Data &final"), Maskedit2)->setBuddy(Maskedit2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The instruction label is looked up by object name, and the styling is skipped if there is
    // none.
    if (auto* info = content()->findChild<QLabel*>(QStringLiteral("LabelInstrucao"))) {
        info->setWordWrap(true);
        info->setStyleSheet(QStringLiteral("color: #555555;"));
    }
    resize(560, 220);
    Maskedit1->setFocus();
}

// An empty result means that the field was refused. readDate() returning false covers text that is
// no date, and an empty field passes it with no day set, so it is refused here: "A data inicial"
// becomes "Informe a data inicial."
std::optional<QDate> TFormApura::readEnd(QLineEdit* field, const QString& subject)
{
    std::optional<QDate> day;
    if (!readDate(field, subject, day))
        return std::nullopt;
    if (!day)
        refuse(field, QStringLiteral("Informe %1.").arg(subject.toLower()));
    return day;
}

void TFormApura::gerar()
{
    const std::optional<QDate> inicial = readEnd(Maskedit1, QStringLiteral("A data inicial"));
    if (!inicial)
        return;
    const std::optional<QDate> final = readEnd(Maskedit2, QStringLiteral("A data final"));
    if (!final)
        return;
    // Both ends are known to hold a date here, since either one missing has already returned.
    const periodresult::Period period{*inicial, *final};
    // Checked before any query, and told as the run's failure names it.
    if (const auto refusal = periodresult::periodRefusal(period)) {
        refuse(Maskedit1, kFailure + u'\n' + *refusal, MessageKind::Error);
        return;
    }

    listing::Run<std::vector<periodresult::Line>> run;
    run.waitMessage = QStringLiteral("Gerando a apuração de resultado...");
    run.noDataSentence = QStringLiteral("Nenhuma venda foi encontrada no período informado.");
    run.failure = kFailure;
    run.formats = {report::ExportFormat::Text, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                   report::ExportFormat::Pdf};
    run.preselected = report::ExportFormat::Pdf;
    run.query = [period](fb::Connection& db) { return periodresult::read(db, period); };
    // The period is captured by value, as in the query, so the layout names the same days that
    // were read.
    run.buildWithCompany = [period](std::vector<periodresult::Line>& lines, const QString& company) {
        return periodresult::layout(company, period, lines);
    };
    runListing(run, m_ctx.main);
}

/*
 * Prints a stored quote again, either as compact text or as the complete A4 form, both in the
 * reprint layout. The compact path reads the quote, composes its lines and passes them to
 * sendCompact, which chooses between viewer, no output and a print queue from the configured
 * destination; the complete path opens the report preview. Each path answers with an Outcome, and
 * the user has already been told of a failure when it is returned.
 */
#include "orders/QuoteReprint.h"

#include "kit/PrintText.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "orders/QuotePrint.h"
#include "platform/print/PrintError.h"
#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "store/Company.h"
#include "store/CupomIni.h"
#include "store/Session.h"

namespace quotereprint {

namespace {

// Takes the company row from the database and falls back on the session's copy when there is none.
// The reference points into the local row, so the texts must be copied into the result before
// returning.
quoteprint::Company companyOf(const WindowContext& ctx)
{
    const auto row = readCompany(ctx.main);
    const CompanyRow& c = row ? *row : ctx.session.company;
    return {c.empresa, c.endereco, c.cidade, c.estado, c.cnpj};
}

void tellFailure(const std::exception& e, QWidget* parent)
{
    ShowErrorDialog(reportFailedMessage(), e, parent);
}

} // namespace

QString noPrinterMessage()
{
    return QStringLiteral("Impressora não encontrada");
}

QString reportFailedMessage()
{
    return QStringLiteral(" Erro ao gerar relatorio ");
}

Outcome sendCompact(const QStringList& lines, QWidget* parent)
{
    const QString destination = cupomini::line(cupomini::Destination, QString());
    if (destination == cupomini::Viewer) {
        ShowTextInViewer(lines, parent);
        return Outcome::Done;
    }
    // Output switched off counts as success: nothing is printed and no message appears.
    if (destination == cupomini::NoOutput)
        return Outcome::Done;
    // Any other text names a print queue, "Informa porta" included: this
    // printout has no port output.
    std::unique_ptr<RawPrinter> printer = destination.isEmpty() ? nullptr : OpenRawPrinter(destination);
    // An empty destination and a queue that gave no printer end here alike, with one message and
    // NoPrinter.
    if (!printer) {
        ShowMessageDialog(noPrinterMessage(), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
        return Outcome::NoPrinter;
    }
    // The lines are sent one by one, so a failure midway can leave part of the quote on paper;
    // RawPrintEnd is then skipped.
    try {
        RawPrintStart(*printer);
        for (const QString& line : lines)
            RawPrintLine(line, *printer);
        RawPrintEnd(*printer);
    } catch (const std::exception& e) {
        tellFailure(e, parent);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

Outcome printCompact(const WindowContext& ctx, int id, const QDateTime& now, QWidget* parent)
{
    QStringList lines;
    try {
        lines = quoteprint::miniText(quoteprint::readQuote(ctx.main, id), companyOf(ctx), now,
                                     quoteprint::Layout::Reprint);
    } catch (const std::exception& e) {
        tellFailure(e, parent);
        return Outcome::Failed;
    }
    // Outside the try block because sendCompact reports its own printing errors; inside it a
    // failure could be told twice.
    return sendCompact(lines, parent);
}

Outcome printComplete(const WindowContext& ctx, int id, bool production, const QDate& today, const QString& plan,
                      QWidget* parent)
{
    try {
        quoteprint::Quote q = quoteprint::readQuote(ctx.main, id);
        // A plan given by the caller replaces the stored one for this printout, in memory; an
        // empty text keeps what the database holds.
        if (!plan.isEmpty())
            q.parcela = plan;
        const auto form =
            quoteprint::a4Report(q, companyOf(ctx).name, production, today, quoteprint::Layout::Reprint);
        // Set by the callback and read once the preview returns, since a failure reported that way
        // throws nothing and would otherwise count as Done.
        bool failed = false;
        report::previewReport(*form, parent,
                              {report::ExportFormat::Pdf, report::ExportFormat::Html, report::ExportFormat::Rtf,
                               report::ExportFormat::Text},
                              report::ExportFormat::Pdf, [parent, &failed](const QString& why) {
                                  failed = true;
                                  ShowMessageDialog(reportFailedMessage() + u'\n' + why, QStringLiteral("ATENÇÃO"),
                                                    QStringLiteral("1"), parent);
                              });
        return failed ? Outcome::Failed : Outcome::Done;
    } catch (const std::exception& e) {
        tellFailure(e, parent);
        return Outcome::Failed;
    }
}

} // namespace quotereprint

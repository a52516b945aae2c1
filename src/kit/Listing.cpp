/*
 * Takes a listing from its query to paper or a preview, reporting the result as an Outcome.
 * Cancelling, missing input or an empty result ends the run before anything is built; errors up to
 * rendering are shown and end it as Failed.
 */
#include "kit/Listing.h"

#include "kit/UnitAguardeRelatorio.h"
#include "kit/uMensagem.h"
#include "platform/print/Printers.h"
#include "platform/report/ReportPreview.h"

#include <QAbstractButton>
#include <QPrinter>
#include <QScopeGuard>

namespace listing {

void printOnDefaultPrinter(const report::Document& document)
{
    const QString name = defaultPrinterName();
    // Thrown so that the guarded call in run() shows the message and goes on to the preview.
    if (name.isEmpty())
        throw report::ReportError(QStringLiteral("Nenhuma impressora padrão está definida."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(document.title);
    report::printDocument(document, printer);
}

namespace detail {

Outcome run(const Texts& texts, const Job& job, const fb::ConnectionSettings& source, QAbstractButton* button,
            QWidget* parent)
{
    // The button stays off until the preview is closed: one run at a time.
    if (button)
        button->setEnabled(false);
    // Covers every return below; the button must therefore outlive the modal preview.
    const auto enable = qScopeGuard([button] {
        if (button)
            button->setEnabled(true);
    });

    // Declared outside the try because the preview still uses the form's report.
    std::unique_ptr<HouseReport> form;
    report::Document document;
    try {
        if (!RunCancellableWithWaitWindow(texts.waitMessage, source, job.query))
            return Outcome::Cancelled;
        if (job.missing())
            return Outcome::Missing;
        // Without a sentence, an empty result is built like any other.
        if (!texts.noDataSentence.isEmpty() && job.empty()) {
            ShowMessageDialog(texts.noDataSentence, QStringLiteral("Informação"), QStringLiteral("1"), parent);
            return Outcome::NoData;
        }
        if (texts.preparing)
            texts.preparing();
        form = job.build();
        // No form counts as Shown, with nothing printed or previewed here.
        if (!form)
            return Outcome::Shown;
        document = form->report().render();
    } catch (const std::exception& e) {
        ShowFailure(texts.failure, e, parent);
        return Outcome::Failed;
    }

    // A printout that failed leaves the report in the preview.
    if (texts.output == Output::Printer && guarded(parent, texts.failure, [&] { printOnDefaultPrinter(document); }))
        return Outcome::Shown;
    // Printing has been tried by now, so the document can be moved.
    report::ReportPreview preview(form->report(), std::move(document), parent);
    preview.setFormats(texts.formats, texts.preselected);
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
    return Outcome::Shown;
}

} // namespace detail
} // namespace listing

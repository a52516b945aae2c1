/*
 * Takes one stock report from its query to paper or screen. The order in run() is fixed: rows
 * first, then the report built over them, then one render whose document serves both outputs. An
 * error before the document exists ends the run, while a printer error only falls through to the
 * preview.
 */
#include "registers/StockReportRun.h"

#include "foundation/UnitAguardeRelatorio.h"
#include "foundation/uMensagem.h"
#include "platform/print/Printers.h"
#include "platform/report/ReportPreview.h"

#include <QAbstractButton>
#include <QPrinter>
#include <QScopeGuard>

namespace stockreportrun {

void printOnDefaultPrinter(const report::Document& document)
{
    const QString name = defaultPrinterName();
    if (name.isEmpty())
        throw report::ReportError(QStringLiteral("Nenhuma impressora padrão está definida."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setDocName(document.title);
    report::printDocument(document, printer);
}

namespace {

void preview(report::Report& r, report::Document document, const QList<report::ExportFormat>& formats, QWidget* parent)
{
    report::ReportPreview window(r, std::move(document), parent);
    window.setFormats(formats);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

} // namespace

Result run(const Run& run, const fb::ConnectionSettings& settings, QAbstractButton* button, QWidget* parent)
{
    if (button)
        button->setEnabled(false);
    // The guard fires on every return, and exec() in preview() blocks, so the button stays
    // disabled until the preview is closed.
    const auto enable = qScopeGuard([button] {
        if (button)
            button->setEnabled(true);
    });

    // Declared outside the try because the preview still works on this report after it.
    std::unique_ptr<HouseReport> form;
    report::Document document;
    try {
        RunWithWaitWindow(run.waitMessage, settings, run.query);
        form = run.build();
        document = form->report().render();
    } catch (const std::exception& e) {
        ShowErrorDialog(QString(), e, parent);
        return Result::Failed;
    }

    if (run.output == Output::Printer) {
        try {
            printOnDefaultPrinter(document);
            return Result::Shown;
        } catch (const std::exception& e) {
            // A printout that failed leaves the report in the preview.
            ShowErrorDialog(QString(), e, parent);
        }
    }
    // The document is moved only here; printing took it by const reference, so it is still whole
    // after a failed printout.
    preview(form->report(), std::move(document), run.formats, parent);
    return Result::Shown;
}

} // namespace stockreportrun

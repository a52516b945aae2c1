#pragma once

#include "foundation/ReportHouse.h"
#include "platform/report/Export.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;
namespace fb {
class Connection;
struct ConnectionSettings;
}

// How every stock report runs once its parameters are checked: the button
// disabled, the wait window over one statement run on a worker connection of
// its own, the rows kept, the report laid out once, then shown in the preview
// or sent to the default printer. A failure (database, printer) is shown after
// the wait window has gone, with the engine's own text; the button is always
// enabled again.
namespace stockreportrun {

enum class Output {
    Preview, // the preview, where the user prints or saves
    Printer, // straight to the default printer; when that fails, the preview
};

struct Run {
    QString waitMessage;
    // Runs on the worker thread with its own connection: reads the rows into
    // whatever the caller keeps them in (and the company name).
    std::function<void(fb::Connection&)> query;
    // Back on the user-interface thread: the report over the rows read.
    std::function<std::unique_ptr<HouseReport>()> build;
    QList<report::ExportFormat> formats;
    Output output = Output::Preview;
};

enum class Result {
    Shown,   // previewed, or printed
    Failed,  // the error was shown; the parameters stay
};

Result run(const Run& run, const fb::ConnectionSettings& settings, QAbstractButton* button, QWidget* parent);

// Sends a laid-out report to the default printer; throws when there is none
// or it fails.
void printOnDefaultPrinter(const report::Document& document);

} // namespace stockreportrun

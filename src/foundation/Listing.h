#pragma once

#include "foundation/HouseDialog.h"
#include "foundation/ReportHouse.h"
#include "platform/report/Export.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QWidget;
namespace fb {
class Connection;
struct ConnectionSettings;
}

// How every listing runs once its parameters are checked: the button off, the
// query on a worker connection of its own behind the wait window (Esc gives
// up waiting and nothing is shown), the report laid out once from the rows,
// then the preview (print and export are there) or the default printer, whose
// failure leaves the report in the preview. Any failure is shown through the
// house failure text after the wait window has gone; the button comes back.
namespace listing {

enum class Output { Preview, Printer };
enum class Outcome { Shown, NoData, Cancelled, Failed };

// What a run shows and says, whatever its rows.
struct Texts {
    QString waitMessage = QStringLiteral("Gerando o relatório...");
    // An information box when the query read nothing; empty: the report is shown anyway.
    QString noDataSentence{};
    // Before the engine's text; the engine's text alone when empty.
    FailureText failure = QString();
    QList<report::ExportFormat> formats{report::ExportFormat::Text, report::ExportFormat::Xlsx,
                                        report::ExportFormat::Rtf, report::ExportFormat::Pdf};
    std::optional<report::ExportFormat> preselected{};
    Output output = Output::Preview;
    // On the user-interface thread once the rows are in, before the layout.
    std::function<void()> preparing{};
};

template <class Rows>
struct Run : Texts {
    // On the worker thread. It may outlive the window when the user gives up,
    // so it captures values, never references.
    std::function<Rows(fb::Connection&)> query{};
    // On the user-interface thread: the report over the rows (a report::Table
    // is set as the report's data after). Null: nothing to show.
    std::function<std::unique_ptr<HouseReport>(Rows&)> build{};
};

// Sends a laid-out report to the default printer; throws when there is none or it fails.
void printOnDefaultPrinter(const report::Document& document);

namespace detail {
struct Job {
    std::function<void(fb::Connection&)> query;
    std::function<bool()> empty;
    std::function<std::unique_ptr<HouseReport>()> build;
};
Outcome run(const Texts& texts, const Job& job, const fb::ConnectionSettings& source, QAbstractButton* button,
            QWidget* parent);

template <class Rows>
bool noRows(const Rows& rows)
{
    if constexpr (requires { rows.isEmpty(); })
        return rows.isEmpty();
    else if constexpr (requires { rows.empty(); })
        return rows.empty();
    else
        return false;
}
} // namespace detail

// Runs `run` with its query on a new connection to the database of `source`.
template <class Rows>
Outcome run(const Run<Rows>& run, const fb::ConnectionSettings& source, QAbstractButton* button, QWidget* parent)
{
    // Owned with the worker, which may end after this call when the user gave up.
    auto rows = std::make_shared<std::optional<Rows>>();
    detail::Job job;
    job.query = [rows, query = run.query](fb::Connection& db) { rows->emplace(query(db)); };
    job.empty = [rows] { return detail::noRows(**rows); };
    job.build = [rows, &run] {
        std::unique_ptr<HouseReport> form = run.build(**rows);
        if constexpr (std::is_same_v<Rows, report::Table>)
            if (form)
                form->report().setData(std::move(**rows));
        return form;
    };
    return detail::run(run, job, source, button, parent);
}

} // namespace listing

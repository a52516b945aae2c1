#pragma once

#include "kit/HouseDialog.h"
#include "kit/ReportHouse.h"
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
// Whatever a run reads (a record typed, the company's name for the header) is
// read by the worker with the rows: the screen's thread reads nothing.
namespace listing {

enum class Output { Preview, Printer };
// Missing: the record the rows needed was not found, and the window said so.
enum class Outcome { Shown, NoData, Cancelled, Failed, Missing };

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

namespace detail {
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

// Rows read after a record they need (the customer typed): the worker looks
// the record up first, on its connection, and reads no rows when it is
// missing; the run then ends with the window's own words (Run::missing).
template <class Record, class Rows>
struct Found {
    std::optional<Record> record;
    Rows rows{};
    bool empty() const { return detail::noRows(rows); }
};

// The query of rows read after their record: `find` looks it up (none when
// missing), `read` reads the rows of the record found.
template <class Record, class Rows>
std::function<Found<Record, Rows>(fb::Connection&)>
afterLookUp(std::function<std::optional<Record>(fb::Connection&)> find,
            std::function<Rows(fb::Connection&, const Record&)> read)
{
    return [find = std::move(find), read = std::move(read)](fb::Connection& db) {
        Found<Record, Rows> found;
        found.record = find(db);
        if (found.record)
            found.rows = read(db, *found.record);
        return found;
    };
}

template <class Rows>
struct Run : Texts {
    // On the worker thread. It may outlive the window when the user gives up,
    // so it captures values, never references.
    std::function<Rows(fb::Connection&)> query{};
    // On the user-interface thread: the report over the rows (a report::Table
    // is set as the report's data after). Null: nothing to show.
    std::function<std::unique_ptr<HouseReport>(Rows&)> build{};
    // In place of build, for a report whose header names the company: the
    // same, handed the company's name too, which the worker read afresh with
    // the rows on their connection.
    std::function<std::unique_ptr<HouseReport>(Rows&, const QString& company)> buildWithCompany{};
    // For rows read after their record (Found): what the window says, on the
    // user-interface thread, when the record was missing; the run ends there.
    std::function<void()> missing{};
};

// Sends a laid-out report to the default printer; throws when there is none or it fails.
void printOnDefaultPrinter(const report::Document& document);

namespace detail {
struct Job {
    std::function<void(fb::Connection&)> query;
    // True when the record the rows needed was missing (and the window said so).
    std::function<bool()> missing;
    std::function<bool()> empty;
    std::function<std::unique_ptr<HouseReport>()> build;
};
Outcome run(const Texts& texts, const Job& job, const fb::ConnectionSettings& source, QAbstractButton* button,
            QWidget* parent);

template <class Rows>
struct IsFound : std::false_type {};
template <class Record, class Rows>
struct IsFound<Found<Record, Rows>> : std::true_type {};

template <class Rows>
bool recordMissing(const Rows& rows)
{
    if constexpr (IsFound<Rows>::value)
        return !rows.record;
    else
        return false;
}

// The rows a report takes as its data, when they are a table.
template <class Rows>
report::Table* tableOf(Rows& rows)
{
    if constexpr (std::is_same_v<Rows, report::Table>)
        return &rows;
    else if constexpr (IsFound<Rows>::value)
        return tableOf(rows.rows);
    else
        return nullptr;
}
} // namespace detail

// Runs `run` with its query on a new connection to the database of `source`.
template <class Rows>
Outcome run(const Run<Rows>& run, const fb::ConnectionSettings& source, QAbstractButton* button, QWidget* parent)
{
    // What the worker read, owned with it: it may end after this call when the user gave up.
    struct Read {
        std::optional<Rows> rows;
        QString company;
    };
    auto read = std::make_shared<Read>();
    detail::Job job;
    job.query = [read, query = run.query, named = bool(run.buildWithCompany)](fb::Connection& db) {
        read->rows.emplace(query(db));
        if (named && !detail::recordMissing(*read->rows))
            read->company = reportCompanyName(db);
    };
    job.missing = [read, &run] {
        if (!detail::recordMissing(*read->rows))
            return false;
        if (run.missing)
            run.missing();
        return true;
    };
    job.empty = [read] { return detail::noRows(*read->rows); };
    job.build = [read, &run] {
        Rows& rows = *read->rows;
        std::unique_ptr<HouseReport> form = run.buildWithCompany ? run.buildWithCompany(rows, read->company)
                                                                 : run.build(rows);
        if (report::Table* table = detail::tableOf(rows); table && form)
            form->report().setData(std::move(*table));
        return form;
    };
    return detail::run(run, job, source, button, parent);
}

} // namespace listing

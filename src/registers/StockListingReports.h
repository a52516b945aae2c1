#pragma once

#include "foundation/ReportHouse.h"
#include "registers/StockListings.h"
#include "registers/StockPrintText.h"

#include <QAbstractButton>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
struct ConnectionSettings;
}

// The printouts of the stock listings, built from their rows, and the one way
// their forms run them.
namespace stocklistingreports {

// "Relatório por centro de custo". `filterLine` is the header's filter text.
std::unique_ptr<HouseReport> outgoing(const QString& company, const std::vector<stocklistings::OutgoingRow>& rows,
                                      bool custo, const QString& filterLine);
// "Listagem geral dos produtos".
std::unique_ptr<HouseReport> listing(const QString& company, const std::vector<stocklistings::ListingRow>& rows);
// "Produtos por data de validade", Letter landscape.
std::unique_ptr<HouseReport> expiry(const QString& company, const std::vector<stocklistings::ExpiryRow>& rows,
                                    const QDate& verificacao, bool onlyPositive);
// "Posição atual do estoque": one band per text line, styled by its kind.
std::unique_ptr<HouseReport> stockPrint(const QString& company, const std::vector<stockprint::Line>& lines);
// "Relatório para contagem de estoque".
std::unique_ptr<HouseReport> countSheet(const QString& company, const std::vector<stocklistings::CountRow>& rows);

// One run of a listing: the statement on a worker connection while the wait
// window shows (on the calling thread with the hourglass when there is no
// wait message), then the report built once and previewed or printed on the
// default printer. Any failure is shown after the wait window is gone, with
// the button back; false then.
struct Run {
    QString waitMessage;
    std::function<void(fb::Connection&)> query;
    // Builds the report from what the query read; null: nothing to print.
    std::function<std::unique_ptr<HouseReport>()> build;
    bool preview = true;
    QList<report::ExportFormat> formats{report::ExportFormat::Pdf, report::ExportFormat::Rtf,
                                        report::ExportFormat::Xlsx, report::ExportFormat::Text};
    // Shown before the error text; the error's own text alone when empty.
    QString failureSentence;
};
bool run(const Run& run, fb::Connection& main, QAbstractButton* button, QWidget* parent);

} // namespace stocklistingreports

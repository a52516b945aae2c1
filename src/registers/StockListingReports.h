#pragma once

#include "kit/ReportHouse.h"
#include "registers/StockListings.h"
#include "registers/StockPrintText.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The printouts of the stock listings, built from their rows.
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

// What the previews of these listings offer to save, in this order.
inline const QList<report::ExportFormat> kFormats{report::ExportFormat::Pdf, report::ExportFormat::Rtf,
                                                  report::ExportFormat::Xlsx, report::ExportFormat::Text};

} // namespace stocklistingreports

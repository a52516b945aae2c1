#pragma once

#include "kit/ReportHouse.h"
#include "registers/StockReports.h"

#include <QString>

#include <memory>
#include <vector>

// The printed stock reports over the lines their statements gave. Each takes
// the company name its header shows; the callers read it with the rows.
namespace stockprints {

inline const QString kQuantityMask = QStringLiteral("##,##0.000");
inline const QString kShortDate = QStringLiteral("dd/MM/yy");

std::unique_ptr<HouseReport> monthlyBalance(const QString& company, const std::vector<stockreports::BalanceRow>& rows);

std::unique_ptr<HouseReport> movementCard(const QString& company, const stockreports::ProductName& product,
                                          const stockreports::CardFilter& period, const stockreports::Card& card);

std::unique_ptr<HouseReport> minimumStock(const QString& company, const stockreports::MinimumFilter& filter,
                                          const std::vector<stockreports::MinimumRow>& rows);

// `invoiceTyped`: the document number as typed (trimmed), empty for all.
std::unique_ptr<HouseReport> stockEntries(const QString& company, const stockreports::MovementFilter& filter,
                                          const QString& invoiceTyped, const std::vector<stockreports::EntryRow>& rows);

std::unique_ptr<HouseReport> stockExits(const QString& company, const stockreports::MovementFilter& filter,
                                        const QString& invoiceTyped, const std::vector<stockreports::ExitRow>& rows);

std::unique_ptr<HouseReport> supplierBalance(const QString& company, const std::vector<stockreports::BalanceRow>& rows);

} // namespace stockprints

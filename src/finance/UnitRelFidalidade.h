#pragma once

#include "finance/Loyalty.h"
#include "kit/ReportHouse.h"

#include <memory>

struct WindowContext;
class QWidget;

// "Relatório de Pontos de Fidelidade": the customers holding points, most
// first, in the house's light style on A4; opened straight from the ribbon.
namespace TFormRelFidalidade {

// Queries behind the wait window and shows the preview, or says that no
// customer holds points.
void run(const WindowContext& ctx, QWidget* parent);

// The report's rows and its layout over them.
report::Table table(const std::vector<loyalty::PointsRow>& rows);
std::unique_ptr<HouseReport> layout(const QString& companyName);

} // namespace TFormRelFidalidade

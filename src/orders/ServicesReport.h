#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}

// The services report: service orders with their services, parts and totals,
// filtered by stage, technician and (for concluded orders) conclusion date,
// with the report's totals and an optional commission on the services.
namespace servicesreport {

struct Filters {
    int stage = 0;      // 1 to 8; 0: every stage
    int technician = 0; // VENDEDOR code; 0: every technician
    // Both ends included; applied only with stage 8.
    std::optional<std::pair<QDate, QDate>> period;
};

// The rows as the report prints them: CODIGO, CLIENTE, DATACONCLUSAO, STATUS,
// TECNICO, TECNICO_NOME, and TOTAL_SERVICOS, TOTAL_PECAS and TOTAL_GERAL in
// Currency to the cent (the general total the sum of the two as printed).
// Orders without conclusion date first, then by that date and number.
report::Table read(fb::Connection& db, const Filters& filters);

struct Choice {
    QString text;
    int code = 0;
};
// The technicians offered: "0000 - Todos os tecnicos", then "%.4d - name" by name.
std::vector<Choice> technicians(fb::Connection& db);
// "00 - Todos os status" and the eight stages in their numbered wordings.
std::vector<Choice> stages();

// "STATUS: … | TECNICO: …", and "| PERIODO: dd/mm/yy A dd/mm/yy" when given.
QString filterLine(const QString& stageItem, const QString& technicianItem,
                   const std::optional<std::pair<QDate, QDate>>& period);

// The report (Letter landscape, house style D without groups) over `rows`,
// with the commission line when `commissionPercent` is above 0.
std::unique_ptr<HouseReport> layout(const QString& companyName, const QString& filterLine, Currency commissionPercent,
                                    const report::Table& rows);

StatementList statements();

} // namespace servicesreport

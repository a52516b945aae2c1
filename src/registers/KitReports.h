#pragma once

#include "platform/report/Report.h"
#include "registers/Kits.h"
#include "store/NamedStatement.h"

#include <memory>

namespace fb {
class Connection;
}

// The kits' two printouts, in their own designed layout (Letter, portrait):
// the list of every kit and the technical sheet of one kit.
namespace kitreports {

// Every kit in code order: CODIGO, NOME, VALOT.
report::Table kitRows(fb::Connection& db);
std::unique_ptr<report::Report> kitList(const kits::Company& company, report::Table rows);

// The components of one kit as the sheet prints them.
report::Table sheetRows(const std::vector<kits::ComponentLine>& lines);
std::unique_ptr<report::Report> technicalSheet(const kits::Company& company, const kits::Kit& kit,
                                               const std::vector<kits::ComponentLine>& lines);

StatementList statements();

} // namespace kitreports

#pragma once

#include "finance/Cheques.h"
#include "store/Company.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace report {
class Report;
}

// "CONTROLE DE CHEQUES / CLIENTES": the cheques listed, in a plain white A4
// layout, with the value and interest totals of those cheques only.
namespace chequereport {

std::unique_ptr<report::Report> layout(const std::optional<CompanyRow>& company, const std::vector<cheques::Cheque>& rows);

} // namespace chequereport

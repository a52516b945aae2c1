#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The log of cancelled sales (EXCLUIDOS), newest first: date, the sale's
// identification, the user who cancelled it and its value.
namespace cancelledsales {

struct Cancelled {
    std::int64_t id = 0;
    std::optional<QDate> data;
    QString cupom;   // "CP:%d CX:%d Term:%d"
    QString usuario;
    Currency valor;
};

// By date, newest first; of one date, the later ID first.
std::vector<Cancelled> read(fb::Connection& main);
report::Table table(const std::vector<Cancelled>& rows);

// A4 portrait, style L, no totals; the columns placed from the band's width.
std::unique_ptr<HouseReport> layout(const QString& companyName);

StatementList statements();

} // namespace cancelledsales

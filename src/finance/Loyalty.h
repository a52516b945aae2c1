#pragma once

#include "store/NamedStatement.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The loyalty rule and its points: the base value (reais of purchase per
// point) that the sale closes earn by, the reset of every customer's points,
// and the customers the points report lists.
namespace loyalty {

// A base value as typed, read as the company row keeps it: a whole number.
struct BaseValue {
    qint64 value = 0;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
// Rounded half away from zero (2,60 → 3). A text that is no number, a
// negative one, or one above 0 that rounds to 0 is refused: each would switch
// earning off without the user having asked for it.
BaseValue readBaseValue(const QString& typed);

// The stored base value (none stored: 0).
qint64 baseValue(fb::Connection& db);

// Stores the base value and, when asked, sets every customer's points to 0,
// all in one transaction: either both are written or neither.
void save(fb::Connection& db, qint64 base, bool resetPoints);

// A customer the points report lists.
struct PointsRow {
    int codigo = 0;
    QString nome;
    QString fone;
    qint64 pontos = 0;
};
// Customers holding points above 0, most points first, ties by name then code.
std::vector<PointsRow> customersWithPoints(fb::Connection& db);

StatementList statements();

} // namespace loyalty

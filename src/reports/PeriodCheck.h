#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The period of a report's two dates: both filled and in order, or the
// refusal to show; `reversed` is the report's own wording for dates out of order.
std::optional<QString> reportPeriodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to,
                                           const QString& reversed);

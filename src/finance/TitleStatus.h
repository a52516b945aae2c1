#pragma once

#include <QString>

// The settlement status a title search filters by, in the order of its
// choices "0-Em Aberto", "1-Pagas", "2-Todas", for receivables and payables.
enum class TitleStatus { Open = 0, Settled = 1, All = 2 };

// The condition added to a search's WHERE for `status` (nothing for all).
inline QString titleStatusCondition(TitleStatus status)
{
    switch (status) {
    case TitleStatus::Open:
        return QStringLiteral(" AND BAIXA IS NULL");
    case TitleStatus::Settled:
        return QStringLiteral(" AND BAIXA IS NOT NULL");
    case TitleStatus::All:
        break;
    }
    return {};
}

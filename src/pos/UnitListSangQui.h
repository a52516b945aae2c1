#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "pos/UnitListSang.h"

#include <QDate>
#include <QHash>

#include <memory>

namespace fb {
class Connection;
}

// The withdrawal and top-up listing: grouped by register number (every
// terminal in one group), subtotals per register, overall totals and the
// balance of top-ups less withdrawals. Reads the rows of queryWithdrawals.
class TFormListSangQui {
public:
    // The header's company name is read from `main`.
    explicit TFormListSangQui(fb::Connection& main);
    TFormListSangQui(const TFormListSangQui&) = delete;
    TFormListSangQui& operator=(const TFormListSangQui&) = delete;

    // Sets the header line and reads each register's movement date: the last
    // sale's day on the main database, replaced by the opening's day where
    // this terminal opened it. Database errors reach the caller.
    void ConfigurarIntervalo(const RegisterRange& range, WithdrawalKind kind, fb::Connection& main,
                             fb::Connection& local);

    const QHash<int, QDate>& datasMovimento() const { return m_dates; }

    // Overall sums of the last rendering, as printed (to the cent).
    Currency FTotalSangria() const { return m_sums->sangria; }
    Currency FTotalReforco() const { return m_sums->reforco; }

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    struct Sums {
        Currency grupoSangria, grupoReforco;
        Currency sangria, reforco;
    };

    std::shared_ptr<Sums> m_sums = std::make_shared<Sums>();
    QHash<int, QDate> m_dates;
    std::shared_ptr<QHash<int, QDate>> m_shownDates = std::make_shared<QHash<int, QDate>>();
    std::unique_ptr<HouseReport> m_house;
};

#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <array>
#include <memory>

namespace fb {
class Connection;
}

// The takings by period on Letter landscape: a line per issue date and
// register with the amounts of payment forms 01 to 07, the others and the
// line's total, and the column totals. Reads the rows of queryTakings.
class TFormFecMesQui2 {
public:
    // Titles the payment-form columns from FORMAPAGA (main) and reads the
    // register operators of this terminal (local; a failure is told and leaves none).
    TFormFecMesQui2(fb::Connection& main, fb::Connection& local);
    TFormFecMesQui2(const TFormFecMesQui2&) = delete;
    TFormFecMesQui2& operator=(const TFormFecMesQui2&) = delete;

    void ConfigurarPeriodo(const QDate& inicial, const QDate& final);

    // The eight payment-form titles of the column header.
    const QStringList& titulos() const { return m_titles; }
    const QHash<QString, QString>& operadores() const { return *m_operators; }

    // Totals of the last rendering, as printed (to the cent).
    Currency FTotalColuna(int index) const { return m_sums->columns.at(size_t(index)); }
    Currency FTotalGeral() const { return m_sums->grand; }

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    struct Sums {
        std::array<Currency, 8> columns{};
        Currency grand;
    };

    std::shared_ptr<Sums> m_sums = std::make_shared<Sums>();
    std::shared_ptr<QHash<QString, QString>> m_operators = std::make_shared<QHash<QString, QString>>();
    QStringList m_titles;
    std::unique_ptr<HouseReport> m_house;
};

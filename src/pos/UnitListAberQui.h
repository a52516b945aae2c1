#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "pos/UnitListSang.h"

#include <memory>

namespace fb {
class Connection;
}

// The opening listing: one line per register opened on this terminal, the
// number of registers and the sum of the opening amounts. Reads the rows of
// queryOpenings.
class TFormListAberQui {
public:
    // The header's company name is read from `main`.
    explicit TFormListAberQui(fb::Connection& main);
    TFormListAberQui(const TFormListAberQui&) = delete;
    TFormListAberQui& operator=(const TFormListAberQui&) = delete;

    void ConfigurarIntervalo(const RegisterRange& range, bool nonZeroOnly);

    // The count and the total (as printed, to the cent) of the last rendering.
    int FQuantidade() const { return m_sums->quantidade; }
    Currency FTotal() const { return m_sums->total; }

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    struct Sums {
        int quantidade = 0;
        Currency total;
    };

    std::shared_ptr<Sums> m_sums = std::make_shared<Sums>();
    std::unique_ptr<HouseReport> m_house;
};

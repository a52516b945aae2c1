#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"

#include <memory>

namespace fb {
class Connection;
}

// The sales of one register on Letter landscape: a line per sale with its
// gross value, discount and net value, and the register's totals. Reads the
// rows of queryRegisterSales.
class TFormVenDiaQui {
public:
    // The header's company name is read from `main`.
    explicit TFormVenDiaQui(fb::Connection& main);
    TFormVenDiaQui(const TFormVenDiaQui&) = delete;
    TFormVenDiaQui& operator=(const TFormVenDiaQui&) = delete;

    void ConfigurarCaixa(int caixa);

    // The sums of the last rendering, as printed (to the cent).
    Currency FTotalBruto() const { return m_sums->bruto; }
    Currency FTotalDesconto() const { return m_sums->desconto; }
    Currency FTotalLiquido() const { return m_sums->liquido; }

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    struct Sums {
        Currency bruto, desconto, liquido;
    };

    std::shared_ptr<Sums> m_sums = std::make_shared<Sums>();
    std::unique_ptr<HouseReport> m_house;
};

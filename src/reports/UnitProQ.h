#pragma once

#include "kit/ReportHouse.h"
#include "reports/ProductsSold.h"

#include <QString>

#include <memory>
#include <vector>

// "PRODUTOS VENDIDOS POR CAIXA" on Letter landscape: the lines (or the
// condensed lines) by category with a subtotal of quantity and value per
// category and the grand total. Values print to the cent and every total adds
// the printed amounts.
class TFormProQ {
public:
    TFormProQ(const QString& companyName, const std::vector<productssold::Line>& lines);
    TFormProQ(const TFormProQ&) = delete;
    TFormProQ& operator=(const TFormProQ&) = delete;

    // The header's range line "CAIXAS: %d A %d" and its filter line.
    void ConfigurarFiltros(int caixaInicial, int caixaFinal, const QString& classe, const QString& codigoProduto,
                           bool agrupado);

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    std::unique_ptr<HouseReport> m_house;
};

#pragma once

#include "kit/ReportHouse.h"

#include <QString>

#include <memory>

// The seller commission report on Letter landscape: a group per seller with
// the sale lines (register, day, sale, code, description, quantity, net sale,
// rate and commission), a subtotal per seller and the grand total. Reads the
// rows of commissions::table. Money prints to the cent and every total adds
// the printed amounts, so the lines add up to their subtotals.
class TFormComissaoQui {
public:
    explicit TFormComissaoQui(const QString& companyName);
    TFormComissaoQui(const TFormComissaoQui&) = delete;
    TFormComissaoQui& operator=(const TFormComissaoQui&) = delete;

    // The page header's filter line.
    void Configurar(const QString& filtros);

    HouseReport* house() { return m_house.get(); }
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    std::unique_ptr<HouseReport> m_house;
};

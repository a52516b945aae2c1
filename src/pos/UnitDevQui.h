#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <memory>

namespace fb {
class Connection;
}

// The returned-goods listing: one line per return entry of the stock ledger,
// in the house style on Letter landscape, with the period and the product in
// the header and the total quantity and value in the summary.
//
// The report reads the rows of the returned-goods query (DATA_MOVIMENTO,
// CODIGO, PRODUTO, QUANTIDADE, HISTORICO, NOTA_FISCAL, VALOR_UNITARIO,
// VALOR_TOTAL, CAIXA).
class TFormDevQui {
public:
    // The header's company name is read from `main`.
    explicit TFormDevQui(fb::Connection& main);
    ~TFormDevQui();
    TFormDevQui(const TFormDevQui&) = delete;
    TFormDevQui& operator=(const TFormDevQui&) = delete;

    void ConfigurarPeriodo(const QDate& inicio, const QDate& fim);
    // An empty code means every product.
    void ConfigurarProduto(const QString& codigo);

    // The running totals of the last rendering. Quantities are kept exactly
    // (four decimals), the value as the sum of the line totals as printed.
    Currency FTotalQuantidade() const { return m_totals->quantidade; }
    Currency FTotalValor() const { return m_totals->valor; }

    // The report while the form owns it; null once taken.
    HouseReport* house() { return m_house.get(); }
    // Hands the report to the preview run. The totals stay readable here.
    std::unique_ptr<HouseReport> takeReport() { return std::move(m_house); }

private:
    struct Totals {
        Currency quantidade;
        Currency valor;
    };

    void buildColumns();
    void buildSummary();

    std::shared_ptr<Totals> m_totals = std::make_shared<Totals>();
    std::unique_ptr<HouseReport> m_house;
};

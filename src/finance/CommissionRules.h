#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

// The arithmetic of the seller commission report, apart from any statement or
// window: the item discount a credit close writes at the front of a ledger
// history, the sale a line belongs to, and each line's gross, net and
// commission. Every step is exact and rounds once, to 0,0001, an exact tie
// going to the even neighbour, so the same line always pays the same.
namespace commission {

// A share of a whole (0 to 1) read from a history, kept as the exact decimal
// that was written: `units` × 10^-`decimals`, trailing zeros dropped.
struct Share {
    std::int64_t units = 0;
    int decimals = 0;

    bool operator==(const Share&) const = default;
};

// The item discount share a history carries: "DSC:" (any case) at the front
// of the trimmed text, then a number up to the first blank, with a comma or a
// point before its decimals ("DSC:0,125  TEXTO" → 0,125). A number outside 0
// to 1, or anything that is not a number, gives 0; so does a history without
// the prefix. More than 18 decimals are rounded to 18.
Share itemDiscount(const QString& historico);

// A percentage as the report uses it: a rate below 0 or above 100 pays nothing.
Currency usableRate(Currency percent);

// The sale a ledger line belongs to. Sale numbers repeat across registers and
// terminals, and a register number across days, so all four make the key.
struct SaleKey {
    std::int64_t nota = 0;
    int caixa = 0;
    QDate data;
    int terminal = 0;

    auto operator<=>(const SaleKey& o) const
    {
        if (auto c = std::tie(nota, caixa, terminal) <=> std::tie(o.nota, o.caixa, o.terminal); c != 0)
            return c;
        return data.toJulianDay() <=> o.data.toJulianDay();
    }
    bool operator==(const SaleKey&) const = default;
};

// FATURA.VALOR and DESCONTOS of one sale.
struct SaleAmounts {
    Currency valor;
    Currency descontos;
};

// The sales of a period by key. A sale recorded more than once counts by its
// latest row (the highest ID), whatever order the rows come in.
class SaleMap {
public:
    void add(const SaleKey& key, std::int64_t id, const SaleAmounts& amounts);
    const SaleAmounts* find(const SaleKey& key) const;
    std::size_t size() const { return m_sales.size(); }

private:
    struct Kept {
        std::int64_t id;
        SaleAmounts amounts;
    };
    std::map<SaleKey, Kept> m_sales;
};

// What one ledger line of a sale brings to the computation.
struct LineInput {
    Currency unitPrice;   // VALOR: the unit price charged
    Currency quantity;    // SAIDA
    QString historico;
    Currency percent;     // the rate the report applies, in %
};

struct LineFigures {
    Currency gross;       // unit price × quantity
    Currency net;         // after the item discount and the sale's own discount
    Currency percent;     // the rate applied (0 when out of range)
    Currency commission;  // net × rate ÷ 100

    // What the report prints and adds up: each line to the cent, so a
    // seller's subtotal is the sum of the lines above it.
    Currency shownNet() const { return net.roundedToCents(); }
    Currency shownCommission() const { return commission.roundedToCents(); }
};

// One line's figures. `sale` is the line's sale when the period holds it;
// without one, or with no discount or no value, the net keeps only the item
// discount. A sale discount of its whole value or more leaves a net of 0.
LineFigures computeLine(const LineInput& line, const SaleAmounts* sale);

} // namespace commission

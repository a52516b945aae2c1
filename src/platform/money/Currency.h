#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An amount that does not fit the currency's range. Its text is the one the
// operator sees when a sale or a report refuses such a figure.
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("Valor fora do limite aceito pelo sistema.") {}
};

// Fixed-point amount with four decimals (value × 10 000 in a signed 64-bit
// integer), the store's one type for prices, amounts and quantities.
// Arithmetic is exact; rounding happens only where a caller asks for it.
// Nothing wraps: an operation whose result does not fit raises CurrencyOverflow.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw); }
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(checkedMul(units, Scale)); }
    static constexpr Currency fromCents(std::int64_t cents) { return Currency(checkedMul(cents, 100)); }
    // A decimal held as an integer with `scale` decimals (as a database NUMERIC
    // arrives). More than four decimals are rounded half away from zero.
    static Currency fromScaled(std::int64_t value, int scale);

    // The one reader of a number typed in any field. Accepts "1.234,56",
    // "1234,56", "1234.56", "727.5", "-0,0001", with blanks around: points
    // group thousands only before a decimal comma, and a lone point is the
    // decimal point ("1.234" is 1,234). Anything else ("12,5,0", "1,234,56",
    // more than four decimals) is refused.
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    // The value with `scale` decimals, rounded half away from zero when fewer than four.
    std::int64_t toScaled(int scale) const;

    Currency roundedTo(int decimals) const;
    Currency roundedToCents() const { return roundedTo(2); }

    // pt-BR text: "1.234,56" (thousands points and `decimals` places, rounded).
    QString format(int decimals = 2) const;
    // Plain text with a decimal point and no grouping, for files and logs: "1234.5600".
    QString toPlainString(int decimals = 4) const;
    double toDouble() const { return double(m_raw) / Scale; }

    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    constexpr Currency operator-() const { return Currency(checkedSub(0, m_raw)); }
    constexpr Currency operator+(Currency o) const { return Currency(checkedAdd(m_raw, o.m_raw)); }
    constexpr Currency operator-(Currency o) const { return Currency(checkedSub(m_raw, o.m_raw)); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product of two fixed-point values (price × quantity), rounded half away
    // from zero to four decimals.
    Currency operator*(Currency o) const { return multipliedTo(o, 4); }
    // The product rounded once, straight to `decimals` places (a sale line's
    // amount in cents), never through four places first.
    Currency multipliedTo(Currency o, int decimals) const;
    Currency operator*(std::int64_t n) const { return Currency(checkedMul(m_raw, n)); }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t raw) : m_raw(raw) {}
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throw CurrencyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedSub(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throw CurrencyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedMul(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throw CurrencyOverflow();
        return r;
    }
    static std::int64_t narrow(__int128 value);
    std::int64_t m_raw = 0;
};

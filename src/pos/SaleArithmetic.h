#pragma once

#include "platform/money/Currency.h"
#include "store/TabPedido.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The billing screen's sums, kept apart from widgets and the database so that
// the screen, the closes and the receipts all charge the same amounts.
namespace pos {

// Price of a line

// The product's three price columns VALOR, VALOR1 and VALOR2.
enum class PriceTable { Valor, Valor1, Valor2 };

struct ProductPrices {
    Currency valor;
    Currency valor1;
    Currency valor2;
};

// The list price of the table chosen on the screen.
Currency tablePrice(const ProductPrices& prices, PriceTable table);
// The screen's table choice by its position (0, 1, 2); anything else is no table.
std::optional<PriceTable> priceTableAt(int index);

struct Promotion {
    Currency price;           // VLRPROM
    int minimumQuantity = 0;  // QUANTPROM
    bool active = false;      // ATIVAPROM = "S"
};

Promotion promotionOf(const PedidoLine& line);

// The promotional price is charged once the quantity reaches the promotion's
// minimum. A return is measured by its size, so goods sold at the promotional
// price are refunded at it. A promotional price of zero or less is a blank
// field, never a giveaway.
bool promotionApplies(const Promotion& promotion, Currency quantity);

// Unit price charged for `quantity` of an item whose price is `price`.
Currency chargedUnitPrice(Currency price, const Promotion& promotion, Currency quantity);

// The same, straight from the product's tables.
Currency chargedUnitPrice(const ProductPrices& prices, PriceTable table, const Promotion& promotion,
                          Currency quantity);

// Codes "DEV#" + product code are returns.
bool isReturnCode(const QString& code);

// The unit price a new line stores as Valor: a return always carries a price
// of zero or less, whatever sign was typed, so it can never charge the customer.
Currency lineUnitPrice(const QString& code, Currency typedPrice);

// The price field after a percent discount (F10), rounded to cents; nothing
// when either text is not a number or the percentage lies outside 0 to 100 (a
// price is never made negative).
std::optional<Currency> discountedPrice(const QString& price, const QString& percent);

// Line and sale totals

// quantity × price rounded half away from zero straight to cents, so that a
// tiny product is not rounded twice (first to four decimals, then to cents).
Currency amountInCents(Currency quantity, Currency price);

struct QuantityPrice {
    Currency quantity;
    Currency price;
};

// A service order's own amount plus its parts and services, each rounded.
Currency serviceOrderTotal(Currency quantity, Currency price, const std::vector<QuantityPrice>& partsAndServices);

struct LineAmounts {
    Currency unitPrice;  // price charged (the promotional one when it applies)
    Currency total;      // quantity × unitPrice, in cents
    Currency listTotal;  // quantity × SEMDESCONTO, in cents; the total when there is no list price
    Currency discount;   // listTotal − total: what the customer saves on the line
};

// Amounts of one line of the sale. For a service-order line
// `serviceOrderItems` is the rounded sum of its parts and services.
LineAmounts lineAmounts(const PedidoLine& line, Currency serviceOrderItems = Currency());

struct SaleTotals {
    Currency gross;     // net + discounts
    Currency discount;  // sum of the lines' discounts
    Currency net;       // sum of the rounded line totals: what the customer pays
    int lines = 0;
};

SaleTotals saleTotals(const std::vector<LineAmounts>& lines);
// Sale of lines without service orders (their parts are not known here).
SaleTotals saleTotals(const std::vector<PedidoLine>& lines);

// A quantity of more than 99999 units (after rounding to whole units, either
// sign) is a typing error.
bool quantityWithinLimit(Currency quantity);

// Whole boxes

struct BoxRounding {
    std::int64_t boxes = 0;  // whole boxes, negative for a return
    Currency quantity;       // boxes × box content, exact
};

// A product sold by the box ("CX") with a known content has its requested
// quantity raised to whole boxes; the size of a return is raised the same way.
// Other products, and a content of zero or less, are not rounded (nullopt).
std::optional<BoxRounding> roundToWholeBoxes(Currency quantity, const QString& unit, Currency boxContent);

// Customer credit

struct Receivable {
    Currency amount;      // VALOR
    bool settled = false; // BAIXA set
    bool hasDueDate = true;
};

// Debt counted against the limit: open receivables, less settled ones without a
// due date (credits on account). Settled receivables with a due date are paid
// and count for nothing.
Currency openDebt(const std::vector<Receivable>& receivables);

// Credit still available: limit − open debt; nullopt when the customer has no
// limit (limit zero), who then buys without a credit check.
std::optional<Currency> availableCredit(Currency limit, const std::vector<Receivable>& receivables);

} // namespace pos

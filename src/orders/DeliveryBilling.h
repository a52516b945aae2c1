#pragma once

#include <QString>

#include <cstdint>

class QWidget;
struct WindowContext;

// F7 of the delivery window: an order becomes a sale of the quick close. The
// order's items and its fee line are the lines handed to the quick close,
// opened for the order's customer, and the order with exactly
// the items copied is deleted inside the sale's own transaction, so a sale
// and its order never both survive (nor both vanish).
namespace delivery {

enum class BillingEnd {
    Billed,   // the sale was written; the order and its items are gone
    NoSale,   // the quick close was left without a sale; the order stays
    Refused,  // nothing was done: a sale on the billing screen, no open register, or the order is gone
    Failed,   // an error was shown before the quick close opened; the order stays
};

struct BillingOutcome {
    BillingEnd end = BillingEnd::Refused;
    std::int64_t nota = 0; // the sale's number when billed
    QString message;       // what the user was told, empty when nothing

    bool billed() const { return end == BillingEnd::Billed; }
};

// Bills delivery order `orderId` (DELIVERE.ID) on the terminal of `ctx`,
// showing its own messages and the quick close over `parent`. The caller
// re-reads its order list afterwards, whatever the outcome.
BillingOutcome billDeliveryOrder(std::int64_t orderId, const WindowContext& ctx, QWidget* parent);

} // namespace delivery

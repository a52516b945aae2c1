#pragma once

#include "platform/money/Currency.h"
#include "store/TabPedido.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Transaction;
}

// What the billing screen (or a delivery order) hands each close: the sale's
// lines and amount with its parties, table and register.
struct QuickCloseInput {
    std::vector<PedidoLine> lines;   // the sale's lines, as the billing screen or the delivery order has them
    Currency amount;                 // the amount to pay: the sale's net total
    QString customer;                // the customer code as typed on the billing screen
    Currency availableCredit;        // the customer's available credit as the billing screen found it
    int paymentForm = 1;             // the sale's payment form, preselected on line 1
    QString seller;                  // seller code and name
    QString sellerName;
    int priceTable = 0;              // 0 VALOR, 1 VALOR1, 2 VALOR2
    int openCash = 0;                // this terminal's open register
    std::function<QDateTime()> clock{}; // the sale's date and time; the system clock when empty
    // A delivery order's courier (DELICAD.ID) and fee, kept on the sale row.
    std::optional<int> deliveryCourier{};
    std::optional<Currency> deliveryFee{};
    // Runs inside the sale's transaction after its rows; an error rolls the sale back.
    std::function<void(fb::Transaction&)> withinSale{};
};

struct CreditCloseInput {
    std::vector<PedidoLine> lines; // the sale's lines as the billing screen has them
    Currency amount;        // the sale's amount: purchase value and first sub-total
    QString customer;       // customer code as the billing screen has it
    QString customerCaption; // the customer's name as the billing screen shows it
    QString seller;         // seller code and name
    QString sellerName;
    int priceTable = 0;     // 0 VALOR, 1 VALOR1, 2 VALOR2
    int openCash = 0;       // this terminal's open register
    std::int64_t quote = 0; // the quote or order being billed, 0 when none
    std::function<QDateTime()> clock{}; // the sale's date and time; the system clock when empty
};

// What a close tells the billing screen once it is gone: the screen resets
// itself from this, the close never touches it.
struct CloseResult {
    bool concluded = false; // a sale was written and the current sale emptied
    std::int64_t nota = 0;  // the concluded sale's number
    QString customerName;   // the customer the sale was made to, as the close found it
};

namespace pos {
// What a refused supervisor confirmation says, on the item cancel and wherever the till asks one.
inline const QString kSupervisorRefusal = QStringLiteral("Não autorizado");
} // namespace pos

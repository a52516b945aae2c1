#pragma once

#include "pos/ConcludedSale.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// Writing a sale closed on credit: the same rows as a quick-close sale, with
// a down payment and an instalment plan as its receivables.
namespace pos {

// A credit sale as the operator confirmed it. `sale` holds what both closes
// share; its customerRow is the customer found at confirmation, its
// customerCode the code as typed, its amount the purchase value.
struct CreditSale {
    ConcludedSale sale;
    Currency subtotal;          // purchase value + surcharge − discount: FATURA.VALOR and the points
    QString discountTag;        // "DSC:0,100  " or empty
    Currency downTyped;         // as typed (the receipt's "Recebido")
    Currency downTaken;         // at most the subtotal, at least 0
    int downForm = 1;           // payment-form code of the down payment
    std::vector<Instalment> plan;
};

// What the transaction drew and decided.
struct CreditSaleWritten {
    std::int64_t tipbaixa = 0;
    std::int64_t nota = 0;
    QString reference;          // "Cx:05 Num:0042"
    // Some instalment's payment form does not settle at once: the receipt
    // goes out twice with a signature block.
    bool deferred = false;
};

// "Cx:" + register ("#00") + " Num:" + the TIPBAIXA value ("#0000").
QString creditSaleReference(int openCash, std::int64_t tipbaixa);

// Every row of the credit sale in `t`, the sale number drawn first; neither
// commits nor rolls back.
CreditSaleWritten writeCreditSaleRows(fb::Transaction& t, const CreditSale& credit);

// Writes the credit sale in one transaction. On any error nothing is kept and
// the error is raised again. `drawn`, when given, holds the numbers of the last
// try also when the error leaves the outcome unknown, so the sale can be looked for.
CreditSaleWritten writeCreditSale(fb::Connection& main, const CreditSale& credit,
                                  CreditSaleWritten* drawn = nullptr);

} // namespace pos

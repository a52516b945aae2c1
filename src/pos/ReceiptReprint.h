#pragma once

#include "pos/CreditPrintouts.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleReceipt.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;
namespace fb {
class Connection;
}

// A receipt printed again after the sale: the sale is rebuilt from the rows
// its close wrote (FATURA, ESTFIC, RECARQ, DESPLOJA) and handed to the same
// builder that printed it, so the reprint reads like the original.
//
// What the rows do not keep cannot come back: the quick close's typed cash
// amount and change (the reprint shows the net amount kept, and no "TROCO"),
// its observation, the credit close's typed down payment, change and message,
// the typed form of a return code ("DEV#45" comes back as "DEV#000045"), the
// line numbers of a sale whose lines were deleted before closing, and list
// prices, promotions, names and service orders as they stood then (they are
// read as they stand now).
namespace pos {

enum class SaleCloseKind { Quick, Credit };

// The TIPBAIXA value inside a stored sale number, given its register:
// 50042 of register 5 holds 42. Nothing when the number is not of that register.
std::optional<std::int64_t> tipbaixaOfSale(std::int64_t nota, int caixa);

// A sale rebuilt from its rows, as the close that wrote it held it.
struct RebuiltSale {
    SaleCloseKind kind = SaleCloseKind::Quick;
    ConcludedSale sale;            // the quick close's sale; the shared part of a credit sale
    CreditSale credit;             // a credit sale only (credit.sale mirrors `sale`)
    CreditSaleWritten written;     // a credit sale only
    std::vector<SaleReceivable> receivables; // a credit sale only
};

// The sale of the FATURA row `faturaId`. Only rows of the sale's own register
// and terminal are read, so another register's sale with the same number never
// mixes in. Raises an error when there is no such row.
RebuiltSale rebuildSale(fb::Connection& main, std::int64_t faturaId);

// The receipt's lines as its close builds them, before any paper advance.
QStringList buildReprint(fb::Connection& main, const RebuiltSale& rebuilt);

// Rebuilds the receipt of FATURA row `faturaId` and shows it in the text
// viewer, whatever Cupom.INI line 9 says; the operator prints from there.
void ShowReceiptReprint(fb::Connection& main, std::int64_t faturaId, QWidget* parent);

// The billing screen's reprint button: TFormReCupom, shown modally.
void OpenReceiptReprint(fb::Connection& main, QWidget* parent);

} // namespace pos

#pragma once

#include "finance/Advances.h"
#include "kit/ReportHouse.h"

#include <memory>

// The banded outputs of the advances: the A4 receipt the employee signs and
// the ledger of one employee.
namespace advancereports {

struct ReceiptA4 {
    QString company;
    QString city;
    QString state;
    QString employee;
    QDate date;
    QString history;
    Currency amount;
};
// "R E C I B O" on one A4 page: amount, company, reference, place and date,
// and the employee's name under the line for the signature.
std::unique_ptr<report::Report> receiptReport(const ReceiptA4& receipt);

// "Ficha de Controle de Funcionário": one line per movement with the running
// balance from the opening one, and the closing balance as the total. The
// balances are worked out before printing, so each printing starts afresh.
std::unique_ptr<HouseReport> ledgerReport(const advances::LedgerPrint& print);

} // namespace advancereports

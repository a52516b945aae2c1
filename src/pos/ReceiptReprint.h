#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;
namespace fb {
class Connection;
}

// A receipt printed again after the sale. The text printed at the sale is not
// kept, so the reprint has a layout of its own, built only from what the sale
// stored: its FATURA row, its stock-ledger rows (quantity out × price charged)
// and its receivables. Nothing is read as it stands today except the product
// and payment-form names, so a price change never alters a reprint.
struct Session;

namespace pos {

// The lines of the reprint of FATURA row `faturaId`. Stock and payment rows
// are those of the sale's own number, register and terminal; the heading is the
// session's company. Reads Cupom.INI; raises an error when there is no such row.
QStringList buildReceiptReprint(fb::Connection& main, const Session& session, std::int64_t faturaId);

// Shows the reprint in the text viewer, whatever Cupom.INI line 9 says; the
// operator prints from there.
void ShowReceiptReprint(fb::Connection& main, const Session& session, std::int64_t faturaId, QWidget* parent);

// The billing screen's reprint button: TFormReCupom, shown modally.
void OpenReceiptReprint(fb::Connection& main, const Session& session, QWidget* parent);

// A sale of the reprint list.
struct ReprintSaleRow {
    std::int64_t id = 0;
    int terminal = 0;
    QDate data;
    int caixa = 0;
    std::int64_t nota = 0;
    QString cliente;
    Currency valor;
    Currency descontos;
    Currency acrescimo;
};
// Newest first: the newest 50, or every sale.
std::vector<ReprintSaleRow> reprintSales(fb::Connection& main, bool newestFifty);
std::vector<ReprintSaleRow> reprintSalesOfDate(fb::Connection& main, const QDate& date);
std::vector<ReprintSaleRow> reprintSalesOfValue(fb::Connection& main, Currency value);

namespace receiptreprint {
StatementList statements();
} // namespace receiptreprint

} // namespace pos

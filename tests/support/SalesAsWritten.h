#pragma once

// Sales put in a store by the point of sale's own writer, as a close hands
// them over, for the tests and journeys of the reports that read them.

#include "pos/ConcludedSale.h"
#include "support/Money.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace testing_support {

inline PedidoLine soldLine(int n, const char* code, const char* quantity, const char* price, const char* name = "")
{
    PedidoLine l;
    l.ID = l.Linha = n;
    l.Codigo = QString::fromLatin1(code);
    l.Nome = QString::fromLatin1(name);
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// A quick-close sale of `lines` paid in cash: register `openCash` of
// `terminal`, its number from `tipbaixa`, to the customer of `customerCode`
// ("0": none). Written with pos::writeConcludedSale.
inline pos::ConcludedSale cashSale(const QDate& day, int openCash, std::int64_t tipbaixa, int terminal,
                                   const QString& customerCode, std::vector<PedidoLine> lines)
{
    pos::ConcludedSale s;
    s.date = day;
    s.confirmedAt = QDateTime(day, QTime(10, 0));
    s.dueDate = day.addDays(30);
    s.tipbaixa = tipbaixa;
    s.openCash = openCash;
    s.nota = pos::saleNumber(openCash, tipbaixa).value();
    s.terminal = terminal;
    s.customerCode = customerCode;
    s.seller = QStringLiteral("1");
    s.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("1"), money("1")};
    s.lines = std::move(lines);
    return s;
}

} // namespace testing_support

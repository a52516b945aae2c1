#pragma once

// Sales a journey finds in the store, written by the quick close's own writer
// so that the rows are the ones the program writes.

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "support/Money.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace desktop {

inline PedidoLine soldLine(int linha, const char* code, const char* name, const char* quantity, const char* price)
{
    PedidoLine l;
    l.ID = l.Linha = linha;
    l.Codigo = QString::fromLatin1(code);
    l.Nome = QString::fromLatin1(name);
    l.Quantidade = testing_support::money(quantity);
    l.Valor = testing_support::money(price);
    return l;
}

// Today's sale on register `caixa` of `terminal`, seller 1, with `surcharge`
// added at the close, paid in cash.
inline void sellOnRegister(fb::Connection& main, int caixa, int terminal, int tipbaixa, std::vector<PedidoLine> lines,
                           Currency surcharge = {})
{
    pos::ConcludedSale s;
    s.date = QDate::currentDate();
    s.confirmedAt = QDateTime::currentDateTime();
    s.dueDate = s.date.addDays(30);
    s.tipbaixa = tipbaixa;
    s.openCash = caixa;
    s.nota = pos::saleNumber(caixa, tipbaixa).value();
    s.terminal = terminal;
    s.seller = QStringLiteral("1");
    for (const PedidoLine& l : lines)
        s.amount += l.Quantidade.multipliedTo(l.Valor, 2);
    s.lines = std::move(lines);
    s.surcharge = surcharge;
    const Currency paid = s.amount + s.surcharge;
    s.payments[0] = pos::SalePayment{QStringLiteral("01S - DINHEIRO"), paid, paid};
    pos::writeConcludedSale(main, s);
}

} // namespace desktop

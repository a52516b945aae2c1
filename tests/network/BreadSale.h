#pragma once

#include "platform/money/Currency.h"
#include "pos/SaleWriter.h"

#include <QDateTime>

// The sale the network tests write: a kilo of bread at 12,50 for customer 1
// by seller 1, confirmed at `at`, due thirty days later; no payment yet.
inline pos::ConcludedSale breadSale(const QDateTime& at, int terminal, int openCash, const pos::SaleNumbering& number)
{
    pos::ConcludedSale s;
    s.date = at.date();
    s.confirmedAt = at;
    s.dueDate = s.date.addDays(30);
    s.tipbaixa = number.tipbaixa;
    s.nota = number.nota;
    s.openCash = openCash;
    s.terminal = terminal;
    s.customerCode = QStringLiteral("1");
    s.seller = QStringLiteral("1");
    PedidoLine line;
    line.ID = line.Linha = 1;
    line.Codigo = QStringLiteral("000123");
    line.Nome = QStringLiteral("PAO FRANCES KG");
    line.Quantidade = Currency::fromUnits(1);
    line.Valor = line.SEMDESCONTO = Currency::parse(QStringLiteral("12,50")).value();
    s.lines = {line};
    s.amount = line.Valor;
    return s;
}

/*
 * Keeps the lines of a sale sorted by Linha and works out what each one costs. Lines enter through
 * append(), which cuts their texts to fixed lengths; computeLine() then fills DESCONTO and Tot,
 * querying the database for the parts and services of a service order. total() only adds up the
 * Tot values already stored, so a changed line must go through computeLine() or recompute() first.
 */
#include "foundation/TabPedido.h"

#include "platform/firebird/Connection.h"

#include <algorithm>

namespace {

// Ordered by "ID + 0": ordered by the bare ID the engine walks every row's ID.
const QString kOrderParts =
    QStringLiteral("SELECT QUANT, VALOR FROM ORDARQPROD WHERE CODIGO = :CODIGO ORDER BY ID + 0");
const QString kOrderServices =
    QStringLiteral("SELECT QUANT, VALOR FROM ORDARQSERV WHERE CODIGO = :CODIGO ORDER BY ID + 0");

} // namespace

PedidoLine& TabPedido::append(PedidoLine line)
{
    line.Codigo = line.Codigo.left(14);
    line.Nome = line.Nome.left(40);
    line.Ludra = line.Ludra.left(2);
    line.ATIVAPROM = line.ATIVAPROM.left(1);
    line.UNIDADE = line.UNIDADE.left(2);
    // Finds the first line with a greater Linha, so a duplicate goes after its equals: a new 2
    // among 1, 2, 2, 3 lands just before the 3.
    const auto pos = std::upper_bound(m_lines.begin(), m_lines.end(), line.Linha,
                                      [](int linha, const PedidoLine& l) { return linha < l.Linha; });
    return *m_lines.insert(pos, std::move(line));
}

void TabPedido::removeLinha(int linha)
{
    std::erase_if(m_lines, [linha](const PedidoLine& l) { return l.Linha == linha; });
}

void TabPedido::computeLine(PedidoLine& line, fb::Connection& main)
{
    line.DESCONTO = line.SEMDESCONTO - line.Valor;
    if (!line.isServiceOrder()) {
        line.Tot = line.Quantidade.multipliedTo(line.SEMDESCONTO, 2);
        return;
    }
    Currency tot = line.Quantidade.multipliedTo(line.Valor, 2);
    // Parts are stored under the order number as typed, services under its numeric form.
    const QString typed = line.Codigo.trimmed().mid(1, 14);
    for (const fb::Row& r : main.query(kOrderParts, {{QStringLiteral("CODIGO"), typed}}))
        tot += r[QStringLiteral("QUANT")].toCurrency().multipliedTo(r[QStringLiteral("VALOR")].toCurrency(), 2);
    bool numeric = false;
    // The first character of Codigo is dropped: "X00123" looks up parts under "00123" and services
    // under "123". When the rest is not a number, the services are skipped and Tot keeps the
    // line's own amount plus its parts.
    const qlonglong number = typed.trimmed().toLongLong(&numeric);
    if (numeric) {
        for (const fb::Row& r : main.query(kOrderServices, {{QStringLiteral("CODIGO"), QString::number(number)}}))
            tot += r[QStringLiteral("QUANT")].toCurrency().multipliedTo(r[QStringLiteral("VALOR")].toCurrency(), 2);
    }
    line.Tot = tot;
}

void TabPedido::recompute(fb::Connection& main)
{
    for (PedidoLine& l : m_lines)
        computeLine(l, main);
}

Currency TabPedido::total() const
{
    Currency sum;
    for (const PedidoLine& l : m_lines)
        sum += l.Tot;
    return sum;
}

namespace tabpedido {

StatementList statements()
{
    // Lists the very constants computeLine() runs, so the list cannot drift from the queries in
    // use.
    return {
        {QStringLiteral("sale lines: a service order's parts"), kOrderParts},
        {QStringLiteral("sale lines: a service order's services"), kOrderServices},
    };
}

const statementregistry::Entry kStatements{"sale lines", &statements};

} // namespace tabpedido

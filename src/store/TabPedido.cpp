/*
 * Keeps the lines of a sale in memory, sorted by Linha, and works out their amounts. total() only
 * adds up the stored Tot values, so recompute must run after lines change and before the sum is
 * read.
 */
#include "store/TabPedido.h"

#include "store/ServiceOrderHook.h"

#include <algorithm>

PedidoLine& TabPedido::append(PedidoLine line)
{
    line.Codigo = line.Codigo.left(14);
    line.Nome = line.Nome.left(40);
    line.Ludra = line.Ludra.left(2);
    line.ATIVAPROM = line.ATIVAPROM.left(1);
    line.UNIDADE = line.UNIDADE.left(2);
    // upper_bound places a line after those with the same Linha: 2 added to 1, 2, 3 goes just
    // before 3. The returned reference lasts only until the vector changes again.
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
        // Charged at list price, with the discount kept per unit: 2 at 10,00 sold for 9,00 gives
        // Tot 20,00 and DESCONTO 1,00.
        line.Tot = line.Quantidade.multipliedTo(line.SEMDESCONTO, 2);
        return;
    }
    Currency tot = line.Quantidade.multipliedTo(line.Valor, 2);
    // The order's own total, read as the order window reads it.
    bool numeric = false;
    // Skips the leading backslash; a code that is not a number adds nothing.
    const qlonglong number = line.Codigo.trimmed().mid(1, 14).trimmed().toLongLong(&numeric);
    if (numeric)
        tot += serviceorderitems::itemsAndTotals(main, number).total();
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

#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// One line of the sale being entered at the billing screen.
struct PedidoLine {
    int ID = 0;
    QString Codigo; // product code, "/"+kit, "\"+service order, "DEV#"+product
    QString Nome;
    QString Ludra;
    Currency Quantidade;
    Currency Valor;       // unit price charged
    int Vendedor = 0;
    int Linha = 0;
    int GCOL = 0;
    int GROW = 0;
    Currency PROMOCAO;
    int LIMITE = 0;
    QString ATIVAPROM;
    Currency CUSTO;
    Currency SEMDESCONTO; // list price of the chosen table
    QString UNIDADE;

    // Computed by TabPedido::recompute.
    Currency Tot;
    Currency DESCONTO;

    bool isServiceOrder() const { return Codigo.startsWith(u'\\'); }
};

// The current sale: lines kept in the order of Linha, never stored as such.
class TabPedido {
public:
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.empty(); }
    int count() const { return int(m_lines.size()); }

    // Adds a line in Linha order; texts are cut to their field sizes.
    PedidoLine& append(PedidoLine line);
    void removeLinha(int linha);
    const std::vector<PedidoLine>& lines() const { return m_lines; }
    std::vector<PedidoLine>& lines() { return m_lines; }

    // Line totals (rounded to cents) and discounts; a service-order line adds
    // its parts and services read from the main database.
    void recompute(fb::Connection& main);
    static void computeLine(PedidoLine& line, fb::Connection& main);

    // Sum of the line totals.
    Currency total() const;

private:
    std::vector<PedidoLine> m_lines;
};

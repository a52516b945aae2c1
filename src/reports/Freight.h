#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Connection;
}

// The surcharges recorded with the sales (FATURA.FRETE), totalled per
// register number over a range, every terminal's sales together, as a
// 38-column text.
namespace freight {

struct RegisterFreight {
    int caixa = 0;
    Currency total; // to the cent, as printed
};

// Each register of the range that has a sale, in order, with its freight
// (0 when its sales had none).
std::vector<RegisterFreight> read(fb::Connection& main, int caixaInicial, int caixaFinal);

struct Heading {
    QString empresa, endereco, cidade, estado;
    int caixaInicial = 0;
    int caixaFinal = 0;
};
// The whole document; the grand total is the sum of the printed amounts.
QStringList text(const Heading& heading, const std::vector<RegisterFreight>& rows);

StatementList statements();

} // namespace freight

#pragma once

#include "finance/CommissionRules.h"
#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "platform/report/ReportTypes.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
}

// The seller commission report's reads: the sellers to choose from, the sale
// lines of the stock ledger in a period and a range of registers (every
// terminal's), and the sales they belong to; each line computed by
// commission::computeLine.
namespace commissions {

// "000000 - TODOS OS VENDEDORES": no seller condition.
inline const QString kAllSellers = QStringLiteral("000000 - TODOS OS VENDEDORES");

struct Seller {
    int code = 0;
    QString text; // "000007 - MARIA" as the drop-down shows it
};
// kAllSellers (code 0) first, then every seller with a code by name.
std::vector<Seller> sellers(fb::Connection& main);

struct Filters {
    QDate from, to;        // both days included
    int seller = 0;        // 0: every seller
    int firstRegister = 0, lastRegister = 0;
    bool productRates = false;
    Currency fixedRate;    // in %, when productRates is false
};

// The sale lines: every ledger row of a sale in the period and the registers,
// kit components left out (the kit's own "/" row is what was sold), ordered
// by seller, day, register, sale and row.
QString lineStatement(bool oneSeller);
// The sales of the same period and registers, every row of each.
QString saleStatement();
fb::Params params(const Filters& f);

// The sales of the period by key, the latest row of a sale recorded twice.
commission::SaleMap readSales(fb::Connection& main, const Filters& f);

// One line as the report prints it.
struct Line {
    int caixa = 0;
    QDate data;
    std::int64_t nota = 0;
    int vendedor = 0;
    QString vendedorNome;
    QString codigo;
    QString descricao;     // the product's name; the history for a kit or a code without a product
    Currency quantidade;
    commission::LineFigures figures;
};
std::vector<Line> read(fb::Connection& main, const Filters& f);

// The lines as report rows: CAIXA, DATA_MOVIMENTO, NFISCAL, VENDEDOR,
// VENDEDOR_NOME, CODIGO, DESCRICAO, QUANTIDADE, VENDA_LIQUIDA, PERCENTUAL, COMISSAO.
report::Table table(const std::vector<Line>& lines);

// "PERÍODO: 01/03/2026 A 31/03/2026  |  CAIXAS: 1 A 5  |  000000 - TODOS OS VENDEDORES".
QString filterLine(const Filters& f, const QString& sellerText);

StatementList statements();

} // namespace commissions

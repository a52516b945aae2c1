#pragma once

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <optional>

namespace fb {
class Connection;
class Transaction;
}

// The store's one EMPRESA row, as every window reads and writes it.
struct CompanyRow {
    QString empresa;
    QString endereco;
    QString cidade;
    QString estado;
    QString cnpj;
    QString iestadual;
    QString telefone;
    QString chave;                    // the three price-table titles, 13 characters each
    std::optional<int> configBalanca; // scale-label layout
    QString usarBalanca;
    std::optional<int> scl1;          // 1: the credit close shows its touch keyboard
    Currency sangria;                 // withdrawal limit
    double pontos = 0;                // amount per loyalty point: a rate, never money
    QString corBorda;
    QString corFundo;
    QString corTitulo;
    QString corMenu;

    // A text column by its name (the identity columns the company window edits).
    QString text(const QString& column) const;
};

// Absent when the store has no company row.
std::optional<CompanyRow> readCompany(fb::Connection& db);
std::optional<CompanyRow> readCompany(fb::Transaction& t);
// CompanyRow::pontos alone, for a sale that reads nothing else of the row: 0
// without a row or a rate.
double companyPointsRate(fb::Transaction& t);

// Writes these columns of the company row, creating the row when the store has
// none: a setting a window reported saved must still be there at the next start.
// The parameter names are the columns: fixed names from the code, never input.
void saveCompany(fb::Transaction& t, const fb::Params& columns);
// The same in a transaction of its own that waits for another terminal holding
// the row (as one drawing a number does); given up, RowLockedError naming the
// company's record, nothing written. Returns the row as written.
std::optional<CompanyRow> saveCompany(fb::Connection& db, const fb::Params& columns);

namespace company {
StatementList statements();
} // namespace company

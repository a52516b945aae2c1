#pragma once

#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The cost centres the till expenses are filed under (CENTROCUSTO). A code is
// kept to one row by a unique index.
namespace costcentres {

struct CostCentre {
    qint64 id = 0;
    int codigo = 0;
    QString nome;
};

const RegisterTable<CostCentre>& registerTable();
// A proposed code taken meanwhile is drawn again; a typed code another cost
// centre has names that cost centre, which is renamed; a code not above 0 is
// refused.
const SaveRules<CostCentre>& saveRules();

inline const QString kCodeRefused = QStringLiteral("Informe um código de centro de custo maior que zero.");
// Told when another terminal added the same code in the same moment.
QString addedMeanwhileMessage(int code);

// Every cost centre in code order.
std::vector<CostCentre> list(fb::Connection& main);

// The highest code plus one; 1 for an empty register.
int proposeCode(fb::Connection& main);

struct SaveResult {
    QString refusal; // why nothing was written; empty when saved
    QString column;  // the column it names
    CostCentre saved;
    bool ok() const { return refusal.isEmpty(); }
};
// Saves the cost centre typed: under the code "Novo" proposed (`proposedCode`),
// drawn again when another terminal stored it first; else the one shown while
// the code is its own, else the cost centre with the typed code (renamed),
// else a new one. Only what changed is written.
SaveResult save(fb::Connection& main, const std::optional<CostCentre>& shown, CostCentre edited, bool proposedCode);

// Rows deleted (0 when the code was gone).
int remove(fb::Connection& main, int codigo);

// A code field's text as a code above 0, else nothing.
std::optional<int> codeOf(const QString& text);

StatementList statements();

} // namespace costcentres

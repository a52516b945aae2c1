#pragma once

#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The product groups (families) module: TIPOS by its code, which products
// carry in PRODUTOS.CLASSE.
namespace groups {

struct Group {
    qint64 id = 0; // 0 until inserted
    int codigo = 0;
    QString nome;
};

const RegisterTable<Group>& registerTable();

// What the name keeps: trimmed, upper-cased, its first 20 characters.
QString storedName(const QString& typed);
// A code typed into the code box: a whole number above 0, else nothing.
std::optional<int> parseCode(const QString& typed);

inline const QString kCodeRefused = QStringLiteral("Informe um código numérico maior que zero.");
inline const QString kNameMissing = QStringLiteral("Informe o nome do grupo/família.");
QString codeTakenMessage(int code);
QString moveQuestion(int from, int to, int products);

// The code a new group is offered: one above the highest (1 when there is none).
int nextCode(fb::Connection& db);
std::optional<Group> byCode(fb::Connection& db, int code);
// Products whose CLASSE is this group's code.
int productCount(fb::Connection& db, int code);
// Every group by code, for the group choices of other windows.
std::vector<Group> all(fb::Connection& db);

struct Save {
    std::optional<Group> stored; // the group as read; nothing for a new one
    Group edited;                // code and name as typed
    // A new group's code came from nextCode and was not typed over: when
    // another terminal stores it first, the next free code is taken instead.
    bool proposedCode = false;
};
struct SaveResult {
    QString refusal; // why nothing was written; empty when saved
    QString column;  // the column the refusal is about
    Group saved;
    int movedProducts = 0; // products whose CLASSE followed a code change
    bool ok() const { return refusal.isEmpty(); }
};
// Inserts the new group or writes the stored one. A stored group whose code
// changes takes its products' CLASSE along in the same transaction, so either
// both move or neither does. A code another group holds is refused.
SaveResult save(fb::Connection& db, const Save& request);

// Deletes the group; its products keep their CLASSE.
void remove(fb::Connection& db, const Group& group);

StatementList statements();

} // namespace groups

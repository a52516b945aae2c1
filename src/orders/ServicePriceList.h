#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <optional>

namespace fb {
class Connection;
}

// The store's service price list (SERVICO by its text code). Codes and names
// are kept trimmed and in capitals; a code belongs to one service only, which
// the unique index keeps true between terminals too.
namespace servicelist {

struct Service {
    qint64 id = 0; // 0 until inserted
    QString codigo;
    QString nome;
    Currency valor;
};

const RegisterTable<Service>& registerTable();
// A code another service holds is refused with kCodeTaken; a code or a name
// empty or longer than its column is refused naming it.
const SaveRules<Service>& saveRules();

inline const QString kNoCode = QStringLiteral("Informe o codigo do servico.");
inline const QString kNoName = QStringLiteral("Informe a descricao do servico.");
inline const QString kBadValue = QStringLiteral("Informe um valor valido para o servico.");
inline const QString kCodeTaken = QStringLiteral("Ja existe um servico cadastrado com esse codigo.");

// What the three fields hold, as typed.
struct Entry {
    QString code, name, value;
};

// Which field a refusal belongs to, so the window can put the focus there.
enum class Field { None, Code, Name, Value };

struct Check {
    QString refusal; // empty when the entry may be stored
    Field field = Field::None;
    Service row;     // the entry as it would be stored (id left 0)
};
// The field checks in the window's order: code, description, then a value
// that is a number of 0 or more (never taken as 0 when it is no number).
Check check(const Entry& entry);

struct SaveResult {
    QString refusal;
    Field field = Field::None;
    Service saved;
    bool ok() const { return refusal.isEmpty(); }
};
// Stores the entry as the service shown (as it was read; nothing: a new one),
// writing only what changed; a code another service holds is refused with
// kCodeTaken.
SaveResult save(fb::Connection& db, const std::optional<Service>& shown, const Entry& entry);

// Deletes the service with this ID; false when it was already gone.
bool remove(fb::Connection& db, qint64 id);

std::optional<Service> byId(fb::Connection& db, qint64 id);
std::optional<Service> byCode(fb::Connection& db, const QString& code);

// The value as the field shows it: "0,00".
QString valueText(const Currency& value);

StatementList statements();

} // namespace servicelist

#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The couriers (DELICAD) by their code, which orders refer to by ID in
// DELIVERE.MOTOBOY.
namespace couriers {

struct Courier {
    qint64 id = 0; // 0 until inserted
    int codigo = 0;
    QString nome, endereco, cidade, estado, fone;
};

const RegisterTable<Courier>& registerTable();

QString codeTakenMessage(int code);
inline const QString kNameMissing = QStringLiteral("Informe o nome do entregador.");
inline const QString kCodeRefused = QStringLiteral("Informe um código numérico maior que zero.");

// The last courier's code plus one (1 when there is none).
int nextCode(fb::Connection& db);
std::optional<Courier> byCode(fb::Connection& db, int code);
// Every courier by name, for the delivery window's choice.
std::vector<Courier> byName(fb::Connection& db);
// Open orders that name this courier.
int openOrders(fb::Connection& db, qint64 id);

// Inserts a new courier (`stored` empty) or writes the stored one by its
// changed columns, so what another terminal changed in the rest stands. A
// proposed code another terminal stored first gives way to the next free one;
// a typed code another courier holds is refused. The unique index on the code
// keeps the rule when two terminals save at once.
Saved<Courier> save(fb::Connection& db, const std::optional<Courier>& stored, Courier edited, bool proposedCode);
void remove(fb::Connection& db, const Courier& courier);

// The delete question, saying how many open orders lose their courier.
QString deleteQuestion(const Courier& courier, int openOrders);

StatementList statements();

} // namespace couriers

// The delivery districts (ENTREGA) and their fees, known by their name.
namespace districts {

struct District {
    qint64 id = 0;
    QString bairro;
    Currency taxa;
};

const RegisterTable<District>& registerTable();
// A name another district holds names that district; a fee below zero or an
// empty name is refused naming its column.
const SaveRules<District>& saveRules();

// The name as the column keeps it: trimmed, upper-cased and cut to the
// column, so that the look-up and the write name the same district.
QString storedName(const QString& typed);
inline const QString kNameMissing = QStringLiteral("Informe o nome do bairro.");
inline const QString kFeeMissing = QStringLiteral("Informe a taxa de entrega.");
inline const QString kFeeRefused = QStringLiteral("A taxa de entrega deve ser um número maior ou igual a zero.");
// Told when another terminal added the district in the same moment: its fee
// is not changed behind the clerk's back.
QString addedMeanwhileMessage(const QString& name);
// The fee typed, read as Currency::parse reads it, or why it is refused: a
// district without a fee is not one delivered for free, so an empty fee is
// asked for, never taken as 0.
struct FeeEntry {
    std::optional<Currency> fee;
    QString refusal;
};
FeeEntry readFee(const QString& typed);

// Every district by name.
std::vector<District> all(fb::Connection& db);

struct SaveResult {
    QString refusal; // why nothing was written; empty when saved
    QString column;  // the column it names
    District saved;
    bool ok() const { return refusal.isEmpty(); }
};
// Saves the district typed: the one shown when the name is still its own
// (its fee written only when changed), else the district of that name, else
// a new one. The name is cut before all.
SaveResult save(fb::Connection& db, const std::optional<District>& shown, District edited);
// The district of that name with this fee, or a new one; throws fb::Error with
// the refusal when it is refused.
District save(fb::Connection& db, const QString& name, Currency fee);
int openOrders(fb::Connection& db, qint64 id);
// Deletes the district as read (its ID and name); StaleRowError when another
// terminal deleted or renamed it meanwhile.
void remove(fb::Connection& db, const District& district);
QString deleteQuestion(const District& district, int openOrders);

StatementList statements();

} // namespace districts

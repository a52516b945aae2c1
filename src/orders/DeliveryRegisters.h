#pragma once

#include "foundation/NamedStatement.h"
#include "foundation/RegisterFields.h"
#include "foundation/RegisterKit.h"
#include "platform/money/Currency.h"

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

struct SaveResult {
    QString refusal; // why nothing was written; empty when saved
    Courier saved;
    bool ok() const { return refusal.isEmpty(); }
};
// Inserts a new courier (`stored` empty) or writes the stored one. A proposed
// code another terminal stored first gives way to the next free one; a typed
// code another courier holds is refused. The unique index on the code keeps
// the rule when two terminals save at once.
SaveResult save(fb::Connection& db, const std::optional<Courier>& stored, Courier edited, bool proposedCode);
void remove(fb::Connection& db, const Courier& courier);

registerwindow::Record recordOf(const Courier& courier);
Courier courierOf(const registerwindow::Record& record);
registerwindow::SaveResult saveRecord(fb::Connection& db, const registerwindow::Record& before,
                                      const registerwindow::Record& after, registerwindow::CodeOrigin origin);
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

// The name as the column keeps it: trimmed, upper-cased and cut to the
// column, so that the look-up and the write name the same district.
QString storedName(const QString& typed);
inline const QString kNameMissing = QStringLiteral("Informe o nome do bairro.");
inline const QString kFeeMissing = QStringLiteral("Informe a taxa de entrega.");
inline const QString kFeeRefused = QStringLiteral("A taxa de entrega deve ser um número maior ou igual a zero.");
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
// Inserts the district or, when one has that name, changes its fee; the name
// is cut before both. Returns the row as stored.
District save(fb::Connection& db, const QString& name, Currency fee);
int openOrders(fb::Connection& db, qint64 id);
void remove(fb::Connection& db, qint64 id);
QString deleteQuestion(const District& district, int openOrders);

StatementList statements();

} // namespace districts

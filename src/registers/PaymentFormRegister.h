#pragma once

#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <optional>

namespace fb {
class Connection;
class Transaction;
}

// The payment forms as their register keeps them (FORMAPAGA by CD). Sales
// and quotes carry the code in two digits, so codes run from 01 to 99; 01
// (cash) and 02 (post-dated cheques) are the system's own.
namespace paymentformregister {

struct PaymentForm {
    qint64 id = 0; // 0 until inserted
    int cd = 0;
    QString nome, bx, dav;
};

const RegisterTable<PaymentForm>& registerTable();

inline const QString kCodeCaption = QStringLiteral("Codigo");
inline const QString kRangeRefused = QStringLiteral("O código deve estar entre 01 e 99.");
inline const QString kReserved = QStringLiteral("Os códigos 01 e 02 são reservados pelo sistema.");
inline const QString kNoFreeCode = QStringLiteral("Todos os códigos de 01 a 99 já estão em uso.");

// The code as the field shows it: at least two digits ("07").
QString codeText(int cd);
// A code typed: digits only (blanks around them aside); nothing for any other text.
std::optional<int> parseCode(const QString& typed);

// What is stored from what was typed: the name trimmed and cut to 20, BX "S"
// unless it says "N", DAV "N" unless it says "S".
QString storedName(const QString& typed);
QString storedSettlement(const QString& typed);
QString storedDav(const QString& typed);

struct Entry {
    QString code, name, settlement, dav; // as typed
};
struct CodeCheck {
    QString refusal; // empty when the code may be stored
    int cd = 0;
};
// A code with anything but digits is refused naming the field, 0 and codes
// above 99 with kRangeRefused.
CodeCheck checkCode(const QString& typed);
// kRangeRefused for a number outside 01 to 99; empty within.
QString codeRefusal(int cd);
// kReserved for 01 and 02; empty for any other code.
QString deleteRefusal(int cd);

struct SaveResult {
    QString refusal;
    PaymentForm saved;
    bool ok() const { return refusal.isEmpty(); }
};
// Writes the payment form of that code: a new row, or the one stored under it.
SaveResult save(fb::Connection& db, const Entry& entry);

// Writes a payment form as typed, stored as the rules above say: a new one
// (`stored` empty) or the one read, by its changed columns. A new form whose
// proposed code another terminal stored first takes the next free one; a
// typed code another form holds is refused, and 01 and 02 keep their codes.
Saved<PaymentForm> save(fb::Connection& db, const std::optional<PaymentForm>& stored, const PaymentForm& typed,
                        bool proposedCode);
QString codeTakenMessage(int cd);

std::optional<PaymentForm> byCode(fb::Connection& db, int cd);
// The code "Novo" offers: one above the highest, or once that passes 99 the
// lowest free one; nothing when every code is taken.
std::optional<int> proposedCode(fb::Connection& db);
// Deletes the payment form with that code; false when there is none. The
// reserved codes are never deleted.
bool remove(fb::Connection& db, int cd);

StatementList statements();

} // namespace paymentformregister

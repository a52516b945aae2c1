#pragma once

#include "kit/RegisterFields.h"
#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The single-record registers of people the store deals with, customers
// (CLIENTES) and suppliers (FORNECEDOR): one row at a time by its business
// code, checked and saved by the columns the form edits only, so what sales
// keep in the row (points, last purchase) and the columns the form does not
// show are never written back from the screen.
namespace partyregister {

using FieldKind = registerwindow::FieldKind;
using FieldDef = registerwindow::Field;

enum class Party { Customer, Supplier };

// What differs between the two registers.
struct Kind {
    Party party;
    QString table;           // "CLIENTES"
    QString noun;            // "cliente", in the register's sentences
    std::vector<FieldDef> fields; // the edited fields, in the Tab order after the code box
    QStringList shown;       // read with the row, never written (PONTOS, OPERADOR)
};
const Kind& customers();
const Kind& suppliers();

// One row: its ID (0 until stored) and the values of its columns as the
// register keeps them (texts as QString, dates as QDate, money as Currency,
// the code as int). The columns are the kind's fields, so the row is kept by
// their names.
struct Record {
    qint64 id = 0;
    QHash<QString, fb::Value> values;

    int number(const QString& column) const
    {
        const fb::Value v = values.value(column);
        return v.isNull() ? 0 : v.toInt();
    }
    int code() const { return number(QStringLiteral("CODIGO")); }
    QString text(const QString& column) const { return values.value(column).toString(); }
};

// The kind's table: the code, the edited fields, the registration date of a
// customer and the columns only shown.
const RegisterTable<Record>& registerTable(const Kind& kind);

// What a new row starts with: its code, and for a customer type "F", not
// blocked, registered today.
Record fresh(const Kind& kind, int code, const QDate& today);

std::optional<Record> byCode(fb::Connection& db, const Kind& kind, int code);

// The greatest code plus one (1 for an empty table).
int nextCode(fb::Connection& db, const Kind& kind);

// Whether a row other than ownId holds the CPF/CNPJ (trimmed and
// upper-cased; an empty one never counts).
bool cnpjTaken(fb::Transaction& t, const Kind& kind, const QString& cnpj, qint64 ownId);
bool cnpjTaken(fb::Connection& db, const Kind& kind, const QString& cnpj, qint64 ownId);

// The register's messages.
QString codeOfAnother(const Kind& kind, int code);
QString cnpjOfAnother(const Kind& kind);
QString saveFailure(const Kind& kind, const QString& error);
QString deleteFailure(const Kind& kind, const QString& error);
QString deleteQuestion(const Kind& kind, int code, const QString& name);
QString discardQuestion(const Kind& kind);
QString notFoundQuestion(const Kind& kind, int code);
inline const QString kPersonType = QStringLiteral("Informe F para pessoa física ou J para pessoa jurídica.");
inline const QString kNumericCode = QStringLiteral("Informe um código numérico maior que zero.");
inline const QString kNothingToSave = QStringLiteral("Não há alterações para salvar.");
inline const QString kWalkInCustomer = QStringLiteral("O cliente Consumidor não pode ser excluído.");

// The checks before a write, in the register's order, and the values as they
// are stored (name and CPF/CNPJ trimmed and upper-cased, a supplier's e-mail
// lower-cased, an empty registration date today).
struct Lookups {
    std::function<bool(int code, qint64 ownId)> codeTaken;
    std::function<bool(const QString& cnpj, qint64 ownId)> cnpjTaken;
};
struct Checked {
    QString refusal; // empty when the row may be written
    QString field;   // the column the refusal is about
    Record stored;
    bool ok() const { return refusal.isEmpty(); }
};
Checked check(const Kind& kind, const Record& row, const Lookups& lookups, const QDate& today);

using CodeOrigin = registerwindow::CodeOrigin;
struct SaveResult {
    QString refusal; // empty when written
    QString field;   // the column the refusal is about
    Record stored;   // as written, with its ID and code
    bool saved() const { return refusal.isEmpty(); }
};

// Checks and writes in one transaction: a new row (id 0) is inserted, a stored
// one has only the edited columns that differ from `before` written.
SaveResult save(fb::Connection& db, const Kind& kind, const Record& before, const Record& after, CodeOrigin origin,
                const QDate& today);

// Deletes the row as read; the refusal (customer 1) or empty when deleted.
QString remove(fb::Connection& db, const Kind& kind, const Record& row);

// What a customer owes, as store/Receivables counts it: open receivables
// add, settled rows without a due date subtract.
Currency balance(fb::Connection& db, int customerCode);

StatementList statements();

} // namespace partyregister

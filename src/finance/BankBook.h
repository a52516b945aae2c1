#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The bank and cash book: entries (CAIXA) of accounts (CONTA), classified by
// entry codes (DESPESA). Nothing else in the program reads these tables.
namespace bankbook {

inline constexpr int kHistoryLength = 30;
inline constexpr int kNameLength = 20;
inline constexpr int kAccountDigits = 5;

struct Entry {
    qint64 id = 0; // 0 until stored
    QDate data;
    QString historico;
    Currency debito;  // exactly one of debito and credito is non-zero when
    Currency credito; // written by the dialogs
    std::optional<int> desp;
    int conta = 0;

    bool isDebit() const { return !debito.isZero(); }
    Currency amount() const { return isDebit() ? debito : credito; }
};

struct Account {
    qint64 id = 0;
    int conta = 0;
    QString nome;
};

struct EntryCode {
    qint64 id = 0;
    int codigo = 0;
    QString nome;
};

// "00001 - NAME", as the book and the statement list an account.
QString accountText(const Account& a);
// "CONTA : 00001 - NAME", or the caption of a book without accounts.
QString accountCaption(const std::optional<Account>& a);
inline const QString kNoAccountCaption = QStringLiteral("CONTA : NAO CADASTRADO..");

// --- entries as typed in the add and change dialogs ---

// The kind typed: "D" (blanks ignored, any case) is a debit, anything else a credit.
QString kindOf(const QString& typed);

struct EntryFields {
    QString data, historico, tipo, codigo, valor;
};
enum class EntryField { Data, Historico, Codigo, Valor };
struct EntryRead {
    std::optional<Entry> entry; // nothing when refused
    QString refusal;
    EntryField field = EntryField::Data;
};
// The entry the fields describe for `conta`: the date must read, the history
// fit its column, the code be a whole number, the amount a number of at
// least zero (the kind gives the sign), stored rounded to cents.
EntryRead entryFrom(const EntryFields& fields, int conta);

// --- the entries of the book ---

std::vector<Entry> entriesOf(fb::Connection& db, int conta);
std::optional<Entry> entryById(fb::Connection& db, qint64 id);
// Stores a new entry (its ID from the generator) and returns it. A commit
// whose answer was lost is looked up by that ID before anything is told; when
// it cannot be, the error (its outcome unknown) says kEntryOutcomeUnknown.
Entry addEntry(fb::Connection& db, Entry entry);
inline const QString kEntryOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se o lançamento foi gravado; verifique os lançamentos da conta antes "
                   "de lançar de novo.");
// Rewrites date, history, amounts and code; false when the entry is gone.
// Both wait for an entry another terminal holds; held to the end,
// RowLockedError naming the entry by its day and history, nothing written.
// A commit that lost its answer is looked up (the row as written, the row
// gone) before anything is told.
bool changeEntry(fb::Connection& db, const Entry& entry);
// False when the entry was already gone.
bool removeEntry(fb::Connection& db, qint64 id);

// --- accounts and entry codes ---

const RegisterTable<Account>& accountTable();
const RegisterTable<EntryCode>& codeTable();

std::vector<Account> accounts(fb::Connection& db);
std::optional<Account> account(fb::Connection& db, int conta);
std::vector<EntryCode> codes(fb::Connection& db);
// The number "&Nova Conta" proposes: the highest plus one, 1 when there is none.
int nextAccount(fb::Connection& db);

inline const QString kAccountRefused = QStringLiteral("|     Codigo Invalido...       |");
inline const QString kCodeRefused = QStringLiteral("O código deve ser um número inteiro maior que zero.");
QString accountTakenMessage(int conta);
QString codeTakenMessage(int codigo);

// The register windows' saves, by the changed columns of the row read
// (`stored`, empty for a new one). A proposed account another terminal stored
// first is drawn again; a typed code that another row holds is refused.
Saved<Account> saveAccount(fb::Connection& db, const std::optional<Account>& stored, Account edited,
                           bool proposedCode);
Saved<EntryCode> saveCode(fb::Connection& db, const std::optional<EntryCode>& stored, EntryCode edited,
                          bool proposedCode);

// --- the statement of one account ---

struct StatementLine {
    QDate data;
    std::optional<int> desp;
    QString historico;
    Currency credito, debito, saldo; // saldo: the running balance after the line
};
struct Statement {
    Currency opening, credits, debits, closing;
    std::vector<StatementLine> lines;
};
// The lines of a period from its entries (read in date order, credits before
// debits on one day) and the balance of every entry before it.
Statement statementOf(Currency opening, const std::vector<Entry>& period);
Statement readStatement(fb::Connection& db, int conta, const QDate& from, const QDate& to);

// --- the report by entry codes ---

struct CodeTotal {
    int codigo = 0;
    QString nome;
    Currency valor; // debits and credits added, not netted
};
// Per code, in code order, the amounts of the entries given; entries under
// codes not registered count nowhere. With `onlyMoved`, codes of 0 are left out.
std::vector<CodeTotal> totalsOf(const std::vector<EntryCode>& codes, const std::vector<Entry>& entries, bool onlyMoved);
// Every account's entries from `from` to `to`, computed for this run only.
std::vector<CodeTotal> readCodeTotals(fb::Connection& db, const QDate& from, const QDate& to, bool onlyMoved);

StatementList statements();

} // namespace bankbook

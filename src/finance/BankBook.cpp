/*
 * Keeps the entries, accounts and entry codes of the bank book and works out the account statement
 * and the totals by code. Typed fields become an Entry in entryFrom; adding, changing and removing
 * one each carry a check that tells whether a commit with a lost answer was stored. CAIXA rows are
 * turned into entries by entryOfRow, which rounds to cents, so amounts are added the same way
 * wherever they are summed. Accounts and codes share one set of rules and one save path. The two
 * reports read in a snapshot transaction and leave the arithmetic to statementOf and totalsOf,
 * which need no database.
 */
#include "finance/BankBook.h"

#include "kit/HouseDialog.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/LostCommit.h"

#include <map>

namespace bankbook {

namespace {

// entryOfRow reads these columns by position, so their order must change in both places together.
const QString kEntryColumns = QStringLiteral("ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA");
const QString kEntriesOf = QStringLiteral("SELECT %1 FROM CAIXA WHERE CONTA = :CONTA ORDER BY DATA, ID").arg(kEntryColumns);
const QString kEntryById = QStringLiteral("SELECT %1 FROM CAIXA WHERE ID = :ID").arg(kEntryColumns);
const QString kInsertEntry = QStringLiteral("INSERT INTO CAIXA (ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA) "
                                            "VALUES (:ID, :DATA, :HISTORICO, :DEBITO, :CREDITO, :DESP, :CONTA)");
// CONTA is not among the columns set: a change never moves an entry to another account.
const QString kUpdateEntry = QStringLiteral("UPDATE CAIXA SET DATA = :DATA, HISTORICO = :HISTORICO, DEBITO = :DEBITO, "
                                            "CREDITO = :CREDITO, DESP = :DESP WHERE ID = :ID");
const QString kDeleteEntry = QStringLiteral("DELETE FROM CAIXA WHERE ID = :ID");
// Amounts are stored rounded to cents; older rows are rounded the same way here.
const QString kBalanceBefore =
    QStringLiteral("SELECT COALESCE(SUM(CAST(COALESCE(CREDITO, 0) AS NUMERIC(18,2)) "
                   "- CAST(COALESCE(DEBITO, 0) AS NUMERIC(18,2))), 0) FROM CAIXA WHERE CONTA = :CONTA AND DATA < :DE");
// Ordering by DEBITO within a day puts credits, whose debit is 0, ahead of debits. BETWEEN
// includes both ends, while kBalanceBefore stops short of :DE, so the first day is counted once.
const QString kPeriodOf = QStringLiteral("SELECT %1 FROM CAIXA WHERE CONTA = :CONTA AND DATA BETWEEN :DE AND :ATE "
                                         "ORDER BY DATA, DEBITO, ID")
                              .arg(kEntryColumns);
const QString kPeriodAll =
    QStringLiteral("SELECT %1 FROM CAIXA WHERE DATA BETWEEN :DE AND :ATE ORDER BY DATA, ID").arg(kEntryColumns);
const QString kAccounts = QStringLiteral("SELECT ID, CONTA, NOME FROM CONTA ORDER BY CONTA");
const QString kCodes = QStringLiteral("SELECT ID, CODIGO, NOME FROM DESPESA ORDER BY CODIGO");

// The same word names the register table, its code column and the query parameter.
const QString kConta = QStringLiteral("CONTA");
const QString kCodigo = QStringLiteral("CODIGO");
const QString kNome = QStringLiteral("NOME");

Currency cents(const fb::Value& v)
{
    return v.toCurrency().roundedToCents();
}

Entry entryOfRow(const fb::Row& r)
{
    Entry e;
    e.id = r.at(0).toLongLong();
    e.data = r.at(1).toDate();
    e.historico = r.at(2).toString().trimmed();
    e.debito = cents(r.at(3));
    e.credito = cents(r.at(4));
    // A null code stays empty instead of becoming 0, because 0 is a code that can be typed and
    // totalsOf skips only entries without one.
    if (!r.at(5).isNull())
        e.desp = r.at(5).toInt();
    e.conta = r.at(6).toInt();
    return e;
}

// An entry another terminal held through the wait, named by its day and history.
QString heldEntry(const std::optional<Entry>& e)
{
    // The entry may no longer be readable when the message is built; then it is named in general
    // terms, without day or history.
    const QString named =
        e ? QStringLiteral("O lançamento de %1 (%2)").arg(e->data.toString(QStringLiteral("dd/MM/yyyy")), e->historico)
          : QStringLiteral("O lançamento");
    return registerwait::heldMessage(named);
}

std::vector<Entry> entriesOfRows(const fb::Rows& rows)
{
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (const fb::Row& r : rows)
        out.push_back(entryOfRow(r));
    return out;
}

// Serves both the insert and the update, so it leaves out CONTA, which the update does not use and
// addEntry appends itself. Amounts are rounded here as well, so nothing finer than cents is sent.
fb::Params entryParams(const Entry& e)
{
    return {{QStringLiteral("DATA"), e.data},
            {QStringLiteral("HISTORICO"), e.historico},
            {QStringLiteral("DEBITO"), e.debito.roundedToCents()},
            {QStringLiteral("CREDITO"), e.credito.roundedToCents()},
            {QStringLiteral("DESP"), e.desp ? fb::Value(*e.desp) : fb::Value()},
            {QStringLiteral("ID"), e.id}};
}

QString storedName(const QString& typed)
{
    return typed.trimmed().toUpper();
}

// Both registers' own rule: a number over 0 and a name that fits.
template <class Row>
SaveRules<Row> rulesOf(int Row::*code, const QString& codeColumn, const QString& refusedCode, QString (*taken)(int),
                       bool redrawProposed)
{
    SaveRules<Row> rules;
    rules.code.redrawProposed = redrawProposed;
    rules.code.takenMessage = [taken](const fb::Value& c) { return taken(c.toInt()); };
    // Everything is captured by copy because the rules outlive this call: saveAccount and saveCode
    // keep them in statics. The answer pairs the message with the column at fault, and an empty
    // pair means the row is accepted.
    rules.refusal = [=](const Row& r) -> std::pair<QString, QString> {
        if (r.*code <= 0)
            return {refusedCode, codeColumn};
        if (r.nome.size() > kNameLength)
            return {QStringLiteral("O Nome tem mais de %1 caracteres.").arg(kNameLength), kNome};
        return {};
    };
    return rules;
}

// The name is trimmed and put in capitals before the save, so the length rule and the comparison
// with the stored row see it as it will be written. The row read before is passed on untouched.
template <class Row>
Saved<Row> saveRow(fb::Connection& db, const RegisterTable<Row>& table, const SaveRules<Row>& rules,
                   const std::optional<Row>& before, Row after, bool proposedCode)
{
    after.nome = storedName(after.nome);
    return table.save(db, before, after, proposedCode, rules);
}

} // namespace

QString accountText(const Account& a)
{
    // Pads the number with zeros to 5 digits, so account 42 reads "00042"; a longer number is
    // shown whole.
    return QStringLiteral("%1 - %2").arg(a.conta, kAccountDigits, 10, QLatin1Char('0')).arg(a.nome.trimmed());
}

QString accountCaption(const std::optional<Account>& a)
{
    return a ? QStringLiteral("CONTA : ") + accountText(*a) : kNoAccountCaption;
}

QString kindOf(const QString& typed)
{
    // Empty or unknown text counts as a credit, so "d " gives D while "" and "X" give C.
    return typed.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("C");
}

// Fields are checked one after another, and the first refusal returns with its field, so a single
// message is given at a time even when several fields are wrong.
EntryRead entryFrom(const EntryFields& f, int conta)
{
    const auto refused = [](EntryField field, const QString& text) {
        return EntryRead{std::nullopt, QStringLiteral("Erro no Preenchimento: ") + text, field};
    };
    const DateEntry date = parseDateEntry(f.data);
    // Both tests are needed: an input can be accepted as valid and still hold no date, and an
    // entry must have one.
    if (!date.valid || !date.date)
        return refused(EntryField::Data, QStringLiteral("a Data não é uma data válida."));
    // The length is measured on the trimmed text in capitals, which is what gets stored; outer
    // blanks do not count against the limit.
    const QString history = f.historico.trimmed().toUpper();
    if (history.size() > kHistoryLength)
        return refused(EntryField::Historico,
                       QStringLiteral("o Historico tem mais de %1 caracteres.").arg(kHistoryLength));
    // An empty box fails the conversion and is refused, while 0 passes. Whether the code is
    // registered is not checked here.
    bool codeOk = false;
    const int code = f.codigo.trimmed().toInt(&codeOk);
    if (!codeOk || code < 0)
        return refused(EntryField::Codigo, QStringLiteral("o Cod Desp/Cred deve ser um número inteiro."));
    // An emptied box is a value forgotten, never a zero entry.
    if (f.valor.trimmed().isEmpty())
        return refused(EntryField::Valor, QStringLiteral("informe o Valor."));
    const std::optional<Currency> value = Currency::parse(f.valor);
    if (!value)
        return refused(EntryField::Valor, QStringLiteral("o Valor não é um número válido."));
    if (value->isNegative())
        return refused(EntryField::Valor, QStringLiteral("o Valor não pode ser negativo; o Tipo (D/C) dá o sinal."));
    // The amount goes to one side and the other keeps its zero: kind "D" with "10,50" gives a
    // debit of 10.50 and a credit of 0. The id stays 0 until addEntry draws one.
    Entry e;
    e.data = *date.date;
    e.historico = history;
    e.conta = conta;
    e.desp = code;
    (kindOf(f.tipo) == QLatin1String("D") ? e.debito : e.credito) = value->roundedToCents();
    // The field has no meaning when an entry is returned; it only fills the structure.
    return {e, {}, EntryField::Data};
}

std::vector<Entry> entriesOf(fb::Connection& db, int conta)
{
    return entriesOfRows(db.query(kEntriesOf, {{kConta, conta}}));
}

std::optional<Entry> entryById(fb::Connection& db, qint64 id)
{
    const std::optional<fb::Row> r = db.queryFirst(kEntryById, {{QStringLiteral("ID"), id}});
    return r ? std::optional(entryOfRow(*r)) : std::nullopt;
}

Entry addEntry(fb::Connection& db, Entry entry)
{
    fb::writeConfirmingLostCommit(
        db,
        [&] {
            db.inTransaction([&](fb::Transaction& t) {
                // The ID is drawn before the insert and kept in the captured entry, so the check
                // below can look for this very row. Should the transaction run again, the ID is
                // drawn anew and the check follows the last one.
                entry.id = t.nextValue(QStringLiteral("CAIXA"));
                fb::Params p = entryParams(entry);
                p.push_back({kConta, entry.conta});
                t.execute(kInsertEntry, p);
            });
        },
        [&](fb::Connection& c) { return c.queryFirst(kEntryById, {{QStringLiteral("ID"), entry.id}}).has_value(); },
        kEntryOutcomeUnknown);
    return entry;
}

bool changeEntry(fb::Connection& db, const Entry& entry)
{
    // Set inside the transaction and read after it: 1 when the ID matched a row, 0 when the entry
    // was already gone.
    int touched = 0;
    // A commit that lost its answer was stored when the row now reads as written.
    const auto rewritten = [&](fb::Connection& c) {
        const std::optional<Entry> now = entryById(c, entry.id);
        // The row comes back trimmed and rounded to cents, hence the trim on the history. The
        // amounts match only if the entry is already in cents, as entryFrom leaves it.
        return now && now->data == entry.data && now->historico == entry.historico.trimmed() &&
               now->debito == entry.debito && now->credito == entry.credito && now->desp == entry.desp;
    };
    registerwait::writeConfirmed(
        db, [&](fb::Transaction& t) { touched = t.execute(kUpdateEntry, entryParams(entry)); },
        [&] { return heldEntry(entryById(db, entry.id)); }, rewritten, kEntryOutcomeUnknown);
    return touched == 1;
}

// The proof of a lost commit is the reverse of the one in changeEntry: the delete took effect if
// the ID no longer finds a row.
bool removeEntry(fb::Connection& db, qint64 id)
{
    int touched = 0;
    registerwait::writeConfirmed(
        db, [&](fb::Transaction& t) { touched = t.execute(kDeleteEntry, {{QStringLiteral("ID"), id}}); },
        [&] { return heldEntry(entryById(db, id)); },
        [&](fb::Connection& c) { return !entryById(c, id).has_value(); }, kEntryOutcomeUnknown);
    return touched == 1;
}

const RegisterTable<Account>& accountTable()
{
    // Built on the first call and kept for the rest of the run, so the reference returned stays
    // valid. Each column is tied to the member that holds it.
    static const RegisterTable<Account> s({QStringLiteral("bank accounts"), kConta, kConta, {kConta, kNome}, {{kConta}},
                                           QStringLiteral("A conta %1 não está mais no cadastro.")},
                                          &Account::id, {column("CONTA", &Account::conta), column("NOME", &Account::nome)});
    return s;
}

const RegisterTable<EntryCode>& codeTable()
{
    static const RegisterTable<EntryCode> s(
        {QStringLiteral("bank entry codes"), QStringLiteral("DESPESA"), kCodigo, {kCodigo, kNome}, {{kCodigo}},
         QStringLiteral("O código %1 não está mais no cadastro.")},
        &EntryCode::id, {column("CODIGO", &EntryCode::codigo), column("NOME", &EntryCode::nome)});
    return s;
}

std::vector<Account> accounts(fb::Connection& db)
{
    std::vector<Account> out;
    // The values fill Account in the order its members are declared, which is also the column
    // order of kAccounts; moving either one would mix them up.
    for (const fb::Row& r : db.query(kAccounts))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

std::optional<Account> account(fb::Connection& db, int conta)
{
    return accountTable().byCode(db, conta);
}

std::vector<EntryCode> codes(fb::Connection& db)
{
    std::vector<EntryCode> out;
    for (const fb::Row& r : db.query(kCodes))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

int nextAccount(fb::Connection& db)
{
    return accountTable().engine().nextCode(db);
}

QString accountTakenMessage(int conta)
{
    // Padded like accountText, so account 7 appears as "00007" in the message and in the lists
    // alike.
    return QStringLiteral("A conta %1 já está cadastrada.").arg(conta, kAccountDigits, 10, QLatin1Char('0'));
}

QString codeTakenMessage(int codigo)
{
    return QStringLiteral("O código %1 já está cadastrado.").arg(codigo);
}

Saved<Account> saveAccount(fb::Connection& db, const std::optional<Account>& stored, Account edited, bool proposedCode)
{
    // Shared by later calls, which works because the rules hold texts and functions but no row or
    // connection. The final true lets a proposed number be drawn again.
    static const SaveRules<Account> rules =
        rulesOf(&Account::conta, kConta, kAccountRefused, &accountTakenMessage, true);
    return saveRow(db, accountTable(), rules, stored, std::move(edited), proposedCode);
}

Saved<EntryCode> saveCode(fb::Connection& db, const std::optional<EntryCode>& stored, EntryCode edited,
                          bool proposedCode)
{
    // Codes are always typed: none is drawn again.
    static const SaveRules<EntryCode> rules =
        rulesOf(&EntryCode::codigo, kCodigo, kCodeRefused, &codeTakenMessage, false);
    return saveRow(db, codeTable(), rules, stored, std::move(edited), proposedCode);
}

// Walks the entries in the order given, without sorting them. An opening of 100, a credit of 50
// and a debit of 30 give balances of 150 and 120; the closing is the opening plus credits less
// debits, and equals the opening when the period is empty.
Statement statementOf(Currency opening, const std::vector<Entry>& period)
{
    Statement s;
    s.opening = opening;
    Currency running = opening;
    for (const Entry& e : period) {
        running += e.credito - e.debito;
        s.credits += e.credito;
        s.debits += e.debito;
        s.lines.push_back({e.data, e.desp, e.historico, e.credito, e.debito, running});
    }
    s.closing = running;
    return s;
}

Statement readStatement(fb::Connection& db, int conta, const QDate& from, const QDate& to)
{
    Currency opening;
    std::vector<Entry> period;
    // One snapshot, so the opening and the lines agree while another terminal writes.
    db.inTransaction(
        [&](fb::Transaction& t) {
            // The sum always comes back as one row, 0 when nothing precedes the period. Both
            // results are assigned, not appended to, so a repeated run replaces what an earlier
            // one read.
            opening = t.queryFirst(kBalanceBefore, {{kConta, conta}, {QStringLiteral("DE"), from}})->at(0).toCurrency();
            period = entriesOfRows(
                t.query(kPeriodOf, {{kConta, conta}, {QStringLiteral("DE"), from}, {QStringLiteral("ATE"), to}}));
        },
        fb::Retry::Conflicts, fb::Isolation::Snapshot);
    return statementOf(opening, period);
}

std::vector<CodeTotal> totalsOf(const std::vector<EntryCode>& codes, const std::vector<Entry>& entries, bool onlyMoved)
{
    // Amounts are gathered by code first, in one pass, and then looked up for each registered
    // code. A debit of 20 and a credit of 5 under one code make 25.
    std::map<int, Currency> sums;
    for (const Entry& e : entries)
        if (e.desp)
            sums[*e.desp] += e.debito + e.credito;
    std::vector<CodeTotal> out;
    // Going through the registered codes, and not through the sums, keeps their order and leaves
    // out amounts under unknown codes.
    for (const EntryCode& c : codes) {
        const auto it = sums.find(c.codigo);
        // A code without entries has no sum and counts as zero, so it is still listed unless
        // onlyMoved is set.
        const Currency v = it == sums.end() ? Currency() : it->second;
        if (onlyMoved && v.isZero())
            continue;
        out.push_back({c.codigo, c.nome, v});
    }
    return out;
}

std::vector<CodeTotal> readCodeTotals(fb::Connection& db, const QDate& from, const QDate& to, bool onlyMoved)
{
    std::vector<EntryCode> all;
    std::vector<Entry> entries;
    // Codes and entries are read in the same snapshot, so a code registered or deleted meanwhile
    // by another terminal cannot put the two lists at odds.
    db.inTransaction(
        [&](fb::Transaction& t) {
            for (const fb::Row& r : t.query(kCodes))
                all.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
            entries = entriesOfRows(t.query(kPeriodAll, {{QStringLiteral("DE"), from}, {QStringLiteral("ATE"), to}}));
        },
        fb::Retry::Conflicts, fb::Isolation::Snapshot);
    return totalsOf(all, entries, onlyMoved);
}

StatementList statements()
{
    // Starts from the statements the two register tables supply themselves, then adds the ones
    // written here; a new SQL constant has to be added by hand to appear in the list.
    StatementList out = accountTable().statements();
    const StatementList c = codeTable().statements();
    out.insert(out.end(), c.begin(), c.end());
    out.push_back({QStringLiteral("bank book: entries of an account"), kEntriesOf});
    out.push_back({QStringLiteral("bank book: entry by ID"), kEntryById});
    out.push_back({QStringLiteral("bank book: new entry"), kInsertEntry});
    out.push_back({QStringLiteral("bank book: entry changed"), kUpdateEntry});
    out.push_back({QStringLiteral("bank book: entry deleted"), kDeleteEntry});
    out.push_back({QStringLiteral("bank book: balance before a day"), kBalanceBefore});
    out.push_back({QStringLiteral("bank book: an account's period"), kPeriodOf});
    out.push_back({QStringLiteral("bank book: every account's period"), kPeriodAll});
    out.push_back({QStringLiteral("bank book: accounts"), kAccounts});
    out.push_back({QStringLiteral("bank book: entry codes"), kCodes});
    return out;
}

const statementregistry::Entry kStatements{"bankbook", &statements};

} // namespace bankbook

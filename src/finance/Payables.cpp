/*
 * Reads, searches and writes payable titles in PAGARQ together with their ledger rows in PAGFIC.
 * Rows come back through one column list and become Title values; edits travel the other way as
 * Columns, whose empty members are bound as null and leave the stored value alone. An editor loads
 * a title, narrows the screen to what changed and then saves or settles it by ID. Creating,
 * saving, settling, reopening and deleting run their work in a write that waits for a held row,
 * while an invoice's title joins the transaction its caller already has open. Creation and
 * settlement also remember the ID they inserted, so that a commit whose answer was lost can be
 * looked up.
 */
#include "finance/Payables.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/LostCommit.h"
#include "store/RegisterKit.h"
#include "store/SearchStatements.h"

namespace payables {

namespace {

const QString kTitleTaken = QStringLiteral("SELECT FIRST 1 1 FROM PAGARQ WHERE DUPLICATA = :D");
// JUROS, TIPO, BANCO and OBS are not named here, so an invoice's title starts with those columns
// at their defaults.
const QString kInsertTitle =
    QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR) "
                   "VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VALOR)");
// The entry carries no CODIGO, which is why kDeleteEntries also accepts entries whose CODIGO is
// null.
const QString kInsertEntry = QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, DATA, VENCIMENTO, VALOR, DC) "
                                            "VALUES (:ID, :DUPLICATA, :DATA, :VENCIMENTO, :VALOR, 'D')");

// titleOf reads these columns by position, so a column added, removed or moved here must be
// matched there. The constants below are built from this one in the order they stand, so it has to
// stay above them.
const QString kTitleColumns = QStringLiteral(
    "SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO, OBS FROM PAGARQ ");
// The oldest first where an old store holds a number twice; sorted, not read down the ID index.
const QString kByNumber = kTitleColumns + QStringLiteral("WHERE DUPLICATA = :D ORDER BY ID + 0");
const QString kById = kTitleColumns + QStringLiteral("WHERE ID = :ID");

const QString kCreate = QStringLiteral(
    "INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, JUROS, TIPO, BANCO, OBS) "
    "VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VALOR, :JUROS, :TIPO, :BANCO, :OBS)");
// One statement for every save: a column bound empty keeps what the row holds now.
const QString kSetChanged = QStringLiteral(
    "UPDATE PAGARQ SET CODIGO = COALESCE(:CODIGO, CODIGO), NOME = COALESCE(:NOME, NOME), "
    "EMISSAO = COALESCE(:EMISSAO, EMISSAO), VENCIMENTO = COALESCE(:VENCIMENTO, VENCIMENTO), "
    "VALOR = COALESCE(:VALOR, VALOR), JUROS = COALESCE(:JUROS, JUROS), TIPO = COALESCE(:TIPO, TIPO), "
    "BANCO = COALESCE(:BANCO, BANCO), OBS = COALESCE(:OBS, OBS)");
// The update matches on ID alone, so a row that exists is counted even when each column is bound
// null and nothing in it changes.
const QString kSave = kSetChanged + QStringLiteral(" WHERE ID = :ID");
// "Already settled" is decided by the write itself, so two terminals never both settle.
const QString kSettle = kSetChanged + QStringLiteral(", BAIXA = :BAIXA WHERE ID = :ID AND BAIXA IS NULL");
// BAIXA is not tested, so reopening a title that is already open also touches one row.
const QString kClearSettlement = QStringLiteral("UPDATE PAGARQ SET BAIXA = NULL WHERE ID = :ID");
const QString kExists = QStringLiteral("SELECT 1 FROM PAGARQ WHERE ID = :ID");
const QString kEntryExists = QStringLiteral("SELECT 1 FROM PAGFIC WHERE ID = :ID");
// Unlike kInsertEntry, this one stores the supplier and the interest and takes DC as a parameter:
// createTitle passes "D", settleTitle "C".
const QString kLedgerEntry =
    QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
                   "VALUES (:ID, :DUPLICATA, :CODIGO, :DATA, :VENCIMENTO, :VALOR, :JUROS, :DC)");
const QString kDeleteTitle = QStringLiteral("DELETE FROM PAGARQ WHERE ID = :ID");
// The number alone is not enough, since entries of another supplier may bear it too. For a title
// of supplier 7, entries with CODIGO 7 or null go and those with 12 stay. With :C bound null the
// equality is never true, so only entries without a supplier go.
const QString kDeleteEntries =
    QStringLiteral("DELETE FROM PAGFIC WHERE DUPLICATA = :D AND (CODIGO = :C OR CODIGO IS NULL)");
const QString kSupplierName = QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = :C");

// The status text is joined to the condition with nothing between them, so it has to bring its own
// leading space. ID breaks ties between titles issued on the same day, which keeps the order
// stable.
QString searchStatement(const QString& condition, SearchStatus status)
{
    return kTitleColumns + QStringLiteral("WHERE ") + condition + titleStatusCondition(status) +
           QStringLiteral(" ORDER BY EMISSAO, ID");
}

const QString kSearchNumber = containsCondition(QStringLiteral("DUPLICATA"));
const QString kSearchSupplier = QStringLiteral("CODIGO = :C");
// The column is uppercased here and the typed text in searchByName; both sides must stay that way
// for a match to ignore case.
const QString kSearchName = containsCondition(QStringLiteral("UPPER(NOME)"));
// A whole statement, unlike the three conditions above: the observation search has no status
// filter.
const QString kSearchObs = kTitleColumns + QStringLiteral("WHERE ") + containsCondition(QStringLiteral("OBS")) +
                           QStringLiteral(" ORDER BY EMISSAO, ID");

// Turns an empty optional into SQL null, the form in which COALESCE in kSetChanged recognises a
// column to leave alone.
template <class T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value::null();
}

// The inverse of orNull. The reader is passed as a member pointer so that it is called only once
// the value is known not to be null.
template <class T>
std::optional<T> unlessNull(const fb::Value& v, T (fb::Value::*read)() const)
{
    return v.isNull() ? std::nullopt : std::optional<T>((v.*read)());
}

// Numbers, dates and amounts keep the difference between null and a value. The text columns are
// read directly, so a Title does not tell a text never written from an empty one.
Title titleOf(const fb::Row& r)
{
    Title t;
    t.id = r.at(0).toLongLong();
    t.duplicata = r.at(1).toString();
    t.codigo = unlessNull(r.at(2), &fb::Value::toLongLong);
    t.nome = r.at(3).toString();
    t.emissao = unlessNull(r.at(4), &fb::Value::toDate);
    t.vencimento = unlessNull(r.at(5), &fb::Value::toDate);
    t.baixa = unlessNull(r.at(6), &fb::Value::toDate);
    t.valor = unlessNull(r.at(7), &fb::Value::toCurrency);
    t.juros = unlessNull(r.at(8), &fb::Value::toCurrency);
    t.tipo = unlessNull(r.at(9), &fb::Value::toLongLong);
    t.banco = r.at(10).toString();
    t.obs = r.at(11).toString();
    return t;
}

std::vector<Title> titles(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<Title> out;
    main.forEach(sql, params, [&](const fb::Row& r) { out.push_back(titleOf(r)); });
    return out;
}

// All nine names are bound each time because the statements name them all; callers add ID and
// whatever else theirs needs. A Columns holding only a value of 150.00 gives VALOR = 150.00 and
// eight nulls: an update then changes VALOR alone, while an insert stores the nulls.
fb::Params columnParams(const Columns& c)
{
    return {{QStringLiteral("CODIGO"), orNull(c.codigo)}, {QStringLiteral("NOME"), orNull(c.nome)},
            {QStringLiteral("EMISSAO"), orNull(c.emissao)}, {QStringLiteral("VENCIMENTO"), orNull(c.vencimento)},
            {QStringLiteral("VALOR"), orNull(c.valor)},     {QStringLiteral("JUROS"), orNull(c.juros)},
            {QStringLiteral("TIPO"), orNull(c.tipo)},       {QStringLiteral("BANCO"), orNull(c.banco)},
            {QStringLiteral("OBS"), orNull(c.obs)}};
}

// The ledger entry of a title as it stands in `t`, dated `day`; returns its ID.
std::int64_t insertEntry(fb::Transaction& t, const Title& title, const std::optional<QDate>& day, const QString& dc)
{
    // The ID is drawn before the insert and handed back, because settleTitle later uses it to find
    // out whether its commit went through.
    const std::int64_t id = t.nextValue(QStringLiteral("PAGFIC"));
    t.execute(kLedgerEntry, {{QStringLiteral("ID"), id},
                             {QStringLiteral("DUPLICATA"), title.duplicata},
                             {QStringLiteral("CODIGO"), orNull(title.codigo)},
                             {QStringLiteral("DATA"), orNull(day)},
                             {QStringLiteral("VENCIMENTO"), orNull(title.vencimento)},
                             {QStringLiteral("VALOR"), orNull(title.valor)},
                             {QStringLiteral("JUROS"), orNull(title.juros)},
                             {QStringLiteral("DC"), dc}});
    return id;
}

// Reads inside the caller's transaction, so it sees that transaction's own uncommitted changes;
// settleTitle depends on this.
std::optional<Title> titleIn(fb::Transaction& t, std::int64_t id)
{
    const auto row = t.queryFirst(kById, {{QStringLiteral("ID"), id}});
    return row ? std::optional(titleOf(*row)) : std::nullopt;
}

// Empties the screen's value when it equals the stored one. If the row has none and the screen
// does, the value stays and is written.
template <class T>
void keepChanged(std::optional<T>& screen, const std::optional<T>& stored)
{
    if (screen && stored && *screen == *stored)
        screen.reset();
}

// The stored text is not optional, so an empty field over an empty column counts as unchanged.
void keepChangedText(std::optional<QString>& screen, const QString& stored)
{
    if (screen && *screen == stored)
        screen.reset();
}

QString heldMessage(const QString& duplicata)
{
    const QString number = duplicata.trimmed();
    return registerwait::heldMessage(number.isEmpty() ? QStringLiteral("O título")
                                                      : QStringLiteral("O título %1").arg(number));
}

// A write of title `id` that waits for another terminal holding it; refused,
// it names the title by the number it has then.
void writeTitle(fb::Connection& main, std::int64_t id, const std::function<void(fb::Transaction&)>& work)
{
    registerwait::write(main, work, [&main, id] {
        const std::optional<Title> title = titleById(main, id);
        // A title deleted meanwhile gives an empty number, for which heldMessage uses its wording
        // without one.
        return heldMessage(title ? title->duplicata : QString());
    });
}

// An ID of 0 means the last run inserted nothing, so the answer is no without asking the database.
bool rowStored(fb::Connection& main, const QString& sql, std::int64_t id)
{
    return id != 0 && main.queryFirst(sql, {{QStringLiteral("ID"), id}}).has_value();
}

} // namespace

bool titleTaken(fb::Connection& db, const QString& duplicata)
{
    return db.queryFirst(kTitleTaken, {{QStringLiteral("D"), duplicata}}).has_value();
}

bool titleTaken(fb::Transaction& t, const QString& duplicata)
{
    return t.queryFirst(kTitleTaken, {{QStringLiteral("D"), duplicata}}).has_value();
}

// Neither checks whether the number is taken nor commits; both are left to whoever holds `t`, and
// the two rows stand or fall with that transaction.
void insertInvoiceTitle(fb::Transaction& t, const InvoiceTitle& title)
{
    const fb::Params common{{QStringLiteral("DUPLICATA"), title.duplicata},
                            {QStringLiteral("VENCIMENTO"), title.vencimento},
                            {QStringLiteral("VALOR"), title.valor}};
    fb::Params payable = common;
    payable.push_back({QStringLiteral("ID"), t.nextValue(QStringLiteral("PAGARQ"))});
    payable.push_back({QStringLiteral("CODIGO"), title.supplier});
    payable.push_back({QStringLiteral("NOME"), title.supplierName.left(kNameLength)});
    payable.push_back({QStringLiteral("EMISSAO"), title.emissao});
    t.execute(kInsertTitle, payable);
    // Starts again from the shared values rather than from `payable`, whose extra parameters
    // kInsertEntry does not name.
    fb::Params entry = common;
    entry.push_back({QStringLiteral("ID"), t.nextValue(QStringLiteral("PAGFIC"))});
    entry.push_back({QStringLiteral("DATA"), title.emissao});
    t.execute(kInsertEntry, entry);
}

// More than one row may match; kByNumber sorts by ID, so the first is the lowest.
std::optional<Title> titleByNumber(fb::Connection& main, const QString& duplicata)
{
    const auto row = main.queryFirst(kByNumber, {{QStringLiteral("D"), duplicata}});
    return row ? std::optional(titleOf(*row)) : std::nullopt;
}

std::optional<Title> titleById(fb::Connection& main, std::int64_t id)
{
    const auto row = main.queryFirst(kById, {{QStringLiteral("ID"), id}});
    return row ? std::optional(titleOf(*row)) : std::nullopt;
}

// The number, the ID and the settlement date are not carried over: a save cannot change them.
Columns columnsOf(const Title& edited)
{
    Columns c;
    c.codigo = edited.codigo;
    c.nome = edited.nome;
    c.emissao = edited.emissao;
    c.vencimento = edited.vencimento;
    c.valor = edited.valor;
    c.juros = edited.juros;
    c.tipo = edited.tipo;
    c.banco = edited.banco;
    c.obs = edited.obs;
    return c;
}

Columns changedColumns(const Title& stored, const Columns& screen)
{
    Columns c = screen;
    keepChanged(c.codigo, stored.codigo);
    keepChangedText(c.nome, stored.nome);
    keepChanged(c.emissao, stored.emissao);
    keepChanged(c.vencimento, stored.vencimento);
    keepChanged(c.valor, stored.valor);
    keepChanged(c.juros, stored.juros);
    keepChanged(c.tipo, stored.tipo);
    keepChangedText(c.banco, stored.banco);
    keepChangedText(c.obs, stored.obs);
    return c;
}

Outcome createTitle(fb::Connection& main, const QString& duplicata, const Columns& columns, std::int64_t* id)
{
    Outcome out = Outcome::Done;
    std::int64_t created = 0;
    const auto work = [&](fb::Transaction& t) {
        // Both results are set anew at the start of each run, so a repeated run does not keep what
        // an earlier one left.
        out = Outcome::Done;
        created = 0;
        // Catches a number already visible to this transaction. Two terminals can both pass this
        // check at once; the insert of the later one then fails on the unique index and is handled
        // in the catch below.
        if (titleTaken(t, duplicata)) {
            out = Outcome::NumberTaken;
            return;
        }
        // Holds just what insertEntry reads, the issue date being passed separately as the entry's
        // day; the title's row is written from `columns`.
        Title title;
        title.id = t.nextValue(QStringLiteral("PAGARQ"));
        created = title.id;
        title.duplicata = duplicata;
        title.codigo = columns.codigo;
        title.vencimento = columns.vencimento;
        title.valor = columns.valor;
        title.juros = columns.juros;
        fb::Params p = columnParams(columns);
        p.push_back({QStringLiteral("ID"), title.id});
        p.push_back({QStringLiteral("DUPLICATA"), duplicata});
        t.execute(kCreate, p);
        insertEntry(t, title, columns.emissao, QStringLiteral("D"));
        // Set before the commit, so the caller's variable means a stored title only when the
        // outcome is Done.
        if (id)
            *id = title.id;
    };
    try {
        // The lookup captures `created` by reference and so asks for the ID of the latest run. An
        // ID proves this terminal's own title was stored, where the number could belong to
        // another's.
        registerwait::writeConfirmed(
            main, work, heldMessage(duplicata), [&](fb::Connection& c) { return rowStored(c, kExists, created); },
            kCreateOutcomeUnknown);
    } catch (const fb::Error& e) {
        // Only a duplicate becomes an outcome; other errors, a held row or an unknown commit among
        // them, go on to the caller.
        if (!e.isUniqueViolation())
            throw;
        return Outcome::NumberTaken;
    }
    return out;
}

Outcome saveTitle(fb::Connection& main, std::int64_t id, const Columns& changed)
{
    fb::Params p = columnParams(changed);
    p.push_back({QStringLiteral("ID"), id});
    int touched = 0;
    writeTitle(main, id, [&](fb::Transaction& t) { touched = t.execute(kSave, p); });
    // ID selects at most one row, so a count of 0 means the title is no longer there.
    return touched == 1 ? Outcome::Done : Outcome::Gone;
}

// The update both writes the columns and claims the settlement, and the "C" entry follows in the
// same transaction, so neither is stored without the other.
Outcome settleTitle(fb::Connection& main, std::int64_t id, const Columns& changed, const QDate& baixa)
{
    Outcome out = Outcome::Done;
    std::int64_t entry = 0; // the settlement's "C" entry: what proves it stored
    const auto work = [&](fb::Transaction& t) {
        out = Outcome::Done;
        entry = 0;
        fb::Params p = columnParams(changed);
        p.push_back({QStringLiteral("ID"), id});
        p.push_back({QStringLiteral("BAIXA"), baixa});
        if (t.execute(kSettle, p) != 1) {
            // No row matched, either because BAIXA is filled or because the title is gone; looking
            // for the ID alone tells the two apart.
            out = t.queryFirst(kExists, {{QStringLiteral("ID"), id}}) ? Outcome::AlreadySettled : Outcome::Gone;
            return;
        }
        // The title is read back after the update because `changed` may leave columns empty. With
        // 100.00 stored and only an interest of 5.00 changed, the entry gets 100.00 and 5.00. The
        // row must exist here, as this transaction has just updated it.
        entry = insertEntry(t, *titleIn(t, id), baixa, QStringLiteral("C"));
    };
    // The wait for a held row happens inside and the check for a lost commit around it. The
    // entry's ID is the proof, since a filled BAIXA could come from another terminal's settlement.
    fb::writeConfirmingLostCommit(
        main, [&] { writeTitle(main, id, work); }, [&](fb::Connection& c) { return rowStored(c, kEntryExists, entry); },
        kSettleOutcomeUnknown);
    return out;
}

Outcome clearSettlement(fb::Connection& main, std::int64_t id)
{
    int touched = 0;
    writeTitle(main, id,
               [&](fb::Transaction& t) { touched = t.execute(kClearSettlement, {{QStringLiteral("ID"), id}}); });
    return touched == 1 ? Outcome::Done : Outcome::Gone;
}

Outcome deleteTitle(fb::Connection& main, std::int64_t id)
{
    Outcome out = Outcome::Done;
    writeTitle(main, id, [&](fb::Transaction& t) {
        // Read before deleting, because the entries are found by the title's number and supplier,
        // not by its ID.
        const auto title = titleIn(t, id);
        if (!title) {
            out = Outcome::Gone;
            return;
        }
        out = Outcome::Done;
        t.execute(kDeleteTitle, {{QStringLiteral("ID"), id}});
        t.execute(kDeleteEntries, {{QStringLiteral("D"), title->duplicata}, {QStringLiteral("C"), orNull(title->codigo)}});
    });
    return out;
}

// Cut to the same 30 characters insertInvoiceTitle stores, so a name looked up here can be
// compared with a stored one.
std::optional<QString> supplierName(fb::Connection& main, std::int64_t codigo)
{
    const auto row = main.queryFirst(kSupplierName, {{QStringLiteral("C"), codigo}});
    return row ? std::optional(row->at(0).toString().left(kNameLength)) : std::nullopt;
}

std::vector<Title> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status)
{
    // Blanks around the typed text are dropped before the pattern is made; those inside it still
    // count.
    return titles(main, searchStatement(kSearchNumber, status), {{QStringLiteral("P"), containsPattern(text.trimmed())}});
}

std::vector<Title> searchBySupplier(fb::Connection& main, std::int64_t code, SearchStatus status)
{
    return titles(main, searchStatement(kSearchSupplier, status), {{QStringLiteral("C"), code}});
}

std::vector<Title> searchByName(fb::Connection& main, const QString& text, SearchStatus status)
{
    return titles(main, searchStatement(kSearchName, status),
                  {{QStringLiteral("P"), containsPattern(text.trimmed().toUpper())}});
}

std::vector<Title> searchByObservation(fb::Connection& main, const QString& text)
{
    return titles(main, kSearchObs, {{QStringLiteral("P"), containsPattern(text.trimmed())}});
}

// Lists the SQL under readable names. A new constant has to be added here by hand, while the three
// searches that depend on a status are built below by the same function that runs them.
StatementList statements()
{
    StatementList out{
        {QStringLiteral("payables: title number taken"), kTitleTaken},
        {QStringLiteral("payables: insert a title"), kInsertTitle},
        {QStringLiteral("payables: insert a title's entry"), kInsertEntry},
        {QStringLiteral("payables: title by number"), kByNumber},
        {QStringLiteral("payables: title by ID"), kById},
        {QStringLiteral("payables: create a title"), kCreate},
        {QStringLiteral("payables: save a title"), kSave},
        {QStringLiteral("payables: settle a title"), kSettle},
        {QStringLiteral("payables: clear a settlement"), kClearSettlement},
        {QStringLiteral("payables: title exists"), kExists},
        {QStringLiteral("payables: ledger entry exists"), kEntryExists},
        {QStringLiteral("payables: ledger entry"), kLedgerEntry},
        {QStringLiteral("payables: delete a title"), kDeleteTitle},
        {QStringLiteral("payables: delete a title's entries"), kDeleteEntries},
        {QStringLiteral("payables: supplier name"), kSupplierName},
        {QStringLiteral("payables: search by observation"), kSearchObs},
    };
    // Three searches in three statuses add nine statements to the sixteen above, 25 in all; the
    // status number in the name keeps them apart.
    for (auto status : {SearchStatus::Open, SearchStatus::Settled, SearchStatus::All}) {
        const QString name = QString::number(int(status));
        out.push_back({QStringLiteral("payables: search by number, %1").arg(name), searchStatement(kSearchNumber, status)});
        out.push_back(
            {QStringLiteral("payables: search by supplier, %1").arg(name), searchStatement(kSearchSupplier, status)});
        out.push_back({QStringLiteral("payables: search by name, %1").arg(name), searchStatement(kSearchName, status)});
    }
    return out;
}

// Stands below the SQL constants, which are therefore already built when this entry is
// constructed.
const statementregistry::Entry kStatements{"payables", &statements};

} // namespace payables

/*
 * Reads and writes a register's till expenses, withdrawals and sale-discount rows, and deletes a
 * whole register's movement. The SQL sits in constants and small builders at the top, and the
 * functions below bind values to it. Some writers work in a transaction the caller owns, so their
 * rows stand or fall with the caller's; others open their own and, when the commit's answer is
 * lost, read the row back to learn the outcome. Changes to existing rows go through registerwait,
 * which deals with rows another terminal holds. The statements are also gathered into one list and
 * handed to the statement registry.
 */
#include "pos/TillMovements.h"

#include "pos/SaleRecords.h"
#include "store/Receivables.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"

namespace pos::tillmovements {

namespace {

const QString kCostCentres = QStringLiteral("SELECT CODIGO, NOME FROM CENTROCUSTO ORDER BY CODIGO");
// Discount rows are not filtered out here, so they are listed beside the expenses although the
// update and delete below refuse them.
const QString kExpenses = QStringLiteral("SELECT ID, DATA, CAIXA, TERMINAL, CCUSTO, HISTORICO, VALOR FROM DESPLOJA "
                                         "WHERE CAIXA = :CAIXA AND TERMINAL = :TERMINAL ORDER BY ID DESC");
// A discount row may change only if a sale close or cancellation changes it.
const QString kNotDiscount = QStringLiteral(" AND UPPER(COALESCE(HISTORICO, '')) NOT STARTING WITH 'DESCONTO CUPOM'");
const QString kInsertExpense =
    QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, CAIXA, HISTORICO, TERMINAL, CCUSTO, VALOR) "
                   "VALUES (:ID, :DATA, :CAIXA, :HISTORICO, :TERMINAL, :CCUSTO, :VALOR)");
// The register and terminal are matched as well as the ID, so an ID belonging to another register
// changes nothing. The appended condition ignores case ("Desconto Cupom 12" is refused), and its
// COALESCE matters: a null history would make the test unknown, and such an expense could never be
// edited. kNotDiscount must stay defined above this constant, since both are built at start-up in
// file order.
const QString kUpdateExpense =
    QStringLiteral("UPDATE DESPLOJA SET HISTORICO = :HISTORICO, CCUSTO = :CCUSTO, VALOR = :VALOR "
                   "WHERE ID = :ID AND CAIXA = :CAIXA AND TERMINAL = :TERMINAL") +
    kNotDiscount;
const QString kDeleteExpense =
    QStringLiteral("DELETE FROM DESPLOJA WHERE ID = :ID AND CAIXA = :CAIXA AND TERMINAL = :TERMINAL") + kNotDiscount;
// No ID is named here, so the writer never learns one; removal finds the row by its history
// instead.
const QString kInsertDiscount =
    QStringLiteral("INSERT INTO DESPLOJA (DATA, CAIXA, TERMINAL, HISTORICO, VALOR) "
                   "VALUES (:DATA, :CAIXA, :TERMINAL, :HISTORICO, :VALOR)");
// Matches on the whole history text within one register and terminal, so every row there with that
// same text goes.
const QString kDeleteDiscount =
    QStringLiteral("DELETE FROM DESPLOJA WHERE CAIXA = :CAIXA AND TERMINAL = :TERMINAL AND HISTORICO = :HISTORICO");
// Answers two opposite questions: after an insert a row found means the commit was stored, after a
// delete a row found means it was not.
const QString kExpenseStored = QStringLiteral("SELECT 1 FROM DESPLOJA WHERE ID = :ID");
const QString kWithdrawalStored = QStringLiteral("SELECT 1 FROM SANGRIA WHERE ID = :ID");
// Read by position when an update is confirmed, so the column order must stay history, cost
// centre, value.
const QString kExpenseWritten = QStringLiteral("SELECT HISTORICO, CCUSTO, VALOR FROM DESPLOJA WHERE ID = :ID");
const QString kExpenseNamed = QStringLiteral("SELECT DATA, HISTORICO FROM DESPLOJA WHERE ID = :ID");
const QString kInsertWithdrawal = QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                                 "VALUES (:ID, :CAIXA, :VALOR, :DC, :HISTORICO, :TERMINAL)");

// A table name cannot be bound as a parameter, so it is spliced into the text; callers check it
// against kBoundsTables first. With no GROUP BY the query gives one row even for an empty table,
// both columns then null.
QString boundsStatement(const QString& table)
{
    return QStringLiteral("select min(CAIXA) as CAIXA_INICIAL, max(CAIXA) as CAIXA_FINAL from %1").arg(table);
}

// Gives one row per register with its latest day, both ends of the range included. Terminals are
// not told apart: a register with movement on two terminals yields the later of the two days.
QString daysStatement(const QString& table)
{
    return QStringLiteral("select CAIXA, max(DATA) as DATA_MOVIMENTO from %1 "
                          "where CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL group by CAIXA")
        .arg(table);
}

// Only useful before the register's ledger rows are deleted; afterwards it finds no products.
const QString kRegisterProducts =
    QStringLiteral("select distinct CODIGO from ESTFIC where TERMINAL = :TERMINAL and CAIXA = :CAIXA");

QString deleteRowsStatement(const char* table)
{
    return QStringLiteral("delete from %1 where TERMINAL = :TERMINAL and CAIXA = :CAIXA").arg(QLatin1String(table));
}

// Table names reach a statement only from these fixed lists.
const QStringList kBoundsTables = {QStringLiteral("SANGRIA"), QStringLiteral("CONTDATA")};
// Not the same list as for the bounds: SANGRIA is accepted there but not here, and FATURA here but
// not there.
const QStringList kDaysTables = {QStringLiteral("FATURA"), QStringLiteral("CONTDATA")};
// The register's titles, ledger rows and sales go through their own books.
const char* const kRegisterTables[] = {"SANGRIA", "DESPLOJA"};

const QString kCaixa = QStringLiteral("CAIXA");
const QString kTerminal = QStringLiteral("TERMINAL");

// An expense another terminal held through the wait, named as the list shows
// it, by its day and history, read once the wait is over.
QString heldExpense(fb::Connection& main, std::int64_t id)
{
    // If the expense is gone by the time it is read, the message still works with this bare
    // wording; a null date drops only the day.
    QString named = QStringLiteral("O lançamento");
    if (const auto r = main.queryFirst(kExpenseNamed, {{QStringLiteral("ID"), id}})) {
        if (!r->at(0).isNull())
            named += QStringLiteral(" de ") + r->at(0).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        named += QStringLiteral(" (%1)").arg(r->at(1).toString().trimmed());
    }
    return registerwait::heldMessage(named);
}

} // namespace

std::vector<CostCentre> costCentres(fb::Connection& main)
{
    std::vector<CostCentre> out;
    for (const fb::Row& row : main.query(kCostCentres))
        out.push_back({row.at(0).toInt(), row.at(1).toString()});
    return out;
}

// Columns are read by name, so reordering the SELECT is harmless. CAIXA and TERMINAL are not
// copied, as the caller supplied them.
std::vector<ExpenseRow> registerExpenses(fb::Connection& main, int caixa, int terminal)
{
    std::vector<ExpenseRow> out;
    for (const fb::Row& row : main.query(kExpenses, {{kCaixa, caixa}, {kTerminal, terminal}})) {
        ExpenseRow e;
        e.id = row[QStringLiteral("ID")].toLongLong();
        e.data = row[QStringLiteral("DATA")].toDate();
        e.ccusto = row[QStringLiteral("CCUSTO")].toInt();
        e.historico = row[QStringLiteral("HISTORICO")].toString();
        e.valor = row[QStringLiteral("VALOR")].toCurrency();
        out.push_back(e);
    }
    return out;
}

// Runs in the caller's transaction and expects row.id to be filled already; it draws no number
// itself.
int insertExpense(fb::Transaction& t, const ExpenseRow& row, int caixa, int terminal)
{
    return t.execute(kInsertExpense, {{QStringLiteral("ID"), row.id},
                                      {QStringLiteral("DATA"), row.data},
                                      {kCaixa, caixa},
                                      {QStringLiteral("HISTORICO"), row.historico},
                                      {kTerminal, terminal},
                                      {QStringLiteral("CCUSTO"), row.ccusto},
                                      {QStringLiteral("VALOR"), row.valor}});
}

// `row` is taken by value because the write stores the drawn ID in it. The confirming lookup
// captures the same copy, so it asks for the ID that was really used.
std::int64_t addExpense(fb::Connection& main, ExpenseRow row, int caixa, int terminal)
{
    fb::writeConfirmingLostCommit(
        main,
        [&] {
            main.inTransaction([&](fb::Transaction& t) {
                // Firebird generators stand outside transactions: if the insert rolls back, this
                // number is lost and leaves a gap, never reused by the next expense.
                row.id = t.nextValue(QStringLiteral("DESPESAS"));
                insertExpense(t, row, caixa, terminal);
            });
        },
        [&](fb::Connection& c) { return c.queryFirst(kExpenseStored, {{QStringLiteral("ID"), row.id}}).has_value(); },
        kExpenseOutcomeUnknown);
    return row.id;
}

// Returns 0 when the ID is absent, belongs to another register or terminal, or is a discount row;
// that is not raised as an error.
int updateExpense(fb::Connection& main, const ExpenseRow& row, int caixa, int terminal)
{
    int touched = 0;
    // A commit that lost its answer was stored when the row now reads as written.
    const auto rewritten = [&](fb::Connection& c) {
        // Compares just the three columns the update sets, with the history trimmed on both sides
        // so that padding does not make a stored row look unwritten. A row no longer there counts
        // as not written.
        const auto r = c.queryFirst(kExpenseWritten, {{QStringLiteral("ID"), row.id}});
        return r && r->at(0).toString().trimmed() == row.historico.trimmed() && r->at(1).toInt() == row.ccusto &&
               r->at(2).toCurrency() == row.valor;
    };
    registerwait::writeConfirmed(
        main,
        [&](fb::Transaction& t) {
            touched = t.execute(kUpdateExpense, {{QStringLiteral("HISTORICO"), row.historico},
                                                 {QStringLiteral("CCUSTO"), row.ccusto},
                                                 {QStringLiteral("VALOR"), row.valor},
                                                 {QStringLiteral("ID"), row.id},
                                                 {kCaixa, caixa},
                                                 {kTerminal, terminal}});
        },
        [&] { return heldExpense(main, row.id); }, rewritten, kExpenseOutcomeUnknown);
    return touched;
}

// Confirmation is the reverse of an insert's: the commit counts as stored when the ID can no
// longer be found. The result is 0 when nothing matched, as for a discount row.
int deleteExpense(fb::Connection& main, std::int64_t id, int caixa, int terminal)
{
    int touched = 0;
    registerwait::writeConfirmed(
        main,
        [&](fb::Transaction& t) {
            touched = t.execute(kDeleteExpense, {{QStringLiteral("ID"), id}, {kCaixa, caixa}, {kTerminal, terminal}});
        },
        [&] { return heldExpense(main, id); },
        [&](fb::Connection& c) { return !c.queryFirst(kExpenseStored, {{QStringLiteral("ID"), id}}).has_value(); },
        kExpenseOutcomeUnknown);
    return touched;
}

// The ID must already be drawn by the caller, and `dc` is written as given, without a check.
void insertWithdrawal(fb::Transaction& t, std::int64_t id, int caixa, int terminal, Currency valor, const QString& dc,
                      const QString& historico)
{
    t.execute(kInsertWithdrawal, {{QStringLiteral("ID"), id},
                                  {kCaixa, caixa},
                                  {QStringLiteral("VALOR"), valor},
                                  {QStringLiteral("DC"), dc},
                                  {QStringLiteral("HISTORICO"), historico},
                                  {kTerminal, terminal}});
}

std::int64_t addWithdrawal(fb::Connection& main, int caixa, int terminal, Currency valor, const QString& dc,
                           const QString& historico)
{
    // Declared outside both lambdas so that the lookup after a lost commit sees the ID the write
    // drew.
    std::int64_t id = 0;
    fb::writeConfirmingLostCommit(
        main,
        [&] {
            main.inTransaction([&](fb::Transaction& t) {
                id = t.nextValue(QStringLiteral("SANGRIA"));
                insertWithdrawal(t, id, caixa, terminal, valor, dc, historico);
            });
        },
        [&](fb::Connection& c) { return c.queryFirst(kWithdrawalStored, {{QStringLiteral("ID"), id}}).has_value(); },
        kWithdrawalOutcomeUnknown);
    return id;
}

std::optional<std::pair<int, int>> registerBounds(fb::Connection& db, const QString& table)
{
    // Must come before the statement is built, since the name goes into the SQL text itself.
    if (!kBoundsTables.contains(table))
        return std::nullopt;
    const auto row = db.queryFirst(boundsStatement(table));
    if (!row)
        return std::nullopt;
    // An empty table gives nulls, returned as (0, 0). Having no registers is therefore not the
    // same result as an unlisted table, which gives nothing.
    return std::pair(row->at(0).isNull() ? 0 : row->at(0).toInt(), row->at(1).isNull() ? 0 : row->at(1).toInt());
}

// An unlisted table gives an empty list, as does a range whose first exceeds its last. The query
// sets no order, so callers must not count on one.
std::vector<std::pair<int, QDate>> registerDays(fb::Connection& db, const QString& table, int first, int last)
{
    std::vector<std::pair<int, QDate>> out;
    if (!kDaysTables.contains(table))
        return out;
    db.forEach(daysStatement(table), {{QStringLiteral("CAIXA_INICIAL"), first}, {QStringLiteral("CAIXA_FINAL"), last}},
               [&out](const fb::Row& row) {
                   // A register whose rows all have a null date gives a null maximum and is left
                   // out.
                   if (!row.at(0).isNull() && !row.at(1).isNull())
                       out.emplace_back(row.at(0).toInt(), row.at(1).toDate());
               });
    return out;
}

// The deletions share one transaction, so the counts returned describe a register removed as a
// whole. Folding the products in toFold is left to the caller.
MovementRowsDeleted deleteRegisterRows(fb::Connection& main, int caixa, int terminal)
{
    const fb::Params key = {{kCaixa, caixa}, {kTerminal, terminal}};
    MovementRowsDeleted d;
    registerwait::write(main, [&](fb::Transaction& t) {
        // Starts from nothing each time the body runs: toFold is appended to, so a second run
        // would otherwise list products twice.
        d = {};
        // Each deleted ledger row leaves an opposite delta: the register's products
        // are folded once the deletion committed, as every writer of many rows does.
        t.forEach(kRegisterProducts, key, [&](const fb::Row& r) { d.toFold << r.at(0).toString(); });
        // Must follow the product query above, which reads the very rows this removes.
        d.estfic = stockledger::removeRegister(t, caixa, terminal);
        d.fatura = salerecords::removeRegister(t, caixa, terminal);
        d.recarq = receivables::deleteRegisterTitles(t, caixa, terminal);
        d.sangria = t.execute(deleteRowsStatement("SANGRIA"), key);
        // Unlike the single delete, this has no discount guard: the register's sales go in the
        // same transaction, and their discount rows go with them.
        d.despesas = t.execute(deleteRowsStatement("DESPLOJA"), key);
    }, registerwait::heldMessage(QStringLiteral("O movimento do caixa %1 do terminal %2").arg(caixa).arg(terminal)));
    return d;
}

// The history must begin with "Desconto Cupom" in any case for the expense update and delete to
// leave the row alone; nothing here checks it.
void insertDiscountRow(fb::Transaction& t, const QDate& date, int caixa, int terminal, const QString& historico,
                       Currency valor)
{
    t.execute(kInsertDiscount, {{QStringLiteral("DATA"), date},
                                {kCaixa, caixa},
                                {kTerminal, terminal},
                                {QStringLiteral("HISTORICO"), historico},
                                {QStringLiteral("VALOR"), valor}});
}

// Needs exactly the history the row was inserted with; a different text removes nothing and
// returns 0.
int removeDiscountRow(fb::Transaction& t, int caixa, int terminal, const QString& historico)
{
    return t.execute(kDeleteDiscount, {{kCaixa, caixa}, {kTerminal, terminal}, {QStringLiteral("HISTORICO"), historico}});
}

// Table-dependent statements are listed once for each table they accept, so a table added to
// kBoundsTables or kDaysTables needs its entry here too.
StatementList statements()
{
    StatementList out = {
        {QStringLiteral("cost centres"), kCostCentres},
        {QStringLiteral("till expenses of a register"), kExpenses},
        {QStringLiteral("till expense: insert"), kInsertExpense},
        {QStringLiteral("till expense: update"), kUpdateExpense},
        {QStringLiteral("till expense: delete"), kDeleteExpense},
        {QStringLiteral("till expense: what names it"), kExpenseNamed},
        {QStringLiteral("sale discount row: insert"), kInsertDiscount},
        {QStringLiteral("sale discount row: delete"), kDeleteDiscount},
        {QStringLiteral("till expense: is it stored"), kExpenseStored},
        {QStringLiteral("withdrawal or top-up: is it stored"), kWithdrawalStored},
        {QStringLiteral("till expense: as it is stored"), kExpenseWritten},
        {QStringLiteral("withdrawal or top-up: insert"), kInsertWithdrawal},
        {QStringLiteral("register range of the withdrawals"), boundsStatement(QStringLiteral("SANGRIA"))},
        {QStringLiteral("register range of the openings"), boundsStatement(QStringLiteral("CONTDATA")), true},
        {QStringLiteral("register days of the sales"), daysStatement(QStringLiteral("FATURA"))},
        {QStringLiteral("register days of the openings"), daysStatement(QStringLiteral("CONTDATA")), true},
    };
    out.push_back({QStringLiteral("register movement: products of the ledger rows"), kRegisterProducts});
    // deleteRegisterRows names its tables itself rather than walking this list, so a table added
    // to one must be added to the other.
    for (const char* table : kRegisterTables)
        out.push_back({QStringLiteral("register movement: delete %1 rows").arg(QLatin1String(table)),
                       deleteRowsStatement(table)});
    return out;
}

// Hands over the function, not its result, so the list is built when it is asked for. Defined
// last, after the constants that list copies.
const statementregistry::Entry kStatements{"till movements", &statements};

} // namespace pos::tillmovements

/*
 * Reads and writes one terminal's register state in its local Firebird database, where a control
 * row says which register is open and an opening row holds the details of each. Opening, closing
 * and reopening share one shape: registerwait::write runs a lambda in a transaction, the lambda
 * reads the control row first, and it writes only if that state allows. The lambda may be run
 * again after a conflict, so results kept outside it are set afresh on each attempt. The lookups
 * take a plain connection and report a missing row as an empty or zero result instead of an error.
 */
#include "store/RegisterOpenings.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

namespace registeropenings {

namespace {

const QString kControl = QStringLiteral("SELECT FIRST 1 CAIXA, NUMEDADOR FROM CONTCAIXA");
const QString kOperator = QStringLiteral("SELECT FIRST 1 OPERADOR FROM CONTDATA WHERE CAIXA = :CAIXA");
const QString kOpeningDay = QStringLiteral("select first 1 DATA from CONTDATA where CAIXA = :CAIXA");
const QString kSequence = QStringLiteral("SELECT FIRST 1 NUMERADOR FROM CONTDATA WHERE CAIXA = :CAIXA");
const QString kOperators = QStringLiteral("select CAIXA, OPERADOR from CONTDATA order by CAIXA");
const QString kOpenedHere = QStringLiteral("SELECT FIRST 1 ID FROM CONTDATA WHERE CAIXA = :CAIXA");
// Records the issued number and makes it the open register in one statement. There is no WHERE
// clause because CONTCAIXA is treated as a single-row table.
const QString kIssue = QStringLiteral("UPDATE CONTCAIXA SET NUMEDADOR = :NUMERO, CAIXA = :CAIXA");
const QString kInsertOpening = QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) "
                                              "VALUES (:ID, :CAIXA, :DATA, :ABERTURA, :OPERADOR)");
const QString kCloseMessage =
    QStringLiteral("UPDATE CONTDATA SET MENSAGEM1 = :M1, MENSAGEM2 = :M2 WHERE CAIXA = :CAIXA");
// Leaves NUMEDADOR alone, so numbering carries on after a close: open 7, issued 7 becomes open 0,
// issued 7, and the next opening gets 8.
const QString kMarkClosed = QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0");
const QString kMarkOpen = QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA");
const QString kDeleteOpening = QStringLiteral("delete from CONTDATA where CAIXA = :CAIXA");

const QString kCaixa = QStringLiteral("CAIXA");

// A template so that the same read serves a connection and a running transaction. The fields are
// filled by position, so the column order in kControl must stay CAIXA, then NUMEDADOR.
template <class Db> std::optional<ControlRow> controlOf(Db& db)
{
    const auto row = db.queryFirst(kControl);
    return row ? std::optional(ControlRow{row->at(0).toInt(), row->at(1).toInt()}) : std::nullopt;
}

// The control row every opening and closing starts from, read inside the
// operation's own transaction so that the decision and the writes agree.
ControlRow readControlRow(fb::Transaction& t)
{
    // An empty table throws here, before the calling lambda has written anything.
    const auto row = controlOf(t);
    if (!row)
        throw fb::Error(QStringLiteral("A tabela CONTCAIXA deste terminal está vazia."));
    return *row;
}

const QString kStateHeld = QStringLiteral("O estado do caixa deste terminal");

bool openedHere(fb::Transaction& t, int caixa)
{
    return t.queryFirst(kOpenedHere, {{kCaixa, caixa}}).has_value();
}

void writeOpening(fb::Transaction& t, int number, std::int64_t id, const QDate& day, Currency amount,
                  const QString& operatorName)
{
    t.execute(kIssue, {{QStringLiteral("NUMERO"), number}, {kCaixa, number}});
    t.execute(kInsertOpening, {{QStringLiteral("ID"), id},
                               {kCaixa, number},
                               {QStringLiteral("DATA"), day},
                               {QStringLiteral("ABERTURA"), amount},
                               {QStringLiteral("OPERADOR"), operatorName}});
}

void markOpen(fb::Transaction& t, int caixa)
{
    t.execute(kMarkOpen, {{kCaixa, caixa}});
}

} // namespace

std::optional<ControlRow> controlRow(fb::Connection& local)
{
    return controlOf(local);
}

std::optional<ControlRow> controlRow(fb::Transaction& t)
{
    return controlOf(t);
}

std::optional<QString> openingOperator(fb::Connection& local, int caixa)
{
    const auto row = local.queryFirst(kOperator, {{kCaixa, caixa}});
    return row ? std::optional(row->at(0).toString()) : std::nullopt;
}

QDate openingDay(fb::Connection& local, int caixa)
{
    const auto row = local.queryFirst(kOpeningDay, {{kCaixa, caixa}});
    // A missing row and a DATA value that is not a date both end as an invalid QDate, so callers
    // need only one check.
    return row && row->at(0).isDate() ? row->at(0).toDate() : QDate();
}

int saleSequence(fb::Connection& local, int caixa)
{
    const auto row = local.queryFirst(kSequence, {{kCaixa, caixa}});
    return row ? row->at(0).toInt() : 0;
}

std::vector<std::pair<int, QString>> operators(fb::Connection& local)
{
    std::vector<std::pair<int, QString>> out;
    local.forEach(kOperators, {}, [&out](const fb::Row& row) {
        // A row without a register number has nothing to be listed under, so it is skipped.
        if (!row.at(0).isNull())
            out.emplace_back(row.at(0).toInt(), row.at(1).toString());
    });
    return out;
}

// The control row is not touched, so a deleted number is not issued again; a later reopen of it
// ends as NotIssued because its opening row is gone.
int deleteOpening(fb::Connection& local, int caixa, const std::function<void()>& alongWith)
{
    int removed = 0;
    // A try run again after a conflict removes the row again but must not
    // repeat what `alongWith` already committed elsewhere.
    bool alongDone = false;
    registerwait::write(
        local,
        [&](fb::Transaction& t) {
            // Assigned, not added up, so a repeated attempt reports its own count and not the sum
            // of both.
            removed = t.execute(kDeleteOpening, {{kCaixa, caixa}});
            // Runs even when no row was removed. The flag is set only after the call returns, so a
            // call that throws does not count as done.
            if (alongWith && !alongDone) {
                alongWith();
                alongDone = true;
            }
        },
        registerwait::heldMessage(QStringLiteral("O caixa %1").arg(caixa), QStringLiteral("Nada foi excluído")));
    return removed;
}

std::optional<int> openNext(fb::Connection& local, const QDate& day, Currency amount, const QString& operatorName)
{
    std::optional<int> opened;
    // The new number and its opening row are written together or not at all.
    registerwait::write(
        local,
        [&](fb::Transaction& t) {
            // Clears the number left by an earlier attempt; otherwise a rerun that finds a
            // register open would still return it.
            opened.reset();
            const ControlRow control = readControlRow(t);
            if (control.open != 0)
                return;
            // Numbers follow the last one issued, not the last one open: with issued 7 the new
            // register is 8, even if 5 was reopened and closed in between.
            const int number = control.issued + 1;
            writeOpening(t, number, t.nextValue(QStringLiteral("CONTDATA")), day, amount, operatorName);
            opened = number;
        },
        registerwait::heldMessage(kStateHeld));
    return opened;
}

bool closeOpen(fb::Connection& local, const QString& line1, const QString& line2)
{
    // The register whose row the close stood on when the wait ran out; 0: the control row.
    int reached = 0;
    bool closed = false;
    registerwait::write(
        local,
        [&](fb::Transaction& t) {
            // Both variables outlive the lambda, so each attempt starts them over.
            reached = 0;
            closed = false;
            const ControlRow control = readControlRow(t);
            if (control.open == 0)
                return;
            // Set before the update so that a wait given up on the opening row names this
            // register, for example 8. It goes back to 0 before the control row is written, since
            // a wait there concerns the terminal's state. The message is passed as a lambda
            // because this value is not known until the attempt has run.
            reached = control.open;
            t.execute(kCloseMessage, {{QStringLiteral("M1"), line1}, {QStringLiteral("M2"), line2}, {kCaixa, control.open}});
            reached = 0;
            t.execute(kMarkClosed);
            closed = true;
        },
        [&] { return registerwait::heldMessage(reached == 0 ? kStateHeld : QStringLiteral("O caixa %1").arg(reached)); });
    return closed;
}

Reopening reopen(fb::Connection& local, int number)
{
    Reopening outcome = Reopening::NoNumber;
    registerwait::write(
        local,
        [&](fb::Transaction& t) {
            const ControlRow control = readControlRow(t);
            // Tested before the number, so an open register gives AlreadyOpen even when the number
            // is 0 or is that same register.
            if (control.open != 0) {
                outcome = Reopening::AlreadyOpen;
                return;
            }
            // Zero must not reach markOpen, because in the control row it means that no register
            // is open.
            if (number == 0) {
                outcome = Reopening::NoNumber;
                return;
            }
            // Only a register this terminal opened can be reopened: its movements
            // in the main database belong to that opening.
            if (number < 0 || number > control.issued || !openedHere(t, number)) {
                // With issued 7, asking for 9 fails on the range without a query, while 5 passes
                // it and fails only if it has no opening row here.
                outcome = Reopening::NotIssued;
                return;
            }
            // Changes only the open register. The issued number stays, so reopening 5 does not set
            // the numbering back.
            markOpen(t, number);
            outcome = Reopening::Reopened;
        },
        registerwait::heldMessage(kStateHeld));
    return outcome;
}

// Pairs each SQL constant above with a readable name; a statement added to this file needs its own
// entry here.
StatementList statements()
{
    return {
        {QStringLiteral("register control row"), kControl, true},
        {QStringLiteral("register opening: operator"), kOperator, true},
        {QStringLiteral("register opening: day"), kOpeningDay, true},
        {QStringLiteral("register opening: credit-close sequence"), kSequence, true},
        {QStringLiteral("register openings: operators"), kOperators, true},
        {QStringLiteral("register opening: opened here"), kOpenedHere, true},
        {QStringLiteral("register control: issue a number"), kIssue, true},
        {QStringLiteral("register opening: insert"), kInsertOpening, true},
        {QStringLiteral("register closing: message"), kCloseMessage, true},
        {QStringLiteral("register control: mark closed"), kMarkClosed, true},
        {QStringLiteral("register control: mark open"), kMarkOpen, true},
        {QStringLiteral("register opening: delete"), kDeleteOpening, true},
    };
}

// Must stay below the SQL constants: objects in one source file are initialised from top to
// bottom, so the texts exist before this entry is built.
const statementregistry::Entry kStatements{"register openings", &statements};

} // namespace registeropenings

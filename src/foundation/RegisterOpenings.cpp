/*
 * Keeps a terminal's register state by running fixed SQL against CONTCAIXA and CONTDATA. The reads
 * take the terminal's local connection, or a transaction where the answer has to belong to the
 * same unit of work as a write. The writes take only a transaction and leave the commit to the
 * caller, so the control row and the opening row change together. Opening sets both numbers of the
 * control row, while closing and reopening change only the open one.
 */
#include "foundation/RegisterOpenings.h"

#include "platform/firebird/Connection.h"

namespace registeropenings {

namespace {

const QString kControl = QStringLiteral("SELECT FIRST 1 CAIXA, NUMEDADOR FROM CONTCAIXA");
const QString kOperator = QStringLiteral("SELECT FIRST 1 OPERADOR FROM CONTDATA WHERE CAIXA = :CAIXA");
const QString kOpeningDay = QStringLiteral("select first 1 DATA from CONTDATA where CAIXA = :CAIXA");
const QString kSequence = QStringLiteral("SELECT FIRST 1 NUMERADOR FROM CONTDATA WHERE CAIXA = :CAIXA");
const QString kOperators = QStringLiteral("select CAIXA, OPERADOR from CONTDATA order by CAIXA");
const QString kOpenedHere = QStringLiteral("SELECT FIRST 1 ID FROM CONTDATA WHERE CAIXA = :CAIXA");
// No WHERE here or in the two mark statements: CONTCAIXA is treated as a single control row, so
// the update needs no key.
const QString kIssue = QStringLiteral("UPDATE CONTCAIXA SET NUMEDADOR = :NUMERO, CAIXA = :CAIXA");
const QString kInsertOpening = QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) "
                                              "VALUES (:ID, :CAIXA, :DATA, :ABERTURA, :OPERADOR)");
const QString kCloseMessage =
    QStringLiteral("UPDATE CONTDATA SET MENSAGEM1 = :M1, MENSAGEM2 = :M2 WHERE CAIXA = :CAIXA");
// NUMEDADOR is left alone, so the last number issued outlives the closing: a row of 57 open and 57
// issued becomes 0 and 57.
const QString kMarkClosed = QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0");
const QString kMarkOpen = QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA");
const QString kDeleteOpening = QStringLiteral("delete from CONTDATA where CAIXA = :CAIXA");

const QString kCaixa = QStringLiteral("CAIXA");

// One body for both overloads, since a connection and a transaction are queried alike. The
// positions follow the SELECT list of kControl: 0 is the open register, 1 the last number issued.
template <class Db> std::optional<ControlRow> controlOf(Db& db)
{
    const auto row = db.queryFirst(kControl);
    return row ? std::optional(ControlRow{row->at(0).toInt(), row->at(1).toInt()}) : std::nullopt;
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
    // A missing row and a DATA that holds no date both end as the invalid QDate, so callers need
    // one isValid() test.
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
        // A row without a register number has no key to be listed under and is passed over.
        if (!row.at(0).isNull())
            out.emplace_back(row.at(0).toInt(), row.at(1).toString());
    });
    return out;
}

bool openedHere(fb::Transaction& t, int caixa)
{
    return t.queryFirst(kOpenedHere, {{kCaixa, caixa}}).has_value();
}

void writeOpening(fb::Transaction& t, int number, std::int64_t id, const QDate& day, Currency amount,
                  const QString& operatorName)
{
    // The same number goes into both columns: issuing 58 leaves 58 open and 58 issued. Nothing is
    // drawn here; the caller brings both the number and the row's ID.
    t.execute(kIssue, {{QStringLiteral("NUMERO"), number}, {kCaixa, number}});
    t.execute(kInsertOpening, {{QStringLiteral("ID"), id},
                               {kCaixa, number},
                               {QStringLiteral("DATA"), day},
                               {QStringLiteral("ABERTURA"), amount},
                               {QStringLiteral("OPERADOR"), operatorName}});
}

void writeClosing(fb::Transaction& t, int caixa, const QString& line1, const QString& line2)
{
    t.execute(kCloseMessage, {{QStringLiteral("M1"), line1}, {QStringLiteral("M2"), line2}, {kCaixa, caixa}});
    t.execute(kMarkClosed);
}

void markOpen(fb::Transaction& t, int caixa)
{
    // Only the open number moves: reopening 55 after 57 was issued gives 55 open and 57 issued.
    t.execute(kMarkOpen, {{kCaixa, caixa}});
}

int deleteOpening(fb::Transaction& t, int caixa)
{
    // Zero means the register has no opening row here. The control row is not touched.
    return t.execute(kDeleteOpening, {{kCaixa, caixa}});
}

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

// Stands below the SQL constants because objects of one source file are initialised in order of
// definition, so the texts exist before this entry does.
const statementregistry::Entry kStatements{"register openings", &statements};

} // namespace registeropenings

/*
 * Lists, changes and deletes the stock ledger rows of one product. change() and remove() follow
 * the same path: the write goes through registerwait::write with a message for a row held by
 * another terminal, then the product's code is passed to stockbalance::foldWritten, and the result
 * tells whether a row was touched.
 */
#include "registers/LedgerCorrections.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

namespace ledgercorrections {

namespace {

// BETWEEN takes in both end dates, and a row without a date matches no period. ID comes last to
// keep rows of the same day in a fixed order.
const QString kRows = QStringLiteral(
    "SELECT ID, CODIGO, DATA, CCUSTO, HISTORICO, ENTRADA, SAIDA FROM ESTFIC "
    "WHERE CODIGO = :C AND DATA BETWEEN :D1 AND :D2 ORDER BY CODIGO, DATA, ID");

QString heldMessage(const QString& code)
{
    return QStringLiteral("O lançamento do produto %1 está sendo alterado em outro terminal, que não o liberou a "
                          "tempo. Nada foi gravado; tente de novo em instantes.")
        .arg(code.trimmed());
}

} // namespace

std::vector<Line> rows(fb::Connection& db, const QString& code, const QDate& from, const QDate& to)
{
    std::vector<Line> out;
    db.forEach(kRows, {{QStringLiteral("C"), code}, {QStringLiteral("D1"), from}, {QStringLiteral("D2"), to}},
               [&out](const fb::Row& r) {
                   Line l;
                   l.id = r.at(0).toLongLong();
                   l.code = r.at(1).toString();
                   // A NULL leaves the optional empty, so an absent value stays distinct from a
                   // zero.
                   if (!r.at(2).isNull())
                       l.date = r.at(2).toDate();
                   if (!r.at(3).isNull())
                       l.ccusto = r.at(3).toInt();
                   l.history = r.at(4).toString();
                   if (!r.at(5).isNull())
                       l.entrada = r.at(5).toCurrency();
                   if (!r.at(6).isNull())
                       l.saida = r.at(6).toCurrency();
                   out.push_back(l);
               });
    return out;
}

bool change(fb::Connection& db, qint64 id, const QString& code, const Change& to)
{
    int touched = 0;
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            // The count is assigned, not added, so running this lambda again would not count
            // twice. A history of 60 characters is stored as its first 50.
            touched = stockledger::correct(t, id, code, to.date, to.history.left(kHistoryLength), to.entrada, to.saida);
        },
        heldMessage(code));
    // Comes after the write has returned, so an exception there skips it; a write that touched no
    // row still gets here.
    stockbalance::foldWritten(db, {code});
    return touched > 0;
}

QString deleteQuestion(const Line& line)
{
    const QString day = line.date ? line.date->toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("sem data");
    // One arg() call fills all three places at once, so a "%1" inside the history is left as
    // typed.
    return QStringLiteral("Excluir o lançamento de %1 do produto %2: %3?").arg(day, line.code, line.history.trimmed());
}

bool remove(fb::Connection& db, qint64 id, const QString& code)
{
    int touched = 0;
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            touched = stockledger::remove(t, id, code);
        },
        heldMessage(code));
    stockbalance::foldWritten(db, {code});
    return touched > 0;
}

StatementList statements()
{
    return {{QStringLiteral("ledger corrections: rows"), kRows}};
}

const statementregistry::Entry kStatements{"ledger corrections", &statements};

} // namespace ledgercorrections

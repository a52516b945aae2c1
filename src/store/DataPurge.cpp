/*
 * Clears or detaches whole tables in a fixed order: products first, then receivables (RECARQ),
 * then the stock ledger (ESTFIC). Both run overloads pass the chosen steps to runSteps, one in the
 * caller's transaction, the other through registerwait::write. While it works, runSteps keeps a
 * Reached variable on the table it is about to write, and the connection overload reads it to word
 * the refusal.
 */
#include "store/DataPurge.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"

namespace datapurge {

namespace {

const QString kDeleteProducts = QStringLiteral("DELETE FROM PRODUTOS");
const QString kZeroStockAndMinimum = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0, MINIMO = 0");
const QString kZeroStock = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0");
const QString kDeleteReceivables = QStringLiteral("DELETE FROM RECARQ");
const QString kDetachReceivables = QStringLiteral("UPDATE RECARQ SET CAIXABAIXA = 0, CAIXA = 0");
const QString kDeleteLedger = QStringLiteral("DELETE FROM ESTFIC");
const QString kDetachLedger = QStringLiteral("UPDATE ESTFIC SET CAIXA = 0");

// The rows each step writes, as the refusal names them when another terminal
// held one of them.
enum class Reached { Products, Receivables, Ledger };

// `reached` is set before the statements it covers, so when one of them throws, the caller still
// sees which table was being written.
void runSteps(fb::Transaction& t, const Steps& steps, Reached& reached)
{
    reached = Reached::Products;
    if (steps.deleteProducts)
        t.execute(kDeleteProducts);
    if (steps.zeroStockAndMinimum)
        t.execute(kZeroStockAndMinimum);
    if (steps.zeroStock)
        t.execute(kZeroStock);
    reached = Reached::Receivables;
    // A false flag here means detach, not skip: a default Steps still updates every row of RECARQ
    // and ESTFIC.
    if (steps.deleteReceivables)
        t.execute(kDeleteReceivables);
    else
        t.execute(kDetachReceivables);
    reached = Reached::Ledger;
    if (steps.deleteLedger) {
        t.execute(kDeleteLedger);
        // Each deleted row left its opposite delta: fold them away with it.
        stockbalance::foldAll(t);
        // PRODUTOS is written again, so the marker goes back; otherwise a product held here would
        // be reported as a ledger row. Deleting the ledger thus leaves ESTGERAL at 0 even when
        // zeroStock was not chosen.
        reached = Reached::Products;
        t.execute(kZeroStock);
    } else {
        t.execute(kDetachLedger);
    }
}

} // namespace

void run(fb::Transaction& t, const Steps& steps)
{
    Reached reached = Reached::Products;
    runSteps(t, steps, reached);
}

void run(fb::Connection& db, const Steps& steps)
{
    // Each step changes a whole table, and the engine does not say which row
    // another terminal held: the refusal names the table's rows.
    Reached reached = Reached::Products;
    // Both lambdas share `reached` by reference, so the message uses the value at the moment of
    // refusal.
    registerwait::write(db, [&](fb::Transaction& t) { runSteps(t, steps, reached); }, [&] {
        return registerwait::heldMessage(reached == Reached::Products      ? QStringLiteral("Um dos produtos")
                                         : reached == Reached::Receivables ? QStringLiteral("Um dos títulos a receber")
                                                                           : QStringLiteral("Um dos lançamentos de estoque"),
                                         QStringLiteral("Nada foi alterado"));
    });
}

StatementList statements()
{
    return {
        {QStringLiteral("purge: delete products"), kDeleteProducts},
        {QStringLiteral("purge: zero stock and minimum"), kZeroStockAndMinimum},
        {QStringLiteral("purge: zero stock"), kZeroStock},
        {QStringLiteral("purge: delete receivables"), kDeleteReceivables},
        {QStringLiteral("purge: detach receivables"), kDetachReceivables},
        {QStringLiteral("purge: delete ledger"), kDeleteLedger},
        {QStringLiteral("purge: detach ledger"), kDetachLedger},
    };
}

const statementregistry::Entry kStatements{"data purge", &statements};

} // namespace datapurge

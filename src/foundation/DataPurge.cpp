/*
 * Empties or resets products, stock, receivables and the stock ledger in bulk, as the chosen steps
 * say. The statements run in a fixed order on the caller's transaction, and nothing is committed
 * here. The same SQL constants feed the list given to the statement registry, so the listed text
 * cannot drift from what runs.
 */
#include "foundation/DataPurge.h"

#include "foundation/StockBalance.h"
#include "platform/firebird/Connection.h"

namespace datapurge {

namespace {

const QString kDeleteProducts = QStringLiteral("DELETE FROM PRODUTOS");
const QString kZeroStockAndMinimum = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0, MINIMO = 0");
const QString kZeroStock = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0");
const QString kDeleteReceivables = QStringLiteral("DELETE FROM RECARQ");
const QString kDetachReceivables = QStringLiteral("UPDATE RECARQ SET CAIXABAIXA = 0, CAIXA = 0");
const QString kDeleteLedger = QStringLiteral("DELETE FROM ESTFIC");
const QString kDetachLedger = QStringLiteral("UPDATE ESTFIC SET CAIXA = 0");

} // namespace

void run(fb::Transaction& t, const Steps& steps)
{
    if (steps.deleteProducts)
        t.execute(kDeleteProducts);
    if (steps.zeroStockAndMinimum)
        t.execute(kZeroStockAndMinimum);
    if (steps.zeroStock)
        t.execute(kZeroStock);
    // Receivables are touched on every run: the rows either go or stay with both cash columns set
    // to 0.
    if (steps.deleteReceivables)
        t.execute(kDeleteReceivables);
    else
        t.execute(kDetachReceivables);
    if (steps.deleteLedger) {
        t.execute(kDeleteLedger);
        // Each deleted row left its opposite delta: fold them away with it.
        stockbalance::foldAll(t);
        // Runs last, so ESTGERAL ends at 0 even when zeroStock was not chosen; MINIMO keeps its
        // value.
        t.execute(kZeroStock);
    } else {
        t.execute(kDetachLedger);
    }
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

// Kept below the SQL constants: objects of one source file are initialised top down, so the
// strings exist before this entry.
const statementregistry::Entry kStatements{"data purge", &statements};

} // namespace datapurge

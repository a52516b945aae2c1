/*
 * Starts a store whose main database already breaks a unique index and checks that the start
 * survives it. Each test points the base folder at a temporary directory, copies a main database
 * there, drops the unique indexes on a code and inserts two rows that share one. It then starts
 * twice through TLogon, catching Qt warnings in a shared list while the start runs. Both starts
 * must connect without an error, keep both rows and log the clash, and the register must still
 * refuse a third row under that code.
 */
#include "foundation/Login.h"
#include "registers/PartyRegister.h"
#include "registers/Products.h"
#include "store/AppPaths.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QDir>

using namespace testing_support;

namespace {

// Kept outside the tests because a Qt message handler is a plain function and cannot capture a
// local. Each start clears it first, so the counts belong to one start.
QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}

// An older store whose register let two products take one code.
TEST(SharedCodeStart, AnOldStoreWithTwoProductsSharingACodeStartsKeepsBothAndLogsTheClash)
{
    TempDir dir;
    // The base folder is shared by the whole process, so it is put back however the test ends,
    // including an early return from an ASSERT. The guard is declared after dir and therefore runs
    // before the directory object is destroyed.
    const auto restore = qScopeGuard([was = apppaths::baseFolder()] { apppaths::setBaseFolder(was); });
    apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
    QDir().mkpath(dir.file(QStringLiteral("loja/vdados")));
    {
        fb::Connection old(settingsFor(copyMainDatabase(apppaths::mainDatabasePath())));
        // Both indexes have to go before the inserts, or the second row with 000012 would be
        // rejected.
        old.execute(QStringLiteral("DROP INDEX UNQ_PRODUTOS_CODIGO"));
        old.execute(QStringLiteral("DROP INDEX UNQ_PRODUTOS_CODIGO_NORM"));
        old.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '000012', 'CAFE')"));
        old.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (2, '000012', 'CHA')"));
    }

    // The second start meets the store as the first one left it, so it proves that the clash is
    // reported again and that neither row was dropped in between.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        TLogon logon;
        QStringList errors;
        logon.onError = [&errors](const QString& m) { errors << m; };
        const auto result = logon.DataModuleCreate();
        // Restored before the first ASSERT, which could leave the test with collect still
        // installed.
        qInstallMessageHandler(previous);

        ASSERT_EQ(result, TLogon::StartResult::Connected) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(logon.Conecta.query(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = '000012' ORDER BY ID")).size(), 2u);
        EXPECT_EQ(warnings.filter(QStringLiteral("000012")).size(), 2) << warnings.join(u'\n').toStdString();
        // The filter matches part of a message, so it also finds UNQ_PRODUTOS_CODIGO_NORM: one
        // warning for each of the two dropped indexes makes 2.
        EXPECT_EQ(warnings.filter(QStringLiteral("UNQ_PRODUTOS_CODIGO")).size(), 2);

        // Until the clash is mended, a save still cannot add a third.
        products::Product third;
        // Typed short on purpose: 12 has to be recognised as the stored 000012, which is the code
        // the refusal names.
        third.codigo = QStringLiteral("12");
        third.nome = QStringLiteral("MATE");
        EXPECT_EQ(products::save(logon.Conecta, {}, third).refusal, QStringLiteral("O código 000012 já pertence a outro produto."));
        logon.LogonClose();
    }
}

} // namespace

namespace {

// An older store whose register let two customers take one code.
TEST(SharedCodeStart, AnOldStoreWithTwoCustomersSharingACodeStartsKeepsBothAndLogsTheClash)
{
    TempDir dir;
    const auto restore = qScopeGuard([was = apppaths::baseFolder()] { apppaths::setBaseFolder(was); });
    apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
    QDir().mkpath(dir.file(QStringLiteral("loja/vdados")));
    {
        fb::Connection old(settingsFor(copyMainDatabase(apppaths::mainDatabasePath())));
        // Customers have a numeric code and a single index to drop, so one warning is expected for
        // each start, where products give two.
        old.execute(QStringLiteral("DROP INDEX UNQ_CLIENTES_CODIGO"));
        old.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (10, 77, 'ANA')"));
        old.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (11, 77, 'BIA')"));
    }

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        TLogon logon;
        QStringList errors;
        logon.onError = [&errors](const QString& m) { errors << m; };
        const auto result = logon.DataModuleCreate();
        qInstallMessageHandler(previous);

        ASSERT_EQ(result, TLogon::StartResult::Connected) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(logon.Conecta.query(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = 77")).size(), 2u);
        EXPECT_EQ(warnings.filter(QStringLiteral("UNQ_CLIENTES_CODIGO")).size(), 1) << warnings.join(u'\n').toStdString();
        // The warning carries the clashing value and its number of rows.
        EXPECT_EQ(warnings.filter(QStringLiteral("77 (2 linhas)")).size(), 1);

        // The register still refuses a third customer under that code.
        partyregister::Record third = partyregister::fresh(partyregister::customers(), 77, QDate(2026, 3, 14));
        third.values[QStringLiteral("NOME")] = QStringLiteral("CAIO");
        EXPECT_EQ(partyregister::save(logon.Conecta, partyregister::customers(), {}, third,
                                      partyregister::CodeOrigin::Typed, QDate(2026, 3, 14))
                      .refusal,
                  QStringLiteral("O código 77 já pertence a outro cliente."));
        logon.LogonClose();
    }
}

} // namespace

/*
 * Checks, against a real database, how a quote is created, gets its lines, has them corrected or
 * deleted, and receives its instalment plan. The tests call the quotes functions in their order of
 * use, starting with create(), whose number goes into the header, and then read the tables
 * directly to see what was stored. The changes to lines also rewrite the total in the header,
 * within the same operation. The last test stands apart: it upgrades a small old database of its
 * own.
 */
#include "orders/Quotes.h"

#include "store/SchemaDef.h"
#include "store/SchemaUpgrade.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class QuotesTest : public StoreTest {
protected:
    QuotesTest()
    {
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("CAMISA"), .price = money("10,00")});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("BERMUDA"),
                 .price = money("200,00")});
        // The shirt is on promotion: 8,00 from 5 pieces.
        main.execute(QStringLiteral(
            "UPDATE PRODUTOS SET ATIVAPROM = 'S', VLRPROM = 8, QUANTPROM = 5 WHERE CODIGO = '000001'"));
    }

    // The header of most tests. Its discount of 10 % enters each stored total, so tests that want
    // plain sums set it to 0 first.
    quotes::Header header(std::int64_t id) const
    {
        quotes::Header h;
        h.id = id;
        h.customer = 7;
        h.seller = 2;
        h.date = QDate(2026, 3, 10);
        h.paymentForm = QStringLiteral("12-CARTAO CREDITO 12X A"); // 23 characters
        h.notes = QStringLiteral("ENTREGAR SABADO");
        h.discount = 10;
        h.interval = QStringLiteral("30");
        h.table = QStringLiteral("A Varejo");
        h.instalments = QStringLiteral("12");
        return h;
    }

    static quotes::NewLine line(const char* code, const char* qty, const char* price, const char* grade = "")
    {
        return {QString::fromLatin1(code), QStringLiteral("ITEM ") + QString::fromLatin1(code), money(qty),
                money(price), QString::fromLatin1(grade)};
    }

    // The row is dereferenced without a check, so this is only for a quote whose header still
    // exists; the test with the deleted quote counts lines instead.
    fb::Row headerRow(std::int64_t id)
    {
        return *main.queryFirst(QStringLiteral("SELECT * FROM ORCAPED WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    }

    // A count returns one row even when the quote has no lines, so there is a value to read in
    // that case too.
    int lineCount(std::int64_t id)
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ORCAITEM WHERE ORCA = :ID"),
                               {{QStringLiteral("ID"), id}})
            ->at(0)
            .toInt();
    }
};

TEST_F(QuotesTest, ANewQuoteIsOneHeaderWhoseCodeIsItsNumber)
{
    const std::int64_t first = quotes::create(main);
    const std::int64_t second = quotes::create(main);
    EXPECT_GT(second, first);
    // FATURADO has to be null on a new quote, not merely zero or blank.
    for (std::int64_t id : {first, second}) {
        const fb::Row r = headerRow(id);
        EXPECT_EQ(r[QStringLiteral("CODIGO")].toLongLong(), id);
        EXPECT_TRUE(r[QStringLiteral("FATURADO")].isNull());
    }
}

TEST_F(QuotesTest, ConfirmedLinesStoreTheHeaderTheLineAndTheTotalWithoutPromotions)
{
    const std::int64_t id = quotes::create(main);
    const quotes::Header h = header(id);
    // The first two lines are the same shirt, 2 and 3 pieces, so together they reach the 5 of the
    // promotion. Confirming hands back the whole quote read with its new line, in the order
    // confirmed.
    quotes::confirmLine(main, h, line("000001", "2", "10,00", "1,2,2:"));
    quotes::confirmLine(main, h, line("000001", "3", "10,00"));
    const quotes::Contents c = quotes::confirmLine(main, h, line("000002", "1", "200,00"));

    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0].grade, QStringLiteral("1,2,2:"));
    EXPECT_EQ(c.lines[2].code, QStringLiteral("000002"));
    // 250,00 − 10 % = 225,00 stored; the promotion (5 shirts: 10,00) is shown only.
    EXPECT_EQ(c.tally.subtotal, money("250,00"));
    // The stored total and the one shown differ by exactly this amount: 250,00 − 25,00 − 10,00 =
    // 215,00 is shown, while the header keeps 225,00.
    EXPECT_EQ(c.tally.promotion, money("10,00"));
    EXPECT_EQ(c.tally.total(), money("215,00"));

    const fb::Row r = headerRow(id);
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money("225,00"));
    EXPECT_EQ(r[QStringLiteral("PRAZO")].toString(), h.paymentForm); // whole, 23 characters
    EXPECT_EQ(r[QStringLiteral("CODCLIENTE")].toInt(), 7);
    EXPECT_EQ(r[QStringLiteral("VENDEDOR")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("DATA")].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(r[QStringLiteral("OBSERVACAO")].toString(), h.notes);
    EXPECT_EQ(r[QStringLiteral("DESCONTO")].toInt(), 10);
    EXPECT_EQ(lineCount(id), 3);

    // A confirmation without a line (a price that was no number) still stores the header and total.
    quotes::Header changed = h;
    // Dropping the discount makes the rewritten total visible: it goes from 225,00 to 250,00 with
    // the same three lines.
    changed.discount = 0;
    quotes::confirmLine(main, changed, std::nullopt);
    EXPECT_EQ(headerRow(id)[QStringLiteral("VALOR")].toCurrency(), money("250,00"));
    EXPECT_EQ(lineCount(id), 3);
}

// The confirmation is all or nothing: when its last step fails, the changed header fields and the
// new line have to go back as well.
TEST_F(QuotesTest, AFailureAfterTheLineIsWrittenUndoesTheWholeConfirmation)
{
    const std::int64_t id = quotes::create(main);
    quotes::Header h = header(id);
    // The state to return to: one line of 200,00 less 10 %, stored as 180,00.
    quotes::confirmLine(main, h, line("000002", "1", "200,00"));

    // The total's update is the last statement of the confirmation: make it fail.
    main.clearStatementCache();
    main.execute(QStringLiteral("CREATE EXCEPTION QUOTE_TEST_FAILURE 'total refused'"));
    // The trigger refuses an update only when the total changes, so the earlier update of the
    // notes and customer gets through. The new line would raise the total from 180,00 to 207,00,
    // which sets it off. A line that left the total as it was would not.
    main.execute(QStringLiteral("CREATE TRIGGER QUOTE_TEST_FAILURE FOR ORCAPED ACTIVE BEFORE UPDATE POSITION 9 AS\n"
                                "BEGIN\n"
                                "  IF (NEW.VALOR IS DISTINCT FROM OLD.VALOR) THEN EXCEPTION QUOTE_TEST_FAILURE;\n"
                                "END"));
    // Both fields are changed so that an undone header can be told from one that was never rolled
    // back.
    h.notes = QStringLiteral("MUDOU");
    h.customer = 9;
    EXPECT_THROW(quotes::confirmLine(main, h, line("000001", "3", "10,00")), std::exception);

    const fb::Row r = headerRow(id);
    EXPECT_EQ(r[QStringLiteral("OBSERVACAO")].toString(), QStringLiteral("ENTREGAR SABADO"));
    EXPECT_EQ(r[QStringLiteral("CODCLIENTE")].toInt(), 7);
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money("180,00"));
    EXPECT_EQ(lineCount(id), 1);
}

TEST_F(QuotesTest, AQuoteDeletedAtAnotherTerminalTakesNoLine)
{
    const std::int64_t id = quotes::create(main);
    // A second connection to the same file plays the other terminal; the first one has not been
    // told about the deletion.
    fb::Connection other(settingsFor(mainPath()));
    other.execute(QStringLiteral("DELETE FROM ORCAPED WHERE ID = :ID"), {{QStringLiteral("ID"), id}});

    // Caught by hand because the wording matters as well as the type; an exception of another type
    // escapes and fails the test.
    try {
        quotes::confirmLine(main, header(id), line("000001", "1", "10,00"));
        FAIL() << "the confirmation went through";
    } catch (const quotes::QuoteGone& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Este orçamento foi excluído em outro terminal."));
    }
    // The refusal must not leave a line behind that belongs to no header. Writing the plan and
    // closing the quote are refused in the same way.
    EXPECT_EQ(lineCount(id), 0);
    EXPECT_THROW(quotes::writePlan(main, header(id), QString()), quotes::QuoteGone);
    EXPECT_THROW(quotes::close(main, header(id)), quotes::QuoteGone);
}

TEST_F(QuotesTest, DeletingOrCorrectingALineRewritesTheTotal)
{
    const std::int64_t id = quotes::create(main);
    quotes::Header h = header(id);
    h.discount = 0;
    quotes::confirmLine(main, h, line("000001", "2", "10,00"));
    quotes::Contents c = quotes::confirmLine(main, h, line("000002", "1", "200,00"));

    // A copy of the line is edited, so it keeps the identity under which it was stored. 4 × 10,00
    // + 200,00 gives the 240,00 expected below.
    quotes::Line changed = c.lines[0];
    changed.quantity = money("4");
    changed.name = QStringLiteral("CAMISA AZUL");
    c = quotes::correctLine(main, id, changed, 0);
    EXPECT_EQ(c.lines[0].name, QStringLiteral("CAMISA AZUL"));
    EXPECT_EQ(headerRow(id)[QStringLiteral("VALOR")].toCurrency(), money("240,00"));

    // The line is named by its own ID, not by its place in the list. What remains is the corrected
    // shirt line, 4 × 10,00.
    c = quotes::deleteLine(main, id, c.lines[1].id, 0);
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(headerRow(id)[QStringLiteral("VALOR")].toCurrency(), money("40,00"));
    EXPECT_EQ(lineCount(id), 1);
}

TEST_F(QuotesTest, TwelveInstalmentsAndTheWholePaymentFormAreStored)
{
    const std::int64_t id = quotes::create(main);
    const quoterules::QuotePlan plan =
        quoterules::plan(money("1000,00"), QStringLiteral("12"), QStringLiteral("30"), QDate(2026, 3, 10));
    // 12 cells of 22 characters make 264, more than the 255 the old instalment column could hold.
    ASSERT_EQ(plan.text.size(), 264);
    // The plan text goes in as it is, blanks at the end included, while the number of instalments,
    // payment form and price table come from the header. The quote needs no lines for this.
    quotes::writePlan(main, header(id), plan.text);

    const fb::Row r = headerRow(id);
    EXPECT_EQ(r[QStringLiteral("PARCELA")].toString(), plan.text);
    EXPECT_EQ(r[QStringLiteral("NPARCELA")].toString(), QStringLiteral("12"));
    EXPECT_EQ(r[QStringLiteral("FORMA")].toString(), QStringLiteral("12-CARTAO CREDITO 12X A"));
    EXPECT_EQ(r[QStringLiteral("TABELA")].toString(), QStringLiteral("A Varejo"));
}

TEST(QuoteSchemaTest, AnOldStoreGetsTheWiderPaymentAndInstalmentColumnsWithItsQuotes)
{
    // Declared before the connection, so it is destroyed after it and the database is closed by
    // the time the folder goes.
    TempDir dir;
    fb::Connection db(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("old.fdb")))));
    // The table has the old widths and only a few of its columns; the upgrade has to bring it to
    // the current schema with the stored quote still in it.
    db.execute(QStringLiteral("CREATE TABLE ORCAPED (ID INTEGER NOT NULL, CODIGO INTEGER, PRAZO VARCHAR(20), "
                              "PARCELA VARCHAR(255), FORMA VARCHAR(20))"));
    db.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, PRAZO, FORMA) VALUES (5, 5, '01-DINHEIRO', '01-DINHEIRO')"));

    const UpgradeReport report = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();

    QMap<QString, int> widths;
    // The length of a column is kept with its domain, hence the join through RDB$FIELD_SOURCE. The
    // names are trimmed because the system tables pad them with blanks, which would make the
    // lookups below miss.
    db.forEach(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "WHERE RF.RDB$RELATION_NAME = 'ORCAPED'"),
               {}, [&](const fb::Row& r) { widths[r.at(0).toString()] = r.at(1).toInt(); });
    // 24 characters hold the longest entry tested, a two-digit code, dash and 20-character name
    // (23), and 300 hold twelve instalments (264).
    EXPECT_EQ(widths.value(QStringLiteral("PRAZO")), 24);
    EXPECT_EQ(widths.value(QStringLiteral("FORMA")), 24);
    EXPECT_EQ(widths.value(QStringLiteral("PARCELA")), 300);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT PRAZO FROM ORCAPED WHERE ID = 5"))->at(0).toString(),
              QStringLiteral("01-DINHEIRO"));
    // No expectation is needed here: text too long for the column makes the statement throw, which
    // fails the test.
    db.execute(QStringLiteral("UPDATE ORCAPED SET PARCELA = :P WHERE ID = 5"),
               {{QStringLiteral("P"), QString(264, u'9')}});
}

} // namespace

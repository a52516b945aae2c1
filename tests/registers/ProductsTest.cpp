/*
 * Runs the product register's functions against a real Firebird store, where the outcome depends
 * on rows, transactions and other terminals. Tests seed rows with plain SQL when they need data
 * that a save would refuse or tidy, call the register, then read back through byCode or a count. A
 * save takes the product as it was read and as it should become, with an empty first one for a new
 * product. Broken rules come back as a refusal text, while a failed statement or a row that has
 * gone throws fb::Error. Concurrency is tested with two threads on separate connections, and the
 * last test inspects the query plans.
 */
#include "registers/PriceTitles.h"
#include "registers/ProductRules.h"
#include "registers/Products.h"
#include "store/StockBalance.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QSet>

#include <array>
#include <atomic>
#include <thread>

using namespace testing_support;
using products::CodeOrigin;
using products::Product;

namespace {

// Gives the tests seeding helpers and a two-terminal race on top of the store that StoreTest
// provides.
class ProductsTest : public StoreTest {
protected:
    // A product row as an older program or another terminal may have left it.
    void row(int id, const QString& code, const QString& barcode = QString())
    {
        // Goes around products::save, so nothing is padded, upper-cased or checked, and the caller
        // picks the ID, even one already in use.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CODBARRA) VALUES (:ID, :C, :N, :B)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("C"), code}, {QStringLiteral("N"), QStringLiteral("P ") + code},
                    {QStringLiteral("B"), barcode}});
    }

    // Builds a product in memory only. Code, name and barcode stay exactly as given, so a test can
    // pass untidy input and see what the save makes of it.
    static Product named(const QString& code, const QString& name, const QString& barcode = QString())
    {
        Product p;
        p.codigo = code;
        p.nome = name;
        p.codbarra = barcode;
        p.unidade = QStringLiteral("UN");
        p.grade = QStringLiteral("N");
        return p;
    }

    int count(const QString& sql)
    {
        // Takes the first column of the first row, so the query must return at least one row, as a
        // SELECT COUNT does.
        return db.query(sql).front().at(0).toInt();
    }

    // Two terminals saving at once, each on its own connection, released
    // together once both are connected; what each stored, and any failure.
    std::array<products::SaveResult, 2> atOnce(const std::array<Product, 2>& wanted, CodeOrigin origin)
    {
        // Start gate for the race: each thread adds one after connecting and waits for the count
        // to reach two, so connection time does not let one save finish before the other begins.
        std::atomic<int> ready{0};
        std::array<products::SaveResult, 2> result;
        QString failure[2];
        std::thread terminals[2];
        for (int i = 0; i < 2; ++i) {
            terminals[i] = std::thread([&, i] {
                try {
                    // Only the settings are taken from the fixture; a shared connection would not
                    // act as two terminals.
                    fb::Connection own(db.settings());
                    own.connect();
                    ++ready;
                    while (ready < 2)
                        std::this_thread::yield();
                    // Each thread writes only its own slot, so the array needs no lock. The empty
                    // first product makes both saves insertions.
                    result[std::size_t(i)] = products::save(own, {}, wanted[std::size_t(i)], origin);
                } catch (const std::exception& e) {
                    // An exception leaving a thread's function would end the whole test program,
                    // so its text is kept and reported after the join.
                    failure[i] = QString::fromUtf8(e.what());
                }
            });
        }
        // Results and failures may be read only after both joins, which put the threads' writes
        // before the reads below.
        for (auto& t : terminals)
            t.join();
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(failure[0].isEmpty() && failure[1].isEmpty()) << failure[0].toStdString() << failure[1].toStdString();
        return result;
    }

    fb::Connection& db = main;
};

TEST_F(ProductsTest, NextAutomaticCodeReadsTheGreatestNumberThroughAnIndex)
{
    // The greatest code must be found by number: as text, 999999 sorts after 1000000 and the next
    // code would be 1000000 again. Codes holding a letter, such as 12A, do not count. An empty
    // next stands for a refusal.
    const struct {
        const char* name;
        QStringList codes;
        const char* next;
    } cases[] = {
        {"empty register", {}, "000001"},
        {"after 000041", {"000007", "000041", "ABC"}, "000042"},
        {"999999 and 1000000", {"999999", "1000000", "000003"}, "1000001"},
        {"word codes only", {"ABC", "ZZ-1", "12A"}, "000001"},
        {"fourteen nines", {"000001", "99999999999999"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so each starts by emptying it; that also lets the IDs start
        // again from 1.
        db.execute(QStringLiteral("DELETE FROM PRODUTOS"));
        int id = 0;
        for (const QString& code : c.codes)
            row(++id, code);
        const auto next = products::proposedCode(db);
        EXPECT_EQ(next.code.toStdString(), c.next);
        // Compares the first character with the terminator, so this is true exactly when a next
        // code is expected.
        EXPECT_EQ(next.ok(), *c.next != 0);
    }
}

TEST_F(ProductsTest, TypedCodesAreCheckedAgainstBothColumnsInsideTheSave)
{
    // One tidy row with a barcode, and one with blanks and lower case, so the lookups have to
    // normalise the stored side as well as the typed one.
    row(1, QStringLiteral("000012"), QStringLiteral("7891000"));
    row(2, QStringLiteral(" abc "), QString()); // as an older program stored it
    const struct {
        const char* name;
        const char* code;
        const char* barcode;
        const char* refusal;
    } cases[] = {
        {"code of another product", "12", "", "O código 000012 já pertence a outro produto."},
        {"code stored with blanks and in lower case", "ABC", "", "O código ABC já pertence a outro produto."},
        {"code equal to another product's barcode", "7891000", "", "O código do produto não pode ser igual ao código de barras de outro produto."},
        {"barcode of another product", "13", " 7891000", "O código de barras 7891000 já pertence a outro produto."},
        {"barcode equal to another product's code", "13", "abc", "O código de barras não pode ser igual ao código de outro produto."},
        {"barcode equal to its own code", "13", "000013", "O código de barras não pode ser igual ao código do produto."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = products::save(db, {}, named(QString::fromUtf8(c.code), QStringLiteral("CAFE"), QString::fromUtf8(c.barcode)));
        EXPECT_EQ(r.refusal.toStdString(), c.refusal);
    }
    Product negative = named(QStringLiteral("13"), QStringLiteral("CAFE"));
    // The field valor1 belongs to price table 2, as the refusal below shows; the numbering of the
    // fields runs one behind that of the tables.
    negative.valor1 = -Currency::fromUnits(2);
    EXPECT_EQ(products::save(db, {}, negative).refusal, QStringLiteral("O preço da tabela 2 não pode ser negativo."));
    // The two seeded rows are still the only ones after every refused save above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 2) << "nothing was written";

    // The same code 13 that was refused above for its barcode or price is accepted once those are
    // in order.
    const auto saved = products::save(db, {}, named(QStringLiteral(" 13 "), QStringLiteral(" cafe "), QStringLiteral(" 789x ")));
    ASSERT_TRUE(saved.saved()) << saved.refusal.toStdString();
    EXPECT_EQ(saved.code, QStringLiteral("000013"));
    // The lookup is given 13 and finds 000013, so byCode brings a typed code to its stored form
    // first.
    const auto back = products::byCode(db, QStringLiteral("13"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, saved.id);
    EXPECT_EQ(back->nome, QStringLiteral("CAFE"));
    EXPECT_EQ(back->codbarra, QStringLiteral("789X"));

    // Saved again unchanged: its own code and barcode are not "another product's".
    EXPECT_TRUE(products::save(db, *back, *back).saved());
}

TEST_F(ProductsTest, ASaveWritesOnlyTheColumnsTheRegisterChanged)
{
    const auto saved = products::save(db, {}, named(QStringLiteral("20"), QStringLiteral("ARROZ")));
    ASSERT_TRUE(saved.saved());
    // The snapshot has to be read before the other terminal's update, so that it still holds the
    // old price.
    const Product before = *products::byCode(db, saved.code);
    // Another terminal changes the price meanwhile.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET VALOR = 7.5 WHERE ID = :ID"), {{QStringLiteral("ID"), saved.id}});
    // Starting from a copy leaves only name and cost different from the snapshot. The price is
    // equal in both, though stale, so the save leaves that column alone and 7,5 stays in the
    // table.
    Product after = before;
    after.nome = QStringLiteral("ARROZ TIPO 1");
    after.custo = Currency::fromUnits(4);
    ASSERT_TRUE(products::save(db, before, after).saved());
    const Product now = *products::byCode(db, saved.code);
    EXPECT_EQ(now.nome, QStringLiteral("ARROZ TIPO 1"));
    EXPECT_EQ(now.custo, Currency::fromUnits(4));
    EXPECT_EQ(now.valor, *Currency::parse("7,5")) << "the other terminal's price survives";
}

TEST_F(ProductsTest, AProposedCodeTakenMeanwhileGivesWayToTheNextFreeOne)
{
    row(1, QStringLiteral("000041"));
    // Taken before the second row is added, as a form would propose a code and hold it while the
    // user types.
    const QString proposed = productrules::nextCode(products::greatestNumericCode(db)).code;
    ASSERT_EQ(proposed, QStringLiteral("000042"));
    row(2, QStringLiteral("000042")); // another terminal saved first

    // A code the user typed is never replaced: the clash is refused. The same product with a
    // proposed code, below, moves on to a free one.
    const auto typed = products::save(db, {}, named(proposed, QStringLiteral("CAFE")), CodeOrigin::Typed);
    EXPECT_EQ(typed.refusal, QStringLiteral("O código 000042 já pertence a outro produto."));

    const auto r = products::save(db, {}, named(proposed, QStringLiteral("CAFE")), CodeOrigin::Proposed);
    ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
    EXPECT_EQ(r.code, QStringLiteral("000043")) << "the caller learns the code stored";
    EXPECT_TRUE(products::byCode(db, QStringLiteral("000043")).has_value());
}

TEST_F(ProductsTest, TwoConnectionsTakingTheAutomaticCodeAtOnceStoreTwoCodes)
{
    row(1, QStringLiteral("000041"));
    // A race may happen to run in sequence, so it is repeated. The proposal is read afresh each
    // time: 000042 in the first round, then 000044 once 42 and 43 are stored.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const QString proposed = productrules::nextCode(products::greatestNumericCode(db)).code;
        const auto r = atOnce({named(proposed, QStringLiteral("TERMINAL 0")), named(proposed, QStringLiteral("TERMINAL 1"))},
                              CodeOrigin::Proposed);
        QString stored[2];
        // A refusal is turned into a text that is no product's code, so it fails the lookup below
        // and shows its reason in the output.
        for (int i = 0; i < 2; ++i)
            stored[i] = r[std::size_t(i)].saved() ? r[std::size_t(i)].code
                                                  : QStringLiteral("refused: ") + r[std::size_t(i)].refusal;
        EXPECT_NE(stored[0], stored[1]);
        EXPECT_TRUE(QSet<QString>({stored[0], stored[1]}).contains(proposed)) << "one of them keeps the proposed code";
        for (const QString& code : stored)
            EXPECT_TRUE(products::byCode(db, code).has_value()) << code.toStdString();
    }
    // The seeded row plus two products in each of five rounds: 1 + 5 * 2 = 11 different codes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT CODIGO) FROM PRODUTOS")), 11);
}

TEST_F(ProductsTest, ACodeAndAnEqualBarcodeSavedAtOnceAreNotBothStored)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // A value of its own for each round keeps the products of earlier rounds from causing the
        // refusal.
        const QString value = QStringLiteral("X%1").arg(round);
        const auto result = atOnce({named(value, QStringLiteral("BY CODE")),
                                    named(QStringLiteral("Y%1").arg(round), QStringLiteral("BY BARCODE"), value)},
                                   CodeOrigin::Typed);
        // Exactly one of the two must be stored. The clash is between different columns of two
        // rows, so a unique index on either column alone could not catch it.
        EXPECT_NE(result[0].saved(), result[1].saved()) << result[0].refusal.toStdString() << " / " << result[1].refusal.toStdString();
    }
}

TEST_F(ProductsTest, DeleteTakesTheLedgerWithTheProductOrNeither)
{
    const auto saved = products::save(db, {}, named(QStringLiteral("30"), QStringLiteral("FEIJAO")));
    ASSERT_TRUE(saved.saved());
    // Three entries of 2 each give the balance of 6 expected below. The ledger refers to the
    // product by its stored code, 000030, not by its ID.
    for (int i = 0; i < 3; ++i)
        db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA) VALUES ('000030', CURRENT_DATE, 2)"));
    const auto ledger = [&] { return count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '000030'")); };

    // The product's own deletion fails: its ledger rows stay.
    db.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    // Makes the deletion of the product row itself fail. If the ledger rows were deleted in a
    // transaction of their own, they would already be gone by then.
    db.execute(QStringLiteral("CREATE TRIGGER TESTE_PRODUTOS_BD FOR PRODUTOS BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END"));
    EXPECT_THROW(products::remove(db, saved.id, saved.code), fb::Error);
    EXPECT_EQ(ledger(), 3);
    // The balance is asked for separately from the ledger count, so the two must agree after the
    // rollback.
    EXPECT_EQ(stockbalance::total(db, saved.code), Currency::fromUnits(6));

    db.execute(QStringLiteral("DROP TRIGGER TESTE_PRODUTOS_BD"));
    products::remove(db, saved.id, saved.code);
    EXPECT_EQ(ledger(), 0);
    EXPECT_FALSE(products::byCode(db, saved.code).has_value());
    // A code with no ledger rows left has a balance of zero, not an error.
    EXPECT_EQ(stockbalance::total(db, saved.code), Currency());

    // A product another terminal deleted first: nothing of another product's goes.
    EXPECT_THROW(products::remove(db, saved.id, saved.code), fb::Error);
}

// Rows written with IDs of their own (an import, an older copy) leave the
// generator behind: a new product must not share an ID, and a store that
// already holds two products under one ID changes and deletes only the one shown.
TEST_F(ProductsTest, ProductsWrittenWithTheirOwnIDsNeverShareTheirRowsWithAnother)
{
    // These inserts give their IDs outright, so the new products must be numbered from what the
    // table holds: after 3 come 4 and 5.
    row(1, QStringLiteral("000001"));
    row(2, QStringLiteral("000002"));
    row(3, QStringLiteral("000003"));
    const auto first = products::save(db, {}, named(QStringLiteral("10"), QStringLiteral("NOVO")));
    const auto second = products::save(db, {}, named(QStringLiteral("11"), QStringLiteral("OUTRO")));
    ASSERT_TRUE(first.saved() && second.saved());
    EXPECT_EQ(first.id, 4);
    EXPECT_EQ(second.id, 5);

    // The table accepts both rows, so an ID alone does not identify a product; code and ID
    // together do.
    row(7, QStringLiteral("000070"));
    row(7, QStringLiteral("000071"));
    const Product before = *products::byCode(db, QStringLiteral("000071"));
    Product after = before;
    after.valor = Currency::fromUnits(9);
    // Writing by ID 7 alone would change the price of 000070 too.
    ASSERT_TRUE(products::save(db, before, after).saved());
    EXPECT_EQ(products::byCode(db, QStringLiteral("000071"))->valor, Currency::fromUnits(9));
    EXPECT_EQ(products::byCode(db, QStringLiteral("000070"))->valor, Currency()) << "its twin keeps its price";

    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA) VALUES ('000070', CURRENT_DATE, 2)"));
    // Both ID and code are passed, so only 000071 goes; its twin keeps its row and its stock of 2.
    products::remove(db, 7, QStringLiteral("000071"));
    EXPECT_FALSE(products::byCode(db, QStringLiteral("000071")).has_value());
    EXPECT_TRUE(products::byCode(db, QStringLiteral("000070")).has_value());
    EXPECT_EQ(stockbalance::total(db, QStringLiteral("000070")), Currency::fromUnits(2));

    // A product whose code another terminal changed meanwhile is not written blindly.
    const Product stale = *products::byCode(db, QStringLiteral("000070"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGO = '000072' WHERE CODIGO = '000070'"));
    Product changed = stale;
    changed.valor = Currency::fromUnits(3);
    // The snapshot still says 000070, which no row holds any longer, so the save throws instead of
    // matching the renamed row by its ID.
    EXPECT_THROW(products::save(db, stale, changed), fb::Error);
    EXPECT_EQ(products::byCode(db, QStringLiteral("000072"))->valor, Currency());
}

TEST_F(ProductsTest, GridTextsAreStoredWhole)
{
    ASSERT_TRUE(products::save(db, {}, named(QStringLiteral("40"), QStringLiteral("CAMISA"))).saved());
    // A grid text begins with a number one greater than its count of entries, so 301 stands before
    // 300 sizes. Each entry, T000@ to T299@, takes five characters, which makes 4 + 1500 + 2 =
    // 1506 in all.
    QString sizes = QStringLiteral("301@");
    for (int i = 0; i < 300; ++i)
        sizes += QStringLiteral("T%1@").arg(i, 3, 10, QLatin1Char('0'));
    sizes += QStringLiteral("\r\n");
    ASSERT_GT(sizes.size(), 1200);
    // The apostrophe would end a quoted SQL literal early, so it shows that the text reaches the
    // database intact.
    products::writeGridTexts(db, QStringLiteral("000040"), sizes, QStringLiteral("2@O'NEIL@\r\n"));
    const Product p = *products::byCode(db, QStringLiteral("000040"));
    EXPECT_EQ(p.gradecol, sizes);
    EXPECT_EQ(p.graderow, QStringLiteral("2@O'NEIL@\r\n"));
}

TEST_F(ProductsTest, CompanyGridIsTheDefaultOfAProductWithoutItsOwn)
{
    // Before any company grid is written, reading it gives empty texts rather than failing.
    EXPECT_TRUE(products::companyGridTexts(db).sizes.isEmpty());
    products::writeCompanyGridTexts(db, {QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@AZUL@PRETO@\r\n")});
    const products::GridTexts company = products::companyGridTexts(db);
    EXPECT_EQ(company.sizes, QStringLiteral("4@P@M@G@\r\n"));
    EXPECT_EQ(company.colours, QStringLiteral("3@AZUL@PRETO@\r\n"));

    Product own = named(QStringLiteral("50"), QStringLiteral("CALCA"));
    own.gradecol = QStringLiteral("3@38@40@\r\n");
    // Blanks and a line break count as no text. The default is applied to sizes and colours
    // separately, so this product keeps its own sizes and takes only the colours.
    own.graderow = QStringLiteral("  \r\n");
    const products::GridTexts shown = products::gridTextsWithDefault(own, company);
    EXPECT_EQ(shown.sizes, own.gradecol);
    EXPECT_EQ(shown.colours, company.colours) << "a blank text of its own takes the company's";
}

TEST_F(ProductsTest, CodeFieldAsksBothColumns)
{
    row(1, QStringLiteral("000012"), QStringLiteral("789"));
    // The last argument is the ID of the product being edited, whose own row is left out; 0 stands
    // for a new product and excludes none.
    EXPECT_TRUE(products::codeTaken(db, QStringLiteral("000012"), 0));
    EXPECT_TRUE(products::codeTaken(db, QStringLiteral("789"), 0));
    EXPECT_FALSE(products::codeTaken(db, QStringLiteral("000012"), 1)) << "its own code";
    EXPECT_FALSE(products::codeTaken(db, QStringLiteral("000013"), 0));
    EXPECT_EQ(products::codeInUseMessage(QStringLiteral("000012")), QStringLiteral("O código 000012 já está em uso."));
    EXPECT_EQ(products::deleteQuestion(QStringLiteral("000012")),
              QStringLiteral("Excluir o produto 000012 e seu histórico de estoque?"));
}

// The statements of the register's modules, prepared on a seeded store: none
// reads the products or the ledger whole.
TEST_F(ProductsTest, StatementPlansUseTheIndexes)
{
    // One transaction for all 6000 inserts, rather than one for each, keeps the seeding quick.
    fb::Transaction t = db.begin();
    for (int i = 1; i <= 3000; ++i) {
        t.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CODBARRA) VALUES (:ID, :C, :N, :B)"),
                  {{QStringLiteral("ID"), i}, {QStringLiteral("C"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                   {QStringLiteral("N"), QStringLiteral("PRODUTO %1").arg(i)}, {QStringLiteral("B"), QStringLiteral("789%1").arg(i)}});
        // The remainder by 300 spreads the ledger over 300 codes with ten rows each, so that
        // looking up a code through the index is clearly worthwhile.
        t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA) VALUES (:C, :D, 1)"),
                  {{QStringLiteral("C"), QStringLiteral("%1").arg(i % 300, 6, 10, QLatin1Char('0'))},
                   {QStringLiteral("D"), QDate(2026, 1, 1).addDays(i % 700)}});
    }
    t.commit();
    // Firebird does not refresh an index's selectivity as rows arrive, and its optimizer relies on
    // that figure, so it is recalculated after the seeding and before any plan is read.
    db.execute(QStringLiteral("SET STATISTICS INDEX IDX_ESTFIC_CODIGO_DATA"));

    StatementList all = products::statements();
    for (StatementList more : {pricetitles::statements(), stockbalance::statements()})
        all.insert(all.end(), more.begin(), more.end());
    // An unknown name is recorded as a failure and gives an empty text, so a renamed statement
    // cannot drop out of the test unnoticed.
    auto sqlNamed = [&](const QString& name) {
        for (const NamedStatement& s : all)
            if (s.name == name)
                return s.sql;
        ADD_FAILURE() << "no statement named " << name.toStdString();
        return QString();
    };
    for (const NamedStatement& s : all) {
        // Asking for the plan prepares the statement without running it, which also catches a
        // wrong column or table name.
        const QString plan = db.plan(s.sql);
        SCOPED_TRACE(s.sql.toStdString() + "\n" + plan.toStdString());
        if (s.sql.startsWith(QLatin1String("INSERT")))
            continue; // prepared, which is what can fail; an insert reads nothing
        EXPECT_FALSE(plan.isEmpty());
        // NATURAL is Firebird's word in a plan for reading a table from end to end.
        for (const char* large : {"PRODUTOS NATURAL", "ESTFIC NATURAL", "ESTSALDO NATURAL"})
            EXPECT_FALSE(plan.contains(QString::fromLatin1(large)));
    }
    // Both stop at their first row instead of gathering every match first.
    const QString next = db.plan(sqlNamed(QStringLiteral("products: greatest numeric code")));
    // ORDER means the rows are fetched in index order, so the first one found is the answer. A
    // plan with INDEX and a sort would also pass the loop above, yet reads all matches first.
    EXPECT_TRUE(next.contains(QLatin1String("ORDER IDX_PRODUTOS_CODIGO_NUM"))) << next.toStdString();
    const QString hasRows = db.plan(sqlNamed(QStringLiteral("stock balance: has ledger rows")));
    EXPECT_TRUE(hasRows.contains(QLatin1String("ORDER IDX_ESTFIC_CODIGO_DATA"))) << hasRows.toStdString();
}

} // namespace

/*
 * Exercises product groups against a real store connection, from reading a typed code to saving,
 * renumbering, numbering and deleting. Groups and products are tied by value alone:
 * PRODUTOS.CLASSE holds the group's code, not its id, so a code change has to rewrite the products
 * too. The tests put rows in place with the fixture's helpers, call the groups functions on the
 * inherited connection, then read back with byCode and plain SQL. A refusal comes back as text in
 * SaveResult, while a database failure comes out as fb::Error.
 */
#include "registers/Groups.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class GroupsTest : public StoreTest {
protected:
    // Inserts through the register's table rather than groups::save, so none of the save's checks
    // or its upper-casing has a part in the starting rows.
    qint64 group(int code, const QString& name)
    {
        groups::Group g{0, code, name};
        groups::registerTable().insert(main, g);
        return g.id;
    }
    // An unknown product and a product with a null CLASSE both give nullopt, so comparing the
    // result with a number fails in either case.
    std::optional<int> classOf(const QString& code)
    {
        const auto r = main.queryFirst(QStringLiteral("SELECT CLASSE FROM PRODUTOS WHERE CODIGO = :C"),
                                       {{QStringLiteral("C"), code}});
        return r && !r->at(0).isNull() ? std::optional<int>(r->at(0).toInt()) : std::nullopt;
    }
    // Group 3 with three products, and one product of group 4 that stays put.
    groups::Group threeProducts()
    {
        group(3, QStringLiteral("BEBIDAS"));
        group(4, QStringLiteral("LIMPEZA"));
        for (int i = 1; i <= 3; ++i)
            product({.id = i, .code = QStringLiteral("00000%1").arg(i), .group = 3});
        product({.id = 4, .code = QStringLiteral("000004"), .group = 4});
        // Read back rather than built by hand, because save needs the stored id and the stored
        // values as the state before the change.
        return *groups::byCode(main, 3);
    }
};

TEST_F(GroupsTest, ACodeChangeTakesTheGroupsThreeProductsAlong)
{
    const groups::Group stored = threeProducts();
    EXPECT_EQ(groups::productCount(main, 3), 3);

    // The arguments are the group as stored, the same id with its new values, and a flag that is
    // true just when the code was offered by the program and not typed.
    const groups::SaveResult r = groups::save(main, {stored, {stored.id, 30, QStringLiteral("bebidas")}, false});

    ASSERT_TRUE(r.ok()) << r.refusal.toStdString();
    EXPECT_EQ(r.movedProducts, 3);
    EXPECT_FALSE(groups::byCode(main, 3).has_value());
    ASSERT_TRUE(groups::byCode(main, 30).has_value());
    EXPECT_EQ(groups::byCode(main, 30)->id, stored.id);
    for (const char* code : {"000001", "000002", "000003"})
        EXPECT_EQ(classOf(QString::fromLatin1(code)), 30) << code;
    // Shows that the update is limited to products holding the old code 3.
    EXPECT_EQ(classOf(QStringLiteral("000004")), 4);
}

TEST_F(GroupsTest, AFailureAtTheProductUpdateLeavesGroupAndProductsAsTheyWere)
{
    const groups::Group stored = threeProducts();
    // The exception has to exist before a trigger can name it.
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_FALHA FOR PRODUTOS BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END"));

    // The group must still answer to 3 and not to 30 afterwards: its row and its products change
    // in one unit, or products would be left pointing at a code no group holds.
    EXPECT_THROW(groups::save(main, {stored, {stored.id, 30, QStringLiteral("BEBIDAS")}, false}), fb::Error);

    ASSERT_TRUE(groups::byCode(main, 3).has_value());
    EXPECT_FALSE(groups::byCode(main, 30).has_value());
    for (const char* code : {"000001", "000002", "000003"})
        EXPECT_EQ(classOf(QString::fromLatin1(code)), 3) << code;
}

TEST_F(GroupsTest, ACodeAnotherGroupHoldsIsRefusedAndNothingMoves)
{
    const groups::Group stored = threeProducts();
    const groups::SaveResult r = groups::save(main, {stored, {stored.id, 4, QStringLiteral("BEBIDAS")}, false});
    EXPECT_EQ(r.refusal, QStringLiteral("O código 4 já pertence a outro grupo/família."));
    EXPECT_EQ(classOf(QStringLiteral("000001")), 3);
    EXPECT_EQ(groups::byCode(main, 4)->nome, QStringLiteral("LIMPEZA"));
}

TEST_F(GroupsTest, AProposedCodeTakenMeanwhileMovesOnButATypedOneIsRefused)
{
    // Asking does not reserve: the second call offers 1 again, which is how two seats can come to
    // hold the same offer.
    EXPECT_EQ(groups::nextCode(main), 1);
    const int offered = groups::nextCode(main);
    group(offered, QStringLiteral("OUTRO TERMINAL")); // stored by another seat after the offer

    const groups::SaveResult proposed = groups::save(main, {std::nullopt, {0, offered, QStringLiteral("frios")}, true});
    ASSERT_TRUE(proposed.ok()) << proposed.refusal.toStdString();
    // Code 1 went to the other seat, so the save takes the next free one, 2, and reports it in
    // saved. The caller has to show that code and not the one it offered.
    EXPECT_EQ(proposed.saved.codigo, 2);
    EXPECT_EQ(groups::byCode(main, 2)->nome, QStringLiteral("FRIOS"));

    const groups::SaveResult typed = groups::save(main, {std::nullopt, {0, 1, QStringLiteral("frios")}, false});
    EXPECT_EQ(typed.refusal, QStringLiteral("O código 1 já pertence a outro grupo/família."));
}

TEST_F(GroupsTest, TheNameIsStoredUpperCasedToTwentyCharacters)
{
    const groups::SaveResult r =
        groups::save(main, {std::nullopt, {0, 5, QStringLiteral("  material de escritorio  ")}, false});
    ASSERT_TRUE(r.ok());
    // Trimming comes before the cut. The trimmed name has 22 characters and loses its last two;
    // cut first, the two leading spaces would have used up two of the twenty places.
    EXPECT_EQ(groups::byCode(main, 5)->nome.trimmed(), QStringLiteral("MATERIAL DE ESCRITOR"));
}

TEST_F(GroupsTest, DeletingAGroupInUseKeepsItsProductsClass)
{
    const groups::Group stored = threeProducts();
    groups::remove(main, stored);
    EXPECT_FALSE(groups::byCode(main, 3).has_value());
    // The product keeps class 3 although no group 3 exists any more, so code that looks up a
    // product's group must expect to find none.
    EXPECT_EQ(classOf(QStringLiteral("000002")), 3);
}

TEST(GroupCode, OnlyAWholeNumberAboveZeroIsACode)
{
    // Blanks around the number are dropped, while zero, a sign, a decimal comma and letters each
    // make the text no code at all.
    const struct {
        const char* typed;
        std::optional<int> code;
    } cases[] = {{"7", 7}, {" 12 ", 12}, {"0", std::nullopt}, {"", std::nullopt}, {"-3", std::nullopt},
                 {"1,5", std::nullopt}, {"abc", std::nullopt}, {"999999999", 999999999}};
    for (const auto& c : cases)
        EXPECT_EQ(groups::parseCode(QString::fromLatin1(c.typed)), c.code) << c.typed;
}

} // namespace

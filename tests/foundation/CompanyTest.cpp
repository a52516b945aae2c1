/*
 * Checks saving and reading the single company row: a save touches just the columns it is given,
 * creates the row if it is absent, and refuses a column name that is no identifier.
 */
#include "store/Company.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class Company : public StoreTest {
protected:
    // Runs the save in one transaction; an exception from it passes through to the caller, which
    // the refusal test relies on.
    void save(const fb::Params& columns)
    {
        main.inTransaction([&](fb::Transaction& t) { saveCompany(t, columns); });
    }
};

TEST_F(Company, ASaveWritesItsColumnsAndLeavesTheOthers)
{
    save({{QStringLiteral("SANGRIA"), Currency::fromCents(25050)}});
    // Shares no column with the first save, so the 250.50 stored there must survive.
    save({{QStringLiteral("CORBORDA"), QStringLiteral("255")}, {QStringLiteral("SCL1"), 1}});

    const auto c = readCompany(main);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->sangria, Currency::fromCents(25050));
    EXPECT_EQ(c->corBorda, QStringLiteral("255"));
    EXPECT_EQ(c->scl1, 1);
    EXPECT_FALSE(c->empresa.isEmpty()); // the first start's name survives both saves
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"))->at(0).toInt(), 1);
}

TEST_F(Company, AStoreWithoutItsRowGetsOneInsteadOfLosingTheSetting)
{
    main.execute(QStringLiteral("DELETE FROM EMPRESA"));
    EXPECT_FALSE(readCompany(main).has_value());

    save({{QStringLiteral("CONFIGBALANCA"), 3}, {QStringLiteral("USARBALANCA"), QStringLiteral("S")}});

    const auto c = readCompany(main);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->configBalanca, 3);
    EXPECT_EQ(c->usarBalanca, QStringLiteral("S"));
    // A second row would mean that the save inserted without replacing the missing one.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"))->at(0).toInt(), 1);
}

TEST_F(Company, AColumnNameThatIsNotAnIdentifierIsRefusedBeforeAnyWrite)
{
    // Column names cannot be bound as parameters, and this one would read as two assignments
    // inside an UPDATE.
    EXPECT_THROW(save({{QStringLiteral("SANGRIA = 0, EMPRESA"), QStringLiteral("X")}}), fb::Error);
    EXPECT_FALSE(readCompany(main)->empresa.isEmpty());
}

} // namespace

/*
 * Checks the free functions that work out figures from table rows: NotaNua on plain strings,
 * pedCompTotal on a fetched COMPPED row, and the productrows lookups on an open connection. The
 * lookups take the connection as their first argument, so the rows they read must be stored
 * through that same database beforehand.
 */
#include "store/ProductRows.h"
#include "store/TableFigures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(NotaNua, RunningPartOfTheSaleNumber)
{
    const struct {
        const char* nota;
        const char* caixa;
        // Empty when what remains after the register is no number, which keeps a bad sale number
        // apart from a real 0.
        std::optional<qint64> expected;
    } cases[] = {
        {"30012", "3", 12},
        {"120045", "12", 45},
        {"120045", "", 120045},
        {"12", "12", std::nullopt},              // nothing left after the register
        {"5A001", "5", std::nullopt},            // not a number
        {"7123456789012345", "7", 123456789012}, // at most twelve characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotaNua(QString::fromLatin1(c.nota), QString::fromLatin1(c.caixa)), c.expected) << c.nota;
}

class TableFigures : public StoreTest {};

TEST_F(TableFigures, PurchaseLineTotalAndLookups)
{
    fb::Connection& db = main;
    // Cost 0.35 here and 0.335 on the purchase line below: the total must come from the line, the
    // lookup from the product.
    product({.id = 1, .code = QStringLiteral("000007"), .name = QStringLiteral("Parafuso"), .cost = *Currency::parse("0,35")});
    db.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'Ferragens Sul')"));
    db.execute(QStringLiteral("INSERT INTO COMPPED (ID, CODPED, CODIGO, QUANT, CUSTO) VALUES (1, 1, '000007', 3, 0.335)"));
    const auto line = db.query(QStringLiteral("SELECT * FROM COMPPED")).front();
    EXPECT_EQ(pedCompTotal(line), *Currency::parse("1,01")); // 1,005 rounded half away from zero
    EXPECT_EQ(productrows::productName(db, QStringLiteral("000007")), QStringLiteral("Parafuso"));
    EXPECT_EQ(productrows::productCost(db, QStringLiteral("000007")), *Currency::parse("0,35"));
    EXPECT_EQ(productrows::supplierName(db, 3), QStringLiteral("Ferragens Sul"));
    // An unknown code gives no value at all, so a caller can tell it from a product whose name is
    // blank.
    EXPECT_EQ(productrows::productName(db, QStringLiteral("999999")), std::nullopt);
}

} // namespace

/*
 * Checks the opening stock of a product, from the text typed in the dialog to the rows in the
 * ledger table ESTFIC. quantityOf reads the text, writePlain stores one row for a plain product,
 * and writeGrid stores one row for each filled cell of a product with a grid. wanted tells whether
 * the register should still ask, and the presence of a row is what ends the asking, even a row of
 * zero. A failed write must therefore leave no row behind, or the product would never be asked for
 * again.
 */
#include "registers/InitialStock.h"
#include "registers/UnitEstIni.h"
#include "store/StockBalance.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace testing_support;

namespace {

class InitialStockTest : public StoreTest {
protected:
    // One plain product and one with a grid. The codes are numeric, as wanted gives false for a
    // code that is not a number.
    InitialStockTest()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE")});
        product({.id = 2, .code = QStringLiteral("000043"), .name = QStringLiteral("CAMISA"), .grid = true});
    }

    fb::Rows rows(const QString& code)
    {
        return db.query(QStringLiteral("SELECT ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, GCOL, GROW FROM ESTFIC "
                                       "WHERE CODIGO = :C ORDER BY ID"),
                        {{QStringLiteral("C"), code}});
    }

    // Another name for the inherited connection, not a second one: what the tests write and read
    // goes through the same connection.
    fb::Connection& db = main;
    const QDate today{2026, 12, 12};
};

TEST_F(InitialStockTest, TypedQuantities)
{
    // Comma and point both serve as the decimal mark, but not together, so 1.000,5 is refused
    // rather than read as a thousand. A fourth decimal is rounded, 1,2345 to 1,235, and a negative
    // quantity is accepted.
    const struct {
        const char* typed;
        std::optional<const char*> quantity; // nothing: refused
    } cases[] = {
        {"12,5", "12,5"}, {"12.5", "12,5"}, {" 10 ", "10"},  {"0", "0"},      {"-3", "-3"},  {"1,2345", "1,235"},
        {",5", "0,5"},    {"abc", {}},      {"", {}},        {"1.000,5", {}}, {"12a", {}},  {"1e3", {}},
    };
    for (const auto& c : cases) {
        const auto q = initialstock::quantityOf(QString::fromUtf8(c.typed));
        if (c.quantity)
            EXPECT_EQ(q, Currency::parse(QString::fromUtf8(*c.quantity))) << c.typed;
        else
            EXPECT_FALSE(q.has_value()) << c.typed;
    }
}

// What the user sees when the quantity is not a number: one message asking for
// a number, the dialog still open with the text selected to be typed over, and
// no ledger row until a number is confirmed.
TEST_F(InitialStockTest, ATextThatIsNotANumberIsAnsweredWithAMessageAndWritesNothing)
{
    TFormEstIni dialog(QStringLiteral("000042"), db);
    watcher.ignore(&dialog);
    dialog.show();
    auto* quantity = child<QLineEdit>(dialog, "EditEstoque");
    auto* confirm = child<QPushButton>(dialog, "BtConfirme");
    for (const char* typed : {"abc", "", "12a", "1.000,5"}) {
        // Emptied in each round, so that the count of one below means one message for this text
        // and not a sum over the rounds.
        watcher.clear();
        quantity->setFocus();
        quantity->clear();
        typeText(quantity, QString::fromUtf8(typed));
        confirm->click();
        ASSERT_EQ(watcher.messages().size(), 1) << typed;
        EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("numerico"))) << typed;
        EXPECT_TRUE(dialog.isVisible()) << typed;
        // The whole text is selected, so the next key replaces it. For the empty text both sides
        // are empty.
        EXPECT_EQ(quantity->selectedText(), quantity->text()) << typed;
        EXPECT_TRUE(rows(QStringLiteral("000042")).empty()) << typed;
    }

    watcher.clear();
    quantity->clear();
    typeText(quantity, QStringLiteral("7"));
    confirm->click();
    EXPECT_TRUE(watcher.messages().isEmpty());
    // written() is how the caller learns that a row was stored; the refused attempts before it
    // must not have spoiled the dialog for this one.
    EXPECT_TRUE(dialog.written());
    EXPECT_EQ(stockbalance::total(db, QStringLiteral("000042")), Currency::fromUnits(7));
}

TEST_F(InitialStockTest, PlainProductGetsOneRowAndIsNotAskedAgain)
{
    EXPECT_TRUE(initialstock::wanted(db, QStringLiteral("000042")));
    initialstock::writePlain(db, QStringLiteral("000042"), *initialstock::quantityOf(QStringLiteral("12,5")), today);
    const auto r = rows(QStringLiteral("000042"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][QStringLiteral("HISTORICO")].toString(), QStringLiteral("Estoque Inicial"));
    EXPECT_EQ(r[0][QStringLiteral("DATA")].toDate(), today);
    EXPECT_EQ(r[0][QStringLiteral("ENTRADA")].toCurrency(), *Currency::parse("12,5"));
    // SAIDA is left null rather than set to 0, and a null GCOL marks a row that belongs to no grid
    // cell.
    EXPECT_TRUE(r[0][QStringLiteral("SAIDA")].isNull());
    EXPECT_TRUE(r[0][QStringLiteral("GCOL")].isNull());
    EXPECT_EQ(stockbalance::total(db, QStringLiteral("000042")), *Currency::parse("12,5"));
    // The row just written turns the answer from true to false.
    EXPECT_FALSE(initialstock::wanted(db, QStringLiteral("000042")));

    // A zero quantity still writes its row, so the register stops asking.
    initialstock::writePlain(db, QStringLiteral("000043"), Currency(), today);
    EXPECT_FALSE(initialstock::wanted(db, QStringLiteral("000043")));
    EXPECT_FALSE(initialstock::wanted(db, QStringLiteral("ABC"))) << "a code that is not a number gets none";
}

TEST_F(InitialStockTest, GridRowsInCellOrderWithTheirOwnIds)
{
    // The number in front is one more than the titles that follow: 4 for P, M and G, 3 for AZUL
    // and PRETO. Cells count from 1, column first, so (3, 1) is G in AZUL.
    gridtext::Sheet sheet = gridtext::Sheet::fromTexts(QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@AZUL@PRETO@\r\n"));
    // Filled out of order on purpose: the rows must follow the cells and not the order of typing.
    sheet.setCell(3, 1, QStringLiteral("5"));
    sheet.setCell(1, 1, QStringLiteral("1"));
    sheet.setCell(2, 2, QStringLiteral("2"));
    initialstock::writeGrid(db, QStringLiteral("000043"), *sheet.quantities(), today);

    const auto r = rows(QStringLiteral("000043"));
    // Six cells but three rows: an empty cell gets none.
    ASSERT_EQ(r.size(), 3u);
    // Column, row and quantity in the order expected by ID. The order runs by column; by row, the
    // cell (3, 1) would come before (2, 2).
    const int cells[3][3] = {{1, 1, 1}, {2, 2, 2}, {3, 1, 5}};
    QSet<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i][QStringLiteral("GCOL")].toInt(), cells[i][0]);
        EXPECT_EQ(r[i][QStringLiteral("GROW")].toInt(), cells[i][1]);
        EXPECT_EQ(r[i][QStringLiteral("ENTRADA")].toCurrency(), Currency::fromUnits(cells[i][2]));
        EXPECT_EQ(r[i][QStringLiteral("DATA")].toDate(), today);
        ids << r[i][QStringLiteral("ID")].toLongLong();
    }
    // A set drops duplicates, so three entries mean that each row got an ID of its own.
    EXPECT_EQ(ids.size(), 3);
    const auto grid = stockbalance::grid(db, QStringLiteral("000043"));
    EXPECT_EQ(grid.at({3, 1}), Currency::fromUnits(5));
}

TEST_F(InitialStockTest, AFailureAtTheThirdCellLeavesNoRow)
{
    db.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    // The condition lets columns 1 and 2 through, so two rows have been inserted when the third
    // fails, and the rollback has something to take back.
    db.execute(QStringLiteral("CREATE TRIGGER TESTE_ESTFIC_BI FOR ESTFIC BEFORE INSERT POSITION 5 AS BEGIN "
                              "IF (NEW.GCOL = 3) THEN EXCEPTION TESTE_FALHA; END"));
    const std::vector<gridtext::Sheet::Quantity> cells = {
        {1, 1, Currency::fromUnits(1)}, {2, 1, Currency::fromUnits(2)}, {3, 1, Currency::fromUnits(3)}};
    EXPECT_THROW(initialstock::writeGrid(db, QStringLiteral("000043"), cells, today), fb::Error);
    EXPECT_TRUE(rows(QStringLiteral("000043")).empty());
    EXPECT_EQ(stockbalance::total(db, QStringLiteral("000043")), Currency());
    EXPECT_TRUE(initialstock::wanted(db, QStringLiteral("000043"))) << "the next save asks again";
}

} // namespace

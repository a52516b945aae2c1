/*
 * Runs TTabela and the RegisterTable objects it hands out against a database file made for each
 * test. A test asks for a table by dataset name, takes a row from newRow, fills it and passes it
 * to insert, save or remove. Results are then read with direct SQL, often over a second
 * connection, so a change left uncommitted would not pass. Two further tests cover the
 * calculations NotaNua and pedCompTotal and the lookups by product or supplier code.
 */
#include "foundation/UnitTabela.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class TabelaFixture : public ::testing::Test {
protected:
    TabelaFixture() : db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb"))))), tabela(db) {}

    // Adding 0 with GEN_ID reads the generator without moving it, so looking at it uses up no key.
    // A generator name can't be bound as a parameter, hence the text substitution. RDB$DATABASE
    // holds a single row, which gives front() one value.
    qint64 generatorValue(const QString& gen)
    {
        return db.query(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gen)).front().at(0).toLongLong();
    }

    // The order of these members matters: the folder must exist before the database file is made
    // in it, and the connection before tabela takes it. Destruction runs the other way, so the
    // connection goes before the folder that holds its file.
    TempDir dir;
    fb::Connection db;
    TTabela tabela;
};

TEST_F(TabelaFixture, InsertTakesTheNextKeyOfTheTablesOwnGenerator)
{
    // The pairs are written out because no rule leads from one name to the other: TabProd uses
    // PRODUTO, but TabCliente uses CLIENTES.
    const struct {
        const char* dataset;
        const char* generator;
    } cases[] = {
        {"TabProd", "PRODUTO"},   {"TabCliente", "CLIENTES"}, {"TabDespesas", "DESPESAS"},
        {"TabPedComp", "PEDCOMP"}, {"TabVales", "VALES"},      {"TabTipBaixa", "TIPBAIXA"},
    };
    for (const auto& c : cases) {
        RegisterTable& table = tabela.table(QString::fromLatin1(c.dataset));
        // Read before the first newRow, since newRow itself takes the key. If the generator stands
        // at 7, the two rows get 8 and 9, although neither is ever inserted.
        const qint64 before = generatorValue(QString::fromLatin1(c.generator));
        const fb::Row first = table.newRow();
        const fb::Row second = table.newRow();
        EXPECT_EQ(first[QStringLiteral("ID")].toLongLong(), before + 1) << c.dataset;
        EXPECT_EQ(second[QStringLiteral("ID")].toLongLong(), before + 2) << c.dataset;
        // Passes for a table without a CODIGO column; where the column exists, a new row must
        // leave it null for the user to fill.
        EXPECT_TRUE(!first.has(QStringLiteral("CODIGO")) || first[QStringLiteral("CODIGO")].isNull());
    }
}

TEST_F(TabelaFixture, PostWritesAtOnceAndACancelledInsertLeavesAGap)
{
    // The lower-case name must find the same dataset that another test asks for as TabProd.
    RegisterTable& prod = tabela.table(QStringLiteral("tabprod"));
    fb::Row cancelled = prod.newRow(); // never inserted
    fb::Row row = prod.newRow();
    row.set(QStringLiteral("CODIGO"), QStringLiteral("000010"));
    row.set(QStringLiteral("NOME"), QStringLiteral("Café torrado"));
    row.set(QStringLiteral("VALOR"), *Currency::parse("18,90"));
    prod.insert(row);

    const auto shown = prod.byCode(QStringLiteral("000010"));
    ASSERT_TRUE(shown);
    // The key of the abandoned row is not given out again: if it took 5, the stored row has 6.
    EXPECT_EQ((*shown)[QStringLiteral("ID")].toLongLong(), cancelled[QStringLiteral("ID")].toLongLong() + 1);

    // Another connection sees it: the insert was committed.
    fb::Connection other(db.settings());
    const auto stored = other.query(QStringLiteral("SELECT NOME, VALOR FROM PRODUTOS"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][QStringLiteral("NOME")].toString(), QStringLiteral("Café torrado"));
    EXPECT_EQ(stored[0][QStringLiteral("VALOR")].toCurrency(), *Currency::parse("18,90"));

    // Editing a copy keeps the row as it was read, so changedColumns can compare the two and save
    // receives just the columns that differ, here VALOR.
    fb::Row edit = *shown;
    edit.set(QStringLiteral("VALOR"), *Currency::parse("19,50"));
    prod.save(edit[QStringLiteral("ID")].toLongLong(), changedColumns(*shown, edit));
    // The second connection has already read this table, and must still see the new price on its
    // next query. Column 1 is MAX(VALOR).
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*), MAX(VALOR) FROM PRODUTOS")).front().at(1).toCurrency(),
              *Currency::parse("19,50"));
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).front().at(0).toInt(), 1);
}

TEST_F(TabelaFixture, DeleteRemovesTheRowAtOnce)
{
    RegisterTable& kit = tabela.table(QStringLiteral("TabKitProd"));
    // Two lines share CODIGO K1 and differ in CODPROD, so the search below finds both.
    for (const char* code : {"000001", "000002"}) {
        fb::Row r = kit.newRow();
        r.set(QStringLiteral("CODIGO"), QStringLiteral("K1"));
        r.set(QStringLiteral("CODPROD"), QString::fromLatin1(code));
        kit.insert(r);
    }
    // The first list names the columns to fetch, the second pairs a column with the value it must
    // have. ID is not asked for, yet idAt can still give the key that remove needs.
    const auto lines = kit.search({QStringLiteral("CODPROD")}, {QStringLiteral("CODIGO"), QStringLiteral("K1")});
    ASSERT_EQ(lines->rowCount(), 2);
    kit.remove(lines->idAt(0));
    fb::Connection other(db.settings());
    const auto left = other.query(QStringLiteral("SELECT CODPROD FROM KITPROD"));
    ASSERT_EQ(left.size(), 1u);
    // The open list must follow the table once reloaded, going from two rows to one.
    lines->reload();
    EXPECT_EQ(lines->rowCount(), 1);
}

TEST_F(TabelaFixture, CompanyRowIsUpdatedInPlace)
{
    RegisterTable& empresa = tabela.table(QStringLiteral("TabEmpresa"));
    // EMPRESA holds one row, which onlyRow and saveOnlyRow reach without a key.
    const auto before = empresa.onlyRow();
    ASSERT_TRUE(before);
    fb::Row r = *before;
    r.set(QStringLiteral("TELEFONE"), QStringLiteral("(11) 5555-0101"));
    empresa.saveOnlyRow(changedColumns(*before, r));
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*), MAX(TELEFONE) FROM EMPRESA")).front().at(1).toString(),
              QStringLiteral("(11) 5555-0101"));
    // Still one row: saving updated the existing one and did not add another.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).front().at(0).toInt(), 1);
    EXPECT_THROW(empresa.remove(0), fb::Error);
}

TEST_F(TabelaFixture, UnknownDatasetIsAnError)
{
    EXPECT_THROW(tabela.table(QStringLiteral("TabNada")), fb::Error);
}

TEST(NotaNua, RunningPartOfTheSaleNumber)
{
    // The length of caixa is cut from the front of nota and the rest is read as a number. "30012"
    // with "3" leaves "0012", which is 12. The last case leaves fifteen digits, of which the first
    // twelve count.
    const struct {
        const char* nota;
        const char* caixa;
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
        EXPECT_EQ(TTabela::NotaNua(QString::fromLatin1(c.nota), QString::fromLatin1(c.caixa)), c.expected) << c.nota;
}

TEST_F(TabelaFixture, PurchaseLineTotalAndLookups)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO) VALUES (1, '000007', 'Parafuso', 0.35)"));
    db.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'Ferragens Sul')"));
    // The line has its own cost, 0.335, unlike the product's 0.35. Three times 0.335 is 1.005,
    // which gives 1.01; rounding the cost to 0.34 first would give 1.02, and the product's cost
    // would give 1.05.
    db.execute(QStringLiteral("INSERT INTO COMPPED (ID, CODPED, CODIGO, QUANT, CUSTO) VALUES (1, 1, '000007', 3, 0.335)"));
    const auto line = db.query(QStringLiteral("SELECT * FROM COMPPED")).front();
    EXPECT_EQ(TTabela::pedCompTotal(line), *Currency::parse("1,01")); // 1,005 rounded half away from zero
    EXPECT_EQ(tabela.productName(QStringLiteral("000007")), QStringLiteral("Parafuso"));
    EXPECT_EQ(tabela.productCost(QStringLiteral("000007")), *Currency::parse("0,35"));
    EXPECT_EQ(tabela.supplierName(3), QStringLiteral("Ferragens Sul"));
    // An unknown code gives an empty name and no exception.
    EXPECT_EQ(tabela.productName(QStringLiteral("999999")), QString());
}

} // namespace

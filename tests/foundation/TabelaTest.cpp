#include "foundation/UnitTabela.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class TabelaFixture : public ::testing::Test {
protected:
    TabelaFixture() : db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb"))))), tabela(db) {}

    qint64 generatorValue(const QString& gen)
    {
        return db.query(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gen)).front().at(0).toLongLong();
    }

    TempDir dir;
    fb::Connection db;
    TTabela tabela;
};

TEST_F(TabelaFixture, InsertTakesTheNextKeyOfTheTablesOwnGenerator)
{
    const struct {
        const char* dataset;
        const char* generator;
    } cases[] = {
        {"TabProd", "PRODUTO"},   {"TabCliente", "CLIENTES"}, {"TabDespesas", "DESPESAS"},
        {"TabPedComp", "PEDCOMP"}, {"TabVales", "VALES"},      {"TabTipBaixa", "TIPBAIXA"},
    };
    for (const auto& c : cases) {
        TableDataset& set = tabela.dataset(QString::fromLatin1(c.dataset));
        const qint64 before = generatorValue(QString::fromLatin1(c.generator));
        const fb::Row first = set.insert();
        const fb::Row second = set.insert();
        EXPECT_EQ(first[QStringLiteral("ID")].toLongLong(), before + 1) << c.dataset;
        EXPECT_EQ(second[QStringLiteral("ID")].toLongLong(), before + 2) << c.dataset;
        EXPECT_TRUE(!first.has(QStringLiteral("CODIGO")) || first[QStringLiteral("CODIGO")].isNull());
    }
}

TEST_F(TabelaFixture, PostWritesAtOnceAndACancelledInsertLeavesAGap)
{
    TableDataset& prod = tabela.dataset(QStringLiteral("tabprod"));
    prod.open();
    fb::Row cancelled = prod.insert(); // never posted
    fb::Row row = prod.insert();
    row.set(QStringLiteral("CODIGO"), QStringLiteral("000010"));
    row.set(QStringLiteral("NOME"), QStringLiteral("Café torrado"));
    row.set(QStringLiteral("VALOR"), *Currency::parse("18,90"));
    prod.post(row);

    ASSERT_EQ(prod.rows().size(), 1u);
    EXPECT_EQ(prod.rows()[0][QStringLiteral("ID")].toLongLong(), cancelled[QStringLiteral("ID")].toLongLong() + 1);

    // Another connection sees it: the post was committed.
    fb::Connection other(db.settings());
    const auto stored = other.query(QStringLiteral("SELECT NOME, VALOR FROM PRODUTOS"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][QStringLiteral("NOME")].toString(), QStringLiteral("Café torrado"));
    EXPECT_EQ(stored[0][QStringLiteral("VALOR")].toCurrency(), *Currency::parse("18,90"));

    fb::Row edit = prod.rows()[0];
    edit.set(QStringLiteral("VALOR"), *Currency::parse("19,50"));
    prod.post(edit);
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*), MAX(VALOR) FROM PRODUTOS")).front().at(1).toCurrency(),
              *Currency::parse("19,50"));
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).front().at(0).toInt(), 1);
}

TEST_F(TabelaFixture, DeleteRemovesTheRowAtOnce)
{
    TableDataset& kit = tabela.dataset(QStringLiteral("TabKitProd"));
    kit.open();
    for (const char* code : {"000001", "000002"}) {
        fb::Row r = kit.insert();
        r.set(QStringLiteral("CODIGO"), QStringLiteral("K1"));
        r.set(QStringLiteral("CODPROD"), QString::fromLatin1(code));
        kit.post(r);
    }
    kit.remove(kit.rows()[0]);
    fb::Connection other(db.settings());
    const auto left = other.query(QStringLiteral("SELECT CODPROD FROM KITPROD"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(kit.rows().size(), 1u);
}

TEST_F(TabelaFixture, CompanyRowIsUpdatedInPlace)
{
    TableDataset& empresa = tabela.dataset(QStringLiteral("TabEmpresa"));
    empresa.open();
    ASSERT_EQ(empresa.rows().size(), 1u);
    fb::Row r = empresa.rows()[0];
    r.set(QStringLiteral("TELEFONE"), QStringLiteral("(11) 5555-0101"));
    empresa.post(r);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*), MAX(TELEFONE) FROM EMPRESA")).front().at(1).toString(),
              QStringLiteral("(11) 5555-0101"));
    EXPECT_THROW(empresa.remove(r), fb::Error);
}

TEST_F(TabelaFixture, UnknownDatasetIsAnError)
{
    EXPECT_THROW(tabela.dataset(QStringLiteral("TabNada")), fb::Error);
}

TEST(NotaNua, RunningPartOfTheSaleNumber)
{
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
    db.execute(QStringLiteral("INSERT INTO COMPPED (ID, CODPED, CODIGO, QUANT, CUSTO) VALUES (1, 1, '000007', 3, 0.335)"));
    const auto line = db.query(QStringLiteral("SELECT * FROM COMPPED")).front();
    EXPECT_EQ(TTabela::pedCompTotal(line), *Currency::parse("1,01")); // 1,005 rounded half away from zero
    EXPECT_EQ(tabela.productName(QStringLiteral("000007")), QStringLiteral("Parafuso"));
    EXPECT_EQ(tabela.productCost(QStringLiteral("000007")), *Currency::parse("0,35"));
    EXPECT_EQ(tabela.supplierName(3), QStringLiteral("Ferragens Sul"));
    EXPECT_EQ(tabela.productName(QStringLiteral("999999")), QString());
}

} // namespace

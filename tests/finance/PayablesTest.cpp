#include "finance/Payables.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace testing_support;

namespace {

const QDate kDay{2026, 12, 10};

class Payables : public StoreTest {
protected:
    QStringList rows(const QString& sql) { return rowsOf(main, sql); }
    QStringList titles()
    {
        return rows(QStringLiteral("SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, BAIXA, JUROS, "
                                   "TIPO, IMPRESSO, NFISCAL, TOTAL, BANCO, OBS FROM PAGARQ ORDER BY ID"));
    }
    QStringList entries()
    {
        return rows(QStringLiteral("SELECT ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC "
                                   "ORDER BY ID"));
    }

    static payables::InvoiceTitle title(const char* number, const QDate& due, const char* value)
    {
        return {.duplicata = QString::fromLatin1(number),
                .supplier = 7,
                .supplierName = QStringLiteral("DISTRIBUIDORA DE PAPEIS E CANETAS NORTE"),
                .emissao = kDay,
                .vencimento = due,
                .valor = money(value)};
    }
};

// The rows an invoice's titles have always been posted as: the title under
// the PAGARQ generator with the supplier's name cut to its 30 characters, and
// its debit entry under the PAGFIC generator on the invoice's date; both
// visible to others only when the caller commits.
TEST_F(Payables, AnInvoicesTitlesAreWrittenInTheCallersTransaction)
{
    main.execute(QStringLiteral("SET GENERATOR PAGARQ TO 40"));
    main.execute(QStringLiteral("SET GENERATOR PAGFIC TO 70"));
    fb::Connection other(main.settings());
    main.inTransaction([&](fb::Transaction& t) {
        payables::insertInvoiceTitle(t, title("T-1", QDate(2027, 1, 10), "50,00"));
        payables::insertInvoiceTitle(t, title("T-2", QDate(2027, 2, 10), "65,43"));
        EXPECT_TRUE(payables::titleTaken(t, QStringLiteral("T-2")));
        EXPECT_FALSE(payables::titleTaken(other, QStringLiteral("T-2"))) << "seen before the caller committed";
    });

    const QString name = QStringLiteral("DISTRIBUIDORA DE PAPEIS E CANE");
    EXPECT_EQ(titles(), QStringList({QStringLiteral("41|T-1|7|%1|2026-12-10|2027-01-10|50.0000|-|-|-|-|-|-|-|-").arg(name),
                                     QStringLiteral("42|T-2|7|%1|2026-12-10|2027-02-10|65.4300|-|-|-|-|-|-|-|-").arg(name)}));
    EXPECT_EQ(entries(), QStringList({QStringLiteral("71|T-1|-|2026-12-10|2027-01-10|50.0000|D|-"),
                                      QStringLiteral("72|T-2|-|2026-12-10|2027-02-10|65.4300|D|-")}));
    EXPECT_TRUE(payables::titleTaken(other, QStringLiteral("T-2")));
    EXPECT_FALSE(payables::titleTaken(other, QStringLiteral("T-3")));
}

// A posting that fails takes its titles back with it, whether the caller or
// the module's own last write failed.
TEST_F(Payables, TitlesGoWithTheCallersRollback)
{
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    const struct {
        const char* fault; // nothing: the caller fails after its titles
    } cases[] = {
        {nullptr},
        // The second title's entry, the last write of the module.
        {"CREATE TRIGGER TESTE_FALHA FOR PAGFIC BEFORE INSERT AS BEGIN IF (NEW.DUPLICATA = 'T-2') THEN "
         "EXCEPTION TESTE_FALHA; END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault ? c.fault : "the caller fails");
        if (c.fault)
            main.execute(QString::fromLatin1(c.fault));
        EXPECT_ANY_THROW(main.inTransaction([&](fb::Transaction& t) {
            payables::insertInvoiceTitle(t, title("T-1", QDate(2027, 1, 10), "50,00"));
            payables::insertInvoiceTitle(t, title("T-2", QDate(2027, 2, 10), "65,00"));
            throw std::runtime_error("the posting failed after its titles");
        }));
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(entries().isEmpty());
        EXPECT_FALSE(payables::titleTaken(main, QStringLiteral("T-1")));
        if (c.fault) {
            main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
            main.clearStatementCache();
        }
    }
}

} // namespace

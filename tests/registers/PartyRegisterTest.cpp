/*
 * Tests the register of customers and suppliers at two levels. The PartyChecks tests hand
 * in-memory records and stubbed look-ups to check(); the PartyStore tests save, number, delete and
 * add up against a store database and read the tables back with SQL. A record starts from fresh(),
 * has a few fields overwritten, and comes back from check or save as a refusal text or as the
 * record stored. Two tests open a second connection to the same database to play another terminal,
 * and there the order of reads and writes is the point of the test.
 */
#include "pos/SaleWriter.h"
#include "registers/PartyRegister.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;
using partyregister::Record;

namespace {

// Handed to the code under test as the current day, so the birth-date limit and the filled-in
// CADASTRO do not depend on the clock.
const QDate kToday(2026, 3, 14);

// The defaults, type F and no CPF/CNPJ, pass the checks, so a test names only the field it wants
// to break.
Record row(int code, const QString& name, const QString& type = QStringLiteral("F"), const QString& cnpj = {})
{
    Record r = partyregister::fresh(partyregister::customers(), code, kToday);
    r.values[QStringLiteral("NOME")] = name;
    r.values[QStringLiteral("TIPOFISJUR")] = type;
    r.values[QStringLiteral("CNPJ")] = cnpj;
    return r;
}

// Code, name and type all pass, which leaves the birth date alone to decide the outcome.
Record bornOn(const QDate& day)
{
    Record r = row(5, QStringLiteral("ANA"));
    r.values[QStringLiteral("NASC")] = day;
    return r;
}

// Look-ups that answer as a store holding code 7 and CPF/CNPJ "111" would.
partyregister::Lookups storeWithSevenAnd111()
{
    // The second argument is ignored, so code 7 is taken whichever record asks. The CPF/CNPJ is
    // compared exactly: " 111 " is found only because check() trims it before asking.
    return {[](int code, qint64) { return code == 7; }, [](const QString& cnpj, qint64) { return cnpj == "111"; }};
}

// Several rows break more than one rule, and the refusal returned shows which rule comes first: -2
// without a name is refused for the code, 7 with type Q for the type, 7 with 111 for the code in
// use. The birth date's place in that order is not pinned, since its row breaks nothing else.
TEST(PartyChecks, ACustomerIsCheckedInTheRegistersOrderAndStoredNormalised)
{
    struct Case {
        const char* what;
        Record row;
        const char* refusal;
        // Field the refusal is about; empty, like the refusal, when the row is accepted.
        const char* field;
    } cases[] = {
        {"code 0", row(0, QStringLiteral("ANA")), "Informe um código válido para o cliente.", "CODIGO"},
        {"code before name", row(-2, QString()), "Informe um código válido para o cliente.", "CODIGO"},
        {"blank name", row(5, QStringLiteral("   ")), "Informe o nome do cliente.", "NOME"},
        {"name before type", row(5, QString(), QStringLiteral("X")), "Informe o nome do cliente.", "NOME"},
        {"type X", row(5, QStringLiteral("ANA"), QStringLiteral("X")),
         "Informe F para pessoa física ou J para pessoa jurídica.", "TIPOFISJUR"},
        {"type empty", row(5, QStringLiteral("ANA"), QString()),
         "Informe F para pessoa física ou J para pessoa jurídica.", "TIPOFISJUR"},
        {"type before code in use", row(7, QStringLiteral("ANA"), QStringLiteral("Q")),
         "Informe F para pessoa física ou J para pessoa jurídica.", "TIPOFISJUR"},
        {"code in use", row(7, QStringLiteral("ANA"), QStringLiteral("F"), QStringLiteral("111")),
         "O código 7 já pertence a outro cliente.", "CODIGO"},
        {"CPF/CNPJ in use, blanks around", row(5, QStringLiteral("ANA"), QStringLiteral("F"), QStringLiteral(" 111 ")),
         "Este CPF/CNPJ já pertence a outro cliente.", "CNPJ"},
        {"born after today", bornOn(QDate(2085, 3, 15)), "A data de Fundação/Nascimento não pode ser posterior a hoje.",
         "NASC"},
        {"born today", bornOn(kToday), "", ""},
        {"accepted", row(5, QStringLiteral(" ana maria "), QStringLiteral(" j "), QStringLiteral(" ab-12 ")), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const partyregister::Checked out =
            partyregister::check(partyregister::customers(), c.row, storeWithSevenAnd111(), kToday);
        EXPECT_EQ(out.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(out.field, QString::fromLatin1(c.field));
    }
    // The last row of the table again, now for the values to be stored: the blanks around go,
    // letters become capitals, and the hyphen of "ab-12" stays.
    Record accepted = row(5, QStringLiteral(" ana maria "), QStringLiteral(" j "), QStringLiteral(" ab-12 "));
    // Null replaces whatever fresh() put here, so the date expected below can only come from
    // check().
    accepted.values[QStringLiteral("CADASTRO")] = fb::Value::null();
    const Record stored = partyregister::check(partyregister::customers(), accepted, storeWithSevenAnd111(), kToday).stored;
    EXPECT_EQ(stored.text(QStringLiteral("NOME")), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(stored.text(QStringLiteral("TIPOFISJUR")), QStringLiteral("J"));
    EXPECT_EQ(stored.text(QStringLiteral("CNPJ")), QStringLiteral("AB-12"));
    EXPECT_EQ(stored.values.value(QStringLiteral("CADASTRO")).toDate(), kToday);
}

TEST(PartyChecks, ASupplierHasNoPersonTypeAndKeepsItsEmailInLowerCase)
{
    // Sets no TIPOFISJUR, which a customer could not leave empty; supplier 8 is accepted all the
    // same.
    const auto supplier = [](int code, const char* name, const char* cnpj) {
        Record r = partyregister::fresh(partyregister::suppliers(), code, kToday);
        r.values[QStringLiteral("NOME")] = QString::fromUtf8(name);
        r.values[QStringLiteral("CNPJ")] = QString::fromUtf8(cnpj);
        // Blanks at both ends and mixed case show the trimming and the lower-casing at once, while
        // the name beside it goes to capitals.
        r.values[QStringLiteral("EMAIL")] = QStringLiteral("  Vendas@ACME.com.BR ");
        return r;
    };
    // Each row mends the fault the row before was refused for: code 0, then the missing name, then
    // code 7, then 111. The refusals therefore follow the order of the checks.
    struct Case {
        Record row;
        const char* refusal;
    } cases[] = {
        {supplier(0, "", "111"), "Informe um código válido para o fornecedor."},
        {supplier(7, "", "111"), "Informe o nome do fornecedor."},
        {supplier(7, "ACME", "111"), "O código 7 já pertence a outro fornecedor."},
        {supplier(8, "ACME", "111"), "Este CPF/CNPJ já pertence a outro fornecedor."},
        {supplier(8, "acme", "222"), ""},
    };
    for (const Case& c : cases) {
        const partyregister::Checked out =
            partyregister::check(partyregister::suppliers(), c.row, storeWithSevenAnd111(), kToday);
        EXPECT_EQ(out.refusal, QString::fromUtf8(c.refusal)) << c.row.code();
    }
    const Record stored =
        partyregister::check(partyregister::suppliers(), supplier(8, "acme", "222"), storeWithSevenAnd111(), kToday).stored;
    EXPECT_EQ(stored.text(QStringLiteral("EMAIL")), QStringLiteral("vendas@acme.com.br"));
    EXPECT_EQ(stored.text(QStringLiteral("NOME")), QStringLiteral("ACME"));
}

// Counts in these tests include customer 1, who is in the store before a test adds anyone.
class PartyStore : public StoreTest {
protected:
    const partyregister::Kind& customers = partyregister::customers();

    // The empty record stands where an edit passes the customer as it was shown, so r is saved as
    // a new one. With the default origin a code in use is refused, not moved.
    partyregister::SaveResult saveNew(fb::Connection& db, const Record& r,
                                      partyregister::CodeOrigin origin = partyregister::CodeOrigin::Typed)
    {
        return partyregister::save(db, customers, {}, r, origin, kToday);
    }
    // Reads the first row without testing that there is one: a COUNT suits it in any case, a
    // SELECT ID only when the row is known to exist.
    qint64 scalar(const QString& sql, const fb::Params& params = {})
    {
        return main.queryFirst(sql, params)->at(0).toLongLong();
    }
};

// A CPF/CNPJ is compared trimmed and upper-cased, its punctuation included;
// any number of customers may have none.
TEST_F(PartyStore, ACpfCnpjIsUniqueAmongTheGivenOnesTrimmedAndUpperCased)
{
    ASSERT_TRUE(saveNew(main, row(2, QStringLiteral("ANA"), QStringLiteral("F"), QStringLiteral("123.456.789-00"))).saved());
    // Stored from lower case, so the refusal of "AB.1" below shows that case makes no difference.
    ASSERT_TRUE(saveNew(main, row(3, QStringLiteral("BIA"), QStringLiteral("F"), QStringLiteral("ab.1"))).saved());
    struct Case {
        const char* cnpj;
        bool refused;
    } cases[] = {
        {"  123.456.789-00  ", true},
        {"12345678900", false},
        {"AB.1", true},
        {"", false},
        {"   ", false},
    };
    // Raised before each use, so the attempts take codes 11 to 15. A refused one uses up its code
    // too, which keeps "code in use" from ever being the reason.
    int code = 10;
    for (const Case& c : cases) {
        const partyregister::SaveResult r =
            saveNew(main, row(++code, QStringLiteral("CLIENTE"), QStringLiteral("F"), QString::fromUtf8(c.cnpj)));
        EXPECT_EQ(r.refusal, c.refused ? QStringLiteral("Este CPF/CNPJ já pertence a outro cliente.") : QString())
            << c.cnpj;
    }
    // Codes 14 and 15, the empty and the blank one. NULLIF over TRIM counts null, empty and blank
    // alike, so the test does not fix which of them is stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO > 10 AND NULLIF(TRIM(CNPJ), '') IS NULL")), 2);
    // The same test as the field's, against the customer's own row.
    const qint64 ana = scalar(QStringLiteral("SELECT ID FROM CLIENTES WHERE CODIGO = 2"));
    // The last argument is the ID, not the code, of the row left out of the search: with Ana's own
    // the number is free, with 0 her row counts and it is taken.
    EXPECT_FALSE(partyregister::cnpjTaken(main, customers, QStringLiteral("123.456.789-00"), ana));
    EXPECT_TRUE(partyregister::cnpjTaken(main, customers, QStringLiteral("123.456.789-00"), 0));
}

// Two terminals press "Novo cliente" at the same time: both are offered the same
// code, and both customers are stored, under different codes.
TEST_F(PartyStore, TwoTerminalsCreatingACustomerAtOnceStoreTwoCodes)
{
    customer({.id = 2, .code = 41}); // beside customer 1, the walk-in customer of every new store
    fb::Connection other(settingsFor(mainPath()));
    // Both codes are read before either customer is saved. nextCode reserves nothing, so each
    // connection gets 41 + 1; a save in between would remove the collision.
    const int mine = partyregister::nextCode(main, customers);
    const int theirs = partyregister::nextCode(other, customers);
    ASSERT_EQ(mine, 42);
    ASSERT_EQ(theirs, 42);
    const auto first = saveNew(other, row(theirs, QStringLiteral("BIA")), partyregister::CodeOrigin::Proposed);
    // Code 42 is Bia's by now. Because it was only proposed, the save moves on to 43 and reports
    // that in stored.code().
    const auto second = saveNew(main, row(mine, QStringLiteral("ANA")), partyregister::CodeOrigin::Proposed);
    ASSERT_TRUE(first.saved()) << first.refusal.toStdString();
    ASSERT_TRUE(second.saved()) << second.refusal.toStdString();
    EXPECT_EQ(first.stored.code(), 42);
    EXPECT_EQ(second.stored.code(), 43);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT CODIGO) FROM CLIENTES")), 4);

    // A code the user typed is not moved: it is refused.
    const auto typed = saveNew(main, row(42, QStringLiteral("CAIO")));
    EXPECT_EQ(typed.refusal, QStringLiteral("O código 42 já pertence a outro cliente."));
    // Still customer 1 and codes 41, 42 and 43: the refused save left no row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 4);
}

// While the register shows a customer a sale adds points and the last purchase;
// the register's save writes its own fields only.
TEST_F(PartyStore, ASaveKeepsWhatASaleWroteMeanwhileAndTheColumnsTheFormDoesNotShow)
{
    customer({.id = 2, .code = 7, .name = QStringLiteral("ANA"), .points = 10.0});
    // FILMAE plays the column the form does not show. TIPOFISJUR gets a valid F so that the save
    // is not refused over the person type.
    main.execute(QStringLiteral("UPDATE CLIENTES SET FILMAE = 'MARIA', TIPOFISJUR = 'F' WHERE CODIGO = 7"));
    // Must be read before the sale: it then still holds 10 points when it is saved. Read later, it
    // would be up to date and the test would prove nothing.
    const std::optional<Record> shown = partyregister::byCode(main, customers, 7);
    ASSERT_TRUE(shown);

    // With this setting the sale below adds 5 points.
    main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
    fb::Connection till(settingsFor(mainPath()));
    till.inTransaction([](fb::Transaction& t) {
        pos::addLoyaltyPoints(t, 7, Currency::fromScaled(50, 0));
        pos::setLastPurchase(t, 7, QDate(2026, 3, 13));
    });

    Record edited = *shown;
    edited.values[QStringLiteral("FONE")] = QStringLiteral("3333-4444");
    // Passing the record as shown makes this an edit of customer 7, whose own code is then no
    // clash.
    const auto r = partyregister::save(main, customers, *shown, edited, partyregister::CodeOrigin::Typed, kToday);
    ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
    const auto stored = main.queryFirst(
        QStringLiteral("SELECT PONTOS, ULTCOMPRA, FILMAE, FONE FROM CLIENTES WHERE CODIGO = 7"));
    // 10 at the start plus 5 from the sale; writing back the points in the stale record would give
    // 10 again.
    EXPECT_EQ(stored->at(0).toDouble(), 15.0);
    EXPECT_EQ(stored->at(1).toDate(), QDate(2026, 3, 13));
    EXPECT_EQ(stored->at(2).toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(stored->at(3).toString(), QStringLiteral("3333-4444"));
}

TEST_F(PartyStore, TheWalkInCustomerCannotBeDeletedAndAnotherIsDeletedWithNothingElse)
{
    customer({.id = 2, .code = 2}); // customer 1 comes with every new store
    // Customer 2 has a title on file. It neither blocks the deletion nor goes with the customer.
    main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, VALOR) VALUES (1, 2, 10)"));
    // remove() answers with the refusal text; an empty string means the customer was deleted.
    EXPECT_EQ(partyregister::remove(main, customers, *partyregister::byCode(main, customers, 1)),
              QStringLiteral("O cliente Consumidor não pode ser excluído."));
    EXPECT_EQ(partyregister::remove(main, customers, *partyregister::byCode(main, customers, 2)), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE CODIGO = 2")), 1);
}

TEST_F(PartyStore, TheBalanceAddsOpenTitlesAndSubtractsSettledRowsWithoutDueDate)
{
    customer({.id = 2, .code = 5});
    // A customer without any rows has a balance of zero.
    EXPECT_EQ(partyregister::balance(main, 5), Currency());
    // An empty due or settled text is stored as NULL, which is what sets the kinds of row apart.
    // The value is written with a decimal comma and must parse, since the result is dereferenced
    // untested.
    const auto receivable = [this](int id, int code, const char* value, const char* due, const char* settled) {
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, VALOR, VENCIMENTO, BAIXA) VALUES (:I, :C, :V, :D, :B)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), code},
                      {QStringLiteral("V"), *Currency::parse(QString::fromLatin1(value))},
                      {QStringLiteral("D"), *due ? fb::Value(QDate::fromString(QString::fromLatin1(due), Qt::ISODate))
                                                 : fb::Value::null()},
                      {QStringLiteral("B"), *settled ? fb::Value(QDate::fromString(QString::fromLatin1(settled), Qt::ISODate))
                                                     : fb::Value::null()}});
    };
    receivable(1, 5, "100,00", "2026-04-01", "");
    receivable(2, 5, "50,00", "", "");
    receivable(3, 5, "30,00", "", "2026-03-01");
    receivable(4, 5, "999,99", "2026-02-01", "2026-02-01"); // settled with a due date: not counted
    receivable(5, 6, "77,00", "2026-04-01", "");            // another customer's
    // 100 + 50 for the open titles, with or without a due date, less 30 for the settled row
    // without one. Counting 999,99 or 77,00 by mistake would show at once.
    EXPECT_EQ(partyregister::balance(main, 5), *Currency::parse(QStringLiteral("120,00")));
}

} // namespace

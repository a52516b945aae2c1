/*
 * Tests the module that writes payable titles to PAGARQ and their ledger entries to PAGFIC,
 * comparing whole rows of both tables after an operation. Titles enter in two ways: from an
 * invoice, inside a transaction the caller owns, or from the payable window, through calls that
 * report an outcome. Triggers that raise an exception, and a second connection, show what is
 * rolled back and what others can see. The later tests cover deletion, saving of changed columns
 * and the searches.
 */
#include "finance/Payables.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace testing_support;

namespace {

// Issue date shared by the invoice titles and the window's title, and so also the date of their
// debit entries.
const QDate kDay{2026, 12, 10};

class Payables : public StoreTest {
protected:
    QStringList rows(const QString& sql) { return rowsOf(main, sql); }
    // Lists the columns nobody filled as well, so a write to one of them would break the
    // comparison. A null shows as "-".
    QStringList titles()
    {
        return rows(QStringLiteral("SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, BAIXA, JUROS, "
                                   "TIPO, IMPRESSO, NFISCAL, TOTAL, BANCO, OBS FROM PAGARQ ORDER BY ID"));
    }
    // ID order is the order of writing, since IDs come from a rising generator; a debit therefore
    // stands before the credit that follows it.
    QStringList entries()
    {
        return rows(QStringLiteral("SELECT ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC "
                                   "ORDER BY ID"));
    }

    // The supplier name is 39 characters long on purpose, to go past the 30 that are stored.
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
    // Fixing the generators makes the IDs predictable: the next value after 40 is 41, and after 70
    // it is 71.
    main.execute(QStringLiteral("SET GENERATOR PAGARQ TO 40"));
    main.execute(QStringLiteral("SET GENERATOR PAGFIC TO 70"));
    // A second connection to the same database, used to see what another user would see before and
    // after the commit.
    fb::Connection other(main.settings());
    main.inTransaction([&](fb::Transaction& t) {
        payables::insertInvoiceTitle(t, title("T-1", QDate(2027, 1, 10), "50,00"));
        payables::insertInvoiceTitle(t, title("T-2", QDate(2027, 2, 10), "65,43"));
        // The check made inside the transaction already finds the new number, so a caller can
        // notice a number repeated within one posting.
        EXPECT_TRUE(payables::titleTaken(t, QStringLiteral("T-2")));
        EXPECT_FALSE(payables::titleTaken(other, QStringLiteral("T-2"))) << "seen before the caller committed";
    });

    const QString name = QStringLiteral("DISTRIBUIDORA DE PAPEIS E CANE");
    EXPECT_EQ(titles(), QStringList({QStringLiteral("41|T-1|7|%1|2026-12-10|2027-01-10|50.0000|-|-|-|-|-|-|-|-").arg(name),
                                     QStringLiteral("42|T-2|7|%1|2026-12-10|2027-02-10|65.4300|-|-|-|-|-|-|-|-").arg(name)}));
    // The entry's CODIGO is null although the title has supplier 7. Deletion has to allow for
    // this, as a later test shows.
    EXPECT_EQ(entries(), QStringList({QStringLiteral("71|T-1|-|2026-12-10|2027-01-10|50.0000|D|-"),
                                      QStringLiteral("72|T-2|-|2026-12-10|2027-02-10|65.4300|D|-")}));
    EXPECT_TRUE(payables::titleTaken(other, QStringLiteral("T-2")));
    EXPECT_FALSE(payables::titleTaken(other, QStringLiteral("T-3")));
}

// A posting that fails takes its titles back with it, whether the caller or
// the module's own last write failed.
TEST_F(Payables, TitlesGoWithTheCallersRollback)
{
    // Must be created before the trigger that raises it. It stays for both cases, while the
    // trigger is made and dropped inside the loop.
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
        // In the first case the throw at the end of the lambda ends the transaction. In the second
        // the trigger fires earlier, at the entry of T-2, when both titles and the first entry are
        // already written.
        EXPECT_ANY_THROW(main.inTransaction([&](fb::Transaction& t) {
            payables::insertInvoiceTitle(t, title("T-1", QDate(2027, 1, 10), "50,00"));
            payables::insertInvoiceTitle(t, title("T-2", QDate(2027, 2, 10), "65,00"));
            throw std::runtime_error("the posting failed after its titles");
        }));
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(entries().isEmpty());
        EXPECT_FALSE(payables::titleTaken(main, QStringLiteral("T-1")));
        if (c.fault) {
            // With the trigger gone, the statements prepared while it existed are discarded from
            // the cache too.
            main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
            main.clearStatementCache();
        }
    }
}

// The title the payable window writes: supplier 7, issued 10/12/2026, due
// in January, 120,00 with 3,50 of interest.
payables::Columns windowTitle()
{
    // Fields left unset are not written, so the row keeps nulls there; the settlement date is
    // among the columns still null after a creation.
    payables::Columns c;
    c.codigo = 7;
    c.nome = QStringLiteral("ACME");
    c.emissao = kDay;
    c.vencimento = QDate(2027, 1, 10);
    c.valor = money("120,00");
    c.juros = money("3,50");
    c.tipo = 2;
    c.banco = QStringLiteral("ITAU");
    c.obs = QStringLiteral("ALUGUEL");
    return c;
}

// A creation is the title and its "D" entry on the issue date; a settlement
// sets BAIXA and adds one "C" entry on that date with the value and interest;
// a second settlement writes nothing; reopening keeps the "C" entry.
TEST_F(Payables, ATitleIsCreatedSettledOnceAndReopenedWithItsLedgerKept)
{
    std::int64_t id = 0;
    // The new title's ID comes back through the last argument, which may be left out, as the
    // repeated creation at the end does.
    ASSERT_EQ(payables::createTitle(main, QStringLiteral("NF-77/1"), windowTitle(), &id), payables::Outcome::Done);
    EXPECT_EQ(titles(), QStringList({QStringLiteral("%1|NF-77/1|7|ACME|2026-12-10|2027-01-10|120.0000|-|3.5000|2|-|-|-|"
                                                    "ITAU|ALUGUEL").arg(id)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC")),
              QStringList({QStringLiteral("NF-77/1|7|2026-12-10|2027-01-10|120.0000|D|3.5000")}));

    const QDate paid(2027, 1, 8);
    // The empty Columns means that the settlement changes nothing in the title apart from its
    // date.
    EXPECT_EQ(payables::settleTitle(main, id, {}, paid), payables::Outcome::Done);
    // Tried with the next day's date, so that an overwritten BAIXA would show as 9 January instead
    // of the 8th.
    EXPECT_EQ(payables::settleTitle(main, id, {}, paid.addDays(1)), payables::Outcome::AlreadySettled);
    EXPECT_EQ(rows(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList({QStringLiteral("2027-01-08")}));
    // The credit repeats number, supplier, due date, value and interest of the debit; DATA and DC
    // are what tell the two apart.
    const QStringList ledger{QStringLiteral("NF-77/1|7|2026-12-10|2027-01-10|120.0000|D|3.5000"),
                             QStringLiteral("NF-77/1|7|2027-01-08|2027-01-10|120.0000|C|3.5000")};
    EXPECT_EQ(rows(QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC ORDER BY ID")),
              ledger);

    // Reopening empties BAIXA but adds no entry that would cancel the credit, so the ledger still
    // shows both lines.
    EXPECT_EQ(payables::clearSettlement(main, id), payables::Outcome::Done);
    EXPECT_EQ(rows(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList({QStringLiteral("-")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC ORDER BY ID")),
              ledger);

    // The number counts as taken while a title holds it, whether open, settled or reopened.
    EXPECT_EQ(payables::createTitle(main, QStringLiteral("NF-77/1"), windowTitle()), payables::Outcome::NumberTaken);
    EXPECT_EQ(titles().size(), 1);
}

// A failure at any write of an operation leaves the title and the ledger as
// they were: nothing half-written.
TEST_F(Payables, AFailureAtAnyWriteOfAnOperationLeavesNothingOfIt)
{
    // This title is the standing row that the settlement and the deletion act on; its ID is
    // captured by the cases below.
    std::int64_t id = 0;
    ASSERT_EQ(payables::createTitle(main, QStringLiteral("A-1"), windowTitle(), &id), payables::Outcome::Done);
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    const QStringList titlesBefore = titles();
    const QStringList entriesBefore = entries();
    // The faults are placed in PAGFIC, so a title change in PAGARQ that was kept without its
    // ledger entry would be caught. The settlement also carries a new observation, which must
    // vanish together with the date.
    const struct {
        const char* name;
        const char* trigger;
        // The returned outcome is ignored here, because the operation is expected to throw instead
        // of returning one.
        std::function<void()> operation;
    } cases[] = {
        {"the creation's D entry",
         "CREATE TRIGGER TESTE_FALHA FOR PAGFIC BEFORE INSERT AS BEGIN IF (NEW.DC = 'D') THEN EXCEPTION TESTE_FALHA; END",
         [&] { payables::createTitle(main, QStringLiteral("A-2"), windowTitle()); }},
        {"the settlement's C entry",
         "CREATE TRIGGER TESTE_FALHA FOR PAGFIC BEFORE INSERT AS BEGIN IF (NEW.DC = 'C') THEN EXCEPTION TESTE_FALHA; END",
         [&] {
             payables::Columns changed;
             changed.obs = QStringLiteral("PAGO NO BANCO");
             payables::settleTitle(main, id, changed, QDate(2027, 1, 5));
         }},
        {"the deletion's entries",
         "CREATE TRIGGER TESTE_FALHA FOR PAGFIC BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END",
         [&] { payables::deleteTitle(main, id); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.execute(QString::fromLatin1(c.trigger));
        EXPECT_ANY_THROW(c.operation());
        // Compared with the state taken before the loop, so what one case left behind would also
        // fail the next.
        EXPECT_EQ(titles(), titlesBefore);
        EXPECT_EQ(entries(), entriesBefore);
        // Dropped before the next pass, which creates a trigger of the same name.
        main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
        main.clearStatementCache();
    }
}

// A deletion takes the title and the entries of its number that are the
// title's supplier's or nobody's (an invoice's), whatever the number holds;
// another supplier's entry under the same number stays.
TEST_F(Payables, ADeletionTakesTheTitleAndItsOwnEntries)
{
    // This title's entry has no supplier code, so a deletion that matched on number and supplier 7
    // alone would leave it behind.
    main.inTransaction([&](fb::Transaction& t) {
        payables::insertInvoiceTitle(t, title("4471/2", QDate(2027, 1, 10), "80,00"));
    });
    std::int64_t lettered = 0;
    ASSERT_EQ(payables::createTitle(main, QStringLiteral("ALUG-DEZ"), windowTitle(), &lettered),
              payables::Outcome::Done);
    // Settling adds a credit, so the deletion has two entries of this number to take.
    ASSERT_EQ(payables::settleTitle(main, lettered, {}, QDate(2027, 1, 4)), payables::Outcome::Done);
    // Supplier 9 is neither the title's supplier 7 nor null, which is why this row is the one that
    // remains.
    main.execute(QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DC, VALOR) VALUES (900, 'ALUG-DEZ', 9, 'D', 1)"));

    const auto invoice = payables::titleByNumber(main, QStringLiteral("4471/2"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(payables::deleteTitle(main, invoice->id), payables::Outcome::Done);
    EXPECT_EQ(payables::deleteTitle(main, lettered), payables::Outcome::Done);
    // Deleting a title that no longer exists is reported as Gone and is not an error.
    EXPECT_EQ(payables::deleteTitle(main, lettered), payables::Outcome::Gone);

    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, DUPLICATA, CODIGO FROM PAGFIC")),
              QStringList({QStringLiteral("900|ALUG-DEZ|9")}));
}

// Saving writes only what the screen changed: another terminal's change to
// the observation, made after this screen read the title, survives a change
// of the value here.
TEST_F(Payables, ASaveWritesOnlyTheColumnsTheScreenChanged)
{
    std::int64_t id = 0;
    ASSERT_EQ(payables::createTitle(main, QStringLiteral("B-1"), windowTitle(), &id), payables::Outcome::Done);
    // The title as the screen read it; the comparison further down is made against this copy, not
    // against the current row.
    const auto shown = payables::titleById(main, id);
    ASSERT_TRUE(shown);
    fb::Connection other(main.settings());
    // Made after the read, so the copy in hand now holds an outdated observation.
    other.execute(QStringLiteral("UPDATE PAGARQ SET OBS = 'OUTRO TERMINAL' WHERE ID = :ID"), {{QStringLiteral("ID"), id}});

    payables::Columns screen = windowTitle();
    screen.valor = money("130,00");
    // Only the value differs, 120,00 against 130,00. The observation on the screen equals the one
    // that was read, so it stays unset and the other terminal's text is not overwritten.
    const payables::Columns changed = payables::changedColumns(*shown, screen);
    EXPECT_EQ(changed.valor, money("130,00"));
    EXPECT_FALSE(changed.obs || changed.nome || changed.codigo || changed.juros || changed.emissao || changed.banco);
    EXPECT_EQ(payables::saveTitle(main, id, changed), payables::Outcome::Done);
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR, OBS, NOME, JUROS FROM PAGARQ")),
              QStringList({QStringLiteral("130.0000|OUTRO TERMINAL|ACME|3.5000")}));
}

// The title search: each kind with each status, in issue-date order; a name
// part; a typed % taken literally. The observation search: a quote typed,
// and titles never given an observation left out.
TEST_F(Payables, SearchesFindByKindStatusAndTextTakenLiterally)
{
    // The ASSERTs in this lambda leave the lambda and not the test, so a failed creation is
    // recorded and the remaining calls still run.
    const auto add = [&](const char* number, int supplier, const char* name, QDate issued, bool paid,
                         const char* obs) {
        payables::Columns c;
        c.codigo = supplier;
        c.nome = QString::fromLatin1(name);
        c.emissao = issued;
        c.valor = money("10,00");
        // An empty string still sets the observation, which is different from a title whose
        // observation was never set.
        if (obs)
            c.obs = QString::fromUtf8(obs);
        std::int64_t id = 0;
        ASSERT_EQ(payables::createTitle(main, QString::fromLatin1(number), c, &id), payables::Outcome::Done);
        if (paid) {
            ASSERT_EQ(payables::settleTitle(main, id, {}, issued.addDays(5)), payables::Outcome::Done);
        }
    };
    add("X-3", 7, "ACME PAPEIS", QDate(2026, 12, 3), false, "D'AVILA 10%");
    add("X-1", 7, "ACME PAPEIS", QDate(2026, 12, 1), true, "");
    add("Y-2", 8, "BETA TINTAS", QDate(2026, 12, 2), false, "ENTREGA 1005");
    // Comes in through the invoice path and so has a null observation. Being issued on 10
    // December, it is last in issue-date order.
    main.inTransaction([&](fb::Transaction& t) { payables::insertInvoiceTitle(t, title("X-0", kDay, "5,00")); });

    // Joins the numbers in the order found, so one string checks both the selection and the order.
    const auto numbers = [](const std::vector<payables::Title>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r.duplicata;
        return out.join(u',');
    };
    using S = payables::SearchStatus;
    // "papeis" finds names stored in capitals, and "E CANE" matches the very end of the name as
    // cut to 30 characters. The last two texts are LIKE wildcards: taken as such, "%" would find
    // every title, while literally no number contains it.
    const struct {
        payables::SearchBy by;
        const char* text;
        S status;
        const char* expected;
    } cases[] = {
        {payables::SearchBy::Number, "X-", S::Open, "X-3,X-0"},
        {payables::SearchBy::Number, "X-", S::Settled, "X-1"},
        {payables::SearchBy::Number, "", S::All, "X-1,Y-2,X-3,X-0"},
        {payables::SearchBy::SupplierCode, "7", S::Open, "X-3,X-0"},
        {payables::SearchBy::SupplierCode, "7", S::Settled, "X-1"},
        {payables::SearchBy::SupplierCode, "8", S::All, "Y-2"},
        {payables::SearchBy::SupplierName, "papeis", S::All, "X-1,X-3,X-0"},
        {payables::SearchBy::SupplierName, "TINT", S::Settled, ""},
        {payables::SearchBy::SupplierName, "E CANE", S::Open, "X-0"},
        {payables::SearchBy::Number, "%", S::All, ""},
        {payables::SearchBy::Number, "_-", S::All, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        std::vector<payables::Title> found;
        // The supplier search takes a number, so the text of those cases has to be a valid
        // integer.
        switch (c.by) {
        case payables::SearchBy::Number:
            found = payables::searchByNumber(main, text, c.status);
            break;
        case payables::SearchBy::SupplierCode:
            found = payables::searchBySupplier(main, text.toInt(), c.status);
            break;
        case payables::SearchBy::SupplierName:
            found = payables::searchByName(main, text, c.status);
            break;
        }
        EXPECT_EQ(numbers(found), QString::fromLatin1(c.expected));
    }

    EXPECT_EQ(numbers(payables::searchByObservation(main, QStringLiteral("D'AVILA"))), QStringLiteral("X-3"));
    // As a wildcard pattern, "10%" would also find the 1005 in the observation of Y-2.
    EXPECT_EQ(numbers(payables::searchByObservation(main, QStringLiteral("10%"))), QStringLiteral("X-3"));
    // X-3 is the one observation that contains a percent sign.
    EXPECT_EQ(numbers(payables::searchByObservation(main, QStringLiteral("%"))), QStringLiteral("X-3"));
    // An empty text finds X-1, whose observation is an empty string, but leaves out X-0, whose
    // observation is null.
    EXPECT_EQ(numbers(payables::searchByObservation(main, QString())), QStringLiteral("X-1,Y-2,X-3"));
}

} // namespace

// Another terminal holds a row (an update it has not committed). The finance
// writes of this terminal's screen wait for it in one-second steps, saying so;
// Esc gives the wait up, and ten steps end it, with a sentence naming the row
// and nothing written; when the other terminal lets go, the write goes on.

#include "finance/Advances.h"
#include "finance/BankBook.h"
#include "finance/Cheques.h"
#include "finance/CostCentres.h"
#include "finance/Employees.h"
#include "finance/Loyalty.h"
#include "finance/Payables.h"
#include "store/RegisterKit.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>


#include <functional>
#include <optional>

using namespace testing_support;

namespace {

// The refusal sentences for the bank entry print this day as 10/11/2026, so the two change
// together.
const QDate kDay{2026, 11, 10};

// Seeds the rows that the writes act on through the main connection, while a second one on the
// same database plays the other terminal. The ids are kept because entries, titles and cheques are
// addressed by them.
class LockWait : public StoreTest {
protected:
    LockWait()
    {
        bankbook::Account account{0, 1, QStringLiteral("CAIXA GERAL")};
        bankbook::accountTable().insert(main, account);
        bankbook::Entry e;
        e.conta = 1;
        e.data = kDay;
        // This text and the date are how the refusal names the entry, which has no number a clerk
        // would know.
        e.historico = QStringLiteral("CONTA DE LUZ");
        e.debito = money("80");
        entryId = bankbook::addEntry(main, e).id;

        payables::Columns c;
        c.emissao = kDay;
        c.vencimento = kDay.addDays(30);
        c.valor = money("250");
        // The title's id comes back through the last argument; the tests save, settle and delete
        // the title by it.
        EXPECT_EQ(payables::createTitle(main, QStringLiteral("4410"), c, &titleId), payables::Outcome::Done);

        employees::Employee ana;
        ana.codigo = 3;
        ana.nome = QStringLiteral("ANA");
        EXPECT_TRUE(employees::save(main, std::nullopt, ana, false).saved());

        EXPECT_TRUE(costcentres::save(main, std::nullopt, {0, 5, QStringLiteral("LOJA")}, false).ok());
        cheques::Cheque ch;
        ch.cheque = 850123;
        ch.nomeEmitente = QStringLiteral("JOSE");
        ch.valor = money("120");
        chequeId = cheques::insert(main, ch);

        // The base of 10 and the points 12 + 7 = 19 give the "19/10" that the reset case expects
        // to find before it writes.
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        customer({.id = 2, .code = 25, .name = QStringLiteral("MARIA"), .points = 12.0});
        customer({.id = 3, .code = 26, .name = QStringLiteral("JOSE"), .points = 7.0});
    }

    // Needs a query that yields a row, since the result is dereferenced unchecked. Trimming drops
    // the padding of fixed-width columns, so values compare as plain text.
    QString read(const QString& sql) { return main.queryFirst(sql)->at(0).toString().trimmed(); }

    // Initialised after the StoreTest base, whose database path it takes, and before the
    // constructor body fills the tables.
    HeldRows other{mainPath()};
    std::int64_t entryId = 0;
    std::int64_t titleId = 0;
    std::int64_t chequeId = 0;
};

TEST_F(LockWait, FinanceWritesWaitForAHeldRowSayingSoAndEndInASentenceNamingIt)
{
    // The notices reach the test through this observer, so without one the counts below would mean
    // nothing.
    ASSERT_TRUE(registerwait::observer()) << "the program shows its notice";
    // Each case gives a label, the statement by which the other terminal holds the row, the write,
    // a query, its result before and after the write, and the refusal. The holding statements set
    // a column to itself: that locks the row without changing what the query reads. Amounts are
    // cast to integers so that they compare as "80" and "95", whatever the column's decimals.
    const HeldWrite cases[] = {
        {"bank account renamed", "UPDATE CONTA SET NOME = NOME WHERE CONTA = 1",
         [this] {
             // The account is read inside the lambda, so each call starts from what is stored at
             // that moment. The save gets both the row as read and the row as wanted.
             const bankbook::Account a = *bankbook::accountTable().byCode(main, 1);
             bankbook::Account after = a;
             after.nome = QStringLiteral("BANCO DO POVO");
             bankbook::saveAccount(main, a, after, false);
         },
         "SELECT NOME FROM CONTA WHERE CONTA = 1", "CAIXA GERAL", "BANCO DO POVO",
         heldRefusal(QStringLiteral("O registro 1"))},
        {"bank entry changed", "UPDATE CAIXA SET HISTORICO = HISTORICO",
         [this] {
             bankbook::Entry e = *bankbook::entryById(main, entryId);
             e.debito = money("95");
             bankbook::changeEntry(main, e);
         },
         "SELECT CAST(DEBITO AS INTEGER) FROM CAIXA", "80", "95",
         heldRefusal(QStringLiteral("O lançamento de 10/11/2026 (CONTA DE LUZ)"))},
        {"payable title saved", "UPDATE PAGARQ SET OBS = OBS",
         [this] {
             payables::Columns c;
             c.valor = money("260");
             payables::saveTitle(main, titleId, c);
         },
         "SELECT CAST(VALOR AS INTEGER) FROM PAGARQ", "250", "260", heldRefusal(QStringLiteral("O título 4410"))},
        {"payable title settled", "UPDATE PAGARQ SET OBS = OBS",
         [this] { payables::settleTitle(main, titleId, {}, kDay.addDays(20)); },
         "SELECT COUNT(*) FROM PAGFIC WHERE DC = 'C'", "0", "1", heldRefusal(QStringLiteral("O título 4410"))},
        {"employee saved", "UPDATE VENDEDOR SET NOME = NOME WHERE CODIGO = 3",
         [this] {
             // The stored employee is passed along with the changed copy. CIDADE was not filled in
             // by the fixture, hence the empty text expected before the write.
             const employees::Employee stored = *employees::byCode(main, 3);
             employees::Employee e = stored;
             e.cidade = QStringLiteral("LAGES");
             employees::save(main, stored, e, false);
         },
         "SELECT CIDADE FROM VENDEDOR WHERE CODIGO = 3", "", "LAGES",
         heldRefusal(QStringLiteral("O registro 3"))},
        {"cost centre renamed", "UPDATE CENTROCUSTO SET NOME = NOME WHERE CODIGO = 5",
         [this] {
             const costcentres::CostCentre shown = *costcentres::registerTable().byCode(main, 5);
             costcentres::CostCentre renamed = shown;
             renamed.nome = QStringLiteral("DEPOSITO");
             costcentres::save(main, shown, renamed, false);
         },
         "SELECT NOME FROM CENTROCUSTO WHERE CODIGO = 5", "LOJA", "DEPOSITO",
         heldRefusal(QStringLiteral("O registro 5"))},
        {"cheque deleted", "UPDATE CHEQUES SET VALOR = VALOR",
         [this] { cheques::remove(main, chequeId); },
         "SELECT COUNT(*) FROM CHEQUES", "1", "0", heldRefusal(QStringLiteral("O cheque 850123"))},
        // The title goes first; its entries, held, stop the deletion, which
        // takes the title's back with it.
        {"payable title deleted", "UPDATE PAGFIC SET VALOR = VALOR",
         [this] { payables::deleteTitle(main, titleId); },
         "SELECT COUNT(*) FROM PAGARQ", "1", "0", heldRefusal(QStringLiteral("O título 4410"))},
        {"bank entry deleted", "UPDATE CAIXA SET HISTORICO = HISTORICO",
         [this] { bankbook::removeEntry(main, entryId); },
         "SELECT COUNT(*) FROM CAIXA", "1", "0",
         heldRefusal(QStringLiteral("O lançamento de 10/11/2026 (CONTA DE LUZ)"))},
        // One customer held stops the whole reset, the base with it.
        {"loyalty points reset", "UPDATE CLIENTES SET PONTOS = PONTOS WHERE CODIGO = 25",
         [this] { loyalty::save(main, 4, true); },
         "SELECT CAST(SUM(PONTOS) AS INTEGER) || '/' || (SELECT CAST(PONTOS AS INTEGER) FROM EMPRESA) "
         "FROM CLIENTES WHERE CODIGO IN (25, 26)",
         "19/10", "0/4", heldRefusal(QStringLiteral("Um dos clientes com pontos"))},
        {"loyalty base stored", "UPDATE EMPRESA SET PONTOS = PONTOS", [this] { loyalty::save(main, 6, false); },
         "SELECT CAST(PONTOS AS INTEGER) FROM EMPRESA", "4", "6", heldRefusal(QStringLiteral("O cadastro da empresa"))},
    };
    // The order of the cases matters, as each leaves its write behind. The payable title goes from
    // 250 to 260, is settled and only then deleted, the bank entry is changed before it is
    // deleted, and the reset stores the base 4 that the last case expects to find before it stores
    // 6.
    for (const HeldWrite& c : cases)
        expectWaitThenWrite(other, main, c);
}

// Held for the whole wait: ten steps of a second, then the sentence.
TEST_F(LockWait, AWaitNobodyEndsStopsAfterTenSeconds)
{
    payables::Columns c;
    c.valor = money("260");
    // The two zeros mean that neither Esc nor a release ever comes. In the next test 1, 0 gives up
    // after the first notice and 0, 2 lets the row go after the second.
    const HeldRows::Run r = other.run(QStringLiteral("UPDATE PAGARQ SET OBS = OBS"),
                                      [&] { payables::saveTitle(main, titleId, c); }, 0, 0);
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(*r.refusal, heldRefusal(QStringLiteral("O título 4410")));
    // A notice follows each of the first nine steps; the tenth brings the sentence instead.
    // Asserting the size also guards the last() below.
    ASSERT_EQ(r.notices.size(), 9) << "the tenth step ends the wait";
    EXPECT_TRUE(r.notices.last().startsWith(waitNotice(9))) << r.notices.last().toStdString();
    // The notice must be gone once the wait is over, also when it ended in a refusal.
    EXPECT_FALSE(r.noticeLeft);
    EXPECT_EQ(read(QStringLiteral("SELECT CAST(VALOR AS INTEGER) FROM PAGARQ")), QStringLiteral("250"));
}

// A write of the screen's thread no module words (a hand-typed receivable
// title, a stock correction...) waits the same way and ends in the kit's own
// sentence.
TEST_F(LockWait, AnyWriteOfTheScreensThreadWaitsTheSameWay)
{
    const QString lock = QStringLiteral("UPDATE CONTA SET NOME = NOME");
    // Plain SQL, passing through none of the finance modules, so no module can supply a sentence
    // naming the row.
    const auto rename = [this] { main.execute(QStringLiteral("UPDATE CONTA SET NOME = 'X' WHERE CONTA = 1")); };
    const HeldRows::Run givenUp = other.run(lock, rename, 1, 0);
    ASSERT_TRUE(givenUp.refusal.has_value());
    EXPECT_EQ(*givenUp.refusal, registerwait::kLockedMessage);
    EXPECT_EQ(givenUp.notices.size(), 1);
    // The abandoned write left the old name, which also means that the second run starts from the
    // same state as the first.
    EXPECT_EQ(read(QStringLiteral("SELECT NOME FROM CONTA")), QStringLiteral("CAIXA GERAL"));

    // The same lock and the same write, but now the other terminal lets go after two notices, so
    // the write must end without a refusal and be stored.
    const HeldRows::Run wentOn = other.run(lock, rename, 0, 2);
    EXPECT_FALSE(wentOn.refusal.has_value());
    EXPECT_EQ(wentOn.notices.size(), 2);
    EXPECT_EQ(read(QStringLiteral("SELECT NOME FROM CONTA")), QStringLiteral("X"));
}

// An advance is a new row of its own, numbered by a trigger, with no unique
// key and no row of the employee written: nothing another terminal holds
// delays it.
TEST_F(LockWait, AnAdvanceIsRecordedAtOnceWhileTheEmployeesAdvancesAreHeld)
{
    const advances::Movement lent{3, kDay, QStringLiteral("VALE"), money("50"), advances::Kind::Debit};
    // Puts a row in VALES for the other terminal to hold. Without it the UPDATE would match
    // nothing, no lock would exist and the test would pass without proving anything.
    advances::record(main, lent);
    const HeldRows::Run r = other.run(QStringLiteral("UPDATE VALES SET HISTORICO = HISTORICO WHERE CODIGO = 3"),
                                      [&] { advances::record(main, lent); }, 0, 0);
    EXPECT_FALSE(r.refusal.has_value());
    EXPECT_TRUE(r.notices.isEmpty()) << "it waited";
    // Both advances count: 50 from before the lock and 50 recorded during it.
    EXPECT_EQ(advances::balance(main, 3), money("100"));
}

} // namespace

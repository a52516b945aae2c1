/*
 * Exercises settling customer titles against a test database: full and partial settlement, the
 * complementary title for an unpaid rest, customer totals and the account balance. Tests seed
 * titles through the fixture, settle them inside a transaction on the shared `main` connection,
 * then read the result back either through the `receivables` functions or straight from RECARQ. A
 * partial settlement takes two calls, `settleTitle` for the amount received and
 * `insertComplementaryTitle` for the rest. The expected figures depend on values the seeding
 * helper supplies, such as customer 25, sale 9001, till 7 and terminal 4.
 */
#include "store/Receivables.h"

#include "support/Money.h"
#include "support/ReceivableSeeds.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using testing_support::money;

namespace {

class ReceivablesTest : public testing_support::StoreTest {
protected:
    // Reads the seeded row back by a number rebuilt from 3 and its id, so `titleNumber` must agree
    // with the number the seed stored.
    receivables::Title saleTitle(const Currency& value, const QDate& due)
    {
        const std::int64_t id = testing_support::seedSaleTitle(main, value, due);
        return *receivables::titleByNumber(main, receivables::titleNumber(3, id));
    }

    // Till 12 and terminal 2 differ from the sale's 7 and 4, so a mix-up of the two sides shows.
    // The payment form is left unset, which the first test relies on to see the default of 1.
    receivables::Settlement settlement(const receivables::Title& t, const Currency& received)
    {
        receivables::Settlement s;
        s.id = t.id;
        s.baixa = QDate(2026, 12, 13);
        s.received = received;
        s.juros = money("1,50");
        s.caixaBaixa = 12;
        s.terminalBaixa = 2;
        return s;
    }
};

TEST_F(ReceivablesTest, ASettlementIsBookedAtTheSettlingTerminalAndKeepsTheSalesTrace)
{
    const auto title = saleTitle(money("100,00"), QDate(2026, 12, 1));
    QString rest;
    // Both writes share one transaction, so the 100,00 is split into 60,00 and 40,00 together.
    main.inTransaction([&](fb::Transaction& t) {
        ASSERT_TRUE(receivables::settleTitle(t, settlement(title, money("60,00"))));
        rest = receivables::insertComplementaryTitle(t, title, money("40,00"));
    });

    // Read straight from the table to tell the settling till and terminal from the sale's own
    // terminal.
    const auto row = main.queryFirst(
        QStringLiteral("select VALOR, VALOR3, BAIXA, CAIXABAIXA, TERMINALBAIXA, TERMINAL, JUROS, FPAGTO "
                       "from RECARQ where ID = :ID"),
        {{QStringLiteral("ID"), title.id}});
    EXPECT_EQ(row->at(0).toCurrency(), money("60,00"));
    EXPECT_EQ(row->at(1).toCurrency(), money("60,00"));
    EXPECT_EQ(row->at(2).toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(row->at(3).toInt(), 12);
    EXPECT_EQ(row->at(4).toInt(), 2);
    EXPECT_EQ(row->at(5).toInt(), 4) << "the sale's terminal stays";
    EXPECT_EQ(row->at(6).toCurrency(), money("1,50"));
    EXPECT_EQ(row->at(7).toInt(), 1) << "cash unless chosen";

    const auto complement = receivables::titleByNumber(main, rest);
    ASSERT_TRUE(complement);
    EXPECT_TRUE(rest.startsWith(QStringLiteral("03-")));
    EXPECT_EQ(complement->valor, money("40,00"));
    EXPECT_TRUE(complement->open());
    // The rest keeps the original due date and sale identity, not the settlement's date, till or
    // terminal.
    EXPECT_EQ(complement->vencimento, QDate(2026, 12, 1));
    EXPECT_EQ(complement->nfiscal, 9001);
    EXPECT_EQ(complement->caixa, 7);
    EXPECT_EQ(complement->terminal, 4);
    EXPECT_EQ(complement->codigo, 25);

    // The sale's titles still add up to the sale.
    const auto sum = main.queryFirst(QStringLiteral("select sum(VALOR) from RECARQ where NFISCAL = 9001 and CAIXA = 7 "
                                                    "and TERMINAL = 4"));
    EXPECT_EQ(sum->at(0).toCurrency(), money("100,00"));
}

TEST_F(ReceivablesTest, ATitleIsSettledOnlyOnce)
{
    const auto title = saleTitle(money("80,00"), QDate(2026, 12, 1));
    // Each flag starts as the opposite of its expected result, so neither check can pass by its
    // initial value.
    bool first = false;
    bool second = true;
    main.inTransaction([&](fb::Transaction& t) { first = receivables::settleTitle(t, settlement(title, money("80,00"))); });
    // A different amount and till make any overwrite by the refused second call visible in the
    // row.
    auto again = settlement(title, money("5,00"));
    again.caixaBaixa = 99;
    main.inTransaction([&](fb::Transaction& t) { second = receivables::settleTitle(t, again); });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    const auto row = main.queryFirst(QStringLiteral("select VALOR, CAIXABAIXA from RECARQ where ID = :ID"),
                                     {{QStringLiteral("ID"), title.id}});
    EXPECT_EQ(row->at(0).toCurrency(), money("80,00"));
    EXPECT_EQ(row->at(1).toInt(), 12);
}

TEST_F(ReceivablesTest, ComplementaryNumbers)
{
    // The prefix is what precedes the dot, or the whole text without one. The number is padded to
    // seven digits, and a longer one such as 12345678 is kept whole.
    const struct {
        const char* settled;
        std::int64_t n;
        const char* expected;
    } cases[] = {
        {"A", 1, "A-0000001"},
        {"01.000001234", 57, "01-0000057"},
        {"05.000000001", 12345678, "05-12345678"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receivables::complementaryNumber(QString::fromLatin1(c.settled), c.n), QString::fromLatin1(c.expected))
            << c.settled;
}

TEST_F(ReceivablesTest, CustomerTotalsSplitAtToday)
{
    const QDate today(2026, 12, 13);
    saleTitle(money("10,00"), today);              // due today: overdue
    saleTitle(money("20,00"), today.addDays(-3));  // overdue
    saleTitle(money("40,00"), today.addDays(1));   // to fall due
    // Overdue if still open: counting it would raise the overdue total from 30,00 to 110,00.
    const auto settled = saleTitle(money("80,00"), today.addDays(-1));
    main.inTransaction([&](fb::Transaction& t) { receivables::settleTitle(t, settlement(settled, money("80,00"))); });

    const auto totals = receivables::customerTotals(main, 25, today);
    EXPECT_EQ(totals.overdue, money("30,00"));
    EXPECT_EQ(totals.toFall, money("40,00"));
    EXPECT_EQ(totals.total(), money("70,00"));
}

TEST_F(ReceivablesTest, WhatACustomerOwesIsTheOpenTitlesAndPartRestsLessThePaymentsOnAccount)
{
    const QDate today(2026, 12, 13);
    const auto later = saleTitle(money("50,00"), today.addDays(20));
    const auto sooner = saleTitle(money("30,00"), today.addDays(5)); // numbered after `later`, due before it
    const auto paid = saleTitle(money("80,00"), today.addDays(-1));
    const auto part = saleTitle(money("100,00"), today.addDays(-3));
    // Another customer's title, which must stay out of customer 25's balance and lists.
    receivables::SaleTitle elsewhere;
    elsewhere.form = 3;
    elsewhere.codigo = 26;
    testing_support::seedSaleTitle(main, money("77,00"), today, elsewhere);
    QString rest;
    main.inTransaction([&](fb::Transaction& t) {
        ASSERT_TRUE(receivables::settleTitle(t, settlement(paid, money("80,00"))));
        ASSERT_TRUE(receivables::settleTitle(t, settlement(part, money("60,00"))));
        rest = receivables::insertComplementaryTitle(t, part, money("40,00"));
    });
    const std::int64_t restId = receivables::titleByNumber(main, rest)->id;

    receivables::AccountEntry payment;
    payment.codigo = 25;
    payment.nome = QStringLiteral("PAGAMENTO");
    payment.date = today;
    payment.valor = money("25,00");
    payment.fpagto = 1;
    payment.caixa = 12;
    payment.terminal = 2;
    // The balance before this payment is 50,00 + 30,00 + the 40,00 rest = 120,00; the settled
    // 80,00 and 60,00 no longer count. Taking off the 25,00 leaves 95,00.
    EXPECT_EQ(receivables::postAccountEntry(main, payment).previousBalance, money("120,00"));

    EXPECT_EQ(receivables::accountBalance(main, 25), money("95,00"));
    // The same balance must come from inside a transaction as from the connection.
    main.inTransaction([&](fb::Transaction& t) { EXPECT_EQ(receivables::accountBalance(t, 25), money("95,00")); });

    const auto ids = [](const std::vector<receivables::Title>& titles) {
        std::vector<std::int64_t> out;
        for (const receivables::Title& t : titles)
            out.push_back(t.id);
        return out;
    };
    using Ids = std::vector<std::int64_t>;
    // "03-…" sorts before "03.…".
    EXPECT_EQ(ids(receivables::openTitles(main, 25, receivables::TitleOrder::ByNumber)),
              (Ids{restId, later.id, sooner.id}));
    // The rest inherits 10 December from its settled title, ahead of `sooner` on the 18th and
    // `later` on 2 January.
    EXPECT_EQ(ids(receivables::openTitles(main, 25, receivables::TitleOrder::ByDue)),
              (Ids{restId, sooner.id, later.id}));
}

} // namespace

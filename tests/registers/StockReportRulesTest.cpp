/*
 * Checks the plain rules behind the stock reports, with no database: which typed dates, invoices
 * and codes are accepted, which cost values a line, how it is rounded, how a card line is worded
 * and when stock is below its minimum. Each test walks a table of inputs and results and names the
 * failing row. An empty optional stands for a value that was not given or was refused, which
 * differs from zero in some rules and equals it in others.
 */
#include "registers/StockReports.h"

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace stockreports;

namespace {

// Returns an optional so that a day and an emptied field can stand in the same column of a table.
std::optional<QDate> day(int d, int m, int y = 2026)
{
    return QDate(y, m, d);
}

} // namespace

TEST(StockReportRules, PeriodCheck)
{
    struct Case {
        const char* name;
        std::optional<QDate> from, to;
        std::optional<QString> refusal;
    } cases[] = {
        {"in order", day(1, 3), day(31, 3), std::nullopt},
        {"one day", day(5, 3), day(5, 3), std::nullopt},
        {"end before start", day(6, 3), day(5, 3), kDatesOutOfOrder},
        {"start emptied", std::nullopt, day(5, 3), kDatesMissing},
        {"end emptied", day(5, 3), std::nullopt, kDatesMissing},
        {"both emptied", std::nullopt, std::nullopt, kDatesMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodRefusal(c.from, c.to), c.refusal) << c.name;
}

TEST(StockReportRules, DocumentNumberAndProductCodeAsTyped)
{
    // Two results must be told apart: 0 is an empty field, meaning all invoices, and nullopt is a
    // refusal. The highest number accepted is the largest signed 32-bit integer; one more is
    // refused, not wrapped round.
    struct Invoice {
        const char* typed;
        std::optional<qint64> filter;
    } invoices[] = {
        {"", 0}, {"   ", 0}, {"123", 123}, {" 123 ", 123}, {"0123", 123}, {"12a", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const Invoice& c : invoices)
        EXPECT_EQ(invoiceFilter(QString::fromLatin1(c.typed)), c.filter) << c.typed;

    // Digits alone are filled up to six, so 123 is searched as 000123. Seven digits or a code with
    // letters are only trimmed, and an empty field stays empty instead of becoming 000000.
    struct Code {
        const char* typed;
        const char* searched;
    } codes[] = {
        {"123", "000123"}, {" 45 ", "000045"}, {"1234567", "1234567"}, {"ab12 ", "ab12"}, {"", ""},
        {"000123", "000123"},
    };
    for (const Code& c : codes)
        EXPECT_EQ(productCodeFilter(QString::fromLatin1(c.typed)), QString::fromLatin1(c.searched)) << c.typed;
}

TEST(StockReportRules, BalanceCostIsTheAverageUnlessItIsZero)
{
    // Only a missing or zero average gives way to the cost. A negative one is kept, so the test is
    // for zero and not for above zero.
    struct Case {
        const char* name;
        std::optional<Currency> medio, custo;
        Currency cost;
    } cases[] = {
        {"average", money("11,5"), money("13"), money("11,5")},
        {"average 0: cost", money("0"), money("13"), money("13")},
        {"no average: cost", std::nullopt, money("13"), money("13")},
        {"smallest average kept", money("0,0001"), money("13"), money("0,0001")},
        {"negative average kept", money("-2"), money("13"), money("-2")},
        {"neither", std::nullopt, std::nullopt, money("0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(balanceCost(c.medio, c.custo), c.cost) << c.name;
}

TEST(StockReportRules, EntryCostTakesTheLedgerThenAverageThenCost)
{
    // Here each step needs a value above 0, so a negative ledger cost is passed over, unlike the
    // negative average of the balance. With nothing above 0 the result is 0 and not the last value
    // tried.
    struct Case {
        const char* name;
        std::optional<double> ledger;
        std::optional<Currency> medio, custo;
        Currency cost;
    } cases[] = {
        {"ledger", 4.25, money("3"), money("2"), money("4,25")},
        {"ledger 0: average", 0.0, money("3"), money("2"), money("3")},
        {"no ledger cost: average", std::nullopt, money("3"), money("2"), money("3")},
        {"negative ledger: average", -1.0, money("3"), money("2"), money("3")},
        {"no average: cost", std::nullopt, std::nullopt, money("2"), money("2")},
        {"average 0: cost", 0.0, money("0"), money("2"), money("2")},
        {"nothing above 0", 0.0, money("-1"), money("0"), money("0")},
        {"binary float read as its decimal", 0.1, std::nullopt, std::nullopt, money("0,1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryCost(c.ledger, c.medio, c.custo), c.cost) << c.name;
}

TEST(StockReportRules, LineValuesAreRoundedOnceToCents)
{
    // Halves go away from zero on both sides: 0,125 gives 0,13 and -0,125 gives -0,13. The last
    // row shows why one rounding matters: 1,5 x 0,0033 is 0,00495, which is 0,00 in cents, but
    // rounded to four places first it would be 0,0050 and then 0,01.
    struct Case {
        const char* quantity;
        const char* cost;
        const char* value;
    } cases[] = {
        {"2", "3,3333", "6,67"}, {"3", "3,3333", "10,00"}, {"-2", "2", "-4,00"},
        {"0,125", "1", "0,13"}, {"-0,125", "1", "-0,13"}, {"1,5", "0,0033", "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineValue(money(c.quantity), money(c.cost)), money(c.value)) << c.quantity << " x " << c.cost;

    // 10 + 5 - 3 leaves 12, and 12 x 11 is 132: the total values the closing stock, not the
    // movement.
    BalanceRow b;
    b.anterior = money("10");
    b.entrada = money("5");
    b.saida = money("3");
    b.custo = money("11");
    EXPECT_EQ(b.atual(), money("12"));
    EXPECT_EQ(b.total(), money("132"));
}

TEST(StockReportRules, CardHistoryCarriesTheDocumentOnce)
{
    // The number is taken out of the history only where it stands at the start, in either letter
    // case and with or without a blank, and equals the whole document number. Without a document,
    // nfiscal 0, the history is printed untouched.
    struct Case {
        const char* history;
        qint64 nfiscal;
        const char* printed;
    } cases[] = {
        {"Cli:12", 5000010, "NF: 5000010 - Cli:12"},
        {"Cli:12", 0, "Cli:12"},
        {"Estoque Inicial", 0, "Estoque Inicial"},
        // An invoice posting carries its number in its history already: tagged, the number once.
        {"NF:4455 OBS:COMPRA", 4455, "NF: 4455 - OBS:COMPRA"},
        {"NF: 4455 OBS:COMPRA", 4455, "NF: 4455 - OBS:COMPRA"},
        {"nf:4455", 4455, "NF: 4455"},
        // Another number, or a longer one, is not the same document.
        {"NF:445 OBS:COMPRA", 4455, "NF: 4455 - NF:445 OBS:COMPRA"},
        {"NF:44556 OBS:", 4455, "NF: 4455 - NF:44556 OBS:"},
        {"COMPRA NF:4455", 4455, "NF: 4455 - COMPRA NF:4455"},
    };
    for (const Case& c : cases) {
        CardLine l;
        l.historico = QString::fromLatin1(c.history);
        l.nfiscal = c.nfiscal;
        EXPECT_EQ(cardHistory(l), QString::fromLatin1(c.printed)) << c.history;
    }
}

TEST(StockReportRules, BelowTheMinimumIsStrictlyBelow)
{
    // The -1 against 0 row matters for products without a set minimum: negative stock counts as
    // below.
    struct Case {
        const char* stock;
        const char* minimum;
        bool below;
    } cases[] = {
        {"5", "5", false}, {"4,999", "5", true}, {"-1", "0", true}, {"0", "0", false}, {"6", "5", false},
    };
    for (const Case& c : cases) {
        MinimumRow m;
        m.estoque = money(c.stock);
        m.minimo = money(c.minimum);
        EXPECT_EQ(m.belowMinimum(), c.below) << c.stock << " / " << c.minimum;
    }
}

// The freight report: the 38-column text, the freight it reads per register
// from the sales the closes write, and the window that asks for the range.

#include "reports/Freight.h"
#include "reports/UnitFrete.h"

#include "platform/firebird/Connection.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

// Failures show the texts, not their UTF-16 units.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace testing_support;

namespace {

// Register 12 has to be padded to five digits and 123456 already exceeds them, so one heading
// covers both cases of the range line: 00012 a 123456.
const freight::Heading kHeading{QStringLiteral("MERCADINHO SAO JUDAS"), QStringLiteral("RUA DAS PALMEIRAS 45"),
                                QStringLiteral("ITAPEMA"), QStringLiteral("SC"), 12, 123456};

TEST(FreightText, RegistersWithAndWithoutFreightTheirTotalAndASixDigitRegister)
{
    // The three rows land at text[9] to text[11], the total at text[13] and an empty string at
    // text[14]. One more row moves the total down by one, which is why the window test below finds
    // it at text[14].
    const QStringList text = freight::text(kHeading, {{12, money("0")}, {15, money("1234,5")}, {123456, money("0,01")}});
    // The last entry is empty, so the joined text already ends in a line break before this one is
    // added.
    const QByteArray actual = text.join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(actual, GOLDEN("freight.txt", actual));

    // A register without freight is listed with 0,00; the amount ends at column 34.
    EXPECT_EQ(text[9], QStringLiteral(" 00012") + QString(24, u' ') + QStringLiteral("0,00"));
    // The padding shrinks as the amount grows: 6 characters of register, 20 blanks and the 8 of
    // 1.234,50 make 34, just as 6 + 24 + 4 do for 0,00.
    EXPECT_EQ(text[10], QStringLiteral(" 00015") + QString(20, u' ') + QStringLiteral("1.234,50"));
    // Six digits are printed whole, one character more.
    EXPECT_EQ(text[11], QStringLiteral(" 123456") + QString(24, u' ') + QStringLiteral("0,01"));
    // 0,00 + 1.234,50 + 0,01. The total keeps to column 34 (26 + 8) although the six-digit line
    // above it ends one further.
    EXPECT_EQ(text[13], QString(26, u' ') + QStringLiteral("1.234,51"));
    EXPECT_EQ(text[5], QStringLiteral("Caixas de 00012 a 123456"));
    EXPECT_EQ(text.size(), 15);
    EXPECT_TRUE(text.last().isEmpty());
}

TEST(FreightText, TheTotalIsTheSumOfThePrintedAmounts)
{
    const QStringList text =
        freight::text(kHeading, {{1, money("0,10")}, {2, money("0,20")}, {3, money("1.000.000,00")}});
    // Counted from the end because the total comes just before the empty last line, however many
    // rows there are. 22 blanks and the 12 characters of 1.000.000,30 again end at column 34.
    EXPECT_EQ(text[text.size() - 2], QString(22, u' ') + QStringLiteral("1.000.000,30"));
}

// Sales written by both closes: register 12 of terminals 1 and 2, register 13
// with two small surcharges, register 14 without any, 15 and 16.
class Freight : public StoreTest {
protected:
    // Each call gives a register its surcharge, and the surcharge is what the report reads as
    // freight. Register 12 adds up to 5,00 + 2,50 = 7,50 over two terminals and both kinds of
    // close, register 13 to 0,10 + 0,20 = 0,30. Register 16 lies just past the range 12 to 15 that
    // the tests ask for.
    Freight()
    {
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("ARROZ 5KG"),
                 .price = money("25,90"), .cost = money("18,00")});
        quickSale(12, 1, 42, "5,00");
        creditSale(12, 2, "2,50");
        quickSale(13, 1, 43, "0,10");
        quickSale(13, 1, 44, "0,20");
        quickSale(14, 1, 45, "0");
        quickSale(15, 1, 46, "1,25");
        quickSale(16, 1, 47, "100,00");
    }

    void quickSale(int caixa, int terminal, int tipbaixa, const char* surcharge)
    {
        pos::ConcludedSale s = registerFiveSale();
        s.openCash = caixa;
        s.terminal = terminal;
        s.tipbaixa = tipbaixa;
        // The number is derived from the register and tipbaixa, so the two sales of register 13
        // pass 43 and 44 to stay apart.
        s.nota = pos::saleNumber(caixa, tipbaixa).value();
        s.lines = {saleItem(1, "000101", "ARROZ 5KG", "1", "25,90", "25,90")};
        s.amount = money("25,90");
        s.surcharge = money(surcharge);
        // The payment has to cover the surcharge as well as the goods: with 5,00 of freight it is
        // 25,90 + 5,00 = 30,90.
        const Currency paid = s.amount + s.surcharge;
        s.payments[0] = pos::SalePayment{QStringLiteral("01S - DINHEIRO"), paid, paid};
        pos::writeConcludedSale(main, s);
    }

    void creditSale(int caixa, int terminal, const char* surcharge)
    {
        pos::CreditSale c;
        c.sale = registerFiveSale();
        c.sale.openCash = caixa;
        c.sale.terminal = terminal;
        c.sale.lines = {saleItem(1, "000101", "ARROZ 5KG", "1", "25,90", "25,90")};
        c.sale.amount = money("25,90");
        c.sale.surcharge = money(surcharge);
        c.subtotal = c.sale.amount + c.sale.surcharge;
        // The down payment equals the whole subtotal, 28,40 for a surcharge of 2,50, so nothing of
        // this credit sale is left to be paid later.
        c.downTyped = c.downTaken = c.subtotal;
        pos::writeCreditSale(main, c);
    }

    static QStringList shown(const std::vector<freight::RegisterFreight>& rows)
    {
        QStringList out;
        for (const freight::RegisterFreight& r : rows)
            out << QStringLiteral("%1:%2").arg(r.caixa).arg(r.total.format());
        return out;
    }
};

TEST_F(Freight, EachRegisterOfTheRangeAddsTheFreightOfEveryTerminal)
{
    // Both ends of the range count. Register 14 appears with 0,00 because it has a sale, while a
    // range without sales gives no rows at all rather than zeros.
    EXPECT_EQ(shown(freight::read(main, 12, 15)),
              (QStringList{"12:7,50", "13:0,30", "14:0,00", "15:1,25"}));
    EXPECT_EQ(shown(freight::read(main, 16, 16)), QStringList{"16:100,00"});
    EXPECT_TRUE(freight::read(main, 17, 99).empty());
}

TEST_F(Freight, TheWindowRefusesBadRegistersSwapsAReversedRangeAndShowsTheText)
{
    captureViewer();
    TFormFrete form(context);
    watcher.ignore(&form);
    form.show();
    auto* inicial = child<QLineEdit>(form, "EditCaixaInicial");
    auto* final = child<QLineEdit>(form, "EditCaixaFinal");
    auto* visualizar = child<QPushButton>(form, "BtVisualizar");
    const QString badFirst = QStringLiteral("Informe um caixa inicial valido.");
    const QString badLast = QStringLiteral("Informe um caixa final valido.");
    // Each pair has just one bad field, so the message shows which one was refused. 1234567890
    // would still fit a 32-bit int, so its refusal does not come from overflowing one.
    const struct {
        const char* first;
        const char* last;
        QString message;
    } refusals[] = {{"1,5", "15", badFirst}, {"-1", "15", badFirst}, {"1a", "15", badFirst},
                    {"", "15", badFirst},    {"12", "x", badLast},   {"12", "1234567890", badLast}};
    for (const auto& c : refusals) {
        // Without clearing, the messages of earlier pairs would add up and the count of one below
        // would fail from the second pair on.
        watcher.clear();
        inicial->setText(QString::fromLatin1(c.first));
        final->setText(QString::fromLatin1(c.last));
        visualizar->click();
        ASSERT_EQ(watcher.messages().size(), 1) << c.first << " " << c.last;
        EXPECT_TRUE(watcher.messages().first().contains(c.message)) << watcher.messages().first().toStdString();
        EXPECT_TRUE(viewed.isEmpty());
    }

    // 17 to 99 is a well-formed range, so it passes the field checks and is turned down only after
    // the read finds nothing.
    watcher.clear();
    inicial->setText(QStringLiteral("17"));
    final->setText(QStringLiteral("99"));
    visualizar->click();
    EXPECT_TRUE(watcher.messages().join(u'\n').contains(QStringLiteral("Nenhum frete foi encontrado no intervalo informado.")));
    EXPECT_TRUE(viewed.isEmpty());

    watcher.clear();
    // Blanks around a number and a leading zero are accepted. The range 15 to 12 is then swapped,
    // and the fields are rewritten to show the range really used.
    inicial->setText(QStringLiteral(" 15 "));
    final->setText(QStringLiteral("012"));
    visualizar->click();
    EXPECT_EQ(inicial->text(), QStringLiteral("12"));
    EXPECT_EQ(final->text(), QStringLiteral("15"));
    // The list has been empty through every refusal above, so its single entry is the text of this
    // click.
    ASSERT_EQ(viewed.size(), 1);
    const QStringList& text = viewed.front();
    EXPECT_EQ(text[5], QStringLiteral("Caixas de 00012 a 00015"));
    EXPECT_EQ(text.mid(9, 4), (QStringList{QStringLiteral(" 00012                        7,50"),
                                           QStringLiteral(" 00013                        0,30"),
                                           QStringLiteral(" 00014                        0,00"),
                                           QStringLiteral(" 00015                        1,25")}));
    // 7,50 + 0,30 + 0,00 + 1,25 = 9,05, ending at column 34 like the amounts above it.
    EXPECT_EQ(text[14], QString(30, u' ') + QStringLiteral("9,05"));
}

} // namespace

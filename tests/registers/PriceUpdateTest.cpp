/*
 * Drives the price update window as a user would and compares the cost and three prices of the
 * products before and after. Each case fills the fields, presses one button, expects exactly one
 * message and then reads the prices back from the database. The percentage buttons work on a
 * chosen group, the last button on a reference. Messages collect in the fixture's watcher, so it
 * is cleared before each new form.
 */
#include "registers/UnitAtuPreco.h"

#include "platform/firebird/Connection.h"
#include "registers/PriceUpdate.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// The four columns as text with four decimals, so that a difference in the fourth decimal of a
// cost is not hidden and a failure shows readable amounts.
struct Prices {
    QString custo, valor, valor1, valor2;
    bool operator==(const Prices&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Prices; otherwise a failed comparison would print raw bytes.
void PrintTo(const Prices& p, std::ostream* os)
{
    *os << "CUSTO " << p.custo.toStdString() << " VALOR " << p.valor.toStdString() << " VALOR1 "
        << p.valor1.toStdString() << " VALOR2 " << p.valor2.toStdString();
}

class PriceUpdate : public StoreTest {
protected:
    PriceUpdate()
    {
        // The codes are chosen to be easily confused: 3 is the start of 30, and 10003 ends in the
        // 0003 under which group 3 is listed. A match on part of the code would change the wrong
        // products.
        for (const auto& [code, name] :
             {std::pair{3, "TRES"}, std::pair{30, "TRINTA"}, std::pair{10003, "DEZ MIL E TRES"}})
            main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (:C, :C, :N)"),
                         {{QStringLiteral("C"), code}, {QStringLiteral("N"), QString::fromLatin1(name)}});
    }

    void seed()
    {
        // Starts from an empty table, since the cases run in one test and each leaves changed
        // prices behind. Products 1 and 3 share a reference but not a group. The price 0,05 brings
        // out half cents, and the cost 1,0001 shows whether four decimals survive.
        main.execute(QStringLiteral("DELETE FROM PRODUTOS"));
        product({.id = 1, .code = QStringLiteral("000001"), .price = money("20,00"), .price1 = money("1"),
                 .price2 = money("2"), .cost = money("1,0001"), .reference = QStringLiteral("REF1"), .group = 3});
        product({.id = 2, .code = QStringLiteral("000002"), .price = money("20,00"), .price1 = money("1"),
                 .price2 = money("2"), .cost = money("8"), .reference = QStringLiteral("REF2"), .group = 30});
        product({.id = 3, .code = QStringLiteral("000003"), .price = money("0,05"), .price1 = money("1"),
                 .price2 = money("2"), .cost = money("8"), .reference = QStringLiteral("REF1"), .group = 10003});
    }

    Prices prices(const char* code)
    {
        const auto r = main.queryFirst(
            QStringLiteral("SELECT CUSTO, VALOR, VALOR1, VALOR2 FROM PRODUTOS WHERE CODIGO = :C"),
            {{QStringLiteral("C"), QString::fromLatin1(code)}});
        // A null column reads as "null", so it can't pass for a price of 0,0000.
        const auto text = [&](int i) { return r->at(i).isNull() ? QStringLiteral("null") : r->at(i).toCurrency().format(4); };
        return {text(0), text(1), text(2), text(3)};
    }

    void type(TFormAtuPreco& form, const char* field, const QString& text)
    {
        // The text the form opened with is removed first, then the keys are sent one by one, so
        // whatever the field does on a key press takes part in the test.
        auto* e = child<QLineEdit>(form, field);
        e->clear();
        QTest::keyClicks(e, text);
    }

    void press(TFormAtuPreco& form, const char* button) { child<QPushButton>(form, button)->click(); }

    void chooseGroup(TFormAtuPreco& form, const char* entry)
    {
        auto* box = child<QComboBox>(form, "ComboBox1");
        // Entries are found by their full text, which also checks how the list writes a code: 3 is
        // padded to "0003" while 10003 keeps its five digits.
        const int i = box->findText(QString::fromUtf8(entry));
        ASSERT_GE(i, 0) << entry;
        box->setCurrentIndex(i);
    }
};

// The new price is the old one times (100 + percentage) / 100, rounded to cents, or to four
// decimals for a cost. At 10 %, 0,05 becomes 0,055 and rounds to 0,06; at -10 % it becomes 0,045
// and rounds back to 0,05. A cost of 1,0001 at 50 % gives 1,50015, stored as 1,5002.
TEST_F(PriceUpdate, PercentagesChangeTheChosenGroupRoundedHalfAwayFromZero)
{
    const Prices untouched1{"1,0001", "20,0000", "1,0000", "2,0000"};
    const Prices untouched2{"8,0000", "20,0000", "1,0000", "2,0000"};
    const Prices untouched3{"8,0000", "0,0500", "1,0000", "2,0000"};
    const struct {
        const char* name;
        const char* group;
        const char* field;
        const char* percent;
        const char* secondField;
        const char* secondPercent;
        const char* button;
        const char* message;
        // Expected values after the button for products 000001 to 000003. In the rows for B and C
        // both prices start from VALOR and not from their own old values: 20 gives 22 at 10 % and
        // 18 at -10 %, although VALOR1 was 1 and VALOR2 was 2.
        Prices p1, p2, p3;
    } cases[] = {
        {"table A at 10 % for all", "0000 - Todos", "Edit1", "10", nullptr, nullptr, "BitBtn1",
         "|      Preços de Vendas Atualizados         |", {"1,0001", "22,0000", "1,0000", "2,0000"},
         {"8,0000", "22,0000", "1,0000", "2,0000"}, {"8,0000", "0,0600", "1,0000", "2,0000"}},
        {"table A at -10 % for all, a half cent goes away from zero", "0000 - Todos", "Edit1", "-10", nullptr, nullptr,
         "BitBtn1", "|      Preços de Vendas Atualizados         |", {"1,0001", "18,0000", "1,0000", "2,0000"},
         {"8,0000", "18,0000", "1,0000", "2,0000"}, {"8,0000", "0,0500", "1,0000", "2,0000"}},
        {"group 3 is not group 30", "0003 - TRES", "Edit1", "10,5", nullptr, nullptr, "BitBtn1",
         "|      Preços de Vendas Atualizados         |", {"1,0001", "22,1000", "1,0000", "2,0000"}, untouched2,
         untouched3},
        {"a group above 9999 chooses itself", "10003 - DEZ MIL E TRES", "Edit1", "10", nullptr, nullptr, "BitBtn1",
         "|      Preços de Vendas Atualizados         |", untouched1, untouched2, {"8,0000", "0,0600", "1,0000", "2,0000"}},
        {"cost at 50 % keeps four decimals", "0003 - TRES", "Edit2", "50", nullptr, nullptr, "BitBtn3",
         "|      Preços de Custos Atualizados         |", {"1,5002", "20,0000", "1,0000", "2,0000"}, untouched2,
         untouched3},
        {"B and C at 0 copy table A", "0000 - Todos", "Edit3", "0", "Edit4", "0", "BitBtn4",
         "|      Preços de Vendas Atualizados         |", {"1,0001", "20,0000", "20,0000", "20,0000"},
         {"8,0000", "20,0000", "20,0000", "20,0000"}, {"8,0000", "0,0500", "0,0500", "0,0500"}},
        {"B at 10 % and C at -10 % from table A", "0030 - TRINTA", "Edit3", "10", "Edit4", "-10", "BitBtn4",
         "|      Preços de Vendas Atualizados         |", untouched1, {"8,0000", "20,0000", "22,0000", "18,0000"},
         untouched3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        watcher.clear();
        TFormAtuPreco form(main);
        chooseGroup(form, c.group);
        type(form, c.field, QString::fromUtf8(c.percent));
        if (c.secondField)
            type(form, c.secondField, QString::fromUtf8(c.secondPercent));
        press(form, c.button);
        // Has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(watcher.messages().size(), 1);
        // The end is compared because the message starts with the window's title.
        EXPECT_TRUE(watcher.messages().front().endsWith(QString::fromUtf8(c.message)))
            << watcher.messages().front().toStdString();
        // The three products are read in each case, so a change outside the chosen group is
        // noticed too.
        EXPECT_EQ(prices("000001"), c.p1);
        EXPECT_EQ(prices("000002"), c.p2);
        EXPECT_EQ(prices("000003"), c.p3);
    }
}

// The lower limit is there because anything under -100 would turn a price negative: -100,01 % of
// 20,00 is already below zero. The message names the field at fault, and in the rows for B or C
// the other percentage keeps the text the form opened with.
TEST_F(PriceUpdate, APercentageThatIsNoNumberOrBelowMinusHundredIsRefusedAndNothingChanges)
{
    const struct {
        const char* field;
        const char* typed;
        const char* button;
        const char* message;
    } cases[] = {
        {"Edit1", "abc", "BitBtn1", "O valor de percentual da Tabela A não é um número válido."},
        {"Edit1", "-100,01", "BitBtn1", "O percentual da Tabela A não pode ser menor que -100."},
        {"Edit2", "1,2,3", "BitBtn3", "O valor de percentual de custo não é um número válido."},
        {"Edit3", "dez", "BitBtn4", "O valor de percentual da Tabela B não é um número válido."},
        {"Edit4", "5%", "BitBtn4", "O valor de percentual da Tabela C não é um número válido."},
    };
    // Seeding once is enough here, since no case may change a price; a write by one row would also
    // show up in the rows after it.
    seed();
    const Prices before = prices("000001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        TFormAtuPreco form(main);
        type(form, c.field, QString::fromUtf8(c.typed));
        press(form, c.button);
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().front().endsWith(QString::fromUtf8(c.message)))
            << watcher.messages().front().toStdString();
        EXPECT_EQ(prices("000001"), before);
    }
}

// What counts is the text and not its value: "0" leaves the column alone, while "0,00" writes
// zero. The reference matches whatever its case, so "ref1" changes products 1 and 3. Sale prices
// round to cents (9,995 becomes 10,00) and the cost keeps four decimals. One bad field stops the
// whole update: with "abc" as the wholesale price, the good 12,50 is not written either.
TEST_F(PriceUpdate, ByReferenceAFieldLeftAtZeroIsNotAppliedAndTheAnswerSaysWhetherProductsChanged)
{
    const struct {
        const char* name;
        const char* reference;
        const char* custo;
        const char* venda;
        const char* atacado;
        const char* promocao;
        const char* message;
        Prices p1, p2, p3;
    } cases[] = {
        {"0 is left alone, 0,00 sets zero, a typed currency sign is ignored", "ref1", "0", "0,00", "R$ 15.5", "0",
         "  Tabela Atualizada...   ", {"1,0001", "0,0000", "15,5000", "2,0000"}, {"8,0000", "20,0000", "1,0000", "2,0000"},
         {"8,0000", "0,0000", "15,5000", "2,0000"}},
        {"every value, prices to cents", "REF2", "3,1234", "9,995", "8", "7", "  Tabela Atualizada...   ",
         {"1,0001", "20,0000", "1,0000", "2,0000"}, {"3,1234", "10,0000", "8,0000", "7,0000"},
         {"8,0000", "0,0500", "1,0000", "2,0000"}},
        {"a reference no product has", "NADA", "1", "1", "1", "1", "Nenhum produto com a referência informada.",
         {"1,0001", "20,0000", "1,0000", "2,0000"}, {"8,0000", "20,0000", "1,0000", "2,0000"},
         {"8,0000", "0,0500", "1,0000", "2,0000"}},
        {"a value that is no number names its field", "REF1", "0", "12,50", "abc", "0",
         "O valor de Valor Atacado não é um número válido.", {"1,0001", "20,0000", "1,0000", "2,0000"},
         {"8,0000", "20,0000", "1,0000", "2,0000"}, {"8,0000", "0,0500", "1,0000", "2,0000"}},
        {"a negative price is refused", "REF1", "0", "-1", "0", "0", "O valor de Valor do Venda não pode ser negativo.",
         {"1,0001", "20,0000", "1,0000", "2,0000"}, {"8,0000", "20,0000", "1,0000", "2,0000"},
         {"8,0000", "0,0500", "1,0000", "2,0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        watcher.clear();
        TFormAtuPreco form(main);
        // Edit5 selects the products; Edit6 to Edit9 go to CUSTO, VALOR, VALOR1 and VALOR2 in that
        // order.
        type(form, "Edit5", QString::fromUtf8(c.reference));
        type(form, "Edit6", QString::fromUtf8(c.custo));
        type(form, "Edit7", QString::fromUtf8(c.venda));
        type(form, "Edit8", QString::fromUtf8(c.atacado));
        type(form, "Edit9", QString::fromUtf8(c.promocao));
        press(form, "BitBtn5");
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().front().endsWith(QString::fromUtf8(c.message)))
            << watcher.messages().front().toStdString();
        EXPECT_EQ(prices("000001"), c.p1);
        EXPECT_EQ(prices("000002"), c.p2);
        EXPECT_EQ(prices("000003"), c.p3);
    }
}

// A product that the database refuses in the middle of the store: the
// statement stands or falls whole, whatever the action.
TEST_F(PriceUpdate, AnUpdateFailingMidwayLeavesEveryPriceAsItWas)
{
    main.execute(QStringLiteral("DELETE FROM PRODUTOS"));
    // The products share one group and one reference, so the percentage buttons and the reference
    // button can both reach the one that fails.
    for (int i = 1; i <= 100; ++i)
        product({.id = i, .code = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), .price = money("20"),
                 .price1 = money("21"), .price2 = money("22"), .cost = money("10"),
                 .reference = QStringLiteral("REF"), .group = 3});
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    // The trigger refuses product 000050 alone, in the middle of the store, so other rows may
    // already be changed when the statement fails.
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_FALHA FOR PRODUTOS BEFORE UPDATE AS BEGIN "
                                "IF (NEW.CODIGO = '000050') THEN EXCEPTION TESTE_FALHA; END"));
    // Counts the products whose four values are still the original ones. A result of 100 means
    // that not one row kept a new value, whichever column the button writes.
    const auto all = [&] {
        return main.query(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                                         "WHERE CUSTO = 10 AND VALOR = 20 AND VALOR1 = 21 AND VALOR2 = 22"))
            .front()
            .at(0)
            .toLongLong();
    };
    const struct {
        const char* field;
        const char* button;
    } actions[] = {{"Edit1", "BitBtn1"}, {"Edit2", "BitBtn3"}, {"Edit3", "BitBtn4"}, {"Edit7", "BitBtn5"}};
    for (const auto& a : actions) {
        SCOPED_TRACE(a.button);
        watcher.clear();
        TFormAtuPreco form(main);
        // Needed by BitBtn5, which selects by reference; the percentage buttons don't depend on
        // it.
        type(form, "Edit5", QStringLiteral("REF"));
        type(form, a.field, QStringLiteral("10"));
        press(form, a.button);
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().front().contains(QStringLiteral("Os preços não foram atualizados.")))
            << watcher.messages().front().toStdString();
        // The database's own text has to reach the user along with the general message.
        EXPECT_TRUE(watcher.messages().front().contains(QStringLiteral("falha de teste")));
        EXPECT_EQ(all(), 100);
    }
}

} // namespace

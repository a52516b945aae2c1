/*
 * Checks the rules that turn typed product data into stored values, refusals and display texts,
 * with no database behind them. Each test runs a table of inputs against expected texts, compared
 * as UTF-8 so that accented messages match the source literals. The rules that must look at other
 * products get their answers through a pair of callbacks, which FakeRegister supplies from rows in
 * memory. A refusal is a message for the user, and an empty one means the data was accepted.
 */
#include "registers/ProductRules.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace productrules;

namespace {

std::string u8(const QString& s)
{
    return s.toStdString();
}

TEST(ProductRules, CodesAreWrittenAsTheRegisterStoresThem)
{
    // Only a code made wholly of digits is padded to six places, so 12 becomes 000012 while
    // 1234567 is already long enough. A comma, a sign or an inner blank makes it a word, which is
    // just trimmed and upper-cased. Blank input stays empty rather than becoming 000000.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"12", "000012"},          {"0012", "000012"},  {" 12 ", "000012"},         {"1234567", "1234567"},
        {"ab-1", "AB-1"},          {"ab12", "AB12"},    {"", ""},                   {"   ", ""},
        {"000000", "000000"},      {"12,5", "12,5"},    {"99999999999999", "99999999999999"},
        {"-5", "-5"},              {"1 2", "1 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(FormatProductCode(QString::fromUtf8(c.typed))), c.stored) << '"' << c.typed << '"';
    EXPECT_EQ(u8(FormatProductBarcode(QStringLiteral(" 789abc "))), "789ABC");
    EXPECT_EQ(u8(FormatProductBarcode(QStringLiteral("0012"))), "0012") << "a barcode keeps its digits";
}

TEST(ProductRules, NextAutomaticCode)
{
    // The limit is on the result: 9999999999999 plus one still has fourteen digits, but
    // 99999999999999 plus one would need fifteen. On refusal the code is empty.
    const struct {
        const char* name;
        std::optional<QString> greatest;
        const char* code;
        bool refused;
    } cases[] = {
        {"empty register, or no code made of digits", std::nullopt, "000001", false},
        {"after 000041", QStringLiteral("000041"), "000042", false},
        {"after 999999", QStringLiteral("999999"), "1000000", false},
        {"after 1000000 (greatest as a number)", QStringLiteral("1000000"), "1000001", false},
        {"thirteen nines still fit", QStringLiteral("9999999999999"), "10000000000000", false},
        {"fourteen nines do not", QStringLiteral("99999999999999"), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NextCode next = nextCode(c.greatest);
        EXPECT_EQ(u8(next.code), c.code);
        EXPECT_EQ(!next.ok(), c.refused);
        if (c.refused) {
            EXPECT_EQ(next.refusal, kLastCodeNotNumeric);
        }
    }
    // Only the first line is compared, up to its line break; the message may go on after it.
    EXPECT_TRUE(kLastCodeNotNumeric.startsWith(QStringLiteral(" Ultimo codigo não é numerico,\r\n")));
}

// A register of (ID, code, barcode) the checks look into.
struct FakeRegister {
    struct Row {
        qint64 id;
        QString code, barcode;
    };
    std::vector<Row> rows;
    // The first callback answers for codes, the second for barcodes. Both capture this, so the
    // register must outlive the Lookups it hands out.
    Lookups lookups()
    {
        // The row under the caller's own ID is skipped, so a product does not collide with itself;
        // a new product passes 0, which no row here uses. The stored side is trimmed and
        // upper-cased, the asked value is not, so it must arrive in stored form.
        return {[this](const QString& v, qint64 own) {
                    for (const Row& r : rows)
                        if (r.id != own && r.code.trimmed().toUpper() == v)
                            return true;
                    return false;
                },
                [this](const QString& v, qint64 own) {
                    // Rows without a barcode are skipped, otherwise an empty value would match
                    // product 2.
                    for (const Row& r : rows)
                        if (r.id != own && !r.barcode.trimmed().isEmpty() && r.barcode.trimmed().toUpper() == v)
                            return true;
                    return false;
                }};
    }
};

TEST(ProductRules, SaveChecksInTheirOrder)
{
    FakeRegister reg{{{1, QStringLiteral("000012"), QStringLiteral("7891000")},
                      {2, QStringLiteral("ABC"), QString()},
                      {3, QStringLiteral("000020"), QStringLiteral("XYZ")}}};
    // Where several rules are broken, the first in order decides: with code and name both empty,
    // the code is reported. Typed 12 is compared as 000012 and so meets product 1, unless the ID
    // passed is 1.
    const struct {
        const char* name;
        const char* code;
        const char* barcode;
        const char* nome;
        qint64 id;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"no code", "  ", "", "CAFE", 0, "Informe o código do produto."},
        {"no code comes before no name", "", "", "", 0, "Informe o código do produto."},
        {"no name", "30", "", "  ", 0, "Informe o nome do produto."},
        {"barcode equal to its own code, any case", "ab9", "AB9", "CAFE", 0,
         "O código de barras não pode ser igual ao código do produto."},
        {"code of another product, as typed 12", "12", "", "CAFE", 0, "O código 000012 já pertence a outro produto."},
        {"code of another product, letter case aside", "abc", "", "CAFE", 0, "O código ABC já pertence a outro produto."},
        {"code equal to another product's barcode", "7891000", "", "CAFE", 0,
         "O código do produto não pode ser igual ao código de barras de outro produto."},
        {"barcode of another product", "31", " xyz ", "CAFE", 0, "O código de barras XYZ já pertence a outro produto."},
        {"barcode equal to another product's code", "31", "000020", "CAFE", 0,
         "O código de barras não pode ser igual ao código de outro produto."},
        {"the product itself, saved again", "12", "7891000", "cafe", 1, ""},
        {"a new code and barcode", "31", "555", "cafe", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked r = check(QString::fromUtf8(c.code), QString::fromUtf8(c.barcode), QString::fromUtf8(c.nome), c.id,
                                reg.lookups());
        EXPECT_EQ(u8(r.refusal), c.refusal);
    }
    // An accepted check also hands back the values to store, already trimmed, padded and
    // upper-cased, accents included.
    const Checked ok = check(QStringLiteral(" 31 "), QStringLiteral(" 555x "), QStringLiteral("  caf\u00e9 "), 0, reg.lookups());
    EXPECT_EQ(u8(ok.code), "000031");
    EXPECT_EQ(u8(ok.barcode), "555X");
    EXPECT_EQ(ok.name, QStringLiteral("CAF\u00c9"));
}

TEST(ProductRules, PricesMayBeZeroButNotNegative)
{
    // The default Currency is zero, the boundary that must still pass; minus lies one hundredth
    // below it.
    const Currency one = Currency::fromUnits(1), zero, minus = *Currency::parse("-0,01");
    const struct {
        Prices prices;
        const char* refusal;
    } cases[] = {
        {{one, one, one, one}, ""},
        {{zero, zero, zero, zero}, ""},
        {{minus, one, one, one}, "O custo não pode ser negativo."},
        {{one, minus, one, one}, "O preço da tabela 1 não pode ser negativo."},
        {{one, one, minus, one}, "O preço da tabela 2 não pode ser negativo."},
        {{one, one, one, minus}, "O preço da tabela 3 não pode ser negativo."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(priceRefusal(c.prices)), c.refusal);
}

TEST(ProductRules, Margin)
{
    // Margin is the gain over the cost: 3 to 4 is 1/3, or 33,33%. A cost of zero or less, or a
    // price of zero, gives 0,00%. The rounding pair: 0,0001 over 8 is 0,00125%, which drops to
    // 0,00, while 0,0001 over 2 is 0,005%, which rises to 0,01.
    const struct {
        const char* cost;
        const char* price;
        const char* margin;
    } cases[] = {
        {"10", "15", "50,00%"},   {"3", "4", "33,33%"},     {"3", "5", "66,67%"},      {"0", "5", "0,00%"},
        {"5", "0", "0,00%"},      {"-1", "5", "0,00%"},     {"10", "9", "-10,00%"},    {"0,0001", "1000000", "999999999900,00%"},
        {"8", "8,0001", "0,00%"}, {"2", "2,0001", "0,01%"}, // half a hundredth rounds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(marginText(*Currency::parse(QString::fromUtf8(c.cost)), *Currency::parse(QString::fromUtf8(c.price)))),
                  c.margin)
            << c.cost << " -> " << c.price;
}

TEST(ProductRules, BoxQuantityOnlyForTheBoxUnit)
{
    // The unit alone decides whether the field shows, in either letter case; editing only decides
    // whether a shown field can be changed. A lone C is not enough.
    const struct {
        const char* unit;
        bool editing;
        bool visible, enabled;
    } cases[] = {
        {"CX-Caixa", true, true, true},  {"CX-Caixa", false, true, false}, {"cx", true, true, true},
        {"UN-Unidade", true, false, false}, {"C", true, false, false},    {"", false, false, false},
    };
    for (const auto& c : cases) {
        const BoxField f = boxField(QString::fromUtf8(c.unit), c.editing);
        EXPECT_EQ(f.visible, c.visible) << c.unit;
        EXPECT_EQ(f.enabled, c.enabled) << c.unit << ' ' << c.editing;
    }
}

} // namespace

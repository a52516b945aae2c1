#include "pos/ItemCode.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace itemcode;

using testing_support::money;

namespace {

// Gives failures a readable name instead of a number. The switch has no default, so a compiler
// that warns about unhandled enumerators will point here when a kind is added.
const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Empty: return "Empty";
    case Kind::Product: return "Product";
    case Kind::Kit: return "Kit";
    case Kind::Order: return "Order";
    case Kind::Return: return "Return";
    case Kind::ServiceOrder: return "ServiceOrder";
    case Kind::ScaleLabel: return "ScaleLabel";
    case Kind::Invalid: return "Invalid";
    }
    return "?";
}

// With labels off, thirteen digits starting with 2 are an ordinary product code.
constexpr LabelSettings Off{false, 0};
// Layout 2 takes all six digits after the leading 2 as the product code.
constexpr LabelSettings Layout2{true, 2};

// The marks combine only in certain ways. A quantity may stand before a product or a return, but
// not before a kit or service order, nor before a label, which brings its own. It must come ahead
// of DEV#: "2*DEV#123" is accepted and "DEV#3*123" is not. After DEV# a label isn't decoded, so
// the thirteen digits stay a plain code.
TEST(ItemCode, ClassifiesEveryFormOfCode)
{
    // The lengths sit around two limits: a kit code may have up to 14 characters, a product or
    // return code up to 16.
    const QString fourteen = QStringLiteral("ABCDEFGHIJKLMN");
    const QString fifteen = fourteen + QStringLiteral("O");
    const QString sixteen = fifteen + QStringLiteral("P"); // a barcode's whole width
    const QString seventeen = sixteen + QStringLiteral("Q");
    const struct {
        QString input;
        // A label needs labels enabled, exactly thirteen digits and a leading 2; anything else
        // that looks similar falls back to a product. A layout out of range is an error only once
        // the text has the form of a label.
        LabelSettings labels;
        Kind kind;
        // Whole numbers lose surplus leading zeros and are padded to six digits, so "0000123"
        // becomes 000123. For a label this is the padded product code, not the thirteen digits.
        QString code;
        // Keeps the zeros that code drops: "0012345678905" is searched as that barcode but as code
        // 12345678905. It is padded only when shorter than six digits, and stays empty for kits,
        // orders, service orders and labels.
        QString barcode;
        const char* quantity; // nullptr: no quantity typed
        // Set for orders and service orders only. An order number must lie between 1 and
        // 2147483647; one more is refused although this type could hold it.
        std::int64_t number;
        QString errorPart;    // part of the message for Invalid
    } cases[] = {
        // nothing to look up
        {"", Off, Kind::Empty, "", "", nullptr, 0, ""},
        {"   ", Off, Kind::Empty, "", "", nullptr, 0, ""},
        {"0", Off, Kind::Empty, "", "", nullptr, 0, ""},
        {"000", Off, Kind::Empty, "", "", nullptr, 0, ""},
        // product code or barcode
        {"123", Off, Kind::Product, "000123", "000123", nullptr, 0, ""},
        {" 123 ", Off, Kind::Product, "000123", "000123", nullptr, 0, ""},
        {"1234567", Off, Kind::Product, "1234567", "1234567", nullptr, 0, ""},
        {"0000123", Off, Kind::Product, "000123", "0000123", nullptr, 0, ""},
        {"0012345678905", Off, Kind::Product, "12345678905", "0012345678905", nullptr, 0, ""},
        {"ABC-12", Off, Kind::Product, "ABC-12", "ABC-12", nullptr, 0, ""},
        {"12,7", Off, Kind::Product, "12,7", "12,7", nullptr, 0, ""},
        {"-5", Off, Kind::Product, "-5", "-5", nullptr, 0, ""},
        {fourteen, Off, Kind::Product, fourteen, fourteen, nullptr, 0, ""},
        {fifteen, Off, Kind::Product, fifteen, fifteen, nullptr, 0, ""},
        {sixteen, Off, Kind::Product, sixteen, sixteen, nullptr, 0, ""},
        {seventeen, Off, Kind::Invalid, "", "", nullptr, 0, "16 caracteres"},
        {"12345678901234567", Off, Kind::Invalid, "", "", nullptr, 0, "16 caracteres"},
        // quantity * code
        {"3*123", Off, Kind::Product, "000123", "000123", "3", 0, ""},
        {" 1,5 * 0042 ", Off, Kind::Product, "000042", "000042", "1,5", 0, ""},
        {"0.250*ABC", Off, Kind::Product, "ABC", "ABC", "0,25", 0, ""},
        {"2*" + fourteen, Off, Kind::Product, fourteen, fourteen, "2", 0, ""},
        {"2*" + seventeen, Off, Kind::Invalid, "", "", nullptr, 0, "16 caracteres"},
        {"x*123", Off, Kind::Invalid, "", "", nullptr, 0, "Quantidade inválida: x"},
        {"1,2,3*123", Off, Kind::Invalid, "", "", nullptr, 0, "Quantidade inválida"},
        {"0*123", Off, Kind::Invalid, "", "", nullptr, 0, "maior que zero"},
        {"-2*123", Off, Kind::Invalid, "", "", nullptr, 0, "maior que zero"},
        {"3*", Off, Kind::Invalid, "", "", nullptr, 0, "Informe o código do produto"},
        {"3*000", Off, Kind::Invalid, "", "", nullptr, 0, "Informe o código do produto"},
        {"3*1*2", Off, Kind::Invalid, "", "", nullptr, 0, "um só '*'"},
        {"2*/KIT1", Off, Kind::Invalid, "", "", nullptr, 0, "só para produto ou devolução"},
        {"2*\\5", Off, Kind::Invalid, "", "", nullptr, 0, "só para produto ou devolução"},
        {"2*2123456012345", Layout2, Kind::Invalid, "", "", nullptr, 0, "já traz a quantidade"},
        {"2*2123456012345", Off, Kind::Product, "2123456012345", "2123456012345", "2", 0, ""},
        // kit
        {"/KIT1", Off, Kind::Kit, "KIT1", "", nullptr, 0, ""},
        {"/ 12 ", Off, Kind::Kit, "12", "", nullptr, 0, ""},
        {"/", Off, Kind::Invalid, "", "", nullptr, 0, "código do kit"},
        {"/" + fifteen, Off, Kind::Invalid, "", "", nullptr, 0, "14 caracteres"},
        // order or quote to bill
        {"*25", Off, Kind::Order, "", "", nullptr, 25, ""},
        {"* 2147483647", Off, Kind::Order, "", "", nullptr, 2147483647, ""},
        {"*", Off, Kind::Invalid, "", "", nullptr, 0, "Número do pedido inválido"},
        {"*abc", Off, Kind::Invalid, "", "", nullptr, 0, "Número do pedido inválido: abc"},
        {"*0", Off, Kind::Invalid, "", "", nullptr, 0, "Número do pedido inválido"},
        {"*2147483648", Off, Kind::Invalid, "", "", nullptr, 0, "Número do pedido inválido"},
        // service order
        {"\\7", Off, Kind::ServiceOrder, "", "", nullptr, 7, ""},
        {"\\", Off, Kind::Invalid, "", "", nullptr, 0, "ordem de serviço inválido"},
        {"\\7a", Off, Kind::Invalid, "", "", nullptr, 0, "ordem de serviço inválido: 7a"},
        // return
        {"DEV#123", Off, Kind::Return, "000123", "000123", nullptr, 0, ""},
        {"dev# abc", Off, Kind::Return, "abc", "abc", nullptr, 0, ""},
        {"DEV#" + fourteen, Off, Kind::Return, fourteen, fourteen, nullptr, 0, ""},
        {"DEV#" + seventeen, Off, Kind::Invalid, "", "", nullptr, 0, "16 caracteres"},
        {"2*DEV#123", Off, Kind::Return, "000123", "000123", "2", 0, ""},
        {"DEV#", Off, Kind::Invalid, "", "", nullptr, 0, "Informe o código do produto"},
        {"DEV#3*123", Off, Kind::Invalid, "", "", nullptr, 0, "um só '*'"},
        {"DEV#2123456012345", Layout2, Kind::Return, "2123456012345", "2123456012345", nullptr, 0, ""},
        // scale label under the company rule
        {"2123456012345", Layout2, Kind::ScaleLabel, "123456", "", nullptr, 0, ""},
        {"2123456012345", Off, Kind::Product, "2123456012345", "2123456012345", nullptr, 0, ""},
        {"2123456012345", LabelSettings{true, 9}, Kind::Invalid, "", "", nullptr, 0, "de 0 a 5"},
        {"2ABCDEF012345", Layout2, Kind::Product, "2ABCDEF012345", "2ABCDEF012345", nullptr, 0, ""},
        {"212345601234", Layout2, Kind::Product, "212345601234", "212345601234", nullptr, 0, ""},
        {"3123456012345", Layout2, Kind::Product, "3123456012345", "3123456012345", nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const Entry e = parseItemCode(c.input, c.labels);
        EXPECT_STREQ(kindName(e.kind), kindName(c.kind));
        // The trimmed text is kept for refused entries too.
        EXPECT_EQ(e.typed, c.input.trimmed());
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.barcode, c.barcode);
        EXPECT_EQ(e.number, c.number);
        // A label is present exactly when the kind says so, which lets callers dereference it
        // after checking the kind.
        EXPECT_EQ(e.label.has_value(), c.kind == Kind::ScaleLabel);
        if (c.quantity)
            EXPECT_EQ(e.quantity, money(c.quantity));
        else
            EXPECT_FALSE(e.quantity.has_value());
        if (c.kind == Kind::Invalid)
            EXPECT_TRUE(e.error.contains(c.errorPart)) << e.error.toStdString();
        else
            EXPECT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    }
}

// Only plain ASCII digits count as a whole number. A sign, an exponent, a decimal comma or digits
// of another script leave the text as it was, apart from trimming. Zero becomes 000000 here,
// whereas parseItemCode treats it as nothing entered.
TEST(ItemCode, WholeNumbersGetSixDigitsOtherCodesAreOnlyTrimmed)
{
    // The twenty-digit case is beyond a 64-bit integer, so the digits have to survive without
    // passing through one.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"123", "000123"},
        {" 42 ", "000042"},
        {"0", "000000"},
        {"000123", "000123"},
        {"0000123", "000123"},
        {"1234567", "1234567"},
        {"99999999999999999999", "99999999999999999999"},
        {" abc ", "abc"},
        {"12,7", "12,7"},
        {"1e3", "1e3"},
        {"+12", "+12"},
        {QString::fromUtf8("١٢٣"), QString::fromUtf8("١٢٣")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeCode(c.input), c.expected) << c.input.toStdString();
}

TEST(ItemCode, CompanySettingsTurnLabelsOnUnlessN)
{
    const struct {
        // Case and surrounding spaces don't matter, and an empty text leaves labels on.
        QString usar;
        // Without a value the layout is 0. A given layout is kept even when labels are off.
        std::optional<int> config;
        bool enabled;
        int layout;
    } cases[] = {
        {"S", 2, true, 2},
        {"", std::nullopt, true, 0},
        {"X", 5, true, 5},
        {"N", 4, false, 4},
        {" n ", 1, false, 1},
    };
    for (const auto& c : cases) {
        const LabelSettings s = labelSettings(c.usar, c.config);
        EXPECT_EQ(s.enabled, c.enabled) << c.usar.toStdString();
        EXPECT_EQ(s.layout, c.layout) << c.usar.toStdString();
    }
}

// Layouts 0 to 2 read the value as a price and 3 to 5 as a weight; within each group the code
// takes four, five or six digits.
TEST(ItemCode, SixLabelLayoutsCutCodeAndValue)
{
    // Positions: 1 "2", 2-7 "123456", 8-12 "78901", 13 check digit "2".
    const QString label = QStringLiteral("2123456789012");
    const struct {
        int layout;
        QString code;
        // The cut code padded to six digits, the form under which products are looked up: layout 4
        // cuts 12345 and searches 012345.
        QString lookup;
        LabelValue kind;
    } cases[] = {
        {0, "1234", "001234", LabelValue::PriceCents},
        {1, "12345", "012345", LabelValue::PriceCents},
        {2, "123456", "123456", LabelValue::PriceCents},
        {3, "1234", "001234", LabelValue::WeightGrams},
        {4, "12345", "012345", LabelValue::WeightGrams},
        {5, "123456", "123456", LabelValue::WeightGrams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The thirteenth digit isn't checked against the others: the EAN-13 rule would give 0 for
        // these twelve digits, yet the label ending in 2 is accepted.
        const LabelResult r = decodeScaleLabel(label, c.layout);
        ASSERT_TRUE(r.label.has_value()) << r.error.toStdString();
        EXPECT_EQ(r.label->productCode, c.code);
        EXPECT_EQ(r.label->lookupCode, c.lookup);
        EXPECT_EQ(r.label->valueKind, c.kind);
        // The value comes from the same five digits in each layout, so with a shorter code the
        // digits between the two are ignored. Here it means 789,01 as a price or 78,901 kg as a
        // weight.
        EXPECT_EQ(r.label->value, 78901);
    }
}

// The first two cases have a good label and a layout just outside the range. The rest have a valid
// layout and break the label: twelve digits, fourteen digits, a wrong first digit, and a letter
// within the value.
TEST(ItemCode, MalformedLabelsAndLayoutsAreRefused)
{
    const struct {
        QString label;
        int layout;
        const char* errorPart;
    } cases[] = {
        {"2123456789012", -1, "de 0 a 5"},
        {"2123456789012", 6, "de 0 a 5"},
        {"212345678901", 0, "Etiqueta da balança inválida"},
        {"21234567890123", 0, "Etiqueta da balança inválida"},
        {"1123456789012", 0, "Etiqueta da balança inválida"},
        {"21234567890A2", 0, "Etiqueta da balança inválida"},
    };
    for (const auto& c : cases) {
        const LabelResult r = decodeScaleLabel(c.label, c.layout);
        EXPECT_FALSE(r.label.has_value()) << c.label.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.errorPart))) << r.error.toStdString();
    }
}

// The cut is the one layout 3 makes: four digits of code, two skipped, five of grams. In
// 2000799999995 that is 0007, then 99 ignored, then 99999.
TEST(ItemCode, ProductRuleReadsFourDigitCodeAndWeightWhateverTheLayout)
{
    const struct {
        QString label;
        QString code;
        QString lookup;
        // Zero grams decode without an error; it is labelLine that refuses them.
        std::int64_t grams;
    } cases[] = {
        {"2123456012345", "1234", "001234", 1234},
        {"2000799999995", "0007", "000007", 99999},
        {"2987600000001", "9876", "009876", 0},
    };
    for (const auto& c : cases) {
        const LabelResult r = decodeProductLabel(c.label);
        ASSERT_TRUE(r.label.has_value()) << c.label.toStdString();
        EXPECT_EQ(r.label->productCode, c.code);
        EXPECT_EQ(r.label->lookupCode, c.lookup);
        EXPECT_EQ(r.label->valueKind, LabelValue::WeightGrams);
        EXPECT_EQ(r.label->value, c.grams);
    }
    EXPECT_FALSE(decodeProductLabel(QStringLiteral("2ABC456012345")).label.has_value());
}

// A price label fixes the amount and derives the quantity, while a weight label fixes the quantity
// and derives the amount. A value of zero or a negative unit price is refused for both. A unit
// price of zero is refused only for price labels, where it would be the divisor; a weight label
// then gives an amount of 0,00.
TEST(ItemCode, LabelImpliesQuantityAndAmountAtTheUnitPrice)
{
    const struct {
        LabelValue kind;
        std::int64_t value;
        const char* unitPrice;
        // For a price label this is rounded to three decimals: 0,05 at 100,00 is 0,0005 and
        // becomes 0,001, but 0,04 would become zero and is refused.
        const char* quantity; // nullptr: refused
        // A price label keeps its printed price instead of multiplying back: 12,34 at 3,00 gives
        // 4,113, and 4,113 * 3,00 would be 12,339. For weights the unit price counts with all four
        // decimals: 99,999 * 12,3456 = 1234,5477, so 1234,55.
        const char* amount;
        const char* errorPart;
    } cases[] = {
        // price labels: quantity = label price / unit price, three decimals
        {LabelValue::PriceCents, 1234, "10,00", "1,234", "12,34", ""},
        {LabelValue::PriceCents, 1234, "3,00", "4,113", "12,34", ""},
        {LabelValue::PriceCents, 2000, "3,00", "6,667", "20,00", ""},
        {LabelValue::PriceCents, 5, "100,00", "0,001", "0,05", ""},
        {LabelValue::PriceCents, 99999, "0,01", "99999", "999,99", ""},
        {LabelValue::PriceCents, 4, "100,00", nullptr, "", "0,001"},
        {LabelValue::PriceCents, 1234, "0,00", nullptr, "", "Cadastro de produto faltando informar o valor"},
        {LabelValue::PriceCents, 0, "10,00", nullptr, "", "sem valor"},
        {LabelValue::PriceCents, 1234, "-1,00", nullptr, "", "negativo"},
        // weight labels: quantity in kilograms, amount rounded once to cents
        {LabelValue::WeightGrams, 1234, "10,00", "1,234", "12,34", ""},
        {LabelValue::WeightGrams, 333, "9,99", "0,333", "3,33", ""},
        {LabelValue::WeightGrams, 500, "0,01", "0,5", "0,01", ""},
        {LabelValue::WeightGrams, 1234, "0,00", "1,234", "0,00", ""},
        {LabelValue::WeightGrams, 99999, "12,3456", "99,999", "1234,55", ""},
        {LabelValue::WeightGrams, 0, "10,00", nullptr, "", "sem peso"},
        {LabelValue::WeightGrams, 1234, "-0,01", nullptr, "", "negativo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + c.unitPrice);
        // The result depends on the kind and the value alone, so the code fields stay unset.
        ScaleLabel label;
        label.valueKind = c.kind;
        label.value = c.value;
        const LabelLine line = labelLine(label, money(c.unitPrice));
        if (c.quantity) {
            ASSERT_TRUE(line.quantity.has_value()) << line.error.toStdString();
            EXPECT_EQ(*line.quantity, money(c.quantity));
            EXPECT_EQ(line.amount, money(c.amount));
            EXPECT_TRUE(line.error.isEmpty());
        } else {
            // A refusal is recognised by the missing quantity, with the reason in error.
            EXPECT_FALSE(line.quantity.has_value());
            EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.errorPart))) << line.error.toStdString();
        }
    }
}

// At 10,00 a unit, a price of 12,34 and a weight of 1234 g both mean 1,234 units, so the two
// readings of the same digits must end in the same line.
TEST(ItemCode, TypedLabelGoesFromTextToSaleLine)
{
    // One label, digit 2, code 123456, value 01234, check digit 5, read under two layouts.
    const struct {
        int layout;
        // Layouts 0 and 3 cut only 1234, and the entry carries it already padded.
        QString code;
        const char* quantity;
    } cases[] = {
        {2, "123456", "1,234"}, // 12,34 on the label at 10,00 a unit
        {5, "123456", "1,234"}, // 1234 g
        {0, "001234", "1,234"},
        {3, "001234", "1,234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const Entry e = parseItemCode(QStringLiteral("2123456012345"), labelSettings(QStringLiteral("S"), c.layout));
        // Stops before the label is dereferenced below if the text was taken for something else.
        ASSERT_EQ(e.kind, Kind::ScaleLabel);
        EXPECT_EQ(e.code, c.code);
        const LabelLine line = labelLine(*e.label, money("10,00"));
        ASSERT_TRUE(line.quantity.has_value());
        EXPECT_EQ(*line.quantity, money(c.quantity));
        EXPECT_EQ(line.amount, money("12,34"));
    }
}

} // namespace

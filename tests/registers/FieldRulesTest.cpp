// The field rules every register gets from its columns, tried on the fields
// of two tables: the product register's (through its register table) and the
// company row's (EMPRESA, and the price-table titles packed in it).

#include "foundation/UnitEmpresa.h"
#include "kit/FieldRules.h"
#include "kit/HouseDialog.h"
#include "pos/ItemLookup.h"
#include "pos/PriceLookup.h"
#include "registers/PriceTitles.h"
#include "registers/Products.h"
#include "registers/UnitProd.h"
#include "store/Customers.h"
#include "store/SearchStatements.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// Tries the field rules on bare line edits, on a dialog made for one column, and on the product
// and company windows and the searches over a test store. In the dialog tests a table and column
// name is turned into a shape, the shape decides how the field is made, keys or setText() fill it,
// and a refusal text or a read method gives the verdict. Fields keep what is typed and the rule
// speaks when they are read. A refused read must leave its output variable alone, so the tests put
// a known value there first.
struct Column {
    const char* table;
    const char* column;
};

// The product register's fields come from its register table, the others from the schema.
ColumnShape shapeOf(const Column& c)
{
    const QString column = QString::fromLatin1(c.column);
    return QLatin1String(c.table) == QLatin1String("PRODUTOS") ? products::shape(column)
                                                               : columnShape(QString::fromLatin1(c.table), column);
}

// One key per character, an emoji included, as a keyboard or an input method sends it.
void typeKeys(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane takes two UTF-16 units and must go as one key: "A",
        // emoji, "B" is four units but three presses. The bounds check lets a lone high surrogate
        // at the end go as a single unit instead of reading past the text.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        // The key code is 0, so only the text carried by the event tells the field what to insert.
        // The event is sent straight to the widget and does not depend on which window the desktop
        // holds active.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
        i += n;
    }
}

// A house dialog holding one field of a column, made as a register form makes it.
class OneField : public HouseDialog {
public:
    // The shape is worked out before the body runs, because the switch below chooses the field's
    // rule from it.
    explicit OneField(const Column& c) : HouseDialog(QStringLiteral("Teste")), shape(shapeOf(c))
    {
        auto* grid = new QGridLayout(content());
        field = new QLineEdit(content());
        addRow(grid, 0, 0, QString::fromLatin1(c.column), field);
        switch (shape.kind) {
        case ColumnShape::Kind::Text:
            makeTextField(field, shape.length);
            break;
        case ColumnShape::Kind::Number:
            makeNumberField(field, shape);
            break;
        case ColumnShape::Kind::Date:
            makeDateField(field);
            break;
        // A column of this kind leaves the field a plain QLineEdit with no rule attached.
        case ColumnShape::Kind::Other:
            break;
        }
        // Qt gives focus to a hidden widget only once it is visible, so the dialog is shown before
        // typeFresh() asks for the focus.
        show();
        activateWindow();
    }
    void typeFresh(const QString& keys)
    {
        field->clear();
        field->setFocus(Qt::TabFocusReason);
        // Set after the focus, not before: gaining focus as by the Tab key can move the cursor or
        // select the text, and the first key has to land at the start.
        field->setCursorPosition(0);
        typeKeys(field, keys);
    }
    using HouseDialog::readDate;
    using HouseDialog::readNumber;
    using HouseDialog::readText;

    // Kept for the tests, which hand the shape or its length back to the read methods, so that a
    // field is read by the same limits it was made with.
    ColumnShape shape;
    // Owned by the dialog's content widget, its Qt parent, which deletes it.
    QLineEdit* field = nullptr;
};

// Each column gets three typings: its full width, the same with a blank on either side, and one
// character more. The first two must give no refusal, the third must stay whole in the field and
// be refused.
TEST(FieldRules, ATextFieldHoldsItsColumnsCharactersCountedAsTheDatabaseCountsThem)
{
    // The text is four UTF-16 units long, so size() would say 4; limits compared with that figure
    // would refuse texts that the column can hold.
    EXPECT_EQ(fieldrules::characterCount(QStringLiteral("a\U0001F600b")), 3) << "an emoji is one character";
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        Column column;
        QString fits;    // the column's whole width
        QString tooLong; // one character more: kept as typed, refused when read
        bool shownWhole = true; // the field is as wide as the column's average text
    } cases[] = {
        {{"PRODUTOS", "CODBARRA"}, QStringLiteral("7891234567890123"), QStringLiteral("7891234567890123X")},
        {{"PRODUTOS", "CODIGO"}, QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("ABCDEFGHIJKLMNO")},
        {{"PRODUTOS", "NOME"}, QString(39, u'A') + u'Ã', QString(39, u'A') + QStringLiteral("ÃB"), false},
        {{"PRODUTOS", "MARCA"}, QStringLiteral("LIMPEZA TOTAL INDUST"), QStringLiteral("LIMPEZA TOTAL INDUSTR")},
        {{"EMPRESA", "ESTADO"}, QStringLiteral("SP"), QStringLiteral("SPX")},
        {{"EMPRESA", "EMPRESA"}, QString(40, u'Ç'), QString(41, u'Ç'), false},
    };
    for (const auto& c : cases) {
        OneField form(c.column);
        ASSERT_EQ(form.shape.kind, ColumnShape::Kind::Text) << c.column.column;
        const QString caption = QString::fromLatin1(c.column.column);
        form.typeFresh(c.fits);
        EXPECT_EQ(form.field->text(), c.fits) << c.column.column;
        EXPECT_EQ(fieldrules::refusal(form.field, caption), QString()) << c.column.column;
        form.typeFresh(QStringLiteral(" ") + c.fits + QStringLiteral(" "));
        EXPECT_EQ(fieldrules::refusal(form.field, caption), QString()) << c.column.column << ": blanks around do not count";
        // For ESTADO this types SPX into a column two wide: the field still shows SPX, and the
        // message names 2 as the most it takes.
        form.typeFresh(c.tooLong);
        EXPECT_EQ(form.field->text(), c.tooLong) << c.column.column << ": nothing is cut";
        EXPECT_EQ(fieldrules::refusal(form.field, caption),
                  QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(caption).arg(form.shape.length));
        if (c.shownWhole) {
            // Measured in the field's own font, so the check holds whatever font the machine
            // running the test has.
            EXPECT_GE(form.field->minimumWidth(), form.field->fontMetrics().horizontalAdvance(c.fits))
                << c.column.column << ": the field is wide enough to show what it holds";
        }
    }
    // An emoji typed as one key is kept whole, never half of it.
    OneField name({"PRODUTOS", "NOME"});
    // That is 41 characters in 42 units, one character past the 40 that NOME takes, and still
    // nothing is dropped.
    name.typeFresh(QString(39, u'A') + emoji + QStringLiteral("B"));
    EXPECT_EQ(name.field->text(), QString(39, u'A') + emoji + QStringLiteral("B"));
}

// Runs the same five texts through a product column and a company column. Accents, the euro sign
// and the half are taken; the emoji, the cup and the tab are refused although all of them are
// short enough, so length is not what decides here.
TEST(FieldRules, TextTheStoreCannotKeepIsRefusedNamingTheFieldAndNeverChanged)
{
    ModalWatcher watcher;
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        QString refused; // the character the message shows; empty: taken as typed
    } texts[] = {
        {QStringLiteral("AÇÚCAR MASCAVO"), {}},
        {QStringLiteral("PREÇO € ½"), {}},
        {QStringLiteral("BOLO ") + emoji, emoji},
        {QStringLiteral("CHÁ \u2615"), QStringLiteral("\u2615")},
        {QStringLiteral("A\tB"), QStringLiteral("U+0009")},
    };
    for (const Column column : {Column{"PRODUTOS", "NOME"}, Column{"EMPRESA", "ENDERECO"}}) {
        OneField form(column);
        watcher.ignore(&form);
        for (const auto& t : texts) {
            // setText() is used because QLineEdit does not insert a tab from a key press, and the
            // tab case needs one in the field.
            form.field->setText(t.text);
            QString into = QStringLiteral("antes");
            // The watcher is not cleared between texts, so last() could still be an earlier
            // message; a higher window count proves that this read opened a new one.
            const int before = watcher.windowsSeen();
            const bool taken = form.readText(form.field, QStringLiteral("Nome Produto"), form.shape.length, into);
            EXPECT_EQ(taken, t.refused.isEmpty()) << column.column << ' ' << t.text.toStdString();
            if (taken) {
                EXPECT_EQ(into, t.text);
                continue;
            }
            ASSERT_GT(watcher.windowsSeen(), before);
            EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("O campo Nome Produto")))
                << watcher.messages().last().toStdString();
            // The message ends with the character itself, except for the tab, which has nothing to
            // show and is named by its code point, U+0009.
            EXPECT_TRUE(watcher.messages().last().endsWith(t.refused)) << watcher.messages().last().toStdString();
            EXPECT_EQ(into, QStringLiteral("antes")) << "nothing is taken";
            EXPECT_EQ(form.field->text(), t.text) << "the field keeps what was typed, to be mended";
            // The refusal puts the focus back on the field at fault, ready to be corrected.
            EXPECT_EQ(form.focusWidget(), form.field);
        }
    }
}

// A year may be typed with two digits or four: 280226 and 28022026 both give 28 February 2026, and
// 010130 gives 2030. The refused keys are 31 February, 29 February of 2025, which is no leap year,
// and a day and month without a year.
TEST(FieldRules, DigitsFillTheDayTheMonthAndTheYearOfADateField)
{
    ModalWatcher watcher;
    const struct {
        const char* keys;
        bool valid;
        QDate date;
    } cases[] = {
        {"280226", true, QDate(2026, 2, 28)},
        {"28022026", true, QDate(2026, 2, 28)},
        {"28/02/26", true, QDate(2026, 2, 28)},
        {"010130", true, QDate(2030, 1, 1)},
        {"", true, {}},
        {"310226", false, {}},
        {"290225", false, {}},
        {"2802", false, {}},
    };
    for (const Column column : {Column{"PRODUTOS", "VALIDADE"}, Column{"EMPRESA", "DATAFATURA"}}) {
        OneField form(column);
        watcher.ignore(&form);
        ASSERT_EQ(form.shape.kind, ColumnShape::Kind::Date) << column.column;
        for (const auto& c : cases) {
            form.typeFresh(QString::fromLatin1(c.keys));
            // Starts as a real date so that both outcomes show: an empty field must reset it to no
            // value, and a refused one must leave it at 1 January 2000.
            std::optional<QDate> day = QDate(2000, 1, 1);
            const int before = watcher.windowsSeen();
            EXPECT_EQ(form.readDate(form.field, QStringLiteral("A Validade Produto"), day), c.valid)
                << column.column << ' ' << c.keys << " shown as '" << form.field->displayText().toStdString() << "'";
            if (c.valid) {
                EXPECT_EQ(day.value_or(QDate()), c.date) << c.keys;
                // value_or() above gives the same null date for an optional without a value and
                // for one holding a null date; only has_value() tells them apart.
                EXPECT_EQ(day.has_value(), c.date.isValid()) << c.keys << ": an empty field stays empty";
            } else {
                ASSERT_GT(watcher.windowsSeen(), before) << c.keys;
                EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("A Validade Produto não é uma data válida.")));
                EXPECT_EQ(day, QDate(2000, 1, 1)) << c.keys << ": never a guess";
            }
        }
    }
}

// Covers three ways in: keys judged by refusal(), figures read with the column's shape passed
// along, and figures read without it. The same limits must hold in each.
TEST(FieldRules, ANumberFieldKeepsWhatIsTypedAndRefusesWhatItsColumnCannotHold)
{
    const struct {
        Column column;
        const char* keys;
        const char* refusal; // empty: taken
    } cases[] = {
        {{"PRODUTOS", "CUSTO"}, "12a3,45678", "O valor de Campo não é um número válido."},
        {{"PRODUTOS", "CUSTO"}, "123,4567", ""}, // NUMERIC(18,4): four decimals
        {{"PRODUTOS", "VALOR"}, "-5,5", "O valor de Campo não pode ser negativo."},
        {{"PRODUTOS", "COMISSAO"}, "123456789012345", "O valor de Campo é grande demais para o cadastro."},
        {{"PRODUTOS", "CAIXA"}, "1,2,3", "O valor de Campo não é um número válido."},
        {{"VALES", "DEBITO"}, "1234567890,456", "O valor de Campo aceita no máximo 2 casas decimais."},
        {{"EMPRESA", "NUMERADOR"}, "12,5", "O valor de Campo deve ser um número inteiro."},
        {{"EMPRESA", "NUMERADOR"}, "125", ""},
    };
    // Where a text breaks two rules one message is expected: 12a3,45678 has a letter and five
    // decimals, and is reported as no valid number. The comma is the decimal sign, so 1,2,3 is no
    // number either, while 123,4567 fits its four decimals exactly.
    for (const auto& c : cases) {
        OneField form(c.column);
        ASSERT_EQ(form.shape.kind, ColumnShape::Kind::Number) << c.column.column;
        form.typeFresh(QString::fromLatin1(c.keys));
        EXPECT_EQ(form.field->text(), QString::fromLatin1(c.keys)) << c.column.column << ": every key is kept";
        EXPECT_EQ(fieldrules::refusal(form.field, QStringLiteral("Campo")), QString::fromUtf8(c.refusal))
            << c.column.column << ' ' << c.keys;
    }

    // A figure put there by the program is held to the column too when it is read.
    ModalWatcher watcher;
    OneField form({"VALES", "DEBITO"});
    watcher.ignore(&form);
    // The dots only group the thousands, so this is 12345678901, eleven digits before the comma,
    // and too large for the column.
    form.field->setText(QStringLiteral("12.345.678.901,00"));
    Currency into = Currency::fromUnits(3);
    EXPECT_FALSE(form.readNumber(form.field, QStringLiteral("Débito"), form.shape, into));
    EXPECT_EQ(into, Currency::fromUnits(3));
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("O valor de Débito é grande demais para o cadastro.")));

    // The registers read their numbers so: a minus where none is taken is refused, not dropped.
    OneField price({"PRODUTOS", "VALOR"});
    watcher.ignore(&price);
    price.typeFresh(QStringLiteral("-500,00"));
    EXPECT_FALSE(price.readNumber(price.field, QStringLiteral("Preço"), price.shape, into));
    // Still the 3 set before the first read, since neither refusal wrote to it.
    EXPECT_EQ(into, Currency::fromUnits(3));
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("O valor de Preço não pode ser negativo.")));

    // Read without naming its column, a field made for one is still held to it:
    // the window that made it need not say its shape twice.
    const struct {
        Column column;
        const char* typed;
        const char* refusal; // empty: read
    } plain[] = {
        {{"ESTFIC", "SAIDA"}, "-3", "O valor de Campo não pode ser negativo."},
        {{"VALES", "DEBITO"}, "1,234", "O valor de Campo aceita no máximo 2 casas decimais."},
        {{"ESTFIC", "SAIDA"}, " 1.234,5 ", ""},
        {{"VALES", "DEBITO"}, "12.345.678.901,00", "O valor de Campo é grande demais para o cadastro."},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(c.typed);
        OneField form(c.column);
        watcher.ignore(&form);
        // By the same signs, 1,234 has three decimals and is refused by a column of two, whereas "
        // 1.234,5 " loses its blanks and its dot and is read as 1234,5.
        form.field->setText(QString::fromUtf8(c.typed));
        watcher.clear();
        // Set again for each case, because the accepted one writes 1234,5 here and the refused
        // case after it expects to find 3.
        into = Currency::fromUnits(3);
        // This overload is given no shape, so the limits can come only from what was attached to
        // the field when it was made.
        const bool read = form.readNumber(form.field, QStringLiteral("Campo"), into);
        EXPECT_EQ(read, *c.refusal == 0);
        if (read) {
            // One row of the table is accepted, so its value can stand here instead of in a column
            // of its own.
            EXPECT_EQ(into, money("1234,5"));
        } else {
            EXPECT_EQ(into, Currency::fromUnits(3));
            ASSERT_FALSE(watcher.messages().isEmpty());
            EXPECT_TRUE(watcher.messages().last().endsWith(QString::fromUtf8(c.refusal))) << c.refusal;
        }
    }
}

// What a digits field holds is read as the whole number typed; a field of one
// character says so in the singular.
TEST(FieldRules, AWholeNumberIsReadAsTypedAndAOneCharacterFieldSaysSo)
{
    QLineEdit digits;
    fieldrules::makeDigitsField(&digits, 9, true);
    const struct {
        const char* typed;
        std::optional<std::int64_t> number;
    } cases[] = {
        {"50", 50}, {" 50 ", 50}, {"50,0", 50}, {"-3", -3}, {"", std::nullopt}, {"5a", std::nullopt}, {"50,5", std::nullopt},
    };
    // A fraction of zero is still a whole number, so 50,0 gives 50, but 50,5 gives no value
    // instead of being rounded. An empty field and 5a give no value too, so a caller cannot
    // mistake either for 0.
    for (const auto& c : cases) {
        digits.setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(fieldrules::wholeNumber(&digits), c.number) << c.typed;
    }

    QLineEdit letter;
    fieldrules::makeTextField(&letter, 1);
    // Three characters in a field of one: the blanks go before the count, leaving just the S.
    letter.setText(QStringLiteral(" S "));
    EXPECT_EQ(fieldrules::refusal(&letter, QStringLiteral("Master")), QString());
    letter.setText(QStringLiteral("SN"));
    EXPECT_EQ(fieldrules::refusal(&letter, QStringLiteral("Master")), QStringLiteral("O campo Master aceita só um caractere."));
}

TEST(FieldRules, PriceTableTitlesArePackedByCharacters)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // Each title fills 13 characters. The first has 3 and gets 10 blanks, the second has 16 and
    // loses its last 3, and the empty one becomes 13 blanks.
    const QString packed = pricetitles::pack({QStringLiteral("A") + emoji + QStringLiteral("B"),
                                              QStringLiteral("ATACADO E VAREJO"), QString()});
    // Three times 13 characters, though 40 UTF-16 units because of the emoji. Cutting by units
    // would end the first piece one blank early and shift the pieces after it.
    EXPECT_EQ(fieldrules::characterCount(packed), 39);
    const pricetitles::Titles back = pricetitles::pieces(packed);
    EXPECT_EQ(back[0], QStringLiteral("A") + emoji + QStringLiteral("B") + QString(10, u' '));
    EXPECT_EQ(back[1], QStringLiteral("ATACADO E VAR")) << "cut at 13 characters";
    EXPECT_EQ(back[2], QString(13, u' '));
}

// Adds nothing to StoreTest but a suite name of its own: GoogleTest does not let TEST and TEST_F
// share one suite.
class FieldRulesOnAStore : public StoreTest {};

// Follows one barcode through saving, the billing lookups and the register's search, then tries
// two more products that clash with it.
TEST_F(FieldRulesOnAStore, ASixteenCharacterBarcodeSavesIsFoundAndStaysUnique)
{
    const QString barcode = QStringLiteral("7891234567890123");
    products::Product p;
    p.codigo = QStringLiteral("000050");
    p.codbarra = barcode;
    p.nome = QStringLiteral("DETERGENTE");
    p.unidade = QStringLiteral("UN");
    p.grade = QStringLiteral("N");
    p.valor = Currency::fromUnits(4);
    const products::SaveResult saved = products::save(main, {}, p);
    ASSERT_TRUE(saved.saved()) << saved.refusal.toStdString();

    // The billing screen tries the typed text as a code, then as a barcode.
    EXPECT_FALSE(itemlookup::findProductByCode(main, barcode).has_value());
    const auto sold = itemlookup::findProductByBarcode(main, barcode);
    ASSERT_TRUE(sold.has_value());
    EXPECT_EQ(sold->codigo, QStringLiteral("000050"));
    // The barcode is 16 characters and the code column takes 14, so a lookup by code has to answer
    // with no product.
    EXPECT_FALSE(products::byCode(main, barcode).has_value());
    // F2 by barcode.
    const auto found = productSearchQuery(ProductSearchField::CodBarra, barcode, false, kProductRegisterSearch).execute(main);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().at(0).toString(), QStringLiteral("000050"));

    // Differs from the stored product in its code alone, which leaves the shared barcode as the
    // cause of the refusal.
    products::Product twin = p;
    twin.codigo = QStringLiteral("000051");
    const products::SaveResult refused = products::save(main, {}, twin);
    EXPECT_EQ(refused.refusal, QStringLiteral("O código de barras %1 já pertence a outro produto.").arg(barcode));
    products::Product byItsBarcode = p;
    byItsBarcode.codigo = QStringLiteral("000052");
    // Here the barcode is free as a barcode but is the first product's code. Since billing tries a
    // typed text as a code first, scanning it would bring up product 000050 and never this one.
    byItsBarcode.codbarra = QStringLiteral("000050");
    EXPECT_EQ(products::save(main, {}, byItsBarcode).refusal,
              QStringLiteral("O código de barras não pode ser igual ao código de outro produto."));
    // Counts the rows as well, because a refusal text alone would not show that both later saves
    // wrote nothing.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"))->at(0).toInt(), 1);
}

// A text longer than its column can match nothing, but it must come back as an empty result and
// not as a failed statement. The full-width cases guard the other side: a limit set one character
// short would lose them.
TEST_F(FieldRulesOnAStore, ASearchTakesAnyLengthOfTextAndFindsWhatContainsFinds)
{
    product({.id = 1, .code = QStringLiteral("12345678901234"), .name = QStringLiteral("CAFE"),
             .barcode = QStringLiteral("7891234567890123"), .reference = QStringLiteral("REF123456789")});
    customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA")});
    const struct {
        ProductSearchField field;
        QString text;
        int found;
    } cases[] = {
        {ProductSearchField::CodInterno, QString(300, u'A'), 0},
        {ProductSearchField::CodBarra, QString(300, u'7'), 0},
        {ProductSearchField::Referencia, QString(300, u'R'), 0},
        {ProductSearchField::Nome, QString(5000, u'C'), 0},
        {ProductSearchField::CodInterno, QStringLiteral("12345678901234"), 1}, // the column's whole width
        {ProductSearchField::CodBarra, QStringLiteral("7891234567890123"), 1},
        {ProductSearchField::Referencia, QStringLiteral("REF123456789"), 1},
    };
    for (const auto& c : cases) {
        const auto rows = productSearchQuery(c.field, c.text, false, kProductRegisterSearch).execute(main);
        // Separates a query that failed from one that found nothing; without it the size() below
        // would be read from an empty optional.
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(int(rows->size()), c.found) << int(c.field) << " with " << c.text.size() << " characters";
    }
    EXPECT_TRUE(customers::search(0, QString(300, u'M')).execute(main)->empty());
    EXPECT_TRUE(searchstatements::simpleSearch(QStringLiteral("CODIGO, NOME"), QStringLiteral("FORNECEDOR"),
                                               QString(300, u'F'))
                    .execute(main)
                    ->empty());
    EXPECT_TRUE(pos::lookUpPrices(main, QString(300, u'9')).empty());
    // The same lookup with the real barcode finds its product, so the empty answer above comes
    // from the text and not from a lookup that finds nothing at all.
    EXPECT_EQ(pos::lookUpPrices(main, QStringLiteral("7891234567890123")).size(), 1u);
}

TEST_F(FieldRulesOnAStore, AFigureTheRegisterShowsIsReadBackAsTheSameFigure)
{
    product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("CAFE")});
    // Written by SQL, past the form, so the figures in the row owe nothing to the way the form
    // writes them.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET MINIMO = 1000, COMISSAO = 2.5, CUSTO = 1234.5 WHERE ID = 1"));
    {
        // The form lives in a block of its own and is gone before the product is read back from
        // the table.
        TFormProd form({QStringLiteral("000010")}, main);
        watcher.ignore(&form);
        form.show();
        EXPECT_EQ(child<QLineEdit>(form, "EditMINIMO")->text(), QStringLiteral("1000"));
        // Shown with a grouping dot and two decimals, while MINIMO above has neither. Saving has
        // to undo both styles: a dot taken for a decimal sign would turn 1.234,50 into another
        // figure.
        EXPECT_EQ(child<QLineEdit>(form, "EditCUSTO")->text(), QStringLiteral("1.234,50"));
        auto* name = child<QLineEdit>(form, "EditNOME");
        name->setFocus();
        name->selectAll();
        // Only the name is changed, so the figures compared below went from the row to the screen
        // and back without being retyped.
        typeKeys(name, QStringLiteral("CAFE TORRADO"));
        child<QPushButton>(form, "BtSalvar")->click();
    }
    const auto p = products::byCode(main, QStringLiteral("000010"));
    EXPECT_EQ(p->nome.trimmed(), QStringLiteral("CAFE TORRADO")) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(p->minimo, Currency::fromUnits(1000));
    EXPECT_EQ(p->comissao, *Currency::parse(QStringLiteral("2,5")));
    EXPECT_EQ(p->custo, *Currency::parse(QStringLiteral("1234,5")));
}

// The same rule through two windows: the product register and the company's.
TEST_F(FieldRulesOnAStore, AnEmojiIsRefusedNamingTheFieldAndNothingIsStored)
{
    const QString emoji = QStringLiteral("\U0001F600");
    product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("CAFE")});
    {
        TFormProd form({QStringLiteral("000010")}, main);
        watcher.ignore(&form);
        form.show();
        auto* name = child<QLineEdit>(form, "EditNOME");
        name->setFocus();
        name->selectAll();
        typeKeys(name, QStringLiteral("CAFE ") + emoji);
        child<QPushButton>(form, "BtSalvar")->click();
        EXPECT_TRUE(watcher.messages().last().endsWith(
            QStringLiteral("O campo Nome Produto tem um caractere que o cadastro não guarda: ") + emoji))
            << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(form.focusWidget(), name);
    }
    // Read from the table, not from the form, whose field still holds the refused text.
    EXPECT_EQ(products::byCode(main, QStringLiteral("000010"))->nome.trimmed(), QStringLiteral("CAFE"));

    {
        TFormEmpresa form(main, session);
        watcher.ignore(&form);
        form.show();
        auto* city = child<QLineEdit>(form, "EditCidade");
        city->setFocus();
        city->selectAll();
        typeKeys(city, QStringLiteral("SÃO PAULO ") + emoji);
        child<QPushButton>(form, "BtSalvar")->click();
        EXPECT_TRUE(watcher.messages().last().endsWith(
            QStringLiteral("O campo Cidade tem um caractere que o cadastro não guarda: ") + emoji))
            << watcher.messages().join(u'|').toStdString();
        // A refused save leaves the window open, so what was typed can be corrected.
        EXPECT_TRUE(form.isVisible());
    }
    const auto company = main.queryFirst(QStringLiteral("SELECT CIDADE FROM EMPRESA"));
    // A conversion to a narrower character set often puts a question mark where a character does
    // not fit, so that is looked for besides the emoji itself. The table may have no row at all,
    // which also counts as nothing stored; hence the test on company first.
    EXPECT_FALSE(company && company->at(0).toString().contains(u'?'));
    EXPECT_FALSE(company && company->at(0).toString().contains(emoji));
}

} // namespace

/*
 * Checks label printing from the template XML to the text and bars on a page. parseTemplate or
 * loadTemplate turns XML into a Template, Sheet binds it to a set of Records, and layoutPage gives
 * the boxes of one page. Most tests use a small template from sheetXml, two by two labels on a 100
 * x 50 mm page, with the records of twoFields, whose dataset name matches it. Faults in reading,
 * binding and encoding are expected as LabelError, and their messages are compared with the
 * Portuguese text.
 */
#include "platform/labels/Barcode.h"
#include "platform/labels/LabelSheet.h"
#include "support/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace labels;

namespace {

// The templates are reached from this source file's own folder, so moving the test breaks the
// path.
QString assetFolder()
{
    return QFileInfo(testing_support::sourceFile(__FILE__)).dir().filePath(QStringLiteral("../../assets/labels"));
}

QByteArray sheetXml(const QString& inside, const QString& attributes = {})
{
    return (QStringLiteral("<labels dataset=\"d\" page-width=\"100\" page-height=\"50\" across=\"2\" down=\"2\" "
                           "label-width=\"50\" label-height=\"25\" %1>\n%2\n</labels>")
                .arg(attributes, inside))
        .toUtf8();
}

// The capitals matter: fields are looked up by exact case, so "CODIGO" and "Codigo" must not find
// "codigo".
Records twoFields()
{
    return Records(QStringLiteral("d"), {QStringLiteral("codigo"), QStringLiteral("Valor")});
}

} // namespace

TEST(LabelTemplate, EveryDefaultTemplateParses)
{
    const QStringList names{QStringLiteral("etiqsimples.fr3"), QStringLiteral("etiqargox1.fr3"),
                            QStringLiteral("etiqsimpbarra.fr3"), QStringLiteral("etiqargox3.fr3"),
                            QStringLiteral("EtiqPersonalizado.fr3")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const Template t = loadTemplate(QDir(assetFolder()).filePath(name));
        EXPECT_FALSE(t.elements.empty());
        EXPECT_TRUE(std::any_of(t.elements.begin(), t.elements.end(),
                                [](const Element& e) { return e.kind == Element::Kind::Barcode; }));
    }
}

TEST(LabelTemplate, TheBarcodeSheetHoldsFifteenRowsOfFiveOnA4)
{
    // The labels fill the A4 sheet with no slack: 5 * 42 = 210 mm across and 15 * 19.8 = 297 mm
    // down. A slightly larger label would no longer fit.
    const Template t = loadTemplate(QDir(assetFolder()).filePath(QStringLiteral("etiqsimpbarra.fr3")));
    EXPECT_EQ(t.page, QSizeF(210, 297));
    EXPECT_EQ(t.across, 5);
    EXPECT_EQ(t.down, 15);
    EXPECT_DOUBLE_EQ(t.label.width(), 42);
    EXPECT_DOUBLE_EQ(t.label.height(), 19.8);
    EXPECT_TRUE(t.recordPerRow);
}

TEST(LabelTemplate, ABrokenTemplateNamesItsLineAndFault)
{
    const struct {
        const char* name;
        QByteArray xml;
        const char* fault;
    } cases[] = {
        {"not XML at all", "just words", "linha 1"},
        {"an element left open", sheetXml(QStringLiteral("<text x=\"1\" y=\"1\" width=\"5\" height=\"5\">[codigo]")),
         "linha 3"},
        {"an unknown element", sheetXml(QStringLiteral("<circle/>")), "linha 2: elemento desconhecido <circle>"},
        {"a box without its width", sheetXml(QStringLiteral("<rect x=\"1\" y=\"1\" height=\"5\"/>")),
         "falta o atributo width em <rect>"},
        {"a size that is no number", sheetXml(QStringLiteral("<text width=\"5\" height=\"5\" size=\"big\">x</text>")),
         "o atributo size de <text> não é um número válido: \"big\""},
        {"a field without its bracket", sheetXml(QStringLiteral("<text width=\"5\" height=\"5\">R$ [Valor</text>")),
         "campo sem \"]\""},
        {"a barcode of an unknown type",
         sheetXml(QStringLiteral("<barcode width=\"5\" height=\"5\" field=\"codigo\" type=\"qr\"/>")),
         "tipo de código de barras desconhecido \"qr\""},
        {"an element wider than its label", sheetXml(QStringLiteral("<rect x=\"40\" width=\"20\" height=\"5\"/>")),
         "<rect> sai da etiqueta (50 x 25 mm)"},
        {"labels that spill off the page", sheetXml({}, QStringLiteral("pitch-x=\"60\"")),
         "as etiquetas não cabem na página (110.0 x 50.0 mm)"},
        {"another root", "<report/>", "o modelo deve começar por <labels>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseTemplate(c.xml);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const LabelError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fault))) << e.message().toStdString();
        }
    }
}

TEST(LabelTemplate, AFileThatCannotBeReadIsNamed)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("etiqsimples.fr3"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sheetXml(QStringLiteral("<oops/>")));
    // QFile buffers what it writes, so the file is closed before loadTemplate reads it by its
    // path.
    f.close();
    // One file exists but holds an unknown element, the other is missing; both messages must begin
    // with the full path.
    for (const QString& path : {broken, dir.filePath(QStringLiteral("absent.fr3"))}) {
        try {
            loadTemplate(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const LabelError& e) {
            EXPECT_TRUE(e.message().startsWith(path + QStringLiteral(": "))) << e.message().toStdString();
        }
    }
}

// These templates parse without error. Their names are checked when the Sheet is built, even
// though twoFields has no rows yet. The part before the dot in [frxDBEmpresa.EMPRESA] names a
// dataset, and that one is not among the records.
TEST(LabelSheetBinding, AFieldOrDatasetTheRecordsLackIsRefused)
{
    const struct {
        const char* name;
        QString inside;
        QString attributes;
        const char* fault;
    } cases[] = {
        {"a field in another case", QStringLiteral("<text width=\"5\" height=\"5\">[CODIGO]</text>"), {},
         "o campo \"CODIGO\" não existe em d"},
        {"a barcode of a missing field", QStringLiteral("<barcode width=\"5\" height=\"5\" field=\"Codigo\"/>"), {},
         "o campo \"Codigo\" não existe em d"},
        {"a side dataset not published", QStringLiteral("<text width=\"5\" height=\"5\">[frxDBEmpresa.EMPRESA]</text>"), {},
         "o conjunto de dados \"frxDBEmpresa\" não existe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Sheet(parseTemplate(sheetXml(c.inside, c.attributes)), twoFields());
            ADD_FAILURE() << "bound";
        } catch (const LabelError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fault))) << e.message().toStdString();
        }
    }
    // Here the template's main dataset differs from the one published, which has a message of its
    // own, compared in full.
    try {
        Sheet(parseTemplate(sheetXml({}).replace("dataset=\"d\"", "dataset=\"frxDBEtiqueta\"")), twoFields());
        ADD_FAILURE() << "bound to another dataset";
    } catch (const LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("o modelo usa o conjunto de dados \"frxDBEtiqueta\"; esta etiqueta publica \"d\""));
    }
}

// Labels fill a row from left to right, then the next row down. With "label", five records need
// two pages of four and the fifth opens the second page at 0,0. With "row", a record takes both
// labels of its row, so a page holds two records and the third is printed twice on page two.
TEST(LabelSheetLayout, RecordsFillLabelsOrRowsAndPagesFollow)
{
    const QString text = QStringLiteral("<text width=\"10\" height=\"5\">[codigo]</text>");
    const struct {
        const char* name;
        QString fill;
        int records;
        std::int64_t pages;
        QStringList lastPage; // text and corner of each label of the last page
    } cases[] = {
        {"a label each, five records over two pages", QStringLiteral("label"), 5, 2, {"E@0,0"}},
        {"a row each, three records over two pages", QStringLiteral("row"), 3, 2, {"C@0,0", "C@50,0"}},
        {"a label each, a full page", QStringLiteral("label"), 4, 1, {"A@0,0", "B@50,0", "C@0,25", "D@50,25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records r = twoFields();
        for (int i = 0; i < c.records; ++i)
            r.append({QString(QChar(u'A' + i)), Currency()});
        const Sheet sheet(parseTemplate(sheetXml(text, QStringLiteral("fill=\"%1\"").arg(c.fill))), r);
        ASSERT_EQ(sheet.pageCount(), c.pages);
        QStringList seen;
        // Pages are counted from zero.
        for (const Box& b : sheet.layoutPage(c.pages - 1))
            seen << QStringLiteral("%1@%2,%3").arg(b.text).arg(b.rect.x()).arg(b.rect.y());
        EXPECT_EQ(seen, c.lastPage);
    }
}

// The second argument of append is a number of copies. A billion copies count as records but
// remain one distinct row. Positions start at zero, so the last A is at 999,999,999, the first B
// at 1,000,000,000, and the count itself is the first position out of range.
TEST(LabelSheetLayout, CopiesAreConsecutiveWithoutBeingStoredEach)
{
    Records r = twoFields();
    r.append({QStringLiteral("A"), Currency()}, 1'000'000'000);
    r.append({QStringLiteral("B"), Currency()}, 2);
    EXPECT_EQ(r.count(), 1'000'000'002);
    EXPECT_EQ(r.distinctRows(), 2);
    EXPECT_EQ(std::get<QString>(r.record(999'999'999)[0]), QStringLiteral("A"));
    EXPECT_EQ(std::get<QString>(r.record(1'000'000'000)[0]), QStringLiteral("B"));
    EXPECT_THROW(r.record(1'000'000'002), LabelError);
}

// For 1234.50, "n" groups the thousands, "f" does not, and "d" rounds to the whole number 1235. An
// empty value prints nothing and a text ignores the number format. A doubled opening bracket
// prints one bracket, so "[[[codigo]]" is read as "[", the field, and a plain "]".
TEST(LabelExpressions, NumberFormatsAndLiterals)
{
    const Currency price = Currency::fromCents(123450);
    const struct {
        const char* expression;
        Value value;
        const char* printed;
    } cases[] = {
        {"R$ [Valor:%2.2n]", price, "R$ 1.234,50"},
        {"[Valor:%2.2f]", price, "1234,50"},
        {"[Valor:%d] un", price, "1235 un"},
        {"[Valor]", Currency::fromCents(5), "0,05"},
        {"[Valor:%2.2n]", Value{}, ""},
        {"[Valor:%2.2n]", QStringLiteral("sem preço"), "sem preço"},
        {"[[[codigo]]", Currency(), "[X]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Records r = twoFields();
        r.append({QStringLiteral("X"), c.value});
        const Sheet sheet(
            parseTemplate(sheetXml(QStringLiteral("<text width=\"10\" height=\"5\">%1</text>").arg(QString::fromUtf8(c.expression)))),
            r);
        EXPECT_EQ(sheet.layoutPage(0).at(0).text, QString::fromUtf8(c.printed));
    }
}

// The check digit brings the weighted sum to a multiple of ten, with weights 1 and 3 by turns. For
// 789100010010 the sum is 17 + 3 * 10 = 47, so only 3 is right. Twelve digits, fourteen digits or
// a letter are refused before any sum could count.
TEST(Barcodes, Ean13CheckDigit)
{
    const struct {
        const char* code;
        bool valid;
    } cases[] = {
        {"7891000100103", true}, {"7891000100104", false}, {"0000000000000", true},
        {"789100010010", false}, {"78910001001031", false}, {"789100010010A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasValidEan13CheckDigit(QString::fromLatin1(c.code)), c.valid) << c.code;
}

TEST(Barcodes, LibzintRefusesWhatItCannotEncodeWithItsReason)
{
    EXPECT_NO_THROW(encodeBarcode(QStringLiteral("7891000100103"), Symbology::Ean13, true, 50));
    try {
        encodeBarcode(QStringLiteral("7891000100104"), Symbology::Ean13, true, 50);
        ADD_FAILURE() << "encoded";
    } catch (const LabelError& e) {
        // The code is put in front of the encoder's own reason, so only that beginning is
        // compared.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("código de barras \"7891000100104\": "))) << e.message().toStdString();
    }
    const BarcodeDrawing code93 = encodeBarcode(QStringLiteral("ABC-123"), Symbology::Code93, false, 40);
    EXPECT_FALSE(code93.bars.empty());
    // With the third argument false the drawing has bars but no text.
    EXPECT_TRUE(code93.texts.empty());
}

/*
 * Checks product labels from the typed code to the bars on the page. The first tests call the
 * helpers for codes, barcode settings, price lines and templates directly. The others store
 * products, fill in a label form and press its button; the preview that opens is caught by a
 * handler, which keeps its sheet and closes it. Records, page layout and messages are then read
 * from what was kept, and in the last test a page is drawn and its barcodes are read back by a
 * separate program.
 */
#include "registers/ProductLabels.h"
#include "registers/UnitEtiqueta.h"
#include "registers/UnitEtiqueta5.h"
#include "registers/UnitEtiqueta6.h"

#include "platform/firebird/Connection.h"
#include "platform/labels/Barcode.h"
#include "platform/labels/LabelPreview.h"
#include "support/FormTesting.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testing_support;
using namespace productlabels;

namespace {

QString assetFolder()
{
    // Found from the place of this source file, so the tests don't depend on the folder they are
    // started in.
    return QFileInfo(sourceFile(__FILE__)).dir().filePath(QStringLiteral("../../assets/labels"));
}

// The names are spelled exactly as on disk, capitals included, since some file systems tell them
// apart.
const QStringList kTemplates{QStringLiteral("etiqsimples.fr3"), QStringLiteral("etiqargox1.fr3"),
                             QStringLiteral("etiqsimpbarra.fr3"), QStringLiteral("etiqargox3.fr3"),
                             QStringLiteral("EtiqPersonalizado.fr3")};

} // namespace

// Both forms trim the text and pad a short number to six digits. Numeric goes by the value, so
// extra leading zeros go: "0000123" becomes "000123". ZeroFill only adds zeros, so those seven
// characters stay. Text with a sign or letters is left as it is apart from the trimming, and so
// are the twenty nines, which are too large for a 64-bit integer.
TEST(ProductCodes, TheTwoNormalisationForms)
{
    const struct {
        const char* typed;
        const char* numeric;
        const char* zeroFill;
    } cases[] = {
        {"123", "000123", "000123"},
        {"0000123", "000123", "0000123"},
        {"  45 ", "000045", "000045"},
        {"0789100010010", "789100010010", "0789100010010"},
        {"7891000100103", "7891000100103", "7891000100103"},
        {"-5", "-5", "-5"},
        {"AB12", "AB12", "AB12"},
        {" ab 1 ", "ab 1", "ab 1"},
        {"", "", ""},
        {"99999999999999999999", "99999999999999999999", "99999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NormalizeProductCode(QString::fromLatin1(c.typed), CodeForm::Numeric), QString::fromLatin1(c.numeric));
        EXPECT_EQ(NormalizeProductCode(QString::fromLatin1(c.typed), CodeForm::ZeroFill), QString::fromLatin1(c.zeroFill));
    }
}

// Thirteen digits after trimming are enough; the check digit is not looked at, so 7891000100104
// passes here. The barcode rule in the next test does look at it.
TEST(ProductCodes, IsEan13Code)
{
    const struct {
        const char* code;
        bool ean;
    } cases[] = {
        {"789100010010", false},   {"7891000100103", true},  {"78910001001031", false}, {"789100010010A", false},
        {"789100 010010", false},  {" 7891000100103 ", true}, {"7891000100104", true},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEan13Code(QString::fromLatin1(c.code)), c.ean) << '"' << c.code << '"';
}

// EAN-13 is chosen only when the check digit is right. For 789100010010 the digits weighted 1 and
// 3 in turn add up to 47, so the last digit must be 3: the code ending in 3 prints as EAN-13 and
// the one ending in 4 as Code 93. TypeOnly keeps the zoom and text of the template; the other
// variants set both, and fall back to zoom 1 without text for a code that is no EAN.
TEST(ProductCodes, TheBarcodeRuleOfEachForm)
{
    using labels::Symbology;
    struct Expect {
        Symbology type;
        double zoom;
        bool text;
    };
    // Stands for what a template brings along. No rule sets a zoom of 1.7, so finding it
    // afterwards proves that the value was left alone.
    const labels::BarcodeSettings designed{Symbology::Code93, 1.7, true};
    const struct {
        const char* name;
        BarcodeVariant variant;
        const char* code;
        Expect expect;
    } cases[] = {
        {"type only, EAN", BarcodeVariant::TypeOnly, "7891000100103", {Symbology::Ean13, 1.7, true}},
        {"type only, short code", BarcodeVariant::TypeOnly, "000123", {Symbology::Code93, 1.7, true}},
        {"shelf, EAN", BarcodeVariant::Zoom15WithText, " 7891000100103 ", {Symbology::Ean13, 1.5, true}},
        {"shelf, other", BarcodeVariant::Zoom15WithText, "ABC", {Symbology::Code93, 1, false}},
        {"tear-off, EAN", BarcodeVariant::Zoom12WithText, "7891000100103", {Symbology::Ean13, 1.2, true}},
        {"tear-off, other", BarcodeVariant::Zoom12WithText, "78910001001031", {Symbology::Code93, 1, false}},
        {"custom, EAN", BarcodeVariant::Zoom12NoText, "7891000100103", {Symbology::Ean13, 1.2, false}},
        {"custom, other", BarcodeVariant::Zoom12NoText, "000123", {Symbology::Code93, 1, false}},
        // A wrong check digit: Code 93, so the bars still read as the product's code.
        {"type only, wrong check digit", BarcodeVariant::TypeOnly, "7891000100104", {Symbology::Code93, 1.7, true}},
        {"shelf, wrong check digit", BarcodeVariant::Zoom15WithText, "7891000100104", {Symbology::Code93, 1, false}},
        {"tear-off, wrong check digit", BarcodeVariant::Zoom12WithText, "7891000100104", {Symbology::Code93, 1, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ApplyBarcodeType changes its argument in place, so each case starts from a new copy.
        labels::BarcodeSettings b = designed;
        ApplyBarcodeType(c.variant, QString::fromLatin1(c.code), b);
        EXPECT_EQ(b.type, c.expect.type);
        EXPECT_DOUBLE_EQ(b.zoom, c.expect.zoom);
        EXPECT_EQ(b.showText, c.expect.text);
    }
}

TEST(ProductCodes, PriceLines)
{
    EXPECT_EQ(priceLine(QStringLiteral("000123"), Currency::fromCents(123456), true), QStringLiteral("000123  R$ 1.234,56"));
    // A price of zero is still printed; the last argument alone decides whether the price appears.
    EXPECT_EQ(priceLine(QStringLiteral("000123"), Currency(), true), QStringLiteral("000123  R$ 0,00"));
    EXPECT_EQ(priceLine(QStringLiteral("000123"), Currency::fromCents(990), false), QStringLiteral("000123"));
    EXPECT_EQ(manyLabelsQuestion(100000), QStringLiteral("Serão geradas 100.000 etiquetas. Deseja continuar?"));
}

TEST(LabelTemplates, TheProgramFolderFirstThenTheWorkingFolder)
{
    QTemporaryDir program, working;
    const QString name = QStringLiteral("etiqargox1.fr3");
    // An empty file is enough, because the search looks for the name and doesn't read the content.
    const auto put = [&](const QTemporaryDir& d) {
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    try {
        // With the file in neither folder, the error names the working folder, the last place
        // searched.
        FindLabelTemplate(name, program.path(), working.path());
        ADD_FAILURE() << "found";
    } catch (const labels::LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O modelo do relatório não foi encontrado: ") + working.filePath(name));
    }
    try {
        // The extra argument picks the wording without accents, which TFormEtiqueta8 shows.
        FindLabelTemplate(name, program.path(), working.path(), true);
        ADD_FAILURE() << "found";
    } catch (const labels::LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O modelo do relatorio nao foi encontrado: ") + working.filePath(name));
    }
    // The working folder is filled first, to show that it is used when the program folder has
    // nothing. Once both hold the file, the program folder wins.
    put(working);
    EXPECT_EQ(FindLabelTemplate(name, program.path(), working.path()), working.filePath(name));
    put(program);
    EXPECT_EQ(FindLabelTemplate(name, program.path(), working.path()), program.filePath(name));
}

namespace {

// The label forms on a store whose templates sit beside the test program, as
// they sit beside the program; each preview's sheet is kept and closed.
class LabelForms : public StoreTest {
protected:
    LabelForms()
    {
        const QDir beside(QCoreApplication::applicationDirPath());
        for (const QString& name : kTemplates) {
            // QFile::copy refuses to overwrite, so the old file has to go first. Otherwise the
            // broken template that one of the tests writes here would stay for the tests after it.
            QFile::remove(beside.filePath(name));
            QFile::copy(QDir(assetFolder()).filePath(name), beside.filePath(name));
        }
        watcher.handle(QStringLiteral("LabelPreview"), [this](QWidget* w) {
            // The cast relies on the name the handler is registered under. The sheet and page
            // count are copied before reject(), because the preview belongs to the form code and
            // may be gone afterwards.
            auto* preview = static_cast<labels::LabelPreview*>(w);
            sheets.push_back(preview->sheet());
            previewPages.push_back(preview->pageCount());
            preview->reject();
        });
    }

    void seedStore()
    {
        // One product for each kind of code: a short number, a valid EAN-13, thirteen digits with
        // a wrong check digit, and letters. They are listed in the order their codes sort as text,
        // which the range tests rely on. The last one ends up with null prices, which the labels
        // print as R$ 0,00.
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                 .price = Currency::fromCents(2599), .price1 = Currency::fromCents(2350), .reference = QStringLiteral("AR5")});
        product({.id = 2, .code = QStringLiteral("7891000100103"), .name = QStringLiteral("CAFÉ TORRADO 500G"),
                 .price = Currency::fromCents(1890), .price1 = Currency::fromCents(1700)});
        product({.id = 3, .code = QStringLiteral("7891000100104"), .name = QStringLiteral("AÇÚCAR CRISTAL 1KG"),
                 .price = Currency::fromCents(129999)});
        product({.id = 4, .code = QStringLiteral("ABC-9"), .name = QStringLiteral("PANO DE PRATO")});
        // A product without prices at all.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET VALOR = NULL, VALOR1 = NULL WHERE CODIGO = 'ABC-9'"));
    }

    // The form is driven here, never closed by the watcher.
    void show(QWidget& form)
    {
        // Has to come before show(), or the watcher could treat the form as one more window to
        // answer.
        watcher.ignore(&form);
        form.show();
        QApplication::processEvents();
    }

    template <class Form>
    void generate(Form& form)
    {
        // A form that stayed open after its last run is not shown again, so a second run starts
        // from the state the first one left.
        if (!form.isVisible())
            show(form);
        form.generateButton()->click();
        QApplication::processEvents();
    }

    // The messages shown, without the message window's title.
    QStringList said() const
    {
        QStringList out;
        // Each message is taken by value because remove() edits it in place.
        for (QString m : watcher.messages())
            out << m.remove(QRegularExpression(QStringLiteral("^ATENÇÃO\n")));
        return out;
    }

    // One entry for each preview, in the order they opened. Clearing the watcher doesn't empty
    // these, so a second run in the same test lands at index 1 unless the test clears them.
    std::vector<labels::Sheet> sheets;
    std::vector<std::int64_t> previewPages;
};

// The codes zbarimg reads on a picture, one per symbol.
QStringList decoded(const QString& png)
{
    QProcess p;
    // Needs zbarimg on the path. With --raw it prints just the content, one symbol per line, and
    // -q leaves out its summary.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    // Also false when the program could not be started. The text returned matches no product code,
    // so the comparison fails and shows the reason.
    if (!p.waitForFinished(60000))
        return {QStringLiteral("<zbarimg did not finish>")};
    QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order in which symbols are found on a picture is not fixed, so both sides are sorted
    // before they are compared.
    codes.sort();
    return codes;
}

QString outputFolder()
{
    // Pictures go under the build folder named by the environment, or under the current folder
    // when the variable is not set.
    const QString build = qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::currentPath());
    const QString folder = QDir(build).filePath(QStringLiteral("tests/label-output"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST_F(LabelForms, ASimpleRangeOf25PerProductGivesThemInCodeOrder)
{
    seedStore();
    TFormEtiqueta form(main);
    // The form opens with the first and last codes of the store as its bounds.
    EXPECT_EQ(form.startField()->text(), QStringLiteral("000123"));
    EXPECT_EQ(form.endField()->text(), QStringLiteral("ABC-9"));
    form.startField()->setText(QStringLiteral("7891000100104"));
    form.endField()->setText(QStringLiteral("123")); // sorts first: the two are swapped
    // The second entry of the list is 25 labels for each product.
    child<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
    generate(form);
    EXPECT_EQ(form.startField()->text(), QStringLiteral("000123"));
    EXPECT_EQ(form.endField()->text(), QStringLiteral("7891000100104"));
    ASSERT_EQ(sheets.size(), 1u);
    const labels::Records& r = sheets[0].records();
    // Three products times 25; ABC-9 sorts after the upper bound and is left out. Records 0 to 24
    // belong to the first product, 25 starts the second and 74 is the last of the third.
    ASSERT_EQ(r.count(), 75);
    EXPECT_EQ(std::get<QString>(r.record(0)[0]), QStringLiteral("000123"));
    EXPECT_EQ(std::get<QString>(r.record(24)[0]), QStringLiteral("000123"));
    EXPECT_EQ(std::get<QString>(r.record(25)[0]), QStringLiteral("7891000100103"));
    EXPECT_EQ(std::get<QString>(r.record(74)[2]), QStringLiteral("7891000100104  R$ 1.299,99"));
    EXPECT_EQ(previewPages[0], 3); // 25 labels fill a sheet
    EXPECT_FALSE(form.isVisible()); // closed with its preview
}

TEST_F(LabelForms, WithoutThePriceTheLineIsTheCode)
{
    seedStore();
    TFormEtiqueta form(main);
    child<QCheckBox>(form, "CheckBox1")->setChecked(true);
    generate(form);
    ASSERT_EQ(sheets.size(), 1u);
    const labels::Records& r = sheets[0].records();
    // One label for each of the four products, which is what the form gives when its quantity is
    // left alone.
    ASSERT_EQ(r.count(), 4);
    for (std::int64_t i = 0; i < r.count(); ++i)
        EXPECT_EQ(r.record(i)[2], r.record(i)[0]);
}

TEST_F(LabelForms, RangeMessages)
{
    // An empty store leaves both bounds empty.
    {
        TFormEtiqueta form(main);
        EXPECT_EQ(form.startField()->text(), QString());
        generate(form);
        EXPECT_EQ(said(), QStringList{QStringLiteral("Informe os códigos inicial e final.")});
    }
    seedStore();
    watcher.clear();
    TFormEtiqueta2 form(main);
    form.startField()->setText(QStringLiteral("X"));
    form.endField()->setText(QStringLiteral("Z"));
    generate(form);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Nenhum produto foi encontrado na faixa informada.")});
    EXPECT_TRUE(sheets.empty());
    EXPECT_TRUE(form.isVisible());
    // A run that ends in a message must leave the form usable: button enabled and no waiting
    // cursor left over.
    EXPECT_TRUE(form.generateButton()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A bound longer than a product's code is kept as typed and refused naming it, before any read.
    watcher.clear();
    // Fifteen characters, one over the limit. Cutting the text to fit would search up to a bound
    // the user never typed.
    form.endField()->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    generate(form);
    EXPECT_EQ(said(), QStringList{QStringLiteral("O campo Código final aceita no máximo 14 caracteres.")});
    EXPECT_EQ(form.endField()->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_TRUE(sheets.empty());
}

TEST_F(LabelForms, FifteenLinesGiveOneRowEachAndUnknownCodesAreSkipped)
{
    seedStore();
    TFormEtiqueta5 form(main);
    form.line(1)->setText(QStringLiteral("123"));
    form.line(3)->setText(QStringLiteral("999999"));
    form.line(15)->setText(QStringLiteral("ABC-9"));
    generate(form);
    EXPECT_EQ(said().value(0), QStringLiteral("Alguns códigos não foram encontrados e não serão impressos."));
    // The warning comes first and the preview second, so the user learns of the missing codes
    // before seeing the sheet.
    EXPECT_EQ(watcher.windowNames().value(1), QStringLiteral("LabelPreview"));
    EXPECT_EQ(form.line(1)->text(), QStringLiteral("000123"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].records().toText(), QStringLiteral("codigo=000123 | Nome=ARROZ TIPO 1 5KG | VALOR=000123  R$ 25,99\n"
                                                           "codigo=ABC-9 | Nome=PANO DE PRATO | VALOR=ABC-9  R$ 0,00\n"));
    // Two records fill two rows of five labels.
    EXPECT_EQ(sheets[0].layoutPage(0).size(), 2u * 5u * 3u);
}

TEST_F(LabelForms, RepeatingTheFirstLineFillsFifteenRows)
{
    seedStore();
    TFormEtiqueta5 form(main);
    show(form);
    // With the first line empty there is nothing to repeat, so the button asks for a product and
    // copies nothing.
    child<QPushButton>(form, "BtRepetir")->click();
    EXPECT_EQ(said(), QStringList{QStringLiteral("Informe ou selecione o produto da primeira linha.")});
    form.line(1)->setText(QStringLiteral("7891000100103"));
    child<QPushButton>(form, "BtRepetir")->click();
    EXPECT_EQ(form.line(15)->text(), QStringLiteral("7891000100103"));
    generate(form);
    ASSERT_EQ(sheets.size(), 1u);
    // Fifteen records, one for each line, which fit on a single page.
    EXPECT_EQ(sheets[0].records().count(), 15);
    EXPECT_EQ(sheets[0].pageCount(), 1);
}

TEST_F(LabelForms, LineErrorsEndTheRunWithTheirReason)
{
    seedStore();
    TFormEtiqueta5 form(main);
    // The first run has no code at all and the second has one that no product carries. Each gets
    // its own reason, unlike a mix of known and unknown codes, which only warns. The watcher isn't
    // cleared in between, so both messages are compared together.
    generate(form);
    form.line(2)->setText(QStringLiteral("NADA"));
    generate(form);
    EXPECT_EQ(said(),
              (QStringList{QStringLiteral("Não foi possível gerar as etiquetas.\nInforme pelo menos um código de produto."),
                           QStringLiteral("Não foi possível gerar as etiquetas.\nNenhum dos produtos informados foi localizado.")}));
    EXPECT_TRUE(sheets.empty());
}

TEST_F(LabelForms, ShelfLabelsOfEveryProductInCodeOrder)
{
    seedStore();
    TFormEtiqueta6 form(main);
    // The code field stays empty, which here means every product. The quantity is read as a number
    // and written back without its zeros, so "002" becomes "2" and four products give eight
    // records.
    form.quantityField()->setText(QStringLiteral("002"));
    generate(form);
    EXPECT_EQ(form.quantityField()->text(), QStringLiteral("2"));
    ASSERT_EQ(sheets.size(), 1u);
    const labels::Records& r = sheets[0].records();
    ASSERT_EQ(r.count(), 8);
    QStringList codes;
    for (std::int64_t i = 0; i < r.count(); ++i)
        codes << std::get<QString>(r.record(i)[0]);
    EXPECT_EQ(codes, (QStringList{"000123", "000123", "7891000100103", "7891000100103", "7891000100104", "7891000100104",
                                  "ABC-9", "ABC-9"}));
    EXPECT_EQ(std::get<QString>(r.record(7)[4]), QStringLiteral("R$ 0,00"));
}

TEST_F(LabelForms, QuantityAndCodeRefusals)
{
    seedStore();
    const struct {
        const char* code;
        const char* quantity;
        const char* message;
    } shelf[] = {
        {"", "0", "Informe uma quantidade de etiquetas maior que zero."},
        {"", "", "Informe uma quantidade de etiquetas maior que zero."},
        // One digit past the field: refused, never cut to nine.
        {"", "1234567890", "O valor de Quantidade de etiquetas é grande demais para o cadastro."},
        {"", "2,5", "O valor de Quantidade de etiquetas deve ser um número inteiro."},
        {"555", "1", "Nenhum produto foi encontrado para a seleção informada."},
    };
    for (const auto& c : shelf) {
        SCOPED_TRACE(c.message);
        watcher.clear();
        TFormEtiqueta6 form(main);
        form.codeField()->setText(QString::fromLatin1(c.code));
        form.quantityField()->setText(QString::fromLatin1(c.quantity));
        generate(form);
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(c.message)});
    }
    // This form prints one product, so here an empty code is refused too. Besides the message, the
    // focus must move to the field at fault, named in the last column.
    const struct {
        const char* code;
        const char* quantity;
        const char* message;
        const char* field;
    } single[] = {
        {"", "1", "Informe o codigo do produto.", "Edit1"},
        {"123", "0", "Informe uma quantidade de etiquetas maior que zero.", "Edit3"},
        {"124", "1", "Produto nao encontrado.", "Edit1"},
    };
    for (const auto& c : single) {
        SCOPED_TRACE(c.message);
        watcher.clear();
        TFormEtiqueta8 form(main, QStringLiteral("LOJA"));
        form.codeField()->setText(QString::fromLatin1(c.code));
        form.quantityField()->setText(QString::fromLatin1(c.quantity));
        generate(form);
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(c.message)});
        // The focus is compared by widget, so the form has to be alive and shown when this runs.
        EXPECT_EQ(focusedWidget(), child<QLineEdit>(form, c.field));
    }
    EXPECT_TRUE(sheets.empty());
}

TEST_F(LabelForms, TearOffLabelsStayOpenAndASecondRunReplacesTheFirst)
{
    seedStore();
    TFormEtiqueta7 form(main);
    form.codeField()->setText(QStringLiteral("123"));
    form.quantityField()->setText(QStringLiteral("3"));
    generate(form);
    EXPECT_EQ(form.codeField()->text(), QStringLiteral("000123"));
    ASSERT_EQ(sheets.size(), 1u);
    // Three labels give three pages, since each page holds a single label.
    EXPECT_EQ(sheets[0].pageCount(), 3); // a 62 x 40 mm page each
    EXPECT_EQ(sheets[0].layout().page, QSizeF(62, 40));
    // Unlike the range form, which closes with its preview, this one stays open for the next
    // product.
    EXPECT_TRUE(form.isVisible());
    form.codeField()->setText(QStringLiteral("ABC-9"));
    form.quantityField()->setText(QStringLiteral("1"));
    generate(form);
    ASSERT_EQ(sheets.size(), 2u);
    // One record and not four: the second run starts a new list and doesn't add to the first.
    EXPECT_EQ(sheets[1].records().count(), 1);
    const auto boxes = sheets[1].layoutPage(0);
    // The second box of the label is the price, and a null price prints as zero.
    EXPECT_EQ(boxes.at(1).text, QStringLiteral("R$ 0,00"));
}

TEST_F(LabelForms, MoreThanFiveThousandLabelsAreAskedFor)
{
    seedStore();
    // The answer must be set before the form runs, because the question is answered while the
    // button's click is still being handled.
    watcher.setAnswer(QStringLiteral("NÃO"));
    TFormEtiqueta7 form(main);
    form.codeField()->setText(QStringLiteral("123"));
    form.quantityField()->setText(QStringLiteral("5001"));
    generate(form);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Serão geradas 5.001 etiquetas. Deseja continuar?")});
    EXPECT_TRUE(sheets.empty());
    watcher.setAnswer(QStringLiteral("SIM"));
    watcher.clear();
    // Exactly 5000 is still under the limit, so the preview is the one window that opens. The 5001
    // above was the first quantity to be asked about.
    form.quantityField()->setText(QStringLiteral("5000"));
    generate(form);
    EXPECT_EQ(watcher.windowNames(), QStringList{QStringLiteral("LabelPreview")});
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].pageCount(), 5000);
}

TEST_F(LabelForms, AMissingOrBrokenTemplateFailsTheRunNamingIt)
{
    seedStore();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("EtiqPersonalizado.fr3"));
    // With the copy beside the program gone, the search goes on to the current folder, and that is
    // the path the message names. The next test's constructor puts the template back.
    QFile::remove(beside);
    {
        TFormEtiqueta8 form(main, QStringLiteral("LOJA"));
        form.codeField()->setText(QStringLiteral("123"));
        generate(form);
        EXPECT_EQ(said(), QStringList{QStringLiteral("Nao foi possivel gerar as etiquetas.\n"
                                                                 "O modelo do relatorio nao foi encontrado: ") +
                                                  QDir::current().filePath(QStringLiteral("EtiqPersonalizado.fr3"))});
        EXPECT_TRUE(form.isVisible());
    }
    QFile broken(beside);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Well-formed, but the text element on the second line has no width, so the message can be
    // checked for the file, the line and the attribute.
    broken.write("<labels dataset=\"frxDBDataset1\" page-width=\"50\" page-height=\"30\">\n<text>[Nome]</text>\n</labels>\n");
    // Closing writes the buffered text to disk before the form reads it.
    broken.close();
    watcher.clear();
    TFormEtiqueta8 form(main, QStringLiteral("LOJA"));
    form.codeField()->setText(QStringLiteral("123"));
    generate(form);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Nao foi possivel gerar as etiquetas.\n") + beside +
                                              QStringLiteral(": linha 2: falta o atributo width em <text>")})
        << said().join(u'|').toStdString();
    EXPECT_TRUE(sheets.empty());
}

// Each form's records as text, and the first page of its sheet as boxes before
// painting; then that page drawn, and every barcode on it read back.
TEST_F(LabelForms, EachFormsRecordsFirstPageAndBarcodes)
{
    seedStore();
    main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADO BOA VISTA'"));
    const auto runOne = [&](LabelForm& form, const std::function<void()>& fill) {
        // Emptied for each form, so that index 0 is the sheet of the form just run.
        sheets.clear();
        fill();
        generate(form);
        EXPECT_EQ(sheets.size(), 1u);
    };
    struct Case {
        const char* name;
        // The forms take different constructor arguments, so each case brings its own way of
        // making one. The fill functions receive the base class and cast back to the form their
        // own case made.
        std::function<std::unique_ptr<LabelForm>()> make;
        std::function<void(LabelForm&)> fill;
        // TFormEtiqueta2 lists just 000123, because its first page holds labels of the first
        // product alone.
        QStringList codes; // on the first page, each once
    };
    const std::vector<Case> cases{
        {"etiqueta", [&] { return std::make_unique<TFormEtiqueta>(main); }, [](LabelForm&) {},
         {"000123", "7891000100103", "7891000100104", "ABC-9"}},
        {"etiqueta2", [&] { return std::make_unique<TFormEtiqueta2>(main); }, [](LabelForm&) {},
         {"000123"}},
        {"etiqueta5", [&] { return std::make_unique<TFormEtiqueta5>(main); },
         [](LabelForm& f) {
             auto& form = static_cast<TFormEtiqueta5&>(f);
             form.line(1)->setText(QStringLiteral("123"));
             form.line(2)->setText(QStringLiteral("7891000100103"));
             form.line(3)->setText(QStringLiteral("7891000100104"));
             form.line(4)->setText(QStringLiteral("ABC-9"));
         },
         {"000123", "7891000100103", "7891000100104", "ABC-9"}},
        {"etiqueta6", [&] { return std::make_unique<TFormEtiqueta6>(main); },
         [](LabelForm& f) { static_cast<TFormEtiqueta6&>(f).codeField()->setText(QStringLiteral("7891000100103")); },
         {"7891000100103"}},
        {"etiqueta7", [&] { return std::make_unique<TFormEtiqueta7>(main); },
         [](LabelForm& f) { static_cast<TFormEtiqueta7&>(f).codeField()->setText(QStringLiteral("7891000100103")); },
         {"7891000100103"}},
        {"etiqueta8", [&] { return std::make_unique<TFormEtiqueta8>(main, QStringLiteral("MERCADO BOA VISTA")); },
         [](LabelForm& f) { static_cast<TFormEtiqueta8&>(f).codeField()->setText(QStringLiteral("ABC-9")); },
         {"ABC-9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LabelForm> form = c.make();
        // Shown before its picture is taken; generate() then finds it visible and doesn't show it
        // again.
        show(*form);
        // The window itself, kept beside its page for review.
        form->grab().save(QDir(outputFolder()).filePath(QString::fromLatin1(c.name) + QStringLiteral("-janela.png")));
        runOne(*form, [&] { c.fill(*form); });
        // runOne has already recorded the failure. Skipping the rest avoids reading a sheet that
        // isn't there and lets the other forms still run.
        if (sheets.size() != 1)
            continue;
        const labels::Sheet& sheet = sheets[0];
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(sheet.records().toText().toUtf8(),
                  goldenFile(__FILE__, QStringLiteral("labels_%1_records.txt").arg(name), sheet.records().toText().toUtf8()));
        // The boxes are described before painting, so this comparison doesn't depend on fonts or
        // on how the page is drawn.
        const QByteArray boxes = labels::Sheet::describe(sheet.layoutPage(0)).toUtf8();
        EXPECT_EQ(boxes, goldenFile(__FILE__, QStringLiteral("labels_%1_page1.txt").arg(name), boxes));

        const QString png = QDir(outputFolder()).filePath(name + QStringLiteral(".png"));
        // Stops the test if the picture can't be saved, because a file left by an earlier run
        // could otherwise be decoded in its place.
        ASSERT_TRUE(labels::pageImage(sheet, 0, 300).save(png));
        QStringList read = decoded(png);
        // A page can carry the same label several times, so repeats are dropped and what is
        // compared is which codes appear. The code with the wrong check digit reads back unchanged
        // because it is drawn as Code 93.
        read.removeDuplicates();
        QStringList expected = c.codes;
        expected.sort();
        EXPECT_EQ(read, expected) << png.toStdString();
    }
}

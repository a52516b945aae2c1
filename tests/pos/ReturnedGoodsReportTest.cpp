/*
 * Checks the returned goods report at three levels: the query that picks returns out of the stock
 * ledger, the document laid out from its rows, and the parameter form that runs both and opens a
 * preview. A fixture loads the same small ledger before each test, with returns placed next to
 * rows that resemble them. Ledger rows go through the query into a table, the table into the
 * report, and the rendered document is read back band by band as text. The form tests click the
 * button and look into the modal preview or the message box while the click is still running.
 */
#include "pos/UnitDevQui.h"
#include "pos/UnitRelMDev.h"

#include "kit/FieldRules.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <optional>

using namespace testing_support;
using report::BandKind;

namespace {

// Compared exactly with the colours of the rendered bands, so a change of house colours has to be
// made here as well.
const QColor kDark(0x1F, 0x4E, 0x79);
const QColor kBlue(0x2F, 0x54, 0x96);
const QColor kStripe(0xF8, 0xFA, 0xFC);
const QColor kDetailText(0x2D, 0x2D, 0x2D);

// Day comes before month, as in the printed dates. The year is fixed at 2024, a leap year, which
// makes day(29, 2) a valid date just before the period.
QDate day(int d, int m) { return QDate(2024, m, d); }

// One stock-ledger row as the sale close writes it.
struct Ledger {
    QDate data;
    const char* codigo;
    const char* historico; // nullptr: NULL
    // Amounts are texts with a decimal comma, turned into exact values by money() when the row is
    // inserted.
    const char* entrada;
    const char* saida;
    // Negative on the returns, which is why their line totals and the report total come out below
    // zero while the quantity stays positive.
    const char* valor;
    // With no value the column is stored as NULL, which differs from the 0 on the kit row.
    std::optional<std::int64_t> nfiscal;
    std::optional<int> caixa;
};

// Returns of March 2024 among the rows they must be told apart from.
const Ledger kLedger[] = {
    {day(1, 3), "000045", "DEV#Cli:12 Devolucao de Mercadorio ", "1", "0", "-10,00", 50042, 5},
    {day(10, 3), "000046", "DEV#Cli: Devolucao de Mercadorio ", "2,5", "0", "-7,99", 50043, 5},
    {day(20, 3), "000045", "DEV#Cli:123456 Devolucao de Mercadorio ", "3", "0", "-10,00", 1212345, 12},
    {day(20, 3), "000045", "DEV#Cli:30 Devolucao de Mercadorio ", "1", "0", "-10,00", 50050, 5},
    // Its product was deleted; written before sale numbers reached the ledger.
    {day(31, 3), "000099", "DEV#Cli: Devolucao de Mercadorio ", "1,5", "0", "-3,33", std::nullopt, std::nullopt},
    // Not returns, or not in March.
    {day(29, 2), "000045", "DEV#Cli:12 Devolucao de Mercadorio ", "1", "0", "-10,00", 40001, 4},
    {day(1, 4), "000045", "DEV#Cli:12 Devolucao de Mercadorio ", "1", "0", "-10,00", 80001, 8},
    {day(15, 3), "000045", "Cli:12", "0", "3", "12,50", 50044, 5},
    {day(15, 3), "000046", "KIT: CESTA1Cesta basica", "0", "1", "7,99", 0, 5},
    {day(16, 3), "000045", "Entrada NF 123 DEV#", "10", "0", "8,00", 123, std::nullopt},
    {day(17, 3), "000046", nullptr, "4", "0", "7,00", std::nullopt, std::nullopt},
};

// The March returns as the query gives them: date, code, product, quantity,
// history, sale number, unit value, total, register (exact decimals).
const QString kR1 = QStringLiteral("2024-03-01|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|1.0000|DEV#Cli:12 Devolucao de Mercadorio |50042|-10.0000|-10.0000|5");
// 2,5 times -7,99 is exactly -19,975. The query has to keep the third decimal; rounding to cents
// belongs to the report.
const QString kR2 = QStringLiteral("2024-03-10|000046|FEIJÃO CARIOCA 1KG|2.5000|DEV#Cli: Devolucao de Mercadorio |50043|-7.9900|-19.9750|5");
// Same day as the next row but a lower sale number, 50050 against 1212345, so it comes first
// although the ledger above lists it second.
const QString kR3a = QStringLiteral("2024-03-20|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|1.0000|DEV#Cli:30 Devolucao de Mercadorio |50050|-10.0000|-10.0000|5");
const QString kR3b = QStringLiteral("2024-03-20|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|3.0000|DEV#Cli:123456 Devolucao de Mercadorio |1212345|-10.0000|-30.0000|12");
// Product 000099 has no product record, so the query supplies a fixed name. The missing sale
// number stays empty between its two bars, while the missing register becomes 0. The total is 1,5
// times -3,33, that is -4,995.
const QString kR4 = QStringLiteral("2024-03-31|000099|PRODUTO NÃO CADASTRADO|1.5000|DEV#Cli: Devolucao de Mercadorio ||-3.3300|-4.9950|0");

// Writes a table value for comparison: money with four decimals, so that -19,975 is not hidden by
// rounding, and dates in ISO form.
QString cell(const report::Value& v)
{
    if (auto c = std::get_if<Currency>(&v))
        return c->toPlainString(4);
    if (auto d = std::get_if<QDate>(&v))
        return d->toString(Qt::ISODate);
    return report::valueText(v);
}

// Reads the columns by name and joins them in the fixed order below, so the order of the query's
// columns does not matter, but the order of its rows does.
QStringList rowsOf(const report::Table& t)
{
    const QStringList columns = {"DATA_MOVIMENTO", "CODIGO", "PRODUTO", "QUANTIDADE", "HISTORICO",
                                 "NOTA_FISCAL", "VALOR_UNITARIO", "VALOR_TOTAL", "CAIXA"};
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i) {
        QStringList cells;
        for (const QString& c : columns)
            cells << cell(t.row(i)[size_t(t.requireColumn(c))]);
        out << cells.join(u'|');
    }
    return out;
}

// The texts of every band of one kind, a line per band.
QStringList bandTexts(const report::Document& d, BandKind kind)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands)
            if (b.kind == kind) {
                // A band does not hold its items: firstItem and itemCount mark a run in the page's
                // own list. Items in the run that are not text are skipped.
                QStringList texts;
                for (int i = 0; i < b.itemCount; ++i)
                    if (p.items[size_t(b.firstItem + i)].kind == report::Item::Kind::Text)
                        texts << p.items[size_t(b.firstItem + i)].text;
                // Added even when the band has no text, so the size of the list is the number of
                // bands; the form test counts detail rows that way.
                out << texts.join(u'|');
            }
    return out;
}

// A new installation's main database with two products and the ledger above.
class ReturnedGoods : public StoreTest {
protected:
    // Loads the data in the constructor. The base class is built first, so main already exists
    // when this body runs.
    ReturnedGoods()
    {
        fb::Connection& db = main;
        // This name is expected in the page header. The update has no condition and applies to
        // each row of EMPRESA.
        db.execute(QStringLiteral("update EMPRESA set EMPRESA = :N"), {{"N", QStringLiteral("MERCADINHO BOA VISTA")}});
        int id = 1;
        // Product 000099 is left out although the ledger mentions it, which gives the deleted
        // product case.
        for (const auto& [code, name] : {std::pair{"000045", "ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG"}, std::pair{"000046", "FEIJÃO CARIOCA 1KG"}})
            db.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME) values (:ID, :C, :N)"),
                       {{"ID", id++}, {"C", code}, {"N", QString::fromUtf8(name)}});
        // IDs follow the order of kLedger, which is neither by date nor by sale number. A query
        // that relied on insertion order would therefore fail the row comparison.
        for (const Ledger& l : kLedger)
            db.execute(QStringLiteral("insert into ESTFIC (ID, DATA, CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, "
                                      "CAIXA, TERMINAL) values (GEN_ID(ESTFIC, 1), :DATA, :C, :H, :E, :S, :V, :NF, :CX, 1)"),
                       {{"DATA", l.data},
                        {"C", l.codigo},
                        {"H", l.historico ? fb::Value(l.historico) : fb::Value::null()},
                        {"E", money(l.entrada)},
                        {"S", money(l.saida)},
                        {"V", money(l.valor)},
                        {"NF", l.nfiscal ? fb::Value(*l.nfiscal) : fb::Value::null()},
                        {"CX", l.caixa ? fb::Value(*l.caixa) : fb::Value::null()}});
    }
};

// Looks at the query alone, without form or report. The list has to leave out 29 February and 1
// April, sales and kit rows, a row with NULL history, and a purchase whose history has DEV# at its
// end and not at its start.
TEST_F(ReturnedGoods, QueryListsTheReturnsOfThePeriodWithExactValues)
{
    const struct {
        const char* name;
        QDate inicio, fim;
        const char* codigo;
        QStringList rows;
    } cases[] = {
        {"all products, both limits included", day(1, 3), day(31, 3), "", {kR1, kR2, kR3a, kR3b, kR4}},
        {"one product", day(1, 3), day(31, 3), "000045", {kR1, kR3a, kR3b}},
        {"code with blanks", day(1, 3), day(31, 3), "  000046 ", {kR2}},
        {"deleted product", day(1, 3), day(31, 3), "000099", {kR4}},
        {"one day, by sale number", day(20, 3), day(20, 3), "", {kR3a, kR3b}},
        {"no return of that product", day(1, 3), day(31, 3), "000047", {}},
        {"days without returns", day(11, 3), day(19, 3), "", {}},
    };
    // Each case names itself in the failure text and the checks do not stop the loop, so one run
    // shows all the cases that fail.
    for (const auto& c : cases) {
        // The code goes in as typed, blanks included; the case with blanks around 000046 shows
        // that the query trims it itself.
        const report::Table t = queryReturnedGoods(main, {c.inicio, c.fim, QString::fromLatin1(c.codigo)});
        EXPECT_EQ(rowsOf(t), c.rows) << c.name;
    }
}

// Renders the March returns with a fixed clock and compares texts, totals, colours and fonts, then
// sends the same document through the PDF and picture exports.
TEST_F(ReturnedGoods, ReportShowsHeaderLinesTotalsAndHouseColours)
{
    TFormDevQui form(main);
    HouseReport& r = *form.house();
    // The header prints the moment of issue, so the clock is pinned to make that text predictable.
    r.report().clock = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 20, 30)); };
    // The period and product set here feed the header lines, while the rows come from the query
    // below. The two are given separately, so the dates must be kept equal in both places.
    form.ConfigurarPeriodo(day(1, 3), day(31, 3));
    form.ConfigurarProduto(QString());
    r.report().setData(queryReturnedGoods(main, {day(1, 3), day(31, 3), QString()}));
    const report::Document d = r.report().render();
    // Stops the test on failure, because the colour checks below look at the first page alone.
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(r.width(), 980);
    EXPECT_EQ(d.title, QStringLiteral("Relatório de mercadorias devolvidas"));

    EXPECT_EQ(bandTexts(d, BandKind::PageHeader),
              QStringList{QStringLiteral("RELATÓRIO DE MERCADORIAS DEVOLVIDAS|MERCADINHO BOA VISTA|Emitido em:|"
                                         "15/04/2024 10:20:30|Página:|1|PERÍODO: 01/03/24 A 31/03/24|PRODUTO: TODOS")});
    EXPECT_EQ(bandTexts(d, BandKind::ColumnHeader),
              QStringList{QStringLiteral("DATA|CÓDIGO|PRODUTO|QUANT.|HISTÓRICO|NF|VLR. UNIT.|TOTAL")});
    // Line totals to the cent (-19,975 prints -19,98; -4,995 prints -5,00),
    // and the value total adds the printed lines, not the exact products.
    EXPECT_EQ(bandTexts(d, BandKind::Detail),
              (QStringList{
                  QStringLiteral("01/03/2024|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|1|DEV#Cli:12 Devolucao de Mercadorio|50042|-10,00|-10,00"),
                  QStringLiteral("10/03/2024|000046|FEIJÃO CARIOCA 1KG|2,5|DEV#Cli: Devolucao de Mercadorio|50043|-7,99|-19,98"),
                  QStringLiteral("20/03/2024|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|1|DEV#Cli:30 Devolucao de Mercadorio|50050|-10,00|-10,00"),
                  QStringLiteral("20/03/2024|000045|ARROZ BRANCO AGULHINHA TIPO 1 PACOTE 5KG|3|DEV#Cli:123456 Devolucao de Mercadorio|1212345|-10,00|-30,00"),
                  QStringLiteral("31/03/2024|000099|PRODUTO NÃO CADASTRADO|1,5|DEV#Cli: Devolucao de Mercadorio|-|-3,33|-5,00"),
              }));
    // Quantity is 1 + 2,5 + 1 + 3 + 1,5 = 9. The printed lines add up to 10,00 + 19,98 + 10,00 +
    // 30,00 + 5,00 = 74,98, while the exact products would give 74,97, so this figure tells the
    // two ways of adding apart.
    EXPECT_EQ(bandTexts(d, BandKind::Summary), QStringList{QStringLiteral("TOTAIS DO RELATÓRIO|9|-74,98")});
    // The form keeps the totals after rendering, and they must match what the summary printed.
    EXPECT_EQ(form.FTotalQuantidade(), money("9"));
    EXPECT_EQ(form.FTotalValor(), money("-74,98"));

    // Every rendering (preview, print, each export) starts its totals again.
    const report::Document again = r.report().render();
    EXPECT_EQ(bandTexts(again, BandKind::Summary), bandTexts(d, BandKind::Summary));
    EXPECT_EQ(form.FTotalValor(), money("-74,98"));

    // Colours: dark header and summary, blue column titles, odd rows white and even rows light.
    const report::Page& page = d.pages[0];
    // Collects the detail colours in page order, so the alternation can be compared as a whole.
    QList<QColor> stripes;
    for (const report::PlacedBand& b : page.bands) {
        if (b.kind == BandKind::PageHeader || b.kind == BandKind::Summary) {
            EXPECT_EQ(b.color, kDark);
        }
        if (b.kind == BandKind::ColumnHeader) {
            EXPECT_EQ(b.color, kBlue);
        }
        if (b.kind == BandKind::Detail) {
            stripes << b.color;
            // An item stores an index into the document's shared list of styles. The first item of
            // the band stands for the row here.
            const report::TextStyle& s = d.styles[size_t(page.items[size_t(b.firstItem)].style)];
            EXPECT_EQ(s.font, (report::Font{QStringLiteral("Arial"), 8, false}));
            EXPECT_EQ(s.color, kDetailText);
        }
    }
    EXPECT_EQ(stripes, (QList<QColor>{Qt::white, kStripe, Qt::white, kStripe, Qt::white}));
    // The period line is bold, the product line is not.
    const auto styleOf = [&](const QString& text) {
        // Takes the first item whose text matches exactly, so the texts asked for below must each
        // appear once on the page, as -74,98 and 50042 do.
        for (const report::Item& it : page.items)
            if (it.text == text)
                return d.styles[size_t(it.style)];
        // Records the failure and goes on with a default style, so the remaining style checks
        // still run.
        ADD_FAILURE() << text.toStdString();
        return report::TextStyle{};
    };
    EXPECT_TRUE(styleOf(QStringLiteral("PERÍODO: 01/03/24 A 31/03/24")).font.bold);
    EXPECT_FALSE(styleOf(QStringLiteral("PRODUTO: TODOS")).font.bold);
    EXPECT_EQ(styleOf(QStringLiteral("-74,98")).color, QColor(Qt::white));
    EXPECT_EQ(styleOf(QStringLiteral("-19,98")).align, report::Align::Right);
    EXPECT_EQ(styleOf(QStringLiteral("50042")).align, report::Align::Right);

    // Through the engine to PDF, and its first page as a picture beside it.
    const QByteArray build = qgetenv("VENDIRO_BUILD_DIR");
    // With the environment variable set, the PDF and the picture are left in that folder to be
    // looked at; otherwise they go to the fixture's own folder.
    const QString folder = build.isEmpty() ? dir.path() : QString::fromLocal8Bit(build);
    const QString pdf = QDir(folder).filePath(QStringLiteral("returned-goods-sample.pdf"));
    report::exportPdf(d, pdf);
    ASSERT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(QStringLiteral("returned-goods-sample.png"))));
    QProcess text;
    // The last argument, a single dash, makes the tool write the text to its standard output,
    // where it is read below.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also fails when the tool is not installed, since a process that did not start cannot finish.
    // The limit is 30 seconds.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Reads the text back out of the PDF, which shows that accented letters survive the export as
    // letters and not just as shapes.
    for (const char* expected : {"RELATÓRIO DE MERCADORIAS DEVOLVIDAS", "PRODUTO NÃO CADASTRADO", "TOTAIS DO RELATÓRIO", "-74,98"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
}

// The parameter form

TEST_F(ReturnedGoods, FormStartsWithTheLastThirtyDays)
{
    TFormRelMDev form(context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatório de mercadorias devolvidas"));
    EXPECT_EQ(child<QLabel>(form, "titleCaption")->text(), QStringLiteral("MERCADORIAS DEVOLVIDAS"));
    const QDate today = QDate::currentDate();
    // The start lies 30 days before today, so with both limits included the proposed period covers
    // 31 days.
    EXPECT_EQ(child<QDateEdit>(form, "DataInicial")->date(), today.addDays(-30));
    EXPECT_EQ(child<QDateEdit>(form, "DataFinal")->date(), today);
    // A code longer than a product's is kept as typed and refused, never cut.
    auto* code = child<QLineEdit>(form, "EditCodigo");
    // Fifteen characters, one more than the field accepts.
    code->setText(QStringLiteral("123456789012345"));
    EXPECT_EQ(code->text(), QStringLiteral("123456789012345"));
    EXPECT_EQ(fieldrules::refusal(code, QStringLiteral("Código")), QStringLiteral("O campo Código aceita no máximo 14 caracteres."));
    EXPECT_EQ(child<QLabel>(form, "LabelDica")->text(), QStringLiteral("Deixe em branco para todos os produtos"));
}

// Drives the form as a user would, with one fresh form per case: set the fields, click, look at
// the preview if one opens, then check what the form shows afterwards. The fields must show the
// values really used, so swapped dates and a code completed from 45 to 000045 are written back.
TEST_F(ReturnedGoods, GenerateSwapsDatesNormalisesTheCodeAndPreviews)
{
    const struct {
        const char* name;
        QDate inicio, fim;
        const char* typed;
        QDate shownInicio, shownFim;
        const char* shownCode;
        QStringList previewHeader; // empty: no preview
        int previewRows;
        const char* message;       // the box shown instead, if any
    } cases[] = {
        {"end before start", day(31, 3), day(1, 3), "", day(1, 3), day(31, 3), "",
         {QStringLiteral("PERÍODO: 01/03/24 A 31/03/24"), QStringLiteral("PRODUTO: TODOS")}, 5, nullptr},
        {"code with blanks, typed without its zeros", day(1, 3), day(31, 3), "  45  ", day(1, 3), day(31, 3), "000045",
         {QStringLiteral("PERÍODO: 01/03/24 A 31/03/24"), QStringLiteral("PRODUTO: 000045")}, 3, nullptr},
        {"nothing found", day(1, 3), day(31, 3), "000047", day(1, 3), day(31, 3), "000047", {}, 0,
         "INFORMAÇÃO\nNenhuma devolução foi encontrada para os filtros informados."},
    };
    for (const auto& c : cases) {
        TFormRelMDev form(context);
        auto* gerar = child<QPushButton>(form, "BtGerar");
        child<QDateEdit>(form, "DataInicial")->setDate(c.inicio);
        child<QDateEdit>(form, "DataFinal")->setDate(c.fim);
        child<QLineEdit>(form, "EditCodigo")->setText(QString::fromLatin1(c.typed));

        // Drops the messages of the case before, so that the message comparison below sees those
        // of this click.
        watcher.clear();
        QStringList header;
        // Stays at -1 if no preview opens, which cannot be mistaken for a preview with no rows.
        int rows = -1;
        // Runs while the click is still inside the modal preview, so it can see the button
        // disabled at that moment. It fills the locals above by reference, and they are checked
        // after the click.
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            // The cast is unchecked and relies on the handler being registered under the name of
            // this very class.
            auto* preview = static_cast<report::ReportPreview*>(w);
            const QStringList texts = preview->document().texts(0);
            header = texts.filter(QRegularExpression(QStringLiteral("^(PERÍODO|PRODUTO):")));
            rows = int(bandTexts(preview->document(), BandKind::Detail).size());
            EXPECT_FALSE(gerar->isEnabled()) << c.name;
            // Closes the preview; until then the click below does not return.
            preview->reject();
        });
        gerar->click();

        EXPECT_EQ(child<QDateEdit>(form, "DataInicial")->date(), c.shownInicio) << c.name;
        EXPECT_EQ(child<QDateEdit>(form, "DataFinal")->date(), c.shownFim) << c.name;
        EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QString::fromLatin1(c.shownCode)) << c.name;
        // Also covers the case with nothing found: the handler did not run, the list is still
        // empty, and that proves no preview opened.
        EXPECT_EQ(header, c.previewHeader) << c.name;
        if (!c.previewHeader.isEmpty()) {
            EXPECT_EQ(rows, c.previewRows) << c.name;
        }
        if (c.message) {
            EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        }
        // Checked for previews and for the message alike, since the button and the wait cursor
        // must be restored on both paths.
        EXPECT_TRUE(gerar->isEnabled()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

// Points the connection at a database that cannot be opened and expects one message box in place
// of a preview, with the button and cursor back to normal afterwards.
TEST_F(ReturnedGoods, DatabaseFailureIsShownAndTheFormStaysUsable)
{
    // The path runs through a folder the test does not create. The change comes after the fixture
    // has loaded its data, so the failure falls on the report and not on the setup.
    main.setSettings(settingsFor(dir.file(QStringLiteral("sem-banco/naoexiste.fdb"))));
    TFormRelMDev form(context);
    auto* gerar = child<QPushButton>(form, "BtGerar");
    gerar->click();
    // Stops the test on failure, because the message is read by index on the next line.
    ASSERT_EQ(watcher.messages().size(), 1);
    const QString shown = watcher.messages()[0];
    const QString sentence = QStringLiteral("ATENÇÃO\nNão foi possível gerar o relatório de devoluções.\n");
    EXPECT_TRUE(shown.startsWith(sentence)) << shown.toStdString();
    // Something must follow the fixed sentence, namely a detail of the failure. Its wording is
    // left open, as it can vary with the database client.
    EXPECT_GT(shown.size(), sentence.size());
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

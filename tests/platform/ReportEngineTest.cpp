/*
 * Checks the report engine from bands and data to pages, exports and the preview window.
 * Report::render turns a report into a Document, which the exporters, the printer and
 * ReportPreview then take. The SampleReport tests share a fixture with one report of 90 rows in
 * three groups over three pages, and compare the output with totals computed from its data. The
 * tests after them build small reports by hand, so that a single rule decides the printed texts,
 * and the last ones check number masks and money conversion.
 */
#include "ReportSample.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "support/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace report;
namespace sample = report_sample;

namespace {

// The golden files lie beside this source, so an update run rewrites them in place.
QString goldenPath(const QString& name)
{
    return QFileInfo(testing_support::sourceFile(__FILE__)).dir().filePath(QStringLiteral("golden/") + name);
}

// Bands of a kind on a page, in printing order.
std::vector<const PlacedBand*> bandsOf(const Page& page, BandKind kind)
{
    // The pointers lead into page.bands, so the page must outlive the result.
    std::vector<const PlacedBand*> out;
    for (const PlacedBand& b : page.bands)
        if (b.kind == kind)
            out.push_back(&b);
    return out;
}

// A band does not hold its items: they sit in one list for the page, and the band marks a run in
// it. A band with firstItem 5 and itemCount 3 covers items 5, 6 and 7. Items that are not text are
// passed over, so a position in the result counts texts only.
QStringList bandTexts(const Page& page, const PlacedBand& band)
{
    QStringList out;
    for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i)
        if (page.items[size_t(i)].kind == Item::Kind::Text)
            out << page.items[size_t(i)].text;
    return out;
}

// The texts of every band of a kind, over the whole document.
std::vector<QStringList> textsOf(const Document& d, BandKind kind)
{
    // The result follows the pages and, within a page, the printing order, so the group footers
    // come out in the order of the groups.
    std::vector<QStringList> out;
    for (const Page& p : d.pages)
        for (const PlacedBand* b : bandsOf(p, kind))
            out.push_back(bandTexts(p, *b));
    return out;
}

class SampleReport : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so a test may change its report freely. The
    // report is built before the expected totals are taken, since those are summed from its data
    // and not from the rendered pages.
    SampleReport()
    {
        sample::build(report);
        expected = sample::expected(report.data());
    }

    Report report;
    sample::Expected expected;
    QTemporaryDir dir;
};

TEST_F(SampleReport, ThreePagesNumberedWithHeadersOnEachPage)
{
    const Document d = report.render();
    ASSERT_EQ(d.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const Page& page = d.pages[size_t(p)];
        const QString number = QString::number(p + 1);
        // Fatal, because the next line takes the front of this list.
        ASSERT_EQ(bandsOf(page, BandKind::PageHeader).size(), 1u);
        const QStringList header = bandTexts(page, *bandsOf(page, BandKind::PageHeader).front());
        EXPECT_EQ(header, (QStringList{QStringLiteral("VENDAS POR CATEGORIA"), QStringLiteral("Emitido em:"),
                                       QStringLiteral("15/03/2024 14:30"), QStringLiteral("Página:"), number}));
        // The page count stands on the first page too, although it is known only once the last
        // page has been laid out.
        EXPECT_EQ(bandTexts(page, *bandsOf(page, BandKind::PageFooter).front()),
                  (QStringList{QStringLiteral("Página"), number, QStringLiteral("de"), QStringLiteral("3")}));
        EXPECT_EQ(bandsOf(page, BandKind::ColumnHeader).size(), 1u) << p;
        // Nothing but the footer reaches into the footer's room.
        const double footerTop = bandsOf(page, BandKind::PageFooter).front()->rect.top();
        // The small tolerance allows for rounding in the sums of band heights.
        for (const PlacedBand& b : page.bands) {
            if (b.kind != BandKind::PageFooter) {
                EXPECT_LE(b.rect.bottom(), footerTop + 1e-6) << p;
            }
        }
        // A group header never ends a page: it stays with its first row.
        const PlacedBand* lastBody = nullptr;
        // Bands are kept in printing order, so the last one that is not a footer is the last thing
        // printed above it.
        for (const PlacedBand& b : page.bands) {
            if (b.kind != BandKind::PageFooter)
                lastBody = &b;
        }
        EXPECT_NE(lastBody->kind, BandKind::GroupHeader) << p;
    }
    // Later pages open with a group header: the group that goes on, printed
    // again, or the next one.
    int reprinted = 0;
    for (int p = 1; p < 3; ++p) {
        const Page& page = d.pages[size_t(p)];
        ASSERT_GT(page.bands.size(), 2u);
        // Index 2 is the first band after the page header and the column header.
        EXPECT_EQ(page.bands[2].kind, BandKind::GroupHeader) << p;
        reprinted += page.bands[2].repeated ? 1 : 0;
    }
    // At least one page break has to fall inside a group, or the reprinted header would go
    // untested.
    EXPECT_GE(reprinted, 1);
}

TEST_F(SampleReport, SubtotalsAndGrandTotalAreTheSumsOfThePrintedAmounts)
{
    const Document d = report.render();
    const auto footers = textsOf(d, BandKind::GroupFooter);
    ASSERT_EQ(footers.size(), 3u);
    // The i-th footer is matched with the i-th key, so the groups of the report must come in the
    // order of these keys.
    const QStringList categories = expected.valueByCategory.keys();
    for (int i = 0; i < 3; ++i) {
        // Text 0 of the footer is its label, text 1 the quantity and text 2 the value. The
        // quantity goes through toMoney and the mask so that both sides are formatted alike.
        EXPECT_EQ(footers[size_t(i)][1], formatNumber(toMoney(expected.quantityByCategory[categories[i]]), QStringLiteral("#,##0.###")));
        EXPECT_EQ(footers[size_t(i)][2], expected.valueByCategory[categories[i]].format(2));
    }
    const auto summary = textsOf(d, BandKind::Summary);
    ASSERT_EQ(summary.size(), 1u);
    // The 90 is the count of rows, the last text of the summary band.
    EXPECT_EQ(summary[0], (QStringList{QStringLiteral("TOTAL GERAL"),
                                       formatNumber(toMoney(expected.quantity), QStringLiteral("#,##0.###")),
                                       expected.value.format(2), QStringLiteral("90")}));

    // Every printing starts from zero: a second rendering prints the same totals.
    const Document again = report.render();
    EXPECT_EQ(textsOf(again, BandKind::Summary), summary);
    EXPECT_EQ(textsOf(again, BandKind::GroupFooter), footers);
}

// Rebuilds the record number from the printed code and checks that odd records are white and even
// ones striped. Code 205 is position 5 of category 2, so record 2 * 30 + 5 = 65, white; code 130
// is record 60, striped. The count must not restart at a new group or page.
TEST_F(SampleReport, StripesFollowTheRecordNumberAcrossGroupsAndPages)
{
    const Document d = report.render();
    int checked = 0;
    for (const Page& page : d.pages)
        for (const PlacedBand* b : bandsOf(page, BandKind::Detail)) {
            const int record = [&] {
                // The code carries the row: category × 100 + position.
                const int code = page.items[size_t(b->firstItem)].text.toInt();
                return (code / 100) * 30 + code % 100;
            }();
            EXPECT_EQ(b->color, record % 2 == 1 ? QColor(Qt::white) : sample::kStripe) << record;
            ++checked;
        }
    // Without this count the test would also pass if no detail band had been found.
    EXPECT_EQ(checked, 90);
}

TEST_F(SampleReport, PdfHasThreePagesWithTheirNumbers)
{
    const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
    exportPdf(report.render(), pdf);
    QString error;
    const QString info = QString::fromUtf8(sample::runTool(QStringLiteral("pdfinfo"), {pdf}, &error));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // pdfinfo gives points of 1/72 inch: 8.5 x 11 inches, the Letter size, is 612 x 792.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792")))) << info.toStdString();
    // Each page is extracted alone, so a number printed on the wrong page cannot satisfy the
    // check.
    for (int p = 1; p <= 3; ++p) {
        const QString text = QString::fromUtf8(sample::runTool(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p), pdf,
             QStringLiteral("-")},
            &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The line break after the number keeps 1 from matching a longer number that begins with
        // 1.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*\\n").arg(p)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Página\\s+%1\\s+de\\s+3").arg(p)))) << text.toStdString();
    }
}

TEST_F(SampleReport, SpreadsheetHoldsTheDataOnceWithNumbersAsNumbers)
{
    const QString xlsx = dir.filePath(QStringLiteral("sample.xlsx"));
    exportXlsx(report.render(), xlsx);
    QString error;
    const sample::Sheet sheet = sample::readSheet(xlsx, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // Compares whole text cells only and adds the row once per matching cell, so a size of 1 means
    // the text stands once in the whole sheet, not merely in one row.
    const auto rowsWith = [&](const QString& text) {
        QList<int> rows;
        for (auto r = sheet.begin(); r != sheet.end(); ++r)
            for (const QVariant& v : r.value())
                if (v.typeId() == QMetaType::QString && v.toString() == text)
                    rows << r.key();
        return rows;
    };
    // Headers that repeat on every page appear once; page footers stay out.
    EXPECT_EQ(rowsWith(QStringLiteral("CÓDIGO")).size(), 1);
    // On paper the label and the number are two texts; in the sheet they share one cell.
    EXPECT_EQ(rowsWith(QStringLiteral("Página: 1")).size(), 1);
    EXPECT_TRUE(rowsWith(QStringLiteral("de")).isEmpty());
    EXPECT_EQ(rowsWith(QStringLiteral("CATEGORIA: LIMPEZA")).size(), 1);

    const Table& data = report.data();
    // Finds each data row by its product name, which must therefore be unique in the sheet.
    for (int i = 0; i < data.rowCount(); ++i) {
        const QString product = std::get<QString>(data.row(i)[2]);
        const QList<int> rows = rowsWith(product);
        ASSERT_EQ(rows.size(), 1) << product.toStdString();
        // Only cells stored as numbers are collected, so an amount written as text would leave
        // fewer than the two expected.
        QList<double> numbers;
        for (const QVariant& v : sheet[rows.front()])
            if (v.typeId() == QMetaType::Double)
                numbers << v.toDouble();
        ASSERT_EQ(numbers.size(), 2) << product.toStdString();
        EXPECT_DOUBLE_EQ(numbers[0], std::get<double>(data.row(i)[3]));
        // The sheet carries the amount rounded to cents, as it is printed, and not the four
        // decimals that Currency can hold.
        EXPECT_DOUBLE_EQ(numbers[1], std::get<Currency>(data.row(i)[4]).roundedToCents().toDouble());
    }
    const QList<int> total = rowsWith(QStringLiteral("TOTAL GERAL"));
    ASSERT_EQ(total.size(), 1);
    QList<double> totals;
    for (const QVariant& v : sheet[total.front()])
        if (v.typeId() == QMetaType::Double)
            totals << v.toDouble();
    // The row of the sheet gives the count first, although the band lists it last.
    EXPECT_EQ(totals, (QList<double>{90, expected.quantity, expected.value.toDouble()}));
}

TEST_F(SampleReport, HtmlShowsEveryPageWithItsColoursAndEscapedText)
{
    const QString path = dir.filePath(QStringLiteral("sample.html"));
    exportHtml(report.render(), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    const QStringList pages = html.split(QStringLiteral("<div class=\"page\""));
    ASSERT_EQ(pages.size(), 4); // what comes before the first page, and three pages
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral(">Página:</div>"))) << p;
        // The marks on both sides make this the whole text of an element, so page 1 is not
        // satisfied by a number that only contains a 1.
        EXPECT_TRUE(pages[p].contains(QStringLiteral(">%1</div>").arg(p))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("background:#1f4e79"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("background:#2f5496"))) << p;
    }
    // A product name of the sample holds <, > and &. Left as they are, a browser would take <M6>
    // for a tag and drop it from the page.
    EXPECT_TRUE(html.contains(QStringLiteral(">Parafuso &lt;M6&gt; &amp; porca çã</div>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<M6>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
}

TEST_F(SampleReport, TextMatchesTheGoldenFile)
{
    const QString path = dir.filePath(QStringLiteral("sample.txt"));
    exportText(report.render(), path);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    // With this variable set, the golden file is first overwritten with the new output and then
    // compared with it, so the comparison cannot fail. The changed file has to be read over before
    // it is kept. The inner QFile closes at the end of the block, which writes its buffer out
    // before the file is opened again.
    if (qEnvironmentVariableIsSet("VENDIRO_UPDATE_GOLDEN")) {
        QFile golden(goldenPath(QStringLiteral("report_sample.txt")));
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(text);
    }
    QFile golden(goldenPath(QStringLiteral("report_sample.txt")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(QString::fromUtf8(text), QString::fromUtf8(golden.readAll()));
    // A form feed stands between pages and not after the last, so three pages have two.
    EXPECT_EQ(text.count('\f'), 2);
}

TEST_F(SampleReport, RtfHasThePagesTheBandColoursAndEscapedText)
{
    const QByteArray rtf = toRtf(report.render());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // As in the text export, the three pages need two breaks.
    EXPECT_EQ(rtf.count("\\page\\par"), 2);
    // The same two band colours as in the HTML, in decimal: 1f4e79 is 31, 78, 121 and 2f5496 is
    // 47, 84, 150.
    EXPECT_TRUE(rtf.contains("\\red31\\green78\\blue121;"));
    EXPECT_TRUE(rtf.contains("\\red47\\green84\\blue150;"));
    // Accents as Unicode escapes; braces and backslashes of the text escaped.
    EXPECT_TRUE(rtf.contains("Parafuso <M6> & porca \\u231?\\u227?"));
    // The number is the decimal code of the letter, 225 for á, and the question mark is what a
    // reader without Unicode shows in its place.
    EXPECT_TRUE(rtf.contains("P\\u225?gina:"));
}

TEST_F(SampleReport, PrintingGoesThroughThePrinterAgain)
{
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a PDF lets pdfinfo count the pages without a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    printDocument(report.render(), printer);
    QString error;
    const QString info = QString::fromUtf8(sample::runTool(QStringLiteral("pdfinfo"), {pdf}, &error));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
}

TEST_F(SampleReport, PreviewNavigatesThePages)
{
    ReportPreview preview(report, report.render());
    auto* label = preview.findChild<QLabel*>(QStringLiteral("LbPagina"));
    // The buttons are found by object name, so renaming one in the preview makes this return null.
    auto button = [&](const char* name) { return preview.findChild<QToolButton*>(QString::fromLatin1(name)); };
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Página 1 de 3"));
    EXPECT_FALSE(button("BtAnterior")->isEnabled());

    button("BtProxima")->click();
    // currentPage counts from zero, the label from one.
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("Página 2 de 3"));
    button("BtUltima")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Página 3 de 3"));
    EXPECT_FALSE(button("BtProxima")->isEnabled());
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_PageUp);
    // The first PageUp goes from page index 1 to 0; this second one must stay there and not go
    // below zero.
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 0);
}

// Every preview, whoever opens it, takes the screen's whole working area,
// even where no window manager maximises it.
TEST_F(SampleReport, PreviewOpensMaximisedOverTheScreen)
{
    QWidget parameters;
    // The parent is small and visible, so a preview that took its size or place from the parent
    // would fail the last check.
    parameters.resize(400, 300);
    parameters.show();
    ReportPreview preview(report, report.render(), &parameters);
    preview.show();
    // The window system sets the final size only once the window is on screen, so the geometry is
    // not read before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    // The frame counts as part of the window, while the available geometry leaves out panels and
    // docks.
    EXPECT_EQ(preview.frameGeometry(), preview.screen()->availableGeometry());
}

// The preview opens fitted to the width. A portrait page is taller than it is wide, so in a 900 x
// 700 window fitting the whole page needs a smaller zoom, and the page then stays within the
// height of its area.
TEST_F(SampleReport, PreviewFitsThePageWidthOrTheWholePage)
{
    ReportPreview preview(report, report.render());
    preview.resize(900, 700);
    preview.show();
    const double width = preview.zoom();
    preview.setFitWidth(false);
    EXPECT_LT(preview.zoom(), width);
    auto* page = preview.findChild<QWidget*>(QStringLiteral("PaginaRelatorio"));
    auto* area = preview.findChild<QWidget*>(QStringLiteral("AreaPagina"));
    EXPECT_LE(page->height(), area->height());
}

TEST_F(SampleReport, PreviewSavesAndShowsWhatFails)
{
    ReportPreview preview(report, report.render());
    QStringList errors;
    // save and print do not throw to their caller: they return false and hand the message to
    // onError, which is gathered here.
    preview.onError = [&](const QString& m) { errors << m; };

    const QString good = dir.filePath(QStringLiteral("saved.txt"));
    EXPECT_TRUE(preview.save(good, ExportFormat::Text));
    EXPECT_TRUE(QFileInfo(good).size() > 0);
    EXPECT_TRUE(errors.isEmpty());

    // The folder "missing" is never created, so opening the file for writing fails.
    const QString bad = dir.filePath(QStringLiteral("missing/saved.pdf"));
    EXPECT_FALSE(preview.save(bad, ExportFormat::Pdf));
    ASSERT_EQ(errors.size(), 1);
    // A general sentence comes first and the cause follows on the next line, with the path in it.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível salvar o relatório.\r\n"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(bad));

    // A printer that cannot start its job is an error, not a printout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/printed.pdf")));
    EXPECT_FALSE(preview.print(printer));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Não foi possível imprimir o relatório.\r\n"))) << errors[1].toStdString();
}

TEST(ReportExport, EveryFormatReportsAFileItCannotWrite)
{
    Report r;
    sample::build(r);
    const Document d = r.render();
    QTemporaryDir dir;
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Text}) {
        // The folders do not exist and no exporter may create them. The suffix in the name lets
        // the message show which format failed.
        const QString path = dir.filePath(QStringLiteral("no/such/folder/report.") + formatSuffix(f));
        try {
            exportTo(d, path, f);
            ADD_FAILURE() << formatSuffix(f).toStdString() << " reported success";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("report.") + formatSuffix(f))) << e.message().toStdString();
        }
        // A failed export leaves nothing behind that could be taken for a report.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST(ReportExport, ADocumentWithoutPagesIsRefused)
{
    Report r;
    r.detail.setHeight(20);
    r.detail.label({0, 0, 100, 14}, QStringLiteral("x"));
    // With no rows and printIfEmpty off, render returns a document of zero pages instead of
    // throwing; it is the export that refuses it.
    r.printIfEmpty = false;
    r.setData(Table({QStringLiteral("A")}));
    const Document d = r.render();
    EXPECT_EQ(d.pageCount(), 0);
    QTemporaryDir dir;
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Text}) {
        const QString path = dir.filePath(QStringLiteral("empty.") + formatSuffix(f));
        EXPECT_THROW(exportTo(d, path, f), ReportError) << formatSuffix(f).toStdString();
        // The refusal must not leave an empty file behind either.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Engine rules on small reports

Table numbers(const std::vector<std::pair<QString, Value>>& rows)
{
    // Column K serves as text or group key. Column V takes any kind of value, not only numbers:
    // some tests put in a text, a double or an empty value.
    Table t({QStringLiteral("K"), QStringLiteral("V")});
    for (const auto& [k, v] : rows)
        t.addRow({k, v});
    return t;
}

// With no rows the report still prints one page when printIfEmpty is on: the page header and a
// summary whose count is 0, but no detail band. When it is off there is no page at all, not even
// one with the header.
TEST(ReportEngine, EmptyDataPrintsHeadersAndSummaryOrNothing)
{
    for (bool printIfEmpty : {true, false}) {
        Report r;
        r.pageHeader.setHeight(40).label({0, 0, 100, 14}, QStringLiteral("CABEÇALHO"));
        r.detail.setHeight(20).field({0, 0, 100, 14}, QStringLiteral("V"));
        r.summary.setHeight(30);
        r.summary.count({0, 0, 100, 14});
        r.printIfEmpty = printIfEmpty;
        r.setData(numbers({}));
        const Document d = r.render();
        if (!printIfEmpty) {
            EXPECT_EQ(d.pageCount(), 0);
            continue;
        }
        ASSERT_EQ(d.pageCount(), 1);
        EXPECT_EQ(d.texts(0), (QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("0")}));
    }
}

// A second detail of 600 does not fit beside the first on an A4 page about 1122 high, so two rows
// give two pages. The page header stands above the title, which is why the number comes first in
// the texts.
TEST(ReportEngine, TitleOnTheFirstPageOnlyPageHeaderAndFooterOnEvery)
{
    Report r;
    r.page.paper = Paper::A4;
    r.pageHeader.setHeight(40).system({0, 0, 100, 14}, SysData::PageNumber);
    r.title.setHeight(40).label({0, 0, 100, 14}, QStringLiteral("TÍTULO"));
    r.detail.setHeight(600).field({0, 0, 100, 14}, QStringLiteral("K"));
    r.pageFooter.setHeight(20).label({0, 0, 100, 14}, QStringLiteral("RODAPÉ"));
    r.setData(numbers({{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}}));
    const Document d = r.render();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.texts(0), (QStringList{QStringLiteral("1"), QStringLiteral("TÍTULO"), QStringLiteral("A"), QStringLiteral("RODAPÉ")}));
    EXPECT_EQ(d.texts(1), (QStringList{QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("RODAPÉ")}));
    // The footer sits at the bottom of the printable area.
    const PlacedBand& footer = d.pages[1].bands.back();
    // The footer is placed from the bottom of the page and not below the last row, so it sits in
    // the same place on a page that is half empty.
    EXPECT_NEAR(footer.rect.bottom(), d.setup.margin() + d.setup.bodyHeight(), 1e-6);
}

// With the group on, A gives 1 + 2 = 3 and B gives 4, each below its own rows, and the summary
// gives 7. With it off the two headers and footers vanish, but the rows and the 7 remain.
TEST(ReportEngine, GroupSwitchedOffPrintsNoGroupBandsAndWholeReportTotals)
{
    Report r;
    Group& g = r.addGroup(QStringLiteral("K"));
    g.header.setHeight(20).field({0, 0, 100, 14}, QStringLiteral("K"));
    g.footer.setHeight(20).sum({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.detail.setHeight(20).field({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.summary.setHeight(20).sum({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.setData(numbers({{QStringLiteral("A"), Currency::fromUnits(1)}, {QStringLiteral("A"), Currency::fromUnits(2)},
                       {QStringLiteral("B"), Currency::fromUnits(4)}}));

    const Document on = r.render();
    EXPECT_EQ(on.texts(0), (QStringList{QStringLiteral("A"), QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("3,00"),
                                        QStringLiteral("B"), QStringLiteral("4,00"), QStringLiteral("4,00"), QStringLiteral("7,00")}));
    // addGroup returned a reference into the report, so this switch takes effect at the next
    // render without building the report again.
    g.enabled = false;
    const Document off = r.render();
    EXPECT_EQ(off.texts(0), (QStringList{QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("4,00"), QStringLiteral("7,00")}));
}

// A total has to be cleared when its group ends, not when its footer prints. If the skipped footer
// of A kept its 10, the footer of B would show 11,00 and not 1,00.
TEST(ReportEngine, GroupTotalsClearAtTheGroupEndEvenWhenItsFooterIsLeftOut)
{
    Report r;
    Group& g = r.addGroup(QStringLiteral("K"));
    g.footer.setHeight(20).sum({0, 0, 100, 14}, QStringLiteral("V")).money();
    // The first group's footer is left out; the second must still show its own rows only.
    g.footer.beforePrint = [](BandContext& c) {
        if (c.text(QStringLiteral("K")) == QLatin1String("A"))
            c.skip();
    };
    r.detail.setHeight(0);
    r.setData(numbers({{QStringLiteral("A"), Currency::fromUnits(10)}, {QStringLiteral("B"), Currency::fromUnits(1)}}));
    EXPECT_EQ(r.render().texts(0), QStringList{QStringLiteral("1,00")});
}

// fromRaw counts ten-thousandths, so each amount is 0.3333. Summed first and rounded last they
// would give 0.9999, printed as 1,00; rounded to cents before adding, they give 0,99. The third
// row is a double, which must follow the same rule as Currency.
TEST(ReportEngine, MoneyTotalsAddTheAmountsAsPrinted)
{
    // Three lines printed as 0,33 add up to 0,99 on paper; the total says so too.
    Report r;
    r.detail.setHeight(20).field({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.summary.setHeight(20).sum({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.setData(numbers({{QStringLiteral("A"), Currency::fromRaw(3333)},
                       {QStringLiteral("A"), Currency::fromRaw(3333)},
                       {QStringLiteral("A"), 0.3333}}));
    EXPECT_EQ(r.render().texts(0),
              (QStringList{QStringLiteral("0,33"), QStringLiteral("0,33"), QStringLiteral("0,33"), QStringLiteral("0,99")}));
}

// Four rows of 1, 2, 4 and 8 pass through a hook that runs before each detail band. Row 2 is
// skipped, so the sum is 1 + 4 + 8 = 13 and the count 3. recordNumber counts the rows of data,
// skipped ones included, so the later rows keep the numbers 3 and 4.
TEST(ReportEngine, HooksSkipRecolourAndRetextBandsAndSkippedRowsDoNotCount)
{
    Report r;
    r.detail.setHeight(20).setStripes(Qt::white, Qt::gray, StripeBy::PrintedRow);
    // setText finds the item by this name, which is separate from the column K that the item
    // shows.
    r.detail.field({0, 0, 100, 14}, QStringLiteral("K")).name(QStringLiteral("k"));
    r.detail.beforePrint = [](BandContext& c) {
        if (c.recordNumber() == 2)
            c.skip();
        if (c.recordNumber() == 3)
            c.setText(QStringLiteral("k"), QStringLiteral("TROCADO"));
        if (c.recordNumber() == 4)
            c.setColor(Qt::red);
    };
    r.summary.setHeight(20);
    r.summary.sum({0, 0, 100, 14}, QStringLiteral("V")).money();
    r.summary.count({100, 0, 100, 14});
    r.setData(numbers({{QStringLiteral("A"), Currency::fromUnits(1)}, {QStringLiteral("B"), Currency::fromUnits(2)},
                       {QStringLiteral("C"), Currency::fromUnits(4)}, {QStringLiteral("D"), Currency::fromUnits(8)}}));
    const Document d = r.render();
    EXPECT_EQ(d.texts(0), (QStringList{QStringLiteral("A"), QStringLiteral("TROCADO"), QStringLiteral("D"), QStringLiteral("13,00"),
                                       QStringLiteral("3")}));
    // Stripes by printed row: the row after a skipped one takes the next colour.
    const auto details = bandsOf(d.pages[0], BandKind::Detail);
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0]->color, QColor(Qt::white));
    EXPECT_EQ(details[1]->color, QColor(Qt::gray));
    // A colour set by the hook wins over the stripe, which would have been white for the third
    // printed row.
    EXPECT_EQ(details[2]->color, QColor(Qt::red));
}

// A band that does not fit normally moves to the next page, but one of 5000 fits on no A4 page. It
// is printed once on a fresh page and cut, so three rows give three pages with one letter each.
TEST(ReportEngine, ABandTallerThanThePagePrintsCutInsteadOfLoopingForEver)
{
    Report r;
    r.page.paper = Paper::A4;
    r.pageHeader.setHeight(50);
    r.detail.setHeight(5000).field({0, 0, 100, 14}, QStringLiteral("K"));
    r.setData(numbers({{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}, {QStringLiteral("C"), {}}}));
    const Document d = r.render();
    ASSERT_EQ(d.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(d.texts(p), QStringList{QString(QChar(u'A' + p))});
}

// Both faults come out at render, not while the report is being built. A text under a sum throws
// instead of counting as zero, and a column that the data lacks is named in the message.
TEST(ReportEngine, BadDataIsAnErrorNotAZero)
{
    Report r;
    r.summary.setHeight(20).sum({0, 0, 100, 14}, QStringLiteral("V"));
    r.setData(numbers({{QStringLiteral("A"), QStringLiteral("doze")}}));
    EXPECT_THROW(r.render(), ReportError);

    Report missing;
    missing.detail.setHeight(20).field({0, 0, 100, 14}, QStringLiteral("PRECO"));
    missing.setData(numbers({{QStringLiteral("A"), {}}}));
    try {
        missing.render();
        ADD_FAILURE() << "a missing column rendered";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRECO")));
    }
}

// A report pixel is 1/96 inch: Letter is 8.5 * 96 = 816 by 11 * 96 = 1056, and A4 is 210 / 25.4 *
// 96 = 793.7 wide. Landscape swaps the two sides. The band is a whole number of pixels, about 76
// less than the page width.
TEST(ReportEngine, PaperSizesAndBandWidthsInReportPixels)
{
    const struct {
        Paper paper;
        Orientation orientation;
        QSizeF page;
        int band;
    } cases[] = {
        {Paper::Letter, Orientation::Portrait, {816, 1056}, 740},
        {Paper::Letter, Orientation::Landscape, {1056, 816}, 980},
        {Paper::A4, Orientation::Portrait, {793.7, 1122.5}, 718},
        {Paper::A4, Orientation::Landscape, {1122.5, 793.7}, 1046},
    };
    for (const auto& c : cases) {
        PageSetup s{c.paper, c.orientation};
        EXPECT_NEAR(s.pageSize().width(), c.page.width(), 0.1);
        EXPECT_NEAR(s.pageSize().height(), c.page.height(), 0.1);
        EXPECT_EQ(s.bandWidth(), c.band);
    }
}

// "0" always prints a digit and "#" only when there is one, so 2.0 under "#,##0.###" prints as 2
// without a comma. Halves round away from zero: raw -50 is -0.005 and gives -0,01, while raw -49
// gives 0,00 without a minus sign. 2.675 lies just below its decimal value in binary, yet must
// print as 2,68. Texts pass through unchanged, an empty value prints nothing, and a date without a
// mask is day, month and four-digit year.
TEST(ReportFormat, NumberMasks)
{
    const struct {
        Value value;
        const char* mask;
        const char* text;
    } cases[] = {
        {Currency::fromRaw(12345678900), "#,##0.00", "1.234.567,89"},
        {Currency::fromRaw(-50), "#,##0.00", "-0,01"},
        {Currency::fromRaw(-49), "#,##0.00", "0,00"},
        {Currency{}, "#,##0.00", "0,00"},
        {1234.5, "#,##0.###", "1.234,5"},
        {2.0, "#,##0.###", "2"},
        {0.0005, "0.###", "0,001"},
        {1.2344, "0.###", "1,234"},
        {std::int64_t(1234567), "#,##0", "1.234.567"},
        {std::int64_t(123), "000000", "000123"},
        {2.675, "#,##0.00", "2,68"},
        {Value{}, "#,##0.00", ""},
        {QStringLiteral("texto"), "#,##0.00", "texto"},
        {QDate(2024, 3, 5), "", "05/03/2024"},
        {QDate(2024, 3, 5), "dd/MM/yy", "05/03/24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.mask)), QString::fromUtf8(c.text)) << c.mask << " " << c.text;
}

// Amounts become whole ten-thousandths, so 0.1 is raw 1000. Unlike the masks above, a half goes to
// the even neighbour: 0.00125 is 12.5 and becomes 12, while 0.00135 is 13.5 and becomes 14.
TEST(ReportFormat, MoneyFromOtherValues)
{
    EXPECT_EQ(toMoney(0.1), Currency::fromRaw(1000));
    // A tie goes to the even neighbour.
    EXPECT_EQ(toMoney(0.00125), Currency::fromRaw(12));
    EXPECT_EQ(toMoney(0.00135), Currency::fromRaw(14));
    EXPECT_EQ(toMoney(std::int64_t(7)), Currency::fromUnits(7));
    // An empty value counts as zero, but a text is refused even when it reads like an amount.
    EXPECT_EQ(toMoney(Value{}), Currency{});
    EXPECT_THROW(toMoney(QStringLiteral("12,50")), ReportError);
}

} // namespace

/*
 * Tests of the house report style, run over one made-up price table. Most cases build that report,
 * render it to a document, and then read back its pages, bands and items, or an image or PDF made
 * from it. A page holds its items in one list, and a band points into it with a first index and a
 * count, so the cases reach a text by its place in its band. The header layout case looks at the
 * header's elements before any rendering. The last cases read the company name and typed query
 * values from a real database.
 */
#include "kit/ReportHouse.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace testing_support;
using report::BandKind;
using report::Orientation;
using report::Paper;

namespace {

// Expected colours are written out here rather than taken from the kit, so a colour changed there
// shows up as a failure. They belong to style D; the per-style table further down holds those of
// the other styles.
const QColor kDark(0x1F, 0x4E, 0x79);
const QColor kBlue(0x2F, 0x54, 0x96);
const QColor kGroup(0xDD, 0xE6, 0xF2);
const QColor kStripe(0xF8, 0xFA, 0xFC);

// With 30 rows in each of three groups the report fills the three pages a test expects. Stay above
// 3, since row 4 of a group is the one with a missing price, and at or below 100, since the codes
// of a group start 100 after those of the group before.
constexpr int kPerGroup = 30;

// A price table of three groups of products.
report::Table priceRows()
{
    // The values given to addRow below must keep this column order.
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("REFERENCIA"),
                     QStringLiteral("CLASSE"), QStringLiteral("CLASSE_NOME"), QStringLiteral("VALOR"), QStringLiteral("VALOR1"),
                     QStringLiteral("VALOR2")});
    // Plain ASCII names, because they are read with fromLatin1 below; an accented letter in this
    // UTF-8 source would come out as two wrong characters.
    const char* groups[] = {"BEBIDAS", "HIGIENE E LIMPEZA", "MERCEARIA"};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < kPerGroup; ++i) {
            // Every price follows from group and row, so the expected texts can be worked out by
            // hand: group 0, row index 3 gives 199 + 111 = 310 cents, printed as 3,10.
            const Currency price = Currency::fromCents(199 + 1000 * g + 37 * i);
            // Codes are padded to six digits: g = 0, i = 3 gives 000004, and the same row of the
            // next group 000104. Index 3 also leaves VALOR2 null, while indexes divisible by 5 get
            // an empty reference.
            t.addRow({QStringLiteral("%1").arg(g * 100 + i + 1, 6, 10, QLatin1Char('0')),
                      QStringLiteral("PRODUTO %1 NÚMERO %2").arg(QString::fromLatin1(groups[g])).arg(i + 1),
                      i % 4 == 0 ? QStringLiteral("KG") : QStringLiteral("UN"), i % 5 == 0 ? QString() : QStringLiteral("REF-%1").arg(i),
                      std::int64_t(g + 1), QString::fromLatin1(groups[g]), price, price + Currency::fromCents(50),
                      i == 3 ? report::Value() : report::Value(price + Currency::fromCents(120))});
        }
    return t;
}

// Builds the report and fills it with rows but leaves rendering to the caller, which can still set
// a company name or a second filter line first.
std::unique_ptr<HouseReport> priceTable(HouseStyle style = HouseStyle::D)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Controle de estoque - tabela de vendas"), Paper::Letter,
                                           Orientation::Portrait, style);
    // A fixed clock, because the page header prints the time of issue; with the real time the
    // expected header texts would differ on each run.
    r->report().clock = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)); };
    r->setFilterLine(QStringLiteral("CENTRO DE CUSTO: TODOS   |   ORDEM: ALFABÉTICA"));
    // The columns leave a gap of 5 between them: the first ends at 8 + 80 = 88 and the next starts
    // at 93. The order of these calls is also the order of the items in a detail band, which the
    // tests index by number.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 80, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), 93, 280, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("UN."), 378, 45, QStringLiteral("UNIDADE"));
    r->textColumn(QStringLiteral("REFERÊNCIA"), 428, 80, QStringLiteral("REFERENCIA"));
    r->moneyColumn(QStringLiteral("TABELA A"), 513, 70, QStringLiteral("VALOR"));
    r->moneyColumn(QStringLiteral("TABELA B"), 588, 70, QStringLiteral("VALOR1"));
    r->moneyColumn(QStringLiteral("TABELA C"), 663, 69, QStringLiteral("VALOR2"));
    // CLASSE is the grouping column, and the function builds the header's text from the current
    // record, padding the number to four digits: CENTRO DE CUSTO 0001 - BEBIDAS.
    auto& g = r->group(QStringLiteral("CLASSE"), [](const report::BandContext& c) {
        return QStringLiteral("CENTRO DE CUSTO %1 - %2")
            .arg(c.text(QStringLiteral("CLASSE")).toInt(), 4, 10, QLatin1Char('0'))
            .arg(c.text(QStringLiteral("CLASSE_NOME")));
    });
    // The label ends at 300 + 208 = 508, short of the first total at 513. Each total repeats the
    // position and width of its money column, so that sums stand under the prices they add up.
    report::Band& footer = r->groupFooter(g, QStringLiteral("SUBTOTAL DO CENTRO DE CUSTO"), 300, 208);
    r->total(footer, QStringLiteral("VALOR"), 513, 70);
    r->total(footer, QStringLiteral("VALOR1"), 588, 70);
    r->total(footer, QStringLiteral("VALOR2"), 663, 69);
    r->count(r->summary(QStringLiteral("TOTAL DE PRODUTOS:"), 500, 165), 670, 62);
    r->report().setData(priceRows());
    return r;
}

// Finds the first band of the kind on the page and counts `index` from that band's first item.
// Null means the page has no such band. `index` has to be below the band's item count, or it lands
// on an item of another band. The result points into `d`, which must outlive it.
const report::Item* itemNamed(const report::Document& d, int page, BandKind kind, int index)
{
    const report::Page& p = d.pages[size_t(page)];
    for (const report::PlacedBand& b : p.bands)
        if (b.kind == kind)
            return &p.items[size_t(b.firstItem + index)];
    return nullptr;
}

// `inner` within `outer`, edges included (a line's rectangle has no height).
bool inside(const QRectF& outer, const QRectF& inner)
{
    // A line drawn right to left or upwards has a negative width or height; normalising swaps its
    // edges so the comparisons hold. The small margin absorbs floating-point rounding.
    const QRectF r = inner.normalized();
    constexpr double e = 1e-6;
    return r.left() >= outer.left() - e && r.right() <= outer.right() + e && r.top() >= outer.top() - e &&
           r.bottom() <= outer.bottom() + e;
}

// Allows a difference of 2 per channel for colours read from a drawn image. The margin must stay
// below 3: the pale stripe differs from white by 7, 5 and 3, and a wider one would bring the two
// closer to passing for each other.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST(HouseReportLook, FirstPageInTheHouseColoursWithWhiteArialTitles)
{
    auto r = priceTable();
    r->setCompanyName(QStringLiteral("MERCADINHO BOA VISTA"));
    const report::Document d = r->report().render();
    ASSERT_EQ(d.pageCount(), 3);

    // At scale 1.0 one image pixel is one report unit, so band and item rectangles serve directly
    // as pixel coordinates.
    const QImage page = report::pageImage(d, 0, 1.0);
    // A band's colour where nothing is printed on it: near its top, right of its texts.
    const auto colourOf = [&](const report::PlacedBand& b) {
        return page.pixelColor(int(b.rect.left() + 600), int(b.rect.top() + 1));
    };
    std::vector<const report::PlacedBand*> details;
    QMap<BandKind, const report::PlacedBand*> first;
    for (const report::PlacedBand& b : d.pages[0].bands) {
        if (!first.contains(b.kind))
            first[b.kind] = &b;
        if (b.kind == BandKind::Detail)
            details.push_back(&b);
    }
    // Stops the test here if the page has too few records, as the third one is read below.
    ASSERT_GE(details.size(), 3u);
    EXPECT_TRUE(near(colourOf(*first[BandKind::PageHeader]), kDark));
    EXPECT_TRUE(near(colourOf(*first[BandKind::ColumnHeader]), kBlue));
    EXPECT_TRUE(near(colourOf(*first[BandKind::GroupHeader]), kGroup));
    // Records striped white and pale, one after the other.
    EXPECT_TRUE(near(colourOf(*details[0]), Qt::white));
    EXPECT_TRUE(near(colourOf(*details[1]), kStripe));
    EXPECT_TRUE(near(colourOf(*details[2]), Qt::white));

    // The title and the company: white Arial, bold, 15 and 10 points, centred.
    for (const auto& [index, points] : {std::pair{0, 15.0}, std::pair{1, 10.0}}) {
        const report::Item* item = itemNamed(d, 0, BandKind::PageHeader, index);
        ASSERT_NE(item, nullptr);
        const report::TextStyle& s = d.styles[size_t(item->style)];
        EXPECT_EQ(s.font, (report::Font{QStringLiteral("Arial"), points, true})) << index;
        EXPECT_EQ(s.color, QColor(Qt::white));
        EXPECT_EQ(s.align, report::Align::Center);
        // Counts the almost white pixels inside the text's box. The band's own dark blue has a
        // lightness of (31 + 121) / 2 = 76, far below 230, so bare background adds nothing and a
        // text that was styled but never drawn fails.
        int white = 0;
        const QRect box = item->rect.toRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                white += page.pixelColor(x, y).lightness() > 230 ? 1 : 0;
        EXPECT_GT(white, 30) << index; // the letters show on the dark band
    }
    // Texts come in the order they were placed. The title was given in mixed case and is expected
    // in capitals, and the date is the fixed clock's.
    EXPECT_EQ(d.texts(0).mid(0, 7),
              (QStringList{QStringLiteral("CONTROLE DE ESTOQUE - TABELA DE VENDAS"), QStringLiteral("MERCADINHO BOA VISTA"),
                           QStringLiteral("Emitido em:"), QStringLiteral("15/03/2024 09:05:07"), QStringLiteral("Página:"),
                           QStringLiteral("1"), QStringLiteral("CENTRO DE CUSTO: TODOS   |   ORDEM: ALFABÉTICA")}));

    // The PDF carries Arial's metric twin (fonts-liberation), embedded.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("house.pdf"));
    report::exportPdf(d, pdf);
    // The temporary folder is deleted when the test ends, so with this variable set a copy is put
    // in the build folder for viewing.
    if (const QByteArray build = qgetenv("VENDIRO_BUILD_DIR"); !build.isEmpty())
        QFile::copy(pdf, QDir(QString::fromLocal8Bit(build)).filePath(QStringLiteral("report-house-sample.pdf")));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    // Also false when pdffonts is not installed, so the test needs that tool on the path.
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    // Looks for the name anywhere in the output, because an embedded subset carries a prefix
    // before its font name. Which of the two names appears depends on the fonts installed.
    EXPECT_TRUE(list.contains(QStringLiteral("LiberationSans-Bold")) || list.contains(QStringLiteral("Arial"))) << list.toStdString();
}

// A preview the program opens has no handler of its own: a failed save is
// told in the house message window, sentence first, then why.
TEST(HouseReportLook, APreviewShowsAFailedSaveInTheHouseMessageWindow)
{
    auto r = priceTable();
    report::ReportPreview preview(r->report(), r->report().render());
    QTemporaryDir dir;
    // The folder sem-pasta is never created, so the file cannot be opened for writing and the save
    // has to fail.
    const QString bad = dir.filePath(QStringLiteral("sem-pasta/tabela.pdf"));
    // Has to exist before save(), which is the call that opens the window.
    testing_support::ModalWatcher watcher;
    EXPECT_FALSE(preview.save(bad, report::ExportFormat::Pdf));
    ASSERT_EQ(watcher.windowNames(), QStringList{QStringLiteral("FormMensagem")});
    // Drops the first line of the recorded message; the checks below apply to what follows it.
    const QString text = watcher.messages().at(0).section(u'\n', 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Não foi possível salvar o relatório.\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(bad)) << text.toStdString();
}

TEST(HouseReportLook, ColumnsGroupsAndSummaryFollowTheStyle)
{
    // One row per style with the colours expected of it. The page header is not in the table, as
    // it is the same dark blue in all four.
    const struct {
        HouseStyle style;
        QColor columnHeader, caption, groupHeader, groupLabel, groupFooter;
    } cases[] = {
        {HouseStyle::D, kBlue, Qt::white, kGroup, kDark, QColor(0xEB, 0xF1, 0xF8)},
        {HouseStyle::DB, kBlue, Qt::white, QColor(0xDD, 0xEB, 0xF7), QColor(0x4F, 0x4F, 0x4F), QColor(0xED, 0xF2, 0xF7)},
        {HouseStyle::L, QColor(0xDD, 0xEB, 0xF7), kDark, QColor(0xDD, 0xEB, 0xF7), kDark, QColor(0xEB, 0xF1, 0xF8)},
        {HouseStyle::R, kBlue, Qt::white, QColor(0xDD, 0xEB, 0xF7), kDark, QColor(0xEA, 0xF2, 0xF9)},
    };
    for (const auto& c : cases) {
        auto r = priceTable(c.style);
        const report::Document d = r->report().render();
        const report::Page& p = d.pages[0];
        QMap<BandKind, const report::PlacedBand*> first;
        for (const report::PlacedBand& b : p.bands)
            if (!first.contains(b.kind))
                first[b.kind] = &b;
        // Added to each failure message, since the same checks run once per style.
        const int style = int(c.style);
        EXPECT_EQ(first[BandKind::PageHeader]->color, kDark) << style;
        EXPECT_EQ(first[BandKind::ColumnHeader]->color, c.columnHeader) << style;
        // Each caption inside its band, tall enough for its letters.
        const report::PlacedBand& columns = *first[BandKind::ColumnHeader];
        for (int i = 0; i < columns.itemCount; ++i) {
            const report::Item& caption = p.items[size_t(columns.firstItem + i)];
            EXPECT_TRUE(inside(columns.rect, caption.rect)) << style << " " << caption.text.toStdString();
            // Points are 1/72 inch and report pixels 1/96, so a 9 point font needs a caption at
            // least 12 pixels high.
            EXPECT_GE(caption.rect.height(), d.styles[size_t(caption.style)].font.points * 96.0 / 72.0) << style;
        }
        EXPECT_EQ(d.styles[size_t(p.items[size_t(first[BandKind::ColumnHeader]->firstItem)].style)].color, c.caption) << style;
        EXPECT_EQ(first[BandKind::GroupHeader]->color, c.groupHeader) << style;
        EXPECT_EQ(d.styles[size_t(p.items[size_t(first[BandKind::GroupHeader]->firstItem)].style)].color, c.groupLabel) << style;
        EXPECT_EQ(first[BandKind::GroupFooter]->color, c.groupFooter) << style;
        // Numbers right-aligned under right-aligned captions.
        const report::Item& money = p.items[size_t(first[BandKind::Detail]->firstItem + 4)];
        EXPECT_EQ(d.styles[size_t(money.style)].align, report::Align::Right) << style;
        EXPECT_EQ(money.rect.left() - d.setup.margin(), 513) << style;
    }
    // The summary, on the last page: dark blue, white bold count of every row.
    auto r = priceTable();
    const report::Document d = r->report().render();
    const report::Page& last = d.pages.back();
    const report::PlacedBand& summary = last.bands[last.bands.size() - 1];
    ASSERT_EQ(summary.kind, BandKind::Summary);
    EXPECT_EQ(summary.color, kDark);
    // Item 0 is the label and item 1 the count, here 90.
    const report::Item& count = last.items[size_t(summary.firstItem + 1)];
    EXPECT_EQ(count.text, QString::number(3 * kPerGroup));
    // Inside the band, as far from its top as from its bottom.
    EXPECT_TRUE(inside(summary.rect, count.rect));
    EXPECT_NEAR(count.rect.top() - summary.rect.top(), summary.rect.bottom() - count.rect.bottom(), 1.0);
    EXPECT_TRUE(d.styles[size_t(count.style)].font.bold);
    EXPECT_EQ(d.styles[size_t(count.style)].color, QColor(Qt::white));
}

TEST(HouseReportLook, SubtotalsAndMissingPrices)
{
    auto r = priceTable();
    const report::Document d = r->report().render();
    QStringList footers;
    QStringList row4;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            // Item 0 is the footer's label, so item 1 is the first total, that of VALOR. All pages
            // are searched because a group can end on any of them.
            if (b.kind == BandKind::GroupFooter)
                footers << p.items[size_t(b.firstItem + 1)].text;
            if (b.kind == BandKind::Detail && p.items[size_t(b.firstItem)].text == QLatin1String("000004"))
                for (int i = 0; i < b.itemCount; ++i)
                    row4 << p.items[size_t(b.firstItem + i)].text;
        }
    // Group 1: prices from 1,99 by steps of 0,37.
    Currency first;
    // Adds up the prices again apart from the report: 30 × 199 + 37 × 435 = 22065 cents, so the
    // first footer should read 220,65.
    for (int i = 0; i < kPerGroup; ++i)
        first += Currency::fromCents(199 + 37 * i);
    ASSERT_EQ(footers.size(), 3);
    EXPECT_EQ(footers[0], first.format(2));
    // A missing price prints as zero; a missing reference prints empty.
    EXPECT_EQ(row4, (QStringList{QStringLiteral("000004"), QStringLiteral("PRODUTO BEBIDAS NÚMERO 4"), QStringLiteral("UN"),
                                 QStringLiteral("REF-3"), QStringLiteral("3,10"), QStringLiteral("3,60"), QStringLiteral("0,00")}));
}

TEST(HouseReportLook, BandsFollowOneAnotherWithinThePage)
{
    for (HouseStyle style : {HouseStyle::D, HouseStyle::DB, HouseStyle::L, HouseStyle::R}) {
        auto r = priceTable(style);
        // The second line makes the page header taller and leaves less room for records, so page
        // breaks are tested with the larger header.
        r->setSecondFilterLine(QStringLiteral("SEGUNDA LINHA"));
        const report::Document d = r->report().render();
        const double m = d.setup.margin();
        const QRectF body(m, m, d.setup.bandWidth(), d.setup.bodyHeight());
        int details = 0;
        for (int n = 0; n < d.pageCount(); ++n) {
            const report::Page& p = d.pages[size_t(n)];
            // Starts again at the top of the body on each page and then follows the bottom edge of
            // the last band; a band starting above it would overlap the one before.
            double bottom = body.top();
            for (const report::PlacedBand& b : p.bands) {
                const std::string where = std::to_string(int(style)) + " page " + std::to_string(n + 1) +
                                          " band " + std::to_string(int(b.kind));
                EXPECT_GE(b.rect.top(), bottom - 1e-6) << where << ": on the band before it";
                EXPECT_LE(b.rect.bottom(), body.bottom() + 1e-6) << where << ": past the page";
                EXPECT_GE(b.rect.left(), body.left() - 1e-6) << where;
                EXPECT_LE(b.rect.right(), body.right() + 1e-6) << where;
                for (int i = 0; i < b.itemCount; ++i)
                    EXPECT_TRUE(inside(b.rect, p.items[size_t(b.firstItem + i)].rect)) << where << " item " << i;
                bottom = b.rect.bottom();
                // Bands marked as repeated are left out, so the total is the number of records and
                // not of printed bands. A record lost or doubled at a page break makes it differ
                // from 90.
                details += b.kind == BandKind::Detail && !b.repeated ? 1 : 0;
            }
        }
        EXPECT_EQ(details, 3 * kPerGroup) << int(style) << ": every record printed once";
    }
}

// The printed size of a text element's font, in report pixels (96 to the inch).
double emPixels(const report::Element& e)
{
    // A 15 point title gives 20 pixels.
    return e.textFont().points * 96.0 / 72.0;
}

// Every text of the page header inside the band and tall enough for its font,
// no two of them on top of each other, and the page number on the title's right edge.
::testing::AssertionResult headerLaidOut(report::Band& h, int width)
{
    const QRect band(0, 0, width, h.height());
    std::vector<const report::Element*> texts;
    for (const report::Element& e : h.elements()) {
        using Kind = report::Element::Kind;
        // Whatever is not a box, line or image counts as text, including a label that is still
        // empty.
        if (e.kind() == Kind::Box || e.kind() == Kind::Line || e.kind() == Kind::Image)
            continue;
        if (!band.contains(e.geometry()))
            return ::testing::AssertionFailure() << e.elementName().toStdString() << " is outside the header";
        if (e.geometry().height() < emPixels(e))
            return ::testing::AssertionFailure() << e.elementName().toStdString() << " is lower than its font";
        texts.push_back(&e);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->geometry().intersects(texts[j]->geometry()))
                return ::testing::AssertionFailure() << texts[i]->elementName().toStdString() << " overlaps "
                                                     << texts[j]->elementName().toStdString();
    const QRect title = h.find(QStringLiteral("Titulo"))->geometry();
    // QRect::right() is the last pixel inside, hence the 1: in a width of 100, a title 80 wide
    // starting at 10 ends at 89, and 100 - 1 - 89 = 10 is the same gap on both sides.
    if (title.left() != width - 1 - title.right())
        return ::testing::AssertionFailure() << "the title is not centred on the page";
    if (h.find(QStringLiteral("Pagina"))->geometry().right() != title.right())
        return ::testing::AssertionFailure() << "the page number does not end where the title does";
    return ::testing::AssertionSuccess();
}

TEST(HouseReportLook, HeaderLinesStayApartWithThePageNumberAtTheRightEdge)
{
    const struct {
        Paper paper;
        Orientation orientation;
    } papers[] = {
        {Paper::Letter, Orientation::Portrait},
        {Paper::Letter, Orientation::Landscape},
        {Paper::A4, Orientation::Portrait},
    };
    for (const auto& c : papers)
        for (HouseStyle style : {HouseStyle::D, HouseStyle::L}) {
            HouseReport r(QStringLiteral("T"), c.paper, c.orientation, style);
            const std::string paper = std::to_string(int(c.paper)) + "/" + std::to_string(int(c.orientation)) + "/" +
                                      std::to_string(int(style));
            // A reference to the report's own header, so it shows the changes made by
            // setSecondFilterLine below. The height and the filter's rectangle are copied first to
            // keep their earlier values.
            report::Band& h = r.report().pageHeader;
            EXPECT_TRUE(headerLaidOut(h, r.width())) << paper;
            const int oneLine = h.height();
            const QRect filter = h.find(QStringLiteral("Filtro"))->geometry();

            // A second filter line goes under the first, in a header grown to hold it.
            r.setSecondFilterLine(QStringLiteral("SEGUNDA LINHA"));
            EXPECT_GT(h.height(), oneLine) << paper;
            // bottom() is still a row of the first line, so this alone would let the two share one
            // row; the overlap check in headerLaidOut rules that out.
            EXPECT_GE(h.find(QStringLiteral("Filtro2"))->geometry().top(), filter.bottom()) << paper;
            EXPECT_TRUE(headerLaidOut(h, r.width())) << paper;
        }
}

// With the main database

class HouseWithDatabase : public StoreTest {
protected:
    // There is no where clause, so every row of EMPRESA gets the name. It is bound as a parameter
    // and needs no quoting.
    void setCompany(const QString& name)
    {
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = :N"), {{QStringLiteral("N"), name}});
    }
};

TEST_F(HouseWithDatabase, CompanyNameComesFreshFromTheCompanyRow)
{
    // The outer spaces should be trimmed and the ampersand kept as it is.
    setCompany(QStringLiteral("  LOJA & CIA  "));
    EXPECT_EQ(HouseReport(main, QStringLiteral("T"), Paper::A4, Orientation::Portrait).report().pageHeader.find(QStringLiteral("Empresa"))->labelText(),
              QStringLiteral("LOJA & CIA"));
    // Renamed since: the next report shows the new name.
    setCompany(QStringLiteral("LOJA NOVA"));
    // Read after the update in the same run, so a name remembered from the first report would fail
    // here.
    EXPECT_EQ(reportCompanyName(main), QStringLiteral("LOJA NOVA"));

    // With no company name, style D leaves the label empty while style R prints a notice in its
    // place.
    const struct {
        HouseStyle style;
        const char* shown;
    } empty[] = {{HouseStyle::D, ""}, {HouseStyle::R, "EMPRESA NÃO INFORMADA"}};
    setCompany(QString());
    for (const auto& c : empty)
        EXPECT_EQ(HouseReport(main, QStringLiteral("T"), Paper::A4, Orientation::Portrait, c.style)
                      .report()
                      .pageHeader.find(QStringLiteral("Empresa"))
                      ->labelText(),
                  QString::fromUtf8(c.shown));
}

TEST_F(HouseWithDatabase, QueryRowsKeepExactNumbers)
{
    // rdb$database is Firebird's system table with a single row, which makes it fit for selecting
    // constants. Each one tests a different column type.
    const report::Table t = houseQuery(main, QStringLiteral(
        "select cast(1234.5678 as numeric(18,4)) as V, 7 as I, cast(0.1 as double precision) as D, "
        "cast(null as varchar(5)) as N, cast('2024-03-15' as date) as DT, 'ÁGUA' as T from rdb$database"));
    ASSERT_EQ(t.rowCount(), 1);
    const auto& row = t.row(0);
    // std::get throws if the value holds another type, so these lines check the type as well as
    // the number. The raw amount counts ten-thousandths: 1234.5678 is 12345678, with no rounding
    // to cents. Asking for the column as a lowercase v shows that names match in either case.
    EXPECT_EQ(std::get<Currency>(row[size_t(t.columnIndex(QStringLiteral("v")))]), Currency::fromRaw(12345678));
    EXPECT_EQ(std::get<std::int64_t>(row[size_t(t.columnIndex(QStringLiteral("I")))]), 7);
    EXPECT_DOUBLE_EQ(std::get<double>(row[size_t(t.columnIndex(QStringLiteral("D")))]), 0.1);
    EXPECT_TRUE(report::isNull(row[size_t(t.columnIndex(QStringLiteral("N")))]));
    EXPECT_EQ(std::get<QDate>(row[size_t(t.columnIndex(QStringLiteral("DT")))]), QDate(2024, 3, 15));
    EXPECT_EQ(std::get<QString>(row[size_t(t.columnIndex(QStringLiteral("T")))]), QStringLiteral("ÁGUA"));
}

} // namespace

/*
 * Tests the two halves of editing a document made of a header and lines: storing it and showing
 * it. The storage tests go through run(), which changes one line and rewrites the header total in
 * a single write, and then read both back with lines() and storedTotal(). They also cover a header
 * deleted over a second connection and a write that omits the header. The grid tests store no
 * lines of their own: they fill LinesGrid with showRows and check the current line, the keys and
 * the selection.
 */
#include "kit/LinesGrid.h"

#include "kit/PagedSearchModel.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace {

// A small document on the store's own tables: a kit (KITMASTER, known by its
// code) whose lines (KITPROD) hold that code, and whose VALOT the test keeps
// as the running total of its lines' quantities.
struct Kit {
    // Zero until the row is inserted; afterwards key() and storedTotal() find the kit by it.
    qint64 id = 0;
    QString code, name;
    Currency total;
};

struct Part {
    qint64 id = 0;
    QString kit, product;
    double quant = 0;
};

// The table is a local static, built on the first call and shared by later ones, so references to
// it stay valid for the whole run.
const RegisterTable<Kit>& kitTable()
{
    static const RegisterTable<Kit> t({QStringLiteral("test kits"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"),
                                       {QStringLiteral("CODIGO")}, {{QStringLiteral("CODIGO")}},
                                       QStringLiteral("O kit %1 não está mais no cadastro.")},
                                      &Kit::id,
                                      {column("CODIGO", &Kit::code), column("NOME", &Kit::name),
                                       column("VALOT", &Kit::total)});
    return t;
}

const RegisterTable<Part>& partTable()
{
    static const RegisterTable<Part> t({QStringLiteral("test kit lines"), QStringLiteral("KITPROD"), QString(),
                                        {QStringLiteral("CODPROD"), QStringLiteral("QUANT")},
                                        {{QStringLiteral("CODIGO")}},
                                        QStringLiteral("A linha%1 não está mais no kit.")},
                                       &Part::id,
                                       {column("CODIGO", &Part::kit), column("CODPROD", &Part::product),
                                        column("QUANT", &Part::quant)});
    return t;
}

using KitDocument = LinesDocument<Kit, Part>;

// The %1 in the message is filled with the kit's code, as the test of a deleted header checks.
const KitDocument& kitDocument()
{
    static const KitDocument d(kitTable(), partTable(), QStringLiteral("CODIGO"),
                               QStringLiteral("O kit %1 foi excluído em outro terminal."));
    return d;
}

enum class Op { Add, Change, Delete };

class LinesGridTest : public StoreTest {
protected:
    LinesGridTest()
    {
        kit = newKit(QStringLiteral("K1"));
        // Another kit's line, which no write of K1 may touch.
        other = newKit(QStringLiteral("K2"));
        run(other, Op::Add, 0, QStringLiteral("000009"), 7);
    }

    // The returned kit keeps a total of zero, even after lines are written; the current total has
    // to be read with storedTotal().
    Kit newKit(const QString& code)
    {
        Kit k{0, code, QStringLiteral("KIT ") + code, Currency()};
        kitTable().insert(main, k);
        return k;
    }

    static DocumentKey key(const Kit& k) { return {k.id, k.code}; }

    // One write as a window makes it: the line, then the header's total.
    void run(const Kit& k, Op op, qint64 lineId, const QString& product, double quant)
    {
        kitDocument().write(main, key(k), [&](KitDocument::Write& w) {
            if (op == Op::Add) {
                // The kit code is left blank on purpose: the write fills it in, and the test of
                // the steps checks that the lines come back with K1.
                Part p{0, QString(), product, quant};
                w.add(p);
            } else if (op == Op::Change) {
                // Changes the quantity alone; the product passed to run() plays no part here.
                w.change(lineId, {{QStringLiteral("QUANT"), quant}});
            } else {
                w.remove(lineId);
            }
            // Starts from zero because k still has the total it was created with. Adding to the
            // stored total instead would count the old lines twice.
            Kit totals = k;
            // Read after the line was added, changed or removed, so the sum includes that change.
            // A quantity of 1.5 counts as 150 cents.
            for (const Part& p : w.lines())
                totals.total += Currency::fromCents(std::llround(p.quant * 100));
            w.header(totals, {QStringLiteral("VALOT")});
        });
    }

    std::vector<Part> lines(const Kit& k) { return kitDocument().linesOf(main, key(k)); }
    // Dereferences the result unchecked, so the kit must still be stored.
    Currency storedTotal(const Kit& k) { return kitTable().byId(main, k.id)->total; }

    Kit kit, other;
};

TEST_F(LinesGridTest, LinesAreAddedChangedAndDeletedWithTheHeadersTotalInTheSameWrite)
{
    using Lines = std::vector<std::pair<QString, double>>;
    struct Step {
        Op op;
        int line; // which of the kit's lines, in entry order
        const char* product;
        double quant;
        Lines after;
        Currency total;
    } steps[] = {
        {Op::Add, -1, "000001", 2, {{"000001", 2}}, Currency::fromUnits(2)},
        {Op::Add, -1, "000002", 1.5, {{"000001", 2}, {"000002", 1.5}}, Currency::fromCents(350)},
        {Op::Change, 0, "", 4, {{"000001", 4}, {"000002", 1.5}}, Currency::fromCents(550)},
        {Op::Delete, 1, "", 0, {{"000001", 4}}, Currency::fromUnits(4)},
        {Op::Add, -1, "000003", 0.25, {{"000001", 4}, {"000003", 0.25}}, Currency::fromCents(425)},
        {Op::Delete, 0, "", 0, {{"000003", 0.25}}, Currency::fromCents(25)},
    };
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        // The id is looked up again at each step because deletions shift the positions. A line of
        // -1 means an added line, which has no id yet.
        const qint64 lineId = s.line < 0 ? 0 : lines(kit).at(std::size_t(s.line)).id;
        run(kit, s.op, lineId, QString::fromLatin1(s.product), s.quant);
        Lines shown;
        for (const Part& p : lines(kit)) {
            EXPECT_EQ(p.kit, QStringLiteral("K1")) << "step " << n;
            shown.emplace_back(p.product, p.quant);
        }
        EXPECT_EQ(shown, s.after) << "step " << n;
        EXPECT_EQ(storedTotal(kit), s.total) << "step " << n;
    }
    // The other kit kept its line and its total; a page of K1's lines shows only K1's.
    ASSERT_EQ(lines(other).size(), 1u);
    EXPECT_EQ(storedTotal(other), Currency::fromUnits(7));
    // The page is built for K1's key, so the line of K2 must not be counted in it.
    PagedSearchModel page(main, kitDocument().page(key(kit)));
    ASSERT_EQ(page.rowCount(), 1);
    EXPECT_EQ(page.idAt(0), lines(kit).front().id);
}

TEST_F(LinesGridTest, AHeaderDeletedMeanwhileIsNamedAndNothingIsWritten)
{
    struct Case {
        Op op;
        bool linesGoneToo; // the other terminal deleted the kit with its lines
    } cases[] = {{Op::Add, false}, {Op::Change, false}, {Op::Delete, false}, {Op::Change, true}, {Op::Delete, true}};
    for (const Case& c : cases) {
        // The position in the array gives the codes K10 to K14, so each case works on a fresh kit.
        // The loop variable must stay a reference for that subtraction to work.
        const Kit k = newKit(QStringLiteral("K%1").arg(10 + int(&c - cases)));
        run(k, Op::Add, 0, QStringLiteral("000001"), 3);
        const qint64 lineId = lines(k).front().id;
        {
            // A connection of its own plays the other terminal; the block closes it before the
            // write is tried.
            fb::Connection another(settingsFor(mainPath()));
            another.execute(QStringLiteral("DELETE FROM KITMASTER WHERE ID = :ID"), {{QStringLiteral("ID"), k.id}});
            if (c.linesGoneToo)
                another.execute(QStringLiteral("DELETE FROM KITPROD WHERE CODIGO = :C"), {{QStringLiteral("C"), k.code}});
        }
        // Taken after the outside deletion, so the comparison below sees just what the refused
        // write did. Where the lines went too, both lists are empty.
        const std::vector<Part> before = lines(k);
        try {
            run(k, c.op, lineId, QStringLiteral("000002"), 5);
            ADD_FAILURE() << "the write went through, op " << int(c.op);
        } catch (const DocumentGone& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O kit %1 foi excluído em outro terminal.").arg(k.code));
        }
        const std::vector<Part> after = lines(k);
        // Stops here if the sizes differ, since the loop indexes both lists together.
        ASSERT_EQ(after.size(), before.size()) << int(c.op);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].quant, before[i].quant) << int(c.op);
    }
    EXPECT_EQ(lines(other).size(), 1u);
}

TEST_F(LinesGridTest, AWriteThatLeavesTheHeaderAloneIsRefusedWhole)
{
    EXPECT_THROW(kitDocument().write(main, key(kit),
                                     [](KitDocument::Write& w) {
                                         // The line is added before the write turns out to lack a
                                         // header, so the refusal has to take back work already
                                         // done.
                                         Part p{0, QString(), QStringLiteral("000001"), 1};
                                         w.add(p);
                                     }),
                 fb::Error);
    EXPECT_TRUE(lines(kit).empty());
}

TEST_F(LinesGridTest, TheGridsArrowsWalkItsCellsTabLeavesItAndEnterAsksForTheLine)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The true given for QUANT asks for right alignment, which is checked below on cell (1, 2).
    auto* grid = new LinesGrid({{QStringLiteral("CODIGO"), 120}, {QStringLiteral("NOME")},
                                {QStringLiteral("QUANT"), 0, true}},
                               &window);
    // Gives Tab somewhere to go: created after the grid, it follows it in the tab order.
    auto* next = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(next);
    grid->showRows({{QStringLiteral("000001"), QStringLiteral("CAMISA"), QStringLiteral("2")},
                    {QStringLiteral("000002"), QStringLiteral("BERMUDA"), QStringLiteral("1,5")}});
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();

    EXPECT_EQ(grid->lineCount(), 2);
    EXPECT_EQ(grid->currentLine(), 1); // the last line shown is the current one
    EXPECT_EQ(grid->model()->index(1, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentLine(), 0);

    // The spy must exist before the key is pressed. The signal carries the line's position, 0 here
    // after the move up, and the focus stays in the grid.
    QSignalSpy entered(grid, &LinesGrid::lineEntered);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.front().front().toInt(), 0);
    EXPECT_EQ(focusedWidget(), grid);

    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(focusedWidget(), next);
}

// After a removal kept or done, the window puts the highlight back where the
// user stood: on that line, or on its place when it went (never elsewhere).
TEST_F(LinesGridTest, SelectLineHighlightsTheLineAskedOrTheNearestOneThereIs)
{
    LinesGrid grid({{QStringLiteral("CODIGO")}, {QStringLiteral("NOME")}});
    grid.selectLine(0); // nothing shown: nothing to highlight
    EXPECT_EQ(grid.currentLine(), -1);
    grid.showRows({{QStringLiteral("000001")}, {QStringLiteral("000002")}, {QStringLiteral("000003")}});
    // Requests outside the range go to the nearest end: with three lines, 3 gives 2 and -1 gives
    // 0.
    const struct {
        int asked;
        int highlighted;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {-1, 0}};
    for (const auto& c : cases) {
        grid.selectLine(c.asked);
        EXPECT_EQ(grid.currentLine(), c.highlighted) << c.asked;
        // Qt keeps the current cell and the selection apart, so both are checked. If nothing were
        // selected, value(0) would give an invalid index, whose row is -1.
        EXPECT_EQ(grid.selectionModel()->selectedRows().value(0).row(), c.highlighted) << c.asked;
    }
}

} // namespace

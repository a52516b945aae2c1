/*
 * Checks the stored form of grid titles and the Sheet that keeps titles and typed cells in memory,
 * without a database or a window. A title text is a number one above the count of titles, then the
 * titles, each closed by "@", then CR LF. decode and encode are held to undo each other, and Sheet
 * is tested for refusals, removals and the turning of cells into quantities. GridTitle, a second
 * reader of the same texts, must agree with decode.
 */
#include "kit/UnitBiblioteca.h"
#include "registers/GridText.h"

#include <gtest/gtest.h>

using namespace gridtext;

namespace {

TEST(GridText, Decode)
{
    // The leading number decides the length of the result, not the titles found: "4@P@" gives
    // three, the last two empty.
    const struct {
        const char* name;
        QString text;
        QStringList titles;
    } cases[] = {
        {"sizes with CR LF", QStringLiteral("4@P@M@G@\r\n"), {"P", "M", "G"}},
        {"colours", QStringLiteral("3@AZUL@PRETO@\r\n"), {"AZUL", "PRETO"}},
        {"no sizes", QStringLiteral("1@\r\n"), {}},
        {"no closing @: the last title reads empty", QStringLiteral("3@P@M"), {"P", ""}},
        {"count that is not a number", QStringLiteral("x@P@M@"), {}},
        {"no @ at all", QStringLiteral("PMG"), {}},
        {"@ first", QStringLiteral("@P@"), {}},
        {"empty", QString(), {}},
        {"blanks before a title go, before its @ stay", QStringLiteral("3@  P @ M@"), {"P ", "M"}},
        {"count larger than the titles", QStringLiteral("4@P@"), {"P", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.text), c.titles);
    }
}

TEST(GridText, EncodeReadsBackAndUsesTheWholeColumn)
{
    EXPECT_EQ(encode({"P", "M", "G"}), QStringLiteral("4@P@M@G@\r\n"));
    EXPECT_EQ(encode({}), QStringLiteral("1@\r\n"));
    EXPECT_EQ(encode({"NOVO"}), QStringLiteral("2@NOVO@\r\n"));

    // Far past 200 characters: 150 titles of 10 characters.
    QStringList many;
    // Padding the number to six digits makes each title 10 characters, 11 with its "@". 150 of
    // them, plus "151@" and CR LF, come to 1656.
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("COR %1").arg(i, 6, 10, QLatin1Char('0'));
    const QString text = encode(many);
    ASSERT_GT(text.size(), 1500);
    EXPECT_FALSE(refusal(many).has_value());
    EXPECT_EQ(decode(text), many);
    // GridTitle counts from 1, so 150 asks for the last title.
    EXPECT_EQ(GridTitle(text, 150), many.last()) << "the shared reader reads the whole text too";
}

TEST(GridText, RefusesWhatCannotBeReadBack)
{
    // Adding and renaming return the refusal text, or no value when the change was made.
    Sheet sheet({"P"}, {"AZUL"});
    EXPECT_EQ(sheet.addSize(QStringLiteral("M@G")), kTitleWithAt);
    EXPECT_EQ(sheet.renameColour(1, QStringLiteral("A@")), kTitleWithAt);
    EXPECT_EQ(sheet.sizes(), QStringList{"P"}) << "a refused title changes nothing";

    // Fill the column to the last character, then one more title.
    QString title(kMaxLength - encode({"P"}).size() - 1, u'X'); // with its "@", exactly full
    // "2@P@" with CR LF is 6 characters, so the new title has kMaxLength - 7 and its "@" fills the
    // last place. The leading number grows from 2 to 3 but keeps one digit, so the sum holds.
    EXPECT_FALSE(sheet.addSize(title).has_value());
    EXPECT_EQ(sheet.sizeText().size(), kMaxLength);
    EXPECT_EQ(sheet.addSize(QStringLiteral("G")), kNoRoom);
    EXPECT_EQ(sheet.sizes().size(), 2);
}

TEST(GridText, RemovingASizeMovesTheFollowingOnesWithTheirCells)
{
    // Cells are addressed by size, then colour, both from 1.
    Sheet sheet({"P", "M", "G"}, {"AZUL", "PRETO"});
    sheet.setCell(1, 1, QStringLiteral("1"));
    sheet.setCell(2, 2, QStringLiteral("5"));
    sheet.setCell(3, 1, QStringLiteral("7"));
    sheet.setCell(3, 2, QStringLiteral("8"));
    // M goes with its 5. G moves from column 3 to 2 and takes its 7 and 8 along, the 8 landing
    // where the 5 was.
    sheet.removeSize(2);
    EXPECT_EQ(sheet.sizeText(), QStringLiteral("3@P@G@\r\n"));
    EXPECT_EQ(sheet.cell(2, 1), QStringLiteral("7"));
    EXPECT_EQ(sheet.cell(2, 2), QStringLiteral("8"));
    EXPECT_EQ(sheet.cell(3, 1), QString()) << "the last column is gone";

    // PRETO becomes colour 1, so the 8 moves from {2, 2} to {2, 1}.
    sheet.removeColour(1);
    EXPECT_EQ(sheet.colourText(), QStringLiteral("2@PRETO@\r\n"));
    EXPECT_EQ(sheet.cell(2, 1), QStringLiteral("8"));
    sheet.removeSize(9); // nothing chosen
    EXPECT_EQ(sheet.sizes(), (QStringList{"P", "G"}));
}

TEST(GridText, QuantitiesInCellOrder)
{
    Sheet sheet = Sheet::fromTexts(QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@AZUL@PRETO@\r\n"));
    sheet.setCell(2, 2, QStringLiteral("2"));
    sheet.setCell(1, 1, QStringLiteral("1"));
    sheet.setCell(3, 1, QStringLiteral("0"));
    // A cell holding just blanks counts as empty and gives no quantity.
    sheet.setCell(1, 2, QStringLiteral("  "));
    sheet.setCell(2, 1, QStringLiteral("1,5"));
    const auto q = sheet.quantities();
    ASSERT_TRUE(q.has_value());
    const std::vector<Sheet::Quantity> expected = {
        {1, 1, Currency::fromUnits(1)}, {2, 1, *Currency::parse("1,5")}, {2, 2, Currency::fromUnits(2)}, {3, 1, Currency()}};
    EXPECT_EQ(*q, expected) << "all colours of size 1 first; an empty cell gives nothing, 0 gives a row";

    // One unreadable cell voids the whole result, so a caller cannot go on with the remaining
    // quantities by mistake.
    sheet.setCell(3, 2, QStringLiteral("abc"));
    EXPECT_FALSE(sheet.quantities().has_value()) << "a cell that is not a number is never taken as 0";
}

TEST(GridText, SharedReaderAgreesWithTheCodec)
{
    const QString texts[] = {QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@P@M"), QStringLiteral("1@"),
                             QStringLiteral("x@P@"), QStringLiteral("3@  P @ M@")};
    for (const QString& t : texts) {
        const QStringList titles = decode(t);
        // Runs from 0 to one past the last title. Both ends name no title and must read empty, as
        // must any number where decode finds nothing.
        for (int n = 0; n <= titles.size() + 1; ++n)
            EXPECT_EQ(GridTitle(t, n), n >= 1 && n <= titles.size() ? titles[n - 1] : QString())
                << t.toStdString() << ' ' << n;
    }
}

} // namespace

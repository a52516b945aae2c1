/*
 * Checks two helpers for printed documents: which source supplies the company data, and how the
 * lines of a text body turn into detail rows. The company test works through the fixture's
 * database and session. The body test needs neither, since it renders a report in memory and
 * flattens its pages into pairs of text and height that compare with a literal list.
 */
#include "kit/DocumentPrint.h"

#include "platform/report/Document.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class DocumentCompany : public StoreTest {};

TEST_F(DocumentCompany, TheRowIsReadAfreshAndTheSessionsStandsInWithoutOne)
{
    session.company.empresa = QStringLiteral("NOME DA SESSAO");
    main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = :NOME"), {{QStringLiteral("NOME"), QStringLiteral("LOJA RENOMEADA")}});
    EXPECT_EQ(docprint::company(context).empresa, QStringLiteral("LOJA RENOMEADA"));

    // With the table empty the same call falls back to the session's company, which the read above
    // must have left unchanged.
    main.execute(QStringLiteral("DELETE FROM EMPRESA"));
    EXPECT_EQ(docprint::company(context).empresa, QStringLiteral("NOME DA SESSAO"));
}

// The detail rows of a text body: each row's printed text and the row's height.
std::vector<std::pair<QString, double>> bodyRows(const QStringList& lines, const docprint::TextBodyPlace& place)
{
    auto r = docprint::a4(QStringLiteral("Teste"));
    docprint::textBody(*r, lines, QStringLiteral("DejaVu Sans Mono"), place);
    const report::Document d = r->render();
    std::vector<std::pair<QString, double>> out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            if (b.kind != report::BandKind::Detail)
                continue;
            QString text;
            for (int i = 0; i < b.itemCount; ++i) {
                // A band holds no items itself but a range, firstItem and itemCount, into its
                // page's list.
                const report::Item& it = p.items[size_t(b.firstItem + i)];
                if (it.kind == report::Item::Kind::Text && !it.text.isEmpty())
                    text += it.text + QStringLiteral(" @") + QString::number(d.styles[size_t(it.style)].font.points);
            }
            out.emplace_back(text, b.rect.height());
        }
    return out;
}

TEST(DocumentTextBody, GridLinesPrintSmallerInLowerRowsAndTheOthersKeepTheirBlanks)
{
    const std::vector<std::pair<QString, double>> expected = {
        {QStringLiteral("000100 ARROZ     2,00 @8"), 15},
        {QStringLiteral("  |  P  |  M  | @6"), 9},
        {QStringLiteral("000200 FEIJAO    1,00 @8"), 15},
    };
    // The line marked # loses the mark, gains two blanks in front and takes the 9 and 6 given here
    // as height and point size; the first line loses its outer blanks.
    EXPECT_EQ(bodyRows({QStringLiteral("  000100 ARROZ     2,00  "), QStringLiteral("#|  P  |  M  |"),
                        QStringLiteral("000200 FEIJAO    1,00")},
                       {15, 1, 9, 6}),
              expected);
}

} // namespace

/*
 * Builds a fixed sales listing and, separately, the totals it should show. build() lays out the
 * bands on a report and hands it the rows from table(), while expected() adds up a table on its
 * own, without the report's sums, so the two results can be compared. Rows, clock and layout use
 * no outside input, so repeated runs start from the same data. The functions are tied by column
 * order and column names: a change to the columns in table() must be followed in both expected()
 * and build().
 */
#include "ReportSample.h"

#include <QRegularExpression>

namespace report_sample {

using report::Align;

QDateTime fixedClock()
{
    return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5));
}

// Rows of one category are adjacent, in the order of the categories array. The code runs per
// category from c * 100 + 1, zero-padded to six digits: c = 2, i = 29 gives "000230". Quantities
// climb in halves from 0.5 to 15, which makes 232.5 per category.
report::Table table()
{
    report::Table t({QStringLiteral("CATEGORIA"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"),
                     QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")});
    const char* categories[] = {"BEBIDAS", "LIMPEZA", "MERCEARIA"};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 30; ++i) {
            QString product = QStringLiteral("PRODUTO %1 %2").arg(QString::fromLatin1(categories[c])).arg(i + 1);
            // One name carries angle brackets, an ampersand and accented letters, so output that
            // must escape or encode text meets such a case.
            if (c == 1 && i == 0)
                product = QStringLiteral("Parafuso <M6> & porca çã");
            // The raw amount differs on every row: c = 1, i = 2 gives 10,000,000 + 7,442 +
            // 1,000,050 = 11,007,492.
            t.addRow({QString::fromLatin1(categories[c]), QStringLiteral("%1").arg(c * 100 + i + 1, 6, 10, QLatin1Char('0')),
                      product, 0.5 * (i + 1), Currency::fromRaw(1000 * 10000 + 3721 * i + 1'000'050 * c)});
        }
    return t;
}

Expected expected(const report::Table& rows)
{
    Expected e;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto& r = rows.row(i);
        // Cells are read by position, and std::get throws if a cell holds another type, so a
        // reordered table fails here instead of giving wrong totals.
        const QString category = std::get<QString>(r[0]);
        // Each amount is rounded before it is added, so the totals agree with the printed cents.
        // Two amounts of 0.004 count as 0.00 together, whereas rounding their sum would give 0.01.
        const Currency value = std::get<Currency>(r[4]).roundedToCents();
        const double quantity = std::get<double>(r[3]);
        // The first row of a category creates its map entry with a default value, so no setup is
        // needed.
        e.valueByCategory[category] += value;
        e.quantityByCategory[category] += quantity;
        e.value += value;
        e.quantity += quantity;
        ++e.rows;
    }
    return e;
}

void build(report::Report& r)
{
    r.page.paper = report::Paper::Letter;
    r.page.orientation = report::Orientation::Portrait;
    r.name = QStringLiteral("VENDAS POR CATEGORIA");
    r.clock = fixedClock;
    const report::Font bold{QStringLiteral("Arial"), 8, true};

    r.pageHeader.setHeight(60).setColor(kDark);
    r.pageHeader.label({8, 8, 724, 24}, QStringLiteral("VENDAS POR CATEGORIA")).size(15).bold().color(Qt::white).center();
    r.pageHeader.label({8, 40, 62, 15}, QStringLiteral("Emitido em:")).color(Qt::white);
    r.pageHeader.system({72, 40, 190, 15}, report::SysData::DateTime).color(Qt::white);
    r.pageHeader.label({658, 40, 36, 15}, QStringLiteral("Página:")).color(Qt::white).right();
    r.pageHeader.system({696, 40, 36, 15}, report::SysData::PageNumber).color(Qt::white).right();

    // The columns start at 8, 93, 498 and 603 and end at 88, 493, 598 and 732. Detail, group
    // footer and summary repeat these edges, so moving a column means changing it in each band.
    r.columnHeader.setHeight(28).setColor(kBlue);
    r.columnHeader.label({8, 6, 80, 16}, QStringLiteral("CÓDIGO")).font(bold).color(Qt::white);
    r.columnHeader.label({93, 6, 400, 16}, QStringLiteral("PRODUTO")).font(bold).color(Qt::white);
    r.columnHeader.label({498, 6, 100, 16}, QStringLiteral("QUANT.")).font(bold).color(Qt::white).right();
    r.columnHeader.label({603, 6, 129, 16}, QStringLiteral("TOTAL")).font(bold).color(Qt::white).right();

    report::Group& g = r.addGroup(QStringLiteral("CATEGORIA"));
    g.header.setHeight(25).setColor(kGroup);
    g.header.expr({8, 5, 724, 15}, [](const report::BandContext& c) -> report::Value {
        return QStringLiteral("CATEGORIA: ") + c.text(QStringLiteral("CATEGORIA"));
    }).font(bold).color(kDark);
    g.footer.setHeight(30).setColor(QColor(0xEB, 0xF1, 0xF8));
    // The caption ends at 300 + 193 = 493, the right edge of the product column, just before the
    // summed quantity.
    g.footer.label({300, 7, 193, 16}, QStringLiteral("SUBTOTAL DA CATEGORIA")).font(bold).color(kDark).right();
    g.footer.sum({498, 7, 100, 16}, QStringLiteral("QUANTIDADE")).mask(QStringLiteral("#,##0.###")).font(bold).color(kDark).right();
    g.footer.sum({603, 7, 129, 16}, QStringLiteral("VALOR")).money().font(bold).color(kDark).right();

    r.detail.setHeight(22).setStripes(Qt::white, kStripe);
    r.detail.field({8, 4, 80, 14}, QStringLiteral("CODIGO")).color(QColor(0x2D, 0x2D, 0x2D));
    r.detail.field({93, 4, 400, 14}, QStringLiteral("PRODUTO")).color(QColor(0x2D, 0x2D, 0x2D));
    r.detail.field({498, 4, 100, 14}, QStringLiteral("QUANTIDADE")).mask(QStringLiteral("#,##0.###")).right();
    r.detail.field({603, 4, 129, 14}, QStringLiteral("VALOR")).money().right();

    r.summary.setHeight(44).setColor(kDark);
    r.summary.label({300, 14, 193, 16}, QStringLiteral("TOTAL GERAL")).font(bold).color(Qt::white).right();
    r.summary.sum({498, 14, 100, 16}, QStringLiteral("QUANTIDADE")).mask(QStringLiteral("#,##0.###")).font(bold).color(Qt::white).right();
    r.summary.sum({603, 14, 129, 16}, QStringLiteral("VALOR")).money().font(bold).color(Qt::white).right();
    r.summary.count({8, 14, 200, 16}).font(bold).color(Qt::white);

    r.pageFooter.setHeight(20);
    r.pageFooter.label({600, 4, 40, 14}, QStringLiteral("Página")).right();
    r.pageFooter.system({644, 4, 30, 14}, report::SysData::PageNumber).center();
    r.pageFooter.label({676, 4, 16, 14}, QStringLiteral("de")).center();
    r.pageFooter.system({694, 4, 38, 14}, report::SysData::PageCount);

    r.setData(table());
}

} // namespace report_sample

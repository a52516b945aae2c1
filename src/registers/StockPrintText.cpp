/*
 * Lays the current stock out as fixed-width text lines, by group, with a table of cells under each
 * grid product. buildLines walks the products once in the order given, keeps the group and overall
 * sums, and sends grid products through gridTable to writeGrid. One Writer collects the lines,
 * cutting each to length and recording its kind. Nothing here sorts, so the products of a class
 * must arrive together, or that class gets several headers and subtotals.
 */
#include "registers/StockPrintText.h"

#include "kit/UnitBiblioteca.h"
#include "platform/report/ReportTypes.h"

#include <algorithm>

namespace stockprint {

namespace {

const QString kUnitMask = QStringLiteral("####0.00");
const QString kStockMask = QStringLiteral("##,##0.##");
const QString kValueMask = QStringLiteral("##,##0.00");

QString number(Currency value, const QString& mask, int width)
{
    return AlignRight(report::formatNumber(value, mask), width);
}

// Both captions passed in have 16 characters, so the stock ends at 40 + 16 + 1 + 13 = 70 and the
// value at 84, as in productLine. A caption of another length would shift the totals away from the
// figures above.
QString totalLine(const QString& caption, Currency estoque, Currency valor)
{
    return QString(40, u' ') + caption + u' ' + number(estoque, kStockMask, 13) + u' ' + number(valor, kValueMask, 13);
}

class Writer {
public:
    void add(const QString& text, LineKind kind) { m_lines.push_back({text.left(kMaxLine), kind}); }
    std::vector<Line> take() { return std::move(m_lines); }

private:
    std::vector<Line> m_lines;
};

void writeGrid(Writer& w, const std::vector<QStringList>& table)
{
    // The first row sets the width for the whole table: three columns give a rule of 1 + 27 = 28
    // dashes.
    const int columns = table.empty() ? 0 : int(table.front().size());
    const QString rule = u'-' + QString(9 * columns, u'-');
    for (const QStringList& row : table) {
        w.add(rule, LineKind::Rule);
        QString line = QStringLiteral("|");
        for (const QString& cell : row)
            line += CenterText10(cell) + u'|';
        w.add(line, LineKind::GridRow);
    }
    w.add(rule, LineKind::Rule);
    w.add(QStringLiteral(" "), LineKind::Spacer);
}

} // namespace

QString productLine(const QString& codigo, const QString& nome, Currency unitario, Currency estoque, Currency valor)
{
    // The outer trim drops the joining blank when code or name is empty.
    const QString described = (codigo.trimmed() + u' ' + nome.trimmed()).trimmed().left(46);
    return PadRight(described, 47) + QString(5, u' ') + number(unitario, kUnitMask, 9) + u' '
           + number(estoque, kStockMask, 8) + u' ' + number(valor, kValueMask, 13);
}

std::vector<QStringList> gridTable(const std::vector<stocklistings::CellStock>& cells, const QString& gradeCol,
                                   const QString& gradeRow)
{
    // Keyed by column, then row; a second entry for the same position replaces the first and is
    // not added to it.
    std::map<std::pair<int, int>, QString> filled;
    int maxCol = 0, maxRow = 0;
    for (const stocklistings::CellStock& c : cells) {
        if (!c.gcol || !c.grow || *c.gcol < 1 || *c.grow < 1 || *c.gcol > kMaxGridPosition
            || *c.grow > kMaxGridPosition)
            continue;
        // Quantities are exact to four decimals: any cell not at zero holds stock.
        if (c.quant == Currency())
            continue;
        filled[{*c.gcol, *c.grow}] = report::formatNumber(c.quant, QStringLiteral("0.###"));
        maxCol = std::max(maxCol, *c.gcol);
        maxRow = std::max(maxRow, *c.grow);
    }
    // Whole table, titles included.
    std::vector<QStringList> table(size_t(maxRow + 1), QStringList(maxCol + 1));
    table[0][0] = QStringLiteral("COR/TAM");
    for (int c = 1; c <= maxCol; ++c)
        table[0][c] = GridTitle(gradeCol, c);
    for (int r = 1; r <= maxRow; ++r)
        table[size_t(r)][0] = GridTitle(gradeRow, r);
    for (const auto& [at, value] : filled)
        table[size_t(at.second)][at.first] = value;

    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    // Row 0 is left out of the test, so a title alone does not keep a column; column 0 stays
    // through its row titles. With a single filled cell at column 3, row 2, columns 1 and 2 go
    // here and row 1 goes below.
    std::vector<int> keepCols;
    for (int c = 0; c <= maxCol; ++c) {
        bool holds = false;
        for (int r = 1; r <= maxRow && !holds; ++r)
            holds = !blank(table[size_t(r)][c]);
        if (holds)
            keepCols.push_back(c);
    }
    std::vector<QStringList> out;
    for (int r = 0; r <= maxRow; ++r) {
        QStringList row;
        for (int c : keepCols)
            row << table[size_t(r)][c];
        // Column 0 does not count, or its title would keep every row. The title row passes by the
        // titles of the kept columns.
        bool holds = false;
        for (int i = 0; i < row.size() && !holds; ++i)
            holds = keepCols[size_t(i)] != 0 && !blank(row[i]);
        if (holds && !row.isEmpty())
            out.push_back(row);
    }
    return out;
}

std::vector<Line> buildLines(const stocklistings::StockPrintData& data, bool custo)
{
    Writer w;
    Currency groupStock, groupValue, totalStock, totalValue;
    std::optional<int> openGroup;
    // Runs at each change of group and once after the loop, since no later product closes the last
    // group.
    const auto closeGroup = [&] {
        w.add(QString(60, u' ') + QString(11, u'-') + u' ' + QString(13, u'-'), LineKind::Rule);
        w.add(totalLine(QStringLiteral("Total do Grupo  "), groupStock, groupValue), LineKind::Subtotal);
        w.add(QStringLiteral(" "), LineKind::Spacer);
        groupStock = groupValue = Currency();
    };
    for (const stocklistings::StockPrintProduct& p : data.products) {
        // A product without a class falls in group 0.
        const int group = p.classe.value_or(0);
        if (!openGroup || *openGroup != group) {
            if (openGroup)
                closeGroup();
            w.add(QStringLiteral("Grupo..: ") + QString::number(group) + QStringLiteral(" - ") + p.grupo,
                  LineKind::GroupHeader);
            w.add(QString(52, u'-'), LineKind::Rule);
            openGroup = group;
        }
        const Currency unit = custo ? p.custo : p.valor;
        // Taken to two decimals per product before it is summed, so the totals agree with the
        // printed values.
        const Currency value = p.estoque.multipliedTo(unit, 2);
        w.add(productLine(p.codigo, p.nome, unit, p.estoque, value), LineKind::Product);
        groupStock += p.estoque;
        totalStock += p.estoque;
        groupValue += value;
        totalValue += value;
        if (p.grade) {
            const auto cells = data.cells.find(p.codigo);
            writeGrid(w, gridTable(cells == data.cells.end() ? std::vector<stocklistings::CellStock>{} : cells->second,
                                   p.gradeCol, p.gradeRow));
        }
    }
    if (openGroup)
        closeGroup();
    w.add(QString(90, u'-'), LineKind::Rule);
    w.add(totalLine(QStringLiteral("Total Geral     "), totalStock, totalValue), LineKind::GrandTotal);
    return w.take();
}

} // namespace stockprint

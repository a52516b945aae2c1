/*
 * Gathers several quotes into one production list and lays it out on A4. findOrder looks up each
 * quote, linesOf reads their lines, merge folds these into one item per product, body turns the
 * items into fixed-width text with totals, and report puts that text between a heading and a
 * summary band. merge, cellMatrix and body need no database: the grid titles reach body through a
 * callback, which gridTitles can serve. The character widths used in body and the column edges in
 * report describe the same layout and must be changed together.
 */
#include "orders/PackingList.h"

#include "kit/DocumentPrint.h"
#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "platform/report/Report.h"

#include <algorithm>
#include <map>

namespace packinglist {

namespace {

// The LEFT JOIN keeps a quote whose customer is missing; an inner join would make it look as if
// the quote did not exist.
const QString kOrder = QStringLiteral("SELECT FIRST 1 P.CODIGO AS PEDIDO, C.NOME AS CLIENTE FROM ORCAPED P "
                                      "LEFT JOIN CLIENTES C ON C.CODIGO = P.CODCLIENTE WHERE P.CODIGO = :CODIGO");
// By the quote's index; ID + 0 keeps the engine from walking the key index for the order.
const QString kLines = QStringLiteral("SELECT ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE FROM ORCAITEM "
                                      "WHERE ORCA = :ORCA ORDER BY ID + 0");
const QString kTitles = QStringLiteral("SELECT FIRST 1 GRADECOL, GRADEROW FROM PRODUTOS WHERE CODIGO = :CODIGO");

// A garbled cell list must not build a sheet of millions of cells.
constexpr int kWidestGrid = 255;

// A null quantity or price counts as zero in the sums.
Currency money(const fb::Value& v)
{
    return v.isNull() ? Currency() : v.toCurrency();
}

QString trimmedText(const QString& text)
{
    return text.trimmed();
}

} // namespace

std::vector<Item> merge(const std::vector<Line>& lines)
{
    std::vector<Item> items;
    size_t last = 0; // the item handled last
    for (const Line& l : lines) {
        // Starting at items.size() stands for "not found". Codes are compared exactly, so a
        // difference in case or spaces makes a separate item.
        size_t found = items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].codigo == l.codigo) {
                found = i;
                break;
            }
        if (found < items.size()) {
            Item& it = items[found];
            it.quantidade += l.quantidade;
            // Entries of two lists never run into each other.
            if (!it.grade.isEmpty() && !it.grade.endsWith(u':'))
                it.grade += u':';
            // The colon matters: "1,1,5" and "1,2,3" joined without it would read "1,1,51,2,3",
            // five parts, which cellMatrix skips.
            it.grade += l.grade;
            last = found;
        } else {
            // For A, B, A, C: A goes to 0, B goes to 0 before it, the second A is found at 1, and
            // C is inserted at 1, giving B, C, A. Inserting moves the later items up, so `last` is
            // set to the new item's place.
            const size_t at = items.empty() ? 0 : last;
            items.insert(items.begin() + qsizetype(at), Item{l.orca, l.codigo, l.nome, l.quantidade, l.valor, l.grade});
            last = at;
        }
    }
    return items;
}

QStringList cellMatrix(const QString& grade, const QString& gradeColumns, const QString& gradeRows)
{
    std::map<std::pair<int, int>, QString> cells; // (column, row) → quantity
    int columns = 0, rows = 0;
    for (const QString& entry : grade.split(u':', Qt::SkipEmptyParts)) {
        // An entry is column, row and quantity: "2,1,10" puts 10 in column 2 of row 1. One without
        // exactly three parts is skipped, and the others still count.
        const QStringList parts = entry.split(u',');
        if (parts.size() != 3)
            continue;
        bool okC = false, okR = false;
        const int c = parts[0].trimmed().toInt(&okC);
        const int r = parts[1].trimmed().toInt(&okR);
        const std::optional<Currency> qty = Currency::parse(parts[2]);
        if (!okC || !okR || c < 1 || r < 1 || c > kWidestGrid || r > kWidestGrid || !qty)
            continue;
        // The table's size grows only with accepted entries, so an unreadable one cannot widen it.
        columns = std::max(columns, c);
        rows = std::max(rows, r);
        // The first quantity is kept as written; a repeat is parsed back and added, so 5 and 3 in
        // the same cell give "8". Reading it back relies on only parsed quantities being stored
        // here.
        QString& cell = cells[{c, r}];
        if (cell.isEmpty())
            cell = parts[2].trimmed();
        else
            cell = report::formatNumber(*Currency::parse(cell) + *qty, QStringLiteral("0"));
    }
    if (cells.empty())
        return {};

    // Shows the cells as a table with titles: row 0 holds the column titles, column 0 the row
    // titles, and their corner is blank. Quantities therefore start at 1 in both directions.
    const auto at = [&](int c, int r) -> QString {
        if (r == 0)
            return c == 0 ? QString() : GridTitle(gradeColumns, c);
        if (c == 0)
            return GridTitle(gradeRows, r);
        const auto it = cells.find({c, r});
        return it == cells.end() ? QString() : it->second;
    };
    // Each column takes 11 characters, ten of text and a bar, and the title column is one more:
    // three columns give 44 dashes after "#-".
    const QString rule = QStringLiteral("#-") + QString(11 * (columns + 1), u'-');
    QStringList out;
    for (int r = 0; r <= rows; ++r) {
        // The row's title is not looked at, so a row with a title but no quantities is left out. A
        // quantity written as 0 still counts as filled.
        bool filled = false;
        for (int c = 1; c <= columns && !filled; ++c)
            filled = !at(c, r).trimmed().isEmpty();
        if (!filled)
            continue;
        QString line = QStringLiteral("#|");
        for (int c = 0; c <= columns; ++c)
            line += CenterText10(at(c, r)) + u'|';
        out << rule << line;
    }
    out << rule;
    return out;
}

Body body(const std::vector<Item>& items, const std::vector<Order>& orders, const TitlesOf& titlesOf)
{
    Body b;
    for (const Item& it : items) {
        // Rounded per product before it is added, so the total equals the sum of the printed
        // values: 3 at 0.3333 counts as 1.00, not 0.9999.
        const Currency value = it.quantidade.multipliedTo(it.valor, 2);
        // The widths 56, 10, 12 and 14 make the figures end at characters 66, 78 and 92, the edges
        // report uses for its headings. The name is cut before padding, so a long one cannot push
        // the figures to the right.
        b.lines << PadRight(trimmedText(it.codigo + u' ' + it.nome).left(56), 56) +
                       FormatRightAligned(QStringLiteral("####0.###"), 10, it.quantidade) +
                       FormatRightAligned(QStringLiteral("###,##0.00"), 12, it.valor) +
                       FormatRightAligned(QStringLiteral("###,##0.00"), 14, value);
        if (!it.grade.trimmed().isEmpty()) {
            // Titles are asked for only when the product has a cell list, which spares a lookup
            // for the others.
            const auto [columns, rows] = titlesOf(it.codigo);
            b.lines << cellMatrix(it.grade, columns, rows);
        }
        b.lines << QStringLiteral(" -").repeated(51);
        b.quantity += it.quantidade;
        b.value += value;
    }
    // 102 characters with the leading space, as wide as the separator of 51 " -" pairs.
    const QString rule = u' ' + QString(101, u'=');
    b.lines << rule;
    // The number is padded with zeros to five digits, so quote 42 prints as 00042; a longer number
    // is printed whole.
    for (const Order& o : orders)
        b.lines << QStringLiteral("%1").arg(o.pedido, 5, 10, QChar(u'0')) + QStringLiteral("  ") + o.cliente;
    b.lines << rule;
    return b;
}

std::optional<Order> findOrder(fb::Connection& main, int number)
{
    const auto r = main.queryFirst(kOrder, {{QStringLiteral("CODIGO"), number}});
    if (!r)
        return std::nullopt;
    return Order{int((*r)[QStringLiteral("PEDIDO")].toLongLong()), (*r)[QStringLiteral("CLIENTE")].toString().left(30)};
}

std::vector<Line> linesOf(fb::Connection& main, const std::vector<Order>& orders)
{
    std::vector<Line> out;
    docprint::read(main, [&](fb::Transaction& t) {
        // Cleared inside the callback, so that running it again would start from nothing instead
        // of doubling the lines.
        out.clear();
        // A quote listed twice is read twice and its quantities are doubled, so the caller must
        // keep `orders` free of repeats.
        for (const Order& o : orders)
            for (const fb::Row& r : t.query(kLines, {{QStringLiteral("ORCA"), o.pedido}}))
                out.push_back({int(r[QStringLiteral("ORCA")].toLongLong()), r[QStringLiteral("CODIGO")].toString(),
                               r[QStringLiteral("NOME")].toString(), money(r[QStringLiteral("QUANTIDADE")]),
                               money(r[QStringLiteral("VALOR")]), r[QStringLiteral("GRADE")].toString()});
    });
    return out;
}

std::pair<QString, QString> gridTitles(fb::Connection& main, const QString& codigo)
{
    const auto r = main.queryFirst(kTitles, {{QStringLiteral("CODIGO"), codigo}});
    if (!r)
        return {};
    // Read by position: the column title comes first and the row title second, as kTitles selects
    // them. An unknown product gives two empty titles.
    return {r->at(0).toString(), r->at(1).toString()};
}

// Lists the SELECTs used here for the registry entry below; a new one has to be added here as
// well.
StatementList statements()
{
    return {
        {QStringLiteral("packing list: the quote and its customer"), kOrder},
        {QStringLiteral("packing list: the quote's lines"), kLines},
        {QStringLiteral("packing list: the product's grid titles"), kTitles},
    };
}

const statementregistry::Entry kStatements{"packing list", &statements};

std::unique_ptr<report::Report> report(const Body& body, const QString& companyName, std::function<QDateTime()> clock)
{
    auto r = docprint::a4(QStringLiteral("Romaneio de produção"), std::move(clock));
    const int w = r->page.bandWidth();
    const docprint::MonoFace face = docprint::monoFace({"Courier New", "Liberation Mono"}, 0.6);
    // Turns a character count into the position on the page where that column of the monospaced
    // text ends.
    const auto rightEdge = [&](int chars) { return face.rightEdge(chars); };

    report::Band& head = r->pageHeader;
    head.setHeight(82).setColor(docprint::colour::navy);
    docprint::banner(head, w, QStringLiteral("ROMANEIO DE PRODUÇÃO"), companyName, {6, 24, 32, 16, 10});
    docprint::issuedAndPage(head, w, {.top = 50, .height = 12, .captionWidth = 60, .numberWidth = 38}, 300);
    head.label({10, 66, 300, 12}, QStringLiteral("PRODUTO / DESCRIÇÃO")).size(8).bold().color(Qt::white);
    // Each heading box starts 90 left of its column's edge and is aligned right, so its text ends
    // where the figures below end: 66, 78 and 92 characters.
    head.label({rightEdge(66) - 90, 66, 90, 12}, QStringLiteral("QUANTIDADE")).size(8).bold().color(Qt::white).right();
    head.label({rightEdge(78) - 90, 66, 90, 12}, QStringLiteral("VLR. UNITÁRIO")).size(8).bold().color(Qt::white).right();
    head.label({rightEdge(92) - 90, 66, 90, 12}, QStringLiteral("TOTAL")).size(8).bold().color(Qt::white).right();

    // The same face was used to measure the edges; another font here would shift the figures away
    // from their headings.
    docprint::textBody(*r, body.lines, face.family, {15, 1, 9, 6});

    report::Band& summary = r->summary;
    summary.setHeight(32).setColor(docprint::colour::navy);
    summary.label({10, 9, 300, 14}, QStringLiteral("TOTAIS DO ROMANEIO")).size(8).bold().color(Qt::white);
    // The totals stand under the quantity and value columns, edges 66 and 92; unit prices are not
    // summed.
    summary.label({rightEdge(66) - 110, 9, 110, 14}, report::formatNumber(body.quantity, QStringLiteral("#,##0.###")))
        .name(QStringLiteral("TotalQuantidade")).size(8).bold().color(Qt::white).right();
    summary.label({rightEdge(92) - 110, 9, 110, 14}, report::formatNumber(body.value, QStringLiteral("#,##0.00")))
        .name(QStringLiteral("TotalValor")).size(8).bold().color(Qt::white).right();
    return r;
}

} // namespace packinglist

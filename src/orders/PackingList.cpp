#include "orders/PackingList.h"

#include "foundation/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "platform/report/Report.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

#include <map>

namespace packinglist {

namespace {

const QString kOrder = QStringLiteral("SELECT FIRST 1 P.CODIGO AS PEDIDO, C.NOME AS CLIENTE FROM ORCAPED P "
                                      "LEFT JOIN CLIENTES C ON C.CODIGO = P.CODCLIENTE WHERE P.CODIGO = :CODIGO");
// By the quote's index; ID + 0 keeps the engine from walking the key index for the order.
const QString kLines = QStringLiteral("SELECT ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE FROM ORCAITEM "
                                      "WHERE ORCA = :ORCA ORDER BY ID + 0");
const QString kTitles = QStringLiteral("SELECT FIRST 1 GRADECOL, GRADEROW FROM PRODUTOS WHERE CODIGO = :CODIGO");

// A garbled cell list must not build a sheet of millions of cells.
constexpr int kWidestGrid = 255;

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
            it.grade += l.grade;
            last = found;
        } else {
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
        const QStringList parts = entry.split(u',');
        if (parts.size() != 3)
            continue;
        bool okC = false, okR = false;
        const int c = parts[0].trimmed().toInt(&okC);
        const int r = parts[1].trimmed().toInt(&okR);
        const std::optional<Currency> qty = Currency::parse(parts[2]);
        if (!okC || !okR || c < 1 || r < 1 || c > kWidestGrid || r > kWidestGrid || !qty)
            continue;
        columns = std::max(columns, c);
        rows = std::max(rows, r);
        QString& cell = cells[{c, r}];
        if (cell.isEmpty())
            cell = parts[2].trimmed();
        else
            cell = report::formatNumber(*Currency::parse(cell) + *qty, QStringLiteral("0"));
    }
    if (cells.empty())
        return {};

    const auto at = [&](int c, int r) -> QString {
        if (r == 0)
            return c == 0 ? QString() : GridTitle(gradeColumns, c);
        if (c == 0)
            return GridTitle(gradeRows, r);
        const auto it = cells.find({c, r});
        return it == cells.end() ? QString() : it->second;
    };
    const QString rule = QStringLiteral("#-") + QString(11 * (columns + 1), u'-');
    QStringList out;
    for (int r = 0; r <= rows; ++r) {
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
        const Currency value = it.quantidade.multipliedTo(it.valor, 2);
        b.lines << PadRight(trimmedText(it.codigo + u' ' + it.nome).left(56), 56) +
                       FormatRightAligned(QStringLiteral("####0.###"), 10, it.quantidade) +
                       FormatRightAligned(QStringLiteral("###,##0.00"), 12, it.valor) +
                       FormatRightAligned(QStringLiteral("###,##0.00"), 14, value);
        if (!it.grade.trimmed().isEmpty()) {
            const auto [columns, rows] = titlesOf(it.codigo);
            b.lines << cellMatrix(it.grade, columns, rows);
        }
        b.lines << QStringLiteral(" -").repeated(51);
        b.quantity += it.quantidade;
        b.value += value;
    }
    const QString rule = u' ' + QString(101, u'=');
    b.lines << rule;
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
    for (const Order& o : orders)
        for (const fb::Row& r : main.query(kLines, {{QStringLiteral("ORCA"), o.pedido}}))
            out.push_back({int(r[QStringLiteral("ORCA")].toLongLong()), r[QStringLiteral("CODIGO")].toString(),
                           r[QStringLiteral("NOME")].toString(), money(r[QStringLiteral("QUANTIDADE")]),
                           money(r[QStringLiteral("VALOR")]), r[QStringLiteral("GRADE")].toString()});
    return out;
}

std::pair<QString, QString> gridTitles(fb::Connection& main, const QString& codigo)
{
    const auto r = main.queryFirst(kTitles, {{QStringLiteral("CODIGO"), codigo}});
    if (!r)
        return {};
    return {r->at(0).toString(), r->at(1).toString()};
}

StatementList statements()
{
    return {
        {QStringLiteral("packing list: the quote and its customer"), kOrder},
        {QStringLiteral("packing list: the quote's lines"), kLines},
        {QStringLiteral("packing list: the product's grid titles"), kTitles},
    };
}

const statementregistry::Entry kStatements{"packing list", &statements};

namespace {

const QColor kNavy(0x1F, 0x4E, 0x79);
const QColor kText(0x2D, 0x2D, 0x2D);
const QColor kStripe(0xF8, 0xFA, 0xFC);

QString courier()
{
    for (const char* family : {"Courier New", "Liberation Mono"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return QStringLiteral("DejaVu Sans Mono");
}

// Right edge, in report pixels, of the body character column `chars`: the
// face is drawn at whole pixel sizes (8 points → 11 pixels), 0.6 of a size wide.
int rightEdge(int chars)
{
    return 10 + int(std::lround(chars * std::round(8.0 * 96.0 / 72.0) * 0.6));
}

} // namespace

std::unique_ptr<report::Report> report(const Body& body, const QString& companyName, std::function<QDateTime()> clock)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("Romaneio de produção");
    r->page.paper = report::Paper::A4;
    r->page.orientation = report::Orientation::Portrait;
    r->clock = std::move(clock);
    const int w = r->page.bandWidth();
    const QString mono = courier();

    report::Band& head = r->pageHeader;
    head.setHeight(82).setColor(kNavy);
    head.label({0, 6, w, 24}, QStringLiteral("ROMANEIO DE PRODUÇÃO")).size(15).bold().color(Qt::white).center();
    head.label({0, 32, w, 16}, companyName.trimmed()).size(10).bold().color(Qt::white).center();
    head.expr({10, 50, 300, 12},
              [](const report::BandContext& c) -> report::Value {
                  return QStringLiteral("Emitido em: ") + c.printedAt().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
              })
        .size(8).color(Qt::white);
    head.label({w - 110, 50, 60, 12}, QStringLiteral("Página:")).size(8).color(Qt::white).right();
    head.system({w - 48, 50, 38, 12}, report::SysData::PageNumber).size(8).color(Qt::white).right();
    head.label({10, 66, 300, 12}, QStringLiteral("PRODUTO / DESCRIÇÃO")).size(8).bold().color(Qt::white);
    head.label({rightEdge(66) - 90, 66, 90, 12}, QStringLiteral("QUANTIDADE")).size(8).bold().color(Qt::white).right();
    head.label({rightEdge(78) - 90, 66, 90, 12}, QStringLiteral("VLR. UNITÁRIO")).size(8).bold().color(Qt::white).right();
    head.label({rightEdge(92) - 90, 66, 90, 12}, QStringLiteral("TOTAL")).size(8).bold().color(Qt::white).right();

    report::Table rows({QStringLiteral("linha"), QStringLiteral("TEXTO")});
    for (int i = 0; i < body.lines.size(); ++i)
        rows.addRow({std::int64_t(i), body.lines[i]});
    r->setData(std::move(rows));

    report::Band& detail = r->detail;
    detail.setHeight(15).setStripes(Qt::white, kStripe);
    const auto isMatrix = [](const report::BandContext& c) { return c.text(QStringLiteral("TEXTO")).startsWith(u'#'); };
    detail.expr({10, 1, w - 20, 13},
                [isMatrix](const report::BandContext& c) -> report::Value {
                    return isMatrix(c) ? QString() : c.text(QStringLiteral("TEXTO")).trimmed();
                })
        .family(mono).size(8).color(kText).keepBlanks();
    detail.expr({10, 0, w - 20, 9},
                [isMatrix](const report::BandContext& c) -> report::Value {
                    return isMatrix(c) ? QStringLiteral("  ") + c.text(QStringLiteral("TEXTO")).mid(1).trimmed()
                                       : QString();
                })
        .family(mono).size(6).color(kText).keepBlanks();
    report::Band* detailBand = &detail;
    detail.beforePrint = [detailBand, isMatrix](report::BandContext& c) { detailBand->setHeight(isMatrix(c) ? 9 : 15); };

    report::Band& summary = r->summary;
    summary.setHeight(32).setColor(kNavy);
    summary.label({10, 9, 300, 14}, QStringLiteral("TOTAIS DO ROMANEIO")).size(8).bold().color(Qt::white);
    summary.label({rightEdge(66) - 110, 9, 110, 14}, report::formatNumber(body.quantity, QStringLiteral("#,##0.###")))
        .name(QStringLiteral("TotalQuantidade")).size(8).bold().color(Qt::white).right();
    summary.label({rightEdge(92) - 110, 9, 110, 14}, report::formatNumber(body.value, QStringLiteral("#,##0.00")))
        .name(QStringLiteral("TotalValor")).size(8).bold().color(Qt::white).right();
    return r;
}

} // namespace packinglist

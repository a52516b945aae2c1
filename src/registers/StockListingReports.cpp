/*
 * Lays out five stock listings as HouseReport documents and hands each one to the caller, who owns
 * it. A builder starts the report with house(), copies its rows into a report::Table and adds
 * columns, groups and totals, which find their data by column name. The same name must therefore
 * appear in the table, the column and the band callback, and the cells of a row must follow the
 * order of the table's names. The stock print differs: its rows are ready lines of text, and the
 * kind of each line decides how it is printed. No database is read here.
 */
#include "registers/StockListingReports.h"

#include "platform/firebird/Connection.h"

#include <QFontDatabase>

using report::Align;
using report::BandContext;
using report::Value;

namespace stocklistingreports {

namespace {

const QColor kDarkBlue(0x1F, 0x4E, 0x79);
const QColor kGroupBand(0xDD, 0xEB, 0xF7);
const QColor kFooterBand(0xEB, 0xEF, 0xF3);
const QColor kWhite(Qt::white);
const QColor kText(0x2D, 0x2D, 0x2D);
// Shared by the quantity column and its grand total in the outgoing report, so that both show the
// same decimals.
const QString kQuantityMask = QStringLiteral("#,##0.000");

// Group captions in the house's dark blue.
void blueGroupLabel(report::Group& g)
{
    // The label is found by its element name; a header without one keeps its look and nothing is
    // raised.
    if (report::Element* e = g.header.find(QStringLiteral("GrupoRotulo")))
        e->color(kDarkBlue);
}

// A missing supplier becomes an empty Value and not 0, so it cannot be taken for a supplier with
// code 0.
Value optionalNumber(const std::optional<int>& v)
{
    return v ? Value(std::int64_t(*v)) : Value();
}

// The common start of the five reports, on Letter paper in the DB style; only the expiry report
// asks for landscape. `title` goes to the HouseReport itself, while `name` is set on the report
// inside it.
std::unique_ptr<HouseReport> house(const QString& company, const QString& title, const QString& name,
                                   report::Orientation orientation = report::Orientation::Portrait)
{
    auto r = std::make_unique<HouseReport>(title, report::Paper::Letter, orientation, HouseStyle::DB);
    r->setCompanyName(company);
    r->report().name = name;
    return r;
}

// Sets size and weight only; the family is the one report::Font starts with.
report::Font arial(double points, bool bold)
{
    report::Font f;
    f.points = points;
    f.bold = bold;
    return f;
}

} // namespace

// Goods out by group

std::unique_ptr<HouseReport> outgoing(const QString& company, const std::vector<stocklistings::OutgoingRow>& rows,
                                      bool custo, const QString& filterLine)
{
    auto r = house(company, QStringLiteral("RELATÓRIO POR CENTRO DE CUSTO"), QStringLiteral("Relatório por centro de custo"));
    // The prefix is added here, so the caller passes only the list of filters.
    r->setFilterLine(QStringLiteral("FILTROS: ") + filterLine);
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CLASSE"), QStringLiteral("FORNECEDOR"),
                     QStringLiteral("SAIDA"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL"), QStringLiteral("GRUPO_NOME")});
    // The row's total is worked out here and stored as a column of its own, because the group
    // footer and the summary add up a table field. CLASSE and GRUPO_NOME get no printed column;
    // they are there for the group header.
    for (const stocklistings::OutgoingRow& row : rows)
        t.addRow({row.codigo, row.nome, std::int64_t(row.classe), optionalNumber(row.fornecedor), row.saida, row.unitario,
                  row.total(), row.grupoNome});
    r->report().setData(std::move(t));

    // A code's 14 digits.
    r->textColumn(QStringLiteral("CÓDIGO"), 5, 88, QStringLiteral("CODIGO"));
    // Each left is the previous left plus its width plus 3: 5 + 88 + 3 = 96, then 96 + 214 + 3 =
    // 313, until the last column ends at 619 + 115 = 734. Widening one column moves those to its
    // right, along with the totals placed under them.
    r->textColumn(QStringLiteral("PRODUTO"), 96, 214, QStringLiteral("NOME"));
    r->numberColumn(QStringLiteral("FORNECEDOR"), 313, 86, QStringLiteral("FORNECEDOR"), QStringLiteral("0"));
    r->numberColumn(QStringLiteral("SAÍDAS"), 402, 98, QStringLiteral("SAIDA"), kQuantityMask);
    // Only the caption depends on `custo`; UNITARIO already holds the value chosen when the rows
    // were read.
    r->moneyColumn(custo ? QStringLiteral("VALOR DE CUSTO") : QStringLiteral("VALOR DE VENDA"), 503, 113,
                   QStringLiteral("UNITARIO"));
    r->moneyColumn(QStringLiteral("TOTAL"), 619, 115, QStringLiteral("TOTAL"));

    // Class 7 named BEBIDAS gives "CENTRO DE CUSTO: 00007 - BEBIDAS"; a blank name gives "CENTRO
    // DE CUSTO: 00007 - SEM CENTRO DE CUSTO".
    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const BandContext& c) {
        const QString name = c.text(QStringLiteral("GRUPO_NOME")).trimmed();
        return QStringLiteral("CENTRO DE CUSTO: %1 - %2")
            .arg(qint64(c.number(QStringLiteral("CLASSE"))), 5, 10, QLatin1Char('0'))
            .arg(name.isEmpty() ? QStringLiteral("SEM CENTRO DE CUSTO") : name);
    });
    blueGroupLabel(g);
    // The caption takes the place of the unit value, so the sum falls right under the TOTAL
    // column.
    r->total(r->groupFooter(g, QStringLiteral("TOTAL DO GRUPO"), 503, 113), QStringLiteral("TOTAL"), 619, 115);
    // Here the caption stands in the place of the quantities at 402, so their sum moves one column
    // to the right, to 503. The money total keeps its own column.
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), 402, 98, 30);
    r->total(s, QStringLiteral("SAIDA"), 503, 113, kQuantityMask);
    r->total(s, QStringLiteral("TOTAL"), 619, 115);
    return r;
}

// General product listing

std::unique_ptr<HouseReport> listing(const QString& company, const std::vector<stocklistings::ListingRow>& rows)
{
    auto r = house(company, QStringLiteral("LISTAGEM GERAL DOS PRODUTOS"), QStringLiteral("Listagem geral dos produtos"));
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("FORNECEDOR"),
                     QStringLiteral("CUSTO"), QStringLiteral("VALOR"), QStringLiteral("MARGEM"), QStringLiteral("CLASSE"),
                     QStringLiteral("GRUPO")});
    // The margin is stored as finished text with its percent sign, so its column gets no mask and
    // the field cannot be added up like the numbers beside it.
    for (const stocklistings::ListingRow& row : rows)
        t.addRow({row.codigo, row.nome, row.unidade, optionalNumber(row.fornecedor), row.custo, row.valor,
                  report::formatNumber(stocklistings::margin(row.custo, row.valor), QStringLiteral("#,##0.0"))
                      + u'%',
                  std::int64_t(row.classe), row.grupo});
    r->report().setData(std::move(t));
    r->report().detail.setHeight(16);

    // Captions and values in Arial 7, the values in a band of 16.
    const auto column = [&](const QString& caption, int left, int width, const QString& field, Align align) -> report::Element& {
        // The caption and the value take the same left, width and alignment, which keeps them in
        // line. The value's element is returned so that a call can add its own wrap, mask or money
        // format.
        r->report().columnHeader.label({left, 6, width, 14}, caption).font(arial(7, true)).color(kWhite).align(align);
        return r->report().detail.field({left, 1, width, 14}, field).font(arial(7, false)).color(kText).align(align);
    };
    // A code's 14 digits; a long name wraps.
    column(QStringLiteral("CÓDIGO"), 8, 76, QStringLiteral("CODIGO"), Align::Right);
    column(QStringLiteral("PRODUTO"), 90, 206, QStringLiteral("NOME"), Align::Left).wrap();
    column(QStringLiteral("UN."), 304, 32, QStringLiteral("UNIDADE"), Align::Left);
    column(QStringLiteral("FORNECEDOR"), 336, 76, QStringLiteral("FORNECEDOR"), Align::Right).mask(QStringLiteral("0"));
    column(QStringLiteral("CUSTO"), 440, 72, QStringLiteral("CUSTO"), Align::Right).money();
    column(QStringLiteral("VENDA"), 544, 72, QStringLiteral("VALOR"), Align::Right).money();
    column(QStringLiteral("MARGEM"), 648, 64, QStringLiteral("MARGEM"), Align::Right);
    r->report().pageHeader.setHeight(76);
    // The captions start at 6 and are 14 high, so they end at 20, inside this band.
    r->report().columnHeader.setHeight(24);

    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const BandContext& c) {
        const QString name = c.text(QStringLiteral("GRUPO")).trimmed();
        QString label = QStringLiteral("GRUPO / FAMÍLIA: %1").arg(qint64(c.number(QStringLiteral("CLASSE"))), 4, 10,
                                                                 QLatin1Char('0'));
        if (!name.isEmpty())
            label += QStringLiteral(" - ") + name;
        return label;
    });
    g.header.setHeight(24).setColor(kGroupBand);
    blueGroupLabel(g);
    // Nothing is added up in this listing: the footer has no caption and serves as a coloured
    // strip between groups.
    r->groupFooter(g, QString(), 0, 0).setHeight(5).setColor(kFooterBand);
    // With no grand total to show, the summary shrinks to a white line.
    r->report().summary.setHeight(1).setColor(kWhite);
    return r;
}

// Products by expiry date

std::unique_ptr<HouseReport> expiry(const QString& company, const std::vector<stocklistings::ExpiryRow>& rows,
                                    const QDate& verificacao, bool onlyPositive)
{
    // The columns reach 905 + 67 = 972, well past the 734 of the portrait outgoing report, so this
    // one needs the landscape page.
    auto r = house(company, QStringLiteral("RELATÓRIO DE PRODUTOS POR VALIDADE"),
                   QStringLiteral("Produtos por data de validade"), report::Orientation::Landscape);
    r->setFilterLine(QStringLiteral("VALIDADE ATÉ: %1  |  %2")
                         .arg(verificacao.toString(QStringLiteral("dd/MM/yyyy")),
                              onlyPositive ? QStringLiteral("SOMENTE COM ESTOQUE POSITIVO")
                                           : QStringLiteral("TODAS AS POSIÇÕES DE ESTOQUE")));
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("FORNECEDOR"),
                     QStringLiteral("VALIDADE"), QStringLiteral("DIAS"), QStringLiteral("ESTOQUE"), QStringLiteral("CUSTO"),
                     QStringLiteral("TOTAL"), QStringLiteral("CLASSE"), QStringLiteral("CLASSE_NOME")});
    // The days run from the expiry to the checked day: a product that expired 10 days before it
    // gives 10, one expiring on that day 0, and a later one a negative number. An empty supplier
    // name is replaced here, so the column itself needs no rule for it.
    for (const stocklistings::ExpiryRow& row : rows)
        t.addRow({row.codigo, row.nome,
                  row.fornecedorNome.isEmpty() ? QStringLiteral("NÃO INFORMADO") : row.fornecedorNome, row.validade,
                  std::int64_t(row.validade.daysTo(verificacao)), row.estoque, row.custo,
                  stocklistings::expiryTotal(row.estoque, row.custo), std::int64_t(row.classe), row.classeNome});
    r->report().setData(std::move(t));
    r->report().detail.setHeight(23);
    r->report().columnHeader.setHeight(26);

    r->textColumn(QStringLiteral("CÓDIGO"), 8, 105, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), 118, 275, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("FORNECEDOR"), 398, 200, QStringLiteral("FORNECEDOR"));
    r->textColumn(QStringLiteral("VALIDADE"), 603, 80, QStringLiteral("VALIDADE")).mask(QStringLiteral("dd/MM/yyyy"));
    r->numberColumn(QStringLiteral("DIAS"), 688, 70, QStringLiteral("DIAS"), QStringLiteral("0"));
    r->numberColumn(QStringLiteral("ESTOQUE"), 763, 70, QStringLiteral("ESTOQUE"), QStringLiteral("#,##0.###"));
    r->moneyColumn(QStringLiteral("CUSTO"), 838, 62, QStringLiteral("CUSTO"));
    // Four decimals kept: the subtotals add these, not the cents shown.
    r->numberColumn(QStringLiteral("TOTAL"), 905, 67, QStringLiteral("TOTAL"), report::kMoneyMask).bold();

    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const BandContext& c) {
        return QStringLiteral("CENTRO DE CUSTO %1 - %2")
            .arg(qint64(c.number(QStringLiteral("CLASSE"))), 4, 10, QLatin1Char('0'))
            .arg(c.text(QStringLiteral("CLASSE_NOME")).trimmed());
    });
    g.header.setHeight(26);
    g.reprintHeader = true;
    blueGroupLabel(g);
    // The caption ends at 398 + 357 = 755, short of the stock sum at 763.
    report::Band& f = r->groupFooter(g, QStringLiteral("SUBTOTAL DO CENTRO DE CUSTO:"), 398, 357);
    f.setHeight(30);
    // The sums repeat the left and width of the ESTOQUE and TOTAL columns, 763 by 70 and 905 by
    // 67, and must move with them. A top of 7 and a height of 16 leave 7 below in the band of 30.
    f.sum({763, 7, 70, 16}, QStringLiteral("ESTOQUE")).mask(QStringLiteral("#,##0.###")).font(arial(8, true))
        .color(kDarkBlue).right();
    f.sum({905, 7, 67, 16}, QStringLiteral("TOTAL")).mask(report::kMoneyMask).font(arial(8, true)).color(kDarkBlue).right();
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL:"), 398, 357, 44);
    // The same places as in the group footer, lower down and in white instead of dark blue.
    s.sum({763, 14, 70, 16}, QStringLiteral("ESTOQUE")).mask(QStringLiteral("#,##0.###")).font(arial(8, true))
        .color(kWhite).right();
    s.sum({905, 14, 67, 16}, QStringLiteral("TOTAL")).mask(report::kMoneyMask).font(arial(8, true)).color(kWhite).right();
    // With no rows this report prints nothing, not even its headers; the other builders leave the
    // setting alone.
    r->report().printIfEmpty = false;
    return r;
}

// Current stock print

std::unique_ptr<HouseReport> stockPrint(const QString& company, const std::vector<stockprint::Line>& lines)
{
    auto r = house(company, QStringLiteral("POSIÇÃO ATUAL DO ESTOQUE"), QStringLiteral("Posição atual do estoque"));
    report::Band& h = r->report().pageHeader;
    // Makes room for the column titles, which start at 74 and end at 92.
    h.setHeight(96);
    // The column titles sit in the header, over the text columns below.
    const struct {
        const char* caption;
        int left, width;
    } titles[] = {{"PRODUTO / DESCRIÇÃO", 0, 370}, {"VALOR UNIT.", 384, 75}, {"QUANTIDADE", 456, 80}, {"TOTAL", 544, 190}};
    // The captions are plain char strings holding accented letters, so they have to be read as
    // UTF-8; the element names further down are ASCII, and Latin-1 will do for them.
    for (const auto& c : titles)
        h.label({c.left, 74, c.width, 18}, QString::fromUtf8(c.caption)).font(arial(8, true)).color(kWhite);
    // Puts the issue and page elements on one row at 54, above the titles at 74; moveTop keeps
    // their left and their size.
    for (const char* name : {"EmitidoEm", "DataHora", "PaginaRotulo", "Pagina"}) {
        report::Element* e = h.find(QString::fromLatin1(name));
        QRect rect = e->geometry();
        rect.moveTop(54);
        e->move(rect);
    }
    // The titles are already in the page header, so the column header band takes no space.
    r->report().columnHeader.setHeight(0);

    // How one kind of line is printed. `kind` is compared with the character value of
    // stockprint::Line's kind, `height` is that of the whole band, and the rest sets the band's
    // colour and the face of its text.
    struct Style {
        char kind;
        int height;
        QColor band;
        QString family;
        double points;
        bool bold;
        QColor text;
    };
    // The text columns line up only in a fixed-pitch face.
    const QString mono = QFontDatabase::hasFamily(QStringLiteral("Consolas")) ? QStringLiteral("Consolas")
                                                                              : QStringLiteral("DejaVu Sans Mono");
    // A kind missing from this list would put its text in no column and get no height or colour of
    // its own, so a new kind needs an entry here. The order is free, as columns are found by
    // letter. For 'L' and 'E' both text and band are white, so those lines show as blank strips.
    const std::vector<Style> styles = {
        {'D', 18, kWhite, mono, 9, false, Qt::black},
        {'G', 22, kGroupBand, QStringLiteral("Arial"), 9, true, kDarkBlue},
        {'S', 20, kFooterBand, mono, 9, true, QColor(0x37, 0x37, 0x37)},
        {'T', 24, kDarkBlue, QStringLiteral("Arial"), 10, true, kWhite},
        {'R', 17, QColor(0xFA, 0xFA, 0xFA), mono, 7, false, QColor(0x50, 0x50, 0x50)},
        {'L', 5, kWhite, mono, 9, false, kWhite},
        {'E', 7, kWhite, mono, 9, false, kWhite},
    };
    // A line's text sits in its own kind's column, printed in that kind's
    // face; the other columns of its row stay empty.
    QStringList columns{QStringLiteral("TIPO")};
    // Gives TIPO, TEXTO_D, TEXTO_G and so on in the order of `styles`. The row loop below walks
    // the same list, which keeps cells and names in step.
    for (const Style& s : styles)
        columns << QStringLiteral("TEXTO_") + QLatin1Char(s.kind);
    report::Table t(columns);
    for (const stockprint::Line& l : lines) {
        // A line of kind 'G' gives the cells G, empty, its text, and then five empty ones.
        std::vector<Value> row{QString(QChar::fromLatin1(char(l.kind)))};
        for (const Style& s : styles)
            row.push_back(char(l.kind) == s.kind ? l.texto : QString());
        t.addRow(std::move(row));
    }
    r->report().setData(std::move(t));

    report::Band& d = r->report().detail;
    // Two equal colours switch the alternating stripes off; the colour of a line comes from
    // beforePrint.
    d.setStripes(kWhite, kWhite);
    const int width = r->width();
    // The seven fields lie on one spot, 3 in from either side. They do not print over each other
    // because a row has text in one of them at most. The height leaves 1 free above and below: a
    // band of 18 gives a field of 16. keepBlanks preserves the spaces that line the text columns
    // up.
    for (const Style& s : styles)
        d.field({3, 1, width - 6, std::max(1, s.height - 2)}, QStringLiteral("TEXTO_") + QLatin1Char(s.kind))
            .family(s.family)
            .size(s.points)
            .bold(s.bold)
            .color(s.text)
            .keepBlanks();
    // Runs for each line before it is printed and gives the band that kind's height and colour.
    // `styles` is copied because the local vector is gone by the time the report prints; `d` is a
    // band of the report being returned, so the reference holds as long as the report does.
    d.beforePrint = [&d, styles](BandContext& c) {
        const QString kind = c.text(QStringLiteral("TIPO"));
        for (const Style& s : styles)
            if (kind == QLatin1Char(s.kind)) {
                d.setHeight(s.height);
                c.setColor(s.band);
            }
    };
    return r;
}

// Count sheet

std::unique_ptr<HouseReport> countSheet(const QString& company, const std::vector<stocklistings::CountRow>& rows)
{
    auto r = house(company, QStringLiteral("RELATÓRIO PARA CONTAGEM DE ESTOQUE"),
                   QStringLiteral("Relatório para contagem de estoque"));
    r->setFilterLine(QStringLiteral("LISTAGEM FÍSICA PARA CONFERÊNCIA DO ESTOQUE"));
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("LOCACAO"), QStringLiteral("UNIDADE"),
                     QStringLiteral("ESTOQUE"), QStringLiteral("CLASSE")});
    // CLASSE goes in without a cast to a number, and the group header below prints it as text,
    // with no zeros added.
    for (const stocklistings::CountRow& row : rows)
        t.addRow({row.codigo, row.nome, row.locacao, row.unidade, row.estoque, row.classe});
    r->report().setData(std::move(t));
    r->report().detail.setHeight(20);
    r->report().columnHeader.setHeight(24);

    // A code's 14 digits and a place's five letters.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 88, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), 100, 200, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("LOCAL"), 304, 60, QStringLiteral("LOCACAO"));
    r->textColumn(QStringLiteral("UN."), 368, 48, QStringLiteral("UNIDADE"));
    r->numberColumn(QStringLiteral("ESTOQUE"), 424, 64, QStringLiteral("ESTOQUE"), QStringLiteral("##,##0.000"));
    // CONTAGEM has no field in the table. It is a caption placed by hand, in the colour of the
    // other column captions, above a blank space where the counted quantity is to be written.
    r->report().columnHeader.label({504, 6, 224, 16}, QStringLiteral("CONTAGEM")).font(arial(8, true))
        .color(r->look().columnCaption).center();
    // The rule to write on, with the left and width of the caption: 504 and 224. At 13 in a band
    // of 20 it leaves more room above than below.
    r->report().detail.line({504, 13, 224, 0}, QColor(0x2D, 0x2D, 0x2D), 1);

    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const BandContext& c) {
        return QStringLiteral("GRUPO / FAMÍLIA:  ") + c.text(QStringLiteral("CLASSE"));
    });
    g.header.setHeight(24).setColor(kGroupBand);
    blueGroupLabel(g);
    // An empty footer again, here as a white gap of 8 between groups.
    r->groupFooter(g, QString(), 0, 0).setHeight(8).setColor(kWhite);
    return r;
}

} // namespace stocklistingreports

/*
 * Reads one purchase order from the database and lays it out as an A4 report for the preview.
 * printPurchaseOrder drives it: readOrder gathers header, supplier and lines into an Order, report
 * turns that Order and the company row into bands, and the preview opens once the wait window is
 * down. The layout step does no database work of its own, so it can be run on an Order built by
 * hand. The line total is computed in one place and feeds both the TOTAL column and the summary,
 * which keeps the printed figures consistent.
 */
#include "registers/PurchaseOrderPrint.h"

#include "kit/DocumentPrint.h"
#include "kit/UnitAguardeRelatorio.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

namespace purchaseprint {

namespace {

const QString kHeader = QStringLiteral(
    "SELECT FIRST 1 CODIGO, FORNE, DATA, ENTREGA, PRAZO, OBS FROM COMPRAS WHERE CODIGO = :CODIGO");
// The column order matters: readOrder copies these six fields by position into the supplier's
// members.
const QString kSupplier = QStringLiteral(
    "SELECT FIRST 1 NOME, ENDERECO, CIDADE, ESTADO, CNPJ, ESTADUAL FROM FORNECEDOR WHERE CODIGO = :CODIGO");
// The left join keeps a line whose product is no longer registered, with an empty name. COALESCE
// turns missing figures into zero, so the arithmetic never meets a NULL. Sorting is by the second
// column, the name, and then by code, so unnamed lines come together and equal names keep a stable
// order.
const QString kLines = QStringLiteral(
    "SELECT I.CODIGO, COALESCE(P.NOME, '') AS NOME, COALESCE(I.QUANT, 0) AS QUANT, COALESCE(I.CUSTO, 0) AS CUSTO, "
    "COALESCE(I.ICM, 0) AS ICM, COALESCE(I.IPI, 0) AS IPI FROM COMPPED I "
    "LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO WHERE I.CODPED = :PEDIDO ORDER BY 2, 1");

// Keeps a NULL date as an absent value, which dateText later prints as a blank.
std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

// A rate's share of an amount, to the cent.
Currency share(Currency amount, int percent)
{
    // Multiplies by the whole percent first, keeping four decimals, then by 0.01 (raw 100 at four
    // decimals), rounding to cents only in the last step. For 33.33 at 18 percent: 599.94, then
    // 5.9994, then 6.00.
    return amount.multipliedTo(Currency::fromUnits(percent), 4).multipliedTo(Currency::fromRaw(100), 2);
}

} // namespace

// Both taxes are taken on the line's total already rounded to cents, not on quantity times cost at
// full precision. ICMS is summed here but stays out of Totals::total(), which adds only the IPI to
// the subtotal.
Totals totalsOf(const std::vector<Line>& lines)
{
    Totals t;
    for (const Line& l : lines) {
        const Currency amount = l.total();
        t.subtotal += amount;
        t.ipi += share(amount, l.ipi);
        t.icms += share(amount, l.icm);
    }
    return t;
}

Order readOrder(fb::Connection& main, int codigo)
{
    Order o;
    // Header, supplier and lines are read inside one transaction, so they are handed over together
    // or, on an exception, not at all.
    docprint::read(main, [&](fb::Transaction& t) {
        // Starts from an empty order each time the body runs; without this a second run would
        // append the lines again to those already collected.
        o = Order{};
        const auto h = t.queryFirst(kHeader, {{QStringLiteral("CODIGO"), codigo}});
        if (!h)
            throw fb::Error(QStringLiteral("O pedido de compras %1 não existe.").arg(codigo));
        o.codigo = codigo;
        o.data = dateOf((*h)[QStringLiteral("DATA")]);
        o.entrega = dateOf((*h)[QStringLiteral("ENTREGA")]);
        o.prazo = (*h)[QStringLiteral("PRAZO")].toString().trimmed();
        o.obs = (*h)[QStringLiteral("OBS")].toString().trimmed();
        // The supplier is optional at two points: a NULL FORNE skips the lookup, and a code
        // without a FORNECEDOR row leaves the fields empty. In both cases the order still prints,
        // with blanks in the supplier block.
        const fb::Value& forne = (*h)[QStringLiteral("FORNE")];
        if (!forne.isNull())
            if (const auto s = t.queryFirst(kSupplier, {{QStringLiteral("CODIGO"), forne.toLongLong()}})) {
                // Pointers in the same order as the columns of kSupplier. Adding or moving a
                // column means changing the query, this list and the loop's bound together.
                QString* const into[] = {&o.supplier.nome,   &o.supplier.endereco, &o.supplier.cidade,
                                         &o.supplier.estado, &o.supplier.cnpj,     &o.supplier.estadual};
                for (int i = 0; i < 6; ++i)
                    *into[i] = s->at(i).toString().trimmed();
            }
        for (const fb::Row& r : t.query(kLines, {{QStringLiteral("PEDIDO"), codigo}}))
            o.lines.push_back({r[QStringLiteral("CODIGO")].toString().trimmed(),
                               r[QStringLiteral("NOME")].toString().trimmed(), r[QStringLiteral("QUANT")].toCurrency(),
                               r[QStringLiteral("CUSTO")].toCurrency(), int(r[QStringLiteral("ICM")].toLongLong()),
                               int(r[QStringLiteral("IPI")].toLongLong())});
    });
    return o;
}

StatementList statements()
{
    return {
        {QStringLiteral("purchase order print: the header"), kHeader},
        {QStringLiteral("purchase order print: the supplier"), kSupplier},
        {QStringLiteral("purchase order print: the lines and their products"), kLines},
    };
}

// Defined after the three query strings on purpose: objects in one source file are initialized
// from top to bottom, so the strings exist before anything can reach them through this entry.
const statementregistry::Entry kStatements{"purchase order print", &statements};

namespace {

namespace colour = docprint::colour;

const QString kRate = QStringLiteral("0");
const QString kQuantity = QStringLiteral("#,##0.###");

// Position, width and alignment of one table column, shared by the heading and the detail field so
// that both line up.
struct Column {
    const char* heading;
    int left, width;
    report::Align align;
};
// Each column starts three units after the previous one ends: CÓDIGO runs from 5 to 90 and PRODUTO
// starts at 93. The last one ends at 713, the same right edge as the summary's figures (623 + 90),
// so a width changed here has to be carried through to the later columns and the summary.
const Column kColumns[] = {
    {"CÓDIGO", 5, 85, report::Align::Left},  {"PRODUTO", 93, 270, report::Align::Left},
    {"QUANT.", 366, 65, report::Align::Right}, {"CUSTO", 434, 80, report::Align::Right},
    {"ICMS %", 517, 55, report::Align::Right}, {"IPI %", 575, 55, report::Align::Right},
    {"TOTAL", 633, 80, report::Align::Right},
};

QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

// Fills the title, column header, detail and summary bands in turn. The table takes its own copies
// of the line values, and the summary figures are formatted into fixed text here, so a later
// change to the order does not reach the finished report.
std::unique_ptr<report::Report> report(const Order& order, const CompanyRow& company, std::function<QDateTime()> clock)
{
    auto r = docprint::a4(QStringLiteral("Pedido de compras"), std::move(clock));
    const int w = r->page.bandWidth();

    report::Band& title = r->title;
    title.setColor(Qt::white);
    title.box({0, 0, w, 44}, colour::navy);
    docprint::banner(title, w, QStringLiteral("PEDIDO DE COMPRAS"), company.empresa, {4, 22, 27, 13, 8});
    docprint::issuedAndPage(title, w,
                            {.top = 28, .height = 12, .points = 7, .margin = 8, .captionWidth = 50, .numberWidth = 30},
                            200);

    // Running vertical position inside the title band. strip moves it down by itself, while pair
    // leaves it alone so that several captions can share a row; each row therefore ends with an
    // explicit step.
    int y = 52;
    // Draws a section heading 20 high and moves on 24, leaving a gap of 4 before the first row.
    const auto strip = [&](const QString& text) {
        title.box({0, y, w, 20}, colour::light);
        title.label({6, y + 3, w - 12, 14}, text).size(8).bold().color(colour::navy);
        y += 24;
    };
    const auto pair = [&](int x, int captionWidth, int valueWidth, const QString& caption, const QString& value) {
        docprint::captioned(title, {x, y}, captionWidth, valueWidth, caption, value, {colour::caption, colour::text});
    };
    strip(QStringLiteral("DADOS DA EMPRESA"));
    pair(6, 70, 420, QStringLiteral("ENDEREÇO:"), company.endereco.trimmed());
    pair(500, 100, 112, QStringLiteral("CNPJ:"), company.cnpj.trimmed());
    y += 16;
    pair(6, 70, 300, QStringLiteral("CIDADE:"), company.cidade.trimmed());
    pair(380, 30, 80, QStringLiteral("UF:"), company.estado.trimmed());
    pair(500, 100, 112, QStringLiteral("INSC. ESTADUAL:"), company.iestadual.trimmed());
    y += 22;
    strip(QStringLiteral("DADOS DO FORNECEDOR"));
    pair(6, 70, 420, QStringLiteral("EMPRESA:"), order.supplier.nome);
    pair(500, 100, 112, QStringLiteral("CNPJ:"), order.supplier.cnpj);
    y += 16;
    pair(6, 70, 420, QStringLiteral("ENDEREÇO:"), order.supplier.endereco);
    pair(500, 100, 112, QStringLiteral("INSC. ESTADUAL:"), order.supplier.estadual);
    y += 16;
    pair(6, 70, 300, QStringLiteral("CIDADE:"), order.supplier.cidade);
    pair(380, 30, 80, QStringLiteral("UF:"), order.supplier.estado);
    y += 24;
    // Drawn 4 units above the current row, within the 24 just skipped, to separate the supplier
    // block from the order's own data.
    title.line({0, y - 4, w, 0}, colour::light, 1);
    pair(6, 70, 80, QStringLiteral("PEDIDO Nº:"), QString::number(order.codigo));
    pair(170, 40, 90, QStringLiteral("DATA:"), dateText(order.data));
    pair(320, 60, 90, QStringLiteral("ENTREGA:"), dateText(order.entrega));
    pair(500, 50, 160, QStringLiteral("PRAZO:"), order.prazo);
    y += 16;
    pair(6, 70, w - 80, QStringLiteral("OBS.:"), order.obs);
    y += 22;
    // The height follows from the steps above: starting at 52, the two headings and the row steps
    // bring y to 232. A row added with its own step enlarges the band without further changes.
    title.setHeight(y);

    // The headings on every page, so a long order stays readable after the first.
    report::Band& head = r->columnHeader;
    head.setHeight(22).setColor(colour::heading);
    for (const Column& c : kColumns)
        head.label({c.left, 4, c.width, 14}, QString::fromUtf8(c.heading)).size(8).bold().color(Qt::white).align(c.align);

    // These names are what the detail fields bind to, and each addRow below must supply its values
    // in this same order.
    report::Table rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QUANT"),
                        QStringLiteral("CUSTO"), QStringLiteral("ICM"), QStringLiteral("IPI"), QStringLiteral("TOTAL")});
    for (const Line& l : order.lines)
        rows.addRow({l.codigo, l.nome, l.quant, l.custo, std::int64_t(l.icm), std::int64_t(l.ipi), l.total()});
    r->setData(std::move(rows));

    report::Band& detail = r->detail;
    detail.setHeight(20).setStripes(Qt::white, colour::paleStripe);
    // columns, masks and kColumns are parallel arrays read with one index, so a new column needs
    // an entry at the same place in each, and a higher loop bound.
    const char* columns[] = {"CODIGO", "NOME", "QUANT", "CUSTO", "ICM", "IPI", "TOTAL"};
    const QString masks[] = {QString(), QString(), kQuantity, report::kMoneyMask, kRate, kRate, report::kMoneyMask};
    for (int i = 0; i < 7; ++i) {
        report::Element& e = detail.field({kColumns[i].left, 3, kColumns[i].width, 14}, QString::fromLatin1(columns[i]))
                                 .size(8).color(colour::text).align(kColumns[i].align);
        // The code and the name are text and have an empty mask; they are left without a number
        // format.
        if (!masks[i].isEmpty())
            e.mask(masks[i]);
    }

    const Totals t = totalsOf(order.lines);
    report::Band& summary = r->summary;
    summary.setHeight(180).setColor(Qt::white);
    // Places a caption and its amount on one summary row. The amount is right-aligned to end at
    // 713, under the TOTAL column.
    const auto total = [&](int top, const QString& caption, Currency value, const char* name) -> report::Element& {
        summary.label({500, top, 120, 14}, caption).size(8).bold().color(colour::caption).right();
        return summary.label({623, top, 90, 14}, report::formatNumber(value, report::kMoneyMask))
            .name(QString::fromLatin1(name)).size(8).color(colour::text).right();
    };
    summary.line({500, 4, w - 500, 0}, colour::light, 1);
    total(10, QStringLiteral("SUBTOTAL"), t.subtotal, "SubTotal");
    total(28, QStringLiteral("IPI"), t.ipi, "TotalIPI");
    total(46, QStringLiteral("ICMS"), t.icms, "TotalICMS");
    // The grand total is drawn by hand instead of through the helper because it is white on a dark
    // box, with a larger figure.
    summary.box({500, 64, w - 500, 22}, colour::navy);
    summary.label({500, 68, 120, 14}, QStringLiteral("TOTAL")).size(8).bold().color(Qt::white).right();
    summary.label({623, 67, 90, 16}, report::formatNumber(t.total(), report::kMoneyMask))
        .name(QStringLiteral("Total")).size(9).bold().color(Qt::white).right();
    // One signature line per half of the page, inset 40 on either side. With a width of 720 they
    // would run from 40 to 320 and from 400 to 680.
    for (const auto& [left, caption] : {std::pair{40, "Compras"}, std::pair{w / 2 + 40, "Gerência"}}) {
        summary.line({left, 150, w / 2 - 80, 0}, colour::caption, 0.75);
        summary.label({left, 154, w / 2 - 80, 14}, QString::fromUtf8(caption)).size(8).color(colour::caption).center();
    }
    return r;
}

} // namespace purchaseprint

void printPurchaseOrder(const WindowContext& ctx, int orderCode, QWidget* parent)
{
    // Remembers whether this call opened the wait window, so that one already showing for another
    // caller is not closed here.
    const bool opened = ShowWaitWindow(QStringLiteral("Gerando o pedido de compras..."));
    try {
        const purchaseprint::Order order = purchaseprint::readOrder(ctx.main, orderCode);
        const auto form = purchaseprint::report(order, docprint::company(ctx));
        // The wait window goes away before the preview appears, otherwise it would still be up
        // while the user reads the report.
        if (opened)
            HideWaitWindow();
        report::previewReport(*form, parent,
                              {report::ExportFormat::Pdf, report::ExportFormat::Rtf, report::ExportFormat::Xlsx,
                               report::ExportFormat::Html},
                              report::ExportFormat::Pdf);
    } catch (const std::exception& e) {
        if (opened)
            HideWaitWindow();
        ShowErrorDialog(QStringLiteral("O pedido de compras não foi gerado."), e, parent);
    }
}

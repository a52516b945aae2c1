/*
 * Reads and sets the promotion a product carries in its own PRODUTOS row: the active flag, the
 * price and the quantity. Typed text goes through check(), which turns it into numbers or a
 * refusal, and apply() writes only what passed. The rows from listed() feed reportRows() and
 * listReport(), which print the active promotions. No state is kept between calls.
 */
#include "registers/Promotions.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

namespace promotions {

namespace {

const QString kProduct = QStringLiteral(
    "SELECT FIRST 1 CODIGO, NOME, VALOR, VLRPROM, QUANTPROM, ATIVAPROM FROM PRODUTOS WHERE CODIGO = :CODIGO");
// Sorted after the index on ATIVAPROM found the few promotions, never by
// walking every product in code order.
const QString kListAll = QStringLiteral("SELECT CODIGO, NOME, QUANTPROM, VALOR, VLRPROM, CUSTO FROM PRODUTOS "
                                        "WHERE ATIVAPROM = 'S' ORDER BY CODIGO || ''");
// The same columns in the same order as the list above, because listed() reads both by position.
// Appending '' makes the sort key an expression, which an index on CODIGO cannot serve, and leaves
// the sorted text unchanged.
const QString kListGroup = QStringLiteral("SELECT CODIGO, NOME, QUANTPROM, VALOR, VLRPROM, CUSTO FROM PRODUTOS "
                                          "WHERE ATIVAPROM = 'S' AND CLASSE = :CLASSE ORDER BY CODIGO || ''");
// Groups without a code are left out, since groupChoices() turns each code into a number to filter
// by.
const QString kGroups = QStringLiteral("SELECT CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY CODIGO");
const QString kWrite = QStringLiteral("UPDATE PRODUTOS SET ATIVAPROM = :ATIVAPROM, QUANTPROM = :QUANTPROM, "
                                      "VLRPROM = :VLRPROM WHERE CODIGO = :CODIGO");
const QString kCompany = QStringLiteral("SELECT FIRST 1 EMPRESA FROM EMPRESA");

// Columns never filled in are NULL and count as zero here.
Currency moneyOf(const fb::Value& v)
{
    return v.isNull() ? Currency() : v.toCurrency();
}

// An empty field is zero, as the house's number fields read it; any other
// text that is no number is nothing.
std::optional<Currency> number(const QString& typed)
{
    return typed.trimmed().isEmpty() ? std::optional<Currency>(Currency()) : Currency::parse(typed);
}

QString notANumber(const QString& caption)
{
    return QStringLiteral("O valor de %1 não é um número válido.").arg(caption);
}

} // namespace

// Only the promotional price is rounded to cents; the normal price and the quantity come as
// stored. Any flag other than "S", NULL included, reads as not active.
std::optional<Product> product(fb::Connection& db, const QString& code)
{
    const std::optional<fb::Row> r = db.queryFirst(kProduct, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return Product{r->at(0).toString().trimmed(), r->at(1).toString().trimmed(), moneyOf(r->at(2)),
                   moneyOf(r->at(3)).roundedToCents(), moneyOf(r->at(4)),
                   r->at(5).toString().trimmed() == QLatin1String("S")};
}

// Group 0 stands for all groups, the value groupChoices() gives its first entry. Only rows with an
// active promotion are returned in either case.
std::vector<Listed> listed(fb::Connection& db, int groupCode)
{
    std::vector<Listed> out;
    const auto rows = groupCode == 0 ? db.query(kListAll)
                                     : db.query(kListGroup, {{QStringLiteral("CLASSE"), groupCode}});
    for (const fb::Row& r : rows)
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed(),
                       moneyOf(r.at(2)), moneyOf(r.at(3)), moneyOf(r.at(4)).roundedToCents(),
                       moneyOf(r.at(5))});
    return out;
}

std::vector<GroupChoice> groupChoices(fb::Connection& db)
{
    std::vector<GroupChoice> out{{QStringLiteral("0000 - Todos"), 0}};
    for (const fb::Row& r : db.query(kGroups)) {
        const int code = r.at(0).toInt();
        // The code is padded to four digits, so 7 shows as "0007", while 12345 keeps all five. The
        // name is filled in last, so a percent sign in it is not taken for a placeholder.
        out.push_back({QStringLiteral("%1 - %2").arg(code, 4, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed()),
                       code});
    }
    return out;
}

// Stops at the first refusal, price before quantity. The flag after the message tells which field
// it concerns: false for the price, true for the quantity.
Checked check(const Change& change)
{
    Checked c;
    const std::optional<Currency> price = number(change.price);
    if (!price)
        return {notANumber(kPriceCaption), false, {}, 0};
    // A blank price reads as zero, so it is refused when switching a promotion on but accepted
    // when switching one off.
    if (change.activate && *price <= Currency())
        return {QStringLiteral("O valor de %1 deve ser maior que zero.").arg(kPriceCaption), false, {}, 0};
    // Reached with a negative price only when switching off, as an activating change has already
    // been refused above.
    if (*price < Currency())
        return {QStringLiteral("O valor de %1 não pode ser negativo.").arg(kPriceCaption), false, {}, 0};
    const std::optional<Currency> quantity = number(change.quantity);
    if (!quantity)
        return {notANumber(kQuantityCaption), true, {}, 0};
    // Zero, and so a blank field, is accepted here even for an active promotion.
    if (*quantity < Currency())
        return {QStringLiteral("O valor de %1 não pode ser negativo.").arg(kQuantityCaption), true, {}, 0};
    c.price = price->roundedToCents();
    c.quantity = quantity->toDouble();
    return c;
}

// Runs the checks itself, so callers need not call check() first. A blank product code returns the
// checked values without writing, so an empty refusal alone does not mean that a row was changed.
Checked apply(fb::Connection& db, const Change& change)
{
    Checked c = check(change);
    if (!c.refusal.isEmpty() || change.code.trimmed().isEmpty())
        return c;
    const QString code = change.code.trimmed();
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            // Switching off still writes the price and quantity given, not just the flag. The
            // statement sets fixed values and adds nothing to the old ones, so running it again
            // leaves the same row.
            t.execute(kWrite, {{QStringLiteral("ATIVAPROM"), change.activate ? QStringLiteral("S") : QStringLiteral("N")},
                               {QStringLiteral("QUANTPROM"), c.quantity},
                               {QStringLiteral("VLRPROM"), c.price.toDouble()},
                               {QStringLiteral("CODIGO"), code}});
        },
        registerwait::heldMessage(QStringLiteral("O produto %1").arg(code)));
    return c;
}

// The cells must follow the order of the column names, which differs from the order of the fields
// in Listed: there the quantity comes before the two prices. The detail band finds its values by
// these names.
report::Table reportRows(const std::vector<Listed>& rows)
{
    report::Table t(QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                                QStringLiteral("VLRPROM"), QStringLiteral("QUANTPROM")});
    for (const Listed& l : rows)
        t.addRow({l.codigo, l.nome, l.valor, l.vlrprom, l.quantprom});
    return t;
}

// Builds the whole report in memory, rows included, and hands it to the caller, who owns it. It
// reads no database, so the company name and rows are fetched beforehand.
std::unique_ptr<report::Report> listReport(const QString& company, const std::vector<Listed>& rows)
{
    auto r = std::make_unique<report::Report>();
    r->page.paper = report::Paper::A4;
    r->page.orientation = report::Orientation::Portrait;
    r->page.marginMm = 10;
    r->name = QStringLiteral("Relatório de Produtos em Promoção");
    // Taken after paper, orientation and margin are set, since the right-aligned parts are placed
    // from it.
    const int width = r->page.bandWidth();

    report::Band& header = r->pageHeader;
    header.setHeight(64);
    header.label({0, 4, 140, 16}, QStringLiteral("Relatório emitido em :")).size(8);
    header.system({140, 4, 160, 16}, report::SysData::DateTime).mask(QStringLiteral("dd/MM/yyyy hh:mm:ss")).size(8);
    // Placed back from the right edge: the label ends at width - 60 and the page number starts at
    // width - 56, leaving a gap of 4.
    header.label({width - 120, 4, 60, 16}, QStringLiteral("Pagina")).size(8).right();
    header.system({width - 56, 4, 56, 16}, report::SysData::PageNumber).size(8).right();
    header.label({0, 22, width, 18}, company).bold().center();
    header.label({0, 42, width, 20}, QStringLiteral("Relatório de Produtos em Promoção")).bold().size(12).center();

    // The column titles are set in a fixed-width face, as the list always printed.
    const QString mono = QStringLiteral("Lucida Console");
    report::Band& columns = r->columnHeader;
    columns.setHeight(22);
    columns.label({0, 3, 110, 16}, QStringLiteral("CODIGO")).family(mono).size(9);
    columns.label({116, 3, 300, 16}, QStringLiteral("PRODUTOS")).family(mono).size(9);
    columns.label({420, 3, 90, 16}, QStringLiteral("VALOR")).family(mono).size(9).right();
    columns.label({516, 3, 100, 16}, QStringLiteral("PROMOÇÃO")).family(mono).size(9).right();
    columns.label({622, 3, width - 622, 16}, QStringLiteral("QTD PROM")).family(mono).size(9).right();
    columns.line({0, 20, width, 0}, Qt::black);

    // The left edges and widths repeat those of the column titles (0, 116, 420, 516, 622), and the
    // last column takes what remains of the width. Moving a column means changing both bands, or
    // titles and values drift apart.
    report::Band& detail = r->detail;
    detail.setHeight(18);
    detail.field({0, 1, 110, 16}, QStringLiteral("CODIGO")).size(9);
    detail.field({116, 1, 300, 16}, QStringLiteral("NOME")).size(9);
    detail.field({420, 1, 90, 16}, QStringLiteral("VALOR")).mask(QStringLiteral("0.00")).size(9).right();
    detail.field({516, 1, 100, 16}, QStringLiteral("VLRPROM")).mask(QStringLiteral("0.00")).size(9).right();
    detail.field({622, 1, width - 622, 16}, QStringLiteral("QUANTPROM")).mask(QStringLiteral("0.###")).size(9).right();
    r->setData(reportRows(rows));
    return r;
}

// Without a company row the name is empty, and the report then prints a blank line in its place.
QString companyName(fb::Connection& db)
{
    const std::optional<fb::Row> r = db.queryFirst(kCompany);
    return r ? r->at(0).toString().trimmed() : QString();
}

// Lists each SQL constant of this module, so a new one should be added here too.
StatementList statements()
{
    return {{QStringLiteral("promotions: product by code"), kProduct},
            {QStringLiteral("promotions: every active"), kListAll},
            {QStringLiteral("promotions: active of a group"), kListGroup},
            {QStringLiteral("promotions: group choices"), kGroups},
            {QStringLiteral("promotions: write"), kWrite},
            {QStringLiteral("promotions: company name"), kCompany}};
}

namespace {
const statementregistry::Entry kStatements{"promotions", &statements};
}

} // namespace promotions

/*
 * Builds the price table: the list of product groups to choose from, the statement for the chosen
 * filters, and the printed layout. A group travels as text: groupItems() writes it,
 * readGroupItem() turns it back into a code, and the code goes into Filters for statement() and
 * read(). The grouped flag must be the same in Filters and in layout(), because the group bands
 * need rows sorted by group code.
 */
#include "reports/PriceList.h"

#include "platform/firebird/Connection.h"

namespace pricelist {

namespace {

// The name settles the order of rows that share a code.
const QString kGroups = QStringLiteral("select CODIGO, NOME from TIPOS order by CODIGO, NOME");

// A product without a group, or whose group has no TIPOS row, is listed under
// its code (0 when none) as "SEM DESCRIÇÃO". The group order is the listed
// code, so products without a group and those of group 0 sort as one group.
const QString kSelect = QStringLiteral(
    "select P.CODIGO, P.NOME, coalesce(P.UNIDADE, '') as UNIDADE, coalesce(P.REFERENCIA, '') as REFERENCIA, "
    "coalesce(P.CLASSE, 0) as CLASSE, coalesce(T.NOME, 'SEM DESCRIÇÃO') as CLASSE_NOME, "
    "coalesce(P.VALOR, 0) as VALOR, coalesce(P.VALOR1, 0) as VALOR1, coalesce(P.VALOR2, 0) as VALOR2\n"
    "from PRODUTOS P left join TIPOS T on T.CODIGO = P.CLASSE\n");
// Ends in a line break because statement() joins the order clause straight after it.
const QString kOneGroup = QStringLiteral("where P.CLASSE = :CLASSE\n");

// The 5 is the position of the listed group code in kSelect, so adding or moving a column before
// it changes the sort. Products of equal name are settled by their code.
QString orderClause(bool grouped, bool oneGroup, Order order)
{
    // Of one group the listed group code is one value; leading with it keeps
    // the engine from walking the whole code index to read that group.
    if (grouped || oneGroup)
        return order == Order::Alphabetic ? QStringLiteral("order by 5, P.NOME, P.CODIGO")
                                          : QStringLiteral("order by 5, P.CODIGO");
    return order == Order::Alphabetic ? QStringLiteral("order by P.NOME, P.CODIGO")
                                      : QStringLiteral("order by P.CODIGO");
}

// Four digits, as the group list and the group bands show a code.
QString fourDigits(qint64 code)
{
    // The sign is set apart so that the digits alone are padded: 7 gives "0007", -7 gives "-0007",
    // and 12345 keeps its five digits. In 64 bits even the lowest int can be negated.
    const QString digits = QStringLiteral("%1").arg(code < 0 ? -code : code, 4, 10, QLatin1Char('0'));
    return code < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

// Code 12 with "Bebidas" gives "0012 - Bebidas". readGroupItem() looks for the same " - ", so the
// two must change together.
QString groupItem(int code, const QString& name)
{
    return fourDigits(code) + QStringLiteral(" - ") + name.trimmed();
}

QStringList groupItems(fb::Connection& main)
{
    QStringList items{kAllGroups};
    for (const fb::Row& r : main.query(kGroups))
        items << groupItem(r.at(0).toInt(), r.at(1).toString());
    return items;
}

// The text for all groups is compared whole before any number is read; parsed like the rest, its
// "0000" would select group 0.
GroupChoice readGroupItem(const QString& item)
{
    if (item.isEmpty() || item == kAllGroups)
        return AllGroups{};
    // The first separator counts, so a name may contain " - " itself, and the minus of "-0007 - X"
    // is not mistaken for one. Text without a separator must be a number as a whole.
    const qsizetype dash = item.indexOf(QStringLiteral(" - "));
    bool ok = false;
    const int code = (dash < 0 ? item : item.left(dash)).trimmed().toInt(&ok);
    if (!ok)
        return Unreadable{QStringLiteral("O centro de custo selecionado é inválido.")};
    return code;
}

// The :CLASSE placeholder is present exactly when a group is set, the same test by which read()
// binds it.
QString statement(const Filters& f)
{
    return kSelect + (f.group ? kOneGroup : QString()) + orderClause(f.grouped, f.group.has_value(), f.order);
}

report::Table read(fb::Connection& main, const Filters& f)
{
    fb::Params params;
    // Tests whether a group is set, not its value: code 0 is a filter like any other.
    if (f.group)
        params.push_back({QStringLiteral("CLASSE"), *f.group});
    return houseQuery(main, statement(f), params);
}

QString filterLine(const QString& chosenItem, Order order)
{
    const QString filtro = chosenItem.isEmpty() ? QStringLiteral("CENTRO DE CUSTO: TODOS")
                                                : QStringLiteral("CENTRO DE CUSTO: ") + chosenItem;
    const QString ordem =
        order == Order::Alphabetic ? QStringLiteral("ORDEM: ALFABÉTICA") : QStringLiteral("ORDEM: CÓDIGO");
    return filtro + QStringLiteral("   |   ") + ordem;
}

std::unique_ptr<HouseReport> layout(const QString& companyName, bool grouped, const QString& filter)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("CONTROLE DE ESTOQUE - TABELA DE VENDAS"),
                                           report::Paper::Letter, report::Orientation::Portrait, HouseStyle::D);
    r->setCompanyName(companyName);
    r->setFilterLine(filter);
    r->report().name = QStringLiteral("Tabela de vendas");

    // A code's 14 digits, apart from the name.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 88, QStringLiteral("CODIGO"));
    // Each column starts 5 after the end of the one before: 101 + 272 + 5 = 378.
    r->textColumn(QStringLiteral("PRODUTO"), 101, 272, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("UN."), 378, 45, QStringLiteral("UNIDADE"));
    r->textColumn(QStringLiteral("REFERÊNCIA"), 428, 80, QStringLiteral("REFERENCIA"));
    r->moneyColumn(QStringLiteral("TABELA A"), 513, 70, QStringLiteral("VALOR"));
    r->moneyColumn(QStringLiteral("TABELA B"), 588, 70, QStringLiteral("VALOR1"));
    r->moneyColumn(QStringLiteral("TABELA C"), 663, 69, QStringLiteral("VALOR2"));

    // A class value that is not a 64-bit integer, null included, is shown as 0000.
    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const report::BandContext& c) {
        const auto* code = std::get_if<std::int64_t>(&c.value(QStringLiteral("CLASSE")));
        return QStringLiteral("CENTRO DE CUSTO %1 - %2")
            .arg(fourDigits(code ? *code : 0), c.text(QStringLiteral("CLASSE_NOME")).trimmed());
    });
    // The group bands stay in the layout; switched off they have no height.
    g.enabled = grouped;
    g.header.setHeight(grouped ? 25 : 0).setEnabled(grouped);
    g.footer.setHeight(grouped ? 3 : 0).setEnabled(grouped).setColor(QColor(0xDD, 0xE6, 0xF3));

    // The count ends at 670 + 62 = 732, the right edge of the last price column (663 + 69).
    r->count(r->summary(QStringLiteral("TOTAL DE PRODUTOS:"), 500, 165), 670, 62);
    return r;
}

// The groups statement plus each mix of grouping, order and group filter: 1 + 2 × 2 × 2 = 9
// entries.
StatementList statements()
{
    StatementList out{{QStringLiteral("price table: groups"), kGroups}};
    for (bool grouped : {true, false})
        for (Order order : {Order::Alphabetic, Order::Code}) {
            const QString name = QStringLiteral("price table: %1, %2")
                                     .arg(grouped ? QStringLiteral("grouped") : QStringLiteral("not grouped"),
                                          order == Order::Alphabetic ? QStringLiteral("by name")
                                                                     : QStringLiteral("by code"));
            out.push_back({name + QStringLiteral(", every group"), statement({std::nullopt, order, grouped})});
            // The 0 only makes the group present; the code is a parameter and does not appear in
            // the text.
            out.push_back({name + QStringLiteral(", one group"), statement({0, order, grouped})});
        }
    return out;
}

const statementregistry::Entry kStatements{"price table", &statements};

} // namespace pricelist

/*
 * Builds the product price search and converts its rows. priceLookUpSearch packs the work into a
 * SearchStatement that tries code, name and barcode in turn and stops at the first column with a
 * match. lookUpPrices runs that same search directly, so both ways give the same rows.
 */
#include "pos/PriceLookup.h"

#include "kit/FieldRules.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"

namespace pos {

namespace {

// Every product by name, or those whose `column` holds the text bound as :T.
QString priceLookupStatement(const QString& column)
{
    if (column.isEmpty())
        return QStringLiteral("SELECT FIRST 50 CODIGO, NOME, VALOR FROM PRODUTOS ORDER BY NOME");
    // Without the cast Firebird would size the parameter after the column, and a pattern longer
    // than a short column would raise an error.
    return QStringLiteral("SELECT FIRST 50 CODIGO, NOME, VALOR FROM PRODUTOS WHERE ") + column +
           QStringLiteral(" LIKE CAST(:T AS VARCHAR(250)) ESCAPE '\\' ORDER BY NOME");
}

} // namespace

namespace pricelookup {

StatementList statements()
{
    return {
        {QStringLiteral("price look-up: first page"), priceLookupStatement({})},
        {QStringLiteral("price look-up: by code"), priceLookupStatement(QStringLiteral("CODIGO"))},
        {QStringLiteral("price look-up: by name"), priceLookupStatement(QStringLiteral("NOME"))},
        {QStringLiteral("price look-up: by barcode"), priceLookupStatement(QStringLiteral("CODBARRA"))},
    };
}

const statementregistry::Entry kStatements{"price look-up", &statements};

} // namespace pricelookup

SearchStatement priceLookUpSearch(const QString& text)
{
    SearchStatement search;
    // The trimmed text is captured by value, since the search may run after the caller's string is
    // gone.
    search.run = [t = text.trimmed()](fb::Connection& db,
                                      const std::function<bool()>& cancelled) -> std::optional<fb::Rows> {
        if (t.isEmpty())
            return db.query(priceLookupStatement({}));
        // The column names are fixed here; only the typed text is bound.
        for (const QString& column : {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CODBARRA")}) {
            // nullopt means given up, unlike the empty Rows at the end, which means nothing
            // matched.
            if (cancelled && cancelled())
                return std::nullopt;
            // Nothing in a column holds a text longer than the column.
            if (!fieldrules::fitsColumn(t, QStringLiteral("PRODUTOS"), column))
                continue;
            // Matches are not merged across columns: if "12" is found in some code, names and
            // barcodes holding "12" are not looked at.
            fb::Rows rows = db.query(priceLookupStatement(column), {{QStringLiteral("T"), itemlookup::likeContains(t)}});
            if (!rows.empty())
                return rows;
        }
        return fb::Rows{};
    };
    return search;
}

std::vector<PriceLookupRow> priceLookupRows(const fb::Rows& rows)
{
    std::vector<PriceLookupRow> out;
    out.reserve(rows.size());
    // Read by position, in the order of the SELECT list: CODIGO, NOME, VALOR.
    for (const fb::Row& r : rows)
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString(), r.at(2).toCurrency()});
    return out;
}

std::vector<PriceLookupRow> lookUpPrices(fb::Connection& db, const QString& text)
{
    return priceLookupRows(priceLookUpSearch(text).execute(db).value_or(fb::Rows()));
}

} // namespace pos

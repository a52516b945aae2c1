/*
 * Reads product, group and supplier rows with fixed SQL and turns them into plain structs; the one
 * write is `rename`. Look-ups of a single row go through `queryFirst` and give nullopt when no row
 * matches, while the list readers give an empty vector. Columns are taken by position, so a SELECT
 * list and the function reading it must change together. The same constants are handed out by
 * `statements`, which `kStatements` registers.
 */
#include "store/ProductRows.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"
#include "store/RowRename.h"

namespace productrows {

namespace {

const QString kName = QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = :CODIGO");
const QString kCost = QStringLiteral("SELECT FIRST 1 CUSTO FROM PRODUTOS WHERE CODIGO = :CODIGO");
const QString kSupplier = QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = :CODIGO");
const QString kGrid =
    QStringLiteral("SELECT FIRST 1 CODIGO, NOME, GRADECOL, GRADEROW FROM PRODUTOS WHERE CODIGO = :CODIGO");
// Ordering by an expression instead of the bare column keeps Firebird from walking an index on
// CODIGO for the order, leaving it free to pick the group's rows by CLASSE and sort those few.
const QString kPricedOfGroup =
    QStringLiteral("SELECT CODIGO, NOME, VALOR FROM PRODUTOS WHERE CLASSE = :CLASSE ORDER BY CODIGO || ''");
const QString kPriced = QStringLiteral("SELECT CODIGO, NOME, VALOR FROM PRODUTOS ORDER BY CODIGO");
const QString kGroups = QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO");
const QString kNames = QStringLiteral("SELECT ID, NOME FROM PRODUTOS ORDER BY CODIGO");
const QString kRename = QStringLiteral("UPDATE PRODUTOS SET NOME = :NOME WHERE ID = :ID");
const QString kCodeOfId = QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTOS WHERE ID = :ID");

const QString kCodigo = QStringLiteral("CODIGO");

} // namespace

// Engaged means the row exists: a NULL NOME is not turned into nullopt.
std::optional<QString> productName(fb::Connection& main, const QString& code)
{
    const auto r = main.queryFirst(kName, {{kCodigo, code}});
    return r ? std::optional(r->at(0).toString()) : std::nullopt;
}

std::optional<Currency> productCost(fb::Connection& main, const QString& code)
{
    const auto r = main.queryFirst(kCost, {{kCodigo, code}});
    return r ? std::optional(r->at(0).toCurrency()) : std::nullopt;
}

std::optional<QString> supplierName(fb::Connection& main, std::int64_t code)
{
    const auto r = main.queryFirst(kSupplier, {{kCodigo, qint64(code)}});
    return r ? std::optional(r->at(0).toString()) : std::nullopt;
}

std::optional<GridProduct> gridProduct(fb::Connection& main, const QString& code)
{
    const auto r = main.queryFirst(kGrid, {{kCodigo, code}});
    if (!r)
        return std::nullopt;
    return GridProduct{r->at(0).toString(), r->at(1).toString(), r->at(2).toString(), r->at(3).toString()};
}

std::vector<PricedProduct> pricedProducts(fb::Connection& main, std::optional<int> group)
{
    // Only an absent group means every product; a group of 0 is engaged and filters on CLASSE = 0.
    const fb::Rows rows =
        group ? main.query(kPricedOfGroup, {{QStringLiteral("CLASSE"), *group}}) : main.query(kPriced);
    std::vector<PricedProduct> out;
    out.reserve(rows.size());
    for (const fb::Row& r : rows) {
        const fb::Value& price = r.at(2);
        // NULL stays absent, so a product without a price is not mistaken for one priced at zero.
        out.push_back({r.at(0).toString(), r.at(1).toString(),
                       price.isNull() ? std::nullopt : std::optional(price.toCurrency())});
    }
    return out;
}

std::vector<ProductGroup> productGroups(fb::Connection& main)
{
    std::vector<ProductGroup> out;
    for (const fb::Row& r : main.query(kGroups))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString()});
    return out;
}

// The ID beside each name is what `rename` takes to find the row again.
std::vector<NamedRow> names(fb::Connection& main)
{
    std::vector<NamedRow> out;
    for (const fb::Row& r : main.query(kNames))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString()});
    return out;
}

void rename(fb::Connection& main, std::int64_t id, const QString& name)
{
    // `kCodeOfId` goes along because the caller gives only the ID, while the error names the
    // product by its code.
    renameRow(main, kRename, kCodeOfId, id, name, QStringLiteral("O produto"));
}

StatementList statements()
{
    return {
        {QStringLiteral("product name by code"), kName},
        {QStringLiteral("product cost by code"), kCost},
        {QStringLiteral("supplier name by code"), kSupplier},
        {QStringLiteral("product grid titles by code"), kGrid},
        {QStringLiteral("scale items of a group"), kPricedOfGroup},
        {QStringLiteral("scale items: every product"), kPriced},
        {QStringLiteral("product groups"), kGroups},
        {QStringLiteral("names of PRODUTOS by code"), kNames},
        {QStringLiteral("rename a row of PRODUTOS"), kRename},
        {QStringLiteral("code of a row of PRODUTOS"), kCodeOfId},
    };
}

// Defined last: constants in one source file are initialised in order, so the SQL above is ready
// before this entry exists.
const statementregistry::Entry kStatements{"product rows", &statements};

} // namespace productrows

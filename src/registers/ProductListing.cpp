/*
 * Builds the setup objects through which the shared list and search panels show products. Each
 * setup combines fixed texts and columns with callbacks that the panel can call later, and the
 * callbacks pass the work on to the products and search functions. The panels speak in plain
 * indexes, so the functions here translate an order or field number into the matching enum value.
 * The connection is captured by reference and must outlive the setups.
 */
#include "registers/ProductListing.h"

#include "platform/firebird/Connection.h"
#include "store/SearchStatements.h"

namespace productlisting {

// Any number other than 1 falls back to the order by code.
products::ListOrder listOrderOf(int order)
{
    return order == 1 ? products::ListOrder::ByName : products::ListOrder::ByCode;
}

// The inverse of listOrderOf for ByCode and ByName; change the two together.
int orderIndex(products::ListOrder order)
{
    return order == products::ListOrder::ByName ? 1 : 0;
}

// The product list as the panel reads it: by code or by name, at most a page at a time.
RegisterListSetup listSetup(fb::Connection& db)
{
    RegisterListSetup setup;
    setup.gridName = QStringLiteral("GridProdutos");
    setup.keyColumn = QStringLiteral("CODIGO");
    setup.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 14},
                    {QStringLiteral("NOME"), QStringLiteral("NOME"), 40},
                    {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), 2},
                    {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), 0, SearchColumn::Money},
                    {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 0, SearchColumn::Money}};
    setup.columnWidths = {130, 380};
    // The position in this list is the number that the callbacks below receive as order, so Codigo
    // must stay at 0 and Alfabetica at 1.
    setup.orders = {QStringLiteral("Codigo"), QStringLiteral("Alfabetica")};
    setup.query = [](int order) { return products::listQuery(listOrderOf(order)); };
    // Pairs the code with the value the list is sorted by: the name under order 1, otherwise the
    // code again. Both come from the product that was read, not from the text passed in.
    setup.locate = [&db](int order, const QString& code) -> std::optional<RegisterListSetup::Located> {
        const std::optional<products::Product> at = products::byCode(db, code);
        if (!at)
            return std::nullopt;
        return RegisterListSetup::Located{at->codigo, order == 1 ? fb::Value(at->nome) : fb::Value(at->codigo)};
    };
    // Goes through the same translation as the query, so the last key belongs to the order on
    // display.
    setup.lastKey = [&db](int order) { return products::lastInList(db, listOrderOf(order)); };
    setup.readFailure = QStringLiteral("Não foi possível ler a lista de produtos.");
    setup.firstFailure = QStringLiteral("Não foi possível ler o primeiro produto.");
    setup.lastFailure = QStringLiteral("Não foi possível ler o último produto.");
    return setup;
}

// The F2 search: by name, code, barcode or reference, more rows than the sale screen's.
RegisterSearchSetup searchSetup(fb::Connection& db)
{
    RegisterSearchSetup setup;
    setup.pageName = QStringLiteral("PanelPesquisa");
    setup.fields = {QStringLiteral("Nome"), QStringLiteral("Codigo"), QStringLiteral("Cod Barra"),
                   QStringLiteral("Referência ")};
    // Captions run parallel to the fields above, one for each in the same order.
    setup.captions = {QStringLiteral("Nome Pesquisa"), QStringLiteral("Codigo Pesquisa"),
                     QStringLiteral("C.Barra Pesquisa"), QStringLiteral("Referência Pesquisa")};
    setup.columns = {QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    setup.pickText = QStringLiteral("Selecionar Produto");
    setup.search = [&db](int field, const QString& text) {
        // Indexed by the position in setup.fields, so field must be 0 to 3 and both lists must
        // keep one order; 2, for example, is Cod Barra and picks CodBarra.
        static const ProductSearchField fields[] = {ProductSearchField::Nome, ProductSearchField::CodInterno,
                                                    ProductSearchField::CodBarra, ProductSearchField::Referencia};
        return productSearchQuery(fields[field], text, false, kProductRegisterSearch).execute(db);
    };
    setup.failure = QStringLiteral("Não foi possível pesquisar os produtos.");
    return setup;
}

} // namespace productlisting

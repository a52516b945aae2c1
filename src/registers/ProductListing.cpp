#include "registers/ProductListing.h"

#include "foundation/SearchStatements.h"
#include "platform/firebird/Connection.h"

namespace productlisting {

products::ListOrder listOrderOf(int order)
{
    return order == 1 ? products::ListOrder::ByName : products::ListOrder::ByCode;
}

int orderIndex(products::ListOrder order)
{
    return order == products::ListOrder::ByName ? 1 : 0;
}

// The product list as the panel reads it: by code or by name, at most a page at a time.
RegisterListSpec listSpec(fb::Connection& db)
{
    RegisterListSpec spec;
    spec.gridName = QStringLiteral("GridProdutos");
    spec.keyColumn = QStringLiteral("CODIGO");
    spec.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 14},
                    {QStringLiteral("NOME"), QStringLiteral("NOME"), 40},
                    {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), 2},
                    {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), 0, SearchColumn::Money},
                    {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 0, SearchColumn::Money}};
    spec.columnWidths = {130, 380};
    spec.orders = {QStringLiteral("Codigo"), QStringLiteral("Alfabetica")};
    spec.query = [](int order) { return products::listQuery(listOrderOf(order)); };
    spec.locate = [&db](int order, const QString& code) -> std::optional<RegisterListSpec::Located> {
        const std::optional<products::Product> at = products::byCode(db, code);
        if (!at)
            return std::nullopt;
        return RegisterListSpec::Located{at->codigo, order == 1 ? fb::Value(at->nome) : fb::Value(at->codigo)};
    };
    spec.lastKey = [&db](int order) { return products::lastInList(db, listOrderOf(order)); };
    spec.readFailure = QStringLiteral("Não foi possível ler a lista de produtos.");
    spec.firstFailure = QStringLiteral("Não foi possível ler o primeiro produto.");
    spec.lastFailure = QStringLiteral("Não foi possível ler o último produto.");
    return spec;
}

// The F2 search: by name, code, barcode or reference, more rows than the sale screen's.
RegisterSearchSpec searchSpec(fb::Connection& db)
{
    RegisterSearchSpec spec;
    spec.pageName = QStringLiteral("PanelPesquisa");
    spec.fields = {QStringLiteral("Nome"), QStringLiteral("Codigo"), QStringLiteral("Cod Barra"),
                   QStringLiteral("Referência ")};
    spec.captions = {QStringLiteral("Nome Pesquisa"), QStringLiteral("Codigo Pesquisa"),
                     QStringLiteral("C.Barra Pesquisa"), QStringLiteral("Referência Pesquisa")};
    spec.columns = {QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    spec.pickText = QStringLiteral("Selecionar Produto");
    spec.search = [&db](int field, const QString& text) {
        static const ProductSearchField fields[] = {ProductSearchField::Nome, ProductSearchField::CodInterno,
                                                    ProductSearchField::CodBarra, ProductSearchField::Referencia};
        return productSearchQuery(fields[field], text, false, kProductRegisterSearch).execute(db);
    };
    spec.failure = QStringLiteral("Não foi possível pesquisar os produtos.");
    return spec;
}

} // namespace productlisting

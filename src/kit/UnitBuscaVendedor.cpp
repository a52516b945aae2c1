/*
 * Describes the seller search to TFormBuscaSimples through config() and offers pick(), which shows
 * the dialog modally and returns the chosen CODIGO.
 */
#include "kit/UnitBuscaVendedor.h"

namespace {

TFormBuscaSimples::Config config()
{
    TFormBuscaSimples::Config c;
    c.title = QStringLiteral("PESQUISA VENDEDORES");
    c.name = QStringLiteral("FormBuscaVendedor");
    c.table = QStringLiteral("VENDEDOR");
    c.firstOrder = QStringLiteral("NOME");
    c.resultField = QStringLiteral("CODIGO");
    // NOME names no kind, so it takes SearchColumn's default, Text; CODIGO must say Number.
    c.columns = {
        {QStringLiteral("CODIGO"), QStringLiteral("Código"), 0, SearchColumn::Number},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), 30},
    };
    return c;
}

} // namespace

TFormBuscaVendedor::TFormBuscaVendedor(fb::Connection& db, QWidget* parent) : TFormBuscaSimples(db, config(), parent) {}

std::optional<QString> TFormBuscaVendedor::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormBuscaVendedor>(db, parent);
}

/*
 * Describes the supplier search to TFormBuscaSimples through config() and offers pick(), which
 * shows the dialog modally and returns the chosen CODIGO.
 */
#include "kit/UnitBuscaFor.h"

namespace {

TFormBuscaSimples::Config config()
{
    TFormBuscaSimples::Config c;
    c.title = QStringLiteral("Pesquisa Fornecedores");
    c.name = QStringLiteral("FormBuscaFor");
    c.table = QStringLiteral("FORNECEDOR");
    c.firstOrder = QStringLiteral("NOME");
    c.resultField = QStringLiteral("CODIGO");
    // CODIGO keeps size 0 because size is the declared length of a text field, used for sizing the
    // columns.
    c.columns = {
        {QStringLiteral("CODIGO"), QStringLiteral("Código"), 0, SearchColumn::Number},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), 40},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 20},
    };
    return c;
}

} // namespace

TFormBuscaFor::TFormBuscaFor(fb::Connection& db, QWidget* parent) : TFormBuscaSimples(db, config(), parent) {}

std::optional<QString> TFormBuscaFor::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormBuscaFor>(db, parent);
}

/*
 * Describes the payment-form search to TFormBuscaSimples through config() and offers pick(), which
 * shows the dialog modally and returns the chosen CD.
 */
#include "kit/UnitBuscaFpagto.h"

namespace {

TFormBuscaSimples::Config config()
{
    TFormBuscaSimples::Config c;
    c.title = QStringLiteral("FORMAS DE PAGAMENTO");
    c.name = QStringLiteral("FormBuscaFpagto");
    c.table = QStringLiteral("FORMAPAGA");
    c.firstOrder = QStringLiteral("CD");
    c.resultField = QStringLiteral("CD");
    // The pick and the first page's order use CD, which has no grid column here.
    c.columns = {
        {QStringLiteral("NOME"), QStringLiteral("Nome"), 20},
    };
    return c;
}

} // namespace

TFormBuscaFpagto::TFormBuscaFpagto(fb::Connection& db, QWidget* parent) : TFormBuscaSimples(db, config(), parent) {}

std::optional<QString> TFormBuscaFpagto::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormBuscaFpagto>(db, parent);
}

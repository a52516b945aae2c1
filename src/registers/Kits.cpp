#include "registers/Kits.h"

#include "platform/firebird/Connection.h"
#include "registers/Products.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

#include <cmath>

namespace kits {

namespace {

// Components by the kit's code (IDX_KITPROD_CODIGO), each with its product
// found by code (UNQ_PRODUTOS_CODIGO), in the order they were added: the
// kit's few rows sorted, never the whole ID index walked for the order.
const QString kComponents = QStringLiteral(
    "SELECT K.ID, K.CODPROD, K.QUANT, P.ID, P.NOME, P.CUSTO FROM KITPROD K "
    "LEFT JOIN PRODUTOS P ON P.CODIGO = K.CODPROD WHERE K.CODIGO = :CODIGO ORDER BY K.ID + 0");
const QString kDeleteComponents = QStringLiteral("DELETE FROM KITPROD WHERE CODIGO = :CODIGO");
// Another kit row holding the same code: only a store from before the codes
// were unique has one.
const QString kOtherWithCode =
    QStringLiteral("SELECT FIRST 1 ID FROM KITMASTER WHERE CODIGO = :CODIGO AND ID <> :ID");
const QString kStockDownParts =
    QStringLiteral("SELECT CODPROD, QUANT FROM KITPROD WHERE CODIGO = :CODIGO ORDER BY CODIGO, ID");
// Relative, so two stock-downs at once both count; an empty figure counts 0.
const QString kLowerStock =
    QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - :QUANT WHERE CODIGO = :CODIGO");
const QString kSettleSalePercentage = QStringLiteral("UPDATE EMPRESA SET VENDA = 0 WHERE VENDA IS NULL");
const QString kCompany = QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA");

const QString kCode = QStringLiteral("CODIGO");

// Exact: the quantity's scaled integer times the double, rounded once.
std::int64_t roundedProduct(std::int64_t raw, double factor, int keepDigits)
{
    const long double scaled = static_cast<long double>(raw) * static_cast<long double>(factor);
    const long double unit = std::pow(10.0L, 4 - keepDigits);
    return static_cast<std::int64_t>(std::llroundl(scaled / unit)) * static_cast<std::int64_t>(unit);
}

} // namespace

const RegisterTable<Kit>& registerTable()
{
    static const RegisterTable<Kit> s({QStringLiteral("kits"), QStringLiteral("KITMASTER"), kCode,
                                       {kCode, QStringLiteral("NOME"), QStringLiteral("VALOT")},
                                       {{kCode}},
                                       QStringLiteral("O kit %1 não está mais no cadastro.")},
                                      &Kit::id,
                                      {column("CODIGO", &Kit::codigo), column("NOME", &Kit::nome),
                                       column("VALOT", &Kit::valot)});
    return s;
}

const RegisterTable<Component>& componentTable()
{
    static const RegisterTable<Component> s({QStringLiteral("kit components"), QStringLiteral("KITPROD"), QString(),
                                             {kCode, QStringLiteral("CODPROD"), QStringLiteral("QUANT")},
                                             {{kCode}},
                                             QStringLiteral("O item %1 não está mais na composição.")},
                                            &Component::id,
                                            {column("CODIGO", &Component::codigo),
                                             column("CODPROD", &Component::codprod),
                                             column("QUANT", &Component::quant)});
    return s;
}

Currency lineCost(Currency custo, double quant)
{
    return Currency::fromRaw(roundedProduct(custo.raw(), quant, 2));
}

Currency kitCost(const std::vector<ComponentLine>& lines)
{
    Currency total;
    for (const ComponentLine& l : lines)
        total += l.lineCost;
    return total;
}

std::vector<ComponentLine> components(fb::Connection& db, const QString& kitCode)
{
    std::vector<ComponentLine> out;
    for (const fb::Row& r : db.query(kComponents, {{kCode, kitCode}})) {
        ComponentLine l;
        l.id = r.at(0).toLongLong();
        l.codprod = r.at(1).toString().trimmed();
        l.quant = r.at(2).isNull() ? 0 : r.at(2).toDouble();
        // A component whose product is gone costs nothing, never another product's cost.
        l.productFound = !r.at(3).isNull();
        if (l.productFound) {
            l.nome = r.at(4).toString().trimmed();
            l.custo = r.at(5).isNull() ? Currency() : r.at(5).toCurrency();
        }
        l.lineCost = lineCost(l.custo, l.quant);
        out.push_back(l);
    }
    return out;
}

std::optional<Kit> byCode(fb::Connection& db, const QString& code)
{
    return registerTable().byCode(db, normalisedCode(code));
}

bool exists(fb::Connection& db, const QString& code)
{
    return byCode(db, code).has_value();
}

QString normalisedCode(const QString& typed)
{
    return typed.trimmed().toUpper();
}

CreateResult create(fb::Connection& db, const Kit& kit)
{
    CreateResult result{{}, kit};
    result.kit.codigo = normalisedCode(kit.codigo);
    if (result.kit.codigo.isEmpty() || result.kit.codigo.size() > kCodeLength)
        return {QStringLiteral("O código do kit deve ter de 1 a %1 caracteres.").arg(kCodeLength), kit};
    try {
        db.inTransaction([&](fb::Transaction& t) {
            result.refusal.clear();
            if (registerTable().byCode(t, result.kit.codigo)) {
                result.refusal = kCodeTaken;
                return;
            }
            Kit stored = result.kit;
            registerTable().insert(t, stored);
            result.kit = stored;
        });
    } catch (const fb::Error& e) {
        // Another terminal stored the same code between the look-up and the insert.
        if (!e.isUniqueViolation())
            throw;
        return {kCodeTaken, kit};
    }
    return result;
}

void remove(fb::Connection& db, const Kit& kit)
{
    db.inTransaction([&](fb::Transaction& t) {
        const bool shared =
            t.queryFirst(kOtherWithCode, {{kCode, kit.codigo}, {QStringLiteral("ID"), kit.id}}).has_value();
        if (!shared)
            t.execute(kDeleteComponents, {{kCode, kit.codigo}});
        registerTable().remove(t, kit);
    });
}

Component addComponent(fb::Connection& db, const QString& kitCode, const QString& productCode, double quant)
{
    Component c;
    c.codigo = kitCode;
    c.codprod = productCode;
    c.quant = quant;
    componentTable().insert(db, c);
    return c;
}

void removeComponent(fb::Connection& db, const Component& component)
{
    componentTable().remove(db, component);
}

QString ledgerHistory(const QString& typed)
{
    return kHistoryPrefix + typed.left(kHistoryLength);
}

Currency ledgerQuantity(Currency kitQuantity, double quant)
{
    return Currency::fromRaw(roundedProduct(kitQuantity.raw(), quant, 3));
}

namespace {
// Lowers every component; `lowering` holds the product being lowered, so a
// lock met there can be told by the product's code.
void lowerComponents(fb::Transaction& t, const StockDown& down, StockDownResult& result, QString& lowering,
                     QStringList& lowered)
{
    result = {};
    const QString history = ledgerHistory(down.history);
    lowered.clear();
    for (const fb::Row& r : t.query(kStockDownParts, {{kCode, down.kitCode}})) {
        const QString product = r.at(0).toString();
        lowering = product;
        const Currency quantity = ledgerQuantity(down.quantity, r.at(1).isNull() ? 0 : r.at(1).toDouble());
        stockledger::append(t, {.codigo = product, .data = down.date, .historico = history, .saida = quantity});
        // A missing product's figure cannot be lowered; no other product's is in its place.
        if (t.execute(kLowerStock, {{QStringLiteral("QUANT"), quantity}, {kCode, product}}) == 0)
            result.missingProducts << product.trimmed();
        ++result.rows;
        lowered << product;
    }
}
} // namespace

void stockDown(fb::Transaction& t, const StockDown& down, StockDownResult& result)
{
    QString lowering;
    // Folded once the caller committed: the background fold is handed them.
    QStringList lowered;
    lowerComponents(t, down, result, lowering, lowered);
    stockbalance::foldLater(lowered);
}

StockDownResult stockDown(fb::Connection& db, const StockDown& down)
{
    StockDownResult result;
    QString lowering;
    QStringList lowered;
    // A component another terminal holds is waited for as every register's
    // write is, saying so; then refused naming that product.
    try {
        registerwait::write(db, [&](fb::Transaction& t) { lowerComponents(t, down, result, lowering, lowered); });
    } catch (const RowLockedError&) {
        throw RowLockedError(products::lockedMessage(lowering));
    }
    stockbalance::foldWritten(db, lowered);
    return result;
}

QString missingProductsMessage(const QStringList& codes)
{
    return QStringLiteral("A baixa foi gravada, mas estes produtos da composição não estão no cadastro "
                          "(só a saída foi lançada): %1")
        .arg(codes.join(QStringLiteral(", ")));
}

void settleSalePercentage(fb::Connection& db)
{
    db.execute(kSettleSalePercentage);
}

Company company(fb::Connection& db)
{
    const auto r = db.queryFirst(kCompany);
    if (!r)
        return {};
    return {r->at(0).toString().trimmed(), r->at(1).toString().trimmed(), r->at(2).toString().trimmed(),
            r->at(3).toString().trimmed(), r->at(4).toString().trimmed()};
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    // The components are read by their kit's code (below), never listed a
    // page at a time, so their register's last-row read never runs.
    for (const NamedStatement& s : componentTable().statements())
        if (!s.name.contains(QLatin1String(": last by")))
            out.push_back(s);
    out.push_back({QStringLiteral("kits: components with their products"), kComponents});
    out.push_back({QStringLiteral("kits: delete the components"), kDeleteComponents});
    out.push_back({QStringLiteral("kits: another kit with the code"), kOtherWithCode});
    out.push_back({QStringLiteral("kits: stock-down components"), kStockDownParts});
    out.push_back({QStringLiteral("kits: lower the stored stock"), kLowerStock});
    out.push_back({QStringLiteral("kits: settle the sale percentage"), kSettleSalePercentage});
    out.push_back({QStringLiteral("kits: company"), kCompany});
    return out;
}

namespace {
const statementregistry::Entry kStatements{"kits", &statements};
}

} // namespace kits

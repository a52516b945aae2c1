#include "registers/Products.h"

#include "foundation/PagedSearchModel.h"
#include "platform/firebird/Connection.h"
#include "registers/ProductRules.h"

#include <functional>
#include <vector>

namespace products {

namespace {

const QString kColumns = QStringLiteral(
    "ID, CODIGO, CODBARRA, REFERENCIA, NOME, GRADE, UNIDADE, LOCACAO, COR, BALANCA, ETIQUETA, GARANTIA, NUMERO, "
    "MARCA, CLASSE, FORNECEDOR, CUSTO, VALOR, VALOR1, VALOR2, MINIMO, CAIXA, COMISSAO, PESO, VALIDADE, MEDIO, "
    "GRADECOL, GRADEROW");
const QString kByCode = QStringLiteral("SELECT FIRST 1 %1 FROM PRODUTOS WHERE CODIGO = :CODIGO").arg(kColumns);
const QString kGreatestNumeric = QStringLiteral(
    "SELECT FIRST 1 TRIM(CODIGO) FROM PRODUTOS WHERE LPAD(TRIM(CODIGO), 14, '0') <= '99999999999999' "
    "AND TRIM(CODIGO) SIMILAR TO '[0-9]+' ORDER BY LPAD(TRIM(CODIGO), 14, '0') DESC");
const QString kCodeInUse = QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE UPPER(TRIM(CODIGO)) = :VALOR AND ID <> :ID");
const QString kBarcodeInUse =
    QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE NULLIF(UPPER(TRIM(CODBARRA)), '') = :VALOR AND ID <> :ID");
// Saves take turns on the one row every change of a code already locks, so
// two terminals cannot each store a code and a barcode that clash across the
// two columns, which no index sees.
const QString kSaveTurn = QStringLiteral("SELECT FIRST 1 N FROM PRODVERSAO WITH LOCK");
const QString kDeleteLedger = QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :CODIGO");
// A row is written by its ID and the code it was read with: a store whose
// generator fell behind its rows may hold two products under one ID.
const QString kDeleteProduct = QStringLiteral("DELETE FROM PRODUTOS WHERE ID = :ID AND CODIGO = :CODIGO");
const QString kRowWhere = QStringLiteral(" WHERE ID = :ID AND CODIGO = :ANTES");
const QString kIdInUse = QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE ID = :ID");
// Read only when the generator is found behind the rows, to move it past them;
// a descending index serves it.
const QString kGreatestId = QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS ORDER BY ID DESC");
const QString kCompanyGrid = QStringLiteral("SELECT FIRST 1 GRADECOL, GRADEROW FROM EMPRESA");
const QString kWriteCompanyGrid = QStringLiteral("UPDATE EMPRESA SET GRADECOL = :GRADECOL, GRADEROW = :GRADEROW");
const QString kGridTexts = QStringLiteral("UPDATE PRODUTOS SET GRADECOL = :GRADECOL, GRADEROW = :GRADEROW WHERE CODIGO = :CODIGO");
const QString kSuppliers = QStringLiteral("SELECT CODIGO, NOME FROM FORNECEDOR ORDER BY NOME");
const QString kGroups = QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY NOME");
const QString kListOrder = QStringLiteral("SELECT FIRST 1 CANHOTO FROM EMPRESA");
const QString kWriteListOrder = QStringLiteral("UPDATE EMPRESA SET CANHOTO = :ORDEM");
// Reads the table whole; it runs when the register opens, saves or deletes, never per key.
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS");
const QString kLastByCode = QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTOS ORDER BY CODIGO DESC");
const QString kLastByName = QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTOS ORDER BY NOME DESC, CODIGO DESC");

fb::Value optionalValue(const std::optional<int>& v)
{
    return v ? fb::Value(*v) : fb::Value::null();
}

// The columns the register writes, with how each is read from a product.
struct Column {
    const char* name;
    std::function<fb::Value(const Product&)> value;
};

const std::vector<Column>& writable()
{
    static const std::vector<Column> columns = {
        {"CODIGO", [](const Product& p) { return fb::Value(p.codigo); }},
        {"CODBARRA", [](const Product& p) { return fb::Value(p.codbarra); }},
        {"REFERENCIA", [](const Product& p) { return fb::Value(p.referencia); }},
        {"NOME", [](const Product& p) { return fb::Value(p.nome); }},
        {"GRADE", [](const Product& p) { return fb::Value(p.grade); }},
        {"UNIDADE", [](const Product& p) { return fb::Value(p.unidade); }},
        {"LOCACAO", [](const Product& p) { return fb::Value(p.locacao); }},
        {"COR", [](const Product& p) { return fb::Value(p.cor); }},
        {"BALANCA", [](const Product& p) { return fb::Value(p.balanca); }},
        {"ETIQUETA", [](const Product& p) { return fb::Value(p.etiqueta); }},
        {"GARANTIA", [](const Product& p) { return fb::Value(p.garantia); }},
        {"NUMERO", [](const Product& p) { return fb::Value(p.numero); }},
        {"MARCA", [](const Product& p) { return fb::Value(p.marca); }},
        {"CLASSE", [](const Product& p) { return optionalValue(p.classe); }},
        {"FORNECEDOR", [](const Product& p) { return optionalValue(p.fornecedor); }},
        {"CUSTO", [](const Product& p) { return fb::Value(p.custo); }},
        {"VALOR", [](const Product& p) { return fb::Value(p.valor); }},
        {"VALOR1", [](const Product& p) { return fb::Value(p.valor1); }},
        {"VALOR2", [](const Product& p) { return fb::Value(p.valor2); }},
        {"MINIMO", [](const Product& p) { return fb::Value(p.minimo); }},
        {"CAIXA", [](const Product& p) { return fb::Value(p.caixa); }},
        {"COMISSAO", [](const Product& p) { return fb::Value(p.comissao); }},
        {"PESO", [](const Product& p) { return fb::Value(p.peso); }},
        {"VALIDADE", [](const Product& p) { return p.validade ? fb::Value(*p.validade) : fb::Value::null(); }},
    };
    return columns;
}

Product fromRow(const fb::Row& r)
{
    const auto text = [&r](const char* c) { return r[QString::fromLatin1(c)].toString(); };
    const auto money = [&r](const char* c) { return r[QString::fromLatin1(c)].toCurrency(); };
    const auto optInt = [&r](const char* c) {
        const fb::Value& v = r[QString::fromLatin1(c)];
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    Product p;
    p.id = r[QStringLiteral("ID")].toLongLong();
    p.codigo = text("CODIGO");
    p.codbarra = text("CODBARRA");
    p.referencia = text("REFERENCIA");
    p.nome = text("NOME");
    p.grade = text("GRADE");
    p.unidade = text("UNIDADE");
    p.locacao = text("LOCACAO");
    p.cor = text("COR");
    p.balanca = text("BALANCA");
    p.etiqueta = text("ETIQUETA");
    p.garantia = text("GARANTIA");
    p.numero = text("NUMERO");
    p.marca = text("MARCA");
    p.classe = optInt("CLASSE");
    p.fornecedor = optInt("FORNECEDOR");
    p.custo = money("CUSTO");
    p.valor = money("VALOR");
    p.valor1 = money("VALOR1");
    p.valor2 = money("VALOR2");
    p.minimo = money("MINIMO");
    p.caixa = money("CAIXA");
    p.comissao = money("COMISSAO");
    p.peso = money("PESO");
    const fb::Value& validade = r[QStringLiteral("VALIDADE")];
    if (!validade.isNull())
        p.validade = validade.toDate();
    p.medio = money("MEDIO");
    p.gradecol = text("GRADECOL");
    p.graderow = text("GRADEROW");
    return p;
}

template <typename Runner>
std::optional<QString> greatestNumeric(Runner& q)
{
    const auto row = q.queryFirst(kGreatestNumeric);
    return row ? std::optional<QString>(row->at(0).toString()) : std::nullopt;
}

bool inUse(fb::Transaction& t, const QString& sql, const QString& value, qint64 ownId)
{
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty())
        return false;
    return t.queryFirst(sql, {{QStringLiteral("VALOR"), v}, {QStringLiteral("ID"), ownId}}).has_value();
}

productrules::Lookups lookupsIn(fb::Transaction& t)
{
    return {[&t](const QString& v, qint64 id) { return codeInUse(t, v, id); },
            [&t](const QString& v, qint64 id) { return barcodeInUse(t, v, id); }};
}

// A proposed code that is no longer free gives way to the next automatic one
// (and past any barcode that reads like a code).
QString freeProposedCode(fb::Transaction& t, const QString& proposed, qint64 ownId)
{
    QString code = FormatProductCode(proposed);
    if (!codeInUse(t, code, ownId) && !barcodeInUse(t, code, ownId))
        return code;
    productrules::NextCode next = productrules::nextCode(greatestNumeric(t));
    for (int guard = 0; next.ok() && guard < 1000; ++guard) {
        if (!codeInUse(t, next.code, ownId) && !barcodeInUse(t, next.code, ownId))
            return next.code;
        next = productrules::nextCode(next.code);
    }
    return code; // the checks then say why it cannot be stored
}

// The generator's next value, moved past the greatest ID when rows were
// written with IDs of their own (an import, an old copy).
qint64 freeId(fb::Transaction& t)
{
    const qint64 id = t.nextValue(QStringLiteral("PRODUTO"));
    if (!t.queryFirst(kIdInUse, {{QStringLiteral("ID"), id}}))
        return id;
    const qint64 greatest = t.queryFirst(kGreatestId)->at(0).toLongLong();
    return t.nextValue(QStringLiteral("PRODUTO"), int(std::max<qint64>(1, greatest - id + 1)));
}

void insert(fb::Transaction& t, Product& p)
{
    p.id = freeId(t);
    QStringList names{QStringLiteral("ID")}, params{QStringLiteral(":ID")};
    fb::Params values{{QStringLiteral("ID"), p.id}};
    for (const Column& c : writable()) {
        const QString n = QString::fromLatin1(c.name);
        names << n;
        params << u':' + n;
        values.push_back({n, c.value(p)});
    }
    t.execute(QStringLiteral("INSERT INTO PRODUTOS (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
              values);
}

void update(fb::Transaction& t, const Product& before, const Product& after)
{
    QStringList sets;
    fb::Params values{{QStringLiteral("ID"), after.id}};
    for (const Column& c : writable()) {
        const fb::Value v = c.value(after);
        if (v == c.value(before))
            continue;
        const QString n = QString::fromLatin1(c.name);
        sets << n + QStringLiteral(" = :") + n;
        values.push_back({n, v});
    }
    if (sets.isEmpty())
        return;
    values.push_back({QStringLiteral("ANTES"), before.codigo});
    if (t.execute(QStringLiteral("UPDATE PRODUTOS SET %1").arg(sets.join(QStringLiteral(", "))) + kRowWhere, values) != 1)
        throw fb::Error(QStringLiteral("O produto %1 não está mais no cadastro.").arg(before.codigo.trimmed()));
}

// Which of the register's unique indexes refused a write.
QString refusalFor(const fb::Error& e, const QString& code, const QString& barcode)
{
    if (e.message().contains(QLatin1String("CODBARRA")))
        return QStringLiteral("O código de barras %1 já pertence a outro produto.").arg(barcode);
    return QStringLiteral("O código %1 já pertence a outro produto.").arg(code);
}

} // namespace

std::optional<Product> byCode(fb::Connection& db, const QString& code)
{
    const auto row = db.queryFirst(kByCode, {{QStringLiteral("CODIGO"), FormatProductCode(code)}});
    return row ? std::optional<Product>(fromRow(*row)) : std::nullopt;
}

std::optional<QString> greatestNumericCode(fb::Connection& db)
{
    return greatestNumeric(db);
}

std::optional<QString> greatestNumericCode(fb::Transaction& t)
{
    return greatestNumeric(t);
}

productrules::NextCode proposedCode(fb::Connection& db)
{
    return productrules::nextCode(greatestNumeric(db));
}

bool codeInUse(fb::Transaction& t, const QString& value, qint64 ownId)
{
    return inUse(t, kCodeInUse, value, ownId);
}

bool barcodeInUse(fb::Transaction& t, const QString& value, qint64 ownId)
{
    return inUse(t, kBarcodeInUse, value, ownId);
}

bool codeTaken(fb::Connection& db, const QString& code, qint64 ownId)
{
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const bool taken = codeInUse(t, code, ownId) || barcodeInUse(t, code, ownId);
    t.commit();
    return taken;
}

QString codeInUseMessage(const QString& code)
{
    return QStringLiteral("O código %1 já está em uso.").arg(code);
}

QString deleteQuestion(const QString& code)
{
    return QStringLiteral("Excluir o produto %1 e seu histórico de estoque?").arg(code);
}

QString saveFailure(const QString& error)
{
    return QStringLiteral("Não foi possível salvar o produto:\r\n") + error;
}

QString deleteFailure(const QString& error)
{
    return QStringLiteral("Não foi possível excluir o produto:\r\n") + error;
}

GridTexts companyGridTexts(fb::Connection& db)
{
    const auto row = db.queryFirst(kCompanyGrid);
    if (!row)
        return {};
    return {row->at(0).toString(), row->at(1).toString()};
}

void writeCompanyGridTexts(fb::Connection& db, const GridTexts& texts)
{
    db.execute(kWriteCompanyGrid, {{QStringLiteral("GRADECOL"), texts.sizes}, {QStringLiteral("GRADEROW"), texts.colours}});
}

GridTexts gridTextsWithDefault(const Product& product, const GridTexts& company)
{
    return {product.gradecol.trimmed().isEmpty() ? company.sizes : product.gradecol,
            product.graderow.trimmed().isEmpty() ? company.colours : product.graderow};
}

SaveResult save(fb::Connection& db, const Product& before, const Product& after, CodeOrigin origin)
{
    const bool proposed = origin == CodeOrigin::Proposed && after.id == 0;
    SaveResult result;
    Product stored;
    try {
        db.inTransaction(
            [&](fb::Transaction& t) {
                stored = after;
                result = {};
                t.queryFirst(kSaveTurn);
                if (proposed)
                    stored.codigo = freeProposedCode(t, after.codigo, after.id);
                const productrules::Checked c =
                    productrules::check(stored.codigo, stored.codbarra, stored.nome, stored.id, lookupsIn(t));
                const QString refusal =
                    c.ok() ? productrules::priceRefusal({stored.custo, stored.valor, stored.valor1, stored.valor2})
                           : c.refusal;
                if (!refusal.isEmpty()) {
                    result.refusal = refusal;
                    return;
                }
                stored.codigo = c.code;
                stored.codbarra = c.barcode;
                stored.nome = c.name;
                if (stored.id == 0)
                    insert(t, stored);
                else
                    update(t, before, stored);
            },
            proposed ? fb::Retry::ConflictsAndTakenCodes : fb::Retry::Conflicts);
    } catch (const fb::Error& e) {
        if (!e.isUniqueViolation())
            throw;
        // Another terminal stored the same value between the check and the write.
        return {refusalFor(e, FormatProductCode(stored.codigo), FormatProductBarcode(stored.codbarra)), 0, {}};
    }
    if (!result.saved())
        return result;
    result.id = stored.id;
    result.code = stored.codigo;
    return result;
}

void remove(fb::Connection& db, qint64 id, const QString& code)
{
    db.inTransaction([&](fb::Transaction& t) {
        t.execute(kDeleteLedger, {{QStringLiteral("CODIGO"), code}});
        if (t.execute(kDeleteProduct, {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), code}}) != 1)
            throw fb::Error(QStringLiteral("O produto %1 não está mais no cadastro.").arg(code));
    });
}

void writeGridTexts(fb::Connection& db, const QString& code, const QString& sizeText, const QString& colourText)
{
    db.execute(kGridTexts, {{QStringLiteral("GRADECOL"), sizeText},
                            {QStringLiteral("GRADEROW"), colourText},
                            {QStringLiteral("CODIGO"), code}});
}

namespace {
std::vector<Choice> choices(fb::Connection& db, const QString& sql)
{
    std::vector<Choice> out;
    for (const fb::Row& r : db.query(sql))
        out.push_back({r.at(0).isNull() ? std::optional<int>() : std::optional<int>(int(r.at(0).toLongLong())),
                       r.at(1).toString().trimmed()});
    return out;
}
} // namespace

std::vector<Choice> suppliers(fb::Connection& db)
{
    return choices(db, kSuppliers);
}

std::vector<Choice> groups(fb::Connection& db)
{
    return choices(db, kGroups);
}

ListOrder listOrder(fb::Connection& db)
{
    const auto r = db.queryFirst(kListOrder);
    return r && r->at(0).toString().trimmed() == QLatin1String("1") ? ListOrder::ByName : ListOrder::ByCode;
}

void writeListOrder(fb::Connection& db, ListOrder order)
{
    db.execute(kWriteListOrder,
               {{QStringLiteral("ORDEM"), order == ListOrder::ByName ? QStringLiteral("1") : QStringLiteral("0")}});
}

PageQuery listQuery(ListOrder order, std::optional<fb::Value> startAt)
{
    const bool byName = order == ListOrder::ByName;
    PageQuery query{QStringLiteral("PRODUTOS"),
                    {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"),
                     QStringLiteral("CUSTO"), QStringLiteral("VALOR")},
                    byName ? QStringLiteral("NOME") : QStringLiteral("CODIGO"),
                    {},
                    std::move(startAt)};
    if (byName)
        query.tieBreak = QStringLiteral("CODIGO");
    return query;
}

std::optional<QString> lastInList(fb::Connection& db, ListOrder order)
{
    const auto r = db.queryFirst(order == ListOrder::ByName ? kLastByName : kLastByCode);
    return r ? std::optional<QString>(r->at(0).toString()) : std::nullopt;
}

qint64 count(fb::Connection& db)
{
    const auto r = db.queryFirst(kCount);
    return r ? r->at(0).toLongLong() : 0;
}

StatementList statements()
{
    // The writes built from the changed columns take these two shapes.
    QStringList names, params, sets;
    for (const Column& c : writable()) {
        const QString n = QString::fromLatin1(c.name);
        names << n;
        params << u':' + n;
        sets << n + QStringLiteral(" = :") + n;
    }
    return {
        {QStringLiteral("products: by code"), kByCode},
        {QStringLiteral("products: greatest numeric code"), kGreatestNumeric},
        {QStringLiteral("products: code in use"), kCodeInUse},
        {QStringLiteral("products: barcode in use"), kBarcodeInUse},
        {QStringLiteral("products: save turn"), kSaveTurn},
        {QStringLiteral("products: delete ledger rows"), kDeleteLedger},
        {QStringLiteral("products: delete product"), kDeleteProduct},
        {QStringLiteral("products: grid texts"), kGridTexts},
        {QStringLiteral("products: company grid"), kCompanyGrid},
        {QStringLiteral("products: write company grid"), kWriteCompanyGrid},
        {QStringLiteral("products: last by code"), kLastByCode},
        {QStringLiteral("products: last by name"), kLastByName},
        {QStringLiteral("products: suppliers"), kSuppliers},
        {QStringLiteral("products: groups"), kGroups},
        {QStringLiteral("products: list order"), kListOrder},
        {QStringLiteral("products: write list order"), kWriteListOrder},
        {QStringLiteral("products: insert"),
         QStringLiteral("INSERT INTO PRODUTOS (ID, %1) VALUES (:ID, %2)")
             .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))},
        {QStringLiteral("products: update changed columns"),
         QStringLiteral("UPDATE PRODUTOS SET %1").arg(sets.join(QStringLiteral(", "))) + kRowWhere},
        {QStringLiteral("products: id in use"), kIdInUse},
        {QStringLiteral("products: greatest id"), kGreatestId},
    };
}

const statementregistry::Entry kStatements{"products", &statements};

namespace {

// The product register's list, opened at a product so that it may read backwards too.
StatementList listStatements(fb::Connection& main)
{
    StatementList out;
    for (const auto order : {ListOrder::ByCode, ListOrder::ByName}) {
        const bool byName = order == ListOrder::ByName;
        const PagedSearchModel model(main, listQuery(order, fb::Value(byName ? QStringLiteral("M") : QStringLiteral("5"))));
        int n = 0;
        for (const QString& sql : model.statements())
            out.push_back({QStringLiteral("product register list by %1: page statement %2")
                               .arg(byName ? QStringLiteral("NOME") : QStringLiteral("CODIGO"))
                               .arg(++n),
                           sql});
    }
    return out;
}

const statementregistry::Entry kListStatements{"product register list", &listStatements};

} // namespace

} // namespace products

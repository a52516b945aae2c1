/*
 * Reads products, kits, service orders, stock and scale-label settings for a sale, and searches
 * products by name. Both product look-ups share one helper that trims the text, refuses what the
 * column cannot hold and maps the row to a Product. The name searches share one conversion from
 * hits to pairs of code and name; nameSearch packs the same search to be run later on a connection
 * handed to it, and namesFrom turns its rows back into pairs. In the name searches an empty list
 * is an answer without hits, while an empty optional is no answer at all.
 */
#include "pos/ItemLookup.h"
#include "kit/FieldRules.h"
#include "store/Company.h"

#include "platform/firebird/Connection.h"
#include "store/ProductNameIndex.h"
#include "store/StockBalance.h"

namespace itemlookup {

namespace {

const QString ProductColumns = QStringLiteral(
    "CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, VLRPROM, QUANTPROM, ATIVAPROM, BALANCA, GRADE, ETIQUETA");

bool flagOn(const fb::Value& v)
{
    return v.toString().trimmed().toUpper() == QLatin1String("S");
}

Product productFrom(const fb::Row& r)
{
    Product p;
    p.codigo = r[QStringLiteral("CODIGO")].toString().trimmed();
    p.nome = r[QStringLiteral("NOME")].toString();
    p.unidade = r[QStringLiteral("UNIDADE")].toString();
    p.prices.valor = r[QStringLiteral("VALOR")].toCurrency();
    p.prices.valor1 = r[QStringLiteral("VALOR1")].toCurrency();
    p.prices.valor2 = r[QStringLiteral("VALOR2")].toCurrency();
    // VLRPROM and QUANTPROM are FLOAT columns: taken to cents and to whole units.
    p.promotion.price = r[QStringLiteral("VLRPROM")].toCurrency().roundedToCents();
    // Rounding to whole units first makes the raw value an exact multiple of Scale, so the
    // division loses nothing: 2.6 becomes 3 × Scale and gives 3, where dividing at once would cut
    // it to 2.
    p.promotionLimit = int(r[QStringLiteral("QUANTPROM")].toCurrency().roundedTo(0).raw() / Currency::Scale);
    p.promotion.minimumQuantity = p.promotionLimit;
    p.ativaProm = r[QStringLiteral("ATIVAPROM")].toString().trimmed().toUpper();
    p.promotion.active = p.ativaProm == QLatin1String("S");
    p.weighed = flagOn(r[QStringLiteral("BALANCA")]);
    p.grid = flagOn(r[QStringLiteral("GRADE")]);
    p.label = flagOn(r[QStringLiteral("ETIQUETA")]);
    return p;
}

// The column name becomes part of the SQL text, so only names written in the code may be passed;
// the value searched for is bound as :V.
QString productBy(const char* column)
{
    return QStringLiteral("SELECT FIRST 1 %1 FROM PRODUTOS WHERE %2 = :V").arg(ProductColumns, QLatin1String(column));
}

// Built at start-up from ProductColumns, so that constant has to stay above this one in the same
// file.
const QString kProductByCode = productBy("CODIGO");
const QString kProductByBarcode = productBy("CODBARRA");
const QString kKit = QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOT FROM KITMASTER WHERE CODIGO = :C");
const QString kServiceOrder = QStringLiteral("SELECT FIRST 1 CODIGO FROM ORDSERVICO WHERE CODIGO = :C");

// Returns nothing both when no row matches and when the text is empty or does not fit the column;
// in the last two cases no statement is run.
std::optional<Product> findBy(fb::Connection& db, const QString& sql, const QString& column, const QString& value)
{
    const QString v = value.trimmed();
    // A 16-character barcode is no code: bound against CODIGO it would make the engine refuse the look-up.
    if (v.isEmpty() || !fieldrules::fitsColumn(v, QStringLiteral("PRODUTOS"), column))
        return std::nullopt;
    const auto row = db.queryFirst(sql, {{QStringLiteral("V"), v}});
    if (!row)
        return std::nullopt;
    return productFrom(*row);
}

} // namespace

std::optional<Product> findProductByCode(fb::Connection& db, const QString& code)
{
    return findBy(db, kProductByCode, QStringLiteral("CODIGO"), code);
}

std::optional<Product> findProductByBarcode(fb::Connection& db, const QString& barcode)
{
    return findBy(db, kProductByBarcode, QStringLiteral("CODBARRA"), barcode);
}

std::optional<Kit> findKit(fb::Connection& db, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    const auto row = db.queryFirst(kKit, {{QStringLiteral("C"), c}});
    if (!row)
        return std::nullopt;
    // Read by position, so the order must follow the select list of kKit: 0 CODIGO, 1 NOME, 2
    // VALOT.
    return Kit{row->at(0).toString().trimmed(), row->at(1).toString(), row->at(2).toCurrency()};
}

bool serviceOrderExists(fb::Connection& db, std::int64_t number)
{
    return db.queryFirst(kServiceOrder, {{QStringLiteral("C"), number}}).has_value();
}

Currency stockBalance(fb::Connection& db, const QString& code)
{
    return stockbalance::total(db, code.trimmed());
}

itemcode::LabelSettings companyLabelSettings(fb::Connection& db)
{
    const auto company = readCompany(db);
    if (!company)
        return {};
    return itemcode::labelSettings(company->usarBalanca, company->configBalanca);
}

// Builds a "contains" pattern: 5%_a becomes %5\%\_a%. The backslash is escaped too, or a typed one
// would swallow the character after it. Firebird has no default escape character, so the statement
// using the pattern must say ESCAPE '\'.
QString likeContains(const QString& text)
{
    QString escaped;
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

namespace {

constexpr int kNamesListed = 100;

// Takes the hits by value so the names can be moved out of them; callers hand over their list and
// must not read it afterwards.
NamesFound namesOf(std::vector<productnames::Hit> hits)
{
    NamesFound found;
    found.reserve(hits.size());
    for (productnames::Hit& h : hits)
        found.emplace_back(h.codigo.trimmed(), std::move(h.nome));
    return found;
}

} // namespace

std::optional<NamesFound> searchByName(fb::Connection& db, const QString& text, const std::function<bool()>& cancelled)
{
    const QString t = text.trimmed();
    // Blank text counts as answered with no hits, so the caller does not take it for a cancelled
    // search.
    if (t.isEmpty())
        return NamesFound();
    auto hits = productnames::search(db, t, kNamesListed, cancelled);
    if (!hits)
        return std::nullopt;
    return namesOf(std::move(*hits));
}

std::optional<NamesFound> searchHeldNames(fb::Connection& db, const QString& text)
{
    const QString t = text.trimmed();
    // Blank text gives an empty list even while the names are not held, so the caller has no
    // reason to start the slower search for it.
    if (t.isEmpty())
        return NamesFound();
    auto hits = productnames::searchHeld(db, t, kNamesListed);
    if (!hits)
        return std::nullopt;
    return namesOf(std::move(*hits));
}

SearchStatement nameSearch(const QString& text)
{
    SearchStatement s;
    // The text is captured by copy because the function may run after the caller's string is gone.
    s.run = [text](fb::Connection& db, const std::function<bool()>& cancelled) -> std::optional<fb::Rows> {
        const auto found = searchByName(db, text, cancelled);
        // A cancelled search is passed on as no result, so it stays distinct from a finished one
        // with zero rows.
        if (!found)
            return std::nullopt;
        // One column list is shared by every row of every search; initialising a local static is
        // thread-safe, so searches on several threads may reach it together.
        static const auto columns = std::make_shared<const fb::Columns>(QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")});
        fb::Rows rows;
        rows.reserve(found->size());
        for (const auto& [codigo, nome] : *found)
            rows.emplace_back(columns, std::vector<fb::Value>{fb::Value(codigo), fb::Value(nome)});
        return rows;
    };
    return s;
}

// Reads by position the rows nameSearch builds, 0 CODIGO and 1 NOME; a change to the columns there
// must be made here too.
NamesFound namesFrom(const fb::Rows& rows)
{
    NamesFound found;
    found.reserve(rows.size());
    for (const fb::Row& r : rows)
        found.emplace_back(r.at(0).toString(), r.at(1).toString());
    return found;
}

StatementList statements()
{
    return {
        {QStringLiteral("item lookup: product by code"), kProductByCode},
        {QStringLiteral("item lookup: product by barcode"), kProductByBarcode},
        {QStringLiteral("item lookup: kit by code"), kKit},
        {QStringLiteral("item lookup: service order by number"), kServiceOrder},
    };
}

const statementregistry::Entry kStatements{"item lookup", &statements};

} // namespace itemlookup

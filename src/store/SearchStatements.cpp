#include "store/SearchStatements.h"

#include "store/ColumnRules.h"

namespace {

const QString kColumns = QStringLiteral("CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA");
const QString kJoinedColumns = QStringLiteral("P.CODIGO, P.NOME, P.VALOR, P.VALOR1, P.VALOR2, P.REFERENCIA, P.MARCA");

struct FieldInfo {
    QString column;
    QString order;
};

// NOME and CODIGO are indexed, so those searches walk the index in order and
// stop at the last match shown instead of sorting every match.
FieldInfo fieldInfo(ProductSearchField field, const ProductSearchShape& shape)
{
    switch (field) {
    case ProductSearchField::Referencia:
        return {QStringLiteral("REFERENCIA"), shape.byCodeUnlessName ? QStringLiteral("CODIGO") : QStringLiteral("REFERENCIA")};
    case ProductSearchField::CodInterno:
        return {QStringLiteral("CODIGO"), QStringLiteral("CODIGO")};
    case ProductSearchField::CodBarra:
        return {QStringLiteral("CODBARRA"), QStringLiteral("CODIGO")};
    case ProductSearchField::Nome:
        break;
    }
    return {QStringLiteral("NOME"), QStringLiteral("NOME")};
}

// A text longer than the column cannot be inside it: nothing is found, and
// nothing is asked of the engine, which would refuse so long a pattern.
} // namespace

SearchStatement searchFindingNothing()
{
    return {QString(), {}, [](fb::Connection&, const std::function<bool()>&) -> std::optional<fb::Rows> {
                return fb::Rows{};
            }};
}

namespace {

QString productRowsStatement(std::size_t count)
{
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i)
        marks << QStringLiteral(":C%1").arg(i);
    return QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO IN (%2)").arg(kColumns, marks.join(u','));
}

} // namespace

QString containsPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() * 2 + 2);
    pattern += u'%';
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

QString containsCondition(const QString& column)
{
    return column + QStringLiteral(" LIKE CAST(:P AS VARCHAR(250)) ESCAPE '\\'");
}

fb::Rows productRowsInOrder(fb::Connection& db, const std::vector<productnames::Hit>& hits)
{
    if (hits.empty())
        return {};
    fb::Params params;
    for (std::size_t i = 0; i < hits.size(); ++i)
        params.push_back({QStringLiteral("C%1").arg(i), hits[i].codigo});
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const fb::Rows found = t.query(productRowsStatement(hits.size()), params);
    t.commit();
    fb::Rows out;
    out.reserve(found.size());
    for (const productnames::Hit& h : hits)
        for (const fb::Row& r : found)
            if (r.at(0).toString() == h.codigo) {
                out.push_back(r);
                break;
            }
    return out;
}

SearchStatement productSearchQuery(ProductSearchField field, const QString& text, bool fewerThanLimit,
                                   ProductSearchShape shape)
{
    const FieldInfo f = fieldInfo(field, shape);
    const QString first = QString::number(shape.limit);
    // The text is looked for in the narrow search copy; only the rows shown
    // are read from the product table. A short text matches many products, so
    // walking the index in order finds enough at once; a longer one (or one
    // known to match few) is sought in one pass in stored order and the few
    // matches sorted (the appended '' keeps the sort off the index).
    if (!text.isEmpty() && !fieldrules::fitsColumn(text, QStringLiteral("PRODUTOS"), f.column))
        return searchFindingNothing();
    if (!text.isEmpty()) {
        const bool onePass = fewerThanLimit || text.size() >= 3;
        SearchStatement q{QStringLiteral("SELECT %1 FROM (SELECT FIRST %5 CODIGO, %3 AS ORDEM FROM PRODBUSCA "
                                         "WHERE %2 ORDER BY %3%4) B "
                                         "JOIN PRODUTOS P ON P.CODIGO = B.CODIGO ORDER BY B.ORDEM")
                              .arg(kJoinedColumns, containsCondition(f.column), f.order,
                                   onePass ? QStringLiteral(" || ''") : QString(), first),
                          {{QStringLiteral("P"), containsPattern(text)}},
                          {}};
        // Names are found in memory; only the rows shown are read.
        if (field == ProductSearchField::Nome)
            q.run = [text, shape](fb::Connection& db, const std::function<bool()>& cancelled) -> std::optional<fb::Rows> {
                const auto hits = productnames::search(db, text, shape.limit, cancelled);
                if (!hits)
                    return std::nullopt;
                return productRowsInOrder(db, *hits);
            };
        return q;
    }
    if (field == ProductSearchField::CodBarra)
        return {QStringLiteral("SELECT FIRST %2 %1 FROM PRODUTOS WHERE CODBARRA <> '' ORDER BY CODIGO").arg(kColumns, first),
                {}};
    return {QStringLiteral("SELECT FIRST %3 %1 FROM PRODUTOS ORDER BY %2").arg(kColumns, f.order, first), {}};
}

namespace searchstatements {

SearchStatement simpleFirstPage(const QString& selectList, const QString& table, const QString& order)
{
    return {QStringLiteral("SELECT FIRST 30 %1 FROM %2 ORDER BY %3").arg(selectList, table, order), {}, {}};
}

SearchStatement simpleSearch(const QString& selectList, const QString& table, const QString& text)
{
    if (!fieldrules::fitsColumn(text, table, QStringLiteral("NOME")))
        return searchFindingNothing();
    return {QStringLiteral("SELECT FIRST 30 %1 FROM %2 WHERE %3 ORDER BY NOME")
                .arg(selectList, table, containsCondition(QStringLiteral("NOME"))),
            {{QStringLiteral("P"), containsPattern(text)}},
            {}};
}

StatementList statements()
{
    StatementList out;
    const struct {
        const char* name;
        ProductSearchField field;
    } fields[] = {{"name", ProductSearchField::Nome},
                  {"reference", ProductSearchField::Referencia},
                  {"internal code", ProductSearchField::CodInterno},
                  {"barcode", ProductSearchField::CodBarra}};
    const struct {
        const char* list;
        ProductSearchShape shape;
    } shapes[] = {{"product search", {}}, {"product register search", kProductRegisterSearch}};
    for (const auto& s : shapes)
        for (const auto& f : fields) {
            const QString name = QString::fromLatin1(f.name);
            const QString list = QString::fromLatin1(s.list);
            out.push_back({QStringLiteral("%1: first page by %2").arg(list, name),
                           productSearchQuery(f.field, {}, false, s.shape).sql});
            out.push_back({QStringLiteral("%1: short text by %2").arg(list, name),
                           productSearchQuery(f.field, QStringLiteral("ab"), false, s.shape).sql});
            out.push_back({QStringLiteral("%1: long text by %2").arg(list, name),
                           productSearchQuery(f.field, QStringLiteral("abcd"), false, s.shape).sql});
        }
    // The rows of the names found in memory, as many as each list shows.
    for (const auto& s : shapes)
        out.push_back({QStringLiteral("%1: rows of the names found").arg(QString::fromLatin1(s.list)),
                       productRowsStatement(std::size_t(s.shape.limit))});
    // The small registers' dialogs, with the columns each shows.
    const struct {
        const char* name;
        const char* columns;
        const char* table;
        const char* order;
    } registers[] = {{"suppliers", "CODIGO, NOME, CNPJ", "FORNECEDOR", "NOME"},
                     {"payment forms", "NOME, CD", "FORMAPAGA", "CD"},
                     {"sellers", "CODIGO, NOME", "VENDEDOR", "NOME"}};
    for (const auto& r : registers) {
        const QString columns = QString::fromLatin1(r.columns);
        const QString table = QString::fromLatin1(r.table);
        out.push_back({QStringLiteral("%1 search: first page").arg(QLatin1String(r.name)),
                       simpleFirstPage(columns, table, QString::fromLatin1(r.order)).sql});
        out.push_back({QStringLiteral("%1 search: by name").arg(QLatin1String(r.name)),
                       simpleSearch(columns, table, QStringLiteral("x")).sql});
    }
    return out;
}

const statementregistry::Entry kStatements{"searches", &statements};

} // namespace searchstatements

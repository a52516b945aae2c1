/*
 * Validates, stores, finds and deletes services through one shared register table that ties each
 * column to a Service member. save() first has check() normalise and test the typed texts, then
 * passes the resulting row to the table with rules built on the same refusalOf. A refusal travels
 * as a message with a column name, which fieldOf turns into the window's field.
 */
#include "orders/ServicePriceList.h"

#include "platform/firebird/Connection.h"

namespace servicelist {

namespace {

// The field limits keep typed texts within these; a longer text from
// elsewhere is refused rather than cut.
QString tooLong(const QString& caption, int length)
{
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(caption).arg(length);
}

} // namespace

const RegisterTable<Service>& registerTable()
{
    // Built on the first call and shared from then on, so it can be used during program start too.
    static const RegisterTable<Service> s(
        {QStringLiteral("service price list"), QStringLiteral("SERVICO"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("O servico %1 nao esta mais no cadastro.")},
        &Service::id,
        {column("CODIGO", &Service::codigo), column("NOME", &Service::nome), column("VALOR", &Service::valor)});
    return s;
}

namespace {

const QString kCode = QStringLiteral("CODIGO");
const QString kName = QStringLiteral("NOME");
const QString kValue = QStringLiteral("VALOR");

// The code and the name, in the window's order.
std::pair<QString, QString> refusalOf(const Service& s)
{
    // The first failing test decides the answer, and an empty pair means accepted. Codes and names
    // are tested as given, so trimming must have happened before.
    if (s.codigo.isEmpty())
        return {kNoCode, kCode};
    // A text of exactly the column's length passes; only a longer one is refused.
    if (s.codigo.size() > registerTable().length(kCode))
        return {tooLong(QStringLiteral("Código"), registerTable().length(kCode)), kCode};
    if (s.nome.isEmpty())
        return {kNoName, kName};
    if (s.nome.size() > registerTable().length(kName))
        return {tooLong(QStringLiteral("Serviço"), registerTable().length(kName)), kName};
    // Zero is accepted. check() calls this function before parsing the value, so this test serves
    // rows that arrive with their value already set.
    if (s.valor.isNegative())
        return {kBadValue, kValue};
    return {};
}

Field fieldOf(const QString& column)
{
    // An empty or unlisted column gives None, so no field is singled out.
    return column == kCode ? Field::Code : column == kName ? Field::Name : column == kValue ? Field::Value : Field::None;
}

SaveRules<Service> makeSaveRules()
{
    SaveRules<Service> rules;
    rules.code.takenMessage = [](const fb::Value&) { return kCodeTaken; };
    rules.refusal = refusalOf;
    return rules;
}

} // namespace

const SaveRules<Service>& saveRules()
{
    static const SaveRules<Service> rules = makeSaveRules();
    return rules;
}

Check check(const Entry& entry)
{
    Check c;
    // Normalised before testing: a code of spaces only is refused as empty, and outer spaces do
    // not count towards the length. " ab1 " becomes "AB1".
    c.row.codigo = entry.code.trimmed().toUpper();
    c.row.nome = entry.name.trimmed().toUpper();
    if (const auto [why, column] = refusalOf(c.row); !why.isEmpty())
        return {why, fieldOf(column), {}};
    // Parsed last, so a bad code or name is reported before a bad value. Each refusal returns an
    // empty row instead of a half-filled one.
    const std::optional<Currency> value = Currency::parse(entry.value.trimmed());
    if (!value || value->isNegative())
        return {kBadValue, Field::Value, {}};
    c.row.valor = *value;
    return c;
}

SaveResult save(fb::Connection& db, const std::optional<Service>& shown, const Entry& entry)
{
    // A refused entry returns here, before the database is touched.
    const Check c = check(entry);
    if (!c.refusal.isEmpty())
        return {c.refusal, c.field, {}};
    const Saved<Service> s = registerTable().save(db, shown, c.row, false, saveRules());
    if (!s.saved())
        return {s.refusal, fieldOf(s.column), {}};
    return {{}, Field::None, s.row};
}

bool remove(fb::Connection& db, qint64 id)
{
    bool removed = false;
    registerwait::write(db, [&](fb::Transaction& t) {
        // Reset inside the block, so that if the block is run again the answer belongs to the last
        // run.
        removed = false;
        // The row is read in the same transaction that deletes it; when it is no longer there,
        // nothing is deleted and the answer stays false.
        if (const std::optional<Service> stored = registerTable().byId(t, id)) {
            registerTable().remove(t, *stored);
            removed = true;
        }
    });
    return removed;
}

std::optional<Service> byId(fb::Connection& db, qint64 id)
{
    return registerTable().byId(db, id);
}

std::optional<Service> byCode(fb::Connection& db, const QString& code)
{
    // Normalised as check() does, so a code typed as " ab1 " finds the stored "AB1".
    return registerTable().byCode(db, code.trimmed().toUpper());
}

QString valueText(const Currency& value)
{
    return value.format(2);
}

StatementList statements()
{
    return registerTable().statements();
}

const statementregistry::Entry kStatements{"service price list", &statements};

} // namespace servicelist

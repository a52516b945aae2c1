#include "orders/ServicePriceList.h"

#include "platform/firebird/Connection.h"

namespace servicelist {

namespace {

const QString kOtherHolder =
    QStringLiteral("SELECT FIRST 1 ID FROM SERVICO WHERE CODIGO = :CODIGO AND ID <> :ID");

// The field limits keep typed texts within these; a longer text from
// elsewhere is refused rather than cut.
QString tooLong(const QString& caption, int length)
{
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(caption).arg(length);
}

} // namespace

const RegisterTable<Service>& registerTable()
{
    static const RegisterTable<Service> s(
        {QStringLiteral("service price list"), QStringLiteral("SERVICO"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("O servico %1 nao esta mais no cadastro.")},
        &Service::id,
        {column("CODIGO", &Service::codigo), column("NOME", &Service::nome), column("VALOR", &Service::valor)});
    return s;
}

Check check(const Entry& entry)
{
    Check c;
    c.row.codigo = entry.code.trimmed().toUpper();
    c.row.nome = entry.name.trimmed().toUpper();
    if (c.row.codigo.isEmpty())
        return {kNoCode, Field::Code, {}};
    if (c.row.codigo.size() > registerTable().length(QStringLiteral("CODIGO")))
        return {tooLong(QStringLiteral("Código"), registerTable().length(QStringLiteral("CODIGO"))), Field::Code, {}};
    if (c.row.nome.isEmpty())
        return {kNoName, Field::Name, {}};
    if (c.row.nome.size() > registerTable().length(QStringLiteral("NOME")))
        return {tooLong(QStringLiteral("Serviço"), registerTable().length(QStringLiteral("NOME"))), Field::Name, {}};
    const std::optional<Currency> value = Currency::parse(entry.value.trimmed());
    if (!value || value->isNegative())
        return {kBadValue, Field::Value, {}};
    c.row.valor = *value;
    return c;
}

SaveResult save(fb::Connection& db, qint64 id, const Entry& entry)
{
    const Check c = check(entry);
    if (!c.refusal.isEmpty())
        return {c.refusal, c.field, {}};
    Service row = c.row;
    bool taken = false;
    try {
        registerwait::write(db, [&](fb::Transaction& t) {
            row = c.row;
            taken = t.queryFirst(kOtherHolder, {{QStringLiteral("CODIGO"), row.codigo}, {QStringLiteral("ID"), id}})
                        .has_value();
            if (taken)
                return;
            if (id == 0) {
                registerTable().insert(t, row);
                return;
            }
            const std::optional<Service> stored = registerTable().byId(t, id);
            if (!stored)
                throw StaleRowError(QStringLiteral("O servico nao esta mais no cadastro."));
            row.id = id;
            registerTable().saveChanged(t, *stored, row);
        }, RegisterEngine::lockedMessage(row.codigo));
    } catch (const fb::Error& e) {
        // Another terminal stored a service under this code meanwhile.
        if (!e.isUniqueViolation())
            throw;
        taken = true;
    }
    if (taken)
        return {kCodeTaken, Field::Code, {}};
    return {{}, Field::None, row};
}

bool remove(fb::Connection& db, qint64 id)
{
    bool removed = false;
    registerwait::write(db, [&](fb::Transaction& t) {
        removed = false;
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
    return registerTable().byCode(db, code.trimmed().toUpper());
}

QString valueText(const Currency& value)
{
    return value.format(2);
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("service price list: code held by another"), kOtherHolder});
    return out;
}

const statementregistry::Entry kStatements{"service price list", &statements};

} // namespace servicelist

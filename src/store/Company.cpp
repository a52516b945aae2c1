/*
 * Reads and writes the single row of EMPRESA. Reading goes through one SELECT and companyOf,
 * whether on a connection or inside a transaction. Writing builds its statement from the parameter
 * names, updates the row or inserts it if there was none, and the connection overload then reads
 * it back before its transaction ends. The statements are also listed for the statement registry.
 */
#include "store/Company.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// companyOf looks the columns up by name, so a field added there needs its column here as well.
const QString kSelect = QStringLiteral(
    "SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, TELEFONE, CHAVE, CONFIGBALANCA, "
    "USARBALANCA, SCL1, SANGRIA, PONTOS, CORBORDA, CORFUNDO, CORTITULO, CORMENU FROM EMPRESA");
const QString kPointsRate = QStringLiteral("SELECT FIRST 1 PONTOS FROM EMPRESA");

// Keeps NULL apart from a stored 0, which a plain toInt would not let the caller tell.
std::optional<int> optionalInt(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toInt());
}

CompanyRow companyOf(const fb::Row& r)
{
    auto text = [&r](const char* name) { return r[QString::fromLatin1(name)].toString(); };
    CompanyRow c;
    c.empresa = text("EMPRESA");
    c.endereco = text("ENDERECO");
    c.cidade = text("CIDADE");
    c.estado = text("ESTADO");
    c.cnpj = text("CNPJ");
    c.iestadual = text("IESTADUAL");
    c.telefone = text("TELEFONE");
    c.chave = text("CHAVE");
    c.configBalanca = optionalInt(r[QStringLiteral("CONFIGBALANCA")]);
    c.usarBalanca = text("USARBALANCA");
    c.scl1 = optionalInt(r[QStringLiteral("SCL1")]);
    c.sangria = r[QStringLiteral("SANGRIA")].toCurrency();
    c.pontos = r[QStringLiteral("PONTOS")].isNull() ? 0.0 : r[QStringLiteral("PONTOS")].toDouble();
    c.corBorda = text("CORBORDA");
    c.corFundo = text("CORFUNDO");
    c.corTitulo = text("CORTITULO");
    c.corMenu = text("CORMENU");
    return c;
}

// One body serves both overloads of readCompany. Reading through the transaction is what lets
// saveCompany see its own changes before they are committed.
template <class Db>
std::optional<CompanyRow> readFrom(Db& db)
{
    const auto r = db.queryFirst(kSelect);
    return r ? std::optional(companyOf(*r)) : std::nullopt;
}

} // namespace

QString CompanyRow::text(const QString& column) const
{
    static const QHash<QString, QString CompanyRow::*> columns = {
        {QStringLiteral("EMPRESA"), &CompanyRow::empresa},     {QStringLiteral("ENDERECO"), &CompanyRow::endereco},
        {QStringLiteral("CIDADE"), &CompanyRow::cidade},       {QStringLiteral("ESTADO"), &CompanyRow::estado},
        {QStringLiteral("CNPJ"), &CompanyRow::cnpj},           {QStringLiteral("IESTADUAL"), &CompanyRow::iestadual},
        {QStringLiteral("TELEFONE"), &CompanyRow::telefone},   {QStringLiteral("CHAVE"), &CompanyRow::chave},
        {QStringLiteral("USARBALANCA"), &CompanyRow::usarBalanca},
    };
    // A name not in the table yields a null member pointer and so an empty text. Names must be in
    // capitals, and the colour columns are not among them.
    const auto member = columns.value(column);
    return member ? this->*member : QString();
}

std::optional<CompanyRow> readCompany(fb::Connection& db)
{
    return readFrom(db);
}

std::optional<CompanyRow> readCompany(fb::Transaction& t)
{
    return readFrom(t);
}

double companyPointsRate(fb::Transaction& t)
{
    const auto r = t.queryFirst(kPointsRate);
    return r && !r->at(0).isNull() ? r->at(0).toDouble() : 0.0;
}

void saveCompany(fb::Transaction& t, const fb::Params& columns)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    QStringList sets;
    QStringList names;
    QStringList values;
    for (const fb::Param& p : columns) {
        // The names become part of the SQL text, where no parameter can stand for a column, so
        // each must be a plain identifier in capitals. For SANGRIA and PONTOS the update sets
        // "SANGRIA = :SANGRIA, PONTOS = :PONTOS".
        if (!identifier.match(p.name).hasMatch())
            throw fb::Error(QStringLiteral("Coluna inválida da empresa: %1").arg(p.name));
        sets << QStringLiteral("%1 = :%1").arg(p.name);
        names << p.name;
        values << QLatin1Char(':') + p.name;
    }
    if (sets.isEmpty())
        return;
    // The update has no WHERE because the table holds one row; a count of 0 means that row does
    // not exist yet. The insert names only the given columns and leaves the others to the
    // database.
    if (t.execute(QStringLiteral("UPDATE EMPRESA SET ") + sets.join(QStringLiteral(", ")), columns) == 0)
        t.execute(QStringLiteral("INSERT INTO EMPRESA (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                  columns);
}

std::optional<CompanyRow> saveCompany(fb::Connection& db, const fb::Params& columns)
{
    std::optional<CompanyRow> written;
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            // With no columns given nothing is written, but the current row is still read and
            // returned.
            saveCompany(t, columns);
            written = readCompany(t);
        },
        registerwait::heldMessage(QStringLiteral("O cadastro da empresa")));
    return written;
}

namespace company {

StatementList statements()
{
    // A save writes the columns a window changed; one column stands for them all.
    return {
        {QStringLiteral("company: the row"), kSelect},
        {QStringLiteral("company: the points rate"), kPointsRate},
        {QStringLiteral("company: save a column"), QStringLiteral("UPDATE EMPRESA SET SANGRIA = :SANGRIA")},
    };
}

// Must stay below kSelect and kPointsRate: statics of one file are initialised from top to bottom,
// and statements() uses both.
const statementregistry::Entry kStatements{"company", &statements};

} // namespace company

/*
 * Holds the SQL of the CHEQUES table and the functions that list, insert, update, delete and total
 * cheques. Insert and update share one set of parameters, while list() reads the columns by
 * position. Unset optional fields are stored as NULL and come back unset, and amounts are rounded
 * to the cent on reading, writing and adding up. Update and single delete go through
 * registerwait::write with a message naming the cheque, and the statements are also put in a
 * registry under their names.
 */
#include "finance/Cheques.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <cmath>

namespace cheques {

namespace {

// list() reads these by position, from ID at 0 to TERMINAL at 13, so a column added or moved here
// has to be followed there.
const QString kColumns = QStringLiteral(
    "ID, BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, JUROS, CODCLI, FATURA, EMISSAO, CAIXA, TERMINAL");
const QString kInsert = QStringLiteral(
    "INSERT INTO CHEQUES (ID, BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, JUROS) "
    "VALUES (:ID, :BANCO, :CONTA, :CHEQUE, :NOMEEMITENTE, :VENCIMENTO, :BAIXA, :VALOR, :JUROS)");
// Sets the same eight columns the insert fills besides ID. Customer, invoice, issue date, till and
// terminal are not named, so an update leaves them as they are.
const QString kUpdate = QStringLiteral(
    "UPDATE CHEQUES SET BANCO = :BANCO, CONTA = :CONTA, CHEQUE = :CHEQUE, NOMEEMITENTE = :NOMEEMITENTE, "
    "VENCIMENTO = :VENCIMENTO, BAIXA = :BAIXA, VALOR = :VALOR, JUROS = :JUROS WHERE ID = :ID");
const QString kDelete = QStringLiteral("DELETE FROM CHEQUES WHERE ID = :ID");
const QString kNumberOf = QStringLiteral("SELECT CHEQUE FROM CHEQUES WHERE ID = :ID");
const QString kDeleteSettled = QStringLiteral("DELETE FROM CHEQUES WHERE BAIXA IS NOT NULL");

// Only fixed text goes into the statement; the value searched for is passed as the parameter
// :VALOR, which here has nothing to do with the column VALOR. The newest issue date comes first.
QString listStatement(Filter f)
{
    QString where;
    switch (f) {
    case Filter::Customer:
        where = QStringLiteral(" WHERE CODCLI = :VALOR");
        break;
    case Filter::Bank:
        where = QStringLiteral(" WHERE BANCO = :VALOR");
        break;
    case Filter::Number:
        where = QStringLiteral(" WHERE CHEQUE = :VALOR");
        break;
    case Filter::Settled:
        where = QStringLiteral(" WHERE BAIXA IS NOT NULL");
        break;
    case Filter::Open:
        where = QStringLiteral(" WHERE BAIXA IS NULL");
        break;
    case Filter::None:
        break;
    }
    return QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM CHEQUES") + where
           + QStringLiteral(" ORDER BY EMISSAO DESC");
}

template <class T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value();
}

std::optional<std::int64_t> wholeOrNull(const fb::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    // Floating columns: a whole number typed is read back whole.
    return std::int64_t(std::llround(v.toDouble()));
}

std::optional<int> intOrNull(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<QDate> dateOrNull(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<QDate>(v.toDate());
}

// Parameters for both kInsert and kUpdate, so a column added to one of them has to be considered
// for the other.
fb::Params typed(const Cheque& c)
{
    return {{QStringLiteral("ID"), c.id},
            {QStringLiteral("BANCO"), orNull(c.banco)},
            {QStringLiteral("CONTA"), orNull(c.conta)},
            {QStringLiteral("CHEQUE"), orNull(c.cheque)},
            {QStringLiteral("NOMEEMITENTE"), c.nomeEmitente.trimmed()},
            {QStringLiteral("VENCIMENTO"), orNull(c.vencimento)},
            {QStringLiteral("BAIXA"), orNull(c.baixa)},
            // The columns are floating: what is stored is the amount to the cent.
            {QStringLiteral("VALOR"), c.valor.roundedToCents()},
            {QStringLiteral("JUROS"), c.juros.roundedToCents()}};
}

} // namespace

// Has to agree with listStatement(): these are the three filters whose text contains :VALOR, and
// list() passes the parameter only for them.
bool needsValue(Filter f)
{
    return f == Filter::Customer || f == Filter::Bank || f == Filter::Number;
}

// Accepts a whole number with blanks around it: " 123 " gives 123, while "12a" and an empty text
// give nothing.
std::optional<std::int64_t> filterValue(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

std::vector<Cheque> list(fb::Connection& main, Filter filter, std::optional<std::int64_t> value)
{
    std::vector<Cheque> out;
    // A filter that needs a value but gets none searches for 0, so it does not turn into a list of
    // all cheques.
    const fb::Rows rows = needsValue(filter)
                              ? main.query(listStatement(filter), {{QStringLiteral("VALOR"), fb::Value(value.value_or(0))}})
                              : main.query(listStatement(filter));
    for (const fb::Row& r : rows) {
        Cheque c;
        c.id = r.at(0).toLongLong();
        c.banco = wholeOrNull(r.at(1));
        c.conta = wholeOrNull(r.at(2));
        c.cheque = wholeOrNull(r.at(3));
        c.nomeEmitente = r.at(4).toString().trimmed();
        c.vencimento = dateOrNull(r.at(5));
        c.baixa = dateOrNull(r.at(6));
        c.valor = r.at(7).toCurrency().roundedToCents();
        c.juros = r.at(8).toCurrency().roundedToCents();
        c.codcli = intOrNull(r.at(9));
        c.fatura = r.at(10).toString().trimmed();
        c.emissao = dateOrNull(r.at(11));
        c.caixa = intOrNull(r.at(12));
        c.terminal = intOrNull(r.at(13));
        out.push_back(std::move(c));
    }
    return out;
}

namespace {

QString heldMessage(const std::optional<std::int64_t>& number)
{
    return registerwait::heldMessage(number ? QStringLiteral("O cheque %1").arg(*number) : QStringLiteral("O cheque"));
}

} // namespace

std::int64_t insert(fb::Connection& main, const Cheque& c)
{
    std::int64_t id = 0;
    main.inTransaction([&](fb::Transaction& t) {
        // The id in the cheque passed in is ignored; a copy gets the next one from the sequence,
        // inside the same transaction as the insert, and that id is returned.
        Cheque fresh = c;
        fresh.id = t.nextValue(QStringLiteral("CHEQUES"));
        t.execute(kInsert, typed(fresh));
        id = fresh.id;
    });
    return id;
}

bool update(fb::Connection& main, const Cheque& c)
{
    int touched = 0;
    registerwait::write(
        main, [&](fb::Transaction& t) { touched = t.execute(kUpdate, typed(c)); }, heldMessage(c.cheque));
    // False means no row has this id any more, as when the cheque was deleted in the meantime.
    return touched == 1;
}

int remove(fb::Connection& main, std::int64_t id)
{
    int touched = 0;
    // The caller gives only an id, so the message has to look up the cheque number. It is passed
    // as a function, so that query runs only if registerwait::write asks for the text. If the row
    // is gone or has no number, the message speaks of the cheque without one.
    registerwait::write(
        main, [&](fb::Transaction& t) { touched = t.execute(kDelete, {{QStringLiteral("ID"), id}}); },
        [&] {
            const auto row = main.queryFirst(kNumberOf, {{QStringLiteral("ID"), id}});
            return heldMessage(row && !row->at(0).isNull() ? std::optional(row->at(0).toLongLong()) : std::nullopt);
        });
    return touched;
}

int removeSettled(fb::Connection& main)
{
    return main.execute(kDeleteSettled);
}

Totals totals(const std::vector<Cheque>& rows)
{
    Totals t;
    for (const Cheque& c : rows) {
        // Rounds before adding, so the total matches the amounts as listed: 10.004 twice gives
        // 20.00, where rounding the sum would give 20.01.
        t.valor += c.valor.roundedToCents();
        t.juros += c.juros.roundedToCents();
    }
    return t;
}

StatementList statements()
{
    StatementList out;
    // A new filter needs a row here as well, or its statement will be absent from the registry.
    const std::pair<Filter, const char*> filters[] = {
        {Filter::Customer, "cheques: by customer"}, {Filter::Bank, "cheques: by bank"},
        {Filter::Number, "cheques: by number"},     {Filter::Settled, "cheques: settled"},
        {Filter::Open, "cheques: open"},            {Filter::None, "cheques: every cheque"}};
    for (const auto& [f, name] : filters)
        out.push_back({QString::fromLatin1(name), listStatement(f)});
    out.push_back({QStringLiteral("cheques: insert"), kInsert});
    out.push_back({QStringLiteral("cheques: update"), kUpdate});
    out.push_back({QStringLiteral("cheques: delete"), kDelete});
    out.push_back({QStringLiteral("cheques: number of a cheque"), kNumberOf});
    out.push_back({QStringLiteral("cheques: delete settled"), kDeleteSettled});
    return out;
}

// Stays below the SQL constants: objects in one source file are initialised from top to bottom, so
// the texts exist before this entry is made.
const statementregistry::Entry kStatements{"cheques", &statements};

} // namespace cheques

/*
 * Holds the rules of the customer and supplier registers, which share one code path and differ by
 * their Kind: table, noun, fields and read-only columns. registerTable() turns a Kind into the
 * column mapping that reads, compares and writes a Record. save() gives that table's save a
 * prepare step, which runs check() inside the save's own transaction and replaces the row with its
 * normalised form. Refusals come back as a message, with the column at fault when saving, while
 * store failures travel as exceptions.
 */
#include "registers/PartyRegister.h"

#include "kit/FieldRules.h"
#include "platform/firebird/Connection.h"
#include "store/Receivables.h"
#include "store/RegisterKit.h"

#include <algorithm>

namespace partyregister {

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kCnpj = QStringLiteral("CNPJ");

FieldDef f(const char* caption, const char* column, FieldKind kind = FieldKind::Upper, const char* hint = "")
{
    return {QString::fromUtf8(caption), QString::fromLatin1(column), kind, QString::fromUtf8(hint)};
}

// A value as the register keeps it, whatever shape the engine read it in, so
// that a value read and the same value typed compare equal.
fb::Value normalised(FieldKind kind, const fb::Value& v)
{
    // Empty money becomes zero, so a blank limit and a typed 0 compare equal. An empty date stays
    // NULL, which the date tests in check() rely on.
    switch (kind) {
    case FieldKind::Money:
        return v.isNull() ? fb::Value(Currency()) : fb::Value(v.toCurrency());
    case FieldKind::Date:
        return v.isNull() ? fb::Value::null() : fb::Value(v.toDate());
    default:
        return fb::Value(v.toString());
    }
}

struct Statements {
    QString cnpjTaken;
};

// The table name is put in as text because SQL takes no parameter there; the values stay
// parameters. NULLIF turns a blank CNPJ into NULL, which equals nothing, so rows without a number
// never match. The ID test leaves out the record being edited.
Statements statementsFor(const Kind& kind)
{
    return {// The same expression as the unique index, so the look-up is an indexed equality.
            QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE NULLIF(UPPER(TRIM(CNPJ)), '') = :VALOR AND ID <> :ID")
                .arg(kind.table)};
}

} // namespace

// Each party has one table, built on the first call from the kind given then and kept until the
// program ends. Later calls look only at kind.party, so a second Kind with the same party would
// get the first one's columns.
const RegisterTable<Record>& registerTable(const Kind& kind)
{
    const auto make = [](const Kind& k, const char* name, const char* stale) {
        std::vector<RegisterColumn<Record>> columns;
        const auto add = [&columns](const QString& column, FieldKind fk, bool written) {
            // The lambdas copy the column name because they outlive both the loop and the Kind
            // reference they were built from.
            columns.push_back({column, [column](const Record& r) { return r.values.value(column); },
                               [column, fk](Record& r, const fb::Value& v) { r.values[column] = normalised(fk, v); },
                               written});
        };
        // The code is kept as an integer, unlike the other columns. A NULL becomes 0, which
        // check() and save() refuse as below 1.
        columns.push_back({kCodigo, [](const Record& r) { return fb::Value(r.code()); },
                           [](Record& r, const fb::Value& v) {
                               r.values[kCodigo] = v.isNull() ? fb::Value(0) : fb::Value(v.toInt());
                           },
                           true});
        for (const FieldDef& d : k.fields)
            add(d.column, d.kind, true);
        // The registration date is no form field, yet it has to be read and written with the row,
        // so it is added here.
        if (k.party == Party::Customer)
            add(QStringLiteral("CADASTRO"), FieldKind::Date, true);
        // These columns are loaded for display but marked as not written, so a save does not send
        // them back.
        for (const QString& c : k.shown)
            add(c, FieldKind::Upper, false);
        return RegisterTable<Record>({QString::fromLatin1(name), k.table, kCodigo, {kCodigo, QStringLiteral("NOME")},
                                      {{kCodigo}}, QString::fromUtf8(stale)},
                                     &Record::id, std::move(columns));
    };
    if (kind.party == Party::Customer) {
        static const RegisterTable<Record> s = make(kind, "customer register", "O cliente %1 não está mais no cadastro.");
        return s;
    }
    static const RegisterTable<Record> s = make(kind, "supplier register", "O fornecedor %1 não está mais no cadastro.");
    return s;
}

namespace {

// Matches the UPPER(TRIM()) of the look-up, so " 12ab " is compared and stored as "12AB".
QString normalisedCnpj(const QString& cnpj)
{
    return cnpj.trimmed().toUpper();
}

} // namespace

// The static is built on first use, which lets start-up code in other units call this in any
// order. It lives until the program ends, so callers may keep a pointer to it. NASC and TIPOFISJUR
// exist only in this kind.
const Kind& customers()
{
    static const Kind k{
        Party::Customer,
        QStringLiteral("CLIENTES"),
        QStringLiteral("cliente"),
        {
            f("Razão Social", "NOME"),
            f("Nome fantasia", "FANTASIA"),
            f("Endereço", "ENDERECO"),
            f("Bairro", "BAIRRO"),
            f("Cidade", "CIDADE"),
            f("Estado", "ESTADO"),
            f("CEP", "CEP"),
            f("Telefone", "FONE"),
            f("Internet/Site", "INTERNET", FieldKind::Lower),
            f("Fax/Celular", "FAX"),
            f("E-mail", "EMAIL", FieldKind::Lower),
            f("Limite Crédido ('0'  p/ilimitado)", "LIMITE", FieldKind::Money),
            f("Contato", "CONTATO"),
            f("CPF/CNPJ", "CNPJ", FieldKind::Upper, "CPF/CNPJ único no cadastro de clientes"),
            f("RG/Ins.Estadual", "ESTADUAL"),
            f("Fundação/Nascimento", "NASC", FieldKind::Date),
            f("Bloqueado (S/N)", "BLOQUEADO"),
            f("Pessoa [F] Fisica [J] Juridica", "TIPOFISJUR", FieldKind::Upper,
              "F para pessoa física ou J para pessoa jurídica"),
            f("Observação", "MEMO", FieldKind::Memo),
        },
        {QStringLiteral("PONTOS")},
    };
    return k;
}

// Has no person type and no birth date, so the type test in check() is limited to customers and
// the NASC test finds no value here.
const Kind& suppliers()
{
    static const Kind k{
        Party::Supplier,
        QStringLiteral("FORNECEDOR"),
        QStringLiteral("fornecedor"),
        {
            f("Fornecedor", "NOME"),
            f("Endereço", "ENDERECO"),
            f("Cidade", "CIDADE"),
            f("Estado", "ESTADO"),
            f("CEP", "CEP"),
            f("CPF / CNPJ", "CNPJ", FieldKind::Upper, "CPF/CNPJ único no cadastro de fornecedores"),
            f("Inscrição estadual / RG", "ESTADUAL"),
            f("Telefone", "FONE"),
            f("Fax", "FAX"),
            f("Email", "EMAIL", FieldKind::Lower),
            f("homepage", "PAGINA", FieldKind::Lower),
            f("Contato", "CONTATO"),
        },
        {QStringLiteral("OPERADOR")},
    };
    return k;
}

Record fresh(const Kind& kind, int code, const QDate& today)
{
    Record r;
    // Every column present and empty, so an untouched field compares equal.
    for (const auto& c : registerTable(kind).columns())
        c.set(r, fb::Value::null());
    // Has to follow the loop, whose setter has just turned the NULL code into 0.
    r.values[kCodigo] = code;
    if (kind.party == Party::Customer) {
        r.values[QStringLiteral("TIPOFISJUR")] = QStringLiteral("F");
        r.values[QStringLiteral("BLOQUEADO")] = QStringLiteral("N");
        r.values[QStringLiteral("CADASTRO")] = today;
    }
    return r;
}

std::optional<Record> byCode(fb::Connection& db, const Kind& kind, int code)
{
    return registerTable(kind).byCode(db, code);
}

int nextCode(fb::Connection& db, const Kind& kind)
{
    return registerTable(kind).engine().nextCode(db);
}

// Runs in the caller's transaction, so that save() can ask within the transaction that writes the
// row.
bool cnpjTaken(fb::Transaction& t, const Kind& kind, const QString& cnpj, qint64 ownId)
{
    const QString v = normalisedCnpj(cnpj);
    // A blank number is never taken, since many parties may have none. One longer than the column
    // cannot be stored in any row, so the query is spared; false then means "not in use", not
    // "acceptable".
    if (v.isEmpty() || !fieldrules::fitsLength(v, registerTable(kind).length(kCnpj)))
        return false;
    return t.queryFirst(statementsFor(kind).cnpjTaken, {{QStringLiteral("VALOR"), v}, {QStringLiteral("ID"), ownId}})
        .has_value();
}

bool cnpjTaken(fb::Connection& db, const Kind& kind, const QString& cnpj, qint64 ownId)
{
    // The answer holds only for the moment of the query: another terminal may store the number
    // right after. That is why save() asks again.
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const bool taken = cnpjTaken(t, kind, cnpj, ownId);
    t.commit();
    return taken;
}

QString codeOfAnother(const Kind& kind, int code)
{
    return QStringLiteral("O código %1 já pertence a outro %2.").arg(code).arg(kind.noun);
}

QString cnpjOfAnother(const Kind& kind)
{
    return QStringLiteral("Este CPF/CNPJ já pertence a outro %1.").arg(kind.noun);
}

QString saveFailure(const Kind& kind, const QString& error)
{
    // The error text is appended after arg() has run, so a "%1" inside it stays as it is.
    return QStringLiteral("Não foi possível salvar o %1:\r\n").arg(kind.noun) + error;
}

QString deleteFailure(const Kind& kind, const QString& error)
{
    return QStringLiteral("Não foi possível excluir o %1:\r\n").arg(kind.noun) + error;
}

QString deleteQuestion(const Kind& kind, int code, const QString& name)
{
    // The name is filled in last, so no later arg() can mistake a "%2" inside it for a place to
    // fill.
    return QStringLiteral("Excluir o %1 %2 - %3?").arg(kind.noun).arg(code).arg(name.trimmed());
}

QString discardQuestion(const Kind& kind)
{
    return QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outro %1?")
        .arg(kind.noun);
}

QString notFoundQuestion(const Kind& kind, int code)
{
    return QStringLiteral("O %1 de código %2 não existe.\r\nDeseja cadastrá-lo agora?").arg(kind.noun).arg(code);
}

// Reaches the store only through the two look-ups. The tests run in a fixed order and the first
// failure wins, so a row with neither code nor name is told about the code. Normalised values are
// written to the result only after every test has passed; a refused result still carries the row
// as given.
Checked check(const Kind& kind, const Record& row, const Lookups& lookups, const QDate& today)
{
    const bool customer = kind.party == Party::Customer;
    Checked out{{}, {}, row};
    Record& s = out.stored;
    const auto refuse = [&out](const QString& message, const char* column) {
        out.refusal = message;
        out.field = QString::fromLatin1(column);
        return out;
    };
    if (row.code() < 1)
        return refuse(QStringLiteral("Informe um código válido para o %1.").arg(kind.noun), "CODIGO");
    // Trimmed before the test, so a name of blanks counts as empty; " maria " is stored as
    // "MARIA".
    const QString name = row.text(QStringLiteral("NOME")).trimmed().toUpper();
    if (name.isEmpty())
        return refuse(QStringLiteral("Informe o nome do %1.").arg(kind.noun), "NOME");
    const QString type = row.text(QStringLiteral("TIPOFISJUR")).trimmed().toUpper();
    if (customer && type != QLatin1String("F") && type != QLatin1String("J"))
        return refuse(kPersonType, "TIPOFISJUR");
    // The row's own id goes along so that the look-up can leave that row out.
    if (lookups.codeTaken(row.code(), row.id))
        return refuse(codeOfAnother(kind, row.code()), "CODIGO");
    // "150385" reads as 2085 (two-digit years are this century's); a birth or
    // foundation yet to come is a year mistyped, never a date to keep.
    if (const fb::Value born = row.values.value(QStringLiteral("NASC")); !born.isNull() && born.toDate() > today)
        return refuse(QStringLiteral("A data de Fundação/Nascimento não pode ser posterior a hoje."), "NASC");
    const QString cnpj = normalisedCnpj(row.text(kCnpj));
    if (!cnpj.isEmpty() && lookups.cnpjTaken(cnpj, row.id))
        return refuse(cnpjOfAnother(kind), "CNPJ");
    s.values[QStringLiteral("NOME")] = name;
    s.values[kCnpj] = cnpj;
    if (customer) {
        s.values[QStringLiteral("TIPOFISJUR")] = type;
        // Filled only when missing: a customer registered years ago keeps that date, and one
        // stored without a date gets today's at the next save.
        if (s.values.value(QStringLiteral("CADASTRO")).isNull())
            s.values[QStringLiteral("CADASTRO")] = today;
    } else {
        s.values[QStringLiteral("EMAIL")] = row.text(QStringLiteral("EMAIL")).trimmed().toLower();
    }
    return out;
}

// Inserts or updates one record. The lambdas capture arguments and locals by reference, which
// holds because the rules are used only during this call.
SaveResult save(fb::Connection& db, const Kind& kind, const Record& before, const Record& after, CodeOrigin origin,
                const QDate& today)
{
    SaveRules<Record> rules;
    rules.code.takenMessage = [&kind](const fb::Value& code) { return codeOfAnother(kind, code.toInt()); };
    // The code is the kit's to check; the rest of the register's rules read the store in the save's transaction.
    rules.prepare = [&](fb::Transaction& t, Record& row) -> std::pair<QString, QString> {
        const Lookups lookups{[](int, qint64) { return false; },
                              [&](const QString& cnpj, qint64 id) { return cnpjTaken(t, kind, cnpj, id); }};
        Checked c = check(kind, row, lookups, today);
        if (!c.ok())
            return {c.refusal, c.field};
        // From here on the normalised row is the one to be stored; a refusal returns earlier and
        // leaves the row untouched.
        row = c.stored;
        return {};
    };
    // Another terminal stored the same CPF/CNPJ between the check and the write.
    rules.uniqueRefusal = [&kind](const fb::Error& e) -> std::optional<std::pair<QString, QString>> {
        // The clash is recognised by the column's name in the engine's message, so that text must
        // keep containing "CNPJ". Any other unique violation gets no wording here.
        if (e.message().contains(kCnpj))
            return std::pair{cnpjOfAnother(kind), kCnpj};
        return std::nullopt;
    };
    // Tested ahead of the table's save, so a code below 1 is refused before any transaction work.
    if (after.code() < 1)
        return {QStringLiteral("Informe um código válido para o %1.").arg(kind.noun), kCodigo, {}};
    // The earlier record's id decides: 0 means there is no stored version to compare with, so the
    // row is new.
    const std::optional<Record> stored = before.id != 0 ? std::optional(before) : std::nullopt;
    // A code counts as proposed only for a record without an id. With a stored one, the flag is
    // false whatever origin says.
    const Saved<Record> s =
        registerTable(kind).save(db, stored, after, origin == CodeOrigin::Proposed && after.id == 0, rules);
    // A refused save returns an empty record, so callers must test the refusal before using the
    // stored row.
    return {s.refusal, s.column, s.saved() ? s.row : Record{}};
}

// Returns the refusal, or an empty string once the row is deleted. The test on customer 1 is made
// here too, so it also holds for callers that do not go through the form.
QString remove(fb::Connection& db, const Kind& kind, const Record& row)
{
    if (kind.party == Party::Customer && row.code() == 1)
        return kWalkInCustomer;
    registerTable(kind).remove(db, row);
    return {};
}

Currency balance(fb::Connection& db, int customerCode)
{
    return receivables::accountBalance(db, customerCode);
}

StatementList statements()
{
    StatementList out;
    // Each register adds its table's own statements and then the CPF/CNPJ look-up, named after the
    // table: "clientes register: CPF/CNPJ in use".
    for (const Kind* k : {&customers(), &suppliers()}) {
        const StatementList kit = registerTable(*k).statements();
        out.insert(out.end(), kit.begin(), kit.end());
        const Statements s = statementsFor(*k);
        const QString n = k->table.toLower();
        out.push_back({n + QStringLiteral(" register: CPF/CNPJ in use"), s.cnpjTaken});
    }
    return out;
}

// Initialised at start-up after the constants at the top of this unit, which statements() needs
// for building the tables.
const statementregistry::Entry kStatements{"party registers", &statements};

} // namespace partyregister

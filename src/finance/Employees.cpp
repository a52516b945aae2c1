/*
 * Keeps the employee register and tells where an employee's code is still in use. Reading by code,
 * saving and removing go through the one table description in registerTable(), while the usage
 * counts and the list by code have SQL of their own. The register window works with generic
 * records, so recordOf() and employeeOf() translate both ways and saveRecord() joins them to the
 * common saving path in saved(). That path cleans the texts first and then applies the rules of
 * makeSaveRules().
 */
#include "finance/Employees.h"

#include "platform/firebird/Connection.h"

#include <QStringList>

namespace employees {

namespace {

// Serves as the column name, the key of a record's value and the parameter name, so the :CODIGO in
// the statements below must match it.
const QString kCode = QStringLiteral("CODIGO");
// Employees without a code are left out; the ID settles the order should two share one.
const QString kByCode = QStringLiteral("SELECT ID, CODIGO, NOME FROM VENDEDOR WHERE CODIGO IS NOT NULL ORDER BY CODIGO, ID");
// Through the expression index on the seller.
const QString kSales = QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE COALESCE(VENDEDOR, 0) = :CODIGO");
// The column is VEDEDOR here, unlike VENDEDOR in FATURA.
const QString kCustomers = QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE VEDEDOR = :CODIGO");
// Technicians are kept as decimal text without leading zeros.
const QString kServiceOrders = QStringLiteral("SELECT COUNT(*) FROM ORDSERVICO WHERE TECNICO = :TECNICO");
const QString kAdvances = QStringLiteral("SELECT COUNT(*) FROM VALES WHERE CODIGO = :CODIGO");

// The text columns, as the register keeps them: trimmed and upper-cased.
struct TextField {
    QString column;
    QString Employee::*member;
};
// Drives the cleaning in saved() and both translations to and from a record. A new text column has
// to be added here and in registerTable(): missing here, it would be neither cleaned nor carried
// to the window.
const TextField kTexts[] = {{QStringLiteral("NOME"), &Employee::nome},         {QStringLiteral("ENDERECO"), &Employee::endereco},
                            {QStringLiteral("CIDADE"), &Employee::cidade},     {QStringLiteral("ESTADO"), &Employee::estado},
                            {QStringLiteral("CEP"), &Employee::cep},           {QStringLiteral("CNPJ"), &Employee::cnpj},
                            {QStringLiteral("ESTADUAL"), &Employee::estadual}, {QStringLiteral("FONE"), &Employee::fone}};

// The words come in as UTF-8 because some have accents, as in "ordem de serviço".
QString plural(int n, const char* one, const char* many)
{
    return n == 1 ? QStringLiteral("1 ") + QString::fromUtf8(one)
                  : QString::number(n) + u' ' + QString::fromUtf8(many);
}

} // namespace

const RegisterTable<Employee>& registerTable()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const RegisterTable<Employee> s(
        {QStringLiteral("employees"), QStringLiteral("VENDEDOR"), kCode, {kCode, QStringLiteral("NOME"),
                                                                          QStringLiteral("CIDADE"), QStringLiteral("ESTADO")},
         {{kCode}}, QStringLiteral("O funcionário %1 não está mais no cadastro.")},
        &Employee::id,
        {column("CODIGO", &Employee::codigo), column("NOME", &Employee::nome), column("ENDERECO", &Employee::endereco),
         column("CIDADE", &Employee::cidade), column("ESTADO", &Employee::estado), column("CEP", &Employee::cep),
         column("CNPJ", &Employee::cnpj), column("ESTADUAL", &Employee::estadual), column("FONE", &Employee::fone)});
    return s;
}

QString codeTakenMessage(int code)
{
    // Pads the code to two digits: 7 is shown as "07".
    return QStringLiteral("O código %1 já pertence a outro funcionário.").arg(code, 2, 10, QLatin1Char('0'));
}

int nextCode(fb::Connection& db)
{
    return registerTable().engine().nextCode(db);
}

std::optional<Employee> byCode(fb::Connection& db, int code)
{
    return registerTable().byCode(db, code);
}

// Fills only the id, code and name. The other fields stay empty, so these records are fit for
// choosing an employee, not for editing and saving one.
std::vector<Employee> byCodeOrder(fb::Connection& db)
{
    std::vector<Employee> out;
    for (const fb::Row& r : db.query(kByCode)) {
        Employee e;
        e.id = r.at(0).toLongLong();
        e.codigo = r.at(1).toInt();
        e.nome = r.at(2).toString().trimmed();
        out.push_back(e);
    }
    return out;
}

Usage usage(fb::Connection& db, int code)
{
    const fb::Params byCodeParam{{kCode, code}};
    Usage u;
    // A COUNT(*) without grouping returns one row even when nothing matches, which the direct use
    // of the first row relies on here and below.
    u.sales = db.queryFirst(kSales, byCodeParam)->at(0).toInt();
    u.customers = db.queryFirst(kCustomers, byCodeParam)->at(0).toInt();
    // The technician is compared as text, so code 7 must be sent as "7"; a padded "07" would find
    // nothing.
    u.serviceOrders = db.queryFirst(kServiceOrders, {{QStringLiteral("TECNICO"), QString::number(code)}})->at(0).toInt();
    u.advances = db.queryFirst(kAdvances, byCodeParam)->at(0).toInt();
    return u;
}

QString deleteQuestion(const Usage& u)
{
    QString q = QStringLiteral("Deseja Excluir Este Cliente ?");
    // With no use left the list below would be empty, and takeLast() needs at least one entry;
    // any() ensures that, as a sum above zero means some count is above zero.
    if (!u.any())
        return q;
    QStringList uses;
    if (u.sales > 0)
        uses << plural(u.sales, "venda", "vendas");
    if (u.customers > 0)
        uses << plural(u.customers, "cliente", "clientes");
    if (u.serviceOrders > 0)
        uses << plural(u.serviceOrders, "ordem de serviço", "ordens de serviço");
    if (u.advances > 0)
        uses << plural(u.advances, "vale", "vales");
    // The last entry is taken off to be joined with " e ", the others with commas: "3 vendas, 1
    // cliente e 2 vales". A single entry stands alone.
    const QString last = uses.takeLast();
    const QString list = uses.isEmpty() ? last : uses.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
    return q + QStringLiteral("\r\nO código ainda consta em ") + list + u'.';
}

namespace {

SaveRules<Employee> makeSaveRules()
{
    SaveRules<Employee> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return codeTakenMessage(code.toInt()); };
    // Returns the message and the column it concerns; an empty pair lets the employee through. The
    // code is checked before the name, so with both wrong the code is reported.
    rules.refusal = [](const Employee& e) -> std::pair<QString, QString> {
        if (e.codigo <= 0)
            return {kCodeRefused, kCode};
        if (e.nome.isEmpty())
            return {kNameMissing, QStringLiteral("NOME")};
        return {};
    };
    return rules;
}

const SaveRules<Employee>& saveRules()
{
    static const SaveRules<Employee> rules = makeSaveRules();
    return rules;
}

Saved<Employee> saved(fb::Connection& db, const std::optional<Employee>& stored, Employee e, bool proposedCode)
{
    // Must run before the save, whose name rule tests for an empty text: a name of blanks only
    // becomes empty here and is refused. The parameter is a copy, so the caller's employee stays
    // as it was.
    for (const TextField& f : kTexts)
        e.*f.member = (e.*f.member).trimmed().toUpper();
    return registerTable().save(db, stored, e, proposedCode, saveRules());
}

} // namespace

SaveResult save(fb::Connection& db, const std::optional<Employee>& stored, Employee e, bool proposedCode)
{
    const Saved<Employee> s = saved(db, stored, std::move(e), proposedCode);
    return {s.refusal, s.row};
}

void remove(fb::Connection& db, const Employee& employee)
{
    registerTable().remove(db, employee);
}

registerwindow::Record recordOf(const Employee& e)
{
    registerwindow::Record r{e.id, {{kCode, e.codigo}}};
    for (const TextField& f : kTexts)
        r.values.insert(f.column, (e.*f.member).trimmed());
    return r;
}

// The reverse of recordOf(), using the same column table, so the id, the code and the texts
// survive the way there and back.
Employee employeeOf(const registerwindow::Record& r)
{
    Employee e;
    e.id = r.id;
    e.codigo = r.number(kCode);
    for (const TextField& f : kTexts)
        e.*f.member = r.text(f.column);
    return e;
}

registerwindow::SaveResult saveRecord(fb::Connection& db, const registerwindow::Record& before,
                                      const registerwindow::Record& after, registerwindow::CodeOrigin origin)
{
    std::optional<Employee> stored;
    // An id of 0 marks a record not yet inserted; `stored` then stays empty and the save is an
    // insert.
    if (before.id != 0)
        stored = employeeOf(before);
    const Saved<Employee> s = saved(db, stored, employeeOf(after), origin == registerwindow::CodeOrigin::Proposed);
    // Hands back the row from the save and not the one typed, together with the column a refusal
    // concerns.
    return {s.refusal, s.column, recordOf(s.row)};
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("employees: every employee by code"), kByCode});
    out.push_back({QStringLiteral("employees: sales of a seller"), kSales});
    out.push_back({QStringLiteral("employees: customers of a seller"), kCustomers});
    out.push_back({QStringLiteral("employees: service orders of a technician"), kServiceOrders});
    out.push_back({QStringLiteral("employees: advances of an employee"), kAdvances});
    return out;
}

// Placed after the SQL constants that statements() reads, since the objects of a file are
// initialised from top to bottom.
const statementregistry::Entry kStatements{"employees", &statements};

} // namespace employees

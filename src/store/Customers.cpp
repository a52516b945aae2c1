/*
 * Looks customers up in CLIENTES by code, lists and renames them, and builds the statements of the
 * customer search. The lookups run their query at once and answer nothing when there is no such
 * customer, while the search functions only return SQL with its parameters for the caller to run.
 * Every statement is also listed by statements() for the registry, so a new one belongs there too.
 */
#include "store/Customers.h"

#include "platform/firebird/Connection.h"
#include "store/ColumnRules.h"
#include "store/RegisterKit.h"
#include "store/RowRename.h"

#include <QStringList>

namespace customers {

namespace {

const QString kCustomer = QStringLiteral("SELECT FIRST 1 CODIGO, NOME, LIMITE FROM CLIENTES WHERE CODIGO = :C");
const QString kFirst = QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM CLIENTES ORDER BY CODIGO");
const QString kCreditCustomer =
    QStringLiteral("SELECT FIRST 1 CODIGO, NOME, BLOQUEADO, LIMITE FROM CLIENTES WHERE CODIGO = :CODIGO");
// Sorted by code but carrying the ID, because the rename below finds its row by ID.
const QString kNames = QStringLiteral("SELECT ID, NOME FROM CLIENTES ORDER BY CODIGO");
const QString kRename = QStringLiteral("UPDATE CLIENTES SET NOME = :NOME WHERE ID = :ID");
const QString kCodeOfId = QStringLiteral("SELECT FIRST 1 CODIGO FROM CLIENTES WHERE ID = :ID");

const QString kSearchColumns = QStringLiteral("CODIGO, NOME, ENDERECO, FONE, CNPJ");
// The search choices "Nome", "Endereço", "Telefone".
const QStringList kSearchedColumns = {QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("FONE")};

// Relies on the column order code, name, limit. kFirst selects no limit, so the size check leaves
// the field at its default there. A row whose code is NULL counts as no customer.
std::optional<Customer> customerOf(const std::optional<fb::Row>& row)
{
    if (!row || row->at(0).isNull())
        return std::nullopt;
    Customer c;
    c.code = QString::number(row->at(0).toLongLong());
    c.name = row->at(1).toString();
    if (row->size() > 2)
        c.limit = row->at(2).toCurrency();
    return c;
}

} // namespace

std::optional<Customer> find(fb::Connection& main, int code)
{
    return customerOf(main.queryFirst(kCustomer, {{QStringLiteral("C"), code}}));
}

std::optional<Customer> first(fb::Connection& main)
{
    return customerOf(main.queryFirst(kFirst, {}));
}

std::optional<CreditCustomer> findForCredit(fb::Connection& main, int code)
{
    const auto row = main.queryFirst(kCreditCustomer, {{QStringLiteral("CODIGO"), code}});
    if (!row)
        return std::nullopt;
    // Blocked means exactly "S" once the blanks around it are trimmed; another value leaves the
    // customer free to buy on credit.
    return CreditCustomer{row->at(0).toString(), row->at(1).toString(),
                          row->at(2).toString().trimmed() == QLatin1String("S"), row->at(3).toCurrency()};
}

std::vector<NamedRow> names(fb::Connection& main)
{
    std::vector<NamedRow> out;
    for (const fb::Row& r : main.query(kNames))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString()});
    return out;
}

void rename(fb::Connection& main, std::int64_t id, const QString& name)
{
    // The second statement fetches the code belonging to the ID, since the caller passes only the
    // ID.
    renameRow(main, kRename, kCodeOfId, id, name, QStringLiteral("O cliente"));
}

SearchStatement searchFirstPage()
{
    return {QStringLiteral("SELECT FIRST 78 %1 FROM CLIENTES ORDER BY NOME").arg(kSearchColumns), {}, {}};
}

SearchStatement search(int choice, const QString& text)
{
    // A choice outside the list falls back to the name, and searchedLength does the same, so the
    // length offered always belongs to the column searched.
    const QString column = kSearchedColumns.value(choice, QStringLiteral("NOME"));
    // A text longer than the column cannot occur in it, so the search is answered without binding
    // a value the engine would refuse.
    if (!fieldrules::fitsColumn(text, QStringLiteral("CLIENTES"), column))
        return searchFindingNothing();
    // The column name comes from the fixed list above and goes into the SQL itself; what the user
    // typed travels only as the parameter P. At most 78 rows come back, as on the first page.
    return {QStringLiteral("SELECT FIRST 78 %1 FROM CLIENTES WHERE %2 ORDER BY %3")
                .arg(kSearchColumns, containsCondition(column), column),
            {{QStringLiteral("P"), containsPattern(text)}},
            {}};
}

int searchedLength(int choice)
{
    return columnShape(QStringLiteral("CLIENTES"), kSearchedColumns.value(choice, QStringLiteral("NOME"))).length;
}

StatementList statements()
{
    StatementList out = {
        {QStringLiteral("customer by code"), kCustomer},
        {QStringLiteral("credit customer by code"), kCreditCustomer},
        {QStringLiteral("first customer"), kFirst},
        {QStringLiteral("names of CLIENTES by code"), kNames},
        {QStringLiteral("rename a row of CLIENTES"), kRename},
        {QStringLiteral("code of a row of CLIENTES"), kCodeOfId},
        {QStringLiteral("customer search: first page"), searchFirstPage().sql},
    };
    for (int i = 0; i < kSearchedColumns.size(); ++i)
        out.push_back({QStringLiteral("customer search: by %1").arg(kSearchedColumns[i].toLower()),
                       search(i, QStringLiteral("x")).sql});
    return out;
}

const statementregistry::Entry kStatements{"customers", &statements};

} // namespace customers

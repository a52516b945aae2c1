/*
 * Gives access to the register tables by dataset name, all over one database connection, with a
 * few calculations and look-ups beside them. The constructor builds every table up front and
 * table() only finds them. The second half lists the SQL of these tables and of some search lists
 * for the statement registry, using a module of its own instead of the global one.
 */
#include "foundation/UnitTabela.h"
#include "foundation/ProductRows.h"

// The constructor does not set this pointer; it stays null until the code that creates the module
// assigns it.
TTabela* Tabela = nullptr;

// Only a reference to the connection is kept, so the connection must outlive this object.
TTabela::TTabela(fb::Connection& main, QObject* parent) : QObject(parent), m_db(main)
{
    setObjectName(QStringLiteral("Tabela"));
    const QList<RegisterTable::Definition> definitions = {
        {QStringLiteral("TabEstFic"), QStringLiteral("ESTFIC"), QStringLiteral("CODIGO"), QStringLiteral("ESTFIC")},
        {QStringLiteral("TabEmpresa"), QStringLiteral("EMPRESA"), QString(), QString()},
        {QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), QStringLiteral("CODIGO"), QStringLiteral("FORNECEDOR")},
        {QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES")},
        {QStringLiteral("TabTipos"), QStringLiteral("TIPOS"), QStringLiteral("CODIGO"), QStringLiteral("TIPOS")},
        {QStringLiteral("TabDespesas"), QStringLiteral("DESPLOJA"), QStringLiteral("CAIXA"), QStringLiteral("DESPESAS")},
        {QStringLiteral("TabVendedor"), QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), QStringLiteral("VENDEDOR")},
        {QStringLiteral("TabTipBaixa"), QStringLiteral("TIPBAIXA"), QString(), QStringLiteral("TIPBAIXA")},
        {QStringLiteral("TabFatura"), QStringLiteral("FATURA"), QStringLiteral("CAIXA"), QStringLiteral("FATURA")},
        {QStringLiteral("TabCompras"), QStringLiteral("COMPRAS"), QStringLiteral("CODIGO"), QStringLiteral("COMPRAS")},
        {QStringLiteral("TabPedComp"), QStringLiteral("COMPPED"), QStringLiteral("CODIGO"), QStringLiteral("PEDCOMP")},
        {QStringLiteral("TabKitMaster"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"), QStringLiteral("KITMASTER")},
        {QStringLiteral("TabKitProd"), QStringLiteral("KITPROD"), QStringLiteral("CODIGO"), QStringLiteral("KITPROD")},
        {QStringLiteral("TabOrcaPed"), QStringLiteral("ORCAPED"), QStringLiteral("CODIGO"), QStringLiteral("ORCAPED")},
        {QStringLiteral("TabOrcaItem"), QStringLiteral("ORCAITEM"), QStringLiteral("CODIGO"), QStringLiteral("ORCAITEM")},
        {QStringLiteral("TabTPagar"), QStringLiteral("TPAGAR"), QString(), QStringLiteral("TPAGAR")},
        {QStringLiteral("TabPagArq"), QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("PAGARQ")},
        {QStringLiteral("TabPagFic"), QStringLiteral("PAGFIC"), QStringLiteral("CODIGO"), QStringLiteral("PAGFIC")},
        {QStringLiteral("TabRecArq"), QStringLiteral("RECARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("RECARQ")},
        {QStringLiteral("TabRecFic"), QStringLiteral("RECFIC"), QStringLiteral("CODIGO"), QStringLiteral("RECFIC")},
        {QStringLiteral("TabSangra"), QStringLiteral("SANGRIA"), QString(), QStringLiteral("SANGRIA")},
        {QStringLiteral("TabForma"), QStringLiteral("FORMAPAGA"), QString(), QStringLiteral("FORMAPAGA")},
        {QStringLiteral("TabProd"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTO")},
        {QStringLiteral("TabOrdServico"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"), QStringLiteral("ORDSERVICO")},
        {QStringLiteral("TabServico"), QStringLiteral("SERVICO"), QStringLiteral("CODIGO"), QStringLiteral("SERVICO")},
        {QStringLiteral("TabVales"), QStringLiteral("VALES"), QString(), QStringLiteral("VALES")},
    };
    // The upper-cased name is the key, so "tabprod" and "TabProd" find the same table. emplace()
    // keeps the first entry for a key: a second definition with the same name would be dropped
    // without an error.
    for (const RegisterTable::Definition& d : definitions)
        m_tables.emplace(d.name.toUpper(), std::make_unique<RegisterTable>(m_db, d));
}

// The reference stays valid for as long as this object lives, since tables are neither removed nor
// replaced after construction.
RegisterTable& TTabela::table(const QString& name)
{
    auto it = m_tables.find(name.toUpper());
    if (it == m_tables.end())
        throw fb::Error(QStringLiteral("Tabela %1 não existe.").arg(name));
    return *it->second;
}

// The order is that of the upper-cased keys, not of the definitions: TabCliente comes before
// TabEstFic. The names keep their original spelling.
QStringList TTabela::tableNames() const
{
    QStringList out;
    for (const auto& [key, table] : m_tables)
        out << table->definition().name;
    return out;
}

// Only the length of `caixa` matters; its characters are not compared with those of `nota`. With
// "0010000123" and "001" the cut leaves "0000123", which gives 123. A remainder that is empty or
// not a number gives nothing, and 12 digits always fit in a qint64.
std::optional<qint64> TTabela::NotaNua(const QString& nota, const QString& caixa)
{
    bool ok = false;
    const qint64 v = nota.mid(caixa.size(), 12).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// The row must carry the columns QUANT and CUSTO: 3 units at 2.50 make 7.50.
Currency TTabela::pedCompTotal(const fb::Row& line)
{
    return line[QStringLiteral("QUANT")].toCurrency().multipliedTo(line[QStringLiteral("CUSTO")].toCurrency(), 2);
}

// A look-up without a result gives an empty string, so the caller cannot tell it from a product
// whose name is empty.
QString TTabela::productName(const QString& code)
{
    return productrows::productName(m_db, code).value_or(QString());
}

// A look-up without a result gives zero, the same as a product that costs nothing.
Currency TTabela::productCost(const QString& code)
{
    return productrows::productCost(m_db, code).value_or(Currency());
}

QString TTabela::supplierName(qint64 code)
{
    return productrows::supplierName(m_db, code).value_or(QString());
}

namespace {

// Each register table's statements and the pages of the lists the register
// windows open, as the tables build them from the store's columns.
StatementList registerTableStatements(fb::Connection& main)
{
    // A temporary module for this call alone: it works even while the global one is null, and the
    // list returned holds its own strings.
    TTabela tabela(main);
    StatementList out;
    for (const QString& name : tabela.tableNames()) {
        // Numbering restarts with each table, giving labels such as "register TabProd: statement
        // 1".
        int n = 0;
        for (const QString& sql : tabela.table(name).statements())
            out.push_back({QStringLiteral("register %1: statement %2").arg(name).arg(++n), sql});
    }
    // The product list appears both plain and filtered, so that the statement with a filter is
    // listed as well.
    const struct {
        const char* dataset;
        const char* order;
        PageFilter filter;
    } lists[] = {
        {"TabProd", "NOME", {}},
        {"TabProd", "NOME", {QStringLiteral("CODIGO"), QStringLiteral("0001"), PageFilter::StartsWith}},
        {"TabCliente", "NOME", {}},
        {"TabForne", "NOME", {}},
    };
    for (const auto& l : lists) {
        const auto model =
            tabela.table(QString::fromLatin1(l.dataset)).search({QString::fromLatin1(l.order)}, l.filter);
        // The three texts are filled in by one arg() call and the number by a second, for example
        // "register list TabProd by NOME filtered: page statement 1".
        int n = 0;
        for (const QString& sql : model->statements())
            out.push_back({QStringLiteral("register list %1 by %2%3: page statement %4")
                               .arg(QString::fromLatin1(l.dataset), QString::fromLatin1(l.order),
                                    l.filter.column.isEmpty() ? QString() : QStringLiteral(" filtered"))
                               .arg(++n),
                           sql});
    }
    return out;
}

// Only the function's address is handed over here; the connection it works on arrives as its
// argument when it is called.
const statementregistry::Entry kStatements{"register tables", &registerTableStatements};

} // namespace

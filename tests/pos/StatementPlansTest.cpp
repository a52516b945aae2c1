// Every statement of every query module, prepared on a store with a few
// thousand rows in its large tables: none may read a large table whole, and
// none may walk a compound index by a range on its first column, the two
// plans whose cost grows with the store's age while the rows they return do not.

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

using namespace testing_support;

namespace {

// Tables that stay a handful of rows whatever the store's age; reading one
// whole is cheaper than any index.
const QStringList kSmallTables = {
    QStringLiteral("FORMAPAGA"),  QStringLiteral("EMPRESA"),      QStringLiteral("VENDEDOR"),
    QStringLiteral("TIPOS"),      QStringLiteral("CENTROCUSTO"),  QStringLiteral("MIRTUSO"),
    QStringLiteral("CONTCAIXA"),  QStringLiteral("RDB$DATABASE"), QStringLiteral("PRODVERSAO"),
    QStringLiteral("FORNECEDOR"),
    // The database's one monitoring row (its creation time names the kept product names).
    QStringLiteral("MON$DATABASE"),
    // Pending purchase orders only: an order leaves when its invoice is posted.
    QStringLiteral("COMPRAS"),
    // Open delivery orders and their items only (billed ones are deleted), and
    // the store's couriers and delivery districts.
    QStringLiteral("DELIVERE"), QStringLiteral("DELIITEM"), QStringLiteral("DELICAD"), QStringLiteral("ENTREGA"),
    // The services a store offers: a price list of a few dozen rows.
    QStringLiteral("SERVICO"),
    // Settlement types: a handful of rows no window writes.
    QStringLiteral("TIPBAIXA"),
    // Cheques typed in by hand, one by one, the settled ones deleted together
    // from time to time: the control lists them whole.
    QStringLiteral("CHEQUES"),
    // The bank book's accounts and entry codes: a few dozen rows each.
    QStringLiteral("CONTA"), QStringLiteral("DESPESA"),
};

// Statements that read or change a whole table because that is what they are for.
const QStringList kWholeByDesign = {
    // The store's start-over.
    QStringLiteral("purge: delete products"),
    QStringLiteral("purge: zero stock and minimum"),
    QStringLiteral("purge: zero stock"),
    QStringLiteral("purge: delete receivables"),
    QStringLiteral("purge: detach receivables"),
    QStringLiteral("purge: delete ledger"),
    QStringLiteral("purge: detach ledger"),
    // The scale's item file lists every product; the name index loads every name once.
    QStringLiteral("scale items: every product"),
    QStringLiteral("product name index: every name"),
    // Until the names are held, a name search is the "contains" statement they replace.
    QStringLiteral("product name index: names containing a text"),
    // "Todas" lists every sale, of the terminal or of the store, as asked.
    QStringLiteral("cancellation: all sales of a terminal"),
    QStringLiteral("reprint list: every sale"),
    // The register picker's "Todos" lists every register of the terminal.
    QStringLiteral("register picker: every register day"),
    // The delivery reports' drop-downs: this terminal's last hundred registers, read as the window opens.
    QStringLiteral("delivery reports: this terminal's registers"),
    // Every name is rewritten without accents.
    QStringLiteral("names of PRODUTOS by code"),
    QStringLiteral("names of CLIENTES by code"),
    // The operator of every register opened on this terminal, for the monthly listing.
    QStringLiteral("register openings: operators"),
    // The first and last register a listing offers, read once as its form opens.
    QStringLiteral("register range of the withdrawals"),
    QStringLiteral("register range of the openings"),
    // A text looked for anywhere in a column can use no index: such a search
    // reads the narrow search copy, or the customers, in one pass.
    QStringLiteral("product search: long text by name"),
    QStringLiteral("product search: long text by reference"),
    QStringLiteral("product search: long text by internal code"),
    QStringLiteral("product search: long text by barcode"),
    QStringLiteral("product register search: long text by name"),
    QStringLiteral("product register search: long text by reference"),
    QStringLiteral("product register search: long text by internal code"),
    QStringLiteral("product register search: long text by barcode"),
    QStringLiteral("customer search: by endereco"),
    QStringLiteral("customer search: by fone"),
    // The kit list prints every kit.
    QStringLiteral("kit reports: every kit"),
    // The stock balances and the minimum stock list every product of the store.
    QStringLiteral("stock reports: balance of every group"),
    QStringLiteral("stock reports: balance of every supplier"),
    QStringLiteral("stock reports: minimum of every group"),
    QStringLiteral("stock reports: below minimum of every group"),
    QStringLiteral("stock reports: balance of every group, read forward"),
    QStringLiteral("stock reports: balance of every supplier, read forward"),
    QStringLiteral("stock reports: minimum of every group, read forward"),
    QStringLiteral("stock reports: below minimum of every group, read forward"),
    // The stock listings of every product: the listing, the current stock
    // print (and its grid products' cells) and the count sheet.
    QStringLiteral("product listing: every product by code"),
    QStringLiteral("product listing: every product by name"),
    QStringLiteral("current stock print: every product"),
    QStringLiteral("current stock print: cells of every grid product"),
    QStringLiteral("count sheet: every product by code"),
    QStringLiteral("count sheet: every product by name"),
    // The services report filters orders by stage, technician and period as asked.
    QStringLiteral("services report: every order"),
    QStringLiteral("services report: stage, technician and period"),
    // The order chooser lists every order not concluded.
    QStringLiteral("service order chooser: open orders by number"),
    QStringLiteral("service order chooser: open orders by customer"),
    // The receivable search looks for a part of a title's number or of a
    // customer's name, anywhere in it, as typed: no index can serve it.
    QStringLiteral("receivable search: number, open"),
    QStringLiteral("receivable search: number, settled"),
    QStringLiteral("receivable search: number, all"),
    QStringLiteral("receivable search: name, open"),
    QStringLiteral("receivable search: name, settled"),
    QStringLiteral("receivable search: name, all"),
    // The payable searches look for a part of a title's number, of its stored
    // supplier name or of its observation, anywhere in it: no index can serve it.
    QStringLiteral("payables: search by number, 0"),
    QStringLiteral("payables: search by number, 1"),
    QStringLiteral("payables: search by number, 2"),
    QStringLiteral("payables: search by name, 0"),
    QStringLiteral("payables: search by name, 1"),
    QStringLiteral("payables: search by name, 2"),
    QStringLiteral("payables: search by observation"),
    // The points report lists every customer holding points; the reset looks at every customer.
    QStringLiteral("loyalty: customers with points"),
    QStringLiteral("loyalty points: reset every customer"),
    // The price table of every group, the customer listing and the
    // cancelled-sales log print their whole table.
    QStringLiteral("price table: grouped, by name, every group"),
    QStringLiteral("price table: grouped, by code, every group"),
    QStringLiteral("price table: not grouped, by name, every group"),
    QStringLiteral("price table: not grouped, by code, every group"),
    QStringLiteral("customer listing: by code"),
    QStringLiteral("customer listing: by name"),
    QStringLiteral("cancelled sales: the whole log"),
    // The CSV export writes every row of its register, in code order.
    QStringLiteral("csv export: products"),
    QStringLiteral("csv export: suppliers"),
    QStringLiteral("csv export: customers"),
    // The purge folds the whole table; the background fold looks it over for products left unfolded.
    QStringLiteral("stock balance: fold every product"),
    QStringLiteral("stock balance: products left unfolded"),
    QStringLiteral("stock balance: every product's rows"),
    QStringLiteral("stock balance: collect every product"),
};

// A range of registers typed by the user is the selection itself, not a
// condition kept off the register's index.
const QStringList kRegisterRanges = {
    QStringLiteral("register days of the sales"),  QStringLiteral("register days of the openings"),
    QStringLiteral("withdrawal listing: all"),     QStringLiteral("withdrawal listing: withdrawals"),
    QStringLiteral("withdrawal listing: top-ups"),
    QStringLiteral("goods out by group: every table and group"), QStringLiteral("goods out by group: one table"),
    QStringLiteral("goods out by group: one group"), QStringLiteral("goods out by group: one table and group"),
    // The page before a list's first row: names below a key, read down the
    // descending index of name and code and stopped by FIRST.
    QStringLiteral("product register list by NOME: page statement 7"),
    // Labels: the smallest and largest code, stopped by FIRST, and the range of
    // codes the user typed, read down the code index.
    QStringLiteral("labels: first code"), QStringLiteral("labels: last code"), QStringLiteral("labels: code range"),
    // The store expenses of a range of registers, every terminal's.
    QStringLiteral("expenses report: a range of registers"),
    // One account's entries before a day: the account is an equality, only the
    // date's upper end bounds the range.
    QStringLiteral("bank book: balance before a day"),
    // The products sold and the freight of a range of registers, every terminal's.
    QStringLiteral("products sold: a range of registers"),
    QStringLiteral("products sold: a range of registers, one group"),
    QStringLiteral("freight report: a range of registers"),
};

struct Module {
    QString name;
    StatementList statements;
};

struct Checked {
    QString module;
    NamedStatement statement;
    QString plan;
    QString explained;
};

// Seeds the main database: 3 000 products, customers, sales and their
// receivables, 9 000 ledger rows, and a few hundred rows of the tables that
// grow with quotes, service orders, expenses and withdrawals.
void seedMain(fb::Connection& db)
{
    db.execute(QStringLiteral(
        "execute block as declare i integer = 0; declare code varchar(14); begin "
        "while (i < 3000) do begin "
        "  code = lpad(cast(i + 1 as varchar(10)), 6, '0'); "
        "  insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, CLASSE, CODBARRA, UNIDADE) values "
        "    (gen_id(PRODUTO, 1), :code, 'PRODUTO ' || :code, mod(:i, 90) + 1.5, mod(:i, 60) + 1, mod(:i, 20), "
        "     '789' || lpad(cast(:i as varchar(10)), 10, '0'), 'UN'); "
        "  insert into CLIENTES (ID, CODIGO, NOME, LIMITE) values (gen_id(CLIENTES, 1), :i + 2, "
        "    'CLIENTE ' || :i, 500); "
        "  insert into FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, TERMINAL) values "
        "    (gen_id(FATURA, 1), 10000 + :i, dateadd(:i / 4 day to date '2021-01-04'), 'Cli:' || (:i + 2), "
        "     mod(:i, 97) + 0.5, 1, 1 + :i / 40, 1 + mod(:i, 4)); "
        "  insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, VALOR, CLIENTE, CAIXA, TERMINAL) "
        "    select gen_id(ESTFIC, 1), :code, dateadd(:i / 4 day to date '2021-01-04'), 'Cli:1', 0, 1, 10000 + :i, "
        "    2, :i + 2, 1 + :i / 40, 1 + mod(:i, 4) from RDB$DATABASE union all "
        "    select gen_id(ESTFIC, 1), '000001', dateadd(:i / 4 day to date '2021-01-04'), 'Cli:1', 0, 2, 10000 + :i, "
        "    2, :i + 2, 1 + :i / 40, 1 + mod(:i, 4) from RDB$DATABASE union all "
        "    select gen_id(ESTFIC, 1), :code, dateadd(:i / 4 day to date '2021-01-04'), 'Entrada', 5, 0, 0, "
        "    1, null, 1 + :i / 40, 1 + mod(:i, 4) from RDB$DATABASE; "
        "  insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, NFISCAL, CAIXA, CAIXABAIXA, "
        "    TERMINAL, FPAGTO, TERMINALBAIXA) values (gen_id(RECARQ, 1), '01.' || lpad(cast(:i as varchar(10)), 9, '0'), :i + 2, "
        "    dateadd(:i / 4 day to date '2021-01-04'), dateadd(:i / 4 + 30 day to date '2021-01-04'), "
        "    iif(mod(:i, 3) = 0, null, dateadd(:i / 4 day to date '2021-01-04')), 10, 10000 + :i, 1 + :i / 40, "
        "    1 + :i / 40, 1 + mod(:i, 4), 1, 1 + mod(:i, 4)); "
        "  if (mod(i, 10) = 0) then begin "
        "    insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) values (gen_id(SANGRIA, 1), 1 + :i / 40, "
        "      50, '1', 'Sangria', 1 + mod(:i, 4)); "
        "    insert into DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA, TERMINAL, CCUSTO) values (gen_id(DESPESAS, 1), "
        "      dateadd(:i / 4 day to date '2021-01-04'), 'Despesa', 5, 1 + :i / 40, 1 + mod(:i, 4), 1); "
        "    insert into ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, PRAZO, FORMA, NPARCELA) values "
        "      (gen_id(ORCAPED, 1), 0, :i + 2, 1, '01 DINHEIRO', '01', '1'); "
        "    insert into ORCAITEM (ID, CODIGO, ORCA, QUANTIDADE, VALOR, NOME) values (gen_id(ORCAITEM, 1), :code, "
        "      gen_id(ORCAPED, 0), 1, 2, 'ITEM'); "
        "    insert into ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) values (gen_id(ORDARQPROD, 1), "
        "      cast(:i as varchar(14)), :code, 1, 2); "
        "    insert into ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) values (gen_id(ORDARQSERV, 1), "
        "      cast(:i as varchar(14)), 'SERVICO', 1, 30); "
        "    insert into KITMASTER (ID, CODIGO, NOME, VALOT) values (gen_id(KITMASTER, 1), 'K' || :i, 'KIT', 10); "
        "    insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (gen_id(KITPROD, 1), 'K' || :i, :code, 1); "
        "  end "
        "  i = i + 1; "
        "end end"));
}

void seedLocal(fb::Connection& local)
{
    local.execute(
        QStringLiteral("execute block as declare i integer = 1; begin "
                       "while (i <= 300) do begin "
                       "  insert into CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) values (gen_id(CONTDATA, 1), :i, "
                       "    dateadd(:i / 2 day to date '2021-01-04'), 100, 'OPERADOR'); "
                       "  i = i + 1; "
                       "end end"));
}

// Index selectivities as a store that has been open for a while has them.
void refreshStatistics(fb::Connection& db)
{
    for (const fb::Row& r : db.query(
             QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        db.execute(QStringLiteral("SET STATISTICS INDEX ") + r.at(0).toString());
}

// Every module that registered its statements; those built from the store
// read it from `main`.
std::vector<Module> registeredModules(fb::Connection& main)
{
    std::vector<Module> out;
    for (const statementregistry::Module& m : statementregistry::modules())
        out.push_back({m.name, m.statements(main)});
    return out;
}

// The module names the sources register, read from the sources themselves:
// an entry the linker left out of the test would be missing from the registry.
QStringList registrationsInTheSources()
{
    static const QRegularExpression entry(QStringLiteral("statementregistry::Entry\\s+\\w+\\s*\\{\\s*\"([^\"]+)\""));
    const QDir src(QFileInfo(sourceFile(__FILE__)).dir().filePath(QStringLiteral("../../src")));
    QStringList out;
    for (QDirIterator it(src.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (auto m = entry.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
            out << m.next().captured(1);
    }
    out.sort();
    return out;
}

// `Table "ESTFIC" as "E" Full Scan` → ESTFIC.
QStringList tablesReadWhole(const QString& explained)
{
    static const QRegularExpression fullScan(QStringLiteral("Table \"([^\"]+)\"(?: as \"[^\"]+\")* Full Scan"));
    QStringList out;
    for (auto it = fullScan.globalMatch(explained); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// An index walked from its first entry to its last in the statement's order.
struct IndexWalk {
    QString index;
    QString table; // the table whose rows the walk reads
};

std::vector<IndexWalk> indexesWalkedWhole(const QString& explained)
{
    static const QRegularExpression table(QStringLiteral("Table \"([^\"]+)\""));
    static const QRegularExpression walk(QStringLiteral("Index \"([^\"]+)\" Full Scan"));
    std::vector<IndexWalk> out;
    QString lastTable;
    for (const QString& line : explained.split(u'\n')) {
        if (const auto t = table.match(line); t.hasMatch())
            lastTable = t.captured(1);
        if (const auto w = walk.match(line); w.hasMatch())
            out.push_back({w.captured(1), lastTable});
    }
    return out;
}

// `Index "IDX_ESTFIC_VENDA" Range Scan (lower bound: 1/3)`: a range on the
// first of three columns, the rest of the key unused.
QStringList firstColumnRanges(const QString& explained)
{
    static const QRegularExpression range(
        QStringLiteral("Index \"([^\"]+)\" Range Scan \\((?:lower|upper) bound: 1/([2-9])"));
    QStringList out;
    for (auto it = range.globalMatch(explained); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// A walk stopped by FIRST reads only the rows it returns (a derived table's FIRST counts too).
bool limitsItsRows(const QString& sql)
{
    static const QRegularExpression first(QStringLiteral("\\bselect\\s+first\\s+\\d"),
                                          QRegularExpression::CaseInsensitiveOption);
    return first.match(sql).hasMatch();
}

// The tables a table name in a plan stands for: the plan names the table,
// the statement may name it in any case.
bool isSmall(const QString& table)
{
    return kSmallTables.contains(table.toUpper());
}

class StatementPlans : public StoreTest {
protected:
    void SetUp() override
    {
        seedMain(main);
        seedLocal(local);
        refreshStatistics(main);
        refreshStatistics(local);
    }
};

TEST_F(StatementPlans, NoModuleStatementReadsALargeTableWholeOrRangesOverTheFirstColumnOfAnIndex)
{
    const std::vector<Module> modules = registeredModules(main);

    std::vector<Checked> checked;
    QStringList names;
    for (const Module& m : modules) {
        ASSERT_FALSE(m.statements.empty()) << m.name.toStdString();
        for (const NamedStatement& s : m.statements) {
            SCOPED_TRACE(s.name.toStdString() + "\n" + s.sql.toStdString());
            EXPECT_FALSE(names.contains(s.name)) << "two statements share the name";
            names << s.name;
            fb::Connection& db = s.local ? local : main;
            Checked c{m.name, s, db.plan(s.sql), db.explainedPlan(s.sql)};
            SCOPED_TRACE(c.explained.toStdString());
            const bool whole = kWholeByDesign.contains(s.name);
            for (const QString& table : tablesReadWhole(c.explained))
                EXPECT_TRUE(whole || isSmall(table)) << "reads " << table.toStdString() << " whole";
            // An index walked end to end without a row limit reads its table whole too.
            if (!limitsItsRows(s.sql)) {
                for (const IndexWalk& w : indexesWalkedWhole(c.explained))
                    EXPECT_TRUE(whole || isSmall(w.table)) << "walks " << w.index.toStdString() << " end to end";
            }
            if (!kRegisterRanges.contains(s.name)) {
                EXPECT_TRUE(firstColumnRanges(c.explained).isEmpty())
                    << "ranges over the first column of " << firstColumnRanges(c.explained).join(u',').toStdString();
            }
            checked.push_back(std::move(c));
        }
    }

    // Every allowance names a statement that exists, so none outlives its reason.
    for (const QStringList* allowed : {&kWholeByDesign, &kRegisterRanges})
        for (const QString& name : *allowed)
            EXPECT_TRUE(names.contains(name)) << name.toStdString();

    // The list of what was checked, for docs/statement-plans.md.
    const QString folder = qEnvironmentVariable("VENDIRO_BUILD_DIR", dir.path());
    QFile out(folder + QStringLiteral("/statement-plans.md"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream text(&out);
    text << "| Module | Statement | Plan |\n|---|---|---|\n";
    for (const Checked& c : checked) {
        const QString plan = QString(c.plan).replace(QStringLiteral("\n"), QStringLiteral(" "));
        text << "| " << c.module << " | " << c.statement.name << (c.statement.local ? " (local)" : "") << " | "
             << (plan.isEmpty() ? QStringLiteral("(reads no table)") : u'`' + plan + u'`') << " |\n";
    }
}

// Every module the sources register reaches the check, even one that nothing
// but its registration links in.
TEST(StatementRegistry, EveryModuleTheSourcesRegisterIsChecked)
{
    const QStringList written = registrationsInTheSources();
    ASSERT_FALSE(written.isEmpty()) << "no registration found under " << sourceFile(__FILE__).toStdString();
    QStringList registered;
    for (const statementregistry::Module& m : statementregistry::modules())
        registered << m.name;
    EXPECT_EQ(registered, written);
}

// The check itself: the shapes the store's history makes expensive are caught.
TEST_F(StatementPlans, TheCheckCatchesAWholeTableAndAFirstColumnRange)
{
    const QString whole = main.explainedPlan(QStringLiteral("select ID from FATURA where HORA = :H"));
    EXPECT_EQ(tablesReadWhole(whole), QStringList{QStringLiteral("FATURA")}) << whole.toStdString();
    const QString range = main.explainedPlan(
        QStringLiteral("select ID from ESTFIC where NFISCAL > 0 and CAIXA = :CAIXA and TERMINAL = :TERMINAL"));
    EXPECT_EQ(firstColumnRanges(range), QStringList{QStringLiteral("IDX_ESTFIC_VENDA")}) << range.toStdString();
    const QString kept = main.explainedPlan(
        QStringLiteral("select ID from ESTFIC where NFISCAL + 0 > 0 and CAIXA = :CAIXA and TERMINAL = :TERMINAL"));
    EXPECT_TRUE(firstColumnRanges(kept).isEmpty()) << kept.toStdString();
    EXPECT_TRUE(tablesReadWhole(kept).isEmpty()) << kept.toStdString();
    const QString walk = main.explainedPlan(QStringLiteral("select ID from PRODUTOS order by CODIGO"));
    const std::vector<IndexWalk> walks = indexesWalkedWhole(walk);
    ASSERT_EQ(walks.size(), 1u) << walk.toStdString();
    EXPECT_EQ(walks[0].index, QStringLiteral("UNQ_PRODUTOS_CODIGO"));
    EXPECT_EQ(walks[0].table, QStringLiteral("PRODUTOS"));
}

// Orders written "ID + 0" or "X || ''" keep the engine off the ordering
// index; they must give the rows, in the order, that the plain form gave.
TEST_F(StatementPlans, StatementsKeptOffAnOrderingIndexGiveThePlainRows)
{
    // A second line for owners that have one, written out of code order, and
    // open receivables of one customer whose numbers do not follow their IDs.
    main.execute(QStringLiteral("insert into ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) values "
                                "(gen_id(ORDARQPROD, 1), '10', '000002', 3, 4)"));
    main.execute(QStringLiteral("insert into ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) values "
                                "(gen_id(ORDARQSERV, 1), '10', 'OUTRO', 2, 5)"));
    main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values "
                                "(gen_id(KITPROD, 1), 'K10', '000001', 2)"));
    main.execute(QStringLiteral("insert into ORCAITEM (ID, CODIGO, ORCA, QUANTIDADE, VALOR, NOME) values "
                                "(gen_id(ORCAITEM, 1), '000003', 2, 1, 9, 'OUTRO')"));
    main.execute(QStringLiteral("insert into FATURA (ID, NOTA, DATA, VALOR, CAIXA, TERMINAL) values "
                                "(gen_id(FATURA, 1), 20000, date '2021-01-05', 7, 1, 2)"));
    for (const char* dup : {"03.000000900", "01.000000901", "02.000000902"})
        main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VALOR, NFISCAL, CAIXA, "
                                    "TERMINAL) values (gen_id(RECARQ, 1), :D, 7, date '2021-02-01', 1, 10005, 1, 2)"),
                     {{QStringLiteral("D"), QString::fromLatin1(dup)}});

    std::map<QString, QString> byName;
    for (const Module& m : registeredModules(main))
        for (const NamedStatement& st : m.statements)
            byName[st.name] = st.sql;

    const fb::Params sale = {
        {QStringLiteral("NFISCAL"), 10005}, {QStringLiteral("CAIXA"), 1}, {QStringLiteral("TERMINAL"), 2}};
    const struct {
        const char* name;
        fb::Params params;
    } cases[] = {
        {"service order items: parts by order number", {{QStringLiteral("CODIGO"), QStringLiteral("10")}}},
        {"service order items: services by order number", {{QStringLiteral("CODIGO"), QStringLiteral("10")}}},
        {"sale writer: a kit's components", {{QStringLiteral("CODIGO"), QStringLiteral("K10")}}},
        {"order billing: the order's lines", {{QStringLiteral("ORCA"), 2}}},
        {"reprint: the sale's lines", sale},
        {"reprint: the sale's payments", sale},
        {"reprint list: sales of a date", {{QStringLiteral("DATA"), QDate(2021, 1, 5)}}},
        {"reprint list: sales of a value", {{QStringLiteral("VALOR"), *Currency::parse("3,5")}}},
        {"receivables: a customer's open receivables", {{QStringLiteral("CODIGO"), 7}}},
        {"scale items of a group", {{QStringLiteral("CLASSE"), 3}}},
        {"cancellation: sales of a terminal on a date",
         {{QStringLiteral("TERMINAL"), 2}, {QStringLiteral("DATA"), QDate(2021, 1, 5)}}},
        {"cancellation: sales of a terminal of a value",
         {{QStringLiteral("TERMINAL"), 1}, {QStringLiteral("VALOR"), *Currency::parse("3,5")}}},
        {"cancellation: a sale's ledger rows", sale},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(byName.count(name));
        const QString now = byName[name];
        const QString plain =
            QString(now).replace(QStringLiteral(" + 0"), QString()).replace(QStringLiteral(" || ''"), QString());
        ASSERT_NE(plain, now) << "the statement is no longer kept off its ordering index";
        auto rows = [&](const QString& sql) {
            QStringList out;
            for (const fb::Row& r : main.query(sql, c.params)) {
                QStringList cells;
                for (int i = 0; i < r.size(); ++i)
                    cells << (r.at(i).isNull() ? QStringLiteral("<null>") : r.at(i).toString());
                out << cells.join(u'|');
            }
            return out;
        };
        const QStringList expected = rows(plain);
        EXPECT_GE(expected.size(), 2) << "the case shows no order";
        EXPECT_EQ(rows(now), expected);
    }
}

} // namespace

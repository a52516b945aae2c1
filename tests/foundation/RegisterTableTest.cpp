#include "foundation/PagedSearchModel.h"
#include "foundation/UnitTabela.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include <future>
#include <set>
#include <thread>

using namespace testing_support;

namespace {

class RegisterFixture : public ::testing::Test {
protected:
    RegisterFixture() : db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb"))))), tabela(db) {}

    std::int64_t addProduct(const QString& code, const QString& name, const char* stock = "10")
    {
        RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
        fb::Row r = prod.newRow();
        r.set(QStringLiteral("CODIGO"), code);
        r.set(QStringLiteral("NOME"), name);
        r.set(QStringLiteral("ESTOQUE"), *Currency::parse(stock));
        r.set(QStringLiteral("VALOR"), *Currency::parse("5,00"));
        prod.insert(r);
        return r[QStringLiteral("ID")].toLongLong();
    }

    std::int64_t addCustomer(int code, const QString& name)
    {
        RegisterTable& clientes = tabela.table(QStringLiteral("TabCliente"));
        fb::Row r = clientes.newRow();
        r.set(QStringLiteral("CODIGO"), code);
        r.set(QStringLiteral("NOME"), name);
        r.set(QStringLiteral("PONTOS"), 40.0);
        clientes.insert(r);
        return r[QStringLiteral("ID")].toLongLong();
    }

    TempDir dir;
    fb::Connection db;
    TTabela tabela;
};

// A register form reads a row, another terminal changes a counter of that row
// with a relative update, and the form saves another column: both changes stay.
// With "while open" the other terminal's transaction is still running when the
// form saves, so the save waits for it and runs again after its commit.
TEST_F(RegisterFixture, ASaveKeepsACounterAnotherTerminalChangedMeanwhile)
{
    const struct {
        const char* dataset;
        const char* counter;
        const char* formColumn;
        bool whileOpen;
    } cases[] = {
        {"TabProd", "ESTOQUE", "NOME", false},
        {"TabProd", "ESTOQUE", "NOME", true},
        {"TabCliente", "PONTOS", "FONE", false},
        {"TabCliente", "PONTOS", "FONE", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataset << " " << c.counter << (c.whileOpen ? " while open" : ""));
        ++n;
        const bool product = QLatin1String(c.dataset) == QLatin1String("TabProd");
        const std::int64_t id = product ? addProduct(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                                                     QStringLiteral("ARROZ 5KG"))
                                        : addCustomer(100 + n, QStringLiteral("MARIA DA SILVA"));
        RegisterTable& table = tabela.table(QString::fromLatin1(c.dataset));
        const QString counter = QString::fromLatin1(c.counter);
        const QString formColumn = QString::fromLatin1(c.formColumn);
        const auto before = table.byId(id);
        ASSERT_TRUE(before);

        fb::Row edited = *before;
        edited.set(formColumn, QStringLiteral("NOVO TEXTO"));
        const QString relative =
            QStringLiteral("UPDATE %1 SET %2 = %2 + :D WHERE ID = :ID").arg(table.definition().table, counter);
        const fb::Params delta = {{QStringLiteral("D"), product ? fb::Value(*Currency::parse("-3")) : fb::Value(12.5)},
                                  {QStringLiteral("ID"), id}};

        if (c.whileOpen) {
            std::promise<void> updated;
            std::thread other([&] {
                fb::Connection terminal(db.settings());
                fb::Transaction t = terminal.begin();
                t.execute(relative, delta);
                updated.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                t.commit();
            });
            updated.get_future().wait();
            table.save(id, changedColumns(*before, edited));
            other.join();
        } else {
            fb::Connection terminal(db.settings());
            terminal.execute(relative, delta);
            table.save(id, changedColumns(*before, edited));
        }

        const auto after = table.byId(id);
        ASSERT_TRUE(after);
        EXPECT_EQ((*after)[formColumn].toString(), QStringLiteral("NOVO TEXTO"));
        if (product)
            EXPECT_EQ((*after)[counter].toCurrency(), *Currency::parse("7"));
        else
            EXPECT_EQ((*after)[counter].toDouble(), 52.5);
    }
}

TEST_F(RegisterFixture, ASaveWritesOnlyTheColumnsTheFormChanged)
{
    const std::int64_t id = addProduct(QStringLiteral("000001"), QStringLiteral("FEIJAO 1KG"));
    RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
    const fb::Row before = *prod.byId(id);
    fb::Row after = before;
    after.set(QStringLiteral("VALOR"), *Currency::parse("5,00")); // same value, typed again
    after.set(QStringLiteral("LOCACAO"), QStringLiteral("B12"));
    const Changes changes = changedColumns(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, QStringLiteral("LOCACAO"));
    EXPECT_EQ(changes[0].value.toString(), QStringLiteral("B12"));
}

// NUMERIC columns come back as the exact decimal the engine holds; the first
// figure is one that a double cannot hold (2^53 + 1 ten-thousandths).
TEST_F(RegisterFixture, NumericValuesAreReadAndWrittenExactly)
{
    const std::int64_t id = addProduct(QStringLiteral("000002"), QStringLiteral("GELADEIRA"));
    RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
    const Currency huge = Currency::fromRaw(9007199254740993LL);
    ASSERT_NE(Currency::fromRaw(std::int64_t(double(huge.raw()))), huge);
    prod.save(id, {{QStringLiteral("VALOR"), huge}, {QStringLiteral("CUSTO"), *Currency::parse("0,3")}});
    const fb::Row row = *prod.byCode(QStringLiteral("000002"));
    ASSERT_TRUE(row[QStringLiteral("VALOR")].isDecimal());
    EXPECT_EQ(row[QStringLiteral("VALOR")].toCurrency(), huge);
    EXPECT_EQ(row[QStringLiteral("CUSTO")].toCurrency(), *Currency::parse("0,1") + *Currency::parse("0,2"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT VALOR FROM PRODUTOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}})
                  .front()
                  .at(0)
                  .toCurrency()
                  .raw(),
              9007199254740993LL);
}

TEST_F(RegisterFixture, RefusedSavesWriteNothing)
{
    const std::int64_t id = addProduct(QStringLiteral("000003"), QStringLiteral("SAL 1KG"));
    RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
    const struct {
        const char* what;
        std::int64_t id;
        Changes changes;
    } cases[] = {
        {"a column the table does not have", id, {{QStringLiteral("NOME = 'X', ESTOQUE"), 0}}},
        {"the row's own ID", id, {{QStringLiteral("NOME"), QStringLiteral("X")}, {QStringLiteral("ID"), 99}}},
        {"a row another terminal deleted", id + 1000, {{QStringLiteral("NOME"), QStringLiteral("X")}}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(prod.save(c.id, c.changes), fb::Error) << c.what;
        const fb::Row row = *prod.byId(id);
        EXPECT_EQ(row[QStringLiteral("NOME")].toString(), QStringLiteral("SAL 1KG")) << c.what;
        EXPECT_EQ(row[QStringLiteral("ESTOQUE")].toCurrency(), *Currency::parse("10")) << c.what;
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).front().at(0).toInt(), 1);
}

TEST_F(RegisterFixture, LookUpsByCodeAndIdFindOneRowOrNone)
{
    const std::int64_t id = addProduct(QStringLiteral("000004"), QStringLiteral("OLEO 900ML"));
    const std::int64_t customer = addCustomer(77, QStringLiteral("JOAO PEREIRA"));
    RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
    RegisterTable& clientes = tabela.table(QStringLiteral("TabCliente"));
    EXPECT_EQ((*prod.byCode(QStringLiteral("000004")))[QStringLiteral("ID")].toLongLong(), id);
    EXPECT_EQ((*clientes.byCode(77))[QStringLiteral("ID")].toLongLong(), customer);
    EXPECT_FALSE(prod.byCode(QStringLiteral("000005")));
    EXPECT_FALSE(prod.byId(id + 1000));
    // Kit lines share their kit's code: there is no single row to find by it.
    EXPECT_THROW(tabela.table(QStringLiteral("TabKitProd")).byCode(QStringLiteral("K1")), fb::Error);
}

// Paged lists

class PagedListFixture : public RegisterFixture {
protected:
    // Products whose names repeat, a few without a name, in no order.
    void fillCatalogue()
    {
        const char* names[] = {"LEITE", "ARROZ", "CAFE", "ARROZ", "BISCOITO", nullptr, "CAFE",  "ARROZ",
                               "DOCE",  "ARROZ", "ERVA", "FEIJAO", nullptr,   "ARROZ", "GOMA",  "CAFE",
                               "HORTELA", "ARROZ", "ARROZ", "ARROZ", "ILHA", nullptr, "JILO"};
        int code = 0;
        for (const char* name : names) {
            ++code;
            RegisterTable& prod = tabela.table(QStringLiteral("TabProd"));
            fb::Row r = prod.newRow();
            r.set(QStringLiteral("CODIGO"), QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0')));
            if (name)
                r.set(QStringLiteral("NOME"), QString::fromLatin1(name));
            prod.insert(r);
        }
        total = code;
    }

    // Every row, fetching page after page as a grid scrolled to the end would.
    static std::vector<std::int64_t> readAll(PagedSearchModel& model)
    {
        while (model.canFetchMore({}))
            model.fetchMore({});
        std::vector<std::int64_t> ids;
        for (int i = 0; i < model.rowCount(); ++i)
            ids.push_back(model.idAt(i));
        return ids;
    }

    // The same rows in the same order, read whole by the engine.
    std::vector<std::int64_t> expectedOrder(const QString& where = QString(), const fb::Params& params = {})
    {
        std::vector<std::int64_t> ids;
        for (const fb::Row& r : db.query(QStringLiteral("SELECT ID FROM PRODUTOS %1 ORDER BY NOME NULLS FIRST, ID").arg(where),
                                         params))
            ids.push_back(r.at(0).toLongLong());
        return ids;
    }

    int total = 0;
};

TEST_F(PagedListFixture, PagesFollowTheKeyAndEveryRowComesOnce)
{
    fillCatalogue();
    for (int pageSize : {1, 2, 4, 7, 50}) {
        SCOPED_TRACE(pageSize);
        PagedSearchModel model(db, {QStringLiteral("PRODUTOS"), {QStringLiteral("NOME")}, QStringLiteral("NOME"), {}},
                               nullptr, pageSize);
        if (pageSize < total) {
            EXPECT_LT(model.rowCount(), total); // a page, with the rest of its last name's rows
        }
        EXPECT_EQ(model.canFetchMore({}), pageSize < total);
        EXPECT_EQ(readAll(model), expectedOrder());
        EXPECT_FALSE(model.canFetchMore({}));
    }
}

TEST_F(PagedListFixture, AFilterKeepsItsRowsAcrossPages)
{
    fillCatalogue();
    const struct {
        PageFilter filter;
        const char* where;
    } cases[] = {
        {{QStringLiteral("NOME"), QStringLiteral("ARROZ"), PageFilter::Equals}, "WHERE NOME = 'ARROZ'"},
        {{QStringLiteral("NOME"), QStringLiteral("C"), PageFilter::StartsWith}, "WHERE NOME STARTING WITH 'C'"},
        {{QStringLiteral("CODIGO"), QStringLiteral("00001"), PageFilter::StartsWith}, "WHERE CODIGO STARTING WITH '00001'"},
        {{QStringLiteral("NOME"), QStringLiteral("ZZZ"), PageFilter::StartsWith}, "WHERE NOME STARTING WITH 'ZZZ'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PagedSearchModel model(db, {QStringLiteral("PRODUTOS"), {QStringLiteral("NOME")}, QStringLiteral("NOME"), c.filter},
                               nullptr, 3);
        EXPECT_EQ(readAll(model), expectedOrder(QString::fromLatin1(c.where)));
    }
}

// A list opened at a product starts at its key (ties included) and pages on
// from there, with the same rows the whole ordered list has from that key.
TEST_F(PagedListFixture, AStartKeyBeginsTheListThereAndPagesOn)
{
    fillCatalogue();
    const struct {
        fb::Value start;
        const char* where;
    } cases[] = {
        {QStringLiteral("C"), "WHERE NOME >= 'C'"},
        {QStringLiteral("ARROZ"), "WHERE NOME >= 'ARROZ'"},
        {QStringLiteral("ZZZ"), "WHERE NOME >= 'ZZZ'"},
        {QStringLiteral(""), "WHERE NOME >= ''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PageQuery query{QStringLiteral("PRODUTOS"), {QStringLiteral("NOME")}, QStringLiteral("NOME"), {}, c.start};
        PagedSearchModel model(db, query, nullptr, 2);
        EXPECT_EQ(readAll(model), expectedOrder(QString::fromLatin1(c.where)));
        model.reload();
        EXPECT_EQ(readAll(model), expectedOrder(QString::fromLatin1(c.where))) << "a reload starts there again";
    }
}

// Every row before the first held, read backwards page by page as a user
// going up would, each page inserted at the top.
std::vector<std::int64_t> readBackToTheTop(PagedSearchModel& model)
{
    for (int guard = 0; model.canFetchBefore() && guard < 1000; ++guard)
        model.fetchBefore();
    std::vector<std::int64_t> ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.push_back(model.idAt(i));
    return ids;
}

// A list opened at a key reads the rows before it backwards without reading
// them all at once; back at the top and then to the end it holds exactly the
// rows of the whole ordered list, groups of one name cut by any page size included.
TEST_F(PagedListFixture, ReadingBackFromAStartKeyReachesTheTopWithEveryRowOnce)
{
    fillCatalogue();
    const PageFilter none;
    const PageFilter codes{QStringLiteral("CODIGO"), QStringLiteral("00001"), PageFilter::StartsWith};
    const struct {
        std::optional<fb::Value> start;
        PageFilter filter;
        const char* where;
    } cases[] = {
        {QStringLiteral("DOCE"), none, ""},          // the ARROZ, BISCOITO and CAFE groups, then no name
        {QStringLiteral("ZZZ"), none, ""},           // everything is before
        {QStringLiteral("BISCOITO"), none, ""},      // only ARROZ's rows and those with no name
        {QStringLiteral("ARROZ"), none, ""},         // only the rows with no name
        {QStringLiteral("C"), codes, "WHERE CODIGO STARTING WITH '00001'"},
        {std::nullopt, none, ""},                    // from the top: nothing before
    };
    for (const auto& c : cases) {
        for (int pageSize : {1, 2, 3, 7, 50}) {
            SCOPED_TRACE(testing::Message() << (c.start ? c.start->toString().toStdString() : "top") << " "
                                            << c.where << " page " << pageSize);
            PageQuery query{QStringLiteral("PRODUTOS"), {QStringLiteral("NOME")}, QStringLiteral("NOME"), c.filter, c.start};
            PagedSearchModel model(db, query, nullptr, pageSize);
            const std::vector<std::int64_t> whole = expectedOrder(QString::fromLatin1(c.where));
            const int firstHeld = model.rowCount();
            const bool rowsBefore = model.rowCount() == 0 ? c.start.has_value()
                                                          : model.idAt(0) != whole.front();
            ASSERT_EQ(model.canFetchBefore(), c.start.has_value());
            if (firstHeld > 0 && rowsBefore) {
                const QPersistentModelIndex first = model.index(0, 0);
                const std::int64_t firstId = model.idAt(0);
                model.fetchBefore();
                EXPECT_GT(first.row(), 0) << "the row held follows its rows";
                EXPECT_EQ(model.idAt(first.row()), firstId);
                if (pageSize < 7) {
                    EXPECT_LT(model.rowCount(), int(whole.size())) << "a page, not the rest of the table";
                }
            }
            readBackToTheTop(model);
            EXPECT_FALSE(model.canFetchBefore());
            const int held = model.rowCount();
            model.fetchBefore();
            EXPECT_EQ(model.rowCount(), held) << "nothing is before the top";
            EXPECT_EQ(readAll(model), whole);
        }
    }
}

// Rows sharing a key can follow another unique column than ID, forwards and
// backwards alike: here codes run against the order the rows were written in.
TEST_F(PagedListFixture, RowsOfOneKeyFollowTheirTieColumnBothWays)
{
    const char* names[] = {"PAO", "LEITE", "PAO", "PAO", "LEITE", "PAO", "OVO", "PAO", "PAO"};
    int code = 100;
    for (const char* name : names)
        addProduct(QStringLiteral("%1").arg(--code, 6, 10, QLatin1Char('0')), QString::fromLatin1(name));
    std::vector<std::int64_t> byNameThenCode;
    for (const fb::Row& r : db.query(QStringLiteral("SELECT ID FROM PRODUTOS ORDER BY NOME, CODIGO")))
        byNameThenCode.push_back(r.at(0).toLongLong());
    for (const char* start : {"", "OVO", "PAO", "ZZZ"}) {
        for (int pageSize : {1, 2, 4, 20}) {
            SCOPED_TRACE(testing::Message() << start << " page " << pageSize);
            PageQuery query{QStringLiteral("PRODUTOS"), {QStringLiteral("NOME")}, QStringLiteral("NOME"), {}};
            query.tieBreak = QStringLiteral("CODIGO");
            if (*start)
                query.startAt = QString::fromLatin1(start);
            PagedSearchModel model(db, query, nullptr, pageSize);
            readBackToTheTop(model);
            EXPECT_EQ(readAll(model), byNameThenCode);
        }
    }
}

// A page before that cannot be read is reported like a page after; the rows
// stay and the same page is read once the database answers again.
TEST_F(PagedListFixture, APageBeforeThatCannotBeReadIsReportedAndReadAgainLater)
{
    fillCatalogue();
    PageQuery query{QStringLiteral("PRODUTOS"), {QStringLiteral("CODIGO")}, QStringLiteral("CODIGO"), {},
                    fb::Value(QStringLiteral("000020"))};
    PagedSearchModel model(db, query, nullptr, 5);
    QStringList errors;
    QObject::connect(&model, &PagedSearchModel::readFailed, [&](const QString& m) { errors << m; });
    const int held = model.rowCount();
    const QString database = db.database();
    db.disconnect();
    db.setDatabase(dir.file(QStringLiteral("nao-existe.fdb")));
    model.fetchBefore();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(model.rowCount(), held);
    EXPECT_TRUE(model.canFetchBefore());

    db.setDatabase(database);
    std::vector<std::int64_t> byCode;
    for (const fb::Row& r : db.query(QStringLiteral("SELECT ID FROM PRODUTOS ORDER BY CODIGO")))
        byCode.push_back(r.at(0).toLongLong());
    readBackToTheTop(model);
    EXPECT_EQ(readAll(model), byCode);
}

// A page continues after the last key shown, not at a row number: rows that
// another terminal adds before it or deletes behind it move nothing.
TEST_F(PagedListFixture, RowsWrittenMeanwhileNeitherRepeatNorHideOthers)
{
    fillCatalogue();
    PagedSearchModel model(db, {QStringLiteral("PRODUTOS"), {QStringLiteral("CODIGO")}, QStringLiteral("CODIGO"), {}},
                           nullptr, 5);
    ASSERT_EQ(model.rowCount(), 5);
    fb::Connection other(db.settings());
    other.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (900, '000000', 'NOVO')"));
    other.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO IN ('000001', '000002')"));
    const std::vector<std::int64_t> ids = readAll(model);
    EXPECT_EQ(int(ids.size()), total);
    EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(model.indexOfId(900), -1);

    model.reload();
    EXPECT_EQ(model.idAt(0), 900);
    EXPECT_EQ(int(readAll(model).size()), total - 1);
}

TEST_F(PagedListFixture, TheRegistersListShowsMoneyAsTheGridsDo)
{
    const std::int64_t id = addProduct(QStringLiteral("000001"), QStringLiteral("CAFE 500G"));
    tabela.table(QStringLiteral("TabProd")).save(id, {{QStringLiteral("VALOR"), *Currency::parse("1234,5")}});
    auto model = tabela.table(QStringLiteral("TabProd"))
                     .search({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    model->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 14},
                       {QStringLiteral("NOME"), QStringLiteral("Descrição"), 40},
                       {QStringLiteral("VALOR"), QStringLiteral("Preço"), 0, SearchColumn::Money}});
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("CAFE 500G"));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("1234,50"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Preço"));
    EXPECT_FALSE(model->canFetchMore({}));
}

} // namespace

namespace {

// Reads and writes by ID or code, and the product, customer and supplier lists
// (the registers the others copy), go through an index: none reads its table whole.
TEST_F(RegisterFixture, RegisterStatementsReadThroughAnIndex)
{
    for (const QString& name : tabela.tableNames()) {
        for (const QString& sql : tabela.table(name).statements()) {
            const QString plan = db.plan(sql);
            ASSERT_TRUE(plan.startsWith(QStringLiteral("PLAN"))) << sql.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL"))) << sql.toStdString() << "\n" << plan.toStdString();
        }
    }
    const struct {
        const char* dataset;
        PageFilter filter;
    } lists[] = {
        {"TabProd", {}},
        {"TabProd", {QStringLiteral("CODIGO"), QStringLiteral("0001"), PageFilter::StartsWith}},
        {"TabCliente", {}},
        {"TabForne", {}},
    };
    for (const auto& l : lists) {
        const auto model = tabela.table(QString::fromLatin1(l.dataset)).search({QStringLiteral("NOME")}, l.filter);
        for (const QString& sql : model->statements()) {
            const QString plan = db.plan(sql);
            ASSERT_TRUE(plan.startsWith(QStringLiteral("PLAN"))) << sql.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL"))) << sql.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("SORT"))) << sql.toStdString() << "\n" << plan.toStdString();
        }
    }
}

} // namespace

namespace {

// A grid asks for the next page itself when it is scrolled to its last row.
TEST_F(PagedListFixture, AGridFetchesTheNextPageWhenScrolledToTheEnd)
{
    fillCatalogue();
    PagedSearchModel model(db, {QStringLiteral("PRODUTOS"), {QStringLiteral("CODIGO")}, QStringLiteral("CODIGO"), {}},
                           nullptr, 5);
    QTableView grid;
    grid.resize(300, 120);
    grid.setModel(&model);
    grid.show();
    ASSERT_EQ(model.pagesRead(), 1);
    for (int i = 0; i < 10 && model.canFetchMore({}); ++i) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_GT(model.pagesRead(), 1);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.rowCount(), total);
}

} // namespace

namespace {

// The grid asks for pages from inside Qt's event handling, where an exception
// must not go: the error is reported, the rows stay, and the page is read
// again once the database answers.
TEST_F(PagedListFixture, APageThatCannotBeReadIsReportedAndReadAgainLater)
{
    fillCatalogue();
    PagedSearchModel model(db, {QStringLiteral("PRODUTOS"), {QStringLiteral("CODIGO")}, QStringLiteral("CODIGO"), {}},
                           nullptr, 5);
    QStringList errors;
    QObject::connect(&model, &PagedSearchModel::readFailed, [&](const QString& m) { errors << m; });
    const QString database = db.database();
    db.disconnect();
    db.setDatabase(dir.file(QStringLiteral("nao-existe.fdb")));
    model.fetchMore({});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(model.canFetchMore({}));

    db.setDatabase(database);
    std::vector<std::int64_t> byCode;
    for (const fb::Row& r : db.query(QStringLiteral("SELECT ID FROM PRODUTOS ORDER BY CODIGO")))
        byCode.push_back(r.at(0).toLongLong());
    EXPECT_EQ(readAll(model), byCode);
}

} // namespace

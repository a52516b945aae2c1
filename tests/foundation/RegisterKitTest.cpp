#include "kit/PagedSearchModel.h"
#include "store/RegisterKit.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include <future>
#include <set>
#include <thread>
#include <utility>

using namespace testing_support;

namespace {

// Two registers of the kind the kit serves, declared here as a module would:
// products with a text code and money, customers with a numeric code and a
// points figure. Each declares a counter the form never edits but the
// register writes (stock, points), so a save that wrote the whole row would
// overwrite what another terminal did meanwhile.
struct Item {
    qint64 id = 0;
    QString code;
    std::optional<QString> name;
    QString location;
    Currency price, cost, stock;
};

const RegisterTable<Item>& items()
{
    static const RegisterTable<Item> reg(
        {QStringLiteral("test items"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")},
         {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME"), QStringLiteral("CODIGO")}},
         QStringLiteral("O item %1 não está mais no cadastro.")},
        &Item::id,
        {column("CODIGO", &Item::code), column("NOME", &Item::name), column("LOCACAO", &Item::location),
         column("VALOR", &Item::price), column("CUSTO", &Item::cost), column("ESTOQUE", &Item::stock)});
    return reg;
}

struct Client {
    qint64 id = 0;
    int code = 0;
    QString name, phone;
    double points = 0; // a count of points, not money
};

const RegisterTable<Client>& clients()
{
    static const RegisterTable<Client> reg(
        {QStringLiteral("test clients"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
         {{QStringLiteral("NOME")}},
         {}},
        &Client::id,
        {column("CODIGO", &Client::code), column("NOME", &Client::name), column("FONE", &Client::phone),
         column("PONTOS", &Client::points)});
    return reg;
}

// A kit's lines share their kit's code: written by ID alone.
struct KitLine {
    qint64 id = 0;
    QString kit, product;
};

const RegisterTable<KitLine>& kitLines()
{
    static const RegisterTable<KitLine> reg({QStringLiteral("test kit lines"), QStringLiteral("KITPROD"), QString(),
                                             {QStringLiteral("CODPROD")}, {}, {}},
                                            &KitLine::id,
                                            {column("CODIGO", &KitLine::kit), column("CODPROD", &KitLine::product)});
    return reg;
}

class RegisterFixture : public StoreTest {
protected:

    std::int64_t addProduct(const QString& code, const QString& name, const char* stock = "10")
    {
        Item i;
        i.code = code;
        i.name = name;
        i.stock = *Currency::parse(stock);
        i.price = *Currency::parse("5,00");
        items().insert(db, i);
        return i.id;
    }

    std::int64_t addCustomer(int code, const QString& name)
    {
        Client c;
        c.code = code;
        c.name = name;
        c.points = 40.0;
        clients().insert(db, c);
        return c.id;
    }

    qint64 generatorValue(const QString& gen)
    {
        return db.query(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gen)).front().at(0).toLongLong();
    }

    int count(const QString& sql) { return db.query(sql).front().at(0).toInt(); }

    fb::Connection& db = main;
};

Item itemNamed(const char* code, const char* name)
{
    Item i;
    i.code = QString::fromLatin1(code);
    i.name = QString::fromLatin1(name);
    return i;
}

SaveRules<Item> itemRules(bool keyNamesRow)
{
    SaveRules<Item> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return QStringLiteral("%1 é de outro").arg(code.toString()); };
    rules.code.keyNamesRow = keyNamesRow;
    return rules;
}

// A register form reads a row, another terminal changes a counter of that row
// with a relative update, and the form saves another column: both changes stay.
// With "while open" the other terminal's transaction is still running when the
// form saves, so the save waits for it and runs again after its commit.
TEST_F(RegisterFixture, ASaveKeepsACounterAnotherTerminalChangedMeanwhile)
{
    const struct {
        bool product;
        bool whileOpen;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.product ? "product" : "customer") << (c.whileOpen ? " while open" : ""));
        ++n;
        const std::int64_t id = c.product ? addProduct(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                                                       QStringLiteral("ARROZ 5KG"))
                                          : addCustomer(100 + n, QStringLiteral("MARIA DA SILVA"));
        const QString relative = c.product ? QStringLiteral("UPDATE PRODUTOS SET ESTOQUE = ESTOQUE + :D WHERE ID = :ID")
                                           : QStringLiteral("UPDATE CLIENTES SET PONTOS = PONTOS + :D WHERE ID = :ID");
        const fb::Params delta = {{QStringLiteral("D"), c.product ? fb::Value(*Currency::parse("-3")) : fb::Value(12.5)},
                                  {QStringLiteral("ID"), id}};
        // What the form read, and what it saves: a new text in one column.
        const std::optional<Item> itemRead = c.product ? items().byId(db, id) : std::nullopt;
        const std::optional<Client> clientRead = c.product ? std::nullopt : clients().byId(db, id);
        ASSERT_TRUE(itemRead || clientRead);
        const auto save = [&] {
            if (c.product) {
                Item edited = *itemRead;
                edited.name = QStringLiteral("NOVO TEXTO");
                EXPECT_TRUE(items().saveChanged(db, *itemRead, edited));
            } else {
                Client edited = *clientRead;
                edited.phone = QStringLiteral("NOVO TEXTO");
                EXPECT_TRUE(clients().saveChanged(db, *clientRead, edited));
            }
        };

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
            save();
            other.join();
        } else {
            fb::Connection terminal(db.settings());
            terminal.execute(relative, delta);
            save();
        }

        if (c.product) {
            const auto after = items().byId(db, id);
            ASSERT_TRUE(after);
            EXPECT_EQ(after->name, QStringLiteral("NOVO TEXTO"));
            EXPECT_EQ(after->stock, *Currency::parse("7"));
        } else {
            const auto after = clients().byId(db, id);
            ASSERT_TRUE(after);
            EXPECT_EQ(after->phone, QStringLiteral("NOVO TEXTO"));
            EXPECT_EQ(after->points, 52.5);
        }
    }
}

TEST_F(RegisterFixture, ASaveWritesOnlyTheColumnsTheFormChanged)
{
    const std::int64_t id = addProduct(QStringLiteral("000001"), QStringLiteral("FEIJAO 1KG"));
    const Item before = *items().byId(db, id);
    Item after = before;
    after.price = *Currency::parse("5,00"); // same value, typed again
    after.location = QStringLiteral("B12");
    const fb::Params changes = items().changes(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, QStringLiteral("LOCACAO"));
    EXPECT_EQ(changes[0].value.toString(), QStringLiteral("B12"));
    EXPECT_FALSE(items().saveChanged(db, before, before)) << "nothing changed, nothing written";
}

// The one declared save: its code policy as data, its own refusal as a hook,
// the changed columns only; what it answers and what the table then holds.
TEST_F(RegisterFixture, TheDeclaredSaveKeepsItsCodePolicyAndWritesTheChangedColumnsOnly)
{
    addCustomer(5, QStringLiteral("ANA"));
    const qint64 bento = addCustomer(6, QStringLiteral("BENTO"));
    SaveRules<Client> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return QStringLiteral("%1 é de outro").arg(code.toInt()); };
    rules.refusal = [](const Client& c) -> std::pair<QString, QString> {
        if (c.name.isEmpty())
            return {QStringLiteral("Informe o nome."), QStringLiteral("NOME")};
        return {};
    };
    const auto named = [&](int code, const char* name) {
        Client c;
        c.code = code;
        c.name = QString::fromLatin1(name);
        return c;
    };
    // Another terminal changes Bento's telephone after the form read him.
    const Client read = *clients().byId(db, bento);
    db.execute(QStringLiteral("UPDATE CLIENTES SET FONE = '3333-0000' WHERE ID = :ID"), {{QStringLiteral("ID"), bento}});
    Client renamed = read;
    renamed.name = QStringLiteral("BENTO FILHO");

    const struct {
        const char* what;
        std::optional<Client> before;
        Client edited;
        bool proposed;
        QString refusal, column;
        int storedCode;
    } cases[] = {
        {"a typed code another row holds", std::nullopt, named(5, "CARLA"), false, QStringLiteral("5 é de outro"),
         QStringLiteral("CODIGO"), 0},
        {"the register's own refusal", std::nullopt, named(9, ""), false, QStringLiteral("Informe o nome."),
         QStringLiteral("NOME"), 0},
        {"a proposed code another row holds, drawn again", std::nullopt, named(5, "CARLA"), true, {}, {}, 7},
        {"a typed free code", std::nullopt, named(20, "DIRCE"), false, {}, {}, 20},
        {"a stored row renamed", read, renamed, false, {}, {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
        const Saved<Client> s = clients().save(db, c.before, c.edited, c.proposed, rules);
        EXPECT_EQ(s.refusal, c.refusal);
        EXPECT_EQ(s.column, c.column);
        const int after = count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(after, before) << "nothing written";
            continue;
        }
        EXPECT_EQ(after, before + (c.before ? 0 : 1));
        EXPECT_EQ(s.row.code, c.storedCode);
        const std::optional<Client> stored = clients().byCode(db, c.storedCode);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->id, s.row.id);
        EXPECT_EQ(stored->name, c.edited.name);
    }
    // The name was the form's change; the telephone, the other terminal's, stays.
    EXPECT_EQ(clients().byId(db, bento)->phone, QStringLiteral("3333-0000"));
}

// A text key is the one typed: never drawn again, even where "Novo" proposed
// it; one another row holds is refused, or names that row where the register
// says its key does (a district by its name).
TEST_F(RegisterFixture, ATextKeyIsSavedAsTypedOrRefusedWhenAnotherRowHoldsIt)
{
    const qint64 feijao = addProduct(QStringLiteral("000010"), QStringLiteral("FEIJAO"));
    const qint64 arroz = addProduct(QStringLiteral("000011"), QStringLiteral("ARROZ"));
    const Item read = *items().byId(db, feijao);
    Item recoded = read;
    recoded.code = QStringLiteral("000011");
    Item arrozTyped = *items().byId(db, arroz);
    arrozTyped.id = 0;
    arrozTyped.name = QStringLiteral("ARROZ TIPO 1");

    const struct {
        const char* what;
        std::optional<Item> before;
        Item edited;
        bool proposed, keyNamesRow;
        QString refusal;
        qint64 storedId; // 0: a new row
    } cases[] = {
        {"a new row under a key another holds, proposed", std::nullopt, itemNamed("000011", "OUTRO"), true, false,
         QStringLiteral("000011 é de outro"), 0},
        {"a stored row recoded to a key another holds", read, recoded, false, false,
         QStringLiteral("000011 é de outro"), 0},
        {"a new row under a free key, proposed", std::nullopt, itemNamed("000099", "NOVO"), true, false, {}, 0},
        {"a typed key that names its row", std::nullopt, arrozTyped, false, true, {}, arroz},
        {"a stored row recoded to a key that names another row", read, arrozTyped, false, true, {}, arroz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
        const Saved<Item> s = items().save(db, c.before, c.edited, c.proposed, itemRules(c.keyNamesRow));
        EXPECT_EQ(s.refusal, c.refusal);
        EXPECT_EQ(s.column, c.refusal.isEmpty() ? QString() : QStringLiteral("CODIGO"));
        const int after = count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(after, before) << "nothing written";
            continue;
        }
        EXPECT_EQ(after, before + (c.storedId ? 0 : 1));
        EXPECT_EQ(s.row.code, c.edited.code) << "the key typed, never another";
        const std::optional<Item> stored = items().byCode(db, c.edited.code);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->id, s.row.id);
        if (c.storedId) {
            EXPECT_EQ(stored->id, c.storedId);
        }
        EXPECT_EQ(stored->name, c.edited.name);
    }
    EXPECT_EQ(items().byId(db, feijao)->code, QStringLiteral("000010")) << "the row shown keeps its own key";
}

// Two terminals saving one new key in the same moment: both find it free, the
// unique index keeps the second out, and it is told the key is taken, naming
// its column; the first one's row stands as it stored it.
TEST_F(RegisterFixture, TheUniqueIndexSettlesTwoTerminalsSavingOneNewKey)
{
    fb::Connection other(db.settings());
    for (const bool keyNamesRow : {false, true}) {
        SCOPED_TRACE(keyNamesRow ? "text key that names its row" : "text key");
        const QString code = keyNamesRow ? QStringLiteral("000201") : QStringLiteral("000200");
        SaveRules<Item> rules = itemRules(keyNamesRow);
        Saved<Item> theirs{QStringLiteral("not run"), {}, {}};
        bool ran = false; // once: a write run again is no second terminal
        rules.prepare = [&](fb::Transaction&, Item&) -> std::pair<QString, QString> {
            if (!std::exchange(ran, true))
                theirs = items().save(other, std::nullopt, itemNamed(qPrintable(code), "DO OUTRO"), false,
                                      itemRules(keyNamesRow));
            return {};
        };
        const Saved<Item> mine = items().save(db, std::nullopt, itemNamed(qPrintable(code), "MEU"), false, rules);
        EXPECT_TRUE(theirs.saved()) << theirs.refusal.toStdString();
        EXPECT_EQ(mine.refusal, code + QStringLiteral(" é de outro"));
        EXPECT_EQ(mine.column, QStringLiteral("CODIGO"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = '%1'").arg(code)), 1);
        EXPECT_EQ(items().byCode(db, code)->name, QStringLiteral("DO OUTRO"));
    }
    // A typed number: the same.
    SaveRules<Client> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return QStringLiteral("%1 é de outro").arg(code.toInt()); };
    Saved<Client> theirs{QStringLiteral("not run"), {}, {}};
    SaveRules<Client> racing = rules;
    bool ran = false;
    racing.prepare = [&](fb::Transaction&, Client&) -> std::pair<QString, QString> {
        if (std::exchange(ran, true))
            return {};
        Client c;
        c.code = 300;
        c.name = QStringLiteral("DO OUTRO");
        theirs = clients().save(other, std::nullopt, c, false, rules);
        return {};
    };
    Client mine;
    mine.code = 300;
    mine.name = QStringLiteral("MEU");
    const Saved<Client> s = clients().save(db, std::nullopt, mine, false, racing);
    EXPECT_TRUE(theirs.saved()) << theirs.refusal.toStdString();
    EXPECT_EQ(s.refusal, QStringLiteral("300 é de outro"));
    EXPECT_EQ(s.column, QStringLiteral("CODIGO"));
    EXPECT_EQ(clients().byCode(db, 300)->name, QStringLiteral("DO OUTRO"));
}

// NUMERIC columns come back as the exact decimal the engine holds; the first
// figure is one that a double cannot hold (2^53 + 1 ten-thousandths).
TEST_F(RegisterFixture, NumericValuesAreReadAndWrittenExactly)
{
    const std::int64_t id = addProduct(QStringLiteral("000002"), QStringLiteral("GELADEIRA"));
    const Currency huge = Currency::fromRaw(9007199254740993LL);
    ASSERT_NE(Currency::fromRaw(std::int64_t(double(huge.raw()))), huge);
    const Item before = *items().byId(db, id);
    Item after = before;
    after.price = huge;
    after.cost = *Currency::parse("0,3");
    ASSERT_TRUE(items().saveChanged(db, before, after));
    const Item read = *items().byCode(db, QStringLiteral("000002"));
    EXPECT_EQ(read.price, huge);
    EXPECT_EQ(read.cost, *Currency::parse("0,1") + *Currency::parse("0,2"));
    const fb::Value stored =
        db.query(QStringLiteral("SELECT VALOR FROM PRODUTOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}}).front().at(0);
    ASSERT_TRUE(stored.isDecimal());
    EXPECT_EQ(stored.toCurrency().raw(), 9007199254740993LL);
}

// A save or a delete touches the row with the ID and the code it was read
// with, or nothing: a row another terminal deleted, or whose code it changed,
// is refused, and so is a save that would move a row to another ID.
TEST_F(RegisterFixture, RefusedWritesWriteNothing)
{
    const std::int64_t id = addProduct(QStringLiteral("000003"), QStringLiteral("SAL 1KG"));
    const Item read = *items().byId(db, id);
    Item renamed = read;
    renamed.name = QStringLiteral("X");
    Item gone = read;
    gone.id = id + 1000;
    Item otherId = renamed;
    otherId.id = id + 1;
    Item otherCode = read;
    otherCode.code = QStringLiteral("000099"); // as if read before another terminal recoded it
    const struct {
        const char* what;
        Item before, after;
        bool stale;
    } cases[] = {
        {"the row's own ID", read, otherId, false},
        {"a row another terminal deleted", gone, [&] { Item g = gone; g.name = QStringLiteral("X"); return g; }(), true},
        {"a row whose code another terminal changed", otherCode,
         [&] { Item g = otherCode; g.name = QStringLiteral("X"); return g; }(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            items().saveChanged(db, c.before, c.after);
            ADD_FAILURE() << "saved";
        } catch (const StaleRowError& e) {
            EXPECT_TRUE(c.stale) << e.what();
            EXPECT_EQ(e.message(), QStringLiteral("O item %1 não está mais no cadastro.").arg(c.before.code));
        } catch (const fb::Error& e) {
            EXPECT_FALSE(c.stale) << e.what();
        }
        if (c.stale) {
            EXPECT_THROW(items().remove(db, c.before), StaleRowError);
        }
        const Item row = *items().byId(db, id);
        EXPECT_EQ(row.name, QStringLiteral("SAL 1KG"));
        EXPECT_EQ(row.stock, *Currency::parse("10"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);

    items().remove(db, read);
    EXPECT_FALSE(items().byId(db, id));
    EXPECT_THROW(items().remove(db, read), StaleRowError) << "deleted twice";
}

TEST_F(RegisterFixture, LookUpsByCodeAndIdFindOneRowOrNone)
{
    const std::int64_t id = addProduct(QStringLiteral("000004"), QStringLiteral("OLEO 900ML"));
    const std::int64_t customer = addCustomer(77, QStringLiteral("JOAO PEREIRA"));
    EXPECT_EQ(items().byCode(db, QStringLiteral("000004"))->id, id);
    EXPECT_EQ(clients().byCode(db, 77)->id, customer);
    EXPECT_EQ(clients().byCode(db, 77)->name, QStringLiteral("JOAO PEREIRA"));
    EXPECT_FALSE(items().byCode(db, QStringLiteral("000005")));
    EXPECT_FALSE(items().byId(db, id + 1000));
    // Kit lines share their kit's code: there is no single row to find by it.
    EXPECT_THROW(kitLines().byCode(db, QStringLiteral("K1")), fb::Error);
}

// Every name that reaches a statement is checked against the schema when the
// register is declared, and a code that no unique index keeps to one row is
// not a key to write by.
TEST_F(RegisterFixture, ADeclarationTheSchemaDoesNotBearIsRefused)
{
    struct Row {
        qint64 id = 0;
        QString text;
    };
    const auto declare = [](const char* table, const char* code, const char* col) {
        RegisterTable<Row>({QStringLiteral("test"), QString::fromLatin1(table), QString::fromLatin1(code), {}, {}, {}},
                          &Row::id, {column(col, &Row::text)});
    };
    EXPECT_THROW(declare("NADA", "", "NOME"), fb::Error) << "a table the schema does not have";
    EXPECT_THROW(declare("PRODUTOS", "", "NOME = 'X', ESTOQUE"), fb::Error) << "a column the table does not have";
    EXPECT_THROW(declare("PRODUTOS", "", "ID"), fb::Error) << "the ID as a column";
    EXPECT_THROW(declare("KITPROD", "CODIGO", "CODIGO"), fb::Error) << "a code shared by a kit's lines";
    EXPECT_THROW(declare("PRODUTOS", "CODIGO", "NOME"), fb::Error) << "a code that is not one of the columns";
    EXPECT_THROW(declare("EMPRESA", "", "TELEFONE"), fb::Error) << "a table without ID";
    EXPECT_THROW(declare("VALES", "", "HISTORICO"), fb::Error) << "a table whose trigger numbers every row";
    EXPECT_NO_THROW(declare("PRODUTOS", "CODIGO", "CODIGO"));
    EXPECT_EQ(items().length(QStringLiteral("NOME")), 40) << "a text holds what its column holds";
    EXPECT_EQ(items().length(QStringLiteral("CODIGO")), 14);
    EXPECT_EQ(items().length(QStringLiteral("VALOR")), 0);
    EXPECT_THROW(items().pageQuery(0, std::nullopt, {QStringLiteral("NOME; DROP"), QStringLiteral("X")}), fb::Error)
        << "a list filter on a column the register does not declare";
}

// A new row takes the next value of its table's own generator, committed at
// once: another terminal sees it.
TEST_F(RegisterFixture, InsertTakesTheNextKeyOfTheTablesOwnGenerator)
{
    struct Row {
        qint64 id = 0;
        QString text;
    };
    const struct {
        const char* table;
        const char* column;
        const char* generator;
    } cases[] = {
        {"PRODUTOS", "NOME", "PRODUTO"},     {"CLIENTES", "NOME", "CLIENTES"}, {"DESPLOJA", "HISTORICO", "DESPESAS"},
        {"COMPPED", "CODIGO", "PEDCOMP"},    {"SERVICO", "NOME", "SERVICO"},  {"TIPBAIXA", "NOME", "TIPBAIXA"},
    };
    fb::Connection other(db.settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const RegisterTable<Row> reg({QStringLiteral("test"), QString::fromLatin1(c.table), QString(), {}, {}, {}},
                                     &Row::id, {column(c.column, &Row::text)});
        const qint64 before = generatorValue(QString::fromLatin1(c.generator));
        Row first{0, QStringLiteral("PRIMEIRO")}, second{0, QStringLiteral("SEGUNDO")};
        reg.insert(db, first);
        reg.insert(db, second);
        EXPECT_EQ(first.id, before + 1);
        EXPECT_EQ(second.id, before + 2);
        const auto stored = other.queryFirst(
            QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table)),
            {{QStringLiteral("ID"), second.id}});
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->at(0).toString(), QStringLiteral("SEGUNDO"));
    }
}

// Rows written with IDs of their own (an import, an older copy) leave the
// generator behind: a new row goes past the greatest ID instead of sharing one.
TEST_F(RegisterFixture, ANewRowNeverTakesAnIdAlreadyInUse)
{
    const qint64 g = generatorValue(QStringLiteral("CLIENTES"));
    for (qint64 id : {g + 1, g + 2, g + 3, g + 9})
        db.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (:ID, :CODIGO, 'IMPORTADO')"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), 9000 + id}});
    const std::int64_t first = addCustomer(100, QStringLiteral("NOVO"));
    const std::int64_t second = addCustomer(101, QStringLiteral("OUTRO"));
    EXPECT_EQ(first, g + 10);
    EXPECT_EQ(second, g + 11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM CLIENTES")),
              count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")));
}

TEST_F(RegisterFixture, DeleteRemovesTheRowAtOnce)
{
    for (const char* code : {"000001", "000002"}) {
        KitLine line{0, QStringLiteral("K1"), QString::fromLatin1(code)};
        kitLines().insert(db, line);
    }
    KitLine elsewhere{0, QStringLiteral("K2"), QStringLiteral("000003")};
    kitLines().insert(db, elsewhere);
    PagedSearchModel lines(db, kitLines().pageQuery(0, std::nullopt, {QStringLiteral("CODIGO"), QStringLiteral("K1")}));
    ASSERT_EQ(lines.rowCount(), 2);
    kitLines().remove(db, *kitLines().byId(db, lines.idAt(0)));
    fb::Connection other(db.settings());
    EXPECT_EQ(other.query(QStringLiteral("SELECT CODPROD FROM KITPROD WHERE CODIGO = 'K1'")).size(), 1u);
    lines.reload();
    EXPECT_EQ(lines.rowCount(), 1);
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
            Item item;
            item.code = QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
            if (name)
                item.name = QString::fromLatin1(name);
            items().insert(db, item);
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
    const Item before = *items().byId(db, id);
    Item after = before;
    after.price = *Currency::parse("1234,5");
    items().saveChanged(db, before, after);
    auto model = std::make_unique<PagedSearchModel>(db, items().pageQuery());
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
    StatementList all = items().statements();
    // The list's last row is read through a descending index on the list's
    // order, which a register adds with its list; the products have theirs.
    for (const StatementList& more : {clients().statements(), kitLines().statements()})
        for (const NamedStatement& s : more)
            if (!s.name.contains(QLatin1String(": last by ")))
                all.push_back(s);
    for (const NamedStatement& s : all) {
        const QString plan = db.plan(s.sql);
        if (s.sql.startsWith(QLatin1String("INSERT")))
            continue; // prepared, which is what can fail; an insert reads nothing
        ASSERT_TRUE(plan.startsWith(QStringLiteral("PLAN"))) << s.sql.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL"))) << s.sql.toStdString() << "\n" << plan.toStdString();
    }
    const PageQuery lists[] = {
        items().pageQuery(0),
        items().pageQuery(1),
        items().pageQuery(0, std::nullopt, {QStringLiteral("CODIGO"), QStringLiteral("0001"), PageFilter::StartsWith}),
        clients().pageQuery(0),
        {QStringLiteral("CLIENTES"), {QStringLiteral("NOME")}, QStringLiteral("CODIGO"), {}, std::nullopt},
        {QStringLiteral("FORNECEDOR"), {QStringLiteral("NOME")}, QStringLiteral("CODIGO"), {}, std::nullopt},
    };
    for (const PageQuery& l : lists) {
        const PagedSearchModel model(db, l);
        for (const QString& sql : model.statements()) {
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

#include "foundation/UnitLcProd.h"
#include "kit/UnitBusca.h"
#include "store/ProductNameIndex.h"
#include "store/ProductNameIndexRead.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace testing_support;

namespace {

const char* const kNames[] = {
    "ARROZ TIPO 1 5KG",  "ARROZ 100% INTEGRAL", "ARROZ 1000 GR",     "FEIJAO PRETO_1KG",  "FEIJAO PRETO 1KG",
    "AÇÚCAR CRISTAL 1KG", "ACUCAR MASCAVO",      "açúcar orgânico",   "Açúcar Refinado",   "PÃO DE QUEIJO",
    "MAMÃO PAPAIA",      "LIMÃO TAITI",         "SABAO EM PO",       "SABÃO EM BARRA",    "ÓLEO DE SOJA 900ML",
    "50% DESCONTO",      "CAIXA C/ 12",         "BARRA\\CEREAL",     "Z",                 "ÁGUA 500ML",
    "AGUA TONICA",       "ÉCLAIR",              "ZZZ ÚLTIMO",        "cafe pilao",        "CAFÉ PILÃO 500G",
};

class ProductNameIndex : public StoreTest {
protected:
    ProductNameIndex()
    {
        int code = 100;
        for (const char* n : kNames)
            insert(db, code++, QString::fromUtf8(n));
        // Enough names holding "A" and "PRODUTO" for the limits to cut the lists.
        for (int i = 0; i < 130; ++i)
            insert(db, code++, QStringLiteral("PRODUTO %1 LINHA %2").arg(QChar(u'A' + i % 26)).arg(130 - i));
    }

    // Written through the given terminal's connection.
    static void insert(fb::Connection& c, int code, const QString& name)
    {
        c.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR) VALUES (:ID, :C, :N, 1)"),
                  {{QStringLiteral("ID"), code},
                   {QStringLiteral("C"), QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'))},
                   {QStringLiteral("N"), name}});
    }

    // Today's "contains" statement, as the searches ran it.
    QStringList byStatement(const QString& text, int limit)
    {
        QStringList out;
        for (const fb::Row& r : db.query(QStringLiteral("SELECT FIRST %1 CODIGO, NOME FROM PRODUTOS "
                                                        "WHERE NOME LIKE CAST(:P AS VARCHAR(250)) ESCAPE '\\' ORDER BY NOME")
                                             .arg(limit),
                                         {{QStringLiteral("P"), containsPattern(text)}}))
            out << r.at(0).toString() + u' ' + r.at(1).toString();
        return out;
    }

    QStringList byIndex(fb::Connection& c, const QString& text, int limit)
    {
        productnames::load(c); // held from here on: the search below is the index's
        QStringList out;
        const auto hits = productnames::search(c, text, limit);
        EXPECT_TRUE(hits.has_value());
        for (const productnames::Hit& h : hits.value_or(std::vector<productnames::Hit>()))
            out << h.codigo + u' ' + h.nome;
        return out;
    }

    fb::Connection& db = main;
    fb::Connection other{settingsFor(mainPath())}; // another terminal
};

TEST_F(ProductNameIndex, FindsWhatTheContainsStatementFindsInItsOrder)
{
    const char* const texts[] = {
        "ARROZ", "arroz", "AÇÚCAR", "açúcar", "ACUCAR", "ÃO", "100%", "%", "_", "O_1", "O 1",  "\\",     "A",
        "Ú",     "AR",    "PRODUTO", "LINHA 1", "PRODUTO Q", "1KG", " ", "XYZ", "ÉCLAIRS", "Z", "ZZ", "CAFÉ", "cafe",
    };
    for (const char* t : texts)
        for (const int limit : {25, 100}) {
            const QString text = QString::fromUtf8(t);
            EXPECT_EQ(byIndex(db, text, limit), byStatement(text, limit)) << t << " limit " << limit;
        }
}

// The product search window shows for a name the same rows as its statement did.
TEST_F(ProductNameIndex, SearchWindowRowsEqualTheStatementRows)
{
    for (const char* t : {"ARROZ", "A", "ÃO", "_", "%", "PRODUTO", "XYZ"}) {
        const SearchStatement q = productSearchQuery(ProductSearchField::Nome, QString::fromUtf8(t));
        ASSERT_TRUE(q.run);
        const fb::Rows viaIndex = q.execute(db).value();
        const fb::Rows viaStatement = db.query(q.sql, q.params);
        ASSERT_EQ(viaIndex.size(), viaStatement.size()) << t;
        for (std::size_t i = 0; i < viaIndex.size(); ++i)
            for (const char* column : {"CODIGO", "NOME", "VALOR", "REFERENCIA"})
                EXPECT_EQ(viaIndex[i][QString::fromLatin1(column)], viaStatement[i][QString::fromLatin1(column)])
                    << t << " row " << i << ' ' << column;
    }
}

TEST_F(ProductNameIndex, ProductsAddedRenamedAndDeletedAtAnotherTerminalShowAtTheNextSearch)
{
    EXPECT_TRUE(byIndex(db, QStringLiteral("GOIABADA"), 25).isEmpty());

    insert(other, 900, QStringLiteral("GOIABADA CASCAO"));
    EXPECT_EQ(byIndex(db, QStringLiteral("GOIABADA"), 25), QStringList{QStringLiteral("000900 GOIABADA CASCAO")});

    other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = 'GOIABADA ZERO' WHERE CODIGO = '000100'"));
    EXPECT_EQ(byIndex(db, QStringLiteral("GOIABADA"), 25), byStatement(QStringLiteral("GOIABADA"), 25));
    EXPECT_EQ(byIndex(db, QStringLiteral("ARROZ"), 25), byStatement(QStringLiteral("ARROZ"), 25));

    other.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGO = '000901' WHERE CODIGO = '000900'"));
    other.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = '000101'"));
    for (const char* t : {"GOIABADA", "ARROZ", "A"})
        EXPECT_EQ(byIndex(db, QString::fromUtf8(t), 25), byStatement(QString::fromUtf8(t), 25)) << t;

    // Not yet committed: not there; committed: there.
    fb::Transaction open = other.begin();
    open.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (902, '000902', 'GOIABA VERMELHA')"));
    EXPECT_TRUE(byIndex(db, QStringLiteral("GOIABA VER"), 25).isEmpty());
    open.commit();
    EXPECT_EQ(byIndex(db, QStringLiteral("GOIABA VER"), 25), QStringList{QStringLiteral("000902 GOIABA VERMELHA")});
}

TEST_F(ProductNameIndex, ANewerSearchCancelsTheOneRunning)
{
    {
        fb::Transaction t = db.begin();
        for (int i = 0; i < 6000; ++i)
            t.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (:ID, :C, 'ITEM SEM PAR')"),
                      {{QStringLiteral("ID"), 10000 + i}, {QStringLiteral("C"), QStringLiteral("7%1").arg(i, 5, 10, QLatin1Char('0'))}});
        t.commit();
    }
    productnames::forgetAll(); // read whole again: the new names sorted in, as a search walks them
    productnames::load(db);
    int asked = 0;
    const auto cancelled = productnames::search(db, QStringLiteral("QQ"), 25, [&] { return ++asked > 0; });
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_GT(asked, 0);
    const auto whole = productnames::search(db, QStringLiteral("QQ"), 25, [] { return false; });
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->empty());
}

// Until the names are held, a search asks the database with the statement the
// names replace, and finds the same rows in the same order; the read itself
// runs on a thread of its own, never on the one that searches.
TEST_F(ProductNameIndex, BeforeTheNamesAreHeldASearchAnswersFromTheStatement)
{
    std::mutex gate;
    std::unique_lock closed(gate);
    std::atomic<std::thread::id> readOn{};
    productnames::forgetAll(); // held by the store from its start
    productnames::setBeforeBackgroundRead([&] {
        readOn = std::this_thread::get_id();
        const std::lock_guard wait(gate);
    });
    const auto reopen = qScopeGuard([&] {
        if (closed.owns_lock())
            closed.unlock();
        productnames::forgetAll();
        productnames::setBeforeBackgroundRead({});
    });
    productnames::loadInBackground(db.settings());
    insert(other, 903, QStringLiteral("ARROZ NOVO DA OUTRA"));

    for (const char* t : {"ARROZ", "ÃO", "_", "%", "PRODUTO", "XYZ", "A"}) {
        const QString text = QString::fromUtf8(t);
        const auto hits = productnames::search(db, text, 25);
        ASSERT_TRUE(hits.has_value()) << t;
        QStringList found;
        for (const productnames::Hit& h : *hits)
            found << h.codigo + u' ' + h.nome;
        EXPECT_EQ(found, byStatement(text, 25)) << t;
    }
    EXPECT_FALSE(productnames::ready(db.database()));
    EXPECT_TRUE(productnames::search(db, QStringLiteral("ARROZ"), 25, [] { return true; }) == std::nullopt);
    EXPECT_FALSE(productnames::searchHeld(db, QStringLiteral("ARROZ"), 25).has_value()); // asks no statement

    closed.unlock();
    ASSERT_TRUE(productnames::waitUntilReady(db.database(), 30000));
    EXPECT_NE(readOn.load(), std::this_thread::get_id());
    EXPECT_GT(productnames::heldBytes(db.database()), 0u);
    other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = 'FEIJAO RENOMEADO' WHERE CODIGO = '000903'"));
    for (const char* t : {"ARROZ", "FEIJAO", "RENOMEADO", "A"}) {
        EXPECT_EQ(byIndex(db, QString::fromUtf8(t), 25), byStatement(QString::fromUtf8(t), 25)) << t;
        const auto held = productnames::searchHeld(db, QString::fromUtf8(t), 25);
        ASSERT_TRUE(held.has_value()) << t;
        QStringList found;
        for (const productnames::Hit& h : *held)
            found << h.codigo + u' ' + h.nome;
        EXPECT_EQ(found, byStatement(QString::fromUtf8(t), 25)) << t;
    }
}

// Blocks of neighbouring names share one posting: a text held by one name of
// a block, or by names far apart, is found exactly where it is.
TEST_F(ProductNameIndex, NamesSharingTrigramsAcrossBlocksAreFoundExactly)
{
    fb::Transaction t = db.begin();
    for (int i = 0; i < 3000; ++i)
        t.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (:ID, :C, :N)"),
                  {{QStringLiteral("ID"), 20000 + i},
                   {QStringLiteral("C"), QStringLiteral("8%1").arg(i, 5, 10, QLatin1Char('0'))},
                   {QStringLiteral("N"), QStringLiteral("BISCOITO %1 SABOR %2 %3")
                                                .arg(i % 37)
                                                .arg(QLatin1String(i % 11 == 0 ? "MORANGO" : "LIMAO"))
                                                .arg(i)}});
    t.commit();
    for (const char* text : {"MORANGO", "SABOR LIMAO", "TO 3 SA", "BISCOITO 36 SABOR MORANGO 2", "O 1", "ORA", "RANGOS"})
        for (const int limit : {25, 100})
            EXPECT_EQ(byIndex(db, QString::fromUtf8(text), limit), byStatement(QString::fromUtf8(text), limit))
                << text << " limit " << limit;
}

// A start with the names kept in the terminal's folder reads that file and
// then only the products changed since. A file damaged, cut short, of another
// database, or older than the change log covers is not trusted: the names are
// read whole and the file written again. Every way, searches find what the
// statement finds.
TEST_F(ProductNameIndex, NamesKeptInTheTerminalsFolderAreReadBackOnlyWhenTheyHold)
{
    const QString folder = dir.file(QStringLiteral("terminal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto forget = qScopeGuard(&productnames::forgetAll);
    const auto start = [&](fb::Connection& c) {
        productnames::forgetAll();
        productnames::loadInBackground(c.settings(), folder);
        return productnames::waitUntilReady(c.database(), 30000) ? productnames::heldFrom(c.database())
                                                                   : productnames::Source::None;
    };
    const auto findsAsTheStatement = [&](fb::Connection& c, const char* when) {
        for (const char* t : {"GOIABADA", "ARROZ", "A", "PRODUTO", "ÃO"})
            EXPECT_EQ(byIndex(c, QString::fromUtf8(t), 25), byStatement(QString::fromUtf8(t), 25)) << when << ' ' << t;
    };

    EXPECT_EQ(start(db), productnames::Source::Database);
    ASSERT_TRUE(QFile::exists(productnames::keptFile(folder)));
    // Changed at another terminal after the file was written.
    insert(other, 910, QStringLiteral("GOIABADA GUARDADA"));
    other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = 'GOIABADA RENOMEADA' WHERE CODIGO = '000100'"));
    other.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = '000101'"));
    EXPECT_EQ(start(db), productnames::Source::KeptFile);
    findsAsTheStatement(db, "kept file");

    const auto spoil = [&](qint64 at, bool cut) {
        QFile f(productnames::keptFile(folder));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 where = at < 0 ? f.size() + at : at;
        if (cut) {
            ASSERT_TRUE(f.resize(where));
            return;
        }
        ASSERT_TRUE(f.seek(where));
        char b = 0;
        ASSERT_TRUE(f.getChar(&b));
        ASSERT_TRUE(f.seek(where));
        ASSERT_TRUE(f.putChar(char(b ^ 0x20)));
    };
    const struct {
        const char* name;
        std::function<void()> spoiling;
    } cases[] = {
        {"a byte changed among the names", [&] { spoil(200, false); }},
        {"a byte changed in the trigram lists", [&] { spoil(-20, false); }},
        {"cut short", [&] { spoil(-100, true); }},
        {"the database restored (counter went back)", [&] { db.execute(QStringLiteral("UPDATE PRODVERSAO SET N = 1")); }},
        {"more changes than the log keeps", [&] { db.execute(QStringLiteral("UPDATE PRODVERSAO SET N = N + 20001")); }},
    };
    for (const auto& c : cases) {
        c.spoiling();
        insert(other, 920 + int(&c - cases), QStringLiteral("GOIABADA DEPOIS"));
        EXPECT_EQ(start(db), productnames::Source::Database) << c.name;
        findsAsTheStatement(db, c.name);
        EXPECT_EQ(start(db), productnames::Source::KeptFile) << c.name << ": written again";
        findsAsTheStatement(db, c.name);
    }

    // A copy of the database elsewhere is another database to the kept names.
    fb::Connection copy{settingsFor(copyMainDatabase(dir.file(QStringLiteral("copia.fdb"))))};
    EXPECT_EQ(start(copy), productnames::Source::Database);
}

// Products changed at another terminal while a whole read runs (one added,
// one renamed, one deleted, a code moved) are counted after that read's
// snapshot: the first search reads them from the change log, and so does a
// start from the file that read kept. None is lost or held twice.
TEST_F(ProductNameIndex, ProductsChangedDuringAWholeReadShowOnceAfterIt)
{
    const QString folder = dir.file(QStringLiteral("terminal"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto restore = qScopeGuard([] {
        productnames::forgetAll();
        productnames::setDuringWholeRead({});
    });
    std::atomic<int> changes{0};
    productnames::setDuringWholeRead([&] {
        ++changes;
        insert(other, 950, QStringLiteral("ARROZ NOVO DURANTE A LEITURA"));
        other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = 'ARROZ RENOMEADO DURANTE' WHERE CODIGO = '000101'"));
        other.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = '000102'"));
        other.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGO = '000951' WHERE CODIGO = '000100'"));
    });
    productnames::forgetAll();
    productnames::loadInBackground(db.settings(), folder);
    ASSERT_TRUE(productnames::waitUntilReady(db.database(), 30000));
    ASSERT_EQ(changes.load(), 1);
    productnames::setDuringWholeRead({});
    for (const productnames::Source from : {productnames::Source::Database, productnames::Source::KeptFile}) {
        if (from == productnames::Source::KeptFile) {
            productnames::forgetAll();
            productnames::loadInBackground(db.settings(), folder);
            ASSERT_TRUE(productnames::waitUntilReady(db.database(), 30000));
        }
        EXPECT_EQ(productnames::heldFrom(db.database()), from);
        for (const char* t : {"ARROZ", "DURANTE", "100%", "1000 GR", "TIPO 1", "A", "PRODUTO"})
            EXPECT_EQ(byIndex(db, QString::fromUtf8(t), 200), byStatement(QString::fromUtf8(t), 200))
                << (from == productnames::Source::KeptFile ? "kept file: " : "whole read: ") << t;
    }
    EXPECT_EQ(changes.load(), 1);
}

} // namespace

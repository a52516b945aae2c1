/*
 * Exercises kits against a test database: creating and deleting them, costing their components,
 * lowering stock through them, and printing the two reports built on the same data. The fixture
 * stores two products and gives the tests helpers that create a kit with its components, read the
 * ESTFIC ledger and the stored ESTGERAL figure, and make a statement fail through a trigger. A
 * stock-down test creates a kit, calls stockDown and reads both the ledger rows and the product
 * figures back, because the two have to change together. Tests with a second terminal open further
 * connections on the settings of main. The report fixture builds on the same products, so its
 * printed costs come from the same two prices.
 */
#include "platform/report/Export.h"
#include "registers/KitReports.h"
#include "registers/Kits.h"
#include "registers/Products.h"
#include "store/RegisterKit.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>

#include <array>
#include <atomic>
#include <thread>

using namespace testing_support;

namespace {

class KitsTest : public StoreTest {
protected:
    KitsTest()
    {
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("ASSENTO"), .cost = money("12,50")});
        product({.id = 2, .code = QStringLiteral("000020"), .name = QStringLiteral("ENCOSTO"), .cost = money("30,00")});
        // Only 000010 gets a figure. 000020 keeps a null ESTGERAL, so the tests cover a counted
        // stock and an empty one.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 10 WHERE CODIGO = '000010'"));
    }

    // Creates a kit and then its components, in the order given. A refused creation is recorded as
    // a failure but does not stop the helper. The kit returned is the one create() gave back, and
    // remove() needs it to know which row to delete.
    kits::Kit kit(const char* code, const char* name, const char* price,
                  std::initializer_list<std::pair<const char*, double>> parts)
    {
        const kits::CreateResult r =
            kits::create(main, {0, QString::fromLatin1(code), QString::fromLatin1(name), money(price)});
        EXPECT_TRUE(r.created()) << r.refusal.toStdString();
        for (const auto& [product, quant] : parts)
            kits::addComponent(main, r.kit.codigo, QString::fromLatin1(product), quant);
        return r.kit;
    }

    // Takes the first cell of the first row, so the query must return at least one row, as SELECT
    // COUNT(*) does even when nothing matches.
    int count(const QString& sql) { return main.query(sql).front().at(0).toInt(); }
    // Keeps a null figure apart from zero by returning nullopt for it. The product must exist,
    // because front() needs a row.
    std::optional<Currency> estgeral(const char* code)
    {
        const auto v = main.query(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = :C"),
                                  {{"C", QString::fromLatin1(code)}})
                           .front()
                           .at(0);
        return v.isNull() ? std::nullopt : std::optional<Currency>(v.toCurrency());
    }
    // Ordered by ID so that a test can match the rows by position to the components of the kit.
    fb::Rows ledger()
    {
        return main.query(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, VALOR, CUSTO "
                                         "FROM ESTFIC ORDER BY ID"));
    }
    // The exception has to exist before a trigger can name it, so it is created first. A second
    // call on the same database would fail on the duplicate exception name.
    void failOn(const char* trigger)
    {
        main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
        main.execute(QString::fromUtf8(trigger));
    }

    const QDate day{2026, 12, 12};
};

TEST_F(KitsTest, CostIsTheSumOfQuantityTimesProductCostPerLine)
{
    // Worked by hand: 4 × 12,50 + 1 × 30,00 = 80,00. The product listed twice gives 12,50 + 25,00
    // = 37,50, so equal products stay separate lines. 0.333 × 30,00 is 9,99 on each line, 19,98
    // for both. In the fourth case only 2 × 12,50 counts.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> parts;
        const char* cost;
    } cases[] = {
        {"CADEIRA01: 4 × 12,50 and 1 × 30,00", {{"000010", 4}, {"000020", 1}}, "80,00"},
        {"a product twice", {{"000010", 1}, {"000010", 2}}, "37,50"},
        {"a third of a cost, each line to the cent", {{"000020", 0.333}, {"000020", 0.333}}, "19,98"},
        {"a product that is gone costs nothing", {{"000010", 2}, {"999999", 5}}, "25,00"},
        {"no components", {}, "0,00"},
    };
    // Numbers the kits K1, K2 and so on, since the cases share one database and a code can be used
    // only once.
    int n = 0;
    for (const auto& c : cases) {
        const QString code = QStringLiteral("K%1").arg(++n);
        ASSERT_TRUE(kits::create(main, {0, code, QStringLiteral("KIT"), money("120,00")}).created());
        for (const auto& [p, q] : c.parts)
            kits::addComponent(main, code, QString::fromLatin1(p), q);
        const auto lines = kits::components(main, code);
        EXPECT_EQ(kits::kitCost(lines), money(c.cost)) << c.name;
        // VALOT is the sale price given at creation. Adding components must leave it at 120,00
        // whatever they cost.
        EXPECT_EQ(kits::byCode(main, code)->valot, money("120,00")) << c.name << ": the price is not the cost";
        for (const auto& l : lines)
            if (l.codprod == QLatin1String("999999")) {
                // 999999 is not among the stored products. Its line is still returned, marked as
                // not found, with no name and a zero cost, which is why it adds nothing to the
                // sum.
                EXPECT_TRUE(!l.productFound && l.nome.isEmpty() && l.custo == Currency()) << c.name;
            }
    }
}

TEST_F(KitsTest, CodesAreUniqueAndFitTheColumn)
{
    kit("CADEIRA01", "CADEIRA", "120,00", {});
    // The second code collides only once its blanks are cut and its letters raised to capitals.
    // The fourth has eleven characters and is too long, and the last has nothing left after
    // trimming.
    const struct {
        const char* code;
        bool created;
    } cases[] = {
        {"CADEIRA01", false}, {" cadeira01 ", false}, {"CADEIRA02", true}, {"12345678901", false}, {"  ", false},
    };
    for (const auto& c : cases) {
        const kits::CreateResult r = kits::create(main, {0, QString::fromLatin1(c.code), QStringLiteral("X"), {}});
        EXPECT_EQ(r.created(), c.created) << c.code << " " << r.refusal.toStdString();
    }
    // The name is empty here too, yet the answer is the one for a taken code.
    EXPECT_EQ(kits::create(main, {0, QStringLiteral("CADEIRA01"), {}, {}}).refusal, kits::kCodeTaken);
    // A lookup in small letters finds the code stored in capitals, so callers need not convert it
    // first.
    EXPECT_EQ(kits::byCode(main, QStringLiteral("cadeira02"))->codigo, QStringLiteral("CADEIRA02"));
}

TEST_F(KitsTest, TwoTerminalsCreatingOneCodeStoreItOnce)
{
    // Counts the threads that are connected. Neither goes on to create before both are, which
    // brings the two attempts as close together as possible.
    std::atomic<int> ready{0};
    std::array<kits::CreateResult, 2> result;
    std::thread terminals[2];
    for (int i = 0; i < 2; ++i)
        terminals[i] = std::thread([&, i] {
            // Each thread has a connection of its own, as two terminals would, so the two
            // creations run in separate transactions and only the database can settle which one
            // wins.
            fb::Connection own(main.settings());
            own.connect();
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            // Each thread writes just its own element, and the results are read after both joins,
            // so the array needs no lock.
            result[std::size_t(i)] = kits::create(own, {0, QStringLiteral("MESA"), QStringLiteral("MESA"), {}});
        });
    for (auto& t : terminals)
        t.join();
    // Which terminal wins depends on timing, so the test asks that the two outcomes differ instead
    // of naming a winner.
    EXPECT_NE(result[0].created(), result[1].created());
    // Picks the loser's result. It must be told that the code is taken, not be given a database
    // error.
    EXPECT_EQ((result[0].created() ? result[1] : result[0]).refusal, kits::kCodeTaken);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITMASTER WHERE CODIGO = 'MESA'")), 1);
}

TEST_F(KitsTest, DeletingAKitTakesItsComponentsAndRollsBackWhole)
{
    const kits::Kit a = kit("CESTA", "CESTA", "10,00", {{"000010", 2}, {"000020", 0.5}});
    // A second kit using the same product, to show that the deletion goes by kit code and not by
    // product.
    kit("OUTRO", "OUTRO", "5,00", {{"000010", 1}});

    // Makes the deletion of the KITMASTER row fail. Both component rows must still be there
    // afterwards, even if they were deleted before the failure.
    failOn("CREATE TRIGGER TESTE_KIT_BD FOR KITMASTER BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END");
    EXPECT_THROW(kits::remove(main, a), fb::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'CESTA'")), 2) << "rolled back";
    EXPECT_TRUE(kits::exists(main, QStringLiteral("CESTA")));

    // With the trigger gone the same call succeeds, so the failure above left nothing behind that
    // blocks a second try.
    main.execute(QStringLiteral("DROP TRIGGER TESTE_KIT_BD"));
    kits::remove(main, a);
    EXPECT_FALSE(kits::exists(main, QStringLiteral("CESTA")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'CESTA'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'OUTRO'")), 1);
    // The same code again starts with no components.
    kit("CESTA", "CESTA NOVA", "12,00", {});
    // Components are tied to a kit by its code alone. Rows left in KITPROD would therefore turn up
    // in the new kit with the same code.
    EXPECT_TRUE(kits::components(main, QStringLiteral("CESTA")).empty());
}

TEST_F(KitsTest, DeletingOneOfTwoOldKitsWithOneCodeKeepsTheComponentsTheOtherStillUses)
{
    // A store from before the codes were unique.
    main.execute(QStringLiteral("DROP INDEX UNQ_KITMASTER_CODIGO"));
    // The IDs are set by hand, as they are all that tells the two kits apart for remove().
    main.execute(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (71, 'DUP', 'A', 1)"));
    main.execute(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (72, 'DUP', 'B', 2)"));
    kits::addComponent(main, QStringLiteral("DUP"), QStringLiteral("000010"), 1);
    // Kit 72 still carries the code DUP, so the one component row has to survive this deletion.
    kits::remove(main, {71, QStringLiteral("DUP"), QStringLiteral("A"), money("1")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'DUP'")), 1);
    // Now no kit with the code is left, and the component goes with the last one.
    kits::remove(main, {72, QStringLiteral("DUP"), QStringLiteral("B"), money("2")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'DUP'")), 0);
}

TEST_F(KitsTest, LedgerQuantityAndHistory)
{
    // The product is rounded to three decimals: 2 × 0.3333 = 0.6666 becomes 0,667, while 1,5 ×
    // 0.25 = 0,375 fits as it is. 3 × 0.1 is slightly above 0.3 in binary floating point and must
    // still come out as exactly 0,3.
    const struct {
        const char* kitQuantity;
        double quant;
        const char* saida;
    } quantities[] = {
        {"3", 2, "6"}, {"3", 0.5, "1,5"}, {"3", 0.1, "0,3"}, {"2", 0.3333, "0,667"}, {"1,5", 0.25, "0,375"},
    };
    for (const auto& q : quantities)
        EXPECT_EQ(kits::ledgerQuantity(money(q.kitQuantity), q.quant), money(q.saida))
            << q.kitQuantity << " x " << q.quant;
    EXPECT_EQ(kits::ledgerHistory(QStringLiteral("FEIRA")), QStringLiteral("Kit/FEIRA"));
    const QString longText = QString(60, u'H');
    // The prefix "Kit/" takes 4 of the 50 characters, so 46 of the 60 letters remain and the end
    // of the text is cut, not the prefix.
    EXPECT_EQ(kits::ledgerHistory(longText), QStringLiteral("Kit/") + QString(46, u'H'));
    EXPECT_EQ(kits::ledgerHistory(longText).size(), 50);
}

TEST_F(KitsTest, StockDownWritesOneExitPerComponentAndLowersTheStoredStock)
{
    kit("CESTA", "CESTA", "10,00", {{"000010", 2}, {"000020", 0.5}});
    const kits::StockDownResult r =
        kits::stockDown(main, {QStringLiteral("CESTA"), day, QStringLiteral("FEIRA"), money("3")});
    EXPECT_EQ(r.rows, 2);
    EXPECT_TRUE(r.missingProducts.isEmpty());
    const fb::Rows rows = ledger();
    ASSERT_EQ(rows.size(), 2u);
    // Three kits at 2 and at 0.5 per kit give exits of 6 and 1,5, in the order the components were
    // added.
    const struct {
        const char* code;
        const char* saida;
    } expected[] = {{"000010", "6"}, {"000020", "1,5"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i][QStringLiteral("CODIGO")].toString(), QString::fromLatin1(expected[i].code));
        EXPECT_EQ(rows[i][QStringLiteral("SAIDA")].toCurrency(), money(expected[i].saida));
        EXPECT_EQ(rows[i][QStringLiteral("HISTORICO")].toString(), QStringLiteral("Kit/FEIRA"));
        EXPECT_EQ(rows[i][QStringLiteral("DATA")].toDate(), day);
        // These columns must stay null. A zero would read as an entry, an invoice number or a
        // price that was really given.
        for (const char* empty : {"ENTRADA", "NFISCAL", "VALOR", "CUSTO"})
            EXPECT_TRUE(rows[i][QString::fromLatin1(empty)].isNull()) << empty;
    }
    // 10 in stock less the exit of 6. The next figure was null before, so it is taken as 0 and
    // ends at -1,5; stock may go below zero.
    EXPECT_EQ(estgeral("000010"), money("4"));
    EXPECT_EQ(estgeral("000020"), money("-1,5")) << "an empty figure counts 0";
}

TEST_F(KitsTest, AComponentWithoutProductStillGetsItsExitAndIsReported)
{
    // 999999 has no row in PRODUTOS, so its exit can be written but there is no stored figure to
    // lower.
    kit("CESTA", "CESTA", "10,00", {{"000010", 1}, {"999999", 2}});
    const kits::StockDownResult r =
        kits::stockDown(main, {QStringLiteral("CESTA"), day, QStringLiteral("X"), money("1")});
    EXPECT_EQ(r.missingProducts, QStringList{QStringLiteral("999999")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '999999' AND SAIDA = 2")), 1);
    EXPECT_EQ(estgeral("000010"), money("9"));
    // 000020 is not part of this kit, and its figure must still be null, not turned into 0.
    EXPECT_FALSE(estgeral("000020").has_value()) << "no other product's figure changes";
    EXPECT_TRUE(kits::missingProductsMessage(r.missingProducts).contains(QStringLiteral("999999")));
}

TEST_F(KitsTest, AStockDownRollsBackWholeOnAFailure)
{
    kit("CESTA", "CESTA", "10,00", {{"000010", 2}, {"000020", 0.5}});
    // Fails only on 000020, the second component, so the work on 000010 may already be done when
    // the error comes. Both the ledger and that product's figure must then return to their former
    // state.
    failOn("CREATE TRIGGER TESTE_PROD_BU FOR PRODUTOS BEFORE UPDATE AS BEGIN "
           "IF (NEW.CODIGO = '000020') THEN EXCEPTION TESTE_FALHA; END");
    EXPECT_THROW(kits::stockDown(main, {QStringLiteral("CESTA"), day, QStringLiteral("FEIRA"), money("3")}),
                 fb::Error);
    EXPECT_TRUE(ledger().empty());
    EXPECT_EQ(estgeral("000010"), money("10"));
}

// A component another terminal holds is waited for, saying so, at most the
// kit's ten seconds (Esc gives up at once), then refused naming that product
// with nothing written; let go in time, the stock-down is written.
TEST_F(KitsTest, AStockDownWaitsForAComponentAnotherTerminalHolds)
{
    kit("CESTA", "CESTA", "10,00", {{"000010", 2}, {"000020", 0.5}});
    // Gives 000020 a real figure, so that a stock-down that goes through can be checked as 5 - 0,5
    // = 4,5.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 5 WHERE CODIGO = '000020'"));
    fb::Connection other(main.settings());
    other.connect();
    // Holds the other terminal's open transaction, renewed for each case. It is declared after the
    // connection, so it is destroyed before the connection it runs on.
    std::optional<fb::Transaction> holder;
    const struct {
        int letGoAt; // 0: never
        int escAt;   // 0: never
        bool written;
    } cases[] = {{0, 0, false}, {0, 2, false}, {2, 0, true}};
    const registerwait::Observer program = registerwait::observer();
    // The observer is shared by the whole program, and the one set below refers to variables of
    // this test. The guard puts the former one back on every way out, a failed assertion included.
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "let go at " << c.letGoAt << ", Esc at " << c.escAt);
        // The ledger is not emptied between cases, so each case is measured against the number of
        // rows it started with.
        const int rowsBefore = int(ledger().size());
        const std::optional<Currency> before = estgeral("000020");
        int longest = 0;
        registerwait::setObserver([&](int seconds) {
            longest = std::max(longest, seconds);
            // The test for more than 0 seconds matters because 0 means "never" in the table and
            // would otherwise match a notice of 0 seconds. Letting go from inside the observer
            // ties the moment to the wait's own count, without any sleep.
            if (seconds > 0 && seconds == c.letGoAt && holder)
                holder->commit();
            if (seconds > 0 && seconds == c.escAt)
                registerwait::giveUp();
        });
        holder.emplace(other.begin());
        // Sets the name to itself. Nothing changes, but the uncommitted update keeps the row
        // locked against the stock-down.
        holder->execute(QStringLiteral("UPDATE PRODUTOS SET NOME = NOME WHERE CODIGO = '000020'"));
        QString refusal;
        try {
            kits::stockDown(main, {QStringLiteral("CESTA"), day, QStringLiteral("FEIRA"), money("1")});
        } catch (const RowLockedError& e) {
            refusal = QString::fromUtf8(e.what());
        }
        holder.reset();
        EXPECT_GT(longest, 0) << "the wait was told";
        // With Esc at 2 the wait must not go on past 2 seconds. Otherwise the limit is the number
        // of steps times the length of a step.
        EXPECT_LE(longest, c.escAt ? c.escAt : registerwait::kSteps * registerwait::kStepSeconds);
        if (c.written) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(int(ledger().size()), rowsBefore + 2);
            EXPECT_EQ(estgeral("000020"), money("4,5"));
        } else {
            EXPECT_EQ(refusal, products::lockedMessage(QStringLiteral("000020")));
            EXPECT_EQ(int(ledger().size()), rowsBefore);
            // The other component was free, but the ledger has no new row, so the refusal covers
            // the kit as a whole.
            EXPECT_EQ(estgeral("000020"), before);
        }
    }
}

TEST_F(KitsTest, TwoStockDownsAtOnceBothLowerTheStoredStock)
{
    kit("CESTA", "CESTA", "10,00", {{"000010", 2}, {"000020", 0.5}});
    std::atomic<int> ready{0};
    // One text per thread, filled in the catch below. An exception that left the thread function
    // would end the whole test program, so it is kept here and checked after the joins.
    QString failure[2];
    std::thread terminals[2];
    for (int i = 0; i < 2; ++i)
        terminals[i] = std::thread([&, i] {
            try {
                fb::Connection own(main.settings());
                own.connect();
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                // Five rounds per terminal make the two overlap again and again on the same two
                // product rows. Each round takes 2 of 000010 and 0,5 of 000020.
                for (int n = 0; n < 5; ++n)
                    kits::stockDown(own, {QStringLiteral("CESTA"), day, QStringLiteral("T%1").arg(i), money("1")});
            } catch (const std::exception& e) {
                failure[i] = QString::fromUtf8(e.what());
            }
        });
    for (auto& t : terminals)
        t.join();
    EXPECT_TRUE(failure[0].isEmpty() && failure[1].isEmpty()) << failure[0].toStdString() << failure[1].toStdString();
    EXPECT_EQ(estgeral("000010"), money("-10")); // 10 - 2 × 10
    // Ten rounds of 0,5 from an empty figure. If one terminal overwrote the other's update, the
    // result would be higher than this.
    EXPECT_EQ(estgeral("000020"), money("-5"));
    EXPECT_EQ(ledger().size(), 20u); // 2 terminals × 5 × 2 components
}

// Adds fixed company data and three kits to the products, so that the reports print the same text
// on every run.
class KitReportsTest : public KitsTest {
protected:
    KitReportsTest()
    {
        main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO BOA VISTA', ENDERECO = 'RUA DAS FLORES, 12', "
                                    "CIDADE = 'CAMPINAS', ESTADO = 'SP', CNPJ = '12.345.678/0001-90'"));
        kit("CADEIRA01", "CADEIRA DE PRAIA", "120,00", {{"000010", 4}, {"000020", 1}, {"999999", 1}});
        kit("CESTA", "CESTA BASICA", "55,5", {{"000020", 0.5}});
        // Stored last although its code sorts first, so a list in order of creation would differ
        // from one in code order. It also has no components.
        kit("A1", "KIT ESCOLAR", "9,99", {});
    }

    // The PDF and the first page as a picture, where the build keeps its samples.
    QString sample(const report::Document& d, const QString& name)
    {
        // Without the variable the samples go to the test's own folder.
        const QByteArray build = qgetenv("VENDIRO_BUILD_DIR");
        const QString folder = build.isEmpty() ? dir.path() : QString::fromLocal8Bit(build);
        report::exportPdf(d, QDir(folder).filePath(name + QStringLiteral(".pdf")));
        EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        // The text is what the callers compare. The PDF is only written, and the picture only has
        // to be saved successfully.
        return report::toText(d);
    }
};

TEST_F(KitReportsTest, KitListInCodeOrderAsItsTextExport)
{
    auto r = kitreports::kitList(kits::company(main), kitreports::kitRows(main));
    EXPECT_EQ(r->page.paper, report::Paper::Letter);
    const report::Document d = r->render();
    const QByteArray text = sample(d, QStringLiteral("kit-list-sample")).toUtf8();
    EXPECT_EQ(text, GOLDEN("kit_list.txt", text));
    const QString path = dir.file(QStringLiteral("kits.xlsx"));
    report::exportTo(d, path, report::ExportFormat::Xlsx);
    // The spreadsheet is checked only for being written and not empty; its content is not
    // compared.
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(KitReportsTest, TechnicalSheetAddsEachPrintedLineOnce)
{
    const kits::Kit k = *kits::byCode(main, QStringLiteral("CADEIRA01"));
    auto r = kitreports::technicalSheet(kits::company(main), k, kits::components(main, k.codigo));
    // A fixed clock replaces the real one. Without it the printed time would change, and the two
    // renderings compared below could differ.
    r->clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30)); };
    const QString first = sample(r->render(), QStringLiteral("kit-sheet-sample"));
    // The line totals are 4 × 12,50 = 50,00 and 1 × 30,00, together 80,00. The line of 999999 is
    // printed although it has no product behind it and costs nothing.
    for (const char* expected : {"FICHA TÉCNICA", "12/12/2026 10:30:00", "CADEIRA01 / CADEIRA DE PRAIA",
                                 "000010", "ASSENTO", "4,00000000", "12,50", "50,00", "ENCOSTO", "30,00",
                                 "999999", "TOTAL GERAL", "80,00", "Preço para Venda", "120,00"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first.toStdString();
    // Rendered again (a print after the preview), the cost is not counted twice.
    const QString again = report::toText(r->render());
    EXPECT_EQ(again, first);
    // If the total were carried over from the first rendering, the second would print 160,00 in
    // place of 80,00.
    EXPECT_EQ(again.count(QStringLiteral("80,00")), 2) << "TOTAL GERAL and Custo";
}

} // namespace

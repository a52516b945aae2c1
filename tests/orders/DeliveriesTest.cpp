/*
 * Checks the delivery order rules: reading typed telephones, product codes and fees, then opening
 * an order, changing its items and setting its courier and district. The plain tests at the top
 * run pure functions over tables of cases. The fixture tests write to a store database through the
 * shared `main` connection and read the rows back, with DELIVERE.VALOR as the total that must
 * follow item and fee writes. Failures are forced with triggers, and a second connection plays
 * another terminal.
 */
#include "orders/Deliveries.h"
#include "orders/DeliveryRegisters.h"

#include "DeliverySeeds.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {


// Blanks around the text are dropped; the rest must be digits giving a number from 1 to
// 2147483647, the largest 32-bit int. A blank or hyphen inside, a sign or a letter refuses the
// whole text.
TEST(DeliveryTelephone, OnlyDigitsThatFitTheCustomerCodeAreATelephone)
{
    const struct {
        const char* typed;
        std::optional<int> code;
    } cases[] = {
        {"34567890", 34567890},
        {" 34567890 ", 34567890},
        {"0345", 345}, // the key is the number; the telephone keeps its zero
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, // beyond CLIENTES.CODIGO
        {"9999999999", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"3456-7890", std::nullopt},
        {"3456 7890", std::nullopt},
        {"-345", std::nullopt},
        {"+5511", std::nullopt},
        {"12a4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deliveries::parseTelephone(QString::fromLatin1(c.typed)), c.code) << c.typed;
}

// Each line is quantity times price rounded to cents, and the fee is added last. In the last case
// 2 × 12,50 = 25,00 and 1,5 × 3,99 = 5,985 becomes 5,99; with 7,00 that makes 37,99.
TEST(DeliveryOrderTotal, IsTheRoundedLineTotalsPlusTheFee)
{
    const auto item = [](const char* q, const char* price) {
        deliveries::Item i;
        i.quantity = money(q);
        i.price = money(price);
        return i;
    };
    const struct {
        const char* name;
        std::vector<deliveries::Item> items;
        const char* fee;
        const char* total;
    } cases[] = {
        {"no item, no district", {}, "0", "0,00"},
        {"no item: the fee alone", {}, "5,00", "5,00"},
        // 0,333 × 10,00 = 3,33 and 0,335 × 10,00 = 3,35: each line rounded once, then added.
        {"lines rounded before they are added", {item("0,333", "10,00"), item("0,335", "10,00")}, "0", "6,68"},
        {"half a cent rounds away from zero", {item("1", "2,345")}, "0", "2,35"},
        {"items and fee", {item("2", "12,50"), item("1,5", "3,99")}, "7,00", "37,99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deliveries::orderTotal(c.items, money(c.fee)), money(c.total)) << c.name;
}

// Six digits is a minimum, not a limit: 12 is padded to 000012 while 1234567 keeps its seven
// digits. One letter stops the padding, and letters are upper-cased.
TEST(DeliveryProductCode, AWholeNumberGetsSixDigitsAnyOtherCodeIsTrimmed)
{
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {{"12", "000012"}, {" 7 ", "000007"}, {"1234567", "1234567"}, {" ab1 ", "AB1"}, {"12A", "12A"}};
    for (const auto& c : cases)
        EXPECT_EQ(deliveries::productCode(QString::fromLatin1(c.typed)), QString::fromLatin1(c.code)) << c.typed;
}

// The comma is the decimal mark, and a lone dot is read as one too. With a comma present the dot
// groups thousands, so 1.234,50 is 1234,50, but two commas are refused. Blank input has its own
// message, kFeeMissing, and is not taken as the valid fee 0.
TEST(DeliveryDistrictFee, ANumberOfZeroOrMoreIsAFeeAndAnEmptyOneIsAskedFor)
{
    const struct {
        const char* typed;
        std::optional<const char*> fee;
        QString refusal;
    } cases[] = {{"5,50", "5,50", {}},
                 {"5.50", "5,50", {}},
                 {"1.234,50", "1234,50", {}},
                 {"0", "0", {}},
                 {"", std::nullopt, districts::kFeeMissing},
                 {"   ", std::nullopt, districts::kFeeMissing},
                 {"-1", std::nullopt, districts::kFeeRefused},
                 {"-0,01", std::nullopt, districts::kFeeRefused},
                 {"abc", std::nullopt, districts::kFeeRefused},
                 {"5,5x", std::nullopt, districts::kFeeRefused},
                 {"1,234,50", std::nullopt, districts::kFeeRefused}};
    for (const auto& c : cases) {
        const districts::FeeEntry e = districts::readFee(QString::fromLatin1(c.typed));
        ASSERT_EQ(e.fee.has_value(), c.fee.has_value()) << c.typed;
        if (e.fee) {
            EXPECT_EQ(*e.fee, money(*c.fee)) << c.typed;
        }
        EXPECT_EQ(e.refusal, c.refusal) << c.typed;
    }
}

class DeliveriesTest : public StoreTest {
protected:
    DeliveriesTest()
    {
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("PIZZA"), .price = money("40,00")});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("REFRIGERANTE"), .price = money("8,50")});
    }

    // A COUNT query returns a row even over an empty table, so the result is dereferenced
    // unchecked. Other queries must find a row.
    int count(const QString& sql, const fb::Params& params = {})
    {
        return main.queryFirst(sql, params)->at(0).toInt();
    }

    // Opens the telephone's order or returns the id of the one already open, so a test may call it
    // again just to get the id. The fixed date and time can be compared later.
    qint64 order(int phone)
    {
        return deliveries::openOrder(main, phone, QString::number(phone), QDateTime(QDate(2026, 12, 13), QTime(19, 5, 7)));
    }

    Currency storedValue(qint64 id)
    {
        return main.queryFirst(QStringLiteral("SELECT VALOR FROM DELIVERE WHERE ID = :ID"), {{QStringLiteral("ID"), id}})
            ->at(0)
            .toCurrency();
    }

    // The exception is created first because the trigger body names it. Its name is fixed, so a
    // second call in one test would fail on the duplicate; to let the write work again, drop the
    // trigger.
    void failOn(const char* trigger)
    {
        main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
        main.execute(QString::fromUtf8(trigger));
    }
};

// The lookup makes a customer without a name, the save fills it in, and the order opened
// afterwards shows that name. The save therefore has to come before the first call of order().
TEST_F(DeliveriesTest, ANewTelephoneMakesABareCustomerAndOneOrderUnderItsName)
{
    const deliveries::Customer fresh = deliveries::customerFor(main, 34567890);
    EXPECT_GT(fresh.id, 0);
    EXPECT_TRUE(fresh.name.isEmpty());
    deliveries::Customer edited = fresh;
    edited.name = QStringLiteral("maria da silva");
    edited.address = QStringLiteral("RUA DAS FLORES, 100 - FUNDOS, PORTÃO AZUL, CASA 3 B"); // 51 characters
    edited.district = QStringLiteral("CENTRO");
    deliveries::saveCustomer(main, edited);
    EXPECT_EQ(deliveries::customerFor(main, 34567890).id, fresh.id) << "found again, not made twice";

    const qint64 id = order(34567890);
    EXPECT_EQ(order(34567890), id) << "one order per telephone";
    const auto o = deliveries::order(main, id);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->customer, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(o->phone, QStringLiteral("34567890"));
    EXPECT_EQ(o->time, QStringLiteral("19:05:07"));
    EXPECT_EQ(*o->date, QDate(2026, 12, 13));
    const auto row = *main.queryFirst(QStringLiteral("SELECT NOME, ENDERECO, BAIRRO FROM CLIENTES WHERE CODIGO = 34567890"));
    EXPECT_EQ(row.at(1).toString().size(), 50) << "cut to its column";
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("CENTRO"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 34567890")), 1);
}

TEST_F(DeliveriesTest, CourierAndDistrictAreSetOnTheOrderByItsId)
{
    const qint64 a = order(1111);
    const qint64 b = order(2222);
    ASSERT_TRUE(couriers::save(main, std::nullopt, courierNamed(1, QStringLiteral("JOAO")), true).saved());
    const districts::District centro = districts::save(main, QStringLiteral("centro"), money("6,00"));
    // The order refers to the courier's ID, a separate value from the code 1 given above.
    const qint64 joao = couriers::byCode(main, 1)->id;

    EXPECT_TRUE(deliveries::assignCourier(main, b, joao));
    EXPECT_TRUE(deliveries::assignDistrict(main, b, centro.id));
    const auto ob = deliveries::order(main, b);
    EXPECT_EQ(ob->courierName, QStringLiteral("JOAO"));
    EXPECT_EQ(ob->districtName, QStringLiteral("CENTRO"));
    EXPECT_EQ(ob->fee, money("6,00"));
    EXPECT_FALSE(deliveries::order(main, a)->courier) << "the other order is untouched";

    // With b gone, assigning reports it by returning false and adding by setting orderGone.
    // Neither throws, and the count shows that no item row was written.
    deliveries::deleteOrder(main, b);
    EXPECT_FALSE(deliveries::assignCourier(main, b, joao)) << "an order gone meanwhile is told";
    EXPECT_TRUE(deliveries::addItem(main, b, {QStringLiteral("000001"), QStringLiteral("PIZZA"), money("40")}, money("1"), {})
                    .orderGone);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), 0);
}

TEST_F(DeliveriesTest, DeletingAnOrderTakesItsItemsInOneTransaction)
{
    const qint64 id = order(1111);
    const qint64 other = order(2222);
    const deliveries::Product pizza = *deliveries::product(main, QStringLiteral("000001"));
    ASSERT_TRUE(deliveries::addItem(main, id, pizza, money("1"), QStringLiteral("sem cebola")).stored());
    ASSERT_TRUE(deliveries::addItem(main, id, pizza, money("2"), {}).stored());
    ASSERT_TRUE(deliveries::addItem(main, other, pizza, money("1"), {}).stored());
    EXPECT_EQ(deliveries::items(main, id).front().obs, QStringLiteral("SEM CEBOLA"));

    // The items go after the order row: a failure there must bring the order back.
    failOn("CREATE TRIGGER TESTE_DELIITEM_BD FOR DELIITEM BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END");
    // The order row is already deleted inside the transaction when the trigger raises, so finding
    // it again shows a rollback and not a delete that stopped before it began.
    EXPECT_THROW(deliveries::deleteOrder(main, id), fb::Error);
    EXPECT_TRUE(deliveries::order(main, id)) << "the order row is back";
    EXPECT_EQ(deliveries::items(main, id).size(), 2u);

    main.execute(QStringLiteral("DROP TRIGGER TESTE_DELIITEM_BD"));
    deliveries::deleteOrder(main, id);
    EXPECT_FALSE(deliveries::order(main, id));
    EXPECT_TRUE(deliveries::items(main, id).empty());
    EXPECT_EQ(deliveries::items(main, other).size(), 1u) << "another order keeps its items";
}

// Each item write stores VALOR, the items' rounded totals plus the district's
// fee, in its own transaction: a failure writing the order row takes the item back.
TEST_F(DeliveriesTest, EveryItemWriteStoresTheOrderTotalInTheSameTransaction)
{
    const qint64 id = order(1111);
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    ASSERT_TRUE(deliveries::assignDistrict(main, id, centro.id));
    EXPECT_EQ(storedValue(id), money("6,00")) << "the fee alone";

    const deliveries::Product pizza = *deliveries::product(main, QStringLiteral("000001"));
    const deliveries::Product soda = *deliveries::product(main, QStringLiteral("000002"));
    // The totals start from the fee of 6,00: a pizza at 40,00 makes 46,00, then 1,5 × 8,50 = 12,75
    // makes 58,75, and the last 2,83 makes 61,58.
    const struct {
        const deliveries::Product& product;
        const char* quantity;
        const char* total;
    } adds[] = {{pizza, "1", "46,00"}, {soda, "1,5", "58,75"}, {soda, "0,333", "61,58"}}; // 0,333 × 8,50 = 2,83
    for (const auto& a : adds) {
        ASSERT_TRUE(deliveries::addItem(main, id, a.product, money(a.quantity), {}).stored());
        EXPECT_EQ(storedValue(id), money(a.total)) << a.quantity;
        EXPECT_EQ(storedValue(id), deliveries::orderTotal(deliveries::items(main, id), centro.taxa));
    }
    // Index 1 is the 1,5 drinks, the second item added: 61,58 − 12,75 leaves 48,83.
    ASSERT_TRUE(deliveries::removeItem(main, id, deliveries::items(main, id).at(1).id));
    EXPECT_EQ(storedValue(id), money("48,83"));

    // The trigger refuses updates of DELIVERE, so it is created after the writes that must
    // succeed. From here an item write fails when it stores the total, and has to be undone.
    failOn("CREATE TRIGGER TESTE_DELIVERE_BU FOR DELIVERE BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END");
    EXPECT_THROW(deliveries::addItem(main, id, pizza, money("1"), {}), fb::Error);
    EXPECT_THROW(deliveries::removeItem(main, id, deliveries::items(main, id).at(0).id), fb::Error);
    EXPECT_EQ(deliveries::items(main, id).size(), 2u) << "neither item write stood without the order's total";
    EXPECT_EQ(storedValue(id), money("48,83"));
}

// Another terminal bills or deletes the order, before the add or while the
// add waits for the order row: the add is refused naming the order, and no
// item is left behind without its order.
TEST_F(DeliveriesTest, AnOrderDeletedAtAnotherTerminalTakesNoItemAndIsNamed)
{
    const deliveries::Product pizza = *deliveries::product(main, QStringLiteral("000001"));
    const struct {
        const char* name;
        int phone;
        bool whileTheAddWaits;
    } cases[] = {{"deleted before", 1111, false}, {"deleted while the add waits", 2222, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = order(c.phone);
        ASSERT_TRUE(deliveries::addItem(main, id, pizza, money("1"), {}).stored());
        const qint64 item = deliveries::items(main, id).at(0).id;

        // A second connection with the same settings acts as the other terminal. Its deletes hold
        // the rows until t commits.
        fb::Connection other(main.settings());
        other.connect();
        fb::Transaction t = other.begin();
        // PEDIDO holds the order id as text, hence the conversion here and the CAST in the query
        // below.
        t.execute(QStringLiteral("DELETE FROM DELIITEM WHERE PEDIDO = :P"), {{QStringLiteral("P"), QString::number(id)}});
        t.execute(QStringLiteral("DELETE FROM DELIVERE WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        std::thread commitLater;
        // The commit comes from another thread because this one will be blocked inside addItem,
        // waiting for the order row. The delay gives addItem time to reach that row first. The
        // lambda uses t by reference, so the thread must be joined before t goes out of scope.
        if (c.whileTheAddWaits)
            commitLater = std::thread([&t] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                t.commit();
            });
        else
            t.commit();
        deliveries::ItemWrite added;
        std::string failure;
        // The exception is kept as text until after the join. Letting it through would destroy a
        // std::thread that is still joinable, and that ends the whole program through
        // std::terminate.
        try {
            added = deliveries::addItem(main, id, pizza, money("2"), QStringLiteral("sem cebola"));
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // In the first case no thread was started, and joining an empty std::thread would throw.
        if (commitLater.joinable())
            commitLater.join();
        EXPECT_EQ(failure, "");

        EXPECT_TRUE(added.orderGone);
        EXPECT_EQ(added.refusal, deliveries::goneMessage(id));
        EXPECT_TRUE(added.refusal.startsWith(QStringLiteral("O pedido %1 ").arg(id))) << added.refusal.toStdString();
        EXPECT_FALSE(deliveries::removeItem(main, id, item)) << "a removal is told the same";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM I WHERE NOT EXISTS "
                                       "(SELECT 1 FROM DELIVERE D WHERE CAST(D.ID AS VARCHAR(14)) = I.PEDIDO)")),
                  0);
    }
}

// A text is stored as typed (trimmed and upper-cased) or refused naming its
// field, never cut to its column; nothing of the order changes then.
TEST_F(DeliveriesTest, AnItemTextLongerThanItsColumnIsRefusedNamingItsField)
{
    const qint64 id = order(1111);
    const deliveries::Product pizza = *deliveries::product(main, QStringLiteral("000001"));
    // The first code has 17 characters against a limit of 16. The two long notes are both 41
    // characters as typed, against 40, but the last is 37 without its outer blanks and is stored:
    // length is measured after trimming.
    const struct {
        const char* code;
        const char* obs;
        const char* refusal;
        const char* column;
    } cases[] = {
        {"12345678901234567", "", "O campo Produto aceita no máximo 16 caracteres.", "CODIGO"},
        {"000001", "TOCAR A CAMPAINHA DOS FUNDOS DUAS VEZES!!", "O campo Observação aceita no máximo 40 caracteres.",
         "OBS"},
        {"000001", "  tocar a campainha dos fundos duas vez  ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obs);
        deliveries::Product p = pizza;
        p.code = QString::fromLatin1(c.code);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM"));
        const deliveries::ItemWrite w = deliveries::addItem(main, id, p, money("1"), QString::fromLatin1(c.obs));
        EXPECT_EQ(w.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(w.column, QString::fromLatin1(c.column));
        EXPECT_FALSE(w.orderGone);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), before + (w.stored() ? 1 : 0));
    }
    const auto items = deliveries::items(main, id);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].obs, QStringLiteral("TOCAR A CAMPAINHA DOS FUNDOS DUAS VEZ"));
    EXPECT_EQ(storedValue(id), money("40,00"));
}

// A district's fee changed, or the district deleted, changes the totals of
// its open orders in the same write.
TEST_F(DeliveriesTest, ADistrictFeeChangedOrDeletedIsCountedInItsOpenOrders)
{
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    const districts::District longe = districts::save(main, QStringLiteral("LONGE"), money("12,00"));
    const qint64 a = order(1111);
    const qint64 b = order(2222);
    const deliveries::Product pizza = *deliveries::product(main, QStringLiteral("000001"));
    for (const qint64 id : {a, b})
        ASSERT_TRUE(deliveries::addItem(main, id, pizza, money("1"), {}).stored());
    // The totals are now 40,00 + 6,00 = 46,00 for a and 40,00 + 12,00 = 52,00 for b. Changing
    // CENTRO to 7,50 moves a to 47,50, and deleting it leaves the pizza's 40,00.
    deliveries::assignDistrict(main, a, centro.id);
    deliveries::assignDistrict(main, b, longe.id);

    ASSERT_TRUE(districts::save(main, centro, {centro.id, centro.bairro, money("7,50")}).ok());
    EXPECT_EQ(storedValue(a), money("47,50"));
    EXPECT_EQ(storedValue(b), money("52,00")) << "another district's order is untouched";
    // The row is read again by id because centro still holds the old fee of 6,00.
    districts::remove(main, *districts::registerTable().byId(main, centro.id));
    EXPECT_EQ(storedValue(a), money("40,00"));
}

// The 30 characters typed are stored as the first 20. The lookup must cut the name in the same
// way: the full name would match no stored row, and the second save would add a district instead
// of changing the fee.
TEST_F(DeliveriesTest, ADistrictIsLookedUpAndWrittenByItsNameCutToTheColumn)
{
    const QString longName = QStringLiteral("jardim das palmeiras imperiais"); // 30 characters
    const districts::District first = districts::save(main, longName, money("7,50"));
    EXPECT_EQ(first.bairro, QStringLiteral("JARDIM DAS PALMEIRAS"));
    const districts::District again = districts::save(main, longName, money("9,00"));
    EXPECT_EQ(again.id, first.id) << "the same district, its fee changed";
    const auto all = districts::all(main);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().taxa, money("9,00"));
}

TEST_F(DeliveriesTest, ACourierOrDistrictThatOpenOrdersUseIsNamedWithTheirCountBeforeItGoes)
{
    ASSERT_TRUE(couriers::save(main, std::nullopt, courierNamed(1, QStringLiteral("JOAO")), true).saved());
    const couriers::Courier joao = *couriers::byCode(main, 1);
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    for (int phone : {1111, 2222, 3333})
        deliveries::assignDistrict(main, order(phone), centro.id);
    deliveries::assignCourier(main, order(1111), joao.id);
    deliveries::assignCourier(main, order(2222), joao.id);

    EXPECT_EQ(couriers::openOrders(main, joao.id), 2);
    EXPECT_EQ(districts::openOrders(main, centro.id), 3);
    // The count is handed in, not queried, so each wording can be tried: plural for 2, singular
    // for 1 and no mention of orders for 0.
    EXPECT_TRUE(couriers::deleteQuestion(joao, 2).contains(QStringLiteral("2 pedidos em aberto")));
    EXPECT_TRUE(districts::deleteQuestion(centro, 1).contains(QStringLiteral("1 pedido em aberto")));
    EXPECT_FALSE(districts::deleteQuestion(centro, 0).contains(QStringLiteral("pedido")));

    // Gone, the orders show no courier and count no fee.
    couriers::remove(main, joao);
    districts::remove(main, centro);
    const auto o = deliveries::order(main, order(1111));
    EXPECT_TRUE(o->courierName.isEmpty());
    EXPECT_TRUE(o->districtName.isEmpty());
}

TEST_F(DeliveriesTest, ACourierCodeAnotherTerminalIsStoringGivesWayToTheNextOne)
{
    EXPECT_EQ(couriers::nextCode(main), 1);
    // Terminal A has stored courier 1 and not committed yet.
    fb::Connection terminalA(main.settings());
    terminalA.connect();
    fb::Transaction a = terminalA.begin();
    a.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (1, 'ANA')"));
    // The commit comes from a thread because the save below is expected to wait on A's uncommitted
    // row: until A commits or rolls back, it is undecided whether code 1 is taken.
    std::thread commitLater([&a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        a.commit();
    });
    // Terminal B was offered 1 too; its save meets A's row on the unique code.
    couriers::Courier pedro;
    // Still 1, as A's uncommitted row is invisible to this connection.
    pedro.codigo = couriers::nextCode(main);
    pedro.nome = QStringLiteral("PEDRO");
    // The last argument decides what a taken code does: with true the save moves on to the next
    // code, with the false used further down it refuses and changes nothing.
    const Saved<couriers::Courier> b = couriers::save(main, std::nullopt, pedro, true);
    // Joined before the first ASSERT, which leaves the test on failure and would destroy a
    // joinable thread.
    commitLater.join();
    ASSERT_TRUE(b.saved()) << b.refusal.toStdString();
    EXPECT_EQ(b.row.codigo, 2);
    EXPECT_EQ(couriers::byCode(main, 1)->nome, QStringLiteral("ANA"));
    EXPECT_EQ(couriers::byCode(main, 2)->nome, QStringLiteral("PEDRO"));

    // A code typed over one that is taken is refused, never changed.
    couriers::Courier typed;
    typed.codigo = 1;
    typed.nome = QStringLiteral("OUTRO");
    EXPECT_EQ(couriers::save(main, std::nullopt, typed, false).refusal, couriers::codeTakenMessage(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELICAD")), 2);
}

} // namespace

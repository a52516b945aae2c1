#include "orders/ServiceOrderStore.h"

#include "foundation/ServiceOrderBilling.h"
#include "platform/firebird/Connection.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::money;

namespace {

const QDate kToday(2026, 3, 10);

class ServiceOrderStoreTest : public testing_support::StoreTest {
protected:
    int count(const QString& sql, int number)
    {
        return main.queryFirst(sql, {{QStringLiteral("C"), QString::number(number)}})->at(0).toInt();
    }
    int services(int number) { return count(QStringLiteral("select count(*) from ORDARQSERV where CODIGO = :C"), number); }
    int parts(int number) { return count(QStringLiteral("select count(*) from ORDARQPROD where CODIGO = :C"), number); }
    bool exists(int number) { return serviceorders::readOrder(main, number).has_value(); }
};

TEST_F(ServiceOrderStoreTest, NumbersStartAtOneAndFollowTheHighest)
{
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 1);
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 2);
    main.execute(QStringLiteral("insert into ORDSERVICO (ID, CODIGO, STATUS) values (GEN_ID(ORDSERVICO, 1), 40, '3')"));
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 41);

    const auto o = serviceorders::readOrder(main, 41);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->status, QStringLiteral("1"));
    EXPECT_EQ(o->dataentrada, kToday);
    EXPECT_FALSE(o->codcliente || o->dataconclusao.isValid() || o->billedBy);
    EXPECT_TRUE(o->tecnico.isEmpty());

    // Deleting the highest frees its number; numbers below it are never drawn again.
    serviceorderstore::deleteOrder(main, 41);
    serviceorderstore::deleteOrder(main, 2);
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 41);
}

TEST_F(ServiceOrderStoreTest, DeletionTakesTheLinesAndAFailureLeavesEverything)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    product({.code = QStringLiteral("000010"), .price = money("7,50")});
    serviceorderstore::addService(main, n, QStringLiteral("troca de óleo"), money("1"), money("80"));
    ASSERT_TRUE(serviceorderstore::addPart(main, n, QStringLiteral("000010"), money("2"), Currency()));
    ASSERT_EQ(services(n), 1);
    ASSERT_EQ(parts(n), 1);

    EXPECT_THROW(serviceorderstore::deleteOrder(main, n, [] { throw std::runtime_error("falha"); }),
                 std::runtime_error);
    EXPECT_TRUE(exists(n));
    EXPECT_EQ(services(n), 1);
    EXPECT_EQ(parts(n), 1);

    serviceorderstore::deleteOrder(main, n);
    EXPECT_FALSE(exists(n));
    EXPECT_EQ(services(n), 0);
    EXPECT_EQ(parts(n), 0);
}

TEST_F(ServiceOrderStoreTest, PartsTakeThePriceOnlyAtZeroAndUnknownProductsAreRefused)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    product({.code = QStringLiteral("000010"), .name = QStringLiteral("FILTRO"), .price = money("7,50")});
    ASSERT_TRUE(serviceorderstore::addPart(main, n, QStringLiteral("000010"), money("2"), Currency()));
    ASSERT_TRUE(serviceorderstore::addPart(main, n, QStringLiteral("000010"), money("1"), money("9,99")));
    EXPECT_FALSE(serviceorderstore::addPart(main, n, QStringLiteral("999"), money("1"), money("1")));
    serviceorderstore::addService(main, n, QStringLiteral("revisão"), money("1"), Currency());

    const auto items = serviceorderitems::itemsAndTotals(main, n);
    ASSERT_EQ(items.parts.size(), 2u);
    EXPECT_EQ(items.parts[0].valor, money("7,50"));
    EXPECT_EQ(items.parts[1].valor, money("9,99"));
    ASSERT_EQ(items.services.size(), 1u);
    EXPECT_EQ(items.services[0].nome, QStringLiteral("REVISÃO"));
    EXPECT_EQ(items.services[0].valor, Currency());
    EXPECT_EQ(serviceorderitems::moneyText(items.total()), QStringLiteral("R$ 24,99"));

    serviceorderstore::removePart(main, items.parts[0].id);
    serviceorderstore::removeService(main, items.services[0].id);
    EXPECT_EQ(serviceorderitems::itemsAndTotals(main, n).total(), money("9,99"));
}

TEST_F(ServiceOrderStoreTest, SaveWritesOnlyWhatChangedAndNeverTheBillingMark)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    const auto before = *serviceorders::readOrder(main, n);
    // Another terminal changes the defect meanwhile; this one changes the stage.
    main.execute(QStringLiteral("update ORDSERVICO set DEFEITO1 = 'NAO LIGA', FATURADO = 'S', NOTAFAT = 9 where CODIGO = :C"),
                 {{QStringLiteral("C"), n}});
    auto after = before;
    after.status = QStringLiteral("8");
    after.dataconclusao = kToday;
    EXPECT_TRUE(serviceorderstore::saveOrder(main, before, after));
    EXPECT_FALSE(serviceorderstore::saveOrder(main, after, after));

    const auto stored = *serviceorders::readOrder(main, n);
    EXPECT_EQ(stored.status, QStringLiteral("8"));
    EXPECT_EQ(stored.dataconclusao, kToday);
    EXPECT_EQ(stored.defeito1, QStringLiteral("NAO LIGA"));
    ASSERT_TRUE(stored.billedBy);
    EXPECT_EQ(stored.billedBy->nota, 9);

    // An order deleted meanwhile is not written back.
    serviceorderstore::deleteOrder(main, n);
    EXPECT_ANY_THROW(serviceorderstore::saveOrder(main, stored, before));
    EXPECT_FALSE(exists(n));
}

TEST_F(ServiceOrderStoreTest, AnOrderIsBilledOnceAndCancellingTheSaleReleasesIt)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    const serviceorderbilling::BillingSale first{50012, 5, 1};
    main.inTransaction([&](fb::Transaction& t) { serviceorderbilling::markBilled(t, n, first); });
    const auto by = serviceorderbilling::billedBy(main, n);
    ASSERT_TRUE(by);
    EXPECT_EQ(by->nota, 50012);
    EXPECT_EQ(serviceorders::billedText(*serviceorders::readOrder(main, n)),
              QStringLiteral("Faturada na venda 50012 (caixa 5, terminal 1)"));

    // A second sale is refused with the first one named, and writes nothing.
    try {
        main.inTransaction([&](fb::Transaction& t) { serviceorderbilling::markBilled(t, n, {50013, 5, 2}); });
        ADD_FAILURE() << "billed twice";
    } catch (const serviceorderbilling::AlreadyBilled& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("A ordem de serviço nº %1 já foi faturada na venda 50012 (caixa 5, terminal 1).").arg(n));
    }
    EXPECT_EQ(serviceorderbilling::billedBy(main, n)->nota, 50012);
    EXPECT_THROW(main.inTransaction([&](fb::Transaction& t) { serviceorderbilling::markBilled(t, 999, first); }),
                 serviceorderbilling::AlreadyBilled);

    // Only the sale that billed it releases it.
    int released = -1;
    main.inTransaction([&](fb::Transaction& t) { released = serviceorderbilling::clearBilled(t, {50012, 5, 2}); });
    EXPECT_EQ(released, 0);
    main.inTransaction([&](fb::Transaction& t) { released = serviceorderbilling::clearBilled(t, first); });
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(serviceorderbilling::billedBy(main, n));
}

} // namespace

/*
 * Checks how service orders and their lines are numbered, written, deleted, saved and billed in a
 * Firebird test database. An order is created first, and the functions that write lines or save
 * are given a row read earlier, which stands for what a terminal has on its screen. Results are
 * confirmed by reading the order again or by counting rows in the two line tables, which refer to
 * their order by its number. Refusals come as exceptions whose texts are compared whole, and the
 * billing functions work inside a transaction opened by the caller.
 */
#include "orders/ServiceOrderStore.h"

#include "orders/ServiceOrderBilling.h"
#include "platform/firebird/Connection.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using testing_support::money;

namespace {

// A fixed day passed in as today, so the expected dates do not depend on the clock.
const QDate kToday(2026, 3, 10);

class ServiceOrderStoreTest : public testing_support::StoreTest {
protected:
    // The number is bound as text because CODIGO is a text column in the line tables. A count(*)
    // gives a row even when nothing matches, so the result can be dereferenced directly.
    int count(const QString& sql, int number)
    {
        return main.queryFirst(sql, {{QStringLiteral("C"), QString::number(number)}})->at(0).toInt();
    }
    int services(int number) { return count(QStringLiteral("select count(*) from ORDARQSERV where CODIGO = :C"), number); }
    int parts(int number) { return count(QStringLiteral("select count(*) from ORDARQPROD where CODIGO = :C"), number); }
    bool exists(int number) { return serviceorders::readOrder(main, number).has_value(); }
    // The order must exist, since the optional is dereferenced unchecked; exists() is the one to
    // use for an order that may be gone.
    serviceorders::OrderRow order(int number) { return *serviceorders::readOrder(main, number); }
    int lineRows()
    {
        // RDB$DATABASE holds exactly one row, which makes the sum of the two counts come back
        // once.
        return main.queryFirst(QStringLiteral("select (select count(*) from ORDARQSERV) + (select count(*) from "
                                              "ORDARQPROD) from RDB$DATABASE"))
            ->at(0)
            .toInt();
    }
    // Line rows whose order is not in ORDSERVICO.
    int orphanLines()
    {
        // CODIGO is a number in ORDSERVICO and a text in the line tables, hence the cast before
        // comparing.
        return main
            .queryFirst(QStringLiteral(
                "select (select count(*) from ORDARQSERV s where not exists (select 1 from ORDSERVICO o where "
                "cast(o.CODIGO as varchar(14)) = s.CODIGO)) + (select count(*) from ORDARQPROD p where not exists "
                "(select 1 from ORDSERVICO o where cast(o.CODIGO as varchar(14)) = p.CODIGO)) from RDB$DATABASE"))
            ->at(0)
            .toInt();
    }
};

TEST_F(ServiceOrderStoreTest, NumbersStartAtOneAndFollowTheHighest)
{
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 1);
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 2);
    // Number 40 is put in directly, past createOrder. The next number has to be 40 + 1 = 41 and
    // not 3, so it follows the stored orders and not a running count of calls.
    main.execute(QStringLiteral("insert into ORDSERVICO (ID, CODIGO, STATUS) values (GEN_ID(ORDSERVICO, 1), 40, '3')"));
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 41);

    const auto o = serviceorders::readOrder(main, 41);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->status, QStringLiteral("1"));
    EXPECT_EQ(o->dataentrada, kToday);
    // A new order starts without customer, conclusion date or billing mark.
    EXPECT_FALSE(o->codcliente || o->dataconclusao.isValid() || o->billedBy);
    EXPECT_TRUE(o->tecnico.isEmpty());

    // Deleting the highest frees its number; numbers below it are never drawn again.
    serviceorderstore::deleteOrder(main, 41);
    serviceorderstore::deleteOrder(main, 2);
    // Orders 1 and 40 are left at this point, so the highest plus one is 41 again and the gap at 2
    // stays open.
    EXPECT_EQ(serviceorderstore::createOrder(main, kToday), 41);
}

TEST_F(ServiceOrderStoreTest, DeletionTakesTheLinesAndAFailureLeavesEverything)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    product({.code = QStringLiteral("000010"), .price = money("7,50")});
    serviceorderstore::addService(main, order(n), QStringLiteral("troca de óleo"), money("1"), money("80"));
    ASSERT_TRUE(serviceorderstore::addPart(main, order(n), QStringLiteral("000010"), money("2"), Currency()));
    // The lines must be seen to exist first, or the zero counts at the end would prove nothing.
    ASSERT_EQ(services(n), 1);
    ASSERT_EQ(parts(n), 1);

    // The callback given to deleteOrder fails. Its exception has to reach the caller with its own
    // type, and the order and both lines have to be there afterwards, so no part of the deletion
    // may be committed on its own.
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

// Another terminal deletes the order while this one writes its lines: before
// the write, while the write waits for the deletion it has not committed yet,
// or so long before that a new order drew the number again. Each write is
// refused naming the order, and nothing is stored: no line is left without its
// order, and the new order holding the number takes none.
TEST_F(ServiceOrderStoreTest, LinesOfAnOrderDeletedAtAnotherTerminalAreRefusedNamingIt)
{
    product({.code = QStringLiteral("000010"), .price = money("7,50")});
    enum class Deleted { Before, WhileWaiting, NumberDrawnAgain };
    enum class Write { AddService, AddPart, RemoveService, RemovePart };
    // A second connection plays the other terminal. The holder serves the case where the deletion
    // must still be uncommitted when the write begins.
    fb::Connection other(testing_support::settingsFor(mainPath()));
    testing_support::HeldRows holder(mainPath());

    for (const Deleted when : {Deleted::Before, Deleted::WhileWaiting, Deleted::NumberDrawnAgain}) {
        // Three moments of deletion times four kinds of write make twelve rounds, each with an
        // order of its own.
        for (const Write write : {Write::AddService, Write::AddPart, Write::RemoveService, Write::RemovePart}) {
            SCOPED_TRACE(testing::Message() << "deleted " << int(when) << ", write " << int(write));
            // A line left by an earlier round would spoil the counts at the end of this one.
            ASSERT_EQ(lineRows(), 0);
            const int n = serviceorderstore::createOrder(main, kToday);
            const auto shown = order(n); // as this terminal's window read it
            // One service and one part are stored in each round, whatever the write, so that the
            // two removals have an id to work on.
            const qint64 service =
                serviceorderstore::addService(main, shown, QStringLiteral("MAO DE OBRA"), money("1"), money("80"))
                    .services.at(0)
                    .id;
            const qint64 part =
                serviceorderstore::addPart(main, shown, QStringLiteral("000010"), money("2"), Currency())->parts.at(0).id;

            // Stays empty when the write goes through. Only DocumentGone counts as a refusal here;
            // another exception is not swallowed by the lambda.
            std::optional<QString> refusal;
            const auto run = [&] {
                try {
                    switch (write) {
                    case Write::AddService:
                        serviceorderstore::addService(main, shown, QStringLiteral("REVISAO"), money("1"), money("5"));
                        break;
                    case Write::AddPart:
                        serviceorderstore::addPart(main, shown, QStringLiteral("000010"), money("1"), Currency());
                        break;
                    case Write::RemoveService:
                        serviceorderstore::removeService(main, shown, service);
                        break;
                    case Write::RemovePart:
                        serviceorderstore::removePart(main, shown, part);
                        break;
                    }
                } catch (const DocumentGone& e) {
                    refusal = e.message();
                }
            };
            // The write is passed along as a callable so that it runs against a deletion still in
            // progress. arg() replaces each %1 with the same number, bare for ORDSERVICO and
            // quoted for the line tables, where CODIGO is text.
            if (when == Deleted::WhileWaiting) {
                // The other terminal's deletion, as its window runs it, committed at the write's first second of waiting.
                const auto r = holder.run(QStringLiteral("execute block as begin "
                                                         "delete from ORDSERVICO where CODIGO = %1; "
                                                         "delete from ORDARQSERV where CODIGO = '%1'; "
                                                         "delete from ORDARQPROD where CODIGO = '%1'; end")
                                              .arg(n),
                                          run, 0, 1);
                // Without a notice the write would not have met the pending deletion, and the
                // round would only repeat another case.
                EXPECT_FALSE(r.notices.isEmpty()) << "the write waited for the deletion";
            } else {
                serviceorderstore::deleteOrder(other, n);
                if (when == Deleted::NumberDrawnAgain) {
                    // Deleting n, the highest number, frees it, so the new order gets n as well.
                    // The number alone therefore cannot tell the order in shown from its
                    // replacement, and the write still has to be refused.
                    ASSERT_EQ(serviceorderstore::createOrder(other, kToday), n);
                }
                run();
            }
            ASSERT_TRUE(refusal.has_value()) << "written";
            EXPECT_EQ(*refusal, QStringLiteral("A ordem de serviço nº %1 foi excluída em outro terminal.").arg(n));
            EXPECT_EQ(orphanLines(), 0);
            EXPECT_EQ(lineRows(), 0);
            // The replacement order is still stored in this case only; it is removed so that the
            // next round starts without it.
            if (when == Deleted::NumberDrawnAgain)
                serviceorderstore::deleteOrder(main, n);
        }
    }
}

// A description or a code longer than its column is refused naming the field
// and nothing is written; one that fits is stored whole.
TEST_F(ServiceOrderStoreTest, TextsLongerThanTheirColumnsAreRefusedNamingTheFieldNeverCut)
{
    // Both texts are exactly as long as their limits, 14 and 40, so one more character gives the
    // shortest input that must be refused. The product is registered to let the 14-character code
    // be accepted later.
    const QString code14 = QStringLiteral("ABCDEFGHIJ1234");
    product({.code = code14, .price = money("3")});
    const auto o = order(serviceorderstore::createOrder(main, kToday));
    const QString name40 = QString(40, u'X');

    try {
        serviceorderstore::addService(main, o, name40 + u'Y', money("1"), money("1"));
        // Reached only if no exception came. The try block is used in place of EXPECT_THROW
        // because the message is compared too.
        ADD_FAILURE() << "a description of 41 was written";
    } catch (const serviceorderstore::LineRefused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O campo Descrição aceita no máximo 40 caracteres."));
    }
    try {
        // The 15-character code is not registered either. An unknown product gives an empty answer
        // and no exception, so the length has to be checked before the product is looked up.
        serviceorderstore::addPart(main, o, code14 + u'5', money("1"), money("1"));
        ADD_FAILURE() << "a code of 15 was written";
    } catch (const serviceorderstore::LineRefused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O campo Código aceita no máximo 14 caracteres."));
    }
    EXPECT_EQ(lineRows(), 0);

    serviceorderstore::addService(main, o, name40, money("1"), money("1"));
    const auto items = serviceorderstore::addPart(main, o, code14, money("1"), Currency());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->services.size(), 1u);
    EXPECT_EQ(items->services[0].nome, name40);
    ASSERT_EQ(items->parts.size(), 1u);
    EXPECT_EQ(items->parts[0].codprod, code14);
}

// A zero price, written as Currency(), asks for the registered price, 7,50 here, while 9,99 is
// kept as given. An unknown product is answered with an empty result and adds no line. A service
// at zero has no register to ask and stays at zero.
TEST_F(ServiceOrderStoreTest, PartsTakeThePriceOnlyAtZeroAndUnknownProductsAreRefused)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    product({.code = QStringLiteral("000010"), .name = QStringLiteral("FILTRO"), .price = money("7,50")});
    const auto o = order(n);
    ASSERT_TRUE(serviceorderstore::addPart(main, o, QStringLiteral("000010"), money("2"), Currency()));
    ASSERT_TRUE(serviceorderstore::addPart(main, o, QStringLiteral("000010"), money("1"), money("9,99")));
    EXPECT_FALSE(serviceorderstore::addPart(main, o, QStringLiteral("999"), money("1"), money("1")));
    const auto items = serviceorderstore::addService(main, o, QStringLiteral("revisão"), money("1"), Currency());
    // The totals returned by a write must match a fresh reading: 2 x 7,50 + 1 x 9,99 + 1 x 0 =
    // 24,99.
    EXPECT_EQ(serviceorderitems::itemsAndTotals(main, n).total(), items.total()) << "the write answers what it left";

    ASSERT_EQ(items.parts.size(), 2u);
    EXPECT_EQ(items.parts[0].valor, money("7,50"));
    EXPECT_EQ(items.parts[1].valor, money("9,99"));
    ASSERT_EQ(items.services.size(), 1u);
    // Descriptions are stored in capitals, accented letters included.
    EXPECT_EQ(items.services[0].nome, QStringLiteral("REVISÃO"));
    EXPECT_EQ(items.services[0].valor, Currency());
    EXPECT_EQ(serviceorderitems::moneyText(items.total()), QStringLiteral("R$ 24,99"));

    serviceorderstore::removePart(main, o, items.parts[0].id);
    // Removing the part line of 2 x 7,50 leaves 9,99, and removing the zero-valued service does
    // not change that.
    EXPECT_EQ(serviceorderstore::removeService(main, o, items.services[0].id).total(), money("9,99"));
    EXPECT_EQ(serviceorderitems::itemsAndTotals(main, n).total(), money("9,99"));
}

TEST_F(ServiceOrderStoreTest, SaveWritesOnlyWhatChangedAndNeverTheBillingMark)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    // Read before the update below, so this copy knows neither the new defect nor the billing
    // mark.
    const auto before = *serviceorders::readOrder(main, n);
    // Another terminal changes the defect meanwhile; this one changes the stage.
    main.execute(QStringLiteral("update ORDSERVICO set DEFEITO1 = 'NAO LIGA', FATURADO = 'S', NOTAFAT = 9 where CODIGO = :C"),
                 {{QStringLiteral("C"), n}});
    auto after = before;
    after.status = QStringLiteral("8");
    after.dataconclusao = kToday;
    // Only fields that differ between the two rows may be written, here the stage and the
    // conclusion date. Writing the whole of after would put back the old defect and wipe out 'NAO
    // LIGA'. Two equal rows leave nothing to write, which is answered with false.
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
    // The rows are given in reverse so that there is a difference to write; two equal rows would
    // give nothing to save, and the missing order might go unnoticed.
    EXPECT_ANY_THROW(serviceorderstore::saveOrder(main, stored, before));
    EXPECT_FALSE(exists(n));
}

TEST_F(ServiceOrderStoreTest, AnOrderIsBilledOnceAndCancellingTheSaleReleasesIt)
{
    const int n = serviceorderstore::createOrder(main, kToday);
    const serviceorderbilling::BillingSale first{50012, 5, 1};
    // The mark is set within the caller's transaction, so it is committed or rolled back together
    // with whatever else that transaction does.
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
    // The second sale's transaction was left by an exception, and the first mark must have
    // survived it.
    EXPECT_EQ(serviceorderbilling::billedBy(main, n)->nota, 50012);
    // No order 999 exists, and that is reported with the same exception type as an order already
    // billed.
    EXPECT_THROW(main.inTransaction([&](fb::Transaction& t) { serviceorderbilling::markBilled(t, 999, first); }),
                 serviceorderbilling::AlreadyBilled);

    // Only the sale that billed it releases it.
    int released = -1;
    // Sale number and caixa agree but the terminal is 2 instead of 1, so nothing is released. All
    // three values have to match, and the return value is the number of orders released.
    main.inTransaction([&](fb::Transaction& t) { released = serviceorderbilling::clearBilled(t, {50012, 5, 2}); });
    EXPECT_EQ(released, 0);
    main.inTransaction([&](fb::Transaction& t) { released = serviceorderbilling::clearBilled(t, first); });
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(serviceorderbilling::billedBy(main, n));
}

} // namespace

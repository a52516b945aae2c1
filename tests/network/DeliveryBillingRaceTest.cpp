// Two terminals bill one delivery order at the same moment through the
// loopback server: the order's deletion rides in each sale's transaction, so
// exactly one sale is written and the other rolls back with the message.

#include "LoopbackServer.h"
#include "orders/DeliverySale.h"
#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// Replays a double billing: a new store is seeded with one delivery order of two items, two sales
// are built from that order on separate connections, and two threads then write them together.
// Both sales are complete before either thread starts, so each holds a copy of an order that is
// still there. A spin on a shared counter lines the threads up, and each keeps its exception text
// in its own slot, read after the joins. The verdict comes from those texts and from row counts on
// a fresh connection; the store is new, so plain totals are enough.
class DeliveryBillingRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = loopback::settings(m_dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
        UpgradeReport report;
        createMainDatabase(m_settings, &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();

        fb::Connection db(m_settings);
        db.execute(QStringLiteral("UPDATE OR INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (1, 1, 'DINHEIRO', 'S') "
                                  "MATCHING (CD)"));
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2) "
                                  "VALUES (1, '000010', 'PIZZA GRANDE', 42, 42, 42)"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 33221100, 'MARIA DAS DORES')"));
        db.execute(QStringLiteral("INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (0, 'CENTRO', 5)"));
        db.execute(QStringLiteral("INSERT INTO DELIVERE (ID, CODIGO, FONE, ENTREGA) "
                                  "VALUES (0, 33221100, '33221100', (SELECT MAX(ID) FROM ENTREGA))"));
        // The order was inserted with ID 0, so its real key is read back here; the items below and
        // both terminals refer to the order by this value.
        m_order = db.queryFirst(QStringLiteral("SELECT MAX(ID) FROM DELIVERE"))->at(0).toLongLong();
        for (int i = 0; i < 2; ++i)
            db.execute(QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO, QUANT, VALOR) VALUES (0, :P, '000010', 1, 42)"),
                       {{QStringLiteral("P"), QString::number(m_order)}});
    }

    // What one terminal's quick close writes for the order, as read on its own connection.
    pos::ConcludedSale saleOn(fb::Connection& db, int terminal, std::vector<std::int64_t>& items)
    {
        const auto order = deliverysale::readOrder(db, m_order);
        EXPECT_TRUE(order.has_value());
        pos::ConcludedSale sale;
        const pos::SaleNumbering number = pos::drawSaleNumber(db, 3);
        sale.date = QDate::currentDate();
        sale.confirmedAt = QDateTime::currentDateTime();
        sale.dueDate = sale.date.addDays(30);
        sale.tipbaixa = number.tipbaixa;
        sale.nota = number.nota;
        sale.terminal = terminal;
        sale.openCash = 3;
        sale.customerCode = QString::number(order->customerCode);
        sale.seller = QStringLiteral("1");
        sale.lines = deliverysale::saleLines(*order, true, 1);
        sale.amount = deliverysale::saleAmount(sale.lines);
        // One payment covers the whole amount, and totalReceived repeats it, so nothing of the
        // sale is left unpaid. The label carries the code, BX flag and name of the FORMAPAGA row
        // that SetUp seeds.
        sale.payments[0] = pos::SalePayment{QStringLiteral("01S - DINHEIRO"), sale.amount, sale.amount};
        sale.totalReceived = sale.amount;
        sale.deliveryFee = order->fee;
        // The ids of the items this terminal copied go out beside the sale, because
        // deleteBilledOrder is later given them along with the order's number.
        for (const deliverysale::OrderItem& i : order->items)
            items.push_back(i.id);
        return sale;
    }

    std::int64_t count(fb::Connection& db, const char* table)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; callers pass
        // literals.
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))->at(0).toLongLong();
    }

    // Members are destroyed in reverse order and the test's connections are locals of its body, so
    // the folder with the database goes after all of them.
    QTemporaryDir m_dir;
    fb::ConnectionSettings m_settings;
    std::int64_t m_order = 0;
};

TEST_F(DeliveryBillingRace, TwoTerminalsBillingOneOrderAtOnceMakeExactlyOneSale)
{
    struct Terminal {
        std::unique_ptr<fb::Connection> db;
        pos::ConcludedSale sale;
        std::vector<std::int64_t> items;
        QString failure;
    } terminals[2];
    for (int t = 0; t < 2; ++t) {
        terminals[t].db = std::make_unique<fb::Connection>(m_settings);
        // Both copied the order's lines before either confirmed.
        terminals[t].sale = saleOn(*terminals[t].db, t + 1, terminals[t].items);
    }

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (Terminal& t : terminals)
        threads.emplace_back([&t, &ready, order = m_order] {
            // Both connections are open already and nothing before the spin can throw, so neither
            // thread can leave the other waiting for a count of 2.
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            try {
                pos::writeConcludedSale(*t.db, t.sale, [&](fb::Transaction& tr) {
                    deliverysale::deleteBilledOrder(tr, order, t.items);
                });
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would end the whole process, so it is
                // kept as text for the main thread.
                t.failure = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& th : threads)
        th.join();

    // 0 would mean the order was billed twice, 2 that nobody billed it. The assertion stops both
    // cases, so the choice of the loser below has exactly one candidate.
    const int failed = int(!terminals[0].failure.isEmpty()) + int(!terminals[1].failure.isEmpty());
    ASSERT_EQ(failed, 1) << terminals[0].failure.toStdString() << " / " << terminals[1].failure.toStdString();
    const Terminal& loser = terminals[0].failure.isEmpty() ? terminals[1] : terminals[0];
    EXPECT_EQ(loser.failure, deliverysale::kBilledElsewhere);

    fb::Connection db(m_settings);
    // A sale that had not fully rolled back would show here as a second row in one of the first
    // three tables.
    EXPECT_EQ(count(db, "FATURA"), 1);
    EXPECT_EQ(count(db, "RECARQ"), 1);
    EXPECT_EQ(count(db, "ESTFIC"), 1);
    EXPECT_EQ(count(db, "DELIVERE"), 0);
    EXPECT_EQ(count(db, "DELIITEM"), 0);
}

} // namespace

// Another terminal holds a row (an update it has not committed). The stock
// corrections, the points redemption and the purchase orders of this
// terminal's screen wait for it saying so, are given up by Esc with a
// sentence naming the row and nothing of the write kept, and go on once the
// other terminal lets go.

#include "registers/LedgerCorrections.h"
#include "registers/PointsRedemption.h"
#include "registers/PurchaseOrders.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

class RegisterLockWait : public StoreTest {
protected:
    RegisterLockWait()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE")});
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                                    "VALUES ('000042', '2026-11-10', 'ENTRADA', 10, 0)"));
        ledgerRow = main.queryFirst(QStringLiteral("SELECT ID FROM ESTFIC"))->at(0).toLongLong();
        customer({.id = 2, .code = 25, .name = QStringLiteral("ANA SOUZA"), .points = 12.0});
        order = purchaseorders::create(main);
        purchaseorders::addLine(main, order.codigo, {QStringLiteral("000042"), money("2"), money("7,50"), 0, 0});
    }

    QString read(const QString& sql) { return main.queryFirst(sql)->at(0).toString().trimmed(); }

    HeldRows other{mainPath()};
    qint64 ledgerRow = 0;
    purchaseorders::Order order;
};

TEST_F(RegisterLockWait, WritesHeldByAnotherTerminalWaitSayingSoAndEndInASentenceNamingTheRow)
{
    const struct {
        const char* what;
        const char* lock; // what the other terminal holds
        std::function<void()> write;
        const char* check;  // read afterwards
        const char* before; // what it holds while the wait is given up
        const char* after;  // and once the other terminal let go
        QString refusal;
    } cases[] = {
        {"stock row corrected", "UPDATE ESTFIC SET HISTORICO = HISTORICO",
         [this] {
             ledgercorrections::change(main, ledgerRow, QStringLiteral("000042"),
                                       {QDate(2026, 11, 11), QStringLiteral("CORRIGIDO"), money("12"), Currency()});
         },
         "SELECT HISTORICO || '/' || CAST(ENTRADA AS INTEGER) FROM ESTFIC", "ENTRADA/10", "CORRIGIDO/12",
         heldRefusal(QStringLiteral("O lançamento do produto 000042"))},
        {"points redeemed", "UPDATE CLIENTES SET PONTOS = PONTOS WHERE CODIGO = 25",
         [this] { pointsredemption::redeem(main, 25, 5); },
         "SELECT CAST(PONTOS AS INTEGER) FROM CLIENTES WHERE CODIGO = 25", "12", "7",
         QStringLiteral("O cliente 25 está sendo alterado em outro terminal, que não o liberou a tempo. "
                        "Nenhum ponto foi resgatado; tente de novo em instantes.")},
        {"purchase order header saved", "UPDATE COMPRAS SET OBS = OBS",
         [this] {
             purchaseorders::Order o = order;
             o.obs = QStringLiteral("URGENTE");
             purchaseorders::saveHeader(main, o);
         },
         "SELECT COALESCE(OBS, '-') FROM COMPRAS", "-", "URGENTE",
         heldRefusal(QStringLiteral("O pedido de compra %1").arg(order.codigo))},
        // Its lines go first; the order, held, stops the deletion, which
        // takes the lines' back with it.
        {"purchase order deleted", "UPDATE COMPRAS SET OBS = OBS",
         [this] { purchaseorders::remove(main, order); },
         "SELECT (SELECT COUNT(*) FROM COMPPED) || '/' || (SELECT COUNT(*) FROM COMPRAS) FROM RDB$DATABASE", "1/1",
         "0/0", heldRefusal(QStringLiteral("O pedido de compra %1").arg(order.codigo))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString lock = QString::fromUtf8(c.lock);
        const HeldRows::Run givenUp = other.run(lock, c.write, 2, 0);
        ASSERT_TRUE(givenUp.refusal.has_value()) << "written through a held row";
        EXPECT_EQ(*givenUp.refusal, c.refusal);
        ASSERT_EQ(givenUp.notices.size(), 2) << "given up at the step after Esc";
        EXPECT_TRUE(givenUp.notices.first().startsWith(waitNotice(1))) << givenUp.notices.first().toStdString();
        EXPECT_TRUE(givenUp.notices.last().startsWith(waitNotice(2))) << givenUp.notices.last().toStdString();
        EXPECT_FALSE(givenUp.noticeLeft) << "the notice goes when the wait ends";
        EXPECT_EQ(read(QString::fromUtf8(c.check)), QString::fromUtf8(c.before)) << "nothing written";

        const HeldRows::Run wentOn = other.run(lock, c.write, 0, 1);
        EXPECT_FALSE(wentOn.refusal.has_value()) << wentOn.refusal.value_or(QString()).toStdString();
        EXPECT_FALSE(wentOn.notices.isEmpty()) << "the wait was shown";
        EXPECT_FALSE(wentOn.noticeLeft);
        EXPECT_EQ(read(QString::fromUtf8(c.check)), QString::fromUtf8(c.after));
    }
}

} // namespace

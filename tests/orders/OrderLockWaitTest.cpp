// Another terminal holds a row (an update or an insert it has not committed).
// The quote, delivery and till writes of this terminal's screen wait for it
// saying so; Esc gives the wait up with a sentence naming the row the window
// shows and nothing written; when the other terminal lets go, the write goes on.

#include "orders/Deliveries.h"
#include "orders/Quotes.h"
#include "pos/TillMovements.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The number is also written out in the customer case's query and refusal below, so the three
// change together.
constexpr int kPhone = 5551234;
const QDate kDay{2026, 11, 10};

// Stores one quote with one line, one delivery with one item, one expense and one register
// movement, so that each write under test has a row the other terminal can hold. The ids the
// writes need are kept in the members.
class OrderLockWait : public StoreTest {
protected:
    OrderLockWait()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("PIZZA"), .price = money("30")});

        quote = quotes::create(main);
        quotes::Header h;
        h.id = quote;
        // Two pieces at 30 make the quote's value 60, which the first case expects before its
        // write.
        quotes::confirmLine(main, h, quotes::NewLine{QStringLiteral("000042"), QStringLiteral("PIZZA"), money("2"),
                                                      money("30"), QString()});
        // No WHERE is needed while the quote has this single line; the first case adds a second
        // one, so the id is taken here.
        quoteLine = main.queryFirst(QStringLiteral("SELECT ID FROM ORCAITEM"))->at(0).toLongLong();

        // Called for its effect: it leaves a customer row without a name, which the quick edit
        // case reads as '-' before it saves.
        deliveries::customerFor(main, kPhone);
        order = deliveries::openOrder(main, kPhone, QString::number(kPhone), QDateTime(kDay, QTime(19, 5)));
        EXPECT_TRUE(deliveries::addItem(main, order, *deliveries::product(main, QStringLiteral("000042")), money("1"),
                                        QString())
                        .stored());
        item = main.queryFirst(QStringLiteral("SELECT ID FROM DELIITEM"))->at(0).toLongLong();

        // Register 12 and terminal 1 must match the arguments of the till writes, and the date and
        // GAS are what the refusal names. The value 3 is the expense's state before it is changed
        // to 9.
        main.execute(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, CAIXA, TERMINAL, CCUSTO, HISTORICO, VALOR) "
                                    "VALUES (70, '2026-11-10', 12, 1, 1, 'GAS', 3)"));
        main.execute(
            QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA, TERMINAL, VALOR, DC) VALUES (80, 12, 1, 20, '1')"));
    }

    HeldRows other{mainPath()};
    std::int64_t quote = 0;
    std::int64_t quoteLine = 0;
    qint64 order = 0;
    qint64 item = 0;
};

TEST_F(OrderLockWait, WritesHeldByAnotherTerminalWaitSayingSoAndEndInASentenceNamingTheRow)
{
    ASSERT_TRUE(registerwait::observer()) << "the program shows its notice";
    const QString quoteHeld = heldRefusal(QStringLiteral("O orçamento %1").arg(quote));
    const QString orderHeld = heldRefusal(QStringLiteral("O pedido %1").arg(order));
    const QString expenseHeld = heldRefusal(QStringLiteral("O lançamento de 10/11/2026 (GAS)"));
    // The cases share one database and run in this order: a row must still be there when its turn
    // comes, so the item goes before its order and the expense is changed before it is deleted. In
    // each case the statement to hold sets a column to itself, which locks the rows and changes no
    // data; the query must read the first value while the write is given up and the second once it
    // has gone through.
    const HeldWrite cases[] = {
        {"quote line confirmed", "UPDATE ORCAPED SET OBSERVACAO = OBSERVACAO",
         [this] {
             // One more piece at 30 raises the quote from 60 to 90.
             quotes::Header h;
             h.id = quote;
             quotes::confirmLine(main, h, quotes::NewLine{QStringLiteral("000042"), QStringLiteral("PIZZA"), money("1"),
                                                           money("30"), QString()});
         },
         "SELECT CAST(VALOR AS INTEGER) FROM ORCAPED", "60", "90", quoteHeld},
        // The line itself held: the refusal names its quote.
        {"quote line corrected", "UPDATE ORCAITEM SET NOME = NOME",
         [this] {
             // VALOR of a line is its unit price, so 30 becomes 35 whatever the quantity. The
             // query takes the smallest ID because the case before left two lines.
             quotes::Line l;
             l.id = quoteLine;
             l.name = QStringLiteral("PIZZA GRANDE");
             l.quantity = money("2");
             l.price = money("35");
             quotes::correctLine(main, quote, l, 0);
         },
         "SELECT CAST(VALOR AS INTEGER) FROM ORCAITEM WHERE ID = (SELECT MIN(ID) FROM ORCAITEM)", "30", "35",
         quoteHeld},
        {"delivery customer's quick edit saved", "UPDATE CLIENTES SET NOME = NOME",
         [this] {
             // A name given in small letters must be stored as MARIA. NULLIF and COALESCE make an
             // empty name and a null one both read '-'.
             deliveries::Customer c = deliveries::customerFor(main, kPhone);
             c.name = QStringLiteral("maria");
             deliveries::saveCustomer(main, c);
         },
         "SELECT COALESCE(NULLIF(NOME, ''), '-') FROM CLIENTES WHERE CODIGO = 5551234", "-", "MARIA",
         heldRefusal(QStringLiteral("O cliente do telefone 5551234"))},
        {"delivery courier chosen", "UPDATE DELIVERE SET STATUS = STATUS",
         [this] { deliveries::assignCourier(main, order, 4); },
         "SELECT COALESCE(MOTOBOY, 0) FROM DELIVERE", "0", "4", orderHeld},
        {"delivery item removed", "UPDATE DELIITEM SET OBS = OBS", [this] { deliveries::removeItem(main, order, item); },
         "SELECT COUNT(*) FROM DELIITEM", "1", "0",
         heldRefusal(QStringLiteral("O item 000042 do pedido %1").arg(order))},
        {"delivery order deleted", "UPDATE DELIVERE SET STATUS = STATUS",
         [this] { deliveries::deleteOrder(main, order); }, "SELECT COUNT(*) FROM DELIVERE", "1", "0", orderHeld},
        {"till expense changed", "UPDATE DESPLOJA SET HISTORICO = HISTORICO",
         [this] { pos::tillmovements::updateExpense(main, {70, {}, 1, QStringLiteral("GAS"), money("9")}, 12, 1); },
         "SELECT CAST(VALOR AS INTEGER) FROM DESPLOJA", "3", "9", expenseHeld},
        {"till expense deleted", "UPDATE DESPLOJA SET HISTORICO = HISTORICO",
         [this] { pos::tillmovements::deleteExpense(main, 70, 12, 1); }, "SELECT COUNT(*) FROM DESPLOJA", "1", "0",
         expenseHeld},
        {"register movement deleted", "UPDATE SANGRIA SET VALOR = VALOR",
         [this] { pos::tillmovements::deleteRegisterRows(main, 12, 1); }, "SELECT COUNT(*) FROM SANGRIA", "1", "0",
         heldRefusal(QStringLiteral("O movimento do caixa 12 do terminal 1"))},
    };
    for (const HeldWrite& c : cases)
        expectWaitThenWrite(other, main, c);
}

// The engine refuses a telephone another terminal is storing at once, with
// no wait: the customer is not there to show yet, and the refusal says whose
// it is instead of failing on a customer that cannot be read.
TEST_F(OrderLockWait, ACustomerAnotherTerminalIsStoringIsRefusedNamingItsTelephone)
{
    const HeldRows::Run r = other.run(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO) VALUES (900, 5559999)"),
                                      [this] { deliveries::customerFor(main, 5559999); }, 0, 0);
    // Stops here when nothing was refused, as the next line reads through the optional.
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(*r.refusal, heldRefusal(QStringLiteral("O cliente do telefone 5559999")));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 5559999"))->at(0).toInt(), 0)
        << "nothing written";
}

} // namespace

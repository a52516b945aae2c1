/*
 * Takes a delivery order from the billing screen by keyboard and checks it on the window and in
 * the database. One click opens the order window, and its handler sends the keys that open the
 * customer, item, district and courier windows in turn. Those have handlers of their own, set
 * beforehand, which run nested inside the first. Total and line count are copied out while the
 * order window is open; the rows are read after it has closed.
 */
#include "kit/LinesGrid.h"
#include "orders/OrderWindows.h"
#include "orders/UnitPedDelivery.h"
#include "pos/UnitFatura.h"

#include "platform/widgets/RowGrid.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// The billing screen's "Pedido Delivery": a new telephone, the quick edit,
// two products (one of them twice at one price), the district and the
// courier; the order is then as the billing takes it over.
class DeliveryJourney : public StoreTest {
protected:
    DeliveryJourney()
    {
        registerOrdersWindows();
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                 .price = money("24,90")});
        product({.id = 2, .code = QStringLiteral("000456"), .name = QStringLiteral("FEIJAO CARIOCA 1KG"),
                 .price = money("8,49")});
        seedCourier(main, {.code = 1, .name = QStringLiteral("JOAO MOTOBOY")});
        seedDistrict(main, {.name = QStringLiteral("CENTRO"), .fee = money("6")});
        seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
        seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});
    }

    // A key at the window that has the keyboard, once it is back in front.
    static void key(QWidget* window, Qt::Key k)
    {
        // Each key may have opened a window above this one, so the order window has to be active
        // again before the next.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            ADD_FAILURE() << "the window never came back in front";
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, k);
    }

    static void typeAndEnter(const QString& text)
    {
        // Needs a focused widget. The focus is asked for again before Return, so the key goes to
        // the field that has it after the typing.
        typeText(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

TEST_F(DeliveryJourney, AnOrderTakenFromTheBillingScreenByKeyboard)
{
    TFormFatura billing(context);
    watcher.ignore(&billing);
    billing.show();
    billing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&billing));

    watcher.handle(QStringLiteral("FormVerCliente"), [](QWidget*) {
        // The texts follow the order in which Return moves through the fields; swapping two would
        // store them in the wrong places.
        for (const char* field : {"MARIA DA SILVA", "RUA DAS FLORES 100", "CENTRO", "SAO PAULO", "SP", "PORTAO AZUL"})
            typeAndEnter(QString::fromLatin1(field));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Confirme"
    });
    watcher.handle(QStringLiteral("FormInsItens2"), [](QWidget* w) {
        // Each round ends with the focus back on the code, ready for the next. The codes are typed
        // without their zeros: 123 finds 000123.
        for (const auto& [code, quantity] : {std::pair{"123", "1"}, std::pair{"456", "2"}, std::pair{"123", "1"}}) {
            typeAndEnter(QString::fromLatin1(code));
            typeAndEnter(QString::fromLatin1(quantity));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // past the observation
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Confirmar"
        }
        // Sent to the window itself, whichever field has the focus.
        QTest::keyClick(w, Qt::Key_F11);
    });
    // One district and one courier are seeded, so Return on the grid takes the only row in either
    // chooser.
    for (const char* chooser : {"PanelEntrega", "PanelEntregador"})
        watcher.handle(QString::fromLatin1(chooser),
                       [](QWidget* w) { QTest::keyClick(child<RowGrid>(w, "Grid"), Qt::Key_Return); });
    QString total;
    // No real count is −1, so a handler that never ran cannot pass for an empty order.
    int items = -1;
    watcher.handle(QStringLiteral("FormPedDelivery"), [&](QWidget* w) {
        key(w, Qt::Key_F2);
        typeAndEnter(QStringLiteral("34567890"));
        key(w, Qt::Key_F3);
        key(w, Qt::Key_F9);
        key(w, Qt::Key_F8);
        // The label and the grid belong to the order window, so they are read before Escape closes
        // it.
        total = child<QLabel>(w, "Label6")->text();
        items = child<LinesGrid>(w, "DBGrid2")->lineCount();
        key(w, Qt::Key_Escape);
    });

    child<QAbstractButton>(billing, "SpeedButton15")->click(); // "Pedido Delivery"
    ASSERT_TRUE(watcher.windowNames().contains(QStringLiteral("FormPedDelivery")));
    // Three and not two: the repeated product keeps a line of its own, although the price is the
    // same.
    EXPECT_EQ(items, 3);
    // 24,90 + 2 × 8,49 + 24,90 + the district's 6,00
    EXPECT_EQ(total, QStringLiteral("72,78"));

    // The inner joins return a row only when the order has both its courier and its district, so a
    // missing choice fails the ASSERT below.
    const auto order = main.queryFirst(QStringLiteral(
        "SELECT D.ID, D.CODIGO, D.CLIENTE, D.VALOR, M.NOME, E.BAIRRO FROM DELIVERE D "
        "JOIN DELICAD M ON M.ID = D.MOTOBOY JOIN ENTREGA E ON E.ID = D.ENTREGA"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->at(1).toInt(), 34567890);
    EXPECT_EQ(order->at(2).toString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(order->at(3).toCurrency(), money("72,78"));
    EXPECT_EQ(order->at(4).toString(), QStringLiteral("JOAO MOTOBOY"));
    EXPECT_EQ(order->at(5).toString(), QStringLiteral("CENTRO"));
    // ORDER BY ID gives the lines in the order they were entered, which the comparison of the
    // first and the third relies on.
    const auto lines = main.query(QStringLiteral("SELECT CODIGO, QUANT, VALOR FROM DELIITEM WHERE PEDIDO = :P ORDER BY ID"),
                                  {{QStringLiteral("P"), order->at(0).toString()}});
    // Fatal, because the lines are read by index from here on.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at(0).toString(), lines[2].at(0).toString()) << "one product twice";
    EXPECT_EQ(lines[0].at(2).toCurrency(), lines[2].at(2).toCurrency()) << "at one price";
    EXPECT_EQ(lines[1].at(1).toCurrency(), money("2"));
    // The customer did not exist before the call: its row was made along the way, with the last
    // text typed kept in REF.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT REF FROM CLIENTES WHERE CODIGO = 34567890"))->at(0).toString(),
              QStringLiteral("PORTAO AZUL"));
}

} // namespace

/*
 * Bills one delivery order from the billing screen and follows the result into the printer port,
 * the database and the reports. The constructor seeds the order with its lines, courier and
 * district, opens register 8 and points the receipt output at a file. The test then opens the
 * order window twice: once with a sale on the screen, where billing must be refused and nothing
 * change, and once with the screen empty, where it goes through. The handlers are set before each
 * click, because the windows open and close inside it.
 */
#include "orders/DeliveryReports.h"
#include "orders/OrderWindows.h"
#include "pos/UnitFatura.h"
#include "store/CupomIni.h"

#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QTest>

using namespace testing_support;

namespace {

// The billing road of a delivery order from the billing screen's "Pedido
// Delivery": F7 refused while the screen holds a sale; then F5 and F6 to a
// port, F7 and a cash payment; the sale, its stock and the order checked in
// the database, and the delivery reports over the sale.
class DeliveryBillingJourney : public StoreTest {
protected:
    DeliveryBillingJourney()
    {
        registerOrdersWindows();
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                 .price = money("24,90"), .cost = money("15")});
        product({.id = 2, .code = QStringLiteral("000456"), .name = QStringLiteral("FEIJAO CARIOCA 1KG"),
                 .price = money("8,49"), .cost = money("5")});
        customer({.id = 1, .code = 34567890, .name = QStringLiteral("MARIA DA SILVA")});
        main.execute(QStringLiteral("UPDATE FORMAPAGA SET BX = 'S' WHERE CD = 1"));
        const int courier = seedCourier(main, {.code = 1, .name = QStringLiteral("JOAO MOTOBOY")});
        const int district = seedDistrict(main, {.name = QStringLiteral("CENTRO"), .fee = money("6")});
        order = seedDeliveryOrder(main, {.code = 34567890, .phone = QStringLiteral("34567890"),
                                         .customer = QStringLiteral("MARIA DA SILVA"), .time = QStringLiteral("19:00:00"),
                                         .courier = courier, .district = district});
        // Product 000123 stands on two lines, so the order has three lines but two products; the
        // stock check below counts on that.
        for (const auto& [code, quant, price] : {std::tuple{"000123", "1", "24,90"}, std::tuple{"000456", "2", "8,49"},
                                                 std::tuple{"000123", "1", "24,90"}})
            seedDeliveryLine(main, {.order = int(order), .code = QString::fromLatin1(code), .quantity = money(quant),
                                    .price = money(price)});
        seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
        seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});
        // A plain file takes the place of the port, so the printed bytes can be read back.
        port = dir.file(QStringLiteral("porta-lpt"));
        QFile empty(port);
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(empty.open(QIODevice::WriteOnly));
        writeCupom({{cupomini::Destination, cupomini::PortOutput}, {cupomini::Port, port},
                    {cupomini::PaperAdvance, QStringLiteral("0")}});
    }

    static void key(QWidget* window, Qt::Key k)
    {
        // A key may have opened and closed another window on top, so this one is brought back to
        // the front before the next key.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            ADD_FAILURE() << "the window never came back in front";
        // Without a focused child the window itself gets the key, which is enough for a function
        // key.
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, k);
    }

    std::int64_t count(const char* sql)
    {
        // Takes the first row unchecked, so it suits aggregates such as COUNT and MAX, which
        // return one row even from an empty table.
        return main.queryFirst(QString::fromLatin1(sql))->at(0).toLongLong();
    }

    std::int64_t order = 0;
    QString port;
};

TEST_F(DeliveryBillingJourney, AnOrderIsPrintedAndBilledByKeyboard)
{
    TFormFatura billing(context);
    watcher.ignore(&billing);
    billing.show();
    billing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&billing));

    // A sale on the screen: F7 refuses, the sale stays.
    PedidoLine held;
    held.Linha = 1;
    held.Codigo = QStringLiteral("000456");
    held.Quantidade = money("1");
    held.Valor = money("8,49");
    // The line goes straight into the screen's sale, without the entry fields.
    billing.sale().append(held);
    watcher.handle(QStringLiteral("FormPedDelivery"), [](QWidget* w) {
        key(w, Qt::Key_F7);
        key(w, Qt::Key_Escape);
    });
    child<QAbstractButton>(billing, "SpeedButton15")->click();
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Há uma venda em andamento")));
    // The payment window must not have opened, and the checks after it show the sale and the order
    // still in place.
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("FormVenRapida")));
    EXPECT_EQ(billing.sale().count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DELIVERE"), 1);

    // The item cancelled, the order printed and billed, paid in cash.
    billing.sale().clear();
    // The second pass starts with an empty watcher, so the window names checked after it belong to
    // this pass.
    watcher.clear();
    // Set before the order window's handler runs, because F7 there opens this window while that
    // handler is still at work.
    watcher.handle(QStringLiteral("FormVenRapida"),
                   [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F3); });
    watcher.handle(QStringLiteral("FormPedDelivery"), [](QWidget* w) {
        // Both tickets are printed before F7, since billing takes the order out of DELIVERE.
        key(w, Qt::Key_F5);
        key(w, Qt::Key_F6);
        key(w, Qt::Key_F7);
        key(w, Qt::Key_Escape);
    });
    child<QAbstractButton>(billing, "SpeedButton15")->click();
    ASSERT_TRUE(watcher.windowNames().contains(QStringLiteral("FormVenRapida"))) << watcher.messages().join(u'|').toStdString();

    // 2 × 24,90 + 2 × 8,49 + the fee: both tickets reached the port, each with the drawer kick.
    QFile printed(port);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.contains("Controle Producao"));
    EXPECT_TRUE(bytes.contains("NOTA DE ENTREGA"));
    EXPECT_EQ(bytes.count(QByteArray::fromHex("1B768C0D0A")), 2);

    const auto sale = main.queryFirst(QStringLiteral("SELECT NOTA, VALOR, DELYTAXA, CAIXA FROM FATURA"));
    ASSERT_TRUE(sale);
    // 49,80 of rice + 16,98 of beans + 6,00 of fee = 72,78: the fee is part of VALOR and also
    // stands alone in DELYTAXA.
    EXPECT_EQ(sale->at(1).toCurrency(), money("72,78"));
    EXPECT_EQ(sale->at(2).toCurrency(), money("6,00"));
    EXPECT_EQ(sale->at(3).toInt(), 8);
    // One row for each product, not for each line: the two lines of 000123 make one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ESTFIC"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RECARQ WHERE CODIGO = 34567890"), 1);
    // Once billed, the order and its lines are gone from the delivery tables.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DELIVERE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DELIITEM"), 0);
    EXPECT_TRUE(billing.sale().isEmpty());

    // The reports find the sale: the commission lists the fee, the sales list counts it once.
    const int courier = int(count("SELECT MAX(ID) FROM DELICAD"));
    const deliveryreports::Heading heading{QStringLiteral("LOJA"), {}, {}, {}};
    const QStringList commission =
        deliveryreports::commissionText(heading, QStringLiteral("JOAO MOTOBOY"), deliveryreports::commissionRows(main, courier, 8, 8));
    // contains() on a list compares whole lines, so the spacing of the columns is checked along
    // with the amount.
    EXPECT_TRUE(commission.contains(QStringLiteral("Total                           6,00")));
    const QStringList sales = deliveryreports::salesText(heading, 8, deliveryreports::registerDate(local, 8),
                                                         deliveryreports::salesRows(main, 8));
    // The goods without the fee: 49,80 + 16,98 = 66,78. The next two lines add 6,00 to reach
    // 72,78.
    EXPECT_TRUE(sales.contains(QStringLiteral("SUB-TOTAL                      66,78")));
    EXPECT_TRUE(sales.contains(QStringLiteral("VALOR ENTREGAS                  6,00")));
    EXPECT_TRUE(sales.contains(QStringLiteral("TOTAL                          72,78")));
    billing.reject();
}

} // namespace

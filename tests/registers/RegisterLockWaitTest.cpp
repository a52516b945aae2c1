// Another terminal holds a row (an update it has not committed). The stock
// corrections, the points redemption, the purchase orders, the incoming
// invoice, the promotions, the price updates and the price tables' titles of
// this terminal's screen wait for it saying so, are given up by Esc with a
// sentence naming the row and nothing of the write kept, and go on once the
// other terminal lets go.

#include "registers/IncomingInvoice.h"
#include "registers/LedgerCorrections.h"
#include "registers/PointsRedemption.h"
#include "registers/PriceTitles.h"
#include "registers/PriceUpdate.h"
#include "registers/Promotions.h"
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
        // A second order: a line of it is removed, then an incoming invoice receives it.
        received = purchaseorders::create(main);
        purchaseorders::addLine(main, received.codigo, {QStringLiteral("000042"), money("3"), money("6"), 0, 0});
        purchaseorders::addLine(main, received.codigo, {QStringLiteral("000042"), money("1"), money("6"), 0, 0});
        // A product whose prices change with its group's or its reference's.
        seedGroup(main, {.id = 1, .code = 3, .name = QStringLiteral("BEBIDAS")});
        product({.id = 3, .code = QStringLiteral("000043"), .name = QStringLiteral("SUCO"), .price = money("10"),
                 .cost = money("4"), .reference = QStringLiteral("LATA"), .group = 3});
    }

    // A query of one purchase order: `sql` holds its number as %1.
    QByteArray ofOrder(const char* sql, const purchaseorders::Order& o) const
    {
        return QString::fromUtf8(sql).arg(o.codigo).toUtf8();
    }

    // An invoice of one line of 000042, numbered `number`, receiving the order
    // `from` when one is given.
    incominginvoice::Invoice invoice(const QString& number, std::optional<int> from) const
    {
        incominginvoice::Invoice inv;
        inv.number = number;
        inv.date = QDate(2026, 11, 12);
        inv.lines = {
            {QStringLiteral("000042"), QStringLiteral("CAFE"), money("3"), money("6"), money("11"), from.value_or(0)}};
        if (from)
            inv.importedOrders = {*from};
        return inv;
    }

    HeldRows other{mainPath()};
    qint64 ledgerRow = 0;
    purchaseorders::Order order;
    purchaseorders::Order received;
};

// A write over many products names the products chosen, as the window shows them.
QString heldAmong(const QString& chosen)
{
    return QStringLiteral("Um dos produtos%1 está sendo alterado em outro terminal, que não o liberou a tempo. "
                          "Nenhum preço foi alterado; tente de novo em instantes.")
        .arg(chosen);
}

TEST_F(RegisterLockWait, WritesHeldByAnotherTerminalWaitSayingSoAndEndInASentenceNamingTheRow)
{
    const QByteArray headerOfOrder = ofOrder("SELECT COALESCE(OBS, '-') FROM COMPRAS WHERE CODIGO = %1", order);
    const QByteArray wholeOrder = ofOrder("SELECT (SELECT COUNT(*) FROM COMPPED WHERE CODPED = %1) || '/' || "
                                          "(SELECT COUNT(*) FROM COMPRAS WHERE CODIGO = %1) FROM RDB$DATABASE",
                                          order);
    const QByteArray linesReceived = ofOrder("SELECT COUNT(*) FROM COMPPED WHERE CODPED = %1", received);
    const QByteArray receivedLock = ofOrder("UPDATE COMPRAS SET OBS = OBS WHERE CODIGO = %1", received);
    const QByteArray orderReceived = ofOrder("SELECT (SELECT COUNT(*) FROM COMPRAS WHERE CODIGO = %1) || '/' || "
                                             "(SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = 778) FROM RDB$DATABASE",
                                             received);
    const HeldWrite cases[] = {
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
         headerOfOrder.constData(), "-", "URGENTE",
         heldRefusal(QStringLiteral("O pedido de compra %1").arg(order.codigo))},
        // Its lines go first; the order, held, stops the deletion, which
        // takes the lines' back with it.
        {"purchase order deleted", "UPDATE COMPRAS SET OBS = OBS",
         [this] { purchaseorders::remove(main, order); },
         wholeOrder.constData(), "1/1", "0/0", heldRefusal(QStringLiteral("O pedido de compra %1").arg(order.codigo))},
        // A line held alone (being changed there) is named by its order.
        {"purchase order line removed", "UPDATE COMPPED SET QUANT = QUANT",
         [this] {
             purchaseorders::removeLine(main, purchaseorders::lines(main, received.codigo).front().id, received.codigo);
         },
         linesReceived.constData(), "2", "1",
         heldRefusal(QStringLiteral("O pedido de compra %1").arg(received.codigo))},
        {"incoming invoice, a product held", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000042'",
         [this] { incominginvoice::post(main, invoice(QStringLiteral("777"), std::nullopt)); },
         "SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = 777", "0", "1", heldRefusal(QStringLiteral("O produto 000042"))},
        // The ledger row written before the order was met goes back with it.
        {"incoming invoice, its order held", receivedLock.constData(),
         [this] { incominginvoice::post(main, invoice(QStringLiteral("778"), received.codigo)); },
         orderReceived.constData(), "1/0", "0/1",
         heldRefusal(QStringLiteral("O pedido de compra %1").arg(received.codigo))},
        {"promotion switched on", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000042'",
         [this] {
             promotions::apply(main, {QStringLiteral("000042"), QStringLiteral("4,50"), QStringLiteral("3"), true});
         },
         "SELECT ATIVAPROM FROM PRODUTOS WHERE CODIGO = '000042'", "N", "S",
         heldRefusal(QStringLiteral("O produto 000042"))},
        // The company row is also held while another terminal draws a number.
        {"price tables' titles", "UPDATE EMPRESA SET SCL5 = SCL5",
         [this] {
             pricetitles::write(main, {QStringLiteral("VAREJO"), QStringLiteral("ATACADO"), QStringLiteral("OFERTA")});
         },
         "SELECT TRIM(SUBSTRING(CHAVE FROM 27 FOR 13)) FROM EMPRESA", "Promocao", "OFERTA",
         heldRefusal(QStringLiteral("O cadastro da empresa"))},
        {"prices of a group raised", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000043'",
         [this] { priceupdate::raiseTableA(main, 3, money("10")); },
         "SELECT CAST(VALOR * 100 AS INTEGER) FROM PRODUTOS WHERE CODIGO = '000043'", "1000", "1100",
         heldAmong(QStringLiteral(" do grupo 0003 - BEBIDAS"))},
        {"costs of every product raised", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000043'",
         [this] { priceupdate::raiseCost(main, std::nullopt, money("10")); },
         "SELECT CAST(CUSTO * 100 AS INTEGER) FROM PRODUTOS WHERE CODIGO = '000043'", "400", "440", heldAmong(QString())},
        {"prices of a reference set", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000043'",
         [this] {
             priceupdate::ReferenceValues v;
             v.promotion = money("8,90");
             priceupdate::setByReference(main, QStringLiteral("LATA"), v);
         },
         "SELECT CAST(VALOR2 * 100 AS INTEGER) FROM PRODUTOS WHERE CODIGO = '000043'", "1000", "890",
         heldAmong(QStringLiteral(" da referência LATA"))},
    };
    for (const HeldWrite& c : cases)
        expectWaitThenWrite(other, main, c);
}

} // namespace

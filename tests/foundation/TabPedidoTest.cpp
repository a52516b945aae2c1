/*
 * Checks how the lines of an order are priced, ordered and summed. computeLine fills a line's Tot
 * and DESCONTO in place, either from the line's own quantity and prices or, when the code starts
 * with a backslash, from the service-order tables in the database. The container tests append
 * lines, then call recompute before each reading of total, since the appended lines carry no Tot
 * of their own.
 */
#include "store/TabPedido.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Amounts are text with a decimal comma; Tot and DESCONTO are left unset for computeLine to fill.
PedidoLine line(int linha, const char* code, const char* qty, const char* listPrice, const char* price)
{
    PedidoLine l;
    l.ID = l.Linha = linha;
    l.Codigo = QString::fromLatin1(code);
    l.Quantidade = money(qty);
    l.SEMDESCONTO = money(listPrice);
    l.Valor = money(price);
    return l;
}

class TabPedidoFixture : public StoreTest {
protected:
    fb::Connection& db = main;
    TabPedido pedido;
};

TEST_F(TabPedidoFixture, ProductLineTotalsAtListPriceWithDiscountPerUnit)
{
    // Tot comes from the list price, not the charged one: 2 x 10,00 gives 20,00 although the price
    // is 9,00. DESCONTO is per unit and keeps its third decimal (0,335 - 0,30 = 0,035), while Tot
    // is rounded to cents (3 x 0,335 = 1,005 becomes 1,01).
    const struct {
        const char* qty;
        const char* list;
        const char* price;
        const char* tot;
        const char* desconto;
    } cases[] = {
        {"2", "10,00", "9,00", "20,00", "1,00"},
        {"0,375", "19,90", "19,90", "7,46", "0,00"}, // 7,4625 rounded to cents
        {"3", "0,335", "0,30", "1,01", "0,035"},
        {"-1", "5,00", "5,00", "-5,00", "0,00"},     // a returned item
        {"1,005", "0,99", "0,99", "0,99", "0,00"},   // 0,99495 rounded once, not through 0,9950
    };
    for (const auto& c : cases) {
        PedidoLine l = line(1, "000001", c.qty, c.list, c.price);
        TabPedido::computeLine(l, db);
        EXPECT_EQ(l.Tot, money(c.tot)) << c.qty << " x " << c.list;
        EXPECT_EQ(l.DESCONTO, money(c.desconto)) << c.list << " - " << c.price;
    }
}

TEST_F(TabPedidoFixture, ServiceOrderLineAddsPartsAndServices)
{
    db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (1, '12', '000001', 1, 5)"));
    db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (2, '12', '000002', 1, 5)"));
    db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) VALUES (1, '12', 'Mao de obra', 2, 30)"));
    // Belongs to order 13, so its 81,00 must stay out of the totals below.
    db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (3, '13', '000002', 9, 9)"));

    // Both prices are zero, so the total can only come from the tables: parts 5 + 5, plus service
    // 2 x 30, makes 70,00.
    PedidoLine plain = line(1, "\\12", "1", "0", "0");
    TabPedido::computeLine(plain, db);
    EXPECT_EQ(plain.Tot, money("70,00"));

    // Typed with leading zeros: the same order, read by its number.
    PedidoLine zeros = line(2, "\\0012", "1", "0", "0");
    TabPedido::computeLine(zeros, db);
    EXPECT_EQ(zeros.Tot, money("70,00"));
}

TEST_F(TabPedidoFixture, LinesStayInLineOrderAndFieldsAreCutToSize)
{
    // Appended as 3, 1, 2, so the order checked below cannot be mere insertion order.
    pedido.append(line(3, "000003", "1", "1", "1"));
    pedido.append(line(1, "000001", "1", "1", "1"));
    PedidoLine longOne = line(2, "12345678901234567890", "1", "1", "1");
    longOne.Nome = QString(50, u'X');
    pedido.append(longOne);
    ASSERT_EQ(pedido.count(), 3);
    EXPECT_EQ(pedido.lines()[0].Linha, 1);
    EXPECT_EQ(pedido.lines()[1].Linha, 2);
    EXPECT_EQ(pedido.lines()[2].Linha, 3);
    EXPECT_EQ(pedido.lines()[1].Codigo.size(), 14);
    EXPECT_EQ(pedido.lines()[1].Nome.size(), 40);

    pedido.recompute(db);
    EXPECT_EQ(pedido.total(), money("3,00"));
    pedido.removeLinha(2);
    pedido.recompute(db);
    EXPECT_EQ(pedido.total(), money("2,00"));
}

} // namespace

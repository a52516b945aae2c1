// A purchase order entered from the ribbon and received through the stock
// movement's incoming invoice, by keyboard only: the order imported, two
// titles, posted, and the store checked once the program has ended.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Takes a purchase order from entry to stock and payables, then checks the tables after the
// program has ended. Two orders are in play: seeded order 90 is imported into the invoice and its
// line reversed, while the order typed here is imported, given two titles and posted. The invoice
// screen holds both in turn, so the reversal must come before the second import, or order 90's
// pencils would be posted too. Shared focus links the steps, and the Tab counts follow each
// screen's field order.
const QString kOrders = QStringLiteral("^\\.: Controle de Compras");
const QString kItem = QStringLiteral("^\\.: Inserir Itens");
const QString kMovement = QStringLiteral("^Movimenta Estoque");
const QString kInvoice = QStringLiteral("^\\.: Entrada N\\. Fiscais");
const QString kPending = QStringLiteral("^\\.: Ver pedidos");
const QString kTitles = QStringLiteral("^Contas a Pagar");
const QString kOrderPrint = QStringLiteral("^Pedido de compras");

// Text that does not parse becomes a negative amount that none of the checks expects, so a
// mistyped figure fails its comparison instead of passing as zero.
Currency amount(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value_or(Currency::fromUnits(-999));
}

TEST_P(DesktopJourney, APurchaseOrderIsReceivedThroughTheIncomingInvoiceByKeyboardOnly)
{
    prepareStore();
    {
        // A pen with 10 in stock at an average of 9,00; a pencil with none.
        fb::Connection main(settingsFor(mainDatabase()));
        seedProduct(main, {.id = 12, .code = QStringLiteral("000012"), .name = QStringLiteral("CANETA AZUL"),
                           .price = money("15"), .cost = money("9"), .average = money("9")});
        // No average is given, so the 5 checked at the end must come from the receipt.
        seedProduct(main, {.id = 13, .code = QStringLiteral("000013"), .name = QStringLiteral("LAPIS PRETO"),
                           .price = money("8"), .cost = money("5")});
        seedLedger(main, {.code = QStringLiteral("000012"), .date = QDate(2026, 11, 2),
                          .history = QStringLiteral("Estoque Inicial"), .in = money("10")});
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
        // The new order takes the number after this one: 41 here gives the "PEDIDO N.42" checked
        // in the ledger.
        main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 41"));
        // An order that will be imported and reversed, never received.
        seedPurchaseOrder(main, {.id = 900, .code = 90, .supplier = 7});
        seedPurchaseOrderLine(main, {.id = 900, .order = 90, .code = QStringLiteral("000013"), .quantity = money("6"),
                                     .cost = money("4")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Estoque, Controle de Compras");
    ASSERT_TRUE(openFromTabs("Estoque", "Controle de Compras", kOrders));
    picture("60-compras-vazio");

    step("A-Novo Pedido, answered yes");
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kOrders));

    step("header: dates, terms, supplier, observation, D-Confirme");
    // Dates are typed as day, month and year without separators: 01122026 is 1 December 2026.
    ASSERT_TRUE(type("01122026"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("20122026"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("30 dias"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("entrega na loja"));
    ASSERT_TRUE(press("Return Return")); // to "D-Confirme", pressed

    // Each confirmed item leaves the keyboard on E-Inserir again, so the Return that starts the
    // next round reopens the item window. The short codes 12 and 13 find 000012 and 000013.
    for (const auto& [code, quant, cost, ipi] : {std::tuple{"12", "2", "10", "10"}, std::tuple{"13", "1", "5", "0"}}) {
        step("E-Inserir: code, quantity, cost over the proposed one, ICMS, IPI, Confirmar");
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(keyboardIn(kItem));
        ASSERT_TRUE(type(code));
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(type(quant));
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(type(cost));
        // The first Return leaves the cost, the second passes ICMS unchanged, and the keyboard is
        // then in IPI.
        ASSERT_TRUE(press("Return Return"));
        ASSERT_TRUE(type(ipi));
        // The loop variable is a plain character pointer, so it is made a std::string to compare
        // the text and not the address.
        if (std::string(code) == "12")
            picture("61-inserir-itens");
        ASSERT_TRUE(press("Return Return"));
        ASSERT_TRUE(keyboardIn(kOrders));
    }
    picture("62-compras-pedido");

    step("GERAR RELATÓRIO: from E-Inserir past the line buttons, the grid and the order buttons; the preview");
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kOrderPrint));
    picture("62-pedido-de-compras-previa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kOrders));

    step("VOLTAR with Esc; ribbon: Mov Estoque");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    // The button used last, Controle de Compras, is named as the starting point; the new one
    // follows it.
    ASSERT_TRUE(openFrom("Estoque", "Controle de Compras", "Mov Estoque (Ent/Sai)", kMovement));

    step("ENTRADAS NF: back from the code past VOLTAR");
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kInvoice));

    step("invoice: number, date, no observation, no supplier; order 90 typed and imported");
    ASSERT_TRUE(type("123"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("10122026"));
    // These leave the date, the observation and the supplier, the last two empty. The supplier
    // found on the payables therefore has to come with an imported order.
    ASSERT_TRUE(press("Return Return Return"));
    // Product's search, quantity, cost, price, Confirme, Estornar, the grid, Pedido Numero.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("90"));
    ASSERT_TRUE(press("Tab Tab space")); // Ver Pedidos, Importar Pedido
    picture("63-entrada-pedido-90");

    step("its line picked in the grid by Enter, Estornar, answered F3 SIM");
    // Back from the invoice number: VOLTAR, CONFIRMAR, Cad. Produtos, Lanc C. Pagar, Importar Pedido,
    // Ver Pedidos, Pedido Numero, the grid (its last line highlighted); Enter takes the line to Estornar.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Excluir o item 000013 - LAPIS PRETO?", on NÃO
    picture("63a-estornar");
    // The message stands on NÃO, so Return would keep the item; F3 answers yes from there.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kInvoice));

    step("from the grid: Pedido Numero emptied, Ver Pedidos");
    // Tab enters Pedido Numero with its text selected, so a single BackSpace clears both digits of
    // 90.
    ASSERT_TRUE(press("Tab BackSpace Tab space"));
    ASSERT_TRUE(keyboardIn(kPending));
    picture("63b-pedidos-pendentes");
    // Return takes the highlighted order, which the ledger text later shows to be 42.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kInvoice));

    step("Importar Pedido");
    // The keyboard is back in Pedido Numero, so the path to the import button is the same as for
    // order 90.
    ASSERT_TRUE(press("Tab Tab space"));
    picture("64-entrada-importada");

    step("Lanc C. Pagar: two titles, Retornar with Esc");
    // Back from the invoice number: VOLTAR, CONFIRMAR, Cad. Produtos, Lanc C. Pagar.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kTitles));
    // Two titles of 13,50 make 27,00, the order's total: 2 pens at 10,00 plus 10% IPI are 22,00,
    // and one pencil is 5,00. The last Return of a round stores the title and leads back to the
    // title field.
    for (const auto& [title, due] : {std::pair{"NF123-1", "10012027"}, std::pair{"NF123-2", "10022027"}}) {
        ASSERT_TRUE(type(title));
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(type(due));
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(type("13,50"));
        ASSERT_TRUE(press("Return Return"));
    }
    picture("65-contas-a-pagar");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kInvoice));

    step("CONFIRMAR: the notice, then VOLTAR and VOLTAR");
    // The keyboard is still on Lanc C. Pagar, so two Tabs pass Cad. Produtos and reach CONFIRMAR.
    ASSERT_TRUE(press("Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("66-nota-lancada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kInvoice));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMovement));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Estoque", "Mov Estoque (Ent/Sai)"));

    fb::Connection main(settingsFor(mainDatabase()));
    // Runs a fresh query on each call. The code must belong to a product seeded above, because the
    // optional row is dereferenced directly.
    const auto figures = [&](const char* code) {
        return *main.queryFirst(QStringLiteral("SELECT MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = :C"),
                                {{QStringLiteral("C"), QString::fromLatin1(code)}});
    };
    // 10 at 9,00 and 2 at 11,00 (10,00 with IPI 10).
    EXPECT_EQ(figures("000012").at(0).toCurrency(), amount("9,3333"));
    // The average is (10 × 9 + 2 × 11) / 12 = 112 / 12, or 9,3333 to four places. The cost becomes
    // the last one paid with IPI, 11, and the sale price stays at 15.
    EXPECT_EQ(figures("000012").at(1).toCurrency(), amount("11"));
    EXPECT_EQ(figures("000012").at(2).toCurrency(), amount("15"));
    // With no pencils in stock before, the average is simply the cost of the one received, 5,00
    // with no IPI.
    EXPECT_EQ(figures("000013").at(0).toCurrency(), amount("5"));
    const fb::Rows ledger = main.query(QStringLiteral(
        "SELECT CODIGO, ENTRADA, HISTORICO, NFISCAL FROM ESTFIC WHERE NFISCAL = 123 ORDER BY CODIGO"));
    // Ordered by code, the pen is row 0 and the pencil row 1.
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].at(1).toCurrency(), amount("2"));
    EXPECT_EQ(ledger[0].at(2).toString(), QStringLiteral("NF:123 OBS:PEDIDO N.42"));
    EXPECT_EQ(ledger[1].at(1).toCurrency(), amount("1"));
    const fb::Rows payables =
        main.query(QStringLiteral("SELECT DUPLICATA, CODIGO, VALOR, VENCIMENTO FROM PAGARQ ORDER BY DUPLICATA"));
    ASSERT_EQ(payables.size(), 2u);
    EXPECT_EQ(payables[0].at(0).toString(), QStringLiteral("NF123-1"));
    // Nobody typed this supplier on the invoice or the titles; 7 was entered on the order's
    // header.
    EXPECT_EQ(payables[0].at(1).toInt(), 7);
    EXPECT_EQ(payables[1].at(2).toCurrency(), amount("13,50"));
    EXPECT_EQ(payables[1].at(3).toDate(), QDate(2027, 2, 10));
    // The order received is gone; the one imported and reversed is still there, line and all.
    const fb::Rows orders = main.query(QStringLiteral("SELECT CODIGO FROM COMPRAS"));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at(0).toInt(), 90);
    const fb::Rows orderLines = main.query(QStringLiteral("SELECT CODPED, QUANT FROM COMPPED"));
    ASSERT_EQ(orderLines.size(), 1u);
    EXPECT_EQ(orderLines[0].at(0).toInt(), 90);
    // Reversing took the line off the invoice only, so the order still asks for all 6.
    EXPECT_EQ(orderLines[0].at(1).toCurrency(), amount("6"));
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM ESTFIC WHERE CODIGO = '000013'")).size(), 1u)
        << "only the received pencil entered the stock";
}

} // namespace
} // namespace desktop

// The delivery window from the billing screen's "Pedido Delivery" (Alt+D): a
// new order by telephone, the customer's address in the quick edit, two items
// (one product twice), the district and the courier from their choosers, then
// the district fees and the courier register from the window's own ribbon;
// then both tickets, the order billed through the quick close in cash, and
// the two delivery reports from the window's ribbon.

#include "DesktopKit.h"

#include "app/SubsystemWindows.h"
#include "foundation/RibbonCommands.h"
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"

#include <string_view>

using namespace testing_support;

namespace desktop {
namespace {

// Takes one telephone order through the running program by key presses and then checks what it
// left in the main database. Courier and districts are seeded before the program starts. From then
// on, when a key should bring up or close a window, the journey waits for the next title to hold
// the keyboard, so that later keys do not run ahead of the program. Focus carries over between
// steps, so adding or dropping one key press shifts where the following ones land. The final
// queries run after the program has ended.
const QString kDelivery = QStringLiteral("^Pedido de Delivery");
const QString kQuickEdit = QStringLiteral("^Dados do Cliente");
const QString kItems = QStringLiteral("^\\.: Inserir Itens :\\.");
const QString kDistricts = QStringLiteral("^Locais de entrega");
const QString kCouriers = QStringLiteral("^Entregadores");
const QString kFees = QStringLiteral("^\\.: Cadastro Taxa Entrega :\\.");
// These titles are regular expressions: the dots are escaped, and the two blanks on either side of
// the words belong to the pattern and must stay.
const QString kCourierRegister = QStringLiteral("^\\.:  Cadastro de Entregador  :\\.");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");
const QString kCommission = QStringLiteral("^Relatorio de Comissão por Entrega");
const QString kSales = QStringLiteral("^Relatorio de venda por nota");

// Shift+Tab presses from "F2-Novo Pedido" back to a button of the window's
// ribbon, over the buttons this build enables (the last one first).
QString backToRibbon(const QString& caption)
{
    // Which windows are usable is the program's own registry.
    windowregistry::clear();
    // The test process fills its own registry, because the availability check below depends on it.
    // Clearing first gives the same starting point at each call, and this journey calls the
    // function twice.
    registerFoundationWindows();
    registerSubsystemWindows();
    QStringList keys;
    const QList<RibbonEntry>& entries = deliveryRibbonEntries();
    // Walks from the last button towards the first, because Shift+Tab enters the ribbon from its
    // end. An unavailable button cannot take the focus and so costs no key press. With buttons A,
    // B, C, D where C is unavailable, reaching B takes two presses: one for D, none for C, one for
    // B. A caption that is missing or unavailable never stops the loop, and the result then leads
    // to the first available button.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (!ribbonEntryAvailable(entries[i]))
            continue;
        keys << QStringLiteral("shift+Tab");
        if (entries[i].caption == caption)
            break;
    }
    return keys.join(u' ');
}

TEST_P(DesktopJourney, ADeliveryOrderTakenByTelephoneByKeyboardOnly)
{
    prepareStore();
    {
        // The inner block ends this connection's life before the program starts, so the test holds
        // none of its own while the program works.
        fb::Connection main(settingsFor(mainDatabase()));
        seedCourier(main, {.code = 1, .name = QStringLiteral("JOAO MOTOBOY")});
        seedDistrict(main, {.name = QStringLiteral("CENTRO"), .fee = money("6")});
        // Must stay the second district in the chooser: the F9 step picks it with one Down, and
        // its fee of 9,50 is part of the expected total.
        seedDistrict(main, {.name = QStringLiteral("VILA NOVA"), .fee = money("9,50")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(press("Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab Tab space"));
    ASSERT_TRUE(cashRegisterOpening("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("Pedido Delivery by Alt+D");
    ASSERT_TRUE(mnemonic("alt+d"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    picture("delivery-01-janela");

    step("F2, the telephone, Enter: the quick edit of the new customer");
    ASSERT_TRUE(press("F2"));
    // The telephone number becomes the new customer's code: the last customer query looks for
    // CODIGO 34567890.
    ASSERT_TRUE(type("34567890"));
    picture("delivery-02-novo-pedido");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kQuickEdit));
    ASSERT_TRUE(type("MARIA DA SILVA"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("RUA DAS FLORES 100"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("CENTRO"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("SAO PAULO"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("SP"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("PORTAO AZUL"));
    picture("delivery-03-cliente");
    // The first Enter leaves the last field, the second confirms the quick edit and gives the
    // keyboard back to the order.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kDelivery));

    step("F3: 123 twice at its price and 456, each code, quantity, observation and Confirmar");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kItems));
    for (const char* item : {"123", "456", "123"}) {
        ASSERT_TRUE(type(item));
        ASSERT_TRUE(press("Return"));
        // Comparing with a string_view compares characters. A plain == between item and a literal
        // would compare two addresses.
        ASSERT_TRUE(type(item == std::string_view("456") ? "1,5" : "1"));
        ASSERT_TRUE(press("Return"));
        ASSERT_TRUE(type("SEM CEBOLA"));
        if (item == std::string_view("456"))
            picture("delivery-04-item");
        // Goes from the observation through Confirmar. The next round types its code at once, so
        // the focus has to be back on the code by then.
        ASSERT_TRUE(press("Return Return"));
    }
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(keyboardIn(kDelivery));

    step("F9: the second district, Enter; F8: Esc leaves the courier unchosen, then Enter chooses it");
    ASSERT_TRUE(press("F9"));
    ASSERT_TRUE(keyboardIn(kDistricts));
    // One Down moves to VILA NOVA, although the customer's own district is CENTRO. The expected
    // fee of 9,50 instead of 6,00 therefore shows that the choice made here is the one billed.
    ASSERT_TRUE(press("Down Return"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(keyboardIn(kCouriers));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(keyboardIn(kCouriers));
    picture("delivery-05-entregadores");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    picture("delivery-06-pedido");

    step("the ribbon's district fees: a new district typed over the one shown, then back");
    // F8 left the focus on its button: the order grid, then "F10-Excluir Pedido" and "F2-Novo Pedido".
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab"));
    // The temporary byte array behind constData() lives until the whole expression is done, so
    // press() can still read it. Storing that pointer in a variable first would leave it dangling.
    ASSERT_TRUE(press(backToRibbon(QStringLiteral("Cadastro Taxas Entregas")).toUtf8().constData()));
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kFees));
    // A name typed over the district shown is another district.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("JARDIM"));
    // Enter moves on to the fee, and Ctrl+A selects what stands there, so that 4,25 replaces it
    // rather than being added to it.
    ASSERT_TRUE(press("Return ctrl+a"));
    ASSERT_TRUE(type("4,25"));
    ASSERT_TRUE(press("Return Return"));
    picture("delivery-07-taxas");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));

    step("the ribbon's courier register: looked at, then back");
    // Closing the fees window leaves the focus on its ribbon button, so a single step back reaches
    // the courier register.
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kCourierRegister));
    picture("delivery-08-entregador");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    picture("delivery-09-de-volta");

    step("F5 and F6: no printer here, so each ticket says so and shows in the viewer");
    ASSERT_TRUE(press("F5"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("delivery-10-sem-impressora");
    // F3 accepts the message about the printer, and only then does the ticket appear in the
    // viewer.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("delivery-10-producao");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    ASSERT_TRUE(press("F6"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("delivery-11-entrega");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));

    step("F7: the quick close, 80,00 in cash, F3, the receipt");
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kQuickClose));
    // More than the 72,04 due, so the sale is fully covered in cash.
    ASSERT_TRUE(type("80,00"));
    ASSERT_TRUE(press("Return"));
    picture("delivery-12-fechamento");
    ASSERT_TRUE(press("F3"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    picture("delivery-13-faturado");

    step("the window's reports: Comissão Entregadores and Relação Venda Delivery, each to the viewer");
    // Billing left the focus on the order grid: then "F10-Excluir Pedido" and "F2-Novo Pedido".
    ASSERT_TRUE(press("shift+Tab shift+Tab"));
    ASSERT_TRUE(press(backToRibbon(QStringLiteral("Comissão Entregadores")).toUtf8().constData()));
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kCommission));
    picture("delivery-14-comissao");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("delivery-15-comissao-texto");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCommission));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));
    // The focus is still on the commission button after Esc, and the sales report is the next one
    // along.
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kSales));
    picture("delivery-16-vendas");
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("delivery-17-vendas-texto");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kSales));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDelivery));

    step("Esc closes the delivery window; the billing screen is left by Alt+S");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    // The program must have ended before the queries below, so that they see its finished work.
    ASSERT_TRUE(ended());

    // The order became the sale: 2 × 24,90 + 1,5 × 8,49 (12,735 → 12,74) + the fee 9,50,
    // delivered by JOAO MOTOBOY; one stock row per product, none for the fee.
    fb::Connection main(settingsFor(mainDatabase()));
    // Dereferences the first row without a test, which holds only for queries such as COUNT(*)
    // that give a row even on an empty table.
    const auto count = [&](const char* sql) { return main.queryFirst(QString::fromUtf8(sql))->at(0).toInt(); };
    EXPECT_EQ(count("SELECT COUNT(*) FROM DELIVERE"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DELIITEM"), 0);
    // The inner join gives no row for a sale without a known courier, so the assertion on sale
    // also covers the choice made with F8.
    const auto sale = main.queryFirst(QStringLiteral(
        "SELECT F.VALOR, F.DELYTAXA, M.NOME FROM FATURA F JOIN DELICAD M ON M.ID = F.DELYENTREGA"));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->at(0).toCurrency(), money("72,04"));
    EXPECT_EQ(sale->at(1).toCurrency(), money("9,50"));
    EXPECT_EQ(sale->at(2).toString(), QStringLiteral("JOAO MOTOBOY"));
    // Three item lines were typed but two rows are expected: the two entries of 123 end up in one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ESTFIC"), 2);
    const auto customer = main.queryFirst(
        QStringLiteral("SELECT NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, REF FROM CLIENTES WHERE CODIGO = 34567890"));
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->at(1).toString(), QStringLiteral("RUA DAS FLORES 100"));
    EXPECT_EQ(customer->at(5).toString(), QStringLiteral("PORTAO AZUL"));
    const auto jardim = main.queryFirst(QStringLiteral("SELECT TAXA FROM ENTREGA WHERE BAIRRO = 'JARDIM'"));
    ASSERT_TRUE(jardim);
    EXPECT_EQ(jardim->at(0).toCurrency(), money("4,25"));
}

} // namespace
} // namespace desktop

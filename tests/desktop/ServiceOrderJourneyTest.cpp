// A service order by keyboard: opened from the ribbon, a customer picked in
// the register, equipment and defect, a technician, stage "Concluído", a
// service and a part, its printout previewed; then billed at the billing screen as "\" and its
// number, for cash, and refused when typed again. The equipment captions are
// set in their settings window first.

#include "DesktopKit.h"

#include "orders/ServiceOrderItems.h"
#include "platform/firebird/Connection.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Takes one service order through its whole life in the running program and compares the database
// with it at three points: after the order is saved, after it is billed, and after the sale is
// cancelled. `orderTotal` and `nota` are kept outside the blocks that read them, because the
// billing and the checks after the cancellation need them again. The order of steps matters: a
// cash register must be open before the sale, the order must be closed before it is billed, and
// the sale must exist before it can be cancelled. Between windows the keyboard is awaited by title
// pattern.
const QString kOrder = QStringLiteral("^Ordem de serviço");
// The titles are regular expressions, so the leading dot is escaped to stand for a real dot and
// not for any character.
const QString kSettings = QStringLiteral("^\\.: Configurar Ordem de Serviço");
const QString kWarranty = QStringLiteral("^:: Mensagem da Garantia");
const QString kCustomers = QStringLiteral("^Cadastro de clientes");
const QString kServiceDialog = QStringLiteral("^Adicionar serviço");
const QString kPartDialog = QStringLiteral("^Adicionar peça");
const QString kCancel = QStringLiteral("^\\.: Cancela Vendas");

TEST_P(DesktopJourney, AServiceOrderIsOpenedConcludedAndBilledOnceByKeyboardOnly)
{
    prepareStore();
    {
        // The technician has to exist before the program starts, since the order form picks one
        // from a list. Code 5 is what the order must hold afterwards.
        fb::Connection main(settingsFor(mainDatabase()));
        seedSeller(main, {.id = 1, .code = 5, .name = QStringLiteral("CARLOS TECNICO")});
    }
    ASSERT_TRUE(startSignedIn());
    step("the register opened from the ribbon, for the billing at the end");
    ASSERT_TRUE(openCashRegister("100,00"));
    // Puts the keyboard back on the ribbon's tabs, where openFromTabs starts; its last argument
    // names the tab that is current at that moment.
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));

    step("ribbon: Ord de Serviço, Configurar Ord de Serviço; the first caption renamed, Enter down to CONFIRMAR");
    ASSERT_TRUE(openFromTabs("Ord de Serviço", "Configurar Ord de Serviço", kSettings, "Venda"));
    picture("50-configurar-ordem");
    ASSERT_TRUE(type("Aparelho"));
    // One Enter per caption: five captions, so the fifth Enter lands on CONFIRMAR, which Space
    // then presses.
    ASSERT_TRUE(press("Return Return Return Return Return"));
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("Mensagem da Ord Serviço: the three default lines shown, Esc leaves without writing");
    ASSERT_TRUE(openFrom("Ord de Serviço", "Configurar Ord de Serviço", "Mensagem da Ord Serviço", kWarranty));
    picture("51-mensagem-garantia");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("Ordem de Serviço: Ctrl+N opens order 1 on the customer button");
    ASSERT_TRUE(openFrom("Ord de Serviço", "Mensagem da Ord Serviço", "Ordem de Serviço", kOrder));
    picture("52-ordem-vazia");
    ASSERT_TRUE(press("ctrl+n"));
    ASSERT_TRUE(keyboardIn(kOrder));

    step("customer: Space opens the register, 7 and Enter, Alt+F brings it back");
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kCustomers));
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(keyboardIn(kOrder));

    step("equipment, past the dates to the first defect, the technician, stage Concluído");
    ASSERT_TRUE(press("Tab"));
    // Typed in small letters on purpose of the later check: the database must hold GELADEIRA,
    // BRASTEMP and NAO GELA in capitals.
    ASSERT_TRUE(type("geladeira"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("brastemp"));
    // The Tabs pass over the date fields without typing, so the conclusion date found later in the
    // database was not entered by hand.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("nao gela"));
    ASSERT_TRUE(press("Tab Tab Tab Down Tab"));
    // The stages are one choice: each arrow chooses the next one, from the first to the eighth, Concluído.
    ASSERT_TRUE(press("Right Down Down Down Down Down Down"));
    picture("53-ordem-concluida");

    step("Ctrl+S: saved, Enter on the notice");
    ASSERT_TRUE(press("ctrl+s"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kOrder));

    step("page Serviços, peças e valores: a service 2 x 50,00");
    // Ctrl+Tab turns to the next page of the order, Tab reaches the button that adds a service,
    // and Space presses it.
    ASSERT_TRUE(press("ctrl+Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kServiceDialog));
    ASSERT_TRUE(type("troca do termostato"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("50,00"));
    picture("54-dialogo-servico");
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kOrder));

    step("a part 000123 x 3 at the product's price");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kPartDialog));
    ASSERT_TRUE(type("000123"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("3"));
    // One Tab more than in the service dialog: the price field is passed over untouched, which
    // leaves the product's own price in it.
    ASSERT_TRUE(press("Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kOrder));
    picture("55-ordem-itens");

    step("Ctrl+P: the order's printout previewed, Esc back to the order");
    Window orderWindow;
    // The preview's title begins like the order's own, so the title alone cannot show that it
    // opened. The order window's id is taken first, and the wait after Ctrl+P asks for a window
    // other than that one.
    ASSERT_TRUE(keyboardIn(kOrder, &orderWindow));
    ASSERT_TRUE(press("ctrl+p"));
    ASSERT_TRUE(keyboardIn(kOrder, nullptr, orderWindow.id));
    picture("55a-ordem-impressa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kOrder));

    step("Esc saves and closes the order");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    // Read back from the stored items and not written as a constant. With 000123 at 24,90 it comes
    // to 2 x 50,00 + 3 x 24,90 = 174,70.
    Currency orderTotal;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        const auto o = main.queryFirst(QStringLiteral(
            "select CODCLIENTE, EQUIPAMENTO, MARCA, DEFEITO1, TECNICO, STATUS, DATACONCLUSAO, FATURADO "
            "from ORDSERVICO where CODIGO = 1"));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->at(0).toInt(), 7);
        EXPECT_EQ(o->at(1).toString(), QStringLiteral("GELADEIRA"));
        EXPECT_EQ(o->at(2).toString(), QStringLiteral("BRASTEMP"));
        EXPECT_EQ(o->at(3).toString(), QStringLiteral("NAO GELA"));
        EXPECT_EQ(o->at(4).toString(), QStringLiteral("5"));
        // The stage is stored by its position: seven arrow presses from the first stage give the
        // eighth, hence "8".
        EXPECT_EQ(o->at(5).toString(), QStringLiteral("8"));
        EXPECT_EQ(o->at(6).toDate(), QDate::currentDate());
        // A null FATURADO means not billed yet. Billing sets it to S, and cancelling the sale must
        // make it null again.
        EXPECT_TRUE(o->at(7).isNull());
        const auto items = serviceorderitems::itemsAndTotals(main, 1);
        ASSERT_EQ(items.services.size(), 1u);
        ASSERT_EQ(items.parts.size(), 1u);
        EXPECT_EQ(items.services[0].nome, QStringLiteral("TROCA DO TERMOSTATO"));
        EXPECT_EQ(items.servicesTotal, Currency::fromUnits(100));
        EXPECT_EQ(items.parts[0].codprod, QStringLiteral("000123"));
        orderTotal = items.total();
    }
    QFile captions(QDir(m_base).filePath(QStringLiteral("vdados/Equipamento.ini")));
    ASSERT_TRUE(captions.open(QIODevice::ReadOnly));
    // Compared byte for byte, CRLF endings included: the renamed caption comes first and the other
    // four keep the text they had.
    EXPECT_EQ(captions.readAll(), QByteArray("Aparelho\r\nAno\r\nMarca\r\nKm/Outros\r\nModelo\r\n"));

    step("billing: PDV Vendas, \\1 and Enter, F3, cash");
    ASSERT_TRUE(backToTabs("Ord de Serviço", "Ordem de Serviço"));
    ASSERT_TRUE(openFromTabs("Venda", "PDV Vendas", kBilling, "Ord de Serviço"));
    // The C++ escape yields a backslash and 1, the form in which the billing screen takes order
    // number 1 instead of a product code.
    ASSERT_TRUE(type("\\1"));
    ASSERT_TRUE(press("Return"));
    picture("56-faturamento-ordem");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kQuickClose));
    // The exact total is paid in cash, so the sale's value can be compared with the same variable
    // afterwards.
    ASSERT_TRUE(type(orderTotal.format(2).toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    Window notice;
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("the same order again: refused");
    ASSERT_TRUE(type("\\1"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("57-ordem-ja-faturada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("leaving the billing screen: Alt+S, supervisor");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kMain));

    // What the sale wrote, read while the program runs.
    std::int64_t nota = 0;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // No filter is needed, as this is the one sale in the store: the last check expects FATURA
        // to be empty once it is cancelled.
        const auto sale = main.queryFirst(QStringLiteral("select NOTA, CAIXA, TERMINAL, VALOR from FATURA"));
        ASSERT_TRUE(sale);
        nota = sale->at(0).toLongLong();
        EXPECT_EQ(sale->at(3).toCurrency(), orderTotal);
        const auto mark = main.queryFirst(QStringLiteral(
            "select FATURADO, NOTAFAT, CAIXAFAT, TERMINALFAT from ORDSERVICO where CODIGO = 1"));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->at(0).toString(), QStringLiteral("S"));
        EXPECT_EQ(mark->at(1).toLongLong(), nota);
        // The order must point back at its sale by all three values, number, register and
        // terminal, not by the number alone.
        EXPECT_EQ(mark->at(2).toInt(), sale->at(1).toInt());
        EXPECT_EQ(mark->at(3).toInt(), sale->at(2).toInt());
        // One row per part, one per service, and the order's own line, each carrying the sale.
        QStringList rows;
        for (const fb::Row& r : main.query(QStringLiteral(
                 "select CODIGO, SAIDA, NFISCAL, CAIXA, TERMINAL from ESTFIC where NFISCAL = :N order by ID"),
                 {{QStringLiteral("N"), nota}})) {
            EXPECT_EQ(r.at(3).toInt(), sale->at(1).toInt());
            EXPECT_EQ(r.at(4).toInt(), sale->at(2).toInt());
            // Each row becomes code=quantity, with padding trimmed and no decimals, so that one
            // list comparison checks content, count and order together. Three units of the part
            // read 000123=3.
            rows << r.at(0).toString().trimmed() + u'=' + r.at(1).toCurrency().format(0);
        }
        EXPECT_EQ(rows, (QStringList{QStringLiteral("000123=3"), QStringLiteral("SERVICO=2"), QStringLiteral("\\1=1")}));
    }

    step("Cancelar Vendas: supervisor, Alt+C on the newest sale, F3 confirms, Enter, Alt+R");
    ASSERT_TRUE(ribbonFrom("Venda", "PDV Vendas", "Cancelar Vendas"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kCancel));
    picture("58-cancelar-venda");
    // Nothing is selected beforehand: the window must open with the newest sale current, which
    // here is the order's.
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(QStringLiteral("^Confirmação")));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(QStringLiteral("^Informação")));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCancel));
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair do Sistema");
    ASSERT_TRUE(leaveFrom("Venda", "Cancelar Vendas"));

    // The cancellation took the sale's rows back and released the order; its items are as they were.
    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_FALSE(main.queryFirst(QStringLiteral("select 1 from FATURA")));
    // The sale's row is gone by now, so its ledger lines can only be looked up by the number kept
    // from before the cancellation.
    EXPECT_FALSE(main.queryFirst(QStringLiteral("select 1 from ESTFIC where NFISCAL = :N"), {{QStringLiteral("N"), nota}}));
    const auto mark = main.queryFirst(QStringLiteral("select FATURADO, NOTAFAT from ORDSERVICO where CODIGO = 1"));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->at(0).isNull());
    EXPECT_TRUE(mark->at(1).isNull());
    // Cancelling undoes the billing and not the work: the items must still add up to the total
    // that was billed.
    EXPECT_EQ(serviceorderitems::itemsAndTotals(main, 1).total(), orderTotal);
}

} // namespace
} // namespace desktop

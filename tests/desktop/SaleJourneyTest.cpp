// The cashier's day on the keyboard: the register opened from the ribbon, a
// cash sale and a sale on credit on "PDV Vendas", and the way out.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QFile>

#include <iterator>

using namespace testing_support;

namespace desktop {
namespace {

const QString kCreditClose = QStringLiteral("^Fecha Venda a prazo");

TEST_P(DesktopJourney, ACashierOpensTheRegisterAndSellsForCashAndOnCreditByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(signInAsMaster("01-acesso"));

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor; Alt+A, date, amount, CONFIRMAR");
    ASSERT_TRUE(openCashRegister("150,00", "02-abertura-caixa"));
    Window notice;

    step("point of sale: PDV Vendas");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    picture("03-faturamento");

    // Each refusal is a notice taken with Enter, back in `window` with the
    // refused text selected, so the next entry is typed over it.
    const auto refused = [&](const QString& window, const char* shot = nullptr) -> ::testing::AssertionResult {
        if (auto seen = keyboardIn(kMessage); !seen)
            return seen;
        if (shot)
            picture(shot);
        if (auto pressed = press("Return"); !pressed)
            return pressed;
        return keyboardIn(window);
    };

    step("code typed wrongly: a minus and then commas in the quantity before the code");
    ASSERT_TRUE(type("-2*123"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(refused(kBilling, "07-faturamento-recusa"));
    ASSERT_TRUE(type("1,2,3*456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(refused(kBilling));

    step("a comma in a code: no such product, not sold (Tab to NÃO, Enter)");
    ASSERT_TRUE(type("12,3"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Produto não Localizado, Deseja vender assim mesmo?"
    ASSERT_TRUE(press("Tab Return"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("items: 123 between blanks, 456 after a minus in its quantity, 789 at a price first typed with letters");
    ASSERT_TRUE(type("  123  "));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("-1"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(refused(kBilling));
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return"));
    // "V" in the quantity leads to the price with quantity 1.
    ASSERT_TRUE(type("789"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("V"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("12,oo"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(refused(kBilling));
    ASSERT_TRUE(type("12,00"));
    ASSERT_TRUE(press("Return"));
    picture("04-faturamento-itens");

    step("quick close: F3; letters and then a minus in the cash amount, refused; 50,00; F3");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kQuickClose));
    // Enter leaves the field: the refusal is told and the focus goes on.
    ASSERT_TRUE(type("5o,00"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(refused(kQuickClose, "08-fechamento-recusa"));
    // F3 refuses it again and brings the focus back to it, selected.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(refused(kQuickClose));
    ASSERT_TRUE(type("-50,00"));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(refused(kQuickClose));
    ASSERT_TRUE(type("50,00"));
    ASSERT_TRUE(press("Return"));
    picture("05-fechamento-rapido");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("credit sale items: 2*123, 456");
    ASSERT_TRUE(type("2*123"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return Return"));

    step("credit close: F11, customer 7, CARNE, three instalments");
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(keyboardIn(kCreditClose));
    ASSERT_TRUE(type("7"));
    // Back to the type of sale, one down to 04-CARNE, Enter to the customer
    // and on through discount, surcharge and down payment to the instalments.
    ASSERT_TRUE(press("shift+Tab Down Return Return Return Return Return Return Return"));
    // "01" to "03", Enter to the interval, Enter to "Calcular Parcelas", Enter to press it.
    ASSERT_TRUE(press("Down Down Return Return Return"));
    picture("06-venda-a-prazo");
    ASSERT_TRUE(press("Return"));               // "&X - Confirmar/Fechar" has the focus
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?", the store's copy
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id)); // and the customer's
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kCreditClose));

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

    // What the two sales left in the databases
    const QDate today = QDate::currentDate();
    fb::Connection local(settingsFor(localDatabase()));
    const fb::Rows registers = local.query(QStringLiteral("SELECT CAIXA, ABERTURA, OPERADOR FROM CONTDATA"));
    ASSERT_EQ(registers.size(), 1u);
    const int caixa = registers[0].at(0).toInt();
    EXPECT_GT(caixa, 0);
    EXPECT_EQ(registers[0].at(1).toCurrency(), money("150,00"));
    EXPECT_EQ(registers[0].at(2).toString().trimmed(), QStringLiteral("MASTER"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows sales = main.query(
        QStringLiteral("SELECT NOTA, CLIENTE, VALOR, CAIXA, TERMINAL, DATA FROM FATURA ORDER BY NOTA"));
    ASSERT_EQ(sales.size(), 2u);
    const std::int64_t cashNota = sales[0].at(0).toLongLong();
    const std::int64_t creditNota = sales[1].at(0).toLongLong();
    EXPECT_EQ(sales[0].at(1).toString().trimmed(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(sales[0].at(2).toCurrency(), money("45,39")); // 24,90 + 8,49 + 12,00
    EXPECT_EQ(sales[1].at(1).toString().trimmed(), QStringLiteral("JOAQUINA DAS DORES"));
    EXPECT_EQ(sales[1].at(2).toCurrency(), money("58,29")); // 2 x 24,90 + 8,49
    for (const fb::Row& s : sales) {
        EXPECT_EQ(s.at(3).toInt(), caixa);
        EXPECT_EQ(s.at(4).toInt(), 1);
        EXPECT_EQ(s.at(5).toDate(), today);
    }

    // The cash sale is settled on the spot; the credit sale owes 58,29 in
    // three monthly instalments, whole amounts after the first.
    struct Receivable {
        std::int64_t nota;
        int customer;
        const char* value;
        int days; // due after the sale
        bool settled;
        const char* kind;
    };
    const Receivable expected[] = {
        {cashNota, 1, "45,39", 30, true, "01."},
        {creditNota, 7, "20,29", 30, false, "04."},
        {creditNota, 7, "19,00", 60, false, "04."},
        {creditNota, 7, "19,00", 90, false, "04."},
    };
    const fb::Rows receivables = main.query(QStringLiteral(
        "SELECT NFISCAL, CODIGO, VALOR, VENCIMENTO, BAIXA, DUPLICATA, CAIXA, TERMINAL FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(receivables.size(), std::size(expected));
    for (size_t i = 0; i < receivables.size(); ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = receivables[i];
        EXPECT_EQ(r.at(0).toLongLong(), expected[i].nota);
        EXPECT_EQ(r.at(1).toInt(), expected[i].customer);
        EXPECT_EQ(r.at(2).toCurrency(), money(expected[i].value));
        EXPECT_EQ(r.at(3).toDate(), today.addDays(expected[i].days));
        EXPECT_EQ(r.at(4).isNull(), !expected[i].settled);
        if (expected[i].settled) {
            EXPECT_EQ(r.at(4).toDate(), today);
        }
        const QString doc = r.at(5).toString();
        EXPECT_TRUE(doc.startsWith(QString::fromLatin1(expected[i].kind))) << doc.toStdString();
        EXPECT_EQ(r.at(6).toInt(), caixa);
        EXPECT_EQ(r.at(7).toInt(), 1);
    }

    // One stock-ledger line per sold line, at the price it was sold for.
    struct Movement {
        std::int64_t nota;
        const char* code;
        const char* quantity;
        const char* price;
    };
    const Movement lines[] = {
        {cashNota, "000123", "1", "24,90"},   {cashNota, "000456", "1", "8,49"},
        {cashNota, "000789", "1", "12,00"},   {creditNota, "000123", "2", "24,90"},
        {creditNota, "000456", "1", "8,49"},
    };
    const fb::Rows ledger = main.query(QStringLiteral(
        "SELECT NFISCAL, CODIGO, ENTRADA, SAIDA, VALOR, CAIXA, TERMINAL, DATA FROM ESTFIC ORDER BY ID"));
    ASSERT_EQ(ledger.size(), std::size(lines));
    for (size_t i = 0; i < ledger.size(); ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = ledger[i];
        EXPECT_EQ(r.at(0).toLongLong(), lines[i].nota);
        EXPECT_EQ(r.at(1).toString().trimmed(), QString::fromLatin1(lines[i].code));
        EXPECT_EQ(r.at(2).toCurrency(), Currency());
        EXPECT_EQ(r.at(3).toCurrency(), money(lines[i].quantity));
        EXPECT_EQ(r.at(4).toCurrency(), money(lines[i].price));
        EXPECT_EQ(r.at(5).toInt(), caixa);
        EXPECT_EQ(r.at(6).toInt(), 1);
        EXPECT_EQ(r.at(7).toDate(), today);
    }
}

} // namespace
} // namespace desktop

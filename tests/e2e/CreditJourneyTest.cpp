/*
 * Sells to customer 7 on the billing screen and follows the credit limit through to the close. The
 * form is built directly on the test databases, without a sign-in, so the fixture fills in the
 * session and each test seeds an open register before it makes the form. One test completes a sale
 * in instalments and reads the result back from the database; the other checks that a sale above
 * the credit left is stopped before a close window opens. Fields are filled by setText() with a
 * sent focus event, or by typed keys.
 */
#include "pos/UnitFatura.h"
#include "pos/UnitFecVenPraz.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// Tells a widget that it gained or lost the focus without moving the real focus. sendEvent() runs
// the handlers before it returns, so the event can live on the stack and the caller can check the
// result on the next line.
void focusEvent(QWidget* field, QEvent::Type type)
{
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(field, &e);
}

// A customer with a credit limit buys on the billing screen and pays in
// three monthly instalments through F11.
class CreditJourney : public StoreTest {
protected:
    CreditJourney()
    {
        watcher.setAnswer(QStringLiteral("SIM"));
        session.user = QStringLiteral("CAIXA1");
        // Terminal 3 comes back in the FATURA, RECARQ and ESTFIC rows checked after the sale.
        session.terminal = 3;
    }

};

TEST_F(CreditJourney, F11SellsToACustomerWithALimitInThreeInstalments)
{
    ASSERT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"),
                                  {"N", "N", "J", "V", "N", "20", "S", "N", "1", "Nao Imprimir", "10", "EDIT6", "Nao",
                                   "N", "LPT1", "0", "1", "10", "N"}));
    // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
    paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
    customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES"), .limit = money("500,00")});
    seedSeller(main, {.id = 1, .code = 1, .name = QStringLiteral("LOJA")});
    product({.id = 1,
             .code = QStringLiteral("000123"),
             .name = QStringLiteral("PANELA INOX"),
             .price = Currency::fromUnits(45),
             .cost = Currency::fromUnits(20)});
    // At a step of 1 the generator's next value is 10. The sale number expected below is 80010:
    // register 8 followed by 0010.
    main.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 9"));
    // Register 8 of this terminal is open.
    seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
    seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});

    TFormFatura form(WindowContext{main, local, session, style});
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Makes sure the form found the seeded register before anything is sold; the sale is later
    // expected under register 8.
    ASSERT_EQ(form.desk().openCashNumber(), 8);

    // Customer 7 and the carnê payment form.
    child<QLineEdit>(form, "Cliente")->setText(QStringLiteral("7"));
    // setText() does not move the focus, so leaving the field is sent as an event, after which the
    // credit is shown: the whole 500,00, as the customer owes nothing yet.
    focusEvent(child<QLineEdit>(form, "Cliente"), QEvent::FocusOut);
    EXPECT_EQ(child<QLabel>(form, "Label25")->text(), QStringLiteral("500,00"));
    child<QLineEdit>(form, "fpagto")->setText(QStringLiteral("4"));
    focusEvent(child<QLineEdit>(form, "fpagto"), QEvent::FocusOut);

    // Two pans.
    child<QLineEdit>(form, "Edit1")->setFocus();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("2*123"));
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(form.sale().count(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("90,00"));

    QString handedAmount, handedCustomer, messageKept;
    watcher.handle(QStringLiteral("FormFecVenPraz"), [&](QWidget* w) {
        auto* close = static_cast<TFormFecVenPraz*>(w);
        // Taken before the steps below change anything, so these are the values the billing screen
        // handed over.
        handedAmount = child<QLabel>(close, "Label16")->text();
        handedCustomer = child<QLineEdit>(close, "Edit24")->text();
        // Runs after the handler has returned. The pointer close is copied because the handler's
        // variable is gone by then; messageKept belongs to the test, which is still inside the F11
        // key click.
        QTimer::singleShot(0, close, [&messageKept, close] {
            // FocusIn goes first, as when a user enters the box, and findText() looks for the
            // entry after it. An entry that is not found gives -1, which would clear the choice.
            focusEvent(child<QComboBox>(close, "ComboBox3"), QEvent::FocusIn);
            child<QComboBox>(close, "ComboBox3")->setCurrentIndex(child<QComboBox>(close, "ComboBox3")->findText(QStringLiteral("04-CARNE")));
            focusEvent(child<QComboBox>(close, "ComboBox3"), QEvent::FocusOut);
            child<QComboBox>(close, "ComboBox1")->setCurrentIndex(child<QComboBox>(close, "ComboBox1")->findText(QStringLiteral("03")));
            // With 03 instalments chosen above, 30 is the number of days between them: due after
            // 30, 60 and 90 days, each of 90,00 / 3 = 30,00.
            child<QLineEdit>(close, "Edit1")->setText(QStringLiteral("30"));
            child<QPushButton>(close, "BitBtn3")->click();
            // A receipt message past its two lines of 39 is refused, kept as typed.
            auto* message = child<QLineEdit>(close, "Edit4");
            message->setFocus();
            // One character over the limit of 2 x 39 = 78. Typed in small letters, it is expected
            // back in capitals.
            typeText(message, QString(79, u'm'));
            child<QPushButton>(close, "BitBtn6")->click();
            // Read before the shorter text replaces it: the refusal must leave the window open and
            // the text whole.
            messageKept = message->text();
            message->setText(QStringLiteral("OBRIGADO PELA PREFERENCIA"));
            child<QPushButton>(close, "BitBtn6")->click();
        });
    });
    // The key click returns when the close is done, so the checks below can follow directly.
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F11);

    EXPECT_EQ(handedAmount, QStringLiteral("90,00"));
    EXPECT_EQ(handedCustomer.trimmed(), QStringLiteral("7"));
    EXPECT_EQ(messageKept, QString(79, u'M'));
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("O campo Mensagem Cupom aceita no máximo 78 caracteres.")).size(), 1)
        << watcher.messages().join(u'|').toStdString();

    const auto fat = main.queryFirst(QStringLiteral("SELECT NOTA, VALOR, CAIXA, TERMINAL FROM FATURA"));
    ASSERT_TRUE(fat) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(fat->at(0).toLongLong(), 80010);
    EXPECT_EQ(fat->at(1).toCurrency(), money("90,00"));
    EXPECT_EQ(fat->at(2).toInt(), 8);
    EXPECT_EQ(fat->at(3).toInt(), 3);

    // Three open receivables of 30,00, a month apart, all under the sale.
    const fb::Rows rows = main.query(
        QStringLiteral("SELECT DUPLICATA, VENCIMENTO, BAIXA, VALOR, CODIGO, NFISCAL, CAIXA, TERMINAL FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3u);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = rows[size_t(i)];
        EXPECT_TRUE(r["DUPLICATA"].toString().startsWith(QStringLiteral("04.")));
        // Counted in days, not calendar months: the second instalment falls 60 days from today.
        EXPECT_EQ(r["VENCIMENTO"].toDate(), today.addDays(30 * (i + 1)));
        EXPECT_TRUE(r["BAIXA"].isNull());
        EXPECT_EQ(r["VALOR"].toCurrency(), money("30,00"));
        EXPECT_EQ(r["CODIGO"].toInt(), 7);
        EXPECT_EQ(r["NFISCAL"].toLongLong(), 80010);
        EXPECT_EQ(r["CAIXA"].toInt(), 8);
        EXPECT_EQ(r["TERMINAL"].toInt(), 3);
    }
    // The stock movement must carry the quantity sold and the same number, 80010, as the FATURA
    // row and the receivables.
    const auto stock = main.queryFirst(
        QStringLiteral("SELECT CODIGO, SAIDA, NFISCAL FROM ESTFIC WHERE CAIXA = 8 AND TERMINAL = 3"));
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->at(0).toString(), QStringLiteral("000123"));
    EXPECT_EQ(stock->at(1).toCurrency(), money("2"));
    EXPECT_EQ(stock->at(2).toLongLong(), 80010);

    // The screen is ready for the next sale, and the customer's credit left reflects the debt.
    EXPECT_TRUE(form.sale().isEmpty());
    EXPECT_EQ(child<QLabel>(form, "Label27")->text().trimmed(), QStringLiteral("0,00"));
    // Entering the customer again brings the credit up to date: 500,00 - 3 x 30,00 = 410,00.
    child<QLineEdit>(form, "Cliente")->setText(QStringLiteral("7"));
    focusEvent(child<QLineEdit>(form, "Cliente"), QEvent::FocusOut);
    EXPECT_EQ(child<QLabel>(form, "Label25")->text(), QStringLiteral("410,00"));
}

// The hand-off checks the customer's credit left against the sale before any
// close opens: 100,00 of limit with 60,00 open leaves 40,00.
TEST_F(CreditJourney, ASaleAboveTheCreditLeftIsRefusedBeforeAnyCloseOpens)
{
    // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
    paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
    customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES"), .limit = Currency::fromUnits(100)});
    seedReceivable(main, {.id = 1, .customer = 7, .value = Currency::fromUnits(60)});
    product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("PANELA INOX"), .price = Currency::fromUnits(25)});
    seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
    seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});

    TFormFatura form(WindowContext{main, local, session, style});
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    child<QLineEdit>(form, "Cliente")->setText(QStringLiteral("7"));
    focusEvent(child<QLineEdit>(form, "Cliente"), QEvent::FocusOut);
    child<QLineEdit>(form, "fpagto")->setText(QStringLiteral("4"));
    focusEvent(child<QLineEdit>(form, "fpagto"), QEvent::FocusOut);
    int closesShown = 0;
    watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* w) {
        ++closesShown;
        // Dismisses the close at once so that the F3 key click can return; the test needs to know
        // just that it opened.
        static_cast<QDialog*>(w)->reject();
    });

    const auto sell = [&](const char* typed) {
        child<QLineEdit>(form, "Edit1")->setFocus();
        typeText(child<QLineEdit>(form, "Edit1"), QString::fromLatin1(typed));
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
        QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    };
    sell("2*123"); // 50,00
    ASSERT_EQ(form.sale().count(), 1) << watcher.messages().join(u'|').toStdString();
    // Marks the end of the messages so far; mid(before) then holds what F3 added, which must be
    // this one refusal.
    const int before = watcher.messages().size();
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F3);
    EXPECT_EQ(watcher.messages().mid(before), QStringList{QStringLiteral("ATENÇÃO\nVerificar o Limite e valor da compra ")});
    EXPECT_EQ(closesShown, 0);
    EXPECT_EQ(form.sale().count(), 1); // the sale stays as it was
    EXPECT_EQ(child<QLabel>(form, "Label27")->text().trimmed(), QStringLiteral("50,00"));

    // Down to 40,00 it fits exactly and the close opens.
    form.sale().clear();
    // Customer 7 and payment form 4 are not entered again after the sale is cleared; the same
    // limit applies to the new lines.
    sell("123");
    // A fractional quantity takes a decimal comma: 0,6 x 25,00 = 15,00. The total equals the
    // credit left, so this is the boundary case that must pass.
    sell("0,6*123"); // 25,00 + 15,00
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F3);
    EXPECT_EQ(closesShown, 1) << watcher.messages().join(u'|').toStdString();
}

} // namespace

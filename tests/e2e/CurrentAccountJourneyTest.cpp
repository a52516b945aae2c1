// A customer who bought on credit pays 50,00 at the billing screen: "C Receber"
// with a supervisor's confirmation, the credit typed and confirmed by
// keyboard, its voucher in the viewer, the statement and totals following,
// the register's closing listing the credit, and Enter on an instalment's
// line showing that sale's receipt.

#include "app/SubsystemWindows.h"
#include "kit/WindowRegistry.h"
#include "pos/CashMovementReport.h"
#include "pos/UnitFatura.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/CurrentAccountSeeds.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

QWidget* focused()
{
    QWidget* top = QApplication::activeModalWidget();
    return top ? top->focusWidget() : QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, k, modifiers);
    QTest::qWait(10);
}

void typed(const QString& text)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr);
    typeText(focus, text);
}

// Terminal 2 with register 12 open; customer 7 bought 60,00 at terminal 1,
// register 5, in two instalments of form 05, which does not settle at once.
class CurrentAccountJourney : public StoreTest {
protected:
    CurrentAccountJourney()
    {
        windowregistry::clear();
        registerSubsystemWindows();
        session.terminal = 2;
        session.user = QStringLiteral("OPERADOR");
        session.master = QStringLiteral("N");
        session.permissions = 0;
        seedRegisterControl(local, {.openRegister = 12, .lastIssued = 12});
        seedUser(main, {.id = 91, .name = QStringLiteral("GERENTE"), .password = QStringLiteral("2222"), .permissions = 1});
        nota = seedCreditInstalments(main, day);
    }
    ~CurrentAccountJourney() override { windowregistry::clear(); }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    const QDate day = QDate::currentDate().addDays(-3);
    std::int64_t nota = 0;
};

TEST_F(CurrentAccountJourney, ACreditOfFiftyAtTheBillingScreen)
{
    captureViewer();
    watcher.setAnswer(QStringLiteral("SIM"));
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), QStringLiteral("GERENTE"));
        auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(password, QStringLiteral("2222"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    QStringList statementBefore, statementAfter;
    QString debits, credits, balance, focusAfter;
    bool driven = false;
    watcher.handle(QStringLiteral("FormCR"), [&](QWidget* w) {
        driven = true;
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto* statement = child<QPlainTextEdit>(w, "ImpLudra");
        typed(QStringLiteral("7"));
        key(Qt::Key_Return); // the statement; on to the amount
        statementBefore = statement->toPlainText().split(u'\n');
        typed(QStringLiteral("50"));
        key(Qt::Key_Return); // on to "CONFIRMAR CRÉDITO", payment form 01 as it came
        key(Qt::Key_Return); // posted; "Deseja imprimir o comprovante?" answered yes: the viewer
        focusAfter = focused() ? focused()->objectName() : QString();
        statementAfter = statement->toPlainText().split(u'\n');
        debits = child<QLabel>(w, "Label17")->text();
        credits = child<QLabel>(w, "Label18")->text();
        balance = child<QLabel>(w, "Label20")->text();
        // The first instalment's line, by keyboard: Enter shows its sale's receipt.
        statement->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
    });
    TFormFatura billing(WindowContext{main, local, session, style});
    watcher.ignore(&billing);
    billing.show();
    child<QPushButton>(billing, "SpeedButton8")->click(); // "C Receber"
    ASSERT_TRUE(driven) << seen();

    ASSERT_EQ(statementBefore.size(), 5) << statementBefore.join(u'\n').toStdString();
    EXPECT_TRUE(statementBefore[2].startsWith(QString::number(nota)));
    ASSERT_EQ(statementAfter.size(), 6) << statementAfter.join(u'\n').toStdString();
    EXPECT_TRUE(statementAfter[4].contains(QStringLiteral("PAGAMENTO DIVERSOS")));
    EXPECT_TRUE(statementAfter[4].endsWith(QStringLiteral("50,00        10,00 DINHEIRO")))
        << statementAfter[4].toStdString();
    EXPECT_EQ(debits, QStringLiteral("Débitos: R$ 60,00"));
    EXPECT_EQ(credits, QStringLiteral("Créditos: R$ 50,00"));
    EXPECT_EQ(balance, QStringLiteral("Saldo: R$ 10,00"));
    EXPECT_EQ(focusAfter, QStringLiteral("Edit2"));
    EXPECT_EQ(session.permissions, 0) << "the supervisor's rights served the one opening";

    ASSERT_EQ(viewed.size(), 2) << seen();
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("SALDO ANTERIOR") + QString(18, u' ') + QStringLiteral("R$ 60,00")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("SALDO ATUAL") + QString(21, u' ') + QStringLiteral("R$ 10,00")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("FORMA: 01 - DINHEIRO")));
    EXPECT_EQ(viewed[1].value(0), QStringLiteral("RE IMPRESSAO DO CUPOM"));
    EXPECT_TRUE(viewed[1].contains(QStringLiteral("CAFE 500G")));
    EXPECT_TRUE(viewed[1].contains(QStringLiteral("Term:1 %1").arg(nota).leftJustified(17, u' ')));

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(rowsOf(main, QStringLiteral("select EMISSAO, VENCIMENTO, BAIXA, CAIXABAIXA, TERMINALBAIXA, TERMINAL, "
                                          "FPAGTO, VALOR, NOME from RECARQ where NFISCAL is null")),
              QStringList{QStringLiteral("%1|-|%1|12|2|-|1|50.0000|PAGAMENTO DIVERSOS").arg(today)});

    // The closing of register 12 at terminal 2 lists the credit as cash received.
    const pos::CashReportFigures f = pos::readCashReportFigures(main, 12, 2, false, QDate::currentDate());
    ASSERT_EQ(f.receipts.size(), 1u);
    EXPECT_EQ(f.receipts[0].total, money("50,00"));
    EXPECT_EQ(f.receivedTotal, money("50,00"));
}

} // namespace

// The second half of a credit sale's road through the receivables: its first
// instalment was received in part at the receivables window; the rest, the
// open remainder included, is settled at once with monthly interest by
// keyboard in "Baixar varios titulos c/Juros", and the register's closing
// lists every settlement.

#include "app/SubsystemWindows.h"
#include "finance/TitleSettlement.h"
#include "kit/WindowRegistry.h"
#include "pos/CashMovementReport.h"
#include "store/Receivables.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace testing_support;

namespace {

// Terminal 2 with register 12 open; customer 25 bought 90,00 at terminal 3,
// register 8, in three instalments of 30,00.
class MultiSettlementJourney : public StoreTest {
protected:
    MultiSettlementJourney()
    {
        windowregistry::clear();
        registerSubsystemWindows();
        session.terminal = 2;
        seedRegisterControl(local, {.openRegister = 12});
        customer({.id = 25, .code = 25, .name = QStringLiteral("MARIA DAS DORES")});
        fb::Transaction t = main.begin();
        for (int i = 0; i < 3; ++i) {
            receivables::SaleTitle s;
            s.form = 4;
            s.hora = QStringLiteral("10:00:00");
            s.codigo = 25;
            s.nome = QStringLiteral("MARIA DAS DORES");
            s.emissao = today.addDays(-60);
            s.vencimento = today.addDays(-30 + 30 * i);
            s.valor = money("30,00");
            s.terminal = 3;
            s.caixa = 8;
            s.nfiscal = 80010;
            ids << receivables::insertSaleTitle(t, s);
        }
        t.commit();
    }

    void keys(std::initializer_list<Qt::Key> list)
    {
        for (Qt::Key k : list) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QTest::qWait(10);
        }
    }

    const QDate today = QDate::currentDate();
    QList<std::int64_t> ids;
};

TEST_F(MultiSettlementJourney, TheRestOfACreditSaleIsSettledAtOnceWithInterest)
{
    // The first half: 20,00 of the first instalment received at the receivables window.
    titlesettlement::Request first;
    first.duplicata = receivables::titleNumber(4, ids[0]);
    first.baixa = today;
    first.received = money("20,00");
    first.terminal = 2;
    const titlesettlement::Outcome outcome = titlesettlement::settle(main, local, first);
    ASSERT_EQ(outcome.kind, titlesettlement::Outcome::Settled);
    ASSERT_TRUE(outcome.complement.has_value());

    watcher.setAnswer(QStringLiteral("SIM"));
    captureViewer();
    bool driven = false;
    watcher.handle(QStringLiteral("FormCR2"), [&](QWidget* w) {
        driven = true;
        typeText(QApplication::focusWidget(), QStringLiteral("25"));
        // The remainder (due with the first instalment), the second and the third.
        keys({Qt::Key_Return, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space});
        keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
        typeText(QApplication::focusWidget(), QStringLiteral("2"));
        keys({Qt::Key_Tab});
        QTest::qWait(50);
        keys({Qt::Key_Return}); // CONFIRMAR
        keys({Qt::Key_Return}); // &Sim, the question answered, the receipt viewed
        static_cast<QDialog*>(w)->reject();
    });
    ASSERT_TRUE(openWindow(QStringLiteral("TFormCR2")));
    ASSERT_TRUE(driven);

    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT DUPLICATA, VENCIMENTO, BAIXA, CAIXABAIXA, TERMINALBAIXA, TERMINAL, "
                                          "CAIXA, NFISCAL, VALOR3, JUROS FROM RECARQ ORDER BY ID")),
              (QStringList{
                  // Only the title that takes the excess gets interest; the others keep what they held.
                  QStringLiteral("%1|%2|%3|12|2|3|8|80010|20.0000|0.0000")
                      .arg(first.duplicata, today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd")), day),
                  QStringLiteral("%1|%2|%3|12|2|3|8|80010|30.0000|-")
                      .arg(receivables::titleNumber(4, ids[1]), day, day),
                  QStringLiteral("%1|%2|%3|12|2|3|8|80010|30.0000|0.2000")
                      .arg(receivables::titleNumber(4, ids[2]),
                           today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")), day),
                  QStringLiteral("%1|%2|%3|12|2|3|8|80010|10.0000|-")
                      .arg(*outcome.complement, today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd")), day),
              }))
        << watcher.messages().join(u'|').toStdString();
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("JUROS: R$ 0,20")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("VALOR PAGO: R$ 70,20")));

    // The closing of register 12 lists the four settlements, amount plus interest, as cash received.
    const pos::CashReportFigures f = pos::readCashReportFigures(main, 12, 2, false, today);
    Currency listed;
    for (const auto& r : f.receipts)
        listed += r.total;
    EXPECT_EQ(listed, money("90,20"));
    EXPECT_EQ(f.receivedTotal, money("90,20"));
    EXPECT_TRUE(pos::readCashReportFigures(main, 8, 3, false, today).receipts.empty());
}

} // namespace

// A credit sale's first instalment settled in part from "Controle C. Receber":
// the window opened as the ribbon opens it, driven by keys, the receipt shown
// in the viewer, the rows and the register's closing read afterwards.

#include "kit/WindowRegistry.h"
#include "pos/CashMovementReport.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/PosWindows.h"
#include "store/Receivables.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {

// Sold 40 days back with the first due date 30 days later, the first instalment is 10 days overdue
// today, which the preview label shows as "10 D/Venc.".
const QDate kSold = QDate::currentDate().addDays(-40);
// Two different registers, so the checks can tell the one that sold (CAIXA) from the one that took
// the payment (CAIXABAIXA).
constexpr int kSaleRegister = 5;
constexpr int kOpenRegister = 6;

// Prepares the registered windows, the captured viewer and the master data, but no sale: a test
// calls sellOnCredit itself, and nota then holds the number the sale was written under.
class ReceivablesJourney : public StoreTest {
protected:
    ReceivablesJourney()
    {
        // The program's registration of the window, as the ribbon finds it.
        windowregistry::clear();
        // openWindow asks for TFormCadDup by name, so registration must follow the clear and come
        // before the test body.
        registerPosWindows();
        useNoPrintSystem();
        captureViewer();
        watcher.setAnswer(QStringLiteral("SIM"));
        session.terminal = 1;
        paymentForm({.id = 5, .code = 5, .name = QStringLiteral("CREDIARIO"), .settles = false});
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA SILVA")});
        product({.id = 1, .code = QStringLiteral("000200"), .name = QStringLiteral("CAFE 500G"), .price = money("15,00")});
    }

    // 90,00 sold on register 5 in three monthly instalments, the first due ten days ago.
    void sellOnCredit()
    {
        // The sale goes through the program's own plan builder and writer, not through hand-made
        // inserts, so the settlement works on rows shaped as the program writes them.
        pos::CreditSale credit;
        credit.sale.date = kSold;
        credit.sale.confirmedAt = QDateTime(kSold, QTime(10, 0));
        credit.sale.dueDate = kSold.addDays(30);
        credit.sale.terminal = 1;
        credit.sale.openCash = kSaleRegister;
        credit.sale.customerCode = QStringLiteral("7");
        credit.sale.customerName = QStringLiteral("MARIA SILVA");
        PedidoLine line;
        line.ID = line.Linha = 1;
        line.Codigo = QStringLiteral("000200");
        line.Nome = QStringLiteral("CAFE 500G");
        line.Quantidade = money("6");
        line.Valor = money("15,00");
        credit.sale.lines = {line};
        // 6 x 15,00; subtotal and amount are equal because nothing is taken off.
        credit.sale.amount = credit.subtotal = money("90,00");
        pos::InstalmentPlanInputs in;
        in.total = money("90,00");
        in.formCode = QStringLiteral("05");
        in.stem = pos::planStem(1, kSaleRegister, 1);
        in.count = 3;
        // The plan counts from the sale date, not from the real current day; otherwise the first
        // instalment would not be overdue yet.
        in.today = kSold;
        credit.plan = pos::buildInstalmentPlan(in).rows;
        nota = pos::writeCreditSale(main, credit).nota;
    }

    // The registry outlives the fixture, so it is emptied again for the tests that follow.
    ~ReceivablesJourney() override { windowregistry::clear(); }

    std::int64_t nota = 0;
};

TEST_F(ReceivablesJourney, TheFirstInstalmentIsSettledInPartAndItsReceiptShown)
{
    sellOnCredit();
    // Moves to register 6 only for the settlement; the sale was already written under register 5.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), kOpenRegister}});
    const fb::Rows sold = main.query(QStringLiteral("SELECT DUPLICATA, VALOR, VENCIMENTO FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(sold.size(), 3u);
    // Rows come in ID order, so this is the first instalment: 90,00 / 3 = 30,00.
    const QString first = sold[0].at(0).toString();
    const Currency instalment = sold[0].at(1).toCurrency();
    ASSERT_EQ(instalment, money("30,00"));

    QStringList preview;
    watcher.handle(QStringLiteral("FormCadDup"), [&](QWidget* w) {
        // Each key goes to whatever has the focus at that moment, so the script depends on the
        // window moving the focus itself. The short wait lets queued events run before the next
        // key.
        const auto keys = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QTest::qWait(20);
        };
        auto* number = child<QLineEdit>(w, "Edit1");
        number->setFocus();
        typeText(number, first);
        keys(Qt::Key_Return);
        // Captured before F6, while the labels still describe the title as it was looked up.
        preview << child<QLabel>(w, "Label19")->text() << child<QLabel>(w, "Label23")->text();
        keys(Qt::Key_F6);
        for (int i = 0; i < 3; ++i)
            keys(Qt::Key_Return); // settlement date, type, bank: on to the amount
        // Selects what the field already holds, so that typing replaces it instead of adding to
        // it.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        // A lone point works as the decimal point: 12.5 is stored and printed as 12,50.
        typeText(QApplication::focusWidget(), QStringLiteral("12.5"));
        keys(Qt::Key_Return);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        // Interest is kept apart from the amount: it lands in JUROS, and the receipt's total is
        // 12,50 + 0,75 = 13,25.
        typeText(QApplication::focusWidget(), QStringLiteral("0,75"));
        keys(Qt::Key_F7);
        keys(Qt::Key_F8);
    });
    ASSERT_TRUE(openWindow(QStringLiteral("TFormCadDup")));

    EXPECT_EQ(preview, (QStringList{QStringLiteral("  10 D/Venc."), QStringLiteral("30,00")}));
    ASSERT_EQ(viewed.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("VALOR.....: 12,50")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("TOTAL.....: 13,25")));

    // The checks read columns by position, so the order of this list matters. Sorting by ID puts
    // the row added by the settlement last, after the three sold.
    const fb::Rows rows = main.query(QStringLiteral("SELECT DUPLICATA, VALOR, VALOR3, JUROS, BAIXA, CAIXABAIXA, "
                                                    "TERMINALBAIXA, CAIXA, TERMINAL, NFISCAL, VENCIMENTO "
                                                    "FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].at(1).toCurrency(), money("12,50"));
    EXPECT_EQ(rows[0].at(2).toCurrency(), money("12,50"));
    EXPECT_EQ(rows[0].at(3).toCurrency(), money("0,75"));
    EXPECT_EQ(rows[0].at(5).toInt(), kOpenRegister);
    EXPECT_EQ(rows[0].at(6).toInt(), 1);
    EXPECT_EQ(rows[0].at(7).toInt(), kSaleRegister);
    // The unpaid 30,00 - 12,50 = 17,50 becomes a title of its own, still open (BAIXA null), with
    // the same sale number and due date, so it stays as overdue as the original.
    EXPECT_EQ(rows[3].at(1).toCurrency(), money("17,50"));
    EXPECT_TRUE(rows[3].at(4).isNull());
    EXPECT_EQ(rows[3].at(9).toLongLong(), nota);
    EXPECT_EQ(rows[3].at(10).toDate(), rows[0].at(10).toDate());
    // The sale's titles still add up to the sale.
    Currency sum;
    // 12,50 + 30,00 + 30,00 + 17,50 = 90,00; the interest is left out, being no part of the sale.
    for (const fb::Row& r : rows)
        sum += r.at(1).toCurrency();
    EXPECT_EQ(sum, money("90,00"));

    // The report of register 6 counts the money received, interest included, hence 13,25 and not
    // the 12,50 taken off the title.
    const pos::CashReportFigures f = pos::readCashReportFigures(main, kOpenRegister, 1, false, QDate::currentDate());
    ASSERT_EQ(f.receipts.size(), 1u);
    EXPECT_EQ(f.receipts[0].total, money("13,25"));
    EXPECT_EQ(f.receivedTotal, money("13,25"));
}

} // namespace

// A service order from its window to the billing screen and back: taken in,
// a customer picked in the register, a service and a part, concluded; billed
// as "\" and its number for cash; refused when billed again; released when
// the sale is cancelled.
#include "orders/OrderWindows.h"
#include "orders/UnitOrdServ.h"
#include "pos/UnitCancel.h"
#include "pos/UnitFatura.h"
#include "pos/UnitVendaRapida.h"
#include "registers/UnitCliente.h"

#include "foundation/UnitAbrFec.h"
#include "foundation/UnitSetupBal.h"
#include "orders/ServiceOrderItems.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// One long test, because each stage works on what the stage before it stored in main: the saved
// order, then the FATURA row of its sale, then the mark that ties the two together. A stage that
// fails an ASSERT ends the test, since the later ones would have nothing to work on.
class ServiceOrderBillingJourney : public StoreTest {
protected:
    ServiceOrderBillingJourney()
    {
        session.user = QStringLiteral("CHEFE");
        registerOrdersWindows(); // the order window prints through the A4 printout
    }

    // Joins the messages the watcher collected, so a failed check shows what the windows said; it
    // is streamed into the asserts.
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // The field that has the focus in the window on top.
    static QWidget* focused()
    {
        // An open modal window is asked for its own focus widget, which it remembers even while it
        // is not the active window. Only when no modal window is open does the application's focus
        // count.
        QWidget* top = QApplication::activeModalWidget();
        return top ? top->focusWidget() : QApplication::focusWidget();
    }

    // Enters a code in the billing window as an operator would. The field is cleared first, so
    // text left from an earlier entry cannot run into the new code, and Return is what submits it.
    void typeCode(TFormFatura& form, const QString& code)
    {
        auto* edit = child<QLineEdit>(form, "Edit1");
        edit->setFocus();
        edit->clear();
        typeText(edit, code);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TFormSetupBal* scaleWindow = nullptr;
};

TEST_F(ServiceOrderBillingJourney, AnOrderIsBilledOnceForCashAndReleasedByTheCancellation)
{
    product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("CORREIA"), .price = money("12,35")});
    customer({.id = 7, .code = 7, .name = QStringLiteral("MARIA SILVA")});

    // The order, through its window.
    {
        // The order window lives in this block, so it is closed and destroyed before the order is
        // read back from the database.
        TFormOrdServ order(context);
        watcher.ignore(&order);
        order.show();
        order.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&order));
        child<QPushButton>(order, "btnNova")->click();
        // The rest of the test counts on this number: readOrder and itemsAndTotals are called with
        // 1, and the billing window is given "\1".
        ASSERT_EQ(order.numeroOrdem(), 1) << seen();

        // The handler is set up before the button is clicked, because the register opens in answer
        // to that click. An ASSERT inside it ends only the handler, not the test.
        watcher.handle(QStringLiteral("FormCliente"), [&](QWidget* form) {
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            typeText(focused(), QStringLiteral("7"));
            QTest::keyClick(focused(), Qt::Key_Return); // leaving the code shows the customer once the focus lands
            // Gives the events queued by the focus change time to run; pickedCode is read straight
            // after.
            QTest::qWait(50);
            EXPECT_EQ(static_cast<TFormCliente*>(form)->result().pickedCode, QStringLiteral("7"));
            child<QPushButton>(form, "SpeedButton4")->click(); // "Fechar"
        });
        child<QPushButton>(order, "btnCliente")->click();
        EXPECT_EQ(child<QLineEdit>(order, "edtCliente")->text(), QStringLiteral("MARIA SILVA")) << seen();

        child<QLineEdit>(order, "edtEquipamento")->setText(QStringLiteral("GELADEIRA"));
        child<QLineEdit>(order, "edtDefeito1")->setText(QStringLiteral("NAO GELA"));
        // Step 8 is the concluded one: the saved order is expected to have status "8" and today as
        // its conclusion date.
        child<QRadioButton>(order, "etapa8")->click();

        // Adds one line to the order through the item dialog. Both buttons lead to a DialogoItem,
        // so one helper serves services and parts, and the handler is renewed before each click
        // with the values for that line.
        const auto item = [&](const char* button, const QString& first, const QString& quantity, const QString& value) {
            // Captures by value, so the stored handler has its own copies of the texts and does
            // not depend on the temporaries passed to item().
            watcher.handle(QStringLiteral("DialogoItem"), [=](QWidget* d) {
                QLineEdit* f = d->findChild<QLineEdit*>(QStringLiteral("edtCodigo"));
                // A dialog without a code field takes its first text as the description, which is
                // how a service such as "MAO DE OBRA" is entered.
                if (!f)
                    f = d->findChild<QLineEdit*>(QStringLiteral("edtDescricao"));
                f->setText(first);
                d->findChild<QLineEdit*>(QStringLiteral("edtQuantidade"))->setText(quantity);
                d->findChild<QLineEdit*>(QStringLiteral("edtValor"))->setText(value);
                d->findChild<QPushButton*>(QStringLiteral("btnAdicionar"))->click();
            });
            child<QPushButton>(order, button)->click();
        };
        item("btnAdicionarServico", QStringLiteral("MAO DE OBRA"), QStringLiteral("2"), QStringLiteral("50,00"));
        // The value is typed as 0, yet the line counts at the product's own price: the billed row
        // further down shows 12,35.
        item("btnAdicionarPeca", QStringLiteral("000123"), QStringLiteral("3"), QStringLiteral("0"));
        // 2 x 50,00 for the service plus 3 x 12,35 for the part gives 100,00 + 37,05 = 137,05.
        EXPECT_EQ(child<QLabel>(order, "lblTotalGeral")->text(), QStringLiteral("R$ 137,05"));

        // "Imprimir": the preview of the saved order, kept as PDF.
        const QString pdf = dir.file(QStringLiteral("ordem-servico.pdf"));
        // Set only if the preview really opens. Without this check, a print button that did
        // nothing would show up merely as a PDF that cannot be opened.
        bool previewed = false;
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* window) {
            auto* preview = static_cast<report::ReportPreview*>(window);
            previewed = true;
            EXPECT_TRUE(preview->save(pdf, report::ExportFormat::Pdf));
            preview->reject();
        });
        child<QPushButton>(order, "btnImprimir")->click();
        ASSERT_TRUE(previewed) << seen();
        QFile saved(pdf);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString printed = pdfText(saved.readAll());
        // The texts are decoded as UTF-8 because "Nº" is not plain ASCII.
        for (const char* text : {"OS Nº 000001", "MARIA SILVA", "GELADEIRA", "MAO DE OBRA", "CORREIA", "R$ 137,05"})
            EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n" << printed.toStdString();
        order.close(); // saves on the way out
    }
    const auto taken = serviceorders::readOrder(main, 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, QStringLiteral("8"));
    EXPECT_EQ(taken->dataconclusao, QDate::currentDate());
    EXPECT_EQ(taken->codcliente, 7);
    // Taken before billing, as the yardstick for the amount of the sale and for the later check
    // that billing left the items alone.
    const serviceorderitems::Items items = serviceorderitems::itemsAndTotals(main, 1);

    // The register opened, as the supervisor does before selling.
    {
        // This has to come before the billing window is used; the opening is first chosen, then
        // confirmed.
        TFormAbrFec opening(local, session);
        watcher.ignore(&opening);
        opening.show();
        child<QPushButton>(opening, "BtAbrir")->click();
        child<QPushButton>(opening, "BtConfirmar")->click();
        ASSERT_EQ(opening.result(), QDialog::Accepted) << seen();
    }

    // The same window is kept for the sale and for the second attempt, so the refusal is also
    // tested on a window that has just concluded a sale.
    TFormFatura billing(WindowContext{main, local, session, style, scaleWindow});
    watcher.ignore(&billing);
    billing.show();
    billing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&billing));
    typeCode(billing, QStringLiteral("\\1"));
    ASSERT_EQ(billing.sale().count(), 1) << seen();
    // The whole order enters the sale as a single line worth its total, not as one line per item.
    EXPECT_EQ(billing.sale().lines()[0].Tot, money("137,05"));

    watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* w) {
        // The typing is put off until the event loop next runs, after this handler has returned.
        // The inner lambda copies w because it outlives the handler's arguments, and w as the
        // timer's context drops the call if the window is destroyed first.
        QTimer::singleShot(0, w, [w] {
            auto* cash = child<QLineEdit>(w, "Edit2");
            cash->setFocus();
            cash->selectAll();
            // The exact amount of the sale, so no change is due.
            typeText(cash, QStringLiteral("137,05"));
            QTest::keyClick(cash, Qt::Key_F3);
        });
    });
    watcher.setAnswer(QStringLiteral("NÃO")); // "Deseja Imprimir cupom?"
    // F3 in the code field leads to the payment window, and F3 in its cash field concludes the
    // sale. The FATURA row is looked for right after this call.
    QTest::keyClick(child<QLineEdit>(billing, "Edit1"), Qt::Key_F3);

    // No WHERE is needed, since this is the only sale the test makes.
    const auto fat = main.queryFirst(QStringLiteral("SELECT NOTA, CAIXA, TERMINAL, VALOR FROM FATURA"));
    ASSERT_TRUE(fat) << seen();
    const std::int64_t nota = fat->at(0).toLongLong();
    EXPECT_EQ(fat->at(3).toCurrency(), items.total());
    // One row per part (its code), one "SERVICO" row per service, and the order's own line, each with the sale.
    QStringList rows;
    // Sorting by ID lists the rows in the order they were numbered: the part comes first, although
    // the service was added to the order before it.
    for (const fb::Row& r : main.query(QStringLiteral("SELECT CODIGO, SAIDA, VALOR, CAIXA, TERMINAL FROM ESTFIC "
                                                      "WHERE NFISCAL = :N ORDER BY ID"),
                                       {{QStringLiteral("N"), nota}})) {
        EXPECT_EQ(r.at(3).toInt(), fat->at(1).toInt());
        EXPECT_EQ(r.at(4).toInt(), fat->at(2).toInt());
        rows << QStringLiteral("%1 %2 %3").arg(r.at(0).toString().trimmed(), r.at(1).toCurrency().format(0),
                                               r.at(2).toCurrency().format(2));
    }
    // The order's own line has value 0,00, so the rows still add up to the sale: 3 x 12,35 + 2 x
    // 50,00 + 1 x 0,00 = 137,05.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("000123 3 12,35"), QStringLiteral("SERVICO 2 50,00"),
                                 QStringLiteral("\\1 1 0,00")}));
    auto mark = serviceorders::readOrder(main, 1);
    // Both the order and its mark are checked before the next line reads through them.
    ASSERT_TRUE(mark && mark->billedBy);
    EXPECT_EQ(mark->billedBy->nota, nota);
    EXPECT_EQ(serviceorderitems::itemsAndTotals(main, 1).total(), items.total()); // the items are untouched

    // Billing it again is refused at the code.
    watcher.clear();
    // Replaces the "NÃO" given to the coupon question, since the refusal is a notice to
    // acknowledge.
    watcher.setAnswer(QStringLiteral("OK"));
    typeCode(billing, QStringLiteral("\\1"));
    // Holds for two reasons: the concluded sale has left the window, and the refused code adds no
    // line.
    EXPECT_TRUE(billing.sale().isEmpty());
    // The messages were cleared above, so exactly one match means this attempt was refused once,
    // with the number of the sale that holds the order.
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("já foi faturada na venda %1").arg(nota)).size(), 1) << seen();

    // Cancelling the sale releases the order.
    {
        TFormCancel cancel(main, session, QStringLiteral("SUPERVISOR"));
        watcher.ignore(&cancel);
        watcher.setAnswer(QStringLiteral("SIM"));
        child<QPushButton>(cancel, "BtCancelar")->click();
    }
    EXPECT_FALSE(main.queryFirst(QStringLiteral("SELECT 1 FROM FATURA"))) << seen();
    mark = serviceorders::readOrder(main, 1);
    // The order itself must outlive the cancellation; only its link to the sale goes, which leaves
    // it free to be billed again.
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->billedBy);
}

} // namespace

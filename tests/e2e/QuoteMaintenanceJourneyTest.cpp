/*
 * Drives the change of an already billed quote end to end: widgets are clicked and typed into,
 * then the printed lines and the ORCAPED row are compared with the expected figures. The fixture
 * seeds what quote 40 needs before the billing screen is built. Work inside the change window is
 * scripted beforehand: a watcher handler gets the window as it appears and queues the steps, and
 * the click on SpeedButton24 sets them off. Results leave the handlers through locals captured by
 * reference, which the test reads after that click. The second opening depends on the first, since
 * it starts from the quote still flagged X.
 */
#include "orders/OrderWindows.h"
#include "orders/UnitAltOrcamento.h"
#include "pos/UnitFatura.h"

#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// The billing screen's "Alterar Pedido": a billed quote found under
// "Faturados", a line added, its compact reprint in the viewer; then, back in
// the list, its billed flag taken off by a master lists it under "À Faturar".
class QuoteMaintenanceJourney : public StoreTest {
protected:
    QuoteMaintenanceJourney()
    {
        registerOrdersWindows();
        // Print output goes to the viewer, and captureViewer below collects its lines in viewed,
        // which is how the test reads the reprint.
        writeCupom({{cupomini::Destination, QStringLiteral("Visualizar")}});
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                 .price = money("24,90")});
        product({.id = 2, .code = QStringLiteral("000456"), .name = QStringLiteral("FEIJAO CARIOCA 1KG"),
                 .price = money("8,49")});
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
        seedUser(main, {.id = 90, .name = QStringLiteral("DONO"), .password = QStringLiteral("1234"), .master = QStringLiteral("S")});
        // The quote names its customer by code 7, not by row ID 2. Its value equals its one line,
        // 1 x 24,90, so the total after the added line can be told from the old one.
        seedQuote(main, {.id = 40, .customer = 7, .instalments = QStringLiteral("02"), .interval = QStringLiteral("30"),
                         .discount = 0.0, .billed = QStringLiteral("X"), .value = money("24,90")});
        seedQuoteLine(main, {.id = 401, .quote = 40, .code = QStringLiteral("000123"),
                             .name = QStringLiteral("ARROZ TIPO 1 5KG"), .quantity = money("1"), .price = money("24,90")});
        seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
        seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});
        captureViewer();
    }
};

TEST_F(QuoteMaintenanceJourney, ABilledQuoteIsChangedReprintedAndOpenedAgain)
{
    TFormFatura billing(context);
    watcher.ignore(&billing);
    billing.show();
    billing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&billing));
    // Checked here because the handler below dereferences the pointer when the window opens.
    auto* polling = billing.findChild<QTimer*>(QStringLiteral("Timer2"));
    ASSERT_NE(polling, nullptr);

    bool pollingStopped = false;
    QStringList planShown;
    watcher.handle(QStringLiteral("FormAltOrcamento"), [&](QWidget* w) {
        auto* form = static_cast<TFormAltOrcamento*>(w);
        pollingStopped = !polling->isActive();
        // Queued so that the steps run once the event loop turns, not while the watcher is still
        // handling the window's appearance. The form is copied into the lambda because the outer
        // parameter is gone by then; as context object it also cancels the call if the form is
        // destroyed first.
        QTimer::singleShot(0, form, [&, form] {
            child<QRadioButton>(form, "RadioButton2")->click(); // Faturados
            auto* list = child<QTableView>(form, "DBGrid2");
            ASSERT_EQ(list->model()->rowCount(), 1);
            list->selectRow(0);
            child<QPushButton>(form, "BitBtn10")->click(); // &A-Confirmar
            ASSERT_EQ(form->quote(), 40);

            auto* code = child<QLineEdit>(form, "Edit1");
            code->setFocus();
            // Typed without the leading zeros; the reprint shows the full code, 000456.
            QTest::keyClicks(code, QStringLiteral("456"));
            QTest::keyClick(code, Qt::Key_Return);
            auto* quantity = child<QLineEdit>(form, "Edit2");
            // 2 x 8,49 = 16,98, which takes the quote from 24,90 to 41,88.
            quantity->setText(QStringLiteral("2"));
            QTest::keyClick(quantity, Qt::Key_Return);

            child<QPushButton>(form, "BitBtn5")->click(); // &Imprimir Compacto
            auto* plan = child<QTableView>(form, "DBGrid3");
            // Read before the confirming click, from row 0 only: cells 1 and 3 are the two
            // instalment amounts checked below.
            for (int c = 0; c < plan->model()->columnCount(); ++c)
                planShown << plan->model()->index(0, c).data().toString();
            child<QPushButton>(form, "BitBtn7")->click(); // Confirmar: the viewer
            child<QPushButton>(form, "BitBtn1")->click(); // &Retornar
        });
    });
    child<QAbstractButton>(billing, "SpeedButton24")->click();

    EXPECT_TRUE(pollingStopped);
    ASSERT_EQ(viewed.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("000456 FEIJAO CARIOCA 1KG")));
    EXPECT_EQ(viewed[0][5], QStringLiteral("JOAQUINA DAS DORES"));
    // Two instalments of the 41,88: the odd cent on the first.
    ASSERT_EQ(planShown.size(), 4);
    // 41,88 / 2 is exactly 20,94, so no cent is left over with these figures.
    EXPECT_EQ(planShown[1], QStringLiteral("20,94"));
    EXPECT_EQ(planShown[3], QStringLiteral("20,94"));
    // The change is saved with the new total and the quote keeps its X: altering a billed quote
    // does not unbill it.
    const auto stored = main.queryFirst(QStringLiteral("SELECT VALOR, PARCELA, FATURADO FROM ORCAPED WHERE ID = 40"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(0).toCurrency(), money("41,88"));
    EXPECT_EQ(stored->at(1).toString().size(), 44);
    EXPECT_EQ(stored->at(2).toString(), QStringLiteral("X"));

    // The billed flag off, by a master.
    int openListed = -1;
    // Answers the access window with the seeded user whose master flag is S; it has to be in place
    // before BitBtn11 is clicked further down.
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), QStringLiteral("DONO"));
        auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(password, QStringLiteral("1234"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    watcher.handle(QStringLiteral("FormAltOrcamento"), [&](QWidget* w) {
        auto* form = static_cast<TFormAltOrcamento*>(w);
        QTimer::singleShot(0, form, [&, form] {
            child<QRadioButton>(form, "RadioButton2")->click();
            child<QTableView>(form, "DBGrid2")->selectRow(0);
            child<QPushButton>(form, "BitBtn11")->click(); // Marcar Fat/N Faturado
            child<QRadioButton>(form, "RadioButton1")->click(); // À Faturar
            auto* list = child<QTableView>(form, "DBGrid2");
            // Stays -1 if these steps never ran, becomes 0 if the list does not hold exactly one
            // row, and otherwise takes the number in the first column, 40 here.
            openListed = list->model()->rowCount() == 1 ? list->model()->index(0, 0).data().toInt() : 0;
            form->reject();
        });
    });
    child<QAbstractButton>(billing, "SpeedButton24")->click();
    EXPECT_EQ(openListed, 40) << watcher.messages().join(u'|').toStdString();
    const auto open = main.queryFirst(QStringLiteral("SELECT FATURADO FROM ORCAPED WHERE ID = 40"));
    ASSERT_TRUE(open);
    // Unbilled is stored as NULL, not as an empty string or another letter.
    EXPECT_TRUE(open->at(0).isNull());
}

} // namespace

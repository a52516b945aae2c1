/*
 * Runs two stock reports from the main window's ribbon and checks the text of the document shown
 * in the preview. The fixture stores two products of one group and a March entry for each, so both
 * reports have something to list. In each test the handlers for the report's window and for
 * ReportPreview are registered first, then the ribbon button is clicked; the preview handler
 * copies the texts out and closes the preview. The balance window is expected to close once its
 * report is made, while the movement card window stays open for another product.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "registers/RegisterWindows.h"
#include "registers/StockMovement.h"
#include "store/Permissions.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// The stock reports reached from the main window's ribbon by an operator who
// may move stock, typed at as the operator types.
class StockReportsJourney : public StoreTest {
protected:
    StockReportsJourney()
    {
        // Starts from an empty registry, which is shared by the whole process, and the destructor
        // empties it again for the next test.
        windowregistry::clear();
        registerRegisterWindows();
        main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO BOA VISTA'"));
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("ARROZ"), .price = money("20"),
                 .cost = money("10"), .group = 1});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("FEIJAO"), .price = money("9"),
                 .cost = money("5"), .group = 1});
        // The entries go through stockmovement::apply, not straight into the tables, so the
        // reports read movements recorded by the program's own code. Both are dated 10 March 2026,
        // inside the periods the tests ask for.
        for (const auto& [code, quantity] : {std::pair{"000001", "4"}, std::pair{"000002", "6"}}) {
            stockmovement::Movement m;
            m.code = QString::fromLatin1(code);
            m.date = QDate(2026, 3, 10);
            m.history = QStringLiteral("COMPRA");
            m.kind = stockmovement::Kind::Entry;
            m.quantity = money(quantity);
            m.cost = money("2");
            stockmovement::apply(main, m);
        }
    }
    ~StockReportsJourney() override { windowregistry::clear(); }

    // Starts the program, signs OPERADOR in by the sign-in window and shows
    // the main window.
    std::unique_ptr<TFormPrincipal> start()
    {
        seedUser(main, {.id = 80,
                        .name = QStringLiteral("OPERADOR"),
                        .password = QStringLiteral("4321"),
                        .permissions = perm::MovimentarEstoque});
        auto w = startSignedIn(context, watcher, {QStringLiteral("OPERADOR"), QStringLiteral("4321")});
        // The window is shown only after a successful sign-in; otherwise the caller gets a null
        // pointer and its ASSERT stops the test.
        if (w)
            w->show();
        return w;
    }

    static void keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        // Leaves time for the focus to move, because the next keys go to whichever widget has it
        // then.
        QTest::qWait(20);
    }
    static QString focusName()
    {
        QWidget* w = focusedWidget();
        return w ? w->objectName() : QString();
    }
};

} // namespace

TEST_F(StockReportsJourney, MonthlyBalanceOfAPeriodPreviewedAndExportedAsPdf)
{
    const auto w = start();
    ASSERT_TRUE(w);
    const QString pdf = dir.file(QStringLiteral("balancete.pdf"));
    QStringList road, detail;
    bool formClosed = false;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* window) {
        auto* preview = static_cast<report::ReportPreview*>(window);
        // The texts are copied while the preview is open, as they are checked long after it has
        // closed.
        detail = preview->document().texts(0);
        EXPECT_TRUE(preview->save(pdf, report::ExportFormat::Pdf));
        preview->reject();
    });
    watcher.handle(QStringLiteral("FormBalMen"), [&](QWidget* form) {
        road << focusName();
        key(Qt::Key_Return); // every group
        road << focusName();
        // Only the digits are typed, and the slashes come from the field's mask: 01032026 stands
        // for 01/03/2026.
        keys(QStringLiteral("01032026"));
        key(Qt::Key_Return);
        road << focusName();
        keys(QStringLiteral("31032026"));
        key(Qt::Key_Return);
        road << focusName(); // "Video/Impressora", as it already was
        // The output choice is left with Tab, unlike the fields before it, and the focus then
        // lands on the button that makes the report.
        key(Qt::Key_Tab);
        road << focusName();
        key(Qt::Key_Return); // GERAR RELATÓRIO
        // Noted inside the handler, right after the report was made, to show that the window
        // closed by itself and not through a button the test pressed.
        formClosed = !form->isVisible();
    });
    w->ribbonButton(QStringLiteral("Balancete Mensal"))->click();
    QTest::qWait(50);
    EXPECT_EQ(road, (QStringList{"ComboBox1", "Maskedit1", "Maskedit2", "RadioGroup1_1", "SpeedButton2"}))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(formClosed);
    // Both products were stored in group 1, so they are listed under this one heading.
    EXPECT_TRUE(detail.contains(QStringLiteral("GRUPO / FAMÍLIA: 1")));
    EXPECT_TRUE(detail.contains(QStringLiteral("000001")));
    EXPECT_TRUE(detail.contains(QStringLiteral("000002")));
    // A missing file has size 0, so this catches an export that wrote nothing as well as one that
    // left a mere stub.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(StockReportsJourney, MovementCardOfTwoProductsWithoutClosingTheWindow)
{
    const auto w = start();
    ASSERT_TRUE(w);
    QStringList products;
    // Runs once for each card. The product lines are added to one list, so its order shows which
    // card came first.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* window) {
        auto* preview = static_cast<report::ReportPreview*>(window);
        products << preview->document().texts(0).filter(QStringLiteral("PRODUTO: "));
        preview->reject();
    });
    watcher.handle(QStringLiteral("FormFicMov"), [&](QWidget* form) {
        auto* start = child<QLineEdit>(form, "Maskedit1");
        // Set directly and not typed, so the focus stays in the code field, which the next check
        // confirms. The date lies before the entries of 10 March.
        start->setText(QStringLiteral("01/03/2026"));
        EXPECT_EQ(focusName(), QStringLiteral("Edit1"));
        keys(QStringLiteral("000001"));
        key(Qt::Key_Return); // the window's default button: the card
        EXPECT_TRUE(form->isVisible());
        auto* code = child<QLineEdit>(form, "Edit1");
        code->setFocus();
        // Selecting the old code makes the typed one replace it; otherwise the second code would
        // be added to the first.
        code->selectAll();
        keys(QStringLiteral("000002"));
        key(Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        // Neither card closes the window, so the test has to do it.
        child<QPushButton>(form, "BitBtn3")->click();
    });
    w->ribbonButton(QStringLiteral("Ficha de Movimento"))->click();
    QTest::qWait(50);
    EXPECT_EQ(products, (QStringList{QStringLiteral("PRODUTO: 000001 - ARROZ"), QStringLiteral("PRODUTO: 000002 - FEIJAO")}))
        << watcher.messages().join(u'|').toStdString();
}

/*
 * Drives the windows of a store from the keyboard and its buttons, against test databases, to
 * follow one customer from registration to the redemption of its points. The windows run modally,
 * so the test hands the watcher a handler for each one before the click that opens it; the handler
 * types, reads and closes, and only then does the click return. What a handler reads goes into
 * local variables, checked afterwards together with the database rows and the text caught from the
 * viewer. The fixture prepares the users, the seller and the open register.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "pos/UnitFatura.h"
#include "registers/RegisterWindows.h"
#include "registers/UnitCliente.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// A window whose texts hold this one (the title comes with them).
bool saw(const QStringList& messages, const QString& text)
{
    // filter() matches a part of each entry, so a message passes even with a title or other text
    // around it.
    return !messages.filter(text).isEmpty();
}

// Keys to whatever has the focus, as the keyboard sends them.
// The field that has the focus in the window on top.
QWidget* focused()
{
    // A window keeps its own focus widget even while the application is inactive, when
    // QApplication::focusWidget() is null.
    QWidget* top = QApplication::activeModalWidget();
    return top ? top->focusWidget() : QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = focused();
    // ASSERT_NE returns from this helper only; the caller goes on with its next key.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, k, modifiers);
}
// A modal window the journey types into has the keyboard first.
void active(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}
void typed(const QString& text)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr);
    typeText(focus, text);
}

class CustomerJourney : public StoreTest {
protected:
    CustomerJourney()
    {
        // The registry outlives a single test, so it is emptied before the windows are registered
        // and again in the destructor.
        windowregistry::clear();
        registerRegisterWindows();
        watcher.setAnswer(QStringLiteral("SIM"));
        seedUser(main, {.id = 90, .name = QStringLiteral("CHEFE"), .password = QStringLiteral("1234"), .master = QStringLiteral("S")});
        seedSeller(main, {.id = 1, .code = 1, .name = QStringLiteral("LOJA")});
        seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
        seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});
    }
    ~CustomerJourney() override { windowregistry::clear(); }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

// From the ribbon a new customer 500 is registered with a photo; a sale gives
// it 12 points; from the billing screen the register opens on 500 again, a
// master allows the redemption of all 12 and the voucher reaches the viewer.
TEST_F(CustomerJourney, RegisterACustomerThenRedeemItsPointsFromTheBillingScreen)
{
    // Exactly twice the size expected of the stored photo: 386 × 474 here, 193 × 237 at the end.
    QImage picture(386, 474, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString source = dir.file(QStringLiteral("maria.jpg"));
    ASSERT_TRUE(picture.save(source));
    // Answers the file dialog through the name field of Qt's own dialog. done() is called through
    // QDialog, where it is public.
    watcher.handle(QStringLiteral("DialogFoto"), [source](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(source);
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });

    seedUser(main, {.id = 80, .name = QStringLiteral("ANA"), .password = QStringLiteral("4321")});
    const auto home = startSignedIn(context, watcher, {QStringLiteral("ANA"), QStringLiteral("4321")});
    ASSERT_TRUE(home) << seen();
    // An empty hook, so that leaving the home window has nothing to run in the test process.
    home->endProgram = [] {};
    home->show();

    // A failed ASSERT inside the handler leaves only the handler. The flag then stays false and
    // stops the test after the click.
    bool registered = false;
    watcher.handle(QStringLiteral("FormCliente"), [&](QWidget* form) {
        active(form);
        typed(QStringLiteral("500"));
        key(Qt::Key_Return); // leaves the code box: not found, "Deseja cadastrá-lo agora?" answered yes
        // Runs the event loop for a moment, since the next line depends on the focus having
        // reached the name field.
        QTest::qWait(50);
        ASSERT_EQ(focused(), child<QLineEdit>(form, "EditNOME")) << seen();
        typed(QStringLiteral("maria das dores"));
        child<QLineEdit>(form, "EditCNPJ")->setFocus();
        typed(QStringLiteral("123.456.789-00"));
        child<QPushButton>(form, "SpeedButton5")->click(); // the photo waits for the save
        child<QPushButton>(form, "SpeedButton6")->click(); // "Salvar alterações"
        // Read before the form closes: being back in Browse shows that the save went through.
        registered = static_cast<TFormCliente*>(form)->mode() == PartyForm::Mode::Browse;
        child<QPushButton>(form, "SpeedButton4")->click(); // "Fechar"
    });
    home->ribbonButton(QStringLiteral("Cadastro Clientes"))->click();
    ASSERT_TRUE(registered) << seen();
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("O cliente de código 500 não existe.")));
    const auto stored = main.queryFirst(QStringLiteral("SELECT NOME, CNPJ, TIPOFISJUR FROM CLIENTES WHERE CODIGO = 500"));
    ASSERT_TRUE(stored);
    // Typed in small letters, stored in capitals.
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(stored->at(1).toString(), QStringLiteral("123.456.789-00"));
    EXPECT_EQ(QImage(TFormCliente::photoPath(500)).size(), QSize(193, 237));

    // No sale is made here; the balance is written straight to the row, and it must be there
    // before the form opens again.
    main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 12 WHERE CODIGO = 500")); // earned at a sale

    captureViewer();
    watcher.handle(QStringLiteral("FormAcessos"), [](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), QStringLiteral("CHEFE"));
        auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(password, QStringLiteral("1234"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    watcher.handle(QStringLiteral("FormPontos"), [](QWidget* w) {
        active(w);
        // The label must show the full balance before the same number is typed, so 12 − 12 leaves
        // 0.
        EXPECT_EQ(child<QLabel>(w, "Label2")->text(), QStringLiteral("12"));
        typed(QStringLiteral("12"));
        key(Qt::Key_Return); // to "Confirmar"
        key(Qt::Key_Return);
    });
    QString openedOn, pointsAfter;
    // The second opening needs a handler of its own: the first would register the customer again.
    watcher.handle(QStringLiteral("FormCliente"), [&](QWidget* form) {
        active(form);
        // Read before anything is typed, so the code can only come from the way the form was
        // opened.
        openedOn = child<QLineEdit>(form, "EditCodigo")->text();
        child<QPushButton>(form, "SpeedButton7")->click(); // the points button
        // The click on the points button returns once the redemption windows are closed, so the
        // label already shows the new balance.
        pointsAfter = child<QLabel>(form, "LabelPontos")->text();
        child<QPushButton>(form, "SpeedButton4")->click();
    });
    TFormFatura billing(WindowContext{main, local, session, style});
    watcher.ignore(&billing);
    billing.show();
    child<QPushButton>(billing, "SpeedButton32")->click();

    EXPECT_EQ(openedOn, QStringLiteral("500"));
    // Fatal, because viewed[0] is read next.
    ASSERT_EQ(viewed.size(), 1) << seen();
    // The voucher is a list of lines and contains() compares whole ones: the leading space and the
    // four digits of 0012 count.
    EXPECT_TRUE(viewed[0].contains(QStringLiteral(" PONTOS RESGATADOS (0012)")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Cliente:MARIA DAS DORES")));
    EXPECT_EQ(pointsAfter, QStringLiteral("0"));
    // The label alone could be right with the row unchanged, so the stored balance is read too.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 500"))->at(0).toDouble(), 0.0);
}

} // namespace

/*
 * Runs whole sessions of the program inside the test process, from sign-in to its end, for users
 * limited to one kind of work. Each test sets handlers on the watcher for the windows it expects,
 * then calls start(), which seeds the user and signs in, and waitForTheEnd(), which runs the event
 * loop until the endProgram callback raises `ended`. The handlers click and type, and store what
 * they see in the test's locals for checking afterwards. They must be set before start(), as a
 * screen can open as soon as the user is in.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "platform/text/SettingsFile.h"
#include "pos/PosWindows.h"
#include "pos/UnitFatura.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace testing_support;

namespace {

// One terminal on copies of new databases, reached through the window context
// as the program reaches it; the start-up registrations are made as the
// program makes them.
class CommandsJourney : public StoreTest {
protected:
    CommandsJourney()
    {
        // The registry outlives a single test, so it is emptied first; registrations left by an
        // earlier test would otherwise mix with these.
        windowregistry::clear();
        registerPosWindows();
    }
    ~CommandsJourney() override
    {
        windowregistry::clear();
    }

    // Starts the program, signs in as a user of the given profile by the
    // sign-in window and shows the main window; the program has ended when
    // `ended` is set.
    std::unique_ptr<TFormPrincipal> start(const QString& user, int mask)
    {
        seedUser(main, {.id = 80, .name = user, .password = QStringLiteral("4321"), .permissions = mask});
        auto w = startSignedIn(context, watcher, {user, QStringLiteral("4321")});
        // A failed sign-in gives a null pointer, passed on to the caller, whose ASSERT_TRUE(w)
        // stops the test before it waits.
        if (w) {
            // A count instead of a flag lets the tests tell one end of the program from two.
            w->endProgram = [this] { ++ended; };
            w->show();
        }
        return w;
    }

    void waitForTheEnd()
    {
        // Up to 1500 waits of 10 ms, about 15 seconds, with events handled during each. Running
        // out of time is silent here, so the callers check `ended` themselves.
        for (int i = 0; i < 1500 && ended == 0; ++i)
            QTest::qWait(10);
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    int ended = 0;
};

TEST_F(CommandsJourney, ACounterOnlyUserLandsOnTheCounterWindowAndTheProgramEndsWithIt)
{
    QString reached;
    watcher.handle(QStringLiteral("Formbalcao"), [&](QWidget* counter) {
        // Taken before the click, which is expected to lead to the program's end. If the counter
        // window does not open, the string stays empty and the comparison below fails.
        reached = counter->windowTitle();
        counter->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
    });
    const auto w = start(QStringLiteral("BALCAO"), perm::SomenteBalcao);
    ASSERT_TRUE(w) << seen();
    waitForTheEnd();
    EXPECT_EQ(reached, QStringLiteral(".: Controle de Pedido Frente de Loja / Balcão :.")) << seen();
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Faturamento")).size(), 0) << "no billing screen on the way";
    EXPECT_EQ(ended, 1);
}

TEST_F(CommandsJourney, ASaleOnlyUserCancelsAnItemGivesAPercentDiscountAndLeavesWithAMaster)
{
    // The first sale takes one, two and one of these: 20,00 + 2 x 7,49 + 10,00 = 44,98.
    for (const auto& [id, code, name, price] :
         {std::tuple{1, "000123", "ARROZ 5KG", "20,00"}, std::tuple{2, "000777", "FEIJAO 1KG", "7,49"},
          std::tuple{3, "000555", "CAFE 500G", "10,00"}})
        product({.id = id, .code = QString::fromLatin1(code), .name = QString::fromLatin1(name), .price = money(price)});
    // The two supervisors keep two rights apart: GERENTE may cancel an item but is no master,
    // CHEFE is a master with an empty mask. The int() cast gives both tuples the same type, which
    // the braced list needs.
    for (const auto& [id, name, pass, master, mask] :
         {std::tuple{90, "CHEFE", "1234", "S", 0}, std::tuple{91, "GERENTE", "2222", "N", int(perm::CancelarItem)}})
        seedUser(main, {.id = id, .name = QString::fromLatin1(name), .password = QString::fromLatin1(pass),
                        .master = QString::fromLatin1(master), .permissions = mask});
    ASSERT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")),
                                  {"N", "N", "J", "V", "N", "20", "S", "S", "2", "Visualizar", "10", "EDIT6", "Nao", "N",
                                   "LPT1", "0", "1", "10", "N"}));
    seedRegisterControl(local, {.openRegister = 12, .lastIssued = 12});

    QString supervisor, password;
    // Answers a supervisor prompt with what the two strings hold at that moment, so they must be
    // set before the key or click that opens the prompt.
    watcher.handle(QStringLiteral("FormAcessos"), [&](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), supervisor);
        auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(senha, password);
        QTest::keyClick(senha, Qt::Key_Return);
    });

    struct Seen {
        QStringList linhas;
        QString net, discounts, gross;
    };
    std::vector<Seen> after; // after the three items, the cancel, the discounted item
    QString discountedPrice;
    bool stayedAfterRefusal = false;
    bool saleEndedWithTheScreen = false;
    int permissionsAfterCancel = -1;
    const auto snapshot = [&](TFormFatura* f) {
        Seen s;
        for (const PedidoLine& l : f->sale().lines())
            s.linhas << QStringLiteral("%1 %2").arg(l.Linha).arg(l.Codigo);
        s.net = child<QLabel>(f, "Label27")->text();
        s.discounts = child<QLabel>(f, "Label14")->text();
        s.gross = child<QLabel>(f, "Label2")->text().trimmed();
        after.push_back(s);
    };
    watcher.handle(QStringLiteral("FormFatura"), [&](QWidget* w) {
        auto* f = static_cast<TFormFatura*>(w);
        // The steps run from the event loop after this handler has returned. Its local f is gone
        // by then and is therefore captured by value; the variables captured by reference belong
        // to the test, which is still waiting.
        QTimer::singleShot(0, f, [&, f] {
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            // Sells as at the keyboard: the code, with an optional quantity before an asterisk,
            // then Enter in Edit1 and in Edit2. The code may be typed without its leading zeros:
            // 123 sells 000123.
            const auto sell = [f](const QString& code) {
                child<QLineEdit>(f, "Edit1")->setFocus();
                typeText(child<QLineEdit>(f, "Edit1"), code);
                QTest::keyClick(child<QLineEdit>(f, "Edit1"), Qt::Key_Return);
                QTest::keyClick(child<QLineEdit>(f, "Edit2"), Qt::Key_Return);
            };
            sell(QStringLiteral("123"));
            sell(QStringLiteral("2*777"));
            sell(QStringLiteral("555"));
            snapshot(f);

            // F5: the manager confirms; line 2 goes, typed and confirmed with Enter.
            supervisor = QStringLiteral("GERENTE");
            password = QStringLiteral("2222");
            QTest::keyClick(child<QLineEdit>(f, "Edit1"), Qt::Key_F5);
            typeText(child<QLineEdit>(f, "Edit16"), QStringLiteral("2"));
            QTest::keyClick(child<QLineEdit>(f, "Edit16"), Qt::Key_Return);
            // Goes to whichever widget has the focus after the first Enter, so the focus order is
            // part of what is tested.
            QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            permissionsAfterCancel = session.permissions;
            snapshot(f);

            // F10 on the price of the next item: 15 per cent off 20,00.
            child<QLineEdit>(f, "Edit1")->setFocus();
            typeText(child<QLineEdit>(f, "Edit1"), QStringLiteral("123"));
            QTest::keyClick(child<QLineEdit>(f, "Edit1"), Qt::Key_Return);
            QTest::keyClick(child<QLineEdit>(f, "Edit2"), Qt::Key_F10);
            child<QLineEdit>(f, "Edit8")->selectAll();
            typeText(child<QLineEdit>(f, "Edit8"), QStringLiteral("15"));
            QTest::keyClick(child<QLineEdit>(f, "Edit8"), Qt::Key_Return);
            // Read while the item is still being entered; the Enter below completes the line.
            discountedPrice = child<QLineEdit>(f, "Edit3")->text();
            QTest::keyClick(child<QLineEdit>(f, "Edit3"), Qt::Key_Return);
            snapshot(f);

            // "Sair": the operator may not leave alone; the manager is no master, the owner is.
            supervisor = QStringLiteral("GERENTE");
            // The password is still 2222 from the cancel, so GERENTE is refused for not being a
            // master and not for a wrong password.
            child<QPushButton>(f, "SpeedButton3")->click();
            stayedAfterRefusal = f->isVisible();
            supervisor = QStringLiteral("CHEFE");
            password = QStringLiteral("1234");
            child<QPushButton>(f, "SpeedButton3")->click();
            saleEndedWithTheScreen = f->sale().isEmpty();
        });
    });
    const auto w = start(QStringLiteral("OPERADOR"), perm::SomenteVenda);
    ASSERT_TRUE(w) << seen();
    waitForTheEnd();

    EXPECT_EQ(ended, 1) << seen();
    ASSERT_EQ(after.size(), 3u) << seen();
    EXPECT_EQ(after[0].linhas, (QStringList{"1 000123", "2 000777", "3 000555"}));
    EXPECT_EQ(after[0].net, QStringLiteral("44,98"));
    // Lines keep their numbers after a cancel: 3 does not become 2, and the next item gets 4. The
    // total falls by 14,98 to 30,00.
    EXPECT_EQ(after[1].linhas, (QStringList{"1 000123", "3 000555"}));
    EXPECT_EQ(after[1].net, QStringLiteral("30,00"));
    EXPECT_EQ(after[1].gross, QStringLiteral("30,00"));
    EXPECT_EQ(after[1].discounts, QStringLiteral("0,00"));
    EXPECT_EQ(permissionsAfterCancel, int(perm::SomenteVenda)) << "the manager's rights served the one deletion";
    // 15 per cent of 20,00 is 3,00, which leaves 17,00; with the 30,00 still in the sale that
    // makes the 47,00 below.
    EXPECT_EQ(discountedPrice, QStringLiteral("17,00"));
    EXPECT_EQ(after[2].linhas, (QStringList{"1 000123", "3 000555", "4 000123"}));
    // The discounted line is charged 17,00 against its list price of 20,00.
    EXPECT_EQ(after[2].net, QStringLiteral("47,00"));
    EXPECT_TRUE(stayedAfterRefusal);
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Usuario não autorizado")).size(), 1) << seen();
    EXPECT_TRUE(saleEndedWithTheScreen) << "leaving the screen ends the sale";
}

} // namespace

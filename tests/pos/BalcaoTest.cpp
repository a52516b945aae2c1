/*
 * Drives the counter window through its buttons and watches which windows it opens, using stubs in
 * the window registry in place of the real ones. A stub appends its class name and parent to the
 * fixture's lists, and the tests compare those lists with what was registered. The registry is
 * shared by the whole process, so it is emptied around each test and between cases. The last test
 * runs the path from sign-in to the main window to the counter window and checks that closing the
 * latter ends the program.
 */
#include "pos/UnitBalcao.h"

#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace testing_support;

namespace {

// The buttons are clicked in this order and the expected list is built in the same order, so the
// comparison with the opened windows is order-sensitive. BitBtn2 is absent because it closes the
// window.
const QStringList kOpeningButtons = {"BitBtn1", "BitBtn4", "BitBtn3", "BitBtn5", "BitBtn6", "BitBtn7"};

// The stubs capture this fixture by pointer, so the registry must be cleared in the destructor; an
// entry that outlived the test would write into destroyed lists. Clearing in the constructor drops
// whatever an earlier test registered.
class CounterWindow : public StoreTest {
protected:
    CounterWindow() { windowregistry::clear(); }
    ~CounterWindow() override { windowregistry::clear(); }

    // A stand-in for a window: records that it was opened, and over which window.
    void stub(const QString& cls)
    {
        windowregistry::add(cls, [this, cls](const WindowContext&, QWidget* parent) {
            // Both lists grow together, so the entries at one index belong to the same opening.
            opened << cls;
            parents << parent;
        });
    }

    QStringList opened;
    QList<QWidget*> parents;
};

TEST_F(CounterWindow, ButtonsOpenExactlyTheRegisteredWindows)
{
    const struct {
        const char* name;
        QStringList registered;
    } cases[] = {
        {"nothing registered yet", {}},
        {"every window", {"TFormOrcamento", "TFormAltOrcamento", "TFormSetCup", "TFormLcPro", "TFormOrdServ", "TFormCliente"}},
        {"foundation's windows only", {"TFormSetCup", "TFormLcPro"}},
        {"orders and registers", {"TFormCliente", "TFormOrdServ", "TFormFatura"}},
    };
    // Pairs each button with the class it should open. TFormFatura has no entry, so registering it
    // in the last case must not add anything to the expected list.
    const QHash<QString, QString> windowOf = {
        {"BitBtn1", "TFormOrcamento"}, {"BitBtn4", "TFormAltOrcamento"}, {"BitBtn3", "TFormSetCup"},
        {"BitBtn5", "TFormLcPro"},     {"BitBtn6", "TFormOrdServ"},      {"BitBtn7", "TFormCliente"},
    };
    for (const auto& c : cases) {
        // The stubs have to be in place before the form is built, because the enabled state is
        // checked without showing it.
        windowregistry::clear();
        opened.clear();
        parents.clear();
        for (const QString& cls : c.registered)
            stub(cls);
        TFormbalcao form(context);
        QStringList expected;
        for (const QString& name : kOpeningButtons) {
            auto* b = child<QAbstractButton>(form, name.toLatin1().constData());
            ASSERT_NE(b, nullptr);
            const bool registered = c.registered.contains(windowOf.value(name));
            EXPECT_EQ(b->isEnabled(), registered) << c.name << ' ' << name.toStdString();
            EXPECT_TRUE(b->text().isEmpty()) << "picture buttons carry no caption";
            // Clicking a disabled button does nothing in Qt, so all six can be clicked without a
            // condition. With TFormSetCup and TFormLcPro registered, BitBtn3 and BitBtn5 alone
            // should leave a trace.
            b->click();
            if (registered)
                expected << windowOf.value(name);
        }
        EXPECT_EQ(opened, expected) << c.name;
        for (QWidget* p : parents)
            EXPECT_EQ(p, &form) << c.name;
        // The close button stays enabled whatever is registered, even when nothing is.
        EXPECT_TRUE(child<QAbstractButton>(form, "BitBtn2")->isEnabled()) << c.name;
    }
}

TEST_F(CounterWindow, ReachesNoBillingScreenAndTakesNewRegistrationsWhenShown)
{
    stub(QStringLiteral("TFormFatura"));
    TFormbalcao form(context);
    auto* cliente = child<QAbstractButton>(form, "BitBtn7");
    EXPECT_FALSE(cliente->isEnabled());
    // Registered after the window was made: shown again, the button is on.
    stub(QStringLiteral("TFormCliente"));
    // Showing the form makes it look at the registry again; the button was still off before this
    // call, although its class may be registered by now.
    form.show();
    EXPECT_TRUE(cliente->isEnabled());
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);

    const QList<QAbstractButton*> buttons = form.findChildren<QAbstractButton*>();
    // Six opening buttons and BitBtn2. The fixed count makes a newly added button fail here, so
    // that its target gets considered.
    EXPECT_EQ(buttons.size(), 7);
    for (QAbstractButton* b : buttons)
        if (b->objectName() != QLatin1String("BitBtn2"))
            b->click();
    // TFormFatura was registered before the form was built and every button but BitBtn2 was
    // clicked, yet the customer window alone opened, so no button leads to billing.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFormCliente")});
    form.close();
}

TEST_F(CounterWindow, RegistrationKeepsWindowsAlreadyRegistered)
{
    stub(QStringLiteral("TFormLcPro"));
    // Runs after the stub is registered, since the point is that an existing entry is kept while
    // the missing classes are added around it.
    registerCounterWindows();
    for (const char* cls : {"TFormbalcao", "TFormRelMDev", "TFormLcPro", "TFormSetCup"})
        EXPECT_TRUE(windowregistry::has(QString::fromLatin1(cls))) << cls;
    // The product search already there is the one opened.
    EXPECT_TRUE(openWindow(QStringLiteral("TFormLcPro")));
    // The stub recorded the opening, which shows that its factory was not replaced by the one from
    // registerCounterWindows.
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFormLcPro")});
}

// A counter-only user after the sign-in: the main window opens the counter
// window, and closing it in any way ends the program.
class CounterOnlyUser : public CounterWindow {};

// Both ways of closing must reach endProgram exactly once. The work on the counter window happens
// inside the watcher's handler, and the findings are kept in locals and checked after the main
// window has reported the end.
TEST_F(CounterOnlyUser, ClosingTheCounterWindowEndsTheProgram)
{
    const struct {
        const char* name;
        std::function<void(QWidget*)> close;
    } cases[] = {
        {"BitBtn2", [](QWidget* w) { w->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click(); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const auto& c : cases) {
        seedUser(main, {.id = 80,
                        .name = QStringLiteral("BALCAO"),
                        .password = QStringLiteral("4321"),
                        .permissions = perm::SomenteBalcao});
        const auto w = startSignedIn(context, watcher,
                                     {QStringLiteral("BALCAO"), QStringLiteral("4321"), registerCounterWindows});
        ASSERT_TRUE(w);
        int ended = 0;
        // Replaces the real ending with a counter, so the test process survives and a second call
        // would be noticed.
        w->endProgram = [&ended] { ++ended; };

        QString caption;
        bool maximized = false;
        bool survivedEscape = false;
        // The handler must be set before the main window is shown, because showing it is what
        // leads to the counter window.
        watcher.handle(QStringLiteral("Formbalcao"), [&](QWidget* counter) {
            caption = counter->windowTitle();
            maximized = counter->windowState() & Qt::WindowMaximized;
            // Esc is sent before the real closing and the visibility noted at once; after c.close
            // the window would be gone in either case.
            QTest::keyClick(counter, Qt::Key_Escape);
            survivedEscape = counter->isVisible();
            c.close(counter);
        });
        w->show();
        // Waits while events are processed, for up to 500 × 10 ms, about five seconds, and stops
        // as soon as the program has ended. A window that never closes therefore shows up as a
        // count of 0 and not as an endless wait.
        for (int i = 0; i < 500 && ended == 0; ++i)
            QTest::qWait(10);
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_EQ(caption, QStringLiteral(".: Controle de Pedido Frente de Loja / Balcão :.")) << c.name;
        EXPECT_TRUE(maximized) << c.name;
        EXPECT_TRUE(survivedEscape) << "a stray Esc does not end the program";
        // The next case registers the counter windows again during its own sign-in and should
        // start from an empty registry.
        windowregistry::clear();
    }
}

} // namespace

// The databases open on a thread of their own while the sign-in window is up:
// the window takes keys meanwhile, one Enter signs in once they are open, and a
// database that cannot be opened is reported on the window's thread, as before
// any window showed, and ends the sign-in.

#include "foundation/Login.h"
#include "foundation/UnSenha.h"
#include "foundation/UnitPrincipal.h"
#include "kit/HouseColours.h"
#include "kit/WindowContext.h"
#include "platform/widgets/Ribbon.h"
#include "store/AppPaths.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

using namespace testing_support;

namespace {

class SignInWhileOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        apppaths::setBaseFolder(base());
        logon.onError = [this](const QString& m) {
            errors << m;
            reportedOnWindowThread = QThread::currentThread() == qApp->thread();
        };
    }
    void TearDown() override
    {
        DatabaseOpening::setBeforeOpening({});
    }

    QString base() const { return dir.file(QStringLiteral("loja")); }
    QLineEdit* field(QWidget& form, const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    TempDir dir;
    TLogon logon;
    QStringList errors;
    bool reportedOnWindowThread = false;
};

TEST_F(SignInWhileOpening, TheWindowTakesKeysWhileTheDatabasesOpenAndOneEnterSignsIn)
{
    // The opening is held at its start until the window thread lets it go.
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> openingStarted{false};
    std::atomic<bool> openedOnWindowThread{true};
    DatabaseOpening::setBeforeOpening([&] {
        openedOnWindowThread = QThread::currentThread() == qApp->thread();
        openingStarted = true;
        const std::lock_guard wait(gate);
    });

    DatabaseOpening opening(logon, base(), InstallationSettings{});
    // Let go before the opening is waited for, whatever failed.
    const auto release = qScopeGuard([&] {
        if (held.owns_lock())
            held.unlock();
    });
    opening.start();
    TFormProtecao form(logon.Conecta, nullptr, &opening);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openingStarted.load(); }, 10000));
    EXPECT_FALSE(openedOnWindowThread);

    QLineEdit* nome = field(form, "EditNome");
    QLineEdit* senha = field(form, "EditSenha");
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("master"));
    QTest::keyClick(nome, Qt::Key_Return);
    QTest::keyClicks(senha, QStringLiteral("vendiro"));
    EXPECT_EQ(nome->text(), QStringLiteral("MASTER"));
    EXPECT_TRUE(senha->hasFocus());
    EXPECT_FALSE(opening.finished());

    // Enter waits for the databases; the timer letting the opening go runs on
    // the window's thread meanwhile, so that thread is not held by the wait.
    bool letGoByTheWindowThread = false;
    QTimer::singleShot(30, &form, [&] {
        letGoByTheWindowThread = !opening.finished();
        held.unlock();
    });
    QTest::keyClick(senha, Qt::Key_Return);

    EXPECT_TRUE(letGoByTheWindowThread);
    EXPECT_TRUE(opening.finished());
    EXPECT_TRUE(opening.succeeded()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.found(), QStringLiteral("S"));
    EXPECT_EQ(form.userName(), QStringLiteral("MASTER"));
    EXPECT_FALSE(form.terminateRequested());
}

TEST_F(SignInWhileOpening, ADatabaseThatCannotBeOpenedIsReportedAsBeforeAndEndsTheSignIn)
{
    const QString mainPath = apppaths::mainDatabasePath();
    QDir().mkpath(QFileInfo(mainPath).absolutePath());
    {
        QFile garbage(mainPath);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a database");
    }

    DatabaseOpening opening(logon, base(), InstallationSettings{});
    opening.start();
    TFormProtecao form(logon.Conecta, nullptr, &opening);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening.finished(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));

    EXPECT_FALSE(opening.succeeded());
    EXPECT_TRUE(form.terminateRequested());
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados %1. O arquivo não foi alterado.").arg(mainPath)))
        << errors.front().toStdString();
    EXPECT_TRUE(reportedOnWindowThread);
    QFile kept(mainPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a database"));
}

int mainWindowsBuilt()
{
    int built = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        built += qobject_cast<QMainWindow*>(w) != nullptr;
    return built;
}

// The sign-in is the program's first window: nothing of the main window is
// built while it is up, and it wears the store's colours once the databases
// open, as it did under the main window. A sign-in builds the main window
// (after the windows' registrations it reads); leaving builds nothing.
TEST_F(SignInWhileOpening, TheSignInShowsBeforeTheMainWindowIsBuiltAndOnlyASignInBuildsIt)
{
    const QColor storeBackground(0, 128, 0);
    const struct {
        const char* what;
        bool signsIn;
        bool storeColoured; // a start before this one gave the store its colours
    } cases[] = {{"a first start, signed in", true, false},
                 {"a second start, left with Sair", false, true},
                 {"a third start, signed in", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLogon start;
        start.onError = [this](const QString& m) { errors << m; };
        DatabaseOpening opening(start, base(), InstallationSettings{});
        opening.start();
        HouseTheme style;
        const WindowContext ctx{start.Conecta, start.ConLocal, start.session, style};
        bool registered = false;
        int builtWhileSigningIn = -1;
        bool registeredWhileSigningIn = true;
        QColor signInBackground;
        testing_support::ModalWatcher watcher;
        watcher.handle(QStringLiteral("FormProtecao"), [&](QWidget* form) {
            builtWhileSigningIn = mainWindowsBuilt();
            registeredWhileSigningIn = registered;
            ASSERT_TRUE(QTest::qWaitFor([&] { return opening.finished(); }, 60000));
            QCoreApplication::processEvents();
            auto* panel = form->findChild<QWidget*>(QStringLiteral("PanelAcesso"));
            signInBackground = form->grab().toImage().pixelColor(panel->mapTo(form, QPoint(panel->width() / 2, 2)));
            if (c.signsIn) {
                QLineEdit* nome = field(*form, "EditNome");
                QLineEdit* senha = field(*form, "EditSenha");
                nome->setFocus();
                QTest::keyClicks(nome, QStringLiteral("master"));
                QTest::keyClick(nome, Qt::Key_Return);
                QTest::keyClicks(senha, QStringLiteral("vendiro"));
                QTest::keyClick(senha, Qt::Key_Return);
            } else {
                form->findChild<QPushButton*>(QStringLiteral("BtSair"))->click();
            }
        });

        const std::unique_ptr<TFormPrincipal> principal =
            signInThenBuildMainWindow(ctx, &opening, [&] { registered = true; });

        EXPECT_EQ(builtWhileSigningIn, 0);
        EXPECT_FALSE(registeredWhileSigningIn);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(principal != nullptr, c.signsIn);
        EXPECT_EQ(registered, c.signsIn);
        EXPECT_EQ(mainWindowsBuilt(), c.signsIn ? 1 : 0);
        if (c.signsIn) {
            ASSERT_TRUE(principal);
            EXPECT_EQ(start.session.user, QStringLiteral("MASTER"));
            EXPECT_EQ(principal->windowTitle(), QStringLiteral(": Vendiro 26 : Terminal de N. 01"));
            EXPECT_EQ(principal->ribbon()->tabText(principal->ribbon()->currentIndex()), QStringLiteral("Cadastros"));
        }
        EXPECT_EQ(signInBackground, c.storeColoured ? storeBackground : HouseColours::defaults().background);
        // The next start finds this store in its own colours.
        ASSERT_TRUE(opening.succeeded());
        start.Conecta.execute(QStringLiteral("update EMPRESA set CORBORDA = '255', CORFUNDO = :C, CORTITULO = "
                                             "'16711680', CORMENU = '2'"),
                              {{QStringLiteral("C"), windowsColorText(storeBackground)}});
        start.LogonClose();
    }
}

} // namespace

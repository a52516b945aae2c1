/*
 * Tests the small window shown while a report is being made, and RunWithWaitWindow, which shows it
 * while work runs on another thread. At most one such window exists in the process: the first
 * ShowWaitWindow makes it, later calls leave it alone, and HideWaitWindow removes it.
 * RunWithWaitWindow gives the work its own connection, passes its result or error back to the
 * caller, and removes the window only if it put it up itself.
 */
#include "kit/UnitAguardeRelatorio.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

// Counts by object name among the visible top-level windows, so a window left over would show even
// if CurrentWaitWindow() no longer knew of it.
int waitWindowsShown()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Vendirex26_JanelaAguarde") && w->isVisible())
            ++n;
    return n;
}

class WaitWindow : public ::testing::Test {
protected:
    // The window is shared by the whole process; hiding it here also covers a test that stopped at
    // a failed ASSERT and would pass it on to the next.
    ~WaitWindow() override { HideWaitWindow(); }
};

TEST_F(WaitWindow, ASecondShowKeepsTheFirstWindowAndOneHideRemovesIt)
{
    // The result tells the caller whether this call put the window up, and so whether it is the
    // one to hide it.
    EXPECT_TRUE(ShowWaitWindow(QStringLiteral("Gerando o relatório de saídas...")));
    EXPECT_FALSE(ShowWaitWindow(QStringLiteral("Outro relatório")));
    EXPECT_EQ(waitWindowsShown(), 1);
    ASSERT_NE(CurrentWaitWindow(), nullptr);
    EXPECT_EQ(CurrentWaitWindow()->message(), QStringLiteral("Gerando o relatório de saídas..."));
    EXPECT_EQ(CurrentWaitWindow()->size(), QSize(410, 156));
    HideWaitWindow();
    EXPECT_EQ(waitWindowsShown(), 0);
    EXPECT_EQ(CurrentWaitWindow(), nullptr);
    HideWaitWindow(); // nothing shown: nothing happens
    EXPECT_EQ(CurrentWaitWindow(), nullptr);
}

TEST_F(WaitWindow, TheHighlightWalksRowByRowAndWrapsAfterNineSteps)
{
    ShowWaitWindow(QStringLiteral("x"));
    TJanelaAguarde* w = CurrentWaitWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->position(), 0);
    // Nine positions, 0 to 8: ten steps from 0 pass the end once and stop at 1. No event loop runs
    // in between, so a timer can't add steps.
    for (int i = 0; i < 10; ++i)
        w->advance();
    EXPECT_EQ(w->position(), 1);
}

TEST_F(WaitWindow, CentredOnTheActiveWindowWhichKeepsTheFocus)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    // The odd size leaves halves to round: if the frame adds nothing, the offsets are (801 - 410)
    // / 2 = 195 and (601 - 156) / 2 = 222, rounded down.
    form.setGeometry(100, 120, 801, 601);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    const QRect owner = form.frameGeometry();

    ShowWaitWindow(QStringLiteral("Gerando..."));
    // Lets pending window events take effect first, so a window that took the focus would be
    // noticed below.
    QCoreApplication::processEvents();
    TJanelaAguarde* w = CurrentWaitWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), QPoint(owner.left() + (owner.width() - 410) / 2, owner.top() + (owner.height() - 156) / 2));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(WaitWindow, WithNoActiveWindowCentredOnTheDesktopWorkArea)
{
    // Windows left by other tests could still be active. Hiding them changes the active window
    // only after events are handled, hence the retrying check.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    ShowWaitWindow(QStringLiteral("Gerando..."));
    // The available area leaves out task bars and docks, and need not begin at 0, 0.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_NE(CurrentWaitWindow(), nullptr);
    EXPECT_EQ(CurrentWaitWindow()->pos(),
              QPoint(desk.left() + (desk.width() - 410) / 2, desk.top() + (desk.height() - 156) / 2));
}

class LongQuery : public StoreTest {
protected:
    fb::Connection& db = main;
};

TEST_F(LongQuery, RunsOnAWorkerWithItsOwnConnectionWhileTheWindowAnimates)
{
    db.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 12, 'BEBIDAS')"));
    // Opened beforehand, so that the last check can show the run left the caller's connection
    // open.
    db.connect();
    // Atomic because the window's thread raises it while the worker reads it.
    std::atomic<int> steps{0};
    QThread* worker = nullptr;
    const fb::Connection* used = nullptr;
    bool shownDuringWork = false;

    const QString name = RunWithWaitWindow(QStringLiteral("Gerando o relatório..."), db.settings(), [&](fb::Connection& c) {
        worker = QThread::currentThread();
        used = &c;
        // Waits (at most a few seconds) for the window to move on while this thread is busy.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                // Runs on the application's thread, where the window lives. The blocking call can
                // return only if that thread keeps handling events during the work; were the work
                // run there itself, the two would wait for each other forever.
                if (TJanelaAguarde* w = CurrentWaitWindow()) {
                    shownDuringWork = true;
                    QObject::connect(w, &TJanelaAguarde::advanced, [&](int) { ++steps; });
                }
            },
            Qt::BlockingQueuedConnection);
        // The limit makes a window that never moves fail the check on steps instead of hanging the
        // test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (steps < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return c.queryFirst(QStringLiteral("SELECT NOME FROM TIPOS WHERE CODIGO = 12"))->at(0).toString();
    });

    EXPECT_EQ(name, QStringLiteral("BEBIDAS"));
    EXPECT_NE(worker, QThread::currentThread());
    // A different object from the caller's, so the two threads never share one connection.
    EXPECT_NE(used, &db);
    EXPECT_TRUE(shownDuringWork);
    EXPECT_GE(steps.load(), 2);
    EXPECT_EQ(CurrentWaitWindow(), nullptr);
    EXPECT_TRUE(db.isConnected());
}

TEST_F(LongQuery, AnErrorOfTheWorkReachesTheCallerAfterTheWindowIsGone)
{
    // The error arises on the worker for a table that does not exist, and must come out of the
    // call on this thread with its type kept.
    EXPECT_THROW(RunWithWaitWindow(QStringLiteral("x"), db.settings(),
                                   [](fb::Connection& c) { c.query(QStringLiteral("SELECT * FROM NAO_EXISTE")); }),
                 fb::Error);
    EXPECT_EQ(CurrentWaitWindow(), nullptr);
    EXPECT_EQ(waitWindowsShown(), 0);
}

TEST_F(LongQuery, AWindowAlreadyShownStaysForItsOwner)
{
    ShowWaitWindow(QStringLiteral("primeiro"));
    // This run finds a window already up, so it neither changes its message nor hides it when
    // done.
    RunWithWaitWindow(QStringLiteral("segundo"), db.settings(), [](fb::Connection&) {});
    ASSERT_NE(CurrentWaitWindow(), nullptr);
    EXPECT_EQ(CurrentWaitWindow()->message(), QStringLiteral("primeiro"));
    // Whoever showed the window hides it; LongQuery, unlike WaitWindow, adds no destructor that
    // would.
    HideWaitWindow();
}

} // namespace

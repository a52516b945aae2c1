// "Dup clientes com produtos" by keyboard only: a seller in letters refused,
// the type narrowed to form 04 by typing, the listing in the viewer saved and
// read: the titles of form 04 with their sale's products, no other form's.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

// Seeds two titles, drives the listing window and its viewer by key presses, then judges the
// result from the saved file and from the database. The rows go in before the program starts,
// through a connection that closes with its block. The patterns below are handed to keyboardIn(),
// so keys go out only once the expected window has the keyboard. The closing query runs after
// leaveFrom() has seen the program end.
const QString kListing = QStringLiteral("^Listagem Produtos por Clientes");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");
const QString kSave = QStringLiteral("^Salvar como");

TEST_P(DesktopJourney, TheReceivablesWithTheirProductsAreListedByKeyboardOnly)
{
    prepareStore();
    const QDate today = QDate::currentDate();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The two titles share customer, dates, value and seller, so what can part them in the
        // listing is the number, 04 or 05, and the invoice.
        const auto title = [&](int id, const char* duplicata, qint64 nfiscal) {
            seedReceivable(main, {.id = id, .title = QString::fromLatin1(duplicata), .customer = 7,
                                  .name = QStringLiteral("JOAQUINA DAS DORES"), .issued = today.addDays(-2),
                                  .due = today.addDays(28), .value = money("45"), .invoice = nfiscal, .seller = 1,
                                  .cashRegister = 3, .terminal = 1});
        };
        title(1, "04.000000001", 3001);
        title(2, "05.000000002", 3002);
        // Invoice 3001 ties this sale to title 1: 3 pieces at 15 make its 45. The 000123 looked
        // for in the file comes from here; invoice 3002 gets no ledger row.
        seedLedger(main, {.code = QStringLiteral("000123"), .date = today.addDays(-2), .out = money("3"),
                          .price = money("15"), .cashRegister = 3, .terminal = 1, .invoice = 3001});
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openFromTabs("C. Receber", "Dup clientes com produtos", kListing));
    picture("a5-dup-produtos");

    step("a seller in letters: told, back in the seller");
    ASSERT_TRUE(press("alt+v ctrl+a"));
    ASSERT_TRUE(type("x"));
    // From the seller, three Tabs reach the type and the fourth the button that space presses, the
    // same road as in the next step.
    ASSERT_TRUE(press("Tab Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("a6-dup-produtos-vendedor");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kListing));

    step("seller 0, type 04 typed, GERAR RELATÓRIO: the viewer");
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("0"));
    ASSERT_TRUE(press("Tab Tab Tab ctrl+a"));
    ASSERT_TRUE(type("04"));
    picture("a7-dup-produtos-tipo");
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("a8-dup-produtos-listagem");

    step("the viewer's Salvar, the file read; Esc back, Esc leaves");
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSave));
    const QString path = QDir(m_base).filePath(QStringLiteral("dup-produtos.doc"));
    ASSERT_TRUE(type(path.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    QFile file(path);
    // The file can exist before its content is complete, hence the further 200 ms once it appears
    // or the 5 seconds run out.
    for (QDeadlineTimer wait(5000); !file.exists() && !wait.hasExpired();)
        QThread::msleep(100);
    QThread::msleep(200);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("04.000000001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("000123"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("05.000000002"))) << text.toStdString();
    ASSERT_TRUE(keyboardIn(kViewer));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kListing));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Dup clientes com produtos"));

    // A listing writes nothing.
    fb::Connection main(settingsFor(mainDatabase()));
    // Both seeded titles must still be open.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NULL"))->at(0).toInt(), 2);
}

} // namespace
} // namespace desktop

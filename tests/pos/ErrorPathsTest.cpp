/*
 * Puts eight windows in front of two databases that hold no tables and checks how each reports the
 * statement that fails. The fixture creates the databases, the session and the context; a table
 * then pairs each window with a function that provokes the failure and the sentence expected.
 * Constructing the window is enough for seven of them, while the last needs two fields filled and
 * a click. A watcher collects the messages, so they are checked after the window itself is gone.
 */
#include "kit/HouseColours.h"
#include "kit/WindowContext.h"
#include "pos/UnitCancel.h"
#include "pos/UnitDesp.h"
#include "pos/UnitExcMovCai.h"
#include "pos/UnitFecha.h"
#include "pos/UnitLimSangria.h"
#include "pos/UnitListAber.h"
#include "pos/UnitListSang.h"
#include "pos/UnitSangria.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace testing_support;

namespace {

// Databases without a single table: every statement a window runs fails in
// the engine, as on a damaged or unreachable store.
class ErrorPaths : public ::testing::Test {
protected:
    ErrorPaths()
        : main(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("main.fdb"))))),
          local(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("local.fdb")))))
    {
    }

    // Must stay ahead of the connections: members are initialised in declaration order, and both
    // connections take their file path from it. It is also destroyed after them.
    TempDir dir;
    fb::Connection main;
    fb::Connection local;
    Session session; // terminal 1
    HouseTheme style;
    // The listing windows read through the context, as the ribbon opens them.
    WindowContext context{main, local, session, style};
};

// Each window tells what did not happen, then the engine's own text, in the
// house message window.
TEST_F(ErrorPaths, AFailingStatementIsShownInTheHouseWindow)
{
    const struct {
        const char* window;
        // Windows that take a context ignore these parameters and reach the same two connections
        // through the fixture.
        std::function<void(fb::Connection& main, fb::Connection& local)> run;
        const char* sentence;
    } cases[] = {
        {"TFormLimSangria", [](fb::Connection& m, fb::Connection&) { TFormLimSangria form(m); },
         "Nao foi possivel ler o limite para sangria."},
        {"TFormDesp", [this](fb::Connection& m, fb::Connection& l) { TFormDesp form(m, l, session); },
         "Nao foi possivel ler o caixa aberto."},
        {"TFormSangria", [this](fb::Connection& m, fb::Connection& l) { TFormSangria form(m, l, session); },
         "Nao foi possivel ler o caixa aberto."},
        {"TFormFecha", [this](fb::Connection& m, fb::Connection& l) { TFormFecha form(m, l, session); },
         "Não foi possível sugerir o último caixa."},
        {"TFormCancel", [this](fb::Connection& m, fb::Connection&) { TFormCancel form(m, session, QStringLiteral("GERENTE")); },
         "Nao foi possivel listar as vendas."},
        {"TFormListAber", [this](fb::Connection&, fb::Connection&) { TFormListAber form(context); },
         "Nao foi possivel ler os caixas abertos."},
        {"TFormListSang", [this](fb::Connection&, fb::Connection&) { TFormListSang form(context); },
         "Nao foi possivel ler os caixas das sangrias."},
        {"TFormExcMovCai",
         [this](fb::Connection& m, fb::Connection& l) {
             // The deletion is started by the confirm button, so register and terminal are filled
             // in first.
             TFormExcMovCai form(m, l, session);
             child<QLineEdit>(form, "EditCaixa")->setText(QStringLiteral("3"));
             child<QLineEdit>(form, "EditTerminal")->setText(QStringLiteral("1"));
             child<QPushButton>(form, "BtConfirmar")->click();
         },
         "Nao foi possivel excluir o movimento do caixa.\nNada foi excluido."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // A new watcher for each case keeps one window's messages out of the next check.
        ModalWatcher watcher(QStringLiteral("SIM"));
        c.run(main, local);
        // The final line break is part of the match, so a message that ends with the sentence and
        // gives no reason fails.
        const QString expected = QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.sentence) + u'\n';
        const QStringList shown = watcher.messages().filter(expected);
        // Stops the test here, because first() below needs a non-empty list.
        ASSERT_FALSE(shown.isEmpty()) << watcher.messages().join(u'|').toStdString();
        // The engine's reason follows the sentence.
        EXPECT_TRUE(shown.first().contains(QStringLiteral("Table unknown"), Qt::CaseInsensitive))
            << shown.first().toStdString();
        for (const QString& name : watcher.windowNames())
            EXPECT_EQ(name, QStringLiteral("FormMensagem"));
    }
}

} // namespace

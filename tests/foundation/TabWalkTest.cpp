// Every window of the program, walked with Tab alone: a keyboard user must
// reach each button, check box and page, see where the focus is, and never be
// caught. A new window is walked here as soon as it is registered.

#include "app/SubsystemWindows.h"
#include "foundation/Session.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitVisao.h"
#include "foundation/uMensInput.h"
#include "foundation/WindowRegistry.h"
#include "pos/UnitFatura.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TabWalk.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {

class TabWalk : public StoreTest {
protected:
    TabWalk()
    {
        windowregistry::clear();
        registerFoundationWindows();
        registerSubsystemWindows();
        session.user = QStringLiteral("MASTER");
        session.master = QStringLiteral("S");
        session.permissions = ~0;
        // The store's own seller, so leaving the seller field asks nothing.
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        // Every window the openers show on the way is walked, then closed.
        watcher.handleOthers([this](QWidget* window) { walkAndClose(window); });
    }
    ~TabWalk() override { windowregistry::clear(); }

    void walkAndClose(QWidget* window)
    {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window)) {
            const QString name = window->objectName() + QStringLiteral(" \"") + window->windowTitle() + u'"';
            const TabWalkFindings f = walkWithTab(window);
            if (!f.passed())
                failures << QStringLiteral("%1 (opened by %2):\n%3").arg(name, m_opening, f.describe());
            walked << name;
        } else {
            failures << QStringLiteral("%1 (opened by %2) never became active").arg(window->objectName(), m_opening);
        }
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

    QString m_opening;
    QStringList walked;
    QStringList failures;
};

TEST_F(TabWalk, EveryRegisteredWindowIsWalkedWhole)
{
    const QStringList names = windowregistry::names();
    ASSERT_GT(names.size(), 10) << "the program's windows were not registered";
    const SupervisorConfirmation supervisor{QStringLiteral("MASTER"), true, ~0};
    for (const QString& name : names) {
        m_opening = name;
        const int before = walked.size();
        EXPECT_TRUE(windowregistry::open(name, context, nullptr, &supervisor)) << name.toStdString();
        EXPECT_GT(walked.size(), before) << name.toStdString() << " showed no window";
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n\n")).toStdString();
}

// Windows that only the billing screen opens, on its own keys: the two closes
// of a sale and the searches of its customer and payment form.
TEST_F(TabWalk, TheWindowsTheBillingScreenOpensAreWalkedWhole)
{
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1"));
    customer({.id = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
    TFormFatura form(context);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    PedidoLine line;
    line.ID = 1;
    line.Linha = 1;
    line.Codigo = QStringLiteral("000001");
    line.Nome = QStringLiteral("PRODUTO 1");
    line.Quantidade = money("1");
    line.Valor = money("5,00");
    currentSale.append(line);
    auto* customerField = form.findChild<QLineEdit*>(QStringLiteral("Cliente"));
    customerField->setText(QStringLiteral("7"));

    const struct {
        const char* opening;
        const char* field;
        Qt::Key key;
        const char* window; // the window the key must have shown
    } keys[] = {
        {"F3 in the code field", "Edit1", Qt::Key_F3, "FormVenRapida"},
        {"F11 in the code field", "Edit1", Qt::Key_F11, "FormFecVenPraz"},
        {"F6 in the customer field", "Cliente", Qt::Key_F6, ""},
        {"F8 in the payment form field", "fpagto", Qt::Key_F8, ""},
    };
    for (const auto& k : keys) {
        m_opening = QString::fromLatin1(k.opening);
        const int before = walked.size();
        auto* field = form.findChild<QLineEdit*>(QString::fromLatin1(k.field));
        ASSERT_NE(field, nullptr) << k.field;
        field->setFocus();
        QTest::keyClick(field, k.key);
        EXPECT_GT(walked.size(), before) << k.opening << " showed no window";
        if (*k.window) {
            EXPECT_FALSE(walked.filter(QString::fromLatin1(k.window)).isEmpty()) << k.opening;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n\n")).toStdString();
}

TEST_F(TabWalk, TheMainWindowAndTheViewerAreWalkedWhole)
{
    TFormPrincipal main(context);
    main.resize(1024, 768);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    TabWalkFindings f = walkWithTab(&main);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();

    TFormMensInput input(QStringLiteral("Sangria"), QStringLiteral("Valor"), QStringLiteral("0,00"));
    watcher.ignore(&input);
    input.show();
    input.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&input));
    f = walkWithTab(&input);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();
    input.hide();

    TFormVisao viewer;
    viewer.setLines({QStringLiteral("MOVIMENTO DO CAIXA"), QStringLiteral("Atendimentos")});
    watcher.ignore(&viewer);
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    f = walkWithTab(&viewer);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();
}

// The walk itself: each fault it must catch, on a small window of its own.
struct FaultCase {
    const char* name;
    std::function<void(QWidget* window)> build;
    const char* expectedFinding; // "unreached", "unmarked" or "trap"; nullptr: passes
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TabWalkFaults : public StoreTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TabWalkFaults, TheWalkFindsWhatAKeyboardUserMeets)
{
    QDialog window;
    auto* row = new QHBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    row->addWidget(field);
    GetParam().build(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    row->addWidget(ok);
    watcher.ignore(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    const TabWalkFindings f = walkWithTab(&window);
    const QString expected = QString::fromLatin1(GetParam().expectedFinding ? GetParam().expectedFinding : "");
    if (expected.isEmpty()) {
        EXPECT_TRUE(f.passed()) << f.describe().toStdString();
        return;
    }
    // A trap also leaves what lies past it unreached; any other fault is no trap.
    EXPECT_EQ(!f.traps.isEmpty(), expected == QLatin1String("trap")) << f.describe().toStdString();
    if (expected == QLatin1String("unreached")) {
        EXPECT_FALSE(f.unreached.isEmpty()) << f.describe().toStdString();
    }
    EXPECT_EQ(!f.unmarked.isEmpty(), expected == QLatin1String("unmarked")) << f.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TabWalkFaults,
    ::testing::Values(
        FaultCase{"HouseControlsPass",
                  [](QWidget* w) {
                      w->layout()->addWidget(new QCheckBox(QStringLiteral("Carnê"), w));
                      auto* grid = new QTableWidget(3, 3, w);
                      w->layout()->addWidget(grid);
                      w->layout()->addWidget(new QToolButton(w));
                  },
                  nullptr},
        FaultCase{"AButtonWithoutFocus",
                  [](QWidget* w) {
                      auto* b = new QPushButton(QStringLiteral("Reimprimir"), w);
                      b->setFocusPolicy(Qt::NoFocus);
                      w->layout()->addWidget(b);
                  },
                  "unreached"},
        FaultCase{"AFocusWithoutAMark",
                  [](QWidget* w) {
                      // Its own sheet hides the house's yellow border.
                      auto* b = new QPushButton(QStringLiteral("Sangria"), w);
                      b->setStyleSheet(QStringLiteral("QPushButton:focus { border: 1px solid #1F4E79; outline: none; }"));
                      w->layout()->addWidget(b);
                  },
                  "unmarked"},
        FaultCase{"AGridThatKeepsTab",
                  [](QWidget* w) {
                      auto* grid = new QTableWidget(3, 3, w);
                      w->layout()->addWidget(grid);
                      // Set after the house has polished it, as a window choosing otherwise would.
                      grid->ensurePolished();
                      grid->setTabKeyNavigation(true);
                      grid->setCurrentCell(0, 0);
                  },
                  "trap"},
        FaultCase{"ATextThatTakesTab",
                  [](QWidget* w) { w->layout()->addWidget(new QPlainTextEdit(w)); },
                  "trap"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace

// Every window of the program, walked with Tab alone: a keyboard user must
// reach each button, check box and page, see where the focus is, and never be
// caught, not even by a value a field refuses; one Alt letter reaches one
// control; grids are walked by the arrows and pages turned by Ctrl+Tab; and
// every question that deletes or discards opens on "NÃO". A new window is
// walked here as soon as it is registered.

#include "app/SubsystemWindows.h"
#include "foundation/HouseDialog.h"
#include "foundation/RegisterWindow.h"
#include "foundation/Session.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitVisao.h"
#include "foundation/uMensInput.h"
#include "foundation/WindowRegistry.h"
#include "pos/UnitFatura.h"
#include "support/Money.h"
#include "support/Seeds.h"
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
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <QToolButton>

using namespace testing_support;

namespace {

// Faults the walk finds in windows whose fixing is left to their own part of
// the program: the window's objectName and the start of the finding. Each
// line goes when its window is mended.
const QList<QPair<QString, QString>> kKnownFaults = {};

void acceptKnown(const QString& window, TabWalkFindings& f)
{
    for (QStringList* list : {&f.sharedLetters, &f.refusedTraps, &f.stillGrids, &f.unturnedPages})
        list->removeIf([&](const QString& finding) {
            for (const auto& [name, start] : kKnownFaults)
                if (name == window && finding.startsWith(start))
                    return true;
            return false;
        });
}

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
        // A row under code 7 in the registers on the kit, for their delete and discard questions.
        customer({.id = 7, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME")});
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (7, 7, 'FRIOS')"));
        main.execute(QStringLiteral("INSERT INTO CONTA (ID, CONTA, NOME) VALUES (7, 7, 'CAIXA LOJA')"));
        main.execute(QStringLiteral("INSERT INTO DESPESA (ID, CODIGO, NOME) VALUES (7, 7, 'ALUGUEL')"));
        // Every window the openers show on the way is walked, then closed.
        watcher.handleOthers([this](QWidget* window) { walkAndClose(window); });
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* message) {
            checkSafeAnswer(message);
            walkAndClose(message);
        });
    }
    ~TabWalk() override { windowregistry::clear(); }

    // A question that deletes or discards: a reflex Enter must answer "NÃO".
    void checkSafeAnswer(QWidget* message)
    {
        auto* second = message->findChild<QPushButton*>(QStringLiteral("secondButton"));
        if (!second || !second->isVisible())
            return;
        static const QRegularExpression losing(QStringLiteral("xclu|descart|perder|apagar|remover|limpar"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString text;
        for (const QLabel* l : message->findChildren<QLabel*>())
            text += l->text() + u' ';
        ++questionsSeen;
        if (!text.contains(losing))
            return;
        ++losingQuestionsSeen;
        if (message->focusWidget() != second)
            failures << QStringLiteral("\"%1\" (opened by %2) opens on %3, not on \"NÃO\"")
                            .arg(text.simplified(), m_opening, describeWidget(message->focusWidget()));
    }

    // The questions a window asks before it deletes or discards, with what it
    // shows when opened: each delete button pressed, then something typed into
    // its fields and Esc. The questions are checked as they come.
    void provokeQuestions(QDialog* dialog)
    {
        if (!qobject_cast<HouseDialog*>(dialog))
            return;
        static const QRegularExpression deletes(QStringLiteral("xclu|apagar|remover"),
                                                QRegularExpression::CaseInsensitiveOption);
        // A register on the kit shows its row 7 first.
        auto* registerWindow = qobject_cast<RegisterWindow*>(dialog);
        QLineEdit* codeBox = nullptr;
        if (registerWindow)
            for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                if (!codeBox && e->isVisible() && e->isEnabled())
                    codeBox = e;
        if (codeBox) {
            codeBox->setFocus(Qt::OtherFocusReason);
            codeBox->selectAll();
            QTest::keyClicks(codeBox, QStringLiteral("7"));
            QTest::keyClick(codeBox, Qt::Key_Return);
            QTest::qWait(10);
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (dialog->isVisible() && b->window() == dialog && b->isVisible() && b->isEnabled()
                && b->text().contains(deletes))
                b->click();
        QLineEdit* last = nullptr;
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (!dialog->isVisible() || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()
                || edit->window() != dialog)
                continue;
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("7"));
            last = edit;
        }
        // With changes, another code asks before discarding them.
        if (codeBox && dialog->isVisible()) {
            codeBox->setFocus(Qt::OtherFocusReason);
            codeBox->selectAll();
            QTest::keyClicks(codeBox, QStringLiteral("8"));
            QTest::keyClick(codeBox, Qt::Key_Return);
            QTest::qWait(10);
            last = codeBox;
        }
        if (last && dialog->isVisible() && QApplication::focusWidget() == last)
            QTest::keyClick(last, Qt::Key_Escape);
    }

    void walkAndClose(QWidget* window)
    {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window)) {
            const QString name = window->objectName() + QStringLiteral(" \"") + window->windowTitle() + u'"';
            TabWalkFindings f = walkWithTab(window, true);
            acceptKnown(window->objectName(), f);
            if (!f.passed())
                failures << QStringLiteral("%1 (opened by %2):\n%3").arg(name, m_opening, f.describe());
            if (window->isVisible())
                if (const QStringList radios = radioGroupFaults(window); !radios.isEmpty())
                    failures << QStringLiteral("%1 (opened by %2):\n%3").arg(name, m_opening, radios.join(u'\n'));
            walked << name;
        } else {
            failures << QStringLiteral("%1 (opened by %2) never became active").arg(window->objectName(), m_opening);
        }
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            provokeQuestions(dialog);
            // Closed whatever the window asks now.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        } else {
            window->close();
        }
    }

    QString m_opening;
    int questionsSeen = 0;
    int losingQuestionsSeen = 0;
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
    EXPECT_GT(losingQuestionsSeen, 0) << "the delete and discard questions were provoked";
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
    TabWalkFindings f = walkWithTab(&main, true);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();

    TFormMensInput input(QStringLiteral("Sangria"), QStringLiteral("Valor"), QStringLiteral("0,00"));
    watcher.ignore(&input);
    input.show();
    input.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&input));
    f = walkWithTab(&input, true);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();
    input.hide();

    TFormVisao viewer;
    viewer.setLines({QStringLiteral("MOVIMENTO DO CAIXA"), QStringLiteral("Atendimentos")});
    watcher.ignore(&viewer);
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    f = walkWithTab(&viewer, true);
    EXPECT_TRUE(f.passed()) << f.describe().toStdString();
}

// The walk itself: each fault it must catch, on a small window of its own.
struct FaultCase {
    const char* name;
    std::function<void(QWidget* window)> build;
    const char* expectedFinding; // "unreached", "unmarked", "trap", "letter", "refused", "grid"; nullptr: passes
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// A grid that swallows the arrow keys.
class ArrowsEaten : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == QEvent::KeyPress
               && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Up);
    }
};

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
    const TabWalkFindings f = walkWithTab(&window, true);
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
    EXPECT_EQ(!f.sharedLetters.isEmpty(), expected == QLatin1String("letter")) << f.describe().toStdString();
    EXPECT_EQ(!f.refusedTraps.isEmpty(), expected == QLatin1String("refused")) << f.describe().toStdString();
    EXPECT_EQ(!f.stillGrids.isEmpty(), expected == QLatin1String("grid")) << f.describe().toStdString();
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
        FaultCase{"TwoButtonsOnOneAltLetter",
                  [](QWidget* w) {
                      w->layout()->addWidget(new QPushButton(QStringLiteral("&Sim"), w));
                      w->layout()->addWidget(new QPushButton(QStringLiteral("&Sair"), w));
                  },
                  "letter"},
        FaultCase{"AFieldThatHoldsTheFocusWhileItRefusesItsValue",
                  [](QWidget* w) {
                      auto* amount = new QLineEdit(w);
                      w->layout()->addWidget(amount);
                      QObject::connect(amount, &QLineEdit::editingFinished, amount, [amount] {
                          bool number = false;
                          amount->text().toInt(&number);
                          if (!number && !amount->text().isEmpty())
                              QTimer::singleShot(0, amount, [amount] { amount->setFocus(); });
                      });
                  },
                  "refused"},
        FaultCase{"AGridWhoseRowsTheArrowsDoNotMove",
                  [](QWidget* w) {
                      auto* grid = new QTableWidget(3, 3, w);
                      w->layout()->addWidget(grid);
                      grid->installEventFilter(new ArrowsEaten(grid));
                  },
                  "grid"},
        FaultCase{"ATextThatTakesTab",
                  [](QWidget* w) { w->layout()->addWidget(new QPlainTextEdit(w)); },
                  "trap"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace

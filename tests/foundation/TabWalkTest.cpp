// Every window of the program, walked with Tab alone: a keyboard user must
// reach each button, check box and page, see where the focus is, and never be
// caught, not even by a value a field refuses; one Alt letter reaches one
// control; grids are walked by the arrows and pages turned by Ctrl+Tab; and
// every question that deletes or discards opens on "NÃO". A new window is
// walked here as soon as it is registered.

#include "app/SubsystemWindows.h"
#include "foundation/UnitPrincipal.h"
#include "kit/FieldRules.h"
#include "kit/HouseDialog.h"
#include "kit/RegisterWindow.h"
#include "kit/UnitVisao.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensInput.h"
#include "kit/uMensagem.h"
#include "pos/UnitFatura.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/Seeds.h"
#include "support/StoreTest.h"
#include "support/TabWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDateEdit>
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
#include <QVBoxLayout>
#include <QPointer>
#include <QAbstractButton>

#include <optional>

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

// Every window of the program, registered as the ribbon has them, over a
// store holding a few rows to find.
class RegisteredWindows : public StoreTest {
protected:
    RegisteredWindows()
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
    }
    ~RegisteredWindows() override { windowregistry::clear(); }

    // Opens every registered window in turn, as the ribbon does; `windowsMet`
    // tells how many windows the handlers have met so far, and each opening
    // must have met one.
    void openEveryWindow(QString& opening, const std::function<int()>& windowsMet)
    {
        const QStringList names = windowregistry::names();
        ASSERT_GT(names.size(), 10) << "the program's windows were not registered";
        const SupervisorConfirmation supervisor{QStringLiteral("MASTER"), true, ~0};
        for (const QString& name : names) {
            opening = name;
            const int before = windowsMet();
            EXPECT_TRUE(windowregistry::open(name, context, nullptr, &supervisor)) << name.toStdString();
            EXPECT_GT(windowsMet(), before) << name.toStdString() << " showed no window";
        }
    }
};

class TabWalk : public RegisteredWindows {
protected:
    TabWalk()
    {
        // Every window the openers show on the way is walked, then closed.
        watcher.handleOthers([this](QWidget* window) { walkAndClose(window); });
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* message) {
            checkSafeAnswer(message);
            walkAndClose(message);
        });
    }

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
    openEveryWindow(m_opening, [this] { return int(walked.size()); });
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
    form.sale().append(line);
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

// A clerk in a hurry: every field of a window typed at in Tab order, then
// Enter in the last one and, where that only moved the focus to a button,
// Enter again. The row typed must survive unless the window asked something
// or wrote it to the store: a window that closes without accepting, or
// empties what was typed, has thrown the row away with a key.
class TabWalkEnterSweep : public RegisteredWindows {
protected:
    TabWalkEnterSweep()
    {
        watcher.handleOthers([this](QWidget* window) { shown(window); });
    }

    void shown(QWidget* window)
    {
        if (m_sweeping) {
            // Opened by the sweep's keys. While the row is typed, a question
            // that starts it ("Deseja cadastrá-lo?") is answered yes; after
            // Enter, whatever shows is told or asked, and answered safely.
            if (m_entering) {
                m_asked << describeWindow(window);
                closeSafely(window);
            } else {
                startTheRow(window);
            }
            return;
        }
        ++m_met;
        m_sweeping = true;
        sweep(window);
        m_sweeping = false;
        closeSafely(window);
    }

    static QString describeWindow(QWidget* window)
    {
        QString text;
        for (const QLabel* l : window->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                text += l->text() + u' ';
        return QStringLiteral("%1 \"%2\"").arg(window->objectName(), text.simplified().left(80));
    }

    // A question answered "NÃO"; any other window closed without accepting.
    static void closeSafely(QWidget* window)
    {
        if (!window->isVisible())
            return;
        auto* second = window->findChild<QPushButton*>(QStringLiteral("secondButton"));
        if (window->objectName() == QLatin1String("FormMensagem") && second && second->isVisible())
            second->click();
        else if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->done(QDialog::Rejected);
        else
            window->close();
    }

    static void startTheRow(QWidget* window)
    {
        static const QRegularExpression losing(QStringLiteral("xclu|descart|perder|apagar|remover|limpar"),
                                               QRegularExpression::CaseInsensitiveOption);
        auto* first = window->findChild<QPushButton*>(QStringLiteral("firstButton"));
        auto* second = window->findChild<QPushButton*>(QStringLiteral("secondButton"));
        if (window->objectName() == QLatin1String("FormMensagem") && first && second && second->isVisible()
            && !describeWindow(window).contains(losing))
            first->click();
        else
            closeSafely(window);
    }

    static bool editable(QWidget* w)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return !edit->isReadOnly();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return !text->isReadOnly();
        return false;
    }

    static QString textOf(QWidget* w)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return text->toPlainText();
        return {};
    }

    // What a clerk types where nothing is yet: digits fill a mask (a date, a
    // telephone), "12" suits a code, a quantity, a value and a name alike.
    static void fill(QWidget* w)
    {
        static const QRegularExpression blank(QStringLiteral("[^0-9A-Za-z]"));
        if (QString(textOf(w)).remove(blank).isEmpty()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            QString value = QStringLiteral("12");
            if (edit && !edit->inputMask().isEmpty())
                value = QStringLiteral("0101202612345678");
            else if (edit && edit->maxLength() == 1)
                value = QStringLiteral("S");
            if (edit)
                edit->selectAll();
            typeText(w, value);
        }
    }

    // What was typed is still there, perhaps formatted ("12" shown as "12,00").
    static bool kept(const QString& typed, const QString& now)
    {
        static const QRegularExpression blank(QStringLiteral("[^0-9A-Za-z]"));
        return QString(now).remove(blank).contains(QString(typed).remove(blank));
    }

    // Rows inserted, changed and deleted in both databases since they were opened.
    qint64 writes()
    {
        const QString sql = QStringLiteral(
            "SELECT R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES "
            "FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        return main.queryFirst(sql)->at(0).toLongLong() + local.queryFirst(sql)->at(0).toLongLong();
    }

    void sweep(QWidget* window)
    {
        auto* dialog = qobject_cast<HouseDialog*>(window);
        if (!dialog)
            return;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            failures << QStringLiteral("%1 (opened by %2) never became active").arg(window->objectName(), m_opening);
            return;
        }
        std::optional<int> result;
        QObject::connect(dialog, &QDialog::finished, dialog, [&result](int r) { result = r; });
        const QString name = QStringLiteral("%1 \"%2\" (opened by %3)").arg(window->objectName(), window->windowTitle(), m_opening);

        // Once round the Tab order, typing into every field met.
        if (!focusedWidget() || focusedWidget()->window() != window)
            QTest::keyClick(window, Qt::Key_Tab);
        QList<QPointer<QWidget>> fields;
        QList<QWidget*> stops;
        for (QWidget* focus = focusedWidget(); focus && focus->window() == window && !stops.contains(focus);
             focus = focusedWidget()) {
            stops << focus;
            if (editable(focus)) {
                fields << focus;
                fill(focus);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
            QTest::qWait(10); // what is done on leaving runs once the focus has landed
            if (!window->isVisible())
                break;
        }
        fields.removeAll(QPointer<QWidget>());
        if (fields.isEmpty() || !window->isVisible())
            return;
        ++swept;

        // Enter in a text of many lines starts a new line: the last field is a line's.
        QWidget* last = nullptr;
        for (QWidget* f : std::as_const(fields))
            if (qobject_cast<QLineEdit*>(f))
                last = f;
        if (!last)
            return;
        last->setFocus(Qt::TabFocusReason);
        QMap<QWidget*, QString> typed;
        for (QWidget* f : std::as_const(fields))
            typed.insert(f, textOf(f));
        const qint64 writtenBefore = writes();
        m_asked.clear();
        m_entering = true;
        QTest::keyClick(last, Qt::Key_Return);
        QTest::qWait(20);
        QString reached = window->isVisible() ? describeWidget(focusedWidget()) : QStringLiteral("(window closed)");
        // The second Enter of a clerk who took the button for the save.
        if (QWidget* button = focusedWidget(); window->isVisible() && m_asked.isEmpty() && writes() == writtenBefore
                                                && qobject_cast<QAbstractButton*>(button) && button->window() == window) {
            QTest::keyClick(button, Qt::Key_Return);
            QTest::qWait(20);
        }
        m_entering = false;
        if (!m_asked.isEmpty() || writes() != writtenBefore)
            return;

        // Only a row something was typed into can be lost (a code refused and emptied leaves none).
        const bool rowTyped = std::any_of(typed.cbegin(), typed.cend(), [](const QString& t) { return !t.isEmpty(); });
        QStringList lost;
        if (rowTyped && !window->isVisible() && result.value_or(QDialog::Rejected) != QDialog::Accepted)
            lost << QStringLiteral("the window closed without accepting");
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            if (!kept(it.value(), textOf(it.key())))
                lost << QStringLiteral("%1 \"%2\" became \"%3\"").arg(describeWidget(it.key()), it.value(), textOf(it.key()));
        if (!lost.isEmpty())
            failures << QStringLiteral("%1: Enter in %2 reached %3, and with nothing asked or saved %4")
                            .arg(name, describeWidget(last), reached, lost.join(QStringLiteral("; ")));
    }

    QString m_opening;
    bool m_sweeping = false;
    bool m_entering = false;
    QStringList m_asked;
    int m_met = 0;
    int swept = 0;
    QStringList failures;
};

TEST_F(TabWalkEnterSweep, EnterFromTheLastFieldNeverThrowsTheTypedRowAway)
{
    // The measure of what was saved sees a write.
    const qint64 before = writes();
    main.execute(QStringLiteral("UPDATE TIPOS SET NOME = 'FRIOS' WHERE ID = 7"));
    ASSERT_GT(writes(), before) << "the store's writes are not seen";
    openEveryWindow(m_opening, [this] { return m_met; });
    EXPECT_GT(swept, 10) << "few windows had fields to type into";
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n\n")).toStdString();
}

// The sweep itself, on a small window of two fields and the button Enter
// reaches from the last one: each way a row is thrown away is found, and
// each way it is kept, asked about or saved passes.
TEST_F(TabWalkEnterSweep, TheSweepFindsARowThrownAwayAndPassesOneKept)
{
    using Press = std::function<void(QDialog&, const QList<QLineEdit*>&)>;
    const auto clear = [](const QList<QLineEdit*>& fields) {
        for (QLineEdit* f : fields)
            f->clear();
    };
    const struct {
        const char* name;
        const char* button;
        Press press;
        bool lost;
    } cases[] = {
        {"Novo empties the row", "&Novo", [&](QDialog&, const QList<QLineEdit*>& f) { clear(f); }, true},
        {"Retornar closes the window", "&Retornar", [](QDialog& d, const QList<QLineEdit*>&) { d.done(QDialog::Rejected); },
         true},
        {"Novo asks first", "&Novo",
         [&](QDialog& d, const QList<QLineEdit*>& f) {
             if (AskDefaultNo(QStringLiteral("Descartar a linha digitada?"), QStringLiteral("ATENÇÃO"), &d))
                 clear(f);
         },
         false},
        {"Salvar stores the row, then empties it for the next", "&Salvar",
         [&](QDialog&, const QList<QLineEdit*>& f) {
             main.execute(QStringLiteral("UPDATE TIPOS SET NOME = :NOME WHERE ID = 7"),
                          {{QStringLiteral("NOME"), f.back()->text()}});
             clear(f);
         },
         false},
        {"Confirmar hands the row to the caller", "&Confirmar", [](QDialog& d, const QList<QLineEdit*>&) { d.accept(); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        m_opening = QString::fromLatin1(c.name);
        HouseDialog window(QStringLiteral("Linha"));
        window.setObjectName(QStringLiteral("FormLinha"));
        auto* layout = new QVBoxLayout(window.content());
        QList<QLineEdit*> fields;
        for (const char* name : {"EditCodigo", "EditFone"}) {
            fields << new QLineEdit(window.content());
            fields.back()->setObjectName(QString::fromLatin1(name));
            layout->addWidget(fields.back());
        }
        auto* button = new QPushButton(QString::fromLatin1(c.button), window.content());
        button->setObjectName(QStringLiteral("BtLinha"));
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &window, [&] { c.press(window, fields); });
        watcher.ignore(&window); // swept here, not when the watcher meets it
        window.show();
        fields.front()->setFocus();
        shown(&window);
        if (!c.lost) {
            EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(failures.front().contains(QStringLiteral("Enter in QLineEdit#EditFone reached QPushButton#BtLinha")))
            << failures.front().toStdString();
    }
}

// The walk itself: each fault it must catch, on a small window of its own.
struct FaultCase {
    const char* name;
    std::function<void(QWidget* window)> build;
    const char* expectedFinding; // "unreached", "unmarked", "trap", "letter", "refused", "grid", "date"; nullptr: passes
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
    if (expected != QLatin1String("trap")) {
        EXPECT_EQ(!f.untypedDates.isEmpty(), expected == QLatin1String("date")) << f.describe().toStdString();
    }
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
        FaultCase{"TheKitsDateBoxesTakeAWholeDateAndOneTab",
                  [](QWidget* w) {
                      auto* masked = new QLineEdit(w);
                      fieldrules::makeDateEntry(masked);
                      masked->setText(QStringLiteral("13/12/2026"));
                      w->layout()->addWidget(masked);
                      auto* editor = new QDateEdit(QDate(2026, 12, 13), w);
                      fieldrules::makeDateEntry(editor);
                      w->layout()->addWidget(editor);
                  },
                  nullptr},
        FaultCase{"ADateEditorThatTakesTabPieceByPiece",
                  [](QWidget* w) {
                      auto* editor = new QDateEdit(QDate(2026, 12, 13), w);
                      editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
                      w->layout()->addWidget(editor);
                  },
                  "trap"},
        FaultCase{"ADateBoxThatDoesNotHoldTheDateTyped",
                  [](QWidget* w) {
                      // Nothing after last month: a recent day typed is refused.
                      auto* editor = new QDateEdit(QDate::currentDate().addMonths(-2), w);
                      fieldrules::makeDateEntry(editor);
                      editor->setMaximumDate(QDate::currentDate().addMonths(-1));
                      w->layout()->addWidget(editor);
                  },
                  "date"},
        FaultCase{"ATextThatTakesTab",
                  [](QWidget* w) { w->layout()->addWidget(new QPlainTextEdit(w)); },
                  "trap"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace

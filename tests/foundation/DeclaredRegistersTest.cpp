// Every declared register window, typed at as a clerk types: the row being
// entered is saved or kept, never thrown away by a key.

#include "app/SubsystemWindows.h"
#include "foundation/UnitPrincipal.h"
#include "kit/RegisterWindow.h"
#include "kit/WindowRegistry.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

struct DeclaredRegister {
    const char* window; // as registered
    const char* name;   // the window's object name
    const char* table;
};

// Each register on the declared window, with the table its rows go to.
const DeclaredRegister kRegisters[] = {
    {"TFormCadBan", "TFormCadBan", "CONTA"},         {"TFormDespesas", "TFormDespesas", "DESPESA"},
    {"TFormVendedor", "FormVendedor", "VENDEDOR"},   {"TFormEntregador", "FormEntregador", "DELICAD"},
    {"TFormTipos", "FormTipos", "TIPOS"},            {"TFormFPaga", "FormFPaga", "FORMAPAGA"},
    {"TFormCliente", "FormCliente", "CLIENTES"},     {"TFormForne", "FormForne", "FORNECEDOR"},
};

const QString kTyped = QStringLiteral("LINHA DIGITADA");

QString fieldName(const registerwindow::Field& f)
{
    return f.objectName.isEmpty() ? QStringLiteral("Edit") + f.column : f.objectName;
}

class DeclaredRegistersTest : public StoreTest {
protected:
    DeclaredRegistersTest()
    {
        windowregistry::clear();
        registerFoundationWindows();
        registerSubsystemWindows();
        session.user = QStringLiteral("MASTER");
        session.master = QStringLiteral("S");
        session.permissions = ~0;
    }

    // Opens the register and runs `work` on it; the window is closed afterwards whatever it asks.
    void inRegister(const DeclaredRegister& r, const std::function<void(RegisterWindow&)>& work)
    {
        bool ran = false;
        watcher.handle(QString::fromLatin1(r.name), [&](QWidget* w) {
            // Closed whatever the work found, a failed assertion included, answering yes to what it asks.
            const auto closed = qScopeGuard([&] {
                watcher.handleOthers({});
                watcher.setAnswer(QStringLiteral("S"));
                for (int i = 0; i < 50 && w->isVisible(); ++i) {
                    static_cast<QDialog*>(w)->reject();
                    QTest::qWait(20);
                }
            });
            auto* window = qobject_cast<RegisterWindow*>(w);
            ASSERT_NE(window, nullptr) << r.window << " is not a declared register";
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            ran = true;
            work(*window);
        });
        const SupervisorConfirmation supervisor{QStringLiteral("MASTER"), true, ~0};
        ASSERT_TRUE(windowregistry::open(QString::fromLatin1(r.window), context, nullptr, &supervisor)) << r.window;
        EXPECT_TRUE(ran) << r.window << " never showed";
    }

    QPushButton* button(RegisterWindow& w, const registerwindow::Button& b)
    {
        return b.name ? w.findChild<QPushButton*>(QString::fromLatin1(b.name)) : nullptr;
    }

    // A new row, as the register starts one: "Novo", or a free code typed and its question answered yes.
    void startNewRow(RegisterWindow& w)
    {
        watcher.setAnswer(QStringLiteral("S"));
        if (QPushButton* add = button(w, w.declared().buttons.add)) {
            add->click();
        } else {
            auto* code = child<QLineEdit>(w, w.declared().codeName);
            code->setFocus();
            code->selectAll();
            typeText(code, QStringLiteral("77"));
            QTest::keyClick(code, Qt::Key_Return);
        }
        QTest::qWait(50);
        watcher.setAnswer(QStringLiteral("N"));
        ASSERT_EQ(w.mode(), RegisterWindow::Mode::Insert);
    }

    // The first text field gets a name typed; its object name.
    QString typeAName(RegisterWindow& w)
    {
        for (const registerwindow::Field& f : w.declared().fields)
            if (f.kind == registerwindow::FieldKind::Upper) {
                auto* edit = child<QLineEdit>(w, fieldName(f));
                edit->setFocus();
                edit->selectAll();
                typeText(edit, kTyped);
                return fieldName(f);
            }
        ADD_FAILURE() << "no text field";
        return {};
    }

    int rowsNamed(const char* table)
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOME = :NOME").arg(QString::fromLatin1(table)),
                               {{QStringLiteral("NOME"), kTyped}})
            ->at(0)
            .toInt();
    }
};

// Enter from the last field goes to the save (or presses it, where the register
// says so), never to "Novo" or "Excluir"; the next Enter saves the row typed.
TEST_F(DeclaredRegistersTest, EnterFromTheLastFieldReachesTheSave)
{
    for (const DeclaredRegister& r : kRegisters) {
        SCOPED_TRACE(r.window);
        watcher.clear();
        inRegister(r, [&](RegisterWindow& w) {
            startNewRow(w);
            typeAName(w);
            const registerwindow::Field& last = w.declared().fields.back();
            QWidget* lastField = w.findChild<QWidget*>(fieldName(last));
            ASSERT_NE(lastField, nullptr);
            lastField->setFocus();
            QTest::keyClick(lastField, Qt::Key_Return);
            QTest::qWait(50);
            QPushButton* save = button(w, w.declared().buttons.save);
            if (!w.declared().enterInLastFieldSaves) {
                EXPECT_EQ(focusedWidget(), save) << "Enter from " << fieldName(last).toStdString() << " went to "
                                                 << (focusedWidget() ? focusedWidget()->objectName().toStdString() : "");
                QTest::keyClick(focusedWidget(), Qt::Key_Return);
                QTest::qWait(50);
            }
            EXPECT_EQ(rowsNamed(r.table), 1) << watcher.messages().join(u'|').toStdString();
        });
    }
}

// "Novo" and Localizar with a row being typed ask first, on "NÃO"; Enter keeps what was typed.
TEST_F(DeclaredRegistersTest, NovoAndLocalizarWithChangesAskAndNaoKeepsTheRow)
{
    for (const DeclaredRegister& r : kRegisters) {
        SCOPED_TRACE(r.window);
        inRegister(r, [&](RegisterWindow& w) {
            startNewRow(w);
            const QString name = typeAName(w);
            const QString code = child<QLineEdit>(w, w.declared().codeName)->text();
            for (const registerwindow::Button* b : {&w.declared().buttons.add, &w.declared().buttons.find}) {
                QPushButton* pressed = button(w, *b);
                if (!pressed)
                    continue;
                SCOPED_TRACE(b->name);
                watcher.clear();
                // The question's default button takes the Enter.
                watcher.handleOthers([](QWidget* q) {
                    QTest::keyClick(q->focusWidget() ? q->focusWidget() : q, Qt::Key_Return);
                });
                pressed->click();
                QTest::qWait(50);
                watcher.handleOthers({});
                EXPECT_EQ(watcher.windowsSeen(), 1) << watcher.messages().join(u'|').toStdString();
                EXPECT_EQ(child<QLineEdit>(w, name)->text(), kTyped);
                EXPECT_EQ(child<QLineEdit>(w, w.declared().codeName)->text(), code);
                EXPECT_EQ(w.mode(), RegisterWindow::Mode::Insert);
            }
            EXPECT_EQ(rowsNamed(r.table), 0);
        });
    }
}

// A code the box refuses blocks the save: the row is never stored under the
// code it had before, and the box keeps what was typed.
TEST_F(DeclaredRegistersTest, ARefusedCodeIsNeverSavedUnderAnother)
{
    for (const DeclaredRegister& r : kRegisters) {
        SCOPED_TRACE(r.window);
        inRegister(r, [&](RegisterWindow& w) {
            startNewRow(w);
            auto* code = child<QLineEdit>(w, w.declared().codeName);
            code->setFocus();
            code->selectAll();
            typeText(code, QStringLiteral("0"));
            QTest::keyClick(code, Qt::Key_Return);
            QTest::qWait(50);
            typeAName(w);
            watcher.clear();
            button(w, w.declared().buttons.save)->click();
            QTest::qWait(50);
            EXPECT_EQ(rowsNamed(r.table), 0);
            // Refused by the kit, or by the register's own range of codes: a sentence about the code.
            EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("código")))
                << watcher.messages().join(u'|').toStdString();
            EXPECT_EQ(code->text(), QStringLiteral("0"));
            EXPECT_EQ(focusedWidget(), code);
        });
    }
}

// Crossing every field of a stored row, forward and back, changes nothing of
// it: the save that follows writes nothing, so a name another terminal stored
// meanwhile stands.
TEST_F(DeclaredRegistersTest, CrossingTheFieldsOfAStoredRowWritesNothing)
{
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    for (const DeclaredRegister& r : kRegisters) {
        SCOPED_TRACE(r.window);
        inRegister(r, [&](RegisterWindow& w) {
            startNewRow(w);
            typeAName(w);
            button(w, w.declared().buttons.save)->click();
            settle();
            ASSERT_EQ(rowsNamed(r.table), 1) << watcher.messages().join(u'|').toStdString();
            ASSERT_EQ(w.mode(), RegisterWindow::Mode::Browse);
            main.execute(QStringLiteral("UPDATE %1 SET NOME = 'OUTRO' WHERE NOME = :NOME").arg(QString::fromLatin1(r.table)),
                         {{QStringLiteral("NOME"), kTyped}});

            const std::vector<registerwindow::Field>& fields = w.declared().fields;
            w.findChild<QWidget*>(fieldName(fields.front()))->setFocus();
            for (std::size_t i = 1; i < fields.size(); ++i) {
                QTest::keyClick(focusedWidget(), Qt::Key_Tab);
                settle();
            }
            EXPECT_EQ(focusedWidget(), w.findChild<QWidget*>(fieldName(fields.back())));
            for (std::size_t i = 1; i < fields.size(); ++i) {
                QTest::keyClick(focusedWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                settle();
            }
            EXPECT_EQ(w.mode(), RegisterWindow::Mode::Browse) << watcher.messages().join(u'|').toStdString();
            ASSERT_TRUE(w.shown().has_value());
            EXPECT_TRUE(w.current() == *w.shown());

            button(w, w.declared().buttons.save)->click();
            settle();
            EXPECT_EQ(rowsNamed(r.table), 0) << "the name shown was written back over the stored one";
            EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOME = 'OUTRO'")
                                          .arg(QString::fromLatin1(r.table)))
                          ->at(0)
                          .toInt(),
                      1);
        });
    }
}

} // namespace

// Rules every register window gets from the house dialog and the register
// kit, each run against the product register and the company register, and
// (leaving with changes) the edit windows of a purchase order and of a ledger row.

#include "foundation/UnitEmpresa.h"
#include "kit/uMensagem.h"
#include "registers/PurchaseOrders.h"
#include "registers/UnitAltLan.h"
#include "registers/UnitCliente.h"
#include "registers/UnitCompras.h"
#include "registers/UnitProd.h"
#include "store/RegisterKit.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace testing_support;

namespace {

class RegisterRules : public StoreTest {
protected:
    RegisterRules()
    {
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("CAFE")});
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
        main.execute(QStringLiteral("UPDATE EMPRESA SET CIDADE = 'LAGES'"));
        purchaseorders::create(main);
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                                    "VALUES ('000010', '2026-03-02', 'AJUSTE', 3, 0)"));
    }

    // A register window as the user finds it, the field a change is typed
    // into, and what the database holds of that field.
    struct Register {
        const char* name;
        std::function<std::unique_ptr<HouseDialog>(RegisterRules&)> open;
        const char* field;
        std::function<QString(RegisterRules&)> stored;
    };

    static std::vector<Register> registers()
    {
        const auto productName = [](RegisterRules& t) {
            return t.main.queryFirst(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1"))->at(0).toString();
        };
        return {
            {"a product shown",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 return std::make_unique<TFormProd>(ProdInput{QStringLiteral("10")}, t.main);
             },
             "EditNOME", productName},
            {"a new product",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 auto form = std::make_unique<TFormProd>(ProdInput{}, t.main);
                 form->show();
                 child<QPushButton>(form.get(), "BtCodManual")->click();
                 return form;
             },
             "EditNOME",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"))->at(0).toString();
             }},
            {"the company",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 return std::make_unique<TFormEmpresa>(t.main, t.session);
             },
             "EditCidade",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT CIDADE FROM EMPRESA"))->at(0).toString();
             }},
            {"a purchase order's header",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> { return std::make_unique<TFormCompras>(t.context); },
             "DBEdit6",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT COALESCE(OBS, '') FROM COMPRAS"))->at(0).toString();
             }},
            {"a ledger row being corrected",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 auto form = std::make_unique<TFormAltLan2>(t.main, QStringLiteral("000010"), QDate(2026, 3, 1),
                                                            QDate(2026, 3, 31));
                 form->show();
                 child<QPushButton>(form.get(), "BitBtn4")->click(); // "Alterar Lanc."
                 return form;
             },
             "DBEdit3",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT HISTORICO FROM ESTFIC WHERE CODIGO = '000010'"))->at(0).toString();
             }},
        };
    }

    std::unique_ptr<HouseDialog> shown(const Register& r)
    {
        std::unique_ptr<HouseDialog> form = r.open(*this);
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(RegisterRules, LeavingWithChangesAsksFirstWithNoAsTheDefaultAndWithoutThemClosesAtOnce)
{
    // How each question was answered: Enter on the button that has the focus
    // (the default), or F3 for the first button.
    bool answerYes = false;
    QStringList defaults;
    QList<MessageKind> kinds;
    watcher.handle(QStringLiteral("FormMensagem"), [&](QWidget* w) {
        defaults << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        kinds << static_cast<TFormMensagem*>(w)->kind();
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, answerYes ? Qt::Key_F3 : Qt::Key_Return);
    });
    const struct {
        const char* what;
        const char* typed; // nullptr: nothing typed
        bool closeBox;     // the window's close box instead of Esc
        bool yes;
        bool asked;
        bool stillOpen;
    } cases[] = {
        {"nothing typed, Esc", nullptr, false, false, false, false},
        {"typed, Esc, the default answer", "XICARA", false, false, true, true},
        {"typed, close box, the default answer", "XICARA", true, false, true, true},
        {"typed, Esc, SIM", "XICARA", false, true, true, false},
    };
    for (const Register& r : registers()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.what);
            const QString before = r.stored(*this);
            std::unique_ptr<HouseDialog> form = shown(r);
            auto* field = child<QLineEdit>(form.get(), r.field);
            field->setFocus();
            if (c.typed) {
                field->selectAll();
                typeText(field, QString::fromUtf8(c.typed));
            }
            answerYes = c.yes;
            watcher.clear();
            defaults.clear();
            kinds.clear();
            if (c.closeBox)
                form->close();
            else
                QTest::keyClick(field, Qt::Key_Escape);
            QTest::qWait(20);

            EXPECT_EQ(form->isVisible(), c.stillOpen) << seen();
            ASSERT_EQ(watcher.windowsSeen(), c.asked ? 1 : 0) << seen();
            if (c.asked) {
                EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion)) << seen();
                EXPECT_EQ(defaults, QStringList{QStringLiteral("secondButton")}) << "NÃO has the focus";
                EXPECT_EQ(kinds, QList<MessageKind>{MessageKind::Question});
            }
            if (c.stillOpen) {
                EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "what was typed stays";
                EXPECT_EQ(form->focusWidget(), field) << "back where the user was typing";
            }
            EXPECT_EQ(r.stored(*this), before) << "leaving writes nothing";
            form->hide();
        }
    }
}

// Another terminal holds the row (an update it has not committed yet). The
// save or deletion waits, a notice says it waits for another terminal, and
// then it either goes through (the other terminal let go) or ends with a
// sentence saying so, not the engine's text.
TEST_F(RegisterRules, AWriteWaitsForARowAnotherTerminalHoldsSayingSoAndEndsInASentence)
{
    fb::Connection other(settingsFor(mainPath()));
    other.connect();
    std::optional<fb::Transaction> holder;
    int letGoAt = 0; // seconds waited when the other terminal commits; 0: never
    int escAt = 0;   // seconds waited when the user presses Esc; 0: never
    QStringList notices;
    bool noticeLeft = false;
    const registerwait::Observer program = registerwait::observer();
    ASSERT_TRUE(program) << "the program shows its notice";
    registerwait::setObserver([&](int seconds) {
        // Typed while the write was blocked: the program hears it between two steps.
        if (seconds > 0 && seconds == escAt)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        program(seconds);

        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("AvisoOutroTerminal")) {
                if (seconds > 0 && w->isVisible())
                    notices << static_cast<QLabel*>(w)->text();
                noticeLeft = w->isVisible();
            }
        if (seconds > 0 && seconds == letGoAt && holder)
            holder->commit();
    });
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });

    const QString kCity = QStringLiteral("SELECT CIDADE FROM EMPRESA");
    const QString kName = QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1");
    const QString kProducts = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID = 1");
    const auto deleteProduct = [this] {
        TFormProd form({QStringLiteral("10")}, main);
        watcher.ignore(&form);
        form.show();
        watcher.setAnswer(QStringLiteral("SIM"));
        child<QPushButton>(&form, "BtExcluir")->click();
    };
    const struct {
        const char* what;
        const char* lock;                      // what the other terminal holds
        std::function<void()> act; // the user's save or deletion
        int letGoAt;
        QString check;       // read afterwards
        const char* stored;  // what it then holds
        const char* message; // the end of the wait, or nothing
        int escAt = 0;
    } cases[] = {
        {"product deleted, the other terminal keeps it", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         0, kProducts, "1",
         "Não foi possível excluir o produto:\nO produto 000010 está sendo alterado em outro terminal, que não o "
         "liberou a tempo. Nada foi gravado; tente de novo em instantes."},
        {"product deleted, Esc gives the wait up", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         0, kProducts, "1",
         "Não foi possível excluir o produto:\nO produto 000010 está sendo alterado em outro terminal, que não o "
         "liberou a tempo. Nada foi gravado; tente de novo em instantes.",
         2},
        {"product saved, the other terminal lets go", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         [this] {
             TFormProd form({QStringLiteral("10")}, main);
             watcher.ignore(&form);
             form.show();
             auto* name = child<QLineEdit>(&form, "EditNOME");
             name->setFocus();
             name->selectAll();
             typeText(name, QStringLiteral("CAFE MOIDO"));
             child<QPushButton>(&form, "BtSalvar")->click();
         },
         3, kName, "CAFE MOIDO", nullptr},
        {"product deleted, the other terminal lets go", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         2, kProducts, "0", nullptr},
        {"customer deleted on the declared register window, Esc gives the wait up",
         "UPDATE CLIENTES SET NOME = NOME WHERE CODIGO = 7",
         [this] {
             TFormCliente form({QStringLiteral("7")}, context);
             watcher.ignore(&form);
             form.show();
             watcher.setAnswer(QStringLiteral("SIM"));
             child<QPushButton>(&form, "SpeedButton3")->click();
         },
         0, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 7"), "1",
         "O registro 7 está sendo alterado em outro terminal, que não o liberou a tempo. Nada foi gravado; tente de "
         "novo em instantes.",
         3},
        {"company saved, the other terminal keeps it", "UPDATE EMPRESA SET CIDADE = CIDADE",
         [this] {
             TFormEmpresa form(main, session);
             watcher.ignore(&form);
             form.show();
             auto* city = child<QLineEdit>(&form, "EditCidade");
             city->selectAll();
             typeText(city, QStringLiteral("BLUMENAU"));
             child<QPushButton>(&form, "BtSalvar")->click();
             EXPECT_TRUE(form.isVisible()) << "the window stays with what was typed";
         },
         0, kCity, "LAGES",
         "Os dados da empresa não foram gravados.\nO cadastro da empresa está sendo alterado em outro terminal, que "
         "não o liberou a tempo. Nada foi gravado; tente de novo em instantes."},
        {"company saved, the other terminal lets go", "UPDATE EMPRESA SET CIDADE = CIDADE",
         [this] {
             TFormEmpresa form(main, session);
             watcher.ignore(&form);
             form.show();
             auto* city = child<QLineEdit>(&form, "EditCidade");
             city->selectAll();
             typeText(city, QStringLiteral("BLUMENAU"));
             child<QPushButton>(&form, "BtSalvar")->click();
         },
         2, kCity, "BLUMENAU", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        holder.emplace(other.begin());
        holder->execute(QString::fromUtf8(c.lock));
        letGoAt = c.letGoAt;
        escAt = c.escAt;
        notices.clear();
        watcher.clear();

        QElapsedTimer took;
        took.start();
        c.act();
        const qint64 waitedMs = took.elapsed();
        holder.reset(); // rolled back when it still holds
        if (c.escAt) {
            EXPECT_EQ(notices.size(), c.escAt) << "given up at the first step after Esc";
            EXPECT_LT(waitedMs, 10000) << "Esc answers within the ten seconds";
        }

        ASSERT_FALSE(notices.isEmpty()) << "the wait was shown; " << seen();
        EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Aguardando outro terminal liberar o registro")))
            << notices.first().toStdString();
        EXPECT_FALSE(noticeLeft) << "the notice goes when the wait ends";
        EXPECT_EQ(main.queryFirst(c.check)->at(0).toString().trimmed(), QString::fromUtf8(c.stored)) << seen();
        const QStringList errors = watcher.messages().filter(QStringLiteral("terminal"));
        if (c.message) {
            ASSERT_EQ(errors.size(), 1) << seen();
            EXPECT_TRUE(errors.first().endsWith(QString::fromUtf8(c.message))) << errors.first().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << seen();
        }
    }
}

} // namespace

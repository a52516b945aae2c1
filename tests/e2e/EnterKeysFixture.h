#pragma once

// The fixture of the Enter-key journeys: one terminal with its register open,
// driven only with keys sent to the widget that has the focus.

#include "foundation/UnSenha.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitEmpresa.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitManSen.h"
#include "foundation/UnitSetupBal.h"
#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UnitBuscaFpagto.h"
#include "kit/UnitBuscaVendedor.h"
#include "kit/UnitVerCaixa.h"
#include "kit/UnitVisao.h"
#include "kit/uMensInput.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFatura.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitSangria.h"
#include "pos/UnitVendaRapida.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace testing_support;

namespace enterkeys {

// How the row's one key reaches the field.
enum class Press {
    Return,      // the main Enter key (and a scanner's)
    KeypadEnter, // the numeric keypad's Enter
    Escape,
    F4,
    F9,
    ScreenEnter, // the billing screen's on-screen "ENTER" key
    Typed,       // the typed character is the key
};

// The widget the next key reaches: the application's focus widget, once the
// window is active. A window left inactive (after a modal, on a bare X server)
// would give none: the key, a scan among them, would go nowhere.
inline QWidget* keyTarget(QWidget* window)
{
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QWidget* target = QApplication::focusWidget();
    return target && target->window() == window ? target : nullptr;
}

inline std::string nameOf(const QWidget* w)
{
    return w ? w->objectName().toStdString() : std::string("(nothing)");
}

// One terminal with register 8 open, a small store behind it, and a second
// local database whose register is closed; the windows are driven only with
// keys sent to the widget that has the focus, through the application.
class EnterKeys : public StoreTest {
protected:
    EnterKeys() : closedLocal(settingsFor(copyLocalDatabase(dir.file(QStringLiteral("c.fdb")))))
    {
        session.user = QStringLiteral("CAIXA");
        session.master = QStringLiteral("N");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        store();
        receiptTo(QStringLiteral("Nao Imprimir"), QStringLiteral("N"));

        // Messages are answered with Enter, as at the counter; the supervisor
        // confirmation with a name, a password and Enter.
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* w) {
            if (answerNo)
                w->findChild<QPushButton*>(QStringLiteral("secondButton"))->click();
            else
                QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        });
        watcher.handle(QStringLiteral("FormAcessos"), [this](QWidget* w) {
            if (supervisorRefuses) {
                w->findChild<QPushButton*>(QStringLiteral("BtVoltar"))->click();
                return;
            }
            typeText(w->focusWidget(), QStringLiteral("CHEFE"));
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            typeText(w->focusWidget(), QStringLiteral("1234"));
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        });
    }
    ~EnterKeys() override { window.reset(); }

    void store()
    {
        const auto product = [this](int id, const char* code, const char* name, const char* price, const char* unit,
                                    const char* barcode, const char* weighed, const char* box) {
            this->product({.id = id,
                           .code = QString::fromLatin1(code),
                           .name = QString::fromLatin1(name),
                           .price = money(price),
                           .unit = QString::fromLatin1(unit),
                           .barcode = QString::fromLatin1(barcode),
                           .weighed = QString::fromLatin1(weighed),
                           .box = money(box)});
        };
        product(1, "000123", "ARROZ TIPO 1 5KG", "20,00", "UN", "", "N", "0");
        product(2, "000124", "ARROZ INTEGRAL 1KG", "8,90", "UN", "", "N", "0");
        product(3, "000777", "FEIJAO CARIOCA 1KG", "7,49", "UN", "0789100000017", "N", "0");
        product(4, "000500", "PICANHA KG", "39,99", "KG", "", "S", "0");
        product(5, "000321", "BRINDE DA CASA", "0", "UN", "", "N", "0");
        product(6, "000900", "PISO CERAMICO", "30,00", "CX", "", "N", "2,5");
        // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
        paymentForm({.id = 2, .code = 2, .name = QStringLiteral("CARTAO DEBITO"), .settles = true});
        paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
        main.execute(QStringLiteral("UPDATE CLIENTES SET BLOQUEADO = 'N', LIMITE = 0 WHERE CODIGO = 1"));
        // 100,00 of limit with 60,00 open: 40,00 left.
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES"), .limit = Currency::fromUnits(100)});
        seedReceivable(main, {.id = 1, .customer = 7, .value = Currency::fromUnits(60)});
        seedSeller(main, {.id = 1, .code = 1, .name = QStringLiteral("LOJA")});
        seedSeller(main, {.id = 2, .code = 2, .name = QStringLiteral("CARLOS")});
        seedSupplier(main, {.id = 1, .code = 1, .name = QStringLiteral("ACME DISTRIBUIDORA")});
        seedSupplier(main, {.id = 2, .code = 2, .name = QStringLiteral("SILVA E FILHOS")});
        // Every right but the price lock.
        seedUser(main, {.id = 90, .name = QStringLiteral("CHEFE"), .password = QStringLiteral("1234"), .master = QStringLiteral("S"),
                        .permissions = 4095 - 256});
        seedUser(main, {.id = 91, .name = QStringLiteral("CAIXA"), .password = QStringLiteral("1111")});
        main.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 9"));
        seedRegisterControl(local, {.openRegister = 8, .lastIssued = 8});
        seedRegisterOpening(local, {.id = 1, .cashRegister = 8, .counter = 8});
        seedRegisterControl(closedLocal, {.openRegister = 0, .lastIssued = 41});
        // Register 8 of this terminal sold before: the picker lists it.
        seedLedger(main, {.code = QStringLiteral("000777"), .out = money("1"), .cashRegister = 8, .terminal = 1,
                          .invoice = 80001});
    }

    void receiptTo(const QString& destination, const QString& stockCheck)
    {
        QStringList lines = {"N", "N", "J", "V", "N", "20", "S", "N", "1", "Nao Imprimir", "10", "EDIT6", "Nao", "N",
                             "LPT1", "0", "1", "10", "N"};
        lines[9] = destination;
        lines[4] = stockCheck;
        ASSERT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")), lines));
    }

    // Windows

    void show(std::unique_ptr<QWidget> w)
    {
        window = std::move(w);
        watcher.ignore(window.get());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void openScreen(fb::Connection& localDb)
    {
        window.reset();
        auto form = std::make_unique<TFormFatura>(WindowContext{main, localDb, session, style, scale.get()});
        screen = form.get();
        show(std::move(form));
    }
    void openScreen() { openScreen(local); }

    // A close shown on its own, over a billing screen kept beneath it.
    void openClose(const std::function<std::unique_ptr<QWidget>()>& make)
    {
        window.reset();
        closeHost.reset();
        openScreen();
        closeHost = std::move(window);
        show(make());
    }

    template <typename Form>
    Form* current() const
    {
        return static_cast<Form*>(window.get());
    }

    // Keys at the focused field

    QWidget* target() const { return keyTarget(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                                    : window.get()); }

    void type(const QString& text)
    {
        QWidget* t = target();
        ASSERT_NE(t, nullptr);
        typeText(t, text);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* t = target();
        ASSERT_NE(t, nullptr);
        QTest::keyClick(t, key, modifiers);
    }

    // Types into the focused field, and Enter.
    void enter(const QString& text)
    {
        QWidget* t = target();
        ASSERT_NE(t, nullptr);
        typeText(t, text);
        QTest::keyClick(t, Qt::Key_Return);
    }

    void screenEnter()
    {
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QStringLiteral("Tecla")) && b->text() == QLatin1String("ENTER")) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no ENTER key on the keypad";
    }

    // What a key did

    void expectFocus(QWidget* w, const char* field) const
    {
        EXPECT_EQ(nameOf(w->focusWidget()), field);
    }
    void expectFocus(const char* field) const { expectFocus(window.get(), field); }

    void expectLines(int count) const { EXPECT_EQ(sale().count(), count) << seen(); }

    void expectLastLine(int count, const char* code, const char* quantity, const char* price) const
    {
        ASSERT_EQ(sale().count(), count) << seen();
        const PedidoLine& l = sale().lines().back();
        EXPECT_EQ(l.Codigo, QString::fromLatin1(code));
        EXPECT_EQ(l.Quantidade, money(quantity));
        EXPECT_EQ(l.Valor, money(price));
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    fb::Connection closedLocal;
    // The sale of the billing screen opened last.
    TabPedido& sale() const { return screen->sale(); }
    std::unique_ptr<TFormSetupBal> scale; // the scale window the screen is opened with, when a row has one
    std::unique_ptr<QWidget> window;
    TFormFatura* screen = nullptr;
    bool answerNo = false;
    bool supervisorRefuses = false;
    std::unique_ptr<QWidget> closeHost; // the billing screen under a close shown on its own
};

} // namespace enterkeys

#include "foundation/AppPaths.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/UnSenha.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitBuscaFpagto.h"
#include "foundation/UnitBuscaVendedor.h"
#include "foundation/UnitEmpresa.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitManSen.h"
#include "foundation/UnitSetupBal.h"
#include "foundation/UnitVerCaixa.h"
#include "foundation/UnitVisao.h"
#include "foundation/uMensInput.h"
#include "foundation/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFatura.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitSangria.h"
#include "pos/UnitVendaRapida.h"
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

namespace {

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
QWidget* keyTarget(QWidget* window)
{
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QWidget* target = QApplication::focusWidget();
    return target && target->window() == window ? target : nullptr;
}

std::string nameOf(const QWidget* w)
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
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, VALOR, VENCIMENTO) VALUES (1, 7, 60, CURRENT_DATE)"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 2, 'CARLOS')"));
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'ACME DISTRIBUIDORA')"));
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (2, 2, 'SILVA E FILHOS')"));
        const auto user = [this](int id, const char* name, const char* password, const char* master, int mask) {
            main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, :M, :C)"),
                         {{QStringLiteral("I"), id},
                          {QStringLiteral("N"), QString::fromLatin1(name)},
                          {QStringLiteral("H"), passwords::hash(QString::fromLatin1(password))},
                          {QStringLiteral("M"), QString::fromLatin1(master)},
                          {QStringLiteral("C"), mask}});
        };
        user(90, "CHEFE", "1234", "S", 4095 - 256); // every right but the price lock
        user(91, "CAIXA", "1111", "N", 0);
        main.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 9"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 8, NUMEDADOR = 8"));
        local.execute(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, NUMERADOR) VALUES (1, 8, CURRENT_DATE, 8)"));
        closedLocal.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 41"));
        // Register 8 of this terminal sold before: the picker lists it.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, CAIXA, TERMINAL, NFISCAL) "
                                    "VALUES ('000777', CURRENT_DATE, 1, 8, 1, 80001)"));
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
        sale.clear();
        window.reset();
        auto form = std::make_unique<TFormFatura>(WindowContext{main, localDb, session, sale, scale.get()});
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

    void expectLines(int count) const { EXPECT_EQ(sale.count(), count) << seen(); }

    void expectLastLine(int count, const char* code, const char* quantity, const char* price) const
    {
        ASSERT_EQ(sale.count(), count) << seen();
        const PedidoLine& l = sale.lines().back();
        EXPECT_EQ(l.Codigo, QString::fromLatin1(code));
        EXPECT_EQ(l.Quantidade, money(quantity));
        EXPECT_EQ(l.Valor, money(price));
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    fb::Connection closedLocal;
    TabPedido sale;
    std::unique_ptr<TFormSetupBal> scale; // the scale window the screen is opened with, when a row has one
    std::unique_ptr<QWidget> window;
    TFormFatura* screen = nullptr;
    bool answerNo = false;
    bool supervisorRefuses = false;
    std::unique_ptr<QWidget> closeHost; // the billing screen under a close shown on its own
};

// Enter as each window says, with one key

struct KeyRow {
    const char* form;
    const char* field; // objectName of the field that has the focus
    const char* typed; // typed there before the key
    Press press;
    std::function<void()> before; // opens the row's window, or prepares the one the row before left
    std::function<void()> effect;
};

TEST_F(EnterKeys, EachEnterDoesItsStepWithOneKey)
{
    int messages = 0;
    const auto newMessages = [&] {
        const QStringList all = watcher.messages();
        const QStringList fresh = all.mid(messages);
        messages = int(all.size());
        return fresh.join(u'|');
    };
    const auto opened = [&](std::unique_ptr<QWidget> w) { show(std::move(w)); };
    const auto registerOf = [&](fb::Connection& db) {
        return db.queryFirst(QStringLiteral("SELECT CAIXA FROM CONTCAIXA"))->at(0).toInt();
    };
    const auto hidden = [&] {
        EXPECT_FALSE(window->isVisible());
    };

    const KeyRow rows[] = {
        // Sign-in
        {"TFormProtecao", "EditNome", "chefe", Press::Return,
         [&] { opened(std::make_unique<TFormProtecao>(main)); },
         [&] {
             expectFocus("EditSenha");
             EXPECT_TRUE(window->isVisible());
         }},
        {"TFormProtecao", "EditSenha", "1234", Press::Return, {},
         [&] {
             auto* f = current<TFormProtecao>();
             EXPECT_EQ(f->found(), QStringLiteral("S"));
             EXPECT_EQ(f->userName(), QStringLiteral("CHEFE"));
             EXPECT_EQ(f->result(), QDialog::Accepted);
             hidden();
         }},
        // Supervisor confirmation
        {"TFormAcessos", "EditNome", "chefe", Press::Return,
         [&] {
             opened(std::make_unique<TFormAcessos>(main));
         },
         [&] { expectFocus("EditSenha"); }},
        {"TFormAcessos", "EditSenha", "1234", Press::Return, {},
         [&] {
             const auto& by = current<TFormAcessos>()->confirmation();
             ASSERT_TRUE(by.has_value());
             EXPECT_TRUE(by->master);
             EXPECT_EQ(by->user, QStringLiteral("CHEFE"));
             EXPECT_EQ(current<QDialog>()->result(), QDialog::Accepted);
             hidden();
         }},
        // User maintenance
        {"TFormManSen", "EditSenha", "", Press::Return,
         [&] {
             opened(std::make_unique<TFormManSen>(main));
             window->findChild<QLineEdit*>(QStringLiteral("EditSenha"))->setFocus();
         },
         [&] { expectFocus("EditMaster"); }},
        // Company register
        {"TFormEmpresa", "EditCnpj", "", Press::Return,
         [&] {
             opened(std::make_unique<TFormEmpresa>(main, session));
             window->findChild<QLineEdit*>(QStringLiteral("EditCnpj"))->setFocus();
         },
         [&] { expectFocus("EditIEstadual"); }},
        {"TFormEmpresa", "EditIEstadual", "", Press::Return, {}, [&] { expectFocus("EditTelefone"); }},
        {"TFormEmpresa", "EditTelefone", "", Press::Return, {}, [&] { expectFocus("BtSalvar"); }},
        // Searches
        {"TFormBusca", "EditPesquisa", "JOAQ", Press::Return,
         [&] { opened(std::make_unique<TFormBusca>(main)); },
         [&] {
             expectFocus("GridClientes");
             EXPECT_TRUE(window->isVisible());
         }},
        {"TFormBusca", "GridClientes", "", Press::Return, {},
         [&] {
             EXPECT_EQ(current<TFormPesquisa>()->picked(), QStringLiteral("7"));
             hidden();
         }},
        {"TFormLcPro", "EditPesquisa", "FEIJ", Press::Return,
         [&] { opened(std::make_unique<TFormLcPro>(main)); },
         [&] { expectFocus("GridProdutos"); }},
        {"TFormLcPro", "GridProdutos", "", Press::Return, {},
         [&] {
             EXPECT_EQ(current<TFormPesquisa>()->picked(), QStringLiteral("000777"));
             hidden();
         }},
        {"TFormBuscaFor", "EditPesquisa", "SILVA", Press::Return,
         [&] { opened(std::make_unique<TFormBuscaFor>(main)); },
         [&] {
             EXPECT_EQ(current<TFormPesquisa>()->picked(), QStringLiteral("2"));
             hidden();
         }},
        {"TFormBuscaVendedor", "EditPesquisa", "CARL", Press::Return,
         [&] { opened(std::make_unique<TFormBuscaVendedor>(main)); },
         [&] {
             EXPECT_EQ(current<TFormPesquisa>()->picked(), QStringLiteral("2"));
             hidden();
         }},
        {"TFormBuscaFpagto", "EditPesquisa", "CARTAO", Press::Return,
         [&] { opened(std::make_unique<TFormBuscaFpagto>(main)); },
         [&] {
             EXPECT_EQ(current<TFormPesquisa>()->picked(), QStringLiteral("2"));
             hidden();
         }},
        {"TFormVerCaixa", "GridCaixas", "", Press::Return,
         [&] {
             opened(std::make_unique<TFormVerCaixa>(main, session.terminal));
             window->findChild<QTableView*>(QStringLiteral("GridCaixas"))->setFocus();
         },
         [&] {
             EXPECT_EQ(current<TFormVerCaixa>()->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("8"));
             EXPECT_EQ(current<QDialog>()->result(), QDialog::Accepted);
             hidden();
         }},
        // Text viewer
        {"TFormVisao", "ImpLudra", "", Press::Escape,
         [&] {
             auto viewer = std::make_unique<TFormVisao>();
             viewer->setText(QStringLiteral("CUPOM"));
             opened(std::move(viewer));
             current<TFormVisao>()->display()->setFocus();
         },
         [&] { hidden(); }},
        // Message and input windows
        {"TFormMensagem", "firstButton", "", Press::Return,
         [&] { opened(std::make_unique<TFormMensagem>(QStringLiteral("ATENÇÃO"), QStringLiteral("Excluir Usuario?"),
                                                      QStringLiteral("2"))); },
         [&] {
             EXPECT_EQ(current<TFormMensagem>()->answer(), QStringLiteral("S"));
             hidden();
         }},
        {"TFormMensInput", "confirmButton", "", Press::Return,
         [&] { opened(std::make_unique<TFormMensInput>(QStringLiteral("Terminal"), QStringLiteral("Numero do terminal"),
                                                       QStringLiteral("01"))); },
         [&] {
             EXPECT_EQ(current<TFormMensInput>()->answer(), QStringLiteral("01"));
             hidden();
         }},
        // Billing screen: the code field
        {"TFormFatura", "Edit1", "123", Press::Return, [&] { openScreen(); },
         [&] {
             expectFocus("Edit2");
             EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("ARROZ TIPO 1 5KG")));
             EXPECT_EQ(child<QLineEdit>(screen, "Edit3")->text(), QStringLiteral("20,00"));
             expectLines(0);
         }},
        {"TFormFatura", "Edit2", "3", Press::Return, {},
         [&] {
             expectLastLine(1, "000123", "3", "20,00");
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit1", "0789100000017", Press::KeypadEnter, {},
         [&] {
             expectFocus("Edit2");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->text(), QStringLiteral("000777"));
             expectLines(1);
         }},
        {"TFormFatura", "Edit2", "", Press::KeypadEnter, {},
         [&] {
             expectLastLine(2, "000777", "1", "7,49");
             expectFocus("Edit1");
         }},
        // The name search: Enter goes into the list, Enter there picks.
        {"TFormFatura", "Edit1", "ARROZ", Press::Return, [&] { openScreen(); },
         [&] {
             expectFocus("DBGrid4");
             EXPECT_TRUE(screen->searchListShown());
             expectLines(0);
         }},
        {"TFormFatura", "DBGrid4", "", Press::Return, {},
         [&] {
             expectFocus("Edit1");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->text(), QStringLiteral("000124")); // ARROZ INTEGRAL, first by name
             EXPECT_FALSE(screen->searchListShown());
         }},
        {"TFormFatura", "Edit1", "", Press::Return, {},
         [&] {
             expectFocus("Edit2");
             EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("ARROZ INTEGRAL 1KG")));
         }},
        {"TFormFatura", "Edit2", "2", Press::Return, {}, [&] { expectLastLine(1, "000124", "2", "8,90"); }},
        // The quantity field's routes.
        {"TFormFatura", "Edit2", "", Press::Return,
         [&] {
             openScreen();
             child<QCheckBox>(screen, "CheckBox2")->setChecked(true); // "F4 Conf. quant/valor"
             enter(QStringLiteral("123"));
         },
         [&] {
             expectFocus("Edit3");
             expectLines(0);
         }},
        {"TFormFatura", "Edit3", "18,50", Press::Return, {},
         [&] {
             expectLastLine(1, "000123", "1", "18,50");
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit2", "V", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("777"));
         },
         [&] {
             expectFocus("Edit3");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit2")->text(), QStringLiteral("1"));
             expectLines(0);
         }},
        {"TFormFatura", "Edit2", "", Press::Return,
         [&] {
             openScreen();
             press(Qt::Key_Tab); // past an empty code
         },
         [&] {
             expectFocus("Edit1");
             expectLines(0);
         }},
        {"TFormFatura", "Edit2", "0,735", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("500"));
         },
         [&] {
             expectFocus("Edit3"); // a weight is confirmed with its price
             expectLines(0);
         }},
        {"TFormFatura", "Edit3", "", Press::Return, {}, [&] { expectLastLine(1, "000500", "0,735", "39,99"); }},
        {"TFormFatura", "Edit2", "0,5", Press::Return,
         [&] {
             session.permissions = perm::BloquearValorVenda;
             openScreen();
             enter(QStringLiteral("500"));
         },
         [&] {
             session.permissions = 0;
             expectLastLine(1, "000500", "0,5", "39,99");
             expectFocus("Edit1");
         }},
        // A product without a price asks for one.
        {"TFormFatura", "Edit2", "", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("321"));
         },
         [&] {
             expectFocus("Edit9");
             EXPECT_TRUE(child<QFrame>(screen, "Panel38")->isVisible());
             expectLines(0);
         }},
        {"TFormFatura", "Edit9", "12,50", Press::Return, {},
         [&] {
             expectLastLine(1, "000321", "1", "12,50");
             EXPECT_FALSE(child<QFrame>(screen, "Panel38")->isVisible());
             expectFocus("Edit1");
         }},
        // F10: a percentage off the price.
        {"TFormFatura", "Edit8", "15", Press::Return,
         [&] {
             openScreen();
             child<QCheckBox>(screen, "CheckBox2")->setChecked(true);
             enter(QStringLiteral("123"));
             press(Qt::Key_Return); // to the price
             press(Qt::Key_F10);
         },
         [&] {
             expectFocus("Edit3");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit3")->text(), QStringLiteral("17,00"));
             EXPECT_FALSE(child<QFrame>(screen, "Panel36")->isVisible());
             expectLines(0);
         }},
        // The price look-up.
        {"TFormFatura", "Edit7", "FEIJ", Press::Return,
         [&] {
             openScreen();
             screen->command(QStringLiteral("SpeedButton13"))->click();
         },
         [&] {
             expectFocus("BtFechar6");
             EXPECT_TRUE(child<QFrame>(screen, "Panel6")->isVisible());
             EXPECT_EQ(child<QTableWidget>(screen, "DBGrid1")->rowCount(), 1);
         }},
        {"TFormFatura", "BtFechar6", "", Press::Return, {},
         [&] {
             EXPECT_FALSE(child<QFrame>(screen, "Panel6")->isVisible());
             expectFocus("Edit1");
         }},
        // Customer, seller, payment form, then the code.
        {"TFormFatura", "Cliente", "7", Press::Return,
         [&] {
             openScreen();
             child<QLineEdit>(screen, "Cliente")->setFocus();
         },
         [&] {
             expectFocus("Vendedor");
             EXPECT_TRUE(child<QLabel>(screen, "NomeCliente")->text().startsWith(QStringLiteral("JOAQUINA DAS DORES")));
             EXPECT_EQ(child<QLabel>(screen, "Label25")->text(), QStringLiteral("40,00"));
         }},
        {"TFormFatura", "Vendedor", "2", Press::Return, {},
         [&] {
             expectFocus("fpagto");
             EXPECT_EQ(child<QLabel>(screen, "NomeVendedor")->text(), QStringLiteral("CARLOS"));
         }},
        {"TFormFatura", "fpagto", "2", Press::Return, {},
         [&] {
             expectFocus("Edit1");
             EXPECT_EQ(child<QLabel>(screen, "Nomefpagto")->text(), QStringLiteral("CARTAO DEBITO"));
         }},
        // The on-screen keypad's ENTER.
        {"TFormFatura", "Edit1", "123", Press::ScreenEnter, [&] { openScreen(); },
         [&] {
             expectFocus("Edit2");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->text(), QStringLiteral("000123"));
         }},
        {"TFormFatura", "Edit2", "", Press::ScreenEnter, {},
         [&] {
             expectLastLine(1, "000123", "1", "20,00");
             expectFocus("Edit1");
         }},
        // F5: the line number, then "Sim".
        {"TFormFatura", "Edit16", "1", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("123"));
             press(Qt::Key_Return);
             enter(QStringLiteral("777"));
             press(Qt::Key_Return);
             press(Qt::Key_F5);
         },
         [&] {
             expectFocus("BtCancelaSim");
             expectLines(2);
         }},
        {"TFormFatura", "BtCancelaSim", "", Press::Return, {},
         [&] {
             expectLastLine(1, "000777", "1", "7,49");
             EXPECT_EQ(sale.lines().front().Linha, 2);
             expectFocus("Edit1");
         }},
        // A code that is no product: name, price, "Confirmar", then the quantity.
        {"TFormFatura", "Edit5", "PARAFUSO", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("999"));
         },
         [&] { expectFocus("Edit6"); }},
        {"TFormFatura", "Edit6", "2.50", Press::Return, {},
         [&] {
             expectFocus("BtConfirma11");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit6")->text(), QStringLiteral("2,50"));
         }},
        {"TFormFatura", "BtConfirma11", "", Press::Return, {},
         [&] {
             expectFocus("Edit2");
             EXPECT_EQ(child<QLabel>(screen, "Label18")->text(), QStringLiteral("PARAFUSO"));
         }},
        {"TFormFatura", "Edit2", "", Press::Return, {}, [&] { expectLastLine(1, "000999", "1", "2,50"); }},
        // A confirmed return is added by whatever key comes next; the key itself is spent.
        {"TFormFatura", "Edit2", "5", Press::Typed,
         [&] {
             openScreen();
             enter(QStringLiteral("DEV#123"));
         },
         [&] {
             expectLastLine(1, "DEV#000123", "1", "-20,00");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit2")->text(), QStringLiteral("1"));
             expectFocus("Edit1");
         }},
        // F4 and F9 toggle the entry options and nothing else; Esc does nothing here.
        {"TFormFatura", "Edit1", "", Press::F4, [&] { openScreen(); },
         [&] {
             EXPECT_TRUE(child<QCheckBox>(screen, "CheckBox2")->isChecked());
             EXPECT_FALSE(QFile::exists(apppaths::settingsFile(QStringLiteral("CBarra.INI"))));
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit1", "", Press::F9, {},
         [&] {
             EXPECT_TRUE(child<QCheckBox>(screen, "CheckBox1")->isChecked());
             EXPECT_FALSE(QFile::exists(apppaths::settingsFile(QStringLiteral("CBarra.INI"))));
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit1", "", Press::Escape, {},
         [&] {
             EXPECT_TRUE(window->isVisible());
             expectFocus("Edit1");
         }},
        // With the register closed the code is refused and stays.
        {"TFormFatura", "Edit1", "123", Press::Return, [&] { openScreen(closedLocal); },
         [&] {
             EXPECT_TRUE(newMessages().contains(QStringLiteral("Caixa Fechado...")));
             expectFocus("Edit1");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->text(), QStringLiteral("123"));
             expectLines(0);
         }},
        // Quick close
        {"TFormVenRapida", "Edit2", "50,00", Press::Return,
         [&] {
             openClose([&] {
                 QuickCloseInput input;
                 input.amount = Currency::fromUnits(100);
                 input.customer = QStringLiteral("1");
                 input.availableCredit = Currency();
                 return std::make_unique<TFormVenRapida>(input, main, sale, session);
             });
         },
         [&] {
             expectFocus("ComboBox2");
             EXPECT_EQ(child<QLabel>(current<TFormVenRapida>(), "Panel4")->text(), QStringLiteral("   FALTA"));
             EXPECT_EQ(child<QLabel>(current<TFormVenRapida>(), "Label5")->text(), QStringLiteral("50,00"));
         }},
        {"TFormVenRapida", "Edit15", "10", Press::Return,
         [&] { child<QLineEdit>(current<TFormVenRapida>(), "Edit15")->setFocus(); },
         [&] {
             expectFocus("Edit14");
             EXPECT_EQ(child<QLineEdit>(current<TFormVenRapida>(), "Edit14")->text(), QStringLiteral("10,00"));
         }},
        // F4: a supervisor confirms, the discount is typed, Enter goes to the confirm button.
        {"TFormVenRapida", "Edit12", "5", Press::Return, [&] { press(Qt::Key_F4); },
         [&] { expectFocus("BitBtn1"); }},
        // Credit close
        {"TFormFecVenPraz", "Edit26", "10", Press::Return,
         [&] {
             openClose([&] {
                 CreditCloseInput input;
                 input.amount = Currency::fromUnits(200);
                 return std::make_unique<TFormFecVenPraz>(input, main, local, sale, session);
             });
             // The form puts the focus on the customer a moment after showing.
             EXPECT_TRUE(QTest::qWaitFor([&] { return window->focusWidget() == child<QLineEdit>(current<TFormFecVenPraz>(), "Edit24"); }));
             child<QLineEdit>(current<TFormFecVenPraz>(), "Edit26")->setFocus();
         },
         [&] {
             expectFocus("Edit7");
             EXPECT_EQ(child<QLineEdit>(current<TFormFecVenPraz>(), "Edit7")->text(), QStringLiteral("20"));
         }},
        {"TFormFecVenPraz", "Edit7", "", Press::Return, {}, [&] { expectFocus("Edit8"); }},
        {"TFormFecVenPraz", "Edit8", "", Press::Return, {}, [&] { expectFocus("Edit5"); }},
        {"TFormFecVenPraz", "Edit5", "", Press::Return, {}, [&] { expectFocus("Edit6"); }},
        {"TFormFecVenPraz", "Edit6", "", Press::Return, {}, [&] { expectFocus("ComboBox1"); }},
        {"TFormFecVenPraz", "ComboBox1", "", Press::Return, {}, [&] { expectFocus("Edit1"); }},
        {"TFormFecVenPraz", "Edit1", "", Press::Return, {}, [&] { expectFocus("BitBtn3"); }},
        {"TFormFecVenPraz", "ComboBox3", "", Press::Return, [&] { child<QComboBox>(current<TFormFecVenPraz>(), "ComboBox3")->setFocus(); },
         [&] { expectFocus("Edit24"); }},
        // Register opening
        {"TFormAbrFec", "EditData", "", Press::Return,
         [&] {
             window.reset();
             closeHost.reset();
             opened(std::make_unique<TFormAbrFec>(closedLocal, session));
             window->findChild<QPushButton*>(QStringLiteral("BtAbrir"))->click();
         },
         [&] { expectFocus("EditValor"); }},
        {"TFormAbrFec", "EditValor", "150", Press::Return, {},
         [&] {
             expectFocus("BtConfirmar");
             EXPECT_EQ(registerOf(closedLocal), 0);
         }},
        {"TFormAbrFec", "BtConfirmar", "", Press::Return, {},
         [&] {
             EXPECT_EQ(registerOf(closedLocal), 42);
             const auto row = closedLocal.queryFirst(QStringLiteral("SELECT ABERTURA FROM CONTDATA WHERE CAIXA = 42"));
             ASSERT_TRUE(row);
             EXPECT_EQ(row->at(0).toCurrency(), money("150"));
             EXPECT_TRUE(newMessages().contains(QStringLiteral("Foi Aberto Novo Caixa")));
             hidden();
         }},
        {"TFormAbrFec", "EditMensagem1", "OBRIGADO", Press::Return,
         [&] {
             opened(std::make_unique<TFormAbrFec>(closedLocal, session));
             window->findChild<QPushButton*>(QStringLiteral("BtFechar"))->click();
         },
         [&] { expectFocus("EditMensagem2"); }},
        {"TFormAbrFec", "EditMensagem2", "ATE AMANHA", Press::Return, {}, [&] { expectFocus("BtConfirma"); }},
        {"TFormAbrFec", "BtConfirma", "", Press::Return, {},
         [&] {
             EXPECT_EQ(registerOf(closedLocal), 0);
             const auto row = closedLocal.queryFirst(QStringLiteral("SELECT MENSAGEM1, MENSAGEM2 FROM CONTDATA WHERE CAIXA = 42"));
             ASSERT_TRUE(row);
             EXPECT_EQ(row->at(0).toString(), QStringLiteral("OBRIGADO"));
             EXPECT_EQ(row->at(1).toString(), QStringLiteral("ATE AMANHA"));
             EXPECT_TRUE(newMessages().contains(QStringLiteral("O Caixa foi Fechado")));
             hidden();
         }},
        {"TFormAbrFec", "EditReabrir", "42", Press::Return,
         [&] {
             opened(std::make_unique<TFormAbrFec>(closedLocal, session));
             window->findChild<QPushButton*>(QStringLiteral("BtReabrir"))->click();
         },
         [&] {
             EXPECT_EQ(registerOf(closedLocal), 42);
             expectFocus("BtVoltar");
             EXPECT_TRUE(window->isVisible());
         }},
        {"TFormAbrFec", "BtVoltar", "", Press::Return, {}, [&] { hidden(); }},
        // Withdrawals
        {"TFormSangria", "EditValor", "25.50", Press::Return,
         [&] { opened(std::make_unique<TFormSangria>(main, local, session)); },
         [&] {
             expectFocus("EditDC");
             EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("EditValor"))->text(), QStringLiteral("25,50"));
         }},
        {"TFormSangria", "EditDC", "", Press::Return, {}, [&] { expectFocus("EditHistorico"); }},
        {"TFormSangria", "EditHistorico", "TROCO", Press::Return, {}, [&] { expectFocus("BtConfirmar"); }},
        {"TFormSangria", "BtConfirmar", "", Press::Return, {},
         [&] {
             const auto row = main.queryFirst(QStringLiteral("SELECT VALOR, DC, HISTORICO, CAIXA FROM SANGRIA"));
             ASSERT_TRUE(row) << seen();
             EXPECT_EQ(row->at(0).toCurrency(), money("25,50"));
             EXPECT_EQ(row->at(1).toString().trimmed(), QStringLiteral("1"));
             EXPECT_EQ(row->at(2).toString().trimmed(), QStringLiteral("TROCO"));
             EXPECT_EQ(row->at(3).toInt(), 8);
         }},
        // Till expenses
        {"TFormDesp", "EditHistorico", "LIMPEZA", Press::Return,
         [&] {
             opened(std::make_unique<TFormDesp>(main, local, session));
             window->findChild<QLineEdit*>(QStringLiteral("EditHistorico"))->setFocus();
         },
         [&] { expectFocus("ComboCCusto"); }},
        {"TFormDesp", "ComboCCusto", "", Press::Return, {}, [&] { expectFocus("EditValor"); }},
        {"TFormDesp", "EditValor", "12,00", Press::Return, {}, [&] { expectFocus("BtConfirmar"); }},
    };

    for (const KeyRow& row : rows) {
        SCOPED_TRACE(std::string(row.form) + " " + row.field + " \"" + row.typed + "\"");
        if (row.before)
            row.before();
        ASSERT_TRUE(window);
        newMessages();
        QWidget* field = target();
        if (!field) {
            ADD_FAILURE() << "no field takes the key; the window's focus is on " << nameOf(window->focusWidget());
            continue;
        }
        if (field->objectName() != QLatin1String(row.field)) {
            ADD_FAILURE() << "the focus is on " << nameOf(field);
            continue;
        }
        if (*row.typed)
            typeText(field, QString::fromUtf8(row.typed));
        switch (row.press) {
        case Press::Return:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case Press::KeypadEnter:
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Press::Escape:
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        case Press::F4:
            QTest::keyClick(field, Qt::Key_F4);
            break;
        case Press::F9:
            QTest::keyClick(field, Qt::Key_F9);
            break;
        case Press::Typed:
            break;
        case Press::ScreenEnter:
            screenEnter();
            break;
        }
        row.effect();
    }
}

// Where the cashier's next key goes

struct FocusRow {
    const char* after;
    std::function<void()> act;  // on a billing screen just opened, with keys only
    const char* field;          // the field the next key reaches
    std::function<void()> next = {}; // that key and what it does; empty: a scanned code is read
    bool closedRegister = false;
};

TEST_F(EnterKeys, AfterEveryMessageOrClosedWindowTheNextKeyGoesToItsField)
{
    const auto sell = [&](const char* code) {
        enter(QString::fromLatin1(code));
        press(Qt::Key_Return);
    };
    const auto keysInModal = [](std::initializer_list<Qt::Key> keys) {
        return [keys](QWidget* w) {
            for (Qt::Key k : keys)
                QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, k);
        };
    };
    const auto concludeQuickClose = [&] { watcher.handle(QStringLiteral("FormVenRapida"), keysInModal({Qt::Key_F3})); };
    // Sales written since the row began.
    int salesBefore = 0;
    const auto sales = [&] {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA"))->at(0).toInt() - salesBefore;
    };

    const FocusRow rows[] = {
        {"a concluded quick sale",
         [&] {
             sell("123");
             concludeQuickClose();
             press(Qt::Key_F3);
             EXPECT_EQ(sales(), 1) << seen();
             expectLines(0);
         },
         "Edit1"},
        {"a concluded credit sale",
         [&] {
             sell("123");
             watcher.handle(QStringLiteral("FormFecVenPraz"), [](QWidget* w) {
                 auto* close = static_cast<TFormFecVenPraz*>(w);
                 EXPECT_TRUE(QTest::qWaitFor([close] { return close->focusWidget() == child<QLineEdit>(close, "Edit24"); }));
                 child<QComboBox>(close, "ComboBox1")->setCurrentIndex(child<QComboBox>(close, "ComboBox1")->findText(QStringLiteral("02")));
                 child<QPushButton>(close, "BitBtn3")->click();
                 EXPECT_TRUE(QTest::qWaitFor([close] { return child<QPushButton>(close, "BitBtn6")->isEnabled(); }));
                 child<QPushButton>(close, "BitBtn6")->setFocus();
                 QTest::keyClick(child<QPushButton>(close, "BitBtn6"), Qt::Key_Return);
             });
             press(Qt::Key_F11);
             EXPECT_EQ(sales(), 1) << seen();
             expectLines(0);
         },
         "Edit1"},
        {"Esc from the quick close",
         [&] {
             sell("123");
             watcher.handle(QStringLiteral("FormVenRapida"), keysInModal({Qt::Key_Escape}));
             press(Qt::Key_F3);
             expectLines(1);
         },
         "Edit1"},
        {"Esc from the credit close",
         [&] {
             sell("123");
             watcher.handle(QStringLiteral("FormFecVenPraz"), [](QWidget* w) {
                 auto* close = static_cast<TFormFecVenPraz*>(w);
                 EXPECT_TRUE(QTest::qWaitFor([close] { return close->focusWidget() == child<QLineEdit>(close, "Edit24"); }));
                 QTest::keyClick(close->focusWidget(), Qt::Key_Escape);
             });
             press(Qt::Key_F11);
             expectLines(1);
             EXPECT_EQ(sales(), 0);
         },
         "Edit1"},
        {"the receipt shown in the text viewer",
         [&] {
             receiptTo(QStringLiteral("Visualizar"), QStringLiteral("N"));
             sell("123");
             concludeQuickClose();
             int viewed = 0;
             watcher.handle(QStringLiteral("FormVisao"), [&viewed](QWidget* w) {
                 ++viewed;
                 QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
             });
             press(Qt::Key_F3);
             EXPECT_EQ(sales(), 1) << seen();
             EXPECT_EQ(viewed, 1);
         },
         "Edit1"},
        {"a receipt reprinted and its viewer closed",
         [&] {
             sell("123");
             concludeQuickClose();
             press(Qt::Key_F3);
             ASSERT_EQ(sales(), 1) << seen();
             watcher.handle(QStringLiteral("FormVisao"), keysInModal({Qt::Key_Escape}));
             watcher.handle(QStringLiteral("FormReCupom"), [](QWidget* w) {
                 w->findChild<QTableView*>(QStringLiteral("DBGrid1"))->setFocus();
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return); // the viewer, closed with Esc
                 QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
             });
             screen->command(QStringLiteral("SpeedButton21"))->click();
         },
         "Edit1"},
        {"the closed-register refusal",
         [&] { enter(QStringLiteral("123")); }, "Edit1",
         [&] {
             // The code stays, selected: Enter tries it again, a scan replaces it.
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->selectedText(), QStringLiteral("123"));
         },
         true},
        {"\"Concluir Venda Primeiro\"",
         [&] {
             sell("123");
             type(QStringLiteral("777"));
             press(Qt::Key_F3);
             EXPECT_TRUE(seen().find("Concluir Venda Primeiro") != std::string::npos);
         },
         "Edit1",
         [&] {
             press(Qt::Key_Return); // finishes the code left in the field
             EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("FEIJAO CARIOCA")));
         }},
        {"\"Não Houve Venda\"",
         [&] {
             press(Qt::Key_F3);
             EXPECT_TRUE(seen().find("Houve Venda") != std::string::npos);
         },
         "Edit1"},
        {"the credit-limit refusal",
         [&] {
             child<QLineEdit>(screen, "Cliente")->setFocus();
             enter(QStringLiteral("7"));
             press(Qt::Key_Return);
             enter(QStringLiteral("4")); // CARNE, back to the code
             sell("3*123");              // 60,00 against 40,00 left
             press(Qt::Key_F3);
             EXPECT_TRUE(seen().find("Verificar o Limite") != std::string::npos);
             expectLines(1);
         },
         "Edit1"},
        {"the payment form refused for the consumer",
         [&] {
             child<QLineEdit>(screen, "fpagto")->setFocus();
             enter(QStringLiteral("4"));
             sell("123");
             press(Qt::Key_F11);
             EXPECT_TRUE(seen().find("não permitida") != std::string::npos);
         },
         "Edit1"},
        {"the stock refusal",
         [&] {
             receiptTo(QStringLiteral("Nao Imprimir"), QStringLiteral("S"));
             sell("123");
             EXPECT_TRUE(seen().find("Estoque insuficiente") != std::string::npos);
             expectLines(0);
         },
         "Edit1"},
        {"the box rounding",
         [&] {
             enter(QStringLiteral("900"));
             enter(QStringLiteral("6"));
             EXPECT_TRUE(seen().find("Arredondado para 3 Caixa") != std::string::npos) << seen();
             expectLastLine(1, "000900", "7,5", "30,00");
         },
         "Edit1"},
        {"a scale that does not answer",
         [&] {
             scale = std::make_unique<TFormSetupBal>();
             scale->findChild<QComboBox*>(QStringLiteral("cbBalanca"))->setCurrentIndex(2);
             scale->findChild<QComboBox*>(QStringLiteral("cbPorta"))->setCurrentText(dir.file(QStringLiteral("sem-balanca")));
             openScreen(); // the screen weighs through the scale of its context
             enter(QStringLiteral("500"));
             EXPECT_TRUE(QTest::qWaitFor([&] { return seen().find("balança") != std::string::npos; })) << seen();
         },
         "Edit2",
         [&] {
             // The weight is typed instead, then confirmed with its price.
             type(QStringLiteral("0,4"));
             press(Qt::Key_Return);
             press(Qt::Key_Return);
             expectLastLine(1, "000500", "0,4", "39,99");
         }},
        {"a return line",
         [&] {
             enter(QStringLiteral("DEV#123"));
             press(Qt::Key_Return);
             expectLastLine(1, "DEV#000123", "1", "-20,00");
         },
         "Edit1"},
        {"a return the supervisor refused",
         [&] {
             supervisorRefuses = true;
             enter(QStringLiteral("DEV#123"));
             supervisorRefuses = false;
             EXPECT_TRUE(seen().find("Usuario não autorizado") != std::string::npos);
             expectLines(0);
         },
         "Edit1"},
        {"a cancelled item",
         [&] {
             sell("123");
             sell("777");
             press(Qt::Key_F5);
             enter(QStringLiteral("1"));
             press(Qt::Key_Return);
             expectLastLine(1, "000777", "1", "7,49");
         },
         "Edit1"},
        {"a code answered \"NÃO\" to selling it unregistered",
         [&] {
             answerNo = true;
             enter(QStringLiteral("999"));
             answerNo = false;
             expectLines(0);
         },
         "Edit1"},
        {"a quantity above 99999",
         [&] {
             enter(QStringLiteral("123"));
             enter(QStringLiteral("100000"));
             expectLines(0);
         },
         "Edit2",
         [&] {
             type(QStringLiteral("2"));
             press(Qt::Key_Return);
             expectLastLine(1, "000123", "2", "20,00");
         }},
        {"F6, the customer picked",
         [&] {
             watcher.handle(QStringLiteral("FormBusca"), [](QWidget* w) {
                 typeText(w->focusWidget(), QStringLiteral("JOAQ"));
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             press(Qt::Key_F6);
             EXPECT_EQ(child<QLineEdit>(screen, "Cliente")->text(), QStringLiteral("7"));
         },
         "Cliente",
         [&] {
             press(Qt::Key_Return);
             expectFocus("Vendedor");
             EXPECT_EQ(child<QLabel>(screen, "Label25")->text(), QStringLiteral("40,00"));
         }},
        {"F7, the seller picked",
         [&] {
             watcher.handle(QStringLiteral("FormBuscaVendedor"), [](QWidget* w) {
                 typeText(w->focusWidget(), QStringLiteral("CARL"));
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             press(Qt::Key_F7);
             EXPECT_EQ(child<QLabel>(screen, "NomeVendedor")->text(), QStringLiteral("CARLOS"));
         },
         "Edit1"},
        {"F8, the payment form picked",
         [&] {
             watcher.handle(QStringLiteral("FormBuscaFpagto"), [](QWidget* w) {
                 typeText(w->focusWidget(), QStringLiteral("CARTAO"));
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             press(Qt::Key_F8);
             EXPECT_EQ(child<QLabel>(screen, "Nomefpagto")->text(), QStringLiteral("CARTAO DEBITO"));
         },
         "Edit1"},
        {"F12, the product picked",
         [&] {
             watcher.handle(QStringLiteral("FormLcPro"), [](QWidget* w) {
                 typeText(w->focusWidget(), QStringLiteral("FEIJ"));
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             press(Qt::Key_F12);
         },
         "Edit2",
         [&] {
             press(Qt::Key_Return);
             expectLastLine(1, "000777", "1", "7,49");
         }},
        {"the register opened from the screen",
         [&] {
             watcher.handle(QStringLiteral("FormAbrFec"), [](QWidget* w) {
                 w->findChild<QPushButton*>(QStringLiteral("BtAbrir"))->click();
                 for (int i = 0; i < 3; ++i) // date, amount, "CONFIRMAR"
                     QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             screen->command(QStringLiteral("SpeedButton17"))->click();
             EXPECT_EQ(screen->OpenCashNumber, 42) << seen();
         },
         "Edit1", {}, true},
    };

    for (const FocusRow& row : rows) {
        SCOPED_TRACE(row.after);
        window.reset();
        scale.reset();
        openScreen(row.closedRegister ? closedLocal : local);
        receiptTo(QStringLiteral("Nao Imprimir"), QStringLiteral("N"));
        salesBefore = 0;
        salesBefore = sales();
        row.act();
        // The screen's own field, and the one a key typed now reaches.
        expectFocus(screen, row.field);
        QWidget* field = keyTarget(screen);
        if (!field) {
            ADD_FAILURE() << "a key typed now would go nowhere";
            continue;
        }
        if (field->objectName() != QLatin1String(row.field)) {
            ADD_FAILURE() << "the next key goes to " << nameOf(field);
            continue;
        }
        if (row.next) {
            row.next();
            continue;
        }
        const int lines = sale.count();
        enter(QStringLiteral("0789100000017"));
        EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("FEIJAO CARIOCA"))) << seen();
        expectFocus(screen, "Edit2");
        EXPECT_EQ(sale.count(), lines);
    }
}

} // namespace

/*
 * Sends one key to one field per table row and checks what that step did: where the focus went,
 * what was written or whether the window closed. A row either opens or prepares its window in
 * before, or leaves before empty and continues with the window the previous row left, so the order
 * of rows matters. Database contents carry over as well: the register rows open, close and reopen
 * the same register in closedLocal. The loop at the end prepares the row, drops old messages,
 * checks the focused field, types, presses the key, waits for background searches and then runs
 * the row's effect.
 */
#include "EnterKeysFixture.h"

namespace enterkeys {

// Enter as each window says, with one key

struct KeyRow {
    // Used in the failure trace alone. The loop does not compare it with the window that is open.
    const char* form;
    const char* field; // objectName of the field that has the focus
    // Must not be null, since the loop reads its first character. An empty string means that the
    // key is pressed on the field as it stands.
    const char* typed; // typed there before the key
    // Typed stands for no further key: the text itself is the key under test.
    Press press;
    std::function<void()> before; // opens the row's window, or prepares the one the row before left
    // Called without a test for being set, so a row has to supply it, unlike before. Calling an
    // empty std::function throws.
    std::function<void()> effect;
};

TEST_F(EnterKeys, EachEnterDoesItsStepWithOneKey)
{
    int messages = 0;
    // Returns the messages that came since the previous call and moves the mark past them. With 3
    // already reported and 5 in the list, it joins the last 2 and sets the mark to 5.
    const auto newMessages = [&] {
        const QStringList all = watcher.messages();
        const QStringList fresh = all.mid(messages);
        messages = int(all.size());
        return fresh.join(u'|');
    };
    const auto opened = [&](std::unique_ptr<QWidget> w) { show(std::move(w)); };
    // Gives 0 while no register is open and the register's number otherwise.
    const auto registerOf = [&](fb::Connection& db) {
        return db.queryFirst(QStringLiteral("SELECT CAIXA FROM CONTCAIXA"))->at(0).toInt();
    };
    // A window that closed is hidden but still held, which is why effects can go on reading its
    // result and its picked value.
    const auto hidden = [&] {
        EXPECT_FALSE(window->isVisible());
    };

    const KeyRow rows[] = {
        // Sign-in
        {"TFormProtecao", "EditNome", "chefe", Press::Return,
         [&] { opened(std::make_unique<TFormProtecao>(main)); },
         [&] {
             // Enter on the name only moves on. The window stays open until the password is
             // entered in the next row.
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
             // Stops this effect when there is no confirmation, before by is dereferenced below.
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
             // Starts at the field under test instead of walking through the ones before it.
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
             // The first Enter moves into the list and picks nothing yet, so the window must still
             // be visible. The next row picks from there.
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
             // One Enter picks and closes here, and likewise in the seller and payment form
             // searches below, whereas the customer and product searches stop in their list first.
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
             // The text is set before the pointer is moved away, since viewer is null afterwards.
             // That is also why the focus is set through current() below.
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
             // The first button has the focus, so a plain Enter answers "S".
             EXPECT_EQ(current<TFormMensagem>()->answer(), QStringLiteral("S"));
             hidden();
         }},
        // It opens in the edit, its text selected: what is typed replaces it.
        {"TFormMensInput", "editBox", "07", Press::Return,
         [&] { opened(std::make_unique<TFormMensInput>(QStringLiteral("Terminal"), QStringLiteral("Numero do terminal"),
                                                       QStringLiteral("01"))); },
         [&] { expectFocus("confirmButton"); }},
        {"TFormMensInput", "confirmButton", "", Press::Return, {},
         [&] {
             EXPECT_EQ(current<TFormMensInput>()->answer(), QStringLiteral("07"));
             hidden();
         }},
        // Billing screen: the code field
        {"TFormFatura", "Edit1", "123", Press::Return, [&] { openScreen(); },
         [&] {
             expectFocus("Edit2");
             EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("ARROZ TIPO 1 5KG")));
             EXPECT_EQ(child<QLineEdit>(screen, "Edit3")->text(), QStringLiteral("20,00"));
             // Enter on a code only reads the product and its price. The line is added from the
             // quantity field, in the next row.
             expectLines(0);
         }},
        {"TFormFatura", "Edit2", "3", Press::Return, {},
         [&] {
             // The last value is the price of one unit: three at 20,00 are stored as quantity 3
             // and price 20,00, not 60,00.
             expectLastLine(1, "000123", "3", "20,00");
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit1", "0789100000017", Press::KeypadEnter, {},
         [&] {
             expectFocus("Edit2");
             // The barcode is replaced by the product's own code. The one line already in the sale
             // comes from the rows above.
             EXPECT_EQ(child<QLineEdit>(screen, "Edit1")->text(), QStringLiteral("000777"));
             expectLines(1);
         }},
        {"TFormFatura", "Edit2", "", Press::KeypadEnter, {},
         [&] {
             // Nothing was typed, so the quantity 1 offered by the screen is used.
             expectLastLine(2, "000777", "1", "7,49");
             expectFocus("Edit1");
         }},
        // The name search: Enter goes into the list, Enter there picks.
        {"TFormFatura", "Edit1", "ARROZ", Press::Return, [&] { openScreen(); },
         [&] {
             // Text that is no code opens the list of matches. The list picks into the code field
             // without selling, so two more Enters follow before there is a line.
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
             // With this option set, Enter on the quantity goes to the price instead of adding the
             // line.
             child<QCheckBox>(screen, "CheckBox2")->setChecked(true); // "F4 Conf. quant/valor"
             enter(QStringLiteral("123"));
         },
         [&] {
             expectFocus("Edit3");
             expectLines(0);
         }},
        {"TFormFatura", "Edit3", "18,50", Press::Return, {},
         [&] {
             // The typed price replaces the product's 20,00 for this line.
             expectLastLine(1, "000123", "1", "18,50");
             expectFocus("Edit1");
         }},
        {"TFormFatura", "Edit2", "V", Press::Return,
         [&] {
             openScreen();
             enter(QStringLiteral("777"));
         },
         [&] {
             // "V" is a way to the price for a single item while the option is off. It does not
             // remain as a quantity: the field is back to 1.
             expectFocus("Edit3");
             EXPECT_EQ(child<QLineEdit>(screen, "Edit2")->text(), QStringLiteral("1"));
             expectLines(0);
         }},
        {"TFormFatura", "Edit2", "", Press::Return,
         [&] {
             openScreen();
             // Reaches the quantity with no product read. Enter there must not add a line and goes
             // back to the code.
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
             // Set before the screen opens. With this permission bit Enter on a weight skips the
             // price field and adds the line at once, in contrast to the two rows above.
             session.permissions = perm::BloquearValorVenda;
             openScreen();
             enter(QStringLiteral("500"));
         },
         [&] {
             // The session is shared by the rows that follow, so the bit is taken out again here.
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
             // The price is asked for after the quantity, in a panel of its own, and the line
             // waits until it is entered.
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
             // The discount is opened from the price field, which the checked option makes
             // reachable with Enter.
             press(Qt::Key_Return); // to the price
             press(Qt::Key_F10);
         },
         [&] {
             expectFocus("Edit3");
             // 15% of 20,00 is 3,00, which leaves 17,00. The result goes into the price field, and
             // the line still needs an Enter there.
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
             // The focus lands on the close button, so the next Enter puts the panel away and
             // returns to the code. Neither step touches the sale.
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
             // The credit this customer has left, shown as soon as the code is read.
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
             // Pressed through screenEnter() instead of a key event on the field, yet the code
             // must be completed and the focus moved as with the keyboard.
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
             // Asks for a line number, so two different products are sold first to show which one
             // goes.
             press(Qt::Key_F5);
         },
         [&] {
             expectFocus("BtCancelaSim");
             // Enter on the number only moves to "Sim". Both lines stay until that button is
             // pressed.
             expectLines(2);
         }},
        {"TFormFatura", "BtCancelaSim", "", Press::Return, {},
         [&] {
             expectLastLine(1, "000777", "1", "7,49");
             EXPECT_EQ(sale().lines().front().Linha, 2);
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
             // The decimal point is accepted and left as typed. The line added two rows below
             // carries 2,50.
             EXPECT_EQ(child<QLineEdit>(screen, "Edit6")->text(), QStringLiteral("2.50")) << "the key typed is kept";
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
             // The 5 is used up by adding the return and does not become its quantity. The line
             // has quantity 1 and the negative price -20,00.
             EXPECT_EQ(child<QLineEdit>(screen, "Edit2")->text(), QStringLiteral("1"));
             expectFocus("Edit1");
         }},
        // F4 and F9 toggle the entry options and nothing else; Esc does nothing here.
        {"TFormFatura", "Edit1", "", Press::F4, [&] { openScreen(); },
         [&] {
             EXPECT_TRUE(child<QCheckBox>(screen, "CheckBox2")->isChecked());
             // The option changes on this screen alone: the key must not write it to the settings
             // file.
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
             // Works because the loop has already dropped the messages from opening the screen.
             // The row also needs closedLocal with its register still closed, so it has to stay
             // above the register rows.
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
                 return std::make_unique<TFormVenRapida>(input, main, session);
             });
         },
         [&] {
             expectFocus("ComboBox2");
             EXPECT_EQ(child<QLabel>(current<TFormVenRapida>(), "Panel4")->text(), QStringLiteral("   FALTA"));
             // 50,00 paid on an amount of 100,00 leaves 50,00 missing.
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
                 return std::make_unique<TFormFecVenPraz>(input, WindowContext{main, local, session, style});
             });
             // The form puts the focus on the customer a moment after showing.
             EXPECT_TRUE(QTest::qWaitFor([&] { return window->focusWidget() == child<QLineEdit>(current<TFormFecVenPraz>(), "Edit24"); }));
             child<QLineEdit>(current<TFormFecVenPraz>(), "Edit26")->setFocus();
         },
         [&] {
             expectFocus("Edit7");
             // The 10 entered counts as a percentage of the amount of 200 set above: 10% of 200 is
             // 20. The rows after this one follow Enter from field to field.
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
             // Nothing is stored by filling in the fields. The register opens with the confirm
             // button in the next row.
             EXPECT_EQ(registerOf(closedLocal), 0);
         }},
        {"TFormAbrFec", "BtConfirmar", "", Press::Return, {},
         [&] {
             EXPECT_EQ(registerOf(closedLocal), 42);
             const auto row = closedLocal.queryFirst(QStringLiteral("SELECT ABERTURA FROM CONTDATA WHERE CAIXA = 42"));
             // Ends this effect when register 42 has no record, since row is dereferenced below.
             ASSERT_TRUE(row);
             EXPECT_EQ(row->at(0).toCurrency(), money("150"));
             EXPECT_TRUE(newMessages().contains(QStringLiteral("Foi Aberto Novo Caixa")));
             hidden();
         }},
        {"TFormAbrFec", "EditMensagem1", "OBRIGADO", Press::Return,
         [&] {
             // A new window on the same database. It finds register 42 open because the rows above
             // opened it, so these rows cannot run alone or be moved up.
             opened(std::make_unique<TFormAbrFec>(closedLocal, session));
             window->findChild<QPushButton*>(QStringLiteral("BtFechar"))->click();
         },
         [&] { expectFocus("EditMensagem2"); }},
        {"TFormAbrFec", "EditMensagem2", "ATE AMANHA", Press::Return, {}, [&] { expectFocus("BtConfirma"); }},
        {"TFormAbrFec", "BtConfirma", "", Press::Return, {},
         [&] {
             // Closing sets the open register back to 0 and puts the two messages on the record of
             // register 42, the one written at opening.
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
             // Enter on the number reopens the register at once, with no confirm button. The
             // window stays, with the focus on the button that leaves it.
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
             EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("EditValor"))->text(), QStringLiteral("25.50"))
                 << "the keys stay as typed";
         }},
        {"TFormSangria", "EditDC", "", Press::Return, {}, [&] { expectFocus("EditHistorico"); }},
        {"TFormSangria", "EditHistorico", "TROCO", Press::Return, {}, [&] { expectFocus("BtConfirmar"); }},
        {"TFormSangria", "BtConfirmar", "", Press::Return, {},
         [&] {
             // Takes the first row without a condition, so a withdrawal stored earlier could be
             // read in place of this one.
             const auto row = main.queryFirst(QStringLiteral("SELECT VALOR, DC, HISTORICO, CAIXA FROM SANGRIA"));
             ASSERT_TRUE(row) << seen();
             EXPECT_EQ(row->at(0).toCurrency(), money("25,50"));
             // Neither this 1 nor the register number 8 is typed in the rows above: the window
             // supplies both. Trimming keeps padding in the column from counting.
             EXPECT_EQ(row->at(1).toString().trimmed(), QStringLiteral("1"));
             EXPECT_EQ(row->at(2).toString().trimmed(), QStringLiteral("TROCO"));
             EXPECT_EQ(row->at(3).toInt(), 8);
         }},
        // Till expenses
        {"TFormDesp", "EditHistorico", "LIMPEZA", Press::Return,
         [&] {
             opened(std::make_unique<TFormDesp>(main, local, session));
             // Starts at the description, so the rows below follow the order description, cost
             // centre, amount, confirm.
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
        // Ends the whole test, because without a window neither this row nor those continuing from
        // it can run.
        ASSERT_TRUE(window);
        // Discards what opening the window reported, so that newMessages() in an effect returns
        // what came with the key.
        newMessages();
        QWidget* field = target();
        if (!field) {
            ADD_FAILURE() << "no field takes the key; the window's focus is on " << nameOf(window->focusWidget());
            // Skips the row's key and effect but lets the others run. Rows that continue from this
            // one then find the window one step behind, so a single failure can bring on several.
            continue;
        }
        // Checked before typing, so the key is not sent to a different field whose result would
        // mislead.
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
            // Qt tells the two keys apart: Key_Enter with the keypad modifier is the numeric pad,
            // Key_Return the main one. A window that handles just one of them fails here.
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
        // Rows searched in the background come a moment later; what the key
        // decides is checked once they have come.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // The casts give null for other kinds of window and for none at all, and the condition
            // then holds at once. If a search does not finish in time, the failure is recorded and
            // the effect still runs.
            const auto* search = qobject_cast<TFormPesquisa*>(window.get());
            const auto* billing = qobject_cast<TFormFatura*>(window.get());
            return !(search && search->searchPending()) && !(billing && billing->priceLookUpPending());
        }));
        row.effect();
    }
}

} // namespace enterkeys

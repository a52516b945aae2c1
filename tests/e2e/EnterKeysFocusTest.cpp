/*
 * Runs a table of situations on the billing screen and checks after each which field takes the
 * next key. A row's act sells, cancels, searches or provokes a refusal. The loop at the end then
 * compares both the focused field and the widget a key would really reach with the field the row
 * names. Rows do not build on each other's sale, since the loop opens a fresh screen and sets the
 * receipt options again before each one. Handlers for modal windows have to be registered with the
 * watcher before the key or click that opens the window.
 */
#include "EnterKeysFixture.h"

namespace enterkeys {

// Where the cashier's next key goes

struct FocusRow {
    // Describes the row in failure output, through SCOPED_TRACE.
    const char* after;
    std::function<void()> act;  // on a billing screen just opened, with keys only
    const char* field;          // the field the next key reaches
    std::function<void()> next = {}; // that key and what it does; empty: a scanned code is read
    // Opens the screen on closedLocal instead of local. The rows are filled by position, so a row
    // that sets this has to give next too, if only as {}.
    bool closedRegister = false;
};

TEST_F(EnterKeys, AfterEveryMessageOrClosedWindowTheNextKeyGoesToItsField)
{
    // The first Enter takes the code and moves to the quantity, the second accepts the quantity
    // and adds the line. A prefix sets the quantity, so "3*123" sells three.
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
    // Has to be called before the F3 that opens the quick close: that F3 goes to the billing
    // screen, while the one sent here goes to the window it opened and concludes the sale.
    const auto concludeQuickClose = [&] { watcher.handle(QStringLiteral("FormVenRapida"), keysInModal({Qt::Key_F3})); };
    // Sales written since the row began.
    int salesBefore = 0;
    // COUNT(*) without GROUP BY yields one row even for an empty table, so the result can be
    // dereferenced directly.
    const auto sales = [&] {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA"))->at(0).toInt() - salesBefore;
    };

    // The lambdas hold the locals above by reference and run in the loop below, so they read
    // salesBefore as it was set for their own row.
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
                 // The window gives its customer field the focus shortly after it appears. Going
                 // on sooner would let that late change take the focus away from the button used
                 // below.
                 EXPECT_TRUE(QTest::qWaitFor([close] { return close->focusWidget() == child<QLineEdit>(close, "Edit24"); }));
                 // Chosen by its text, so the order of the list does not matter. Without a match
                 // findText gives -1, which leaves nothing selected.
                 child<QComboBox>(close, "ComboBox1")->setCurrentIndex(child<QComboBox>(close, "ComboBox1")->findText(QStringLiteral("02")));
                 child<QPushButton>(close, "BitBtn3")->click();
                 // BitBtn6 becomes enabled some time after the click on BitBtn3. Qt ignores
                 // setFocus on a disabled widget, so the Return has to wait for it.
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
             // Leaving the close does not drop the sale: the line is still there to be continued.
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
             // Replaces the "Nao Imprimir" the loop has set, so that concluding the sale brings up
             // the viewer.
             receiptTo(QStringLiteral("Visualizar"), QStringLiteral("N"));
             sell("123");
             concludeQuickClose();
             // Counts the viewer's appearances. The sale count alone would also be right if the
             // viewer had never opened.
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
             // A failed ASSERT leaves this lambda and not the test, so the loop still goes on to
             // check the focus.
             ASSERT_EQ(sales(), 1) << seen();
             // The viewer opens from inside the next handler, during its Return, so its own
             // handler must already be in place.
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
             // Typed without Enter, so F3 meets a sale with one line and a second code still
             // pending, and refuses to close.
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
             // Passes over the seller to reach the payment form.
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
             // The loop sets "N" as the second option, and with it this same sale goes through.
             // "S" is what brings the refusal.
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
             // The 6 asked for became 7,5 in 3 boxes, so a box holds 2,5: two boxes give 5, which
             // is too little, and three give 7,5. The last value is the unit price, not the total.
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
             // The failure is reported some time after Enter, so the message is waited for.
             EXPECT_TRUE(QTest::qWaitFor([&] { return seen().find("balança") != std::string::npos; })) << seen();
         },
         "Edit2",
         [&] {
             // The weight is typed instead, then confirmed with its price.
             type(QStringLiteral("0,4"));
             // The first Enter takes the weight to the price field, the second accepts the price
             // and adds the line.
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
             // The loop does not reset this flag, so it is cleared straight after the entry. Left
             // on, it would refuse confirmations in later rows too.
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
             // Confirms the cancellation, after Enter on the line number has moved to the "Sim"
             // button.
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
             // The quantity ends as 2 and not 1000002: what is typed takes the place of the
             // refused number.
             type(QStringLiteral("2"));
             press(Qt::Key_Return);
             expectLastLine(1, "000123", "2", "20,00");
         }},
        {"F6, the customer picked",
         [&] {
             watcher.handle(QStringLiteral("FormBusca"), [](QWidget* w) {
                 // The first Return goes from the search text into the list and the second picks
                 // there, so the focused widget is asked for again before each key.
                 typeText(w->focusWidget(), QStringLiteral("JOAQ"));
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
                 QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             press(Qt::Key_F6);
             EXPECT_EQ(child<QLineEdit>(screen, "Cliente")->text(), QStringLiteral("7"));
         },
         "Cliente",
         [&] {
             // Picking has only filled in the code. This Enter reads the customer, shows the 40,00
             // of credit and moves on.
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
             // Leaves the register open, so a row that expects the closed-register refusal belongs
             // above this one.
             watcher.handle(QStringLiteral("FormAbrFec"), [](QWidget* w) {
                 w->findChild<QPushButton*>(QStringLiteral("BtAbrir"))->click();
                 for (int i = 0; i < 3; ++i) // date, amount, "CONFIRMAR"
                     QTest::keyClick(w->focusWidget(), Qt::Key_Return);
             });
             screen->command(QStringLiteral("SpeedButton17"))->click();
             EXPECT_EQ(screen->desk().openCashNumber(), 42) << seen();
         },
         "Edit1", {}, true},
    };

    for (const FocusRow& row : rows) {
        SCOPED_TRACE(row.after);
        // The window goes before the scale, because the screen weighs through the scale it was
        // opened with.
        window.reset();
        scale.reset();
        openScreen(row.closedRegister ? closedLocal : local);
        receiptTo(QStringLiteral("Nao Imprimir"), QStringLiteral("N"));
        // sales() subtracts salesBefore, so it must be zero for the next line to read the full
        // count. With 3 sales stored, salesBefore becomes 3 and one more sale gives 4 - 3 = 1.
        salesBefore = 0;
        salesBefore = sales();
        row.act();
        // The screen's own field, and the one a key typed now reaches.
        expectFocus(screen, row.field);
        QWidget* field = keyTarget(screen);
        // Recorded as a failure without ending the test, so the remaining rows still run. Keys are
        // not sent, as they would have no widget to go to.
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
        // A scan ends with Enter, which reads the product and stops at the quantity. The line
        // count must therefore stay as it was, whether the row left a sale open or not.
        const int lines = sale().count();
        enter(QStringLiteral("0789100000017"));
        EXPECT_TRUE(child<QLabel>(screen, "Label18")->text().startsWith(QStringLiteral("FEIJAO CARIOCA"))) << seen();
        expectFocus(screen, "Edit2");
        EXPECT_EQ(sale().count(), lines);
    }
}

} // namespace enterkeys

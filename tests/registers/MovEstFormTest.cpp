/*
 * Drives the stock movement form as a clerk would, with keys typed into its fields and clicks on
 * its buttons. Each test then looks at the widgets, at the messages collected by the watcher, or
 * at the ESTFIC and PRODUTOS tables. Leaving a field is what makes the form react, by looking up a
 * product or proposing a price, so the order in which fields are filled matters. SpeedButton6
 * confirms an entry, as does Enter in the expiry field, and only then is a ledger row expected.
 * The form works on the same connection as the queries of the tests.
 */
#include "registers/StockMovement.h"
#include "registers/UnitMovEst.h"
#include "store/RegisterKit.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace testing_support;

namespace {

class MovEstForm : public StoreTest {
protected:
    MovEstForm()
    {
        // An ordinary product, moved by a single quantity. The second one below has a grid, which
        // changes the fields shown and the way Enter takes through them.
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE"), .price = money("9"),
                 .cost = money("6")});
        product({.id = 2, .code = QStringLiteral("000043"), .name = QStringLiteral("CAMISA"), .price = money("30"),
                 .cost = money("10"), .grid = true});
        form.show();
        watcher.ignore(&form);
        // Lets the event loop run so that the form is really shown before the first key is sent.
        QTest::qWait(20);
    }

    QLineEdit* edit(const char* name) { return child<QLineEdit>(form, name); }
    // The field typed over and left by Tab, as the user leaves it.
    void fill(const char* name, const QString& text)
    {
        // Back from a message window, as the user is.
        if (!form.isActiveWindow()) {
            form.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        }
        QLineEdit* e = edit(name);
        e->setFocus(Qt::TabFocusReason);
        // Clears the field first, so that the text replaces the old content and an empty text
        // leaves the field empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
        // Tab makes the field lose the focus, which starts the form's own handling. The short wait
        // lets it finish before the caller looks at the result.
        QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(20);
    }
    // Counts the rows of all products, so a movement written under a wrong code would be noticed
    // too.
    int ledgerRows()
    {
        return int(main.query(QStringLiteral("SELECT ID FROM ESTFIC")).size());
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
    // The key pressed where the focus is, as the user presses it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Goes to whichever widget has the focus and not to a named field, so a wrong focus order
        // shows up in the tests. Some widget must have the focus when this is called.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QTest::qWait(20);
    }
    QString focused() const
    {
        QWidget* w = focusedWidget();
        return w ? w->objectName() : QString();
    }

    // Being a member, the form is built before the constructor body stores the products. It meets
    // them only when a code is typed.
    TFormMovEst form{main};
};

TEST_F(MovEstForm, RefusalsNameTheFieldAndWriteNothing)
{
    // Each case spoils one field after the usual values are typed. "3112" is a date without its
    // year, the history has 40 characters against a limit of 39, and the code has 15 against 14.
    // An empty text means that the field is cleared.
    const struct {
        const char* field;
        const char* typed;
        QString message;
    } cases[] = {
        {"MaskEdit2", "", stockmovement::kKindRequired},
        {"MaskEdit1", "", stockmovement::kDateOrQuantity},
        {"MaskEdit1", "3112", QStringLiteral("A Data do movimento não é uma data válida.")},
        {"Edit3", "", stockmovement::kDateOrQuantity},
        {"Edit3", "dez", QStringLiteral("O valor de Quantidade não é um número válido.")},
        {"Edit4", "abc", QStringLiteral("O valor de Custo não é um número válido.")},
        {"Edit4", "", QStringLiteral("O valor de Custo não é um número válido.")},
        {"Edit5", "1,2,3", QStringLiteral("O valor de Venda não é um número válido.")},
        {"Edit7", "NF12", QStringLiteral("O valor de Nota Fiscal não é um número válido.")},
        // Kept as typed, never cut or filtered while typing.
        {"Edit7", "-12", QStringLiteral("O valor de Nota Fiscal não pode ser negativo.")},
        {"Edit7", "12,5", QStringLiteral("O valor de Nota Fiscal deve ser um número inteiro.")},
        {"Edit2", "HISTORICO DE QUARENTA CARACTERES EXATOS.", QStringLiteral("O campo Historico aceita no máximo 39 caracteres.")},
        {"Edit1", "123456789012345", QStringLiteral("O campo Codigo Produto aceita no máximo 14 caracteres.")},
    };
    for (const auto& c : cases) {
        // "42" is completed to 000042. The name in the label proves that the product was found, so
        // the refusal checked later cannot come from a failed lookup.
        fill("Edit1", QStringLiteral("42"));
        ASSERT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAFE")) << seen();
        fill("MaskEdit1", QStringLiteral("101226"));
        fill("MaskEdit2", QStringLiteral("1"));
        fill("Edit3", QStringLiteral("10"));
        fill("Edit4", QStringLiteral("8"));
        // Comes after the valid values, so that it overwrites one of them.
        fill(c.field, QString::fromLatin1(c.typed));
        // Leaving the field may already have raised a message. Clearing here makes sure that the
        // one checked below comes from the attempt to confirm.
        watcher.clear();
        child<QPushButton>(form, "SpeedButton6")->click();
        QTest::qWait(20);
        ASSERT_FALSE(watcher.messages().isEmpty()) << c.field << " " << c.typed;
        EXPECT_TRUE(watcher.messages().last().contains(c.message)) << c.field << " '" << c.typed << "': " << seen();
        EXPECT_EQ(form.focusWidget(), edit(c.field)) << c.field << ": the focus is where the correction goes";
        // A date field shows its mask around the digits typed.
        if (*c.typed && !QByteArray(c.field).startsWith("MaskEdit")) {
            // The refused text must still be there for the clerk to correct, neither cut to the
            // limit nor stripped of its wrong characters.
            EXPECT_EQ(edit(c.field)->text(), QString::fromLatin1(c.typed)) << c.field << ": kept as typed";
        }
        EXPECT_EQ(ledgerRows(), 0) << c.field;
    }
    // A cost of 8 was typed in most cases, but with every entry refused the product must keep its
    // 6.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT CUSTO FROM PRODUTOS WHERE CODIGO = '000042'"))->at(0).toCurrency(),
              money("6"));
}

TEST_F(MovEstForm, AWholeDateTypedOverTheDateIsTheDateStored)
{
    // Over a selected date and over a half-filled one, with and without slashes, either year.
    const struct {
        const char* before;
        bool selected;
        const char* typed;
    } cases[] = {
        {"101226", true, "31/03/2025"},
        {"101226", true, "310325"},
        {"1012", false, "31032025"},
    };
    // Rows add up over the cases. Comparing with ++rows asks for exactly one new row per turn.
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fill("Edit1", QStringLiteral("42"));
        fill("MaskEdit1", QString::fromLatin1(c.before));
        fill("MaskEdit2", QStringLiteral("1"));
        fill("Edit3", QStringLiteral("10"));
        fill("Edit4", QStringLiteral("8"));
        // Returns to the date once the other fields are filled. This is typed by hand because
        // fill() always clears the field first, and typing over what is already there is the point
        // of the test.
        QLineEdit* date = edit("MaskEdit1");
        date->setFocus(Qt::BacktabFocusReason);
        if (c.selected)
            date->selectAll();
        else
            date->home(false);
        // Without a selection the cursor stands at the start, so the digits run over "1012" and
        // the unfilled year. All three ways of typing must give 31 March 2025.
        QTest::keyClicks(date, QString::fromLatin1(c.typed));
        QTest::keyClick(date, Qt::Key_Tab);
        watcher.clear();
        child<QPushButton>(form, "SpeedButton6")->click();
        QTest::qWait(20);
        ASSERT_EQ(ledgerRows(), ++rows) << seen();
        // The highest ID belongs to the row just written.
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT DATA FROM ESTFIC ORDER BY ID DESC"))->at(0).toDate(),
                  QDate(2025, 3, 31));
    }
}

// Enter in the expiry confirms the entry: left empty the product's expiry
// stays, a whole date typed over it becomes the product's.
TEST_F(MovEstForm, EnterInTheExpiryConfirmsTheEntry)
{
    // Stored beforehand, so that the case with an empty field has an expiry that could be lost.
    const QDate kept(2027, 1, 31);
    main.execute(QStringLiteral("UPDATE PRODUTOS SET VALIDADE = :V WHERE CODIGO = '000042'"),
                 {{QStringLiteral("V"), fb::Value(kept)}});
    const struct {
        const char* typed;
        QDate expiry;
    } cases[] = {{"", kept}, {"310328", QDate(2028, 3, 31)}};
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fill("Edit1", QStringLiteral("42"));
        fill("MaskEdit1", QStringLiteral("101226"));
        fill("MaskEdit2", QStringLiteral("1"));
        fill("Edit3", QStringLiteral("10"));
        fill("Edit4", QStringLiteral("8"));
        // Not done through fill(), which would leave the field by Tab. Here Enter itself has to
        // confirm the entry.
        QLineEdit* expiry = edit("MaskEdit3");
        expiry->setFocus(Qt::TabFocusReason);
        expiry->selectAll();
        QTest::keyClick(expiry, Qt::Key_Delete);
        QTest::keyClicks(expiry, QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        ASSERT_EQ(ledgerRows(), ++rows) << seen();
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT VALIDADE FROM PRODUTOS WHERE CODIGO = '000042'"))->at(0).toDate(),
                  c.expiry);
        // After the entry the focus is back on the product code, ready for the next one.
        EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    }
}

TEST_F(MovEstForm, TheFormFollowsTheProductAndTheKindOfMovement)
{
    fill("Edit1", QStringLiteral("99"));
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(stockmovement::kProductNotFound)) << seen();
    // The code is completed to six digits even when no such product exists, so the clerk sees what
    // was searched for.
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("000099"));

    fill("Edit1", QStringLiteral("43"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAMISA"));
    // Cost and sale price are filled in from the product as soon as it is found.
    EXPECT_EQ(edit("Edit4")->text(), QStringLiteral("10,00"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("30,00"));
    EXPECT_FALSE(edit("Edit3")->isVisible()) << "a grid product is moved cell by cell";
    EXPECT_TRUE(child<QPushButton>(form, "Button1")->isVisible());

    // 0 is an exit. It has no cost to give and no expiry to set, so those fields are hidden or
    // disabled.
    fill("MaskEdit2", QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Saida"));
    EXPECT_FALSE(edit("Edit4")->isVisible());
    EXPECT_FALSE(edit("Edit6")->isVisible());
    EXPECT_FALSE(edit("MaskEdit3")->isEnabled());
    // Back to an entry, the same fields must return; the change of kind works both ways.
    fill("MaskEdit2", QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Entrada"));
    EXPECT_TRUE(edit("Edit4")->isVisible());
    EXPECT_TRUE(edit("MaskEdit3")->isEnabled());

    // "ENTRADAS NF" opens the incoming invoice.
    watcher.clear();
    child<QPushButton>(form, "SpeedButton5")->click();
    EXPECT_TRUE(watcher.windowNames().contains(QStringLiteral("FormNFEntrada")));
}

// The stock is a number the clerk reads: with the comma, before a product is read and after.
TEST_F(MovEstForm, TheCurrentStockIsShownWithTheComma)
{
    // The stock shown comes from the ledger: one entry of 12.5 and no exit give "12,5".
    main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA) VALUES (1, '000042', :D, 12.5, 0)"),
                 {{QStringLiteral("D"), QDate(2026, 3, 2)}});
    auto* stock = child<QLabel>(form, "Label13");
    // No product has been read yet, and the label already has the form of a number.
    EXPECT_EQ(stock->text(), QStringLiteral("0,0"));
    fill("Edit1", QStringLiteral("42"));
    EXPECT_EQ(stock->text(), QStringLiteral("12,5"));
    // "NAO CONFIRMAR" lets the product go, and its stock with it.
    child<QPushButton>(form, "SpeedButton4")->click();
    EXPECT_EQ(stock->text(), QStringLiteral("0,0"));
}

TEST_F(MovEstForm, ThePercentageProposesTheSalePriceAndIsKept)
{
    fill("Edit1", QStringLiteral("42"));
    fill("Edit4", QStringLiteral("10"));
    fill("Edit8", QStringLiteral("50"));
    // 10,00 plus 50 percent.
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("15,00"));
    // The percentage is stored when the field is left, without any movement being confirmed.
    EXPECT_EQ(stockmovement::salePercent(main), 50);

    // 0 means "do not calculate": the price stays.
    fill("Edit5", QStringLiteral("11,90"));
    // The zero is stored like any other percentage, but the price typed just before must not be
    // replaced by the bare cost of 10,00.
    fill("Edit8", QStringLiteral("0"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("11,90"));
    EXPECT_EQ(stockmovement::salePercent(main), 0);

    // A text that is not a number is refused and the stored percentage stays.
    watcher.clear();
    fill("Edit8", QStringLiteral("abc"));
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Calcular Preço Venda"))) << seen();
    // Still the 0 from the step before, so the refused text did not reach the database.
    EXPECT_EQ(stockmovement::salePercent(main), 0);
}

// Passing "%" without changing it keeps a sale price typed meanwhile.
TEST_F(MovEstForm, ThePercentageRecomputesOnlyWhenItChanged)
{
    fill("Edit1", QStringLiteral("42"));
    fill("Edit4", QStringLiteral("10"));
    fill("Edit8", QStringLiteral("50"));
    ASSERT_EQ(edit("Edit5")->text(), QStringLiteral("15,00"));

    fill("Edit5", QStringLiteral("13,90"));
    // Enters the field and leaves it again with nothing typed, which fill() cannot do.
    edit("Edit8")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("13,90")) << "passed by Tab";
    // Typing the same 50 again counts as unchanged. What matters is the value and not whether keys
    // were pressed.
    fill("Edit8", QStringLiteral("50"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("13,90")) << "typed over with the same percentage";

    fill("Edit8", QStringLiteral("60"));
    // A new percentage does replace the typed price: 10,00 plus 60 percent is 16,00.
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("16,00"));
    fill("Edit5", QStringLiteral("13,90"));
    // The percentage is still 60 here. The button calculates on request, where leaving the field
    // would have kept 13,90.
    child<QPushButton>(form, "SpeedButton7")->click();
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("16,00")) << "\"Calcular\" still calculates";
}

// A "..." follows its field and Enter passes over it; on a grid product,
// Enter from "Movimento" goes to "Custo" and the grid comes after "Venda".
TEST_F(MovEstForm, TheKeyboardRoad)
{
    // Tab stops at the "..." button beside the code, and Shift+Tab leads back to the field.
    edit("Edit1")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("SpeedButton1"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), QStringLiteral("Edit1"));
    QTest::keyClicks(edit("Edit1"), QStringLiteral("43"));
    press(Qt::Key_Return);
    // Enter goes straight from the code to the date, past the button, and the product has been
    // looked up on the way.
    EXPECT_EQ(focused(), QStringLiteral("MaskEdit1"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAMISA"));

    edit("MaskEdit2")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit("MaskEdit2"), QStringLiteral("1"));
    press(Qt::Key_Return);
    // The quantity field is hidden for a grid product, so Enter skips it on an entry.
    ASSERT_EQ(focused(), QStringLiteral("Edit4")) << "the cost typed next is kept";
    QTest::keyClicks(edit("Edit4"), QStringLiteral("12"));
    press(Qt::Key_Return);
    // The typed 12 must not be overwritten by the product's own cost of 10,00 when the field is
    // left.
    EXPECT_EQ(edit("Edit4")->text(), QStringLiteral("12"));
    EXPECT_EQ(focused(), QStringLiteral("Edit5"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("Button1"));

    // The same rule for the second "..." button: Tab reaches it, Enter passes over it to the
    // expiry.
    edit("Edit6")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("SpeedButton2"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("MaskEdit3"));

    // On an exit the grid is all there is to type: Enter from "Movimento" opens it next.
    edit("MaskEdit2")->setFocus(Qt::TabFocusReason);
    // Selected first so that the 0 replaces the 1 typed earlier.
    edit("MaskEdit2")->selectAll();
    QTest::keyClicks(edit("MaskEdit2"), QStringLiteral("0"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("Button1"));
}

// An entry on a product another terminal holds waits, saying so, at most the
// kit's ten seconds, then names the product and writes nothing; let go in
// time, it is written.
TEST_F(MovEstForm, AnEntryWaitsForTheProductAnotherTerminalHolds)
{
    fb::Connection other(main.settings());
    other.connect();
    // An open transaction here stands for the other terminal. Emptying it ends the transaction and
    // frees the product.
    std::optional<fb::Transaction> holder;
    int letGoAt = 0;
    int longest = 0;
    QStringList notices;
    const registerwait::Observer program = registerwait::observer();
    // The observer below calls this one, so the test cannot go on without it.
    ASSERT_TRUE(program);
    registerwait::setObserver([&](int seconds) {
        // The program's own observer runs first, because it puts up the notice that the loop below
        // looks for among the open windows.
        program(seconds);
        longest = std::max(longest, seconds);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("AvisoOutroTerminal") && seconds > 0 && w->isVisible())
                notices << static_cast<QLabel*>(w)->text();
        // Commits at the chosen second and so frees the row while the form is still waiting. With
        // 0 the row is never let go during the wait.
        if (seconds > 0 && seconds == letGoAt && holder)
            holder->commit();
    });
    // The observer set above refers to variables of this test, so the former one has to be back
    // before they are gone.
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });

    for (const int letGo : {0, 2}) {
        SCOPED_TRACE(letGo);
        letGoAt = letGo;
        notices.clear();
        holder.emplace(other.begin());
        // An update that changes nothing but locks the row until the transaction ends. The product
        // can still be read meanwhile, so the fields below fill in as usual.
        holder->execute(QStringLiteral("UPDATE PRODUTOS SET NOME = NOME WHERE CODIGO = '000042'"));
        fill("Edit1", QStringLiteral("42"));
        fill("MaskEdit1", QStringLiteral("101226"));
        fill("MaskEdit2", QStringLiteral("1"));
        fill("Edit3", QStringLiteral("10"));
        fill("Edit4", QStringLiteral("8"));
        watcher.clear();
        child<QPushButton>(form, "SpeedButton6")->click();
        // Ends the lock after the click has returned, before the next turn takes a new one.
        holder.reset();

        ASSERT_FALSE(notices.isEmpty()) << seen();
        EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Aguardando outro terminal liberar o registro…")));
        // The longest wait is kept over both turns, so neither may pass the limit.
        EXPECT_LE(longest, registerwait::kSteps * registerwait::kStepSeconds);
        if (letGo == 0) {
            // Keeps only the messages that speak of a terminal, so that any other message does not
            // disturb the count. The refusal must appear once, not once per step of the wait.
            const QStringList said = watcher.messages().filter(QStringLiteral("terminal"));
            ASSERT_EQ(said.size(), 1) << seen();
            EXPECT_TRUE(said.first().contains(QStringLiteral("O movimento não foi gravado.")));
            EXPECT_TRUE(said.first().endsWith(QStringLiteral("O produto 000042 está sendo alterado em outro terminal, "
                                                             "que não o liberou a tempo. Nada foi gravado; tente de "
                                                             "novo em instantes.")))
                << seen();
            EXPECT_EQ(ledgerRows(), 0);
        } else {
            EXPECT_TRUE(watcher.messages().filter(QStringLiteral("terminal")).isEmpty()) << seen();
            // The first turn wrote nothing, so this one row is the entry that was written once the
            // product was free.
            EXPECT_EQ(ledgerRows(), 1);
        }
    }
}

} // namespace

/*
 * Drives the purchase order, order item, pending order, invoice entry and titles windows as a user
 * would, then compares what they show with what the store holds. Fields are filled by keys and
 * left by Tab, because leaving a field is what completes a code or fetches a name. Dialogs opened
 * by a button are worked by handlers that must be registered before the click. Orders feed the
 * invoice: imported lines are posted with the titles, and the posting deletes the orders it
 * received, so an order still present is used as proof that nothing was posted.
 */
#include "kit/WindowContext.h"
#include "platform/widgets/RowGrid.h"
#include "registers/PurchaseOrders.h"
#include "registers/UnitCompras.h"
#include "registers/UnitInsItens.h"
#include "registers/UnitNFEntrada.h"
#include "registers/UnitTPagar.h"
#include "registers/UnitVerPedComp.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// Types into a field of `form` and leaves it by Tab, as the user does.
void fill(QWidget& form, const char* name, const QString& text)
{
    // Tests may have several windows open, and Tab moves the focus properly just in the active
    // one, so the form is brought forward first when needed.
    if (!form.isActiveWindow()) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    auto* e = child<QLineEdit>(form, name);
    e->setFocus(Qt::TabFocusReason);
    // Whatever the field held, such as a proposed cost, is removed before typing, so the new text
    // replaces it. An empty `text` thus leaves the field blank.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    if (!text.isEmpty())
        typeText(e, text);
    // Leaving the field sets off its completion: "12" becomes "000012" and supplier 7 shows its
    // name. A test that must avoid this uses setText instead.
    QTest::keyClick(e, Qt::Key_Tab);
    QTest::qWait(20);
}

QString text(QWidget& form, const char* label) { return child<QLabel>(form, label)->text(); }

// A message window as the watcher records it: its title, then the message.
QString notice(const QString& message) { return QStringLiteral("ATENÇÃO\n") + message; }

// Gives each test a supplier and two products, so the expected totals can be worked out from the
// costs 10,00 and 5,00.
class PurchaseForms : public StoreTest {
protected:
    PurchaseForms()
    {
        // The counter stands at 41, so the first order created in a test is 42 and the second 43.
        // The numbers expected below rest on this.
        main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 41"));
        // ID and CODIGO differ on purpose of the check: the user types 7, and a lookup by ID would
        // not find it.
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ACME')"));
        // The cost is what the item dialog proposes once the code is left, and what an invoice
        // line takes when no cost is typed.
        product({.code = QStringLiteral("000012"), .name = QStringLiteral("CANETA"), .price = money("15"),
                 .cost = money("10,00")});
        product({.code = QStringLiteral("000013"), .name = QStringLiteral("LAPIS"), .price = money("8"),
                 .cost = money("5,00")});
    }

    // The item dialog filled with these values and confirmed.
    void itemDialogFills(const QString& code, const QString& quant, const QString& cost, const QString& ipi)
    {
        // The strings are captured by copy because the handler runs later, when the dialog opens,
        // after this function has returned. The code is filled first: leaving it proposes the
        // product's cost, which the cost typed afterwards replaces.
        watcher.handle(QStringLiteral("FormInsItens"), [=, this](QWidget* w) {
            watcher.ignore(w);
            fill(*w, "EditCodigo", code);
            fill(*w, "EditQuant", quant);
            fill(*w, "EditCusto", cost);
            fill(*w, "EditIpi", ipi);
            child<QPushButton>(w, "BitBtn1")->click();
        });
    }
};

TEST_F(PurchaseForms, WithoutOrdersTheScreenShowsNothingAndTheOrderButtonsDoNothing)
{
    TFormCompras form(context);
    form.show();
    watcher.ignore(&form);
    EXPECT_EQ(child<QLineEdit>(form, "DBEdit1")->text(), QString());
    EXPECT_EQ(text(form, "LabelTotal"), QStringLiteral("0,00"));
    // BitBtn1 is left out of the list, since it creates an order and so has work to do without
    // one.
    for (const char* button : {"BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8"})
        child<QPushButton>(form, button)->click();
    // Gives a window that opens late the time to appear, so that the count of zero means
    // something.
    QTest::qWait(50);
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(PurchaseForms, ANewOrderWithTwoLinesShowsItsTotals)
{
    TFormCompras form(context);
    form.show();
    watcher.ignore(&form);
    // Set before the click, because a question raised during it has to find its answer ready.
    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BitBtn1")->click();
    ASSERT_TRUE(form.current());
    EXPECT_EQ(child<QLineEdit>(form, "DBEdit1")->text(), QStringLiteral("42"));

    // Typed as bare digits, day first: 01122026 is 1 December 2026, not 12 January.
    fill(form, "DBEdit2", QStringLiteral("01122026"));
    fill(form, "DBEdit5", QStringLiteral("7"));
    EXPECT_EQ(text(form, "LabelFornecedor"), QStringLiteral("ACME"));
    fill(form, "DBEdit6", QStringLiteral("urgente"));
    // Writes the header. The order is then read from the store, not from the form, and the note
    // typed in small letters is found there in capitals.
    child<QPushButton>(form, "BitBtn4")->click();
    const auto saved = purchaseorders::byCode(main, 42);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->forne, 7);
    EXPECT_EQ(saved->data, QDate(2026, 12, 1));
    EXPECT_EQ(saved->obs, QStringLiteral("URGENTE"));

    // Registered anew before each click, since each line has its own values. This one is 2 x 10,00
    // = 20,00 with 10% IPI = 2,00.
    itemDialogFills(QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10"));
    child<QPushButton>(form, "BitBtn5")->click();
    itemDialogFills(QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0"));
    child<QPushButton>(form, "BitBtn5")->click();
    EXPECT_EQ(child<RowGrid>(form, "DBGrid1")->rowCount(), 2);
    // 20,00 from the first line plus 1 x 5,00 from the second, before tax. The second line has
    // rate 0, so the IPI stays at 2,00 and the total is 25,00 + 2,00 = 27,00.
    EXPECT_EQ(text(form, "LabelPedido"), QStringLiteral("25,00"));
    EXPECT_EQ(text(form, "LabelIPI"), QStringLiteral("2,00"));
    EXPECT_EQ(text(form, "LabelTotal"), QStringLiteral("27,00"));
    // The short code typed, 12, is stored in its full six digits.
    EXPECT_EQ(purchaseorders::lines(main, 42).at(0).codigo, QStringLiteral("000012"));
}

TEST_F(PurchaseForms, AHeaderTextPastItsColumnIsRefusedNamingTheFieldAndNothingIsSaved)
{
    TFormCompras form(context);
    form.show();
    watcher.ignore(&form);
    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BitBtn1")->click();
    ASSERT_TRUE(form.current());
    fill(form, "DBEdit2", QStringLiteral("01122026"));
    // The length is the most the column takes, and the caption is the name the user sees, which
    // the message must use in place of the widget's name.
    const struct {
        const char* field;
        QString caption;
        int length;
    } cases[] = {{"DBEdit4", QStringLiteral("Prazo"), 15}, {"DBEdit6", QStringLiteral("Observação"), 60}};
    for (const auto& c : cases) {
        watcher.clear();
        // One character too many, 16 for Prazo and 61 for Observação, so the limit itself is what
        // is tested.
        fill(form, c.field, QString(c.length + 1, u'A'));
        child<QPushButton>(form, "BitBtn4")->click();
        EXPECT_TRUE(watcher.messages().contains(
            notice(QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(c.caption).arg(c.length))))
            << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, c.field)) << c.field;
        // The order is in the store since BitBtn1, so a refusal shows as fields still blank and
        // not as a missing record.
        const auto stored = purchaseorders::byCode(main, 42);
        ASSERT_TRUE(stored);
        // In the second round Prazo already holds an acceptable text in the form, yet it must be
        // blank in the store too: one bad field keeps the whole header from being written.
        EXPECT_TRUE(stored->prazo.isEmpty() && stored->obs.isEmpty()) << c.field; // the header was not written
        // Blanks around the text do not count: a full column is kept as typed.
        fill(form, c.field, QStringLiteral(" ") + QString(c.length, u'B') + QStringLiteral(" "));
    }
    watcher.clear();
    // Both fields are now full columns with a blank on either side, 17 and 62 characters as typed.
    // The save accepts them and stores 15 and 60, so the blanks are dropped before the length is
    // measured.
    child<QPushButton>(form, "BitBtn4")->click();
    const auto saved = purchaseorders::byCode(main, 42);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->prazo, QString(15, u'B'));
    EXPECT_EQ(saved->obs, QString(60, u'B'));
}

TEST_F(PurchaseForms, TheItemDialogRefusesWhatIsNotANumberAndRoundsRates)
{
    const purchaseorders::Order o = purchaseorders::create(main);
    // No line is given to the dialog, and confirming adds one to the order.
    TFormInsItens dialog({o.codigo, std::nullopt}, main);
    dialog.show();
    watcher.ignore(&dialog);
    fill(dialog, "EditCodigo", QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>(dialog, "EditCodigo")->text(), QStringLiteral("000012"));
    EXPECT_EQ(child<QLineEdit>(dialog, "EditCusto")->text(), QStringLiteral("10,00")) << "the cost is proposed";
    EXPECT_EQ(text(dialog, "LabelCustoAnterior"), QStringLiteral("10,00"));
    fill(dialog, "EditQuant", QStringLiteral("3"));
    // Put in with setText, past the keyboard and without leaving the field, so that the refusal
    // has to come from the confirmation itself.
    child<QLineEdit>(dialog, "EditIpi")->setText(QStringLiteral("dez"));
    watcher.clear();
    child<QPushButton>(dialog, "BitBtn1")->click();
    EXPECT_EQ(watcher.messages().join(u'|'), notice(QStringLiteral("O valor de Aliq IPI não é um número válido.")));
    EXPECT_TRUE(purchaseorders::lines(main, o.codigo).empty()) << "nothing is written";

    // The rate is held as a whole number: 12,6 becomes 13, where cutting off the fraction would
    // give 12. The same dialog is used again, so a refusal must leave it ready for correction.
    child<QLineEdit>(dialog, "EditIpi")->setText(QStringLiteral("12,6"));
    child<QPushButton>(dialog, "BitBtn1")->click();
    const auto held = purchaseorders::lines(main, o.codigo);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].ipi, 13);
    EXPECT_TRUE(dialog.result().saved);
}

TEST_F(PurchaseForms, ThePendingListAnswersTheHighlightedOrderHoweverItCloses)
{
    // These two become orders 42 and 43, the rows the list shows.
    purchaseorders::create(main);
    purchaseorders::create(main);
    // Esc, Enter and a plain letter each close the list, and none of them may change which order
    // is answered.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
        // Opened on order 42, so one step down highlights 43; an answer of 42 would mean the move
        // was ignored.
        TFormVerPedComp list(main, 42);
        list.show();
        watcher.ignore(&list);
        auto* grid = child<RowGrid>(list, "DBGrid1");
        ASSERT_EQ(grid->rowCount(), 2);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key(key));
        EXPECT_FALSE(list.isVisible()) << key;
        // Read after the window has closed, since that is when a caller asks for it.
        EXPECT_EQ(list.highlighted(), 43) << key;
    }
}

// Adds the steps for invoice entry to the purchase fixture, whose products and supplier it relies
// on.
class InvoiceForm : public PurchaseForms {
protected:
    // A title typed into the dialog of `screen`.
    void addTitle(TFormNFEntrada& screen, const QString& number, const QString& due, const QString& value)
    {
        // The handler has to be in place before BtnPagar is clicked below. The dialog is finished
        // when that click returns, so callers read the screen's titles right after.
        watcher.handle(QStringLiteral("FormTPagar"), [=, this](QWidget* w) {
            watcher.ignore(w);
            fill(*w, "EditTitulo", number);
            fill(*w, "EditVencimento", due);
            fill(*w, "EditValor", value);
            child<QPushButton>(w, "BitBtn1")->click();
            child<QPushButton>(w, "BitBtn3")->click();
        });
        child<QPushButton>(screen, "BtnPagar")->click();
    }
    void addLine(TFormNFEntrada& screen, const QString& code, const QString& quant)
    {
        // No cost is typed, so the line takes the product's own: 4 of product 12 come to 40,00.
        fill(screen, "EditProduto", code);
        fill(screen, "EditQuant", quant);
        child<QPushButton>(screen, "BtnConfirme")->click();
    }
};

TEST_F(InvoiceForm, TwoSeatsKeepTheirOwnTitles)
{
    // Both screens are open at once on the same connection, so titles kept anywhere but in the
    // screen itself would mix.
    TFormNFEntrada first(main), second(main);
    first.show();
    second.show();
    watcher.ignore(&first);
    watcher.ignore(&second);
    addTitle(first, QStringLiteral("A1"), QStringLiteral("10012027"), QStringLiteral("10"));
    addTitle(second, QStringLiteral("B1"), QStringLiteral("10012027"), QStringLiteral("20"));
    ASSERT_EQ(first.titles().size(), 1u);
    ASSERT_EQ(second.titles().size(), 1u);
    EXPECT_EQ(first.titles()[0].titulo, QStringLiteral("A1"));
    EXPECT_EQ(second.titles()[0].titulo, QStringLiteral("B1"));

    // A third screen opened meanwhile empties nobody's titles.
    TFormNFEntrada third(main);
    // Opening a screen starts it with no titles of its own; the check after it makes sure this did
    // not reach the first screen's.
    EXPECT_TRUE(third.titles().empty());
    EXPECT_EQ(first.titles().size(), 1u);
}

TEST_F(InvoiceForm, AFailedPostingLeavesTheInvoiceForAnotherTry)
{
    TFormNFEntrada screen(main);
    screen.show();
    watcher.ignore(&screen);
    // Number, date and supplier are all valid, so the failure further down can come just from the
    // store.
    fill(screen, "EditNota", QStringLiteral("123"));
    fill(screen, "MaskData", QStringLiteral("10122026"));
    fill(screen, "EditFornecedor", QStringLiteral("7"));
    addLine(screen, QStringLiteral("12"), QStringLiteral("4"));
    addLine(screen, QStringLiteral("13"), QStringLiteral("2"));
    // 4 x 10,00 + 2 x 5,00, with the costs taken from the products. The title added next is for
    // the same 50.
    EXPECT_EQ(text(screen, "LabelTotalCusto"), QStringLiteral("50,00"));
    addTitle(screen, QStringLiteral("T1"), QStringLiteral("10012027"), QStringLiteral("50"));

    // Makes each UPDATE of PRODUTOS fail, which stops the posting once it touches a product. The
    // exception is created first because the trigger refers to it.
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_FALHA FOR PRODUTOS BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    // Compared by its beginning alone, since more text may follow the fixed sentence.
    EXPECT_TRUE(watcher.messages()[0].startsWith(notice(QStringLiteral("A nota fiscal não foi lançada.")))) << watcher.messages()[0].toStdString();
    // Lines and titles must stay on the screen, or the user would have to type the invoice again;
    // the second try below depends on them.
    EXPECT_EQ(screen.lines().size(), 2u);
    EXPECT_EQ(screen.titles().size(), 1u);
    // No payable may remain from the failed try, otherwise the next one would leave the title
    // twice.
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM PAGARQ")).empty());

    main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
    // Drops the statements prepared while the trigger existed, so the second try prepares its own
    // against the changed table.
    main.clearStatementCache();
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].startsWith(notice(QStringLiteral("Nota fiscal lançada.")))) << watcher.messages()[0].toStdString();
    // A posted invoice empties the screen, so confirming again cannot post the same lines twice.
    EXPECT_TRUE(screen.lines().empty());
    EXPECT_TRUE(screen.titles().empty());
    // One row for the one title, and below one stock entry for each of the two lines: nothing is
    // missing and nothing is doubled from the first try.
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM PAGARQ")).size(), 1u);
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM ESTFIC WHERE NFISCAL = 123")).size(), 2u);
}

TEST_F(InvoiceForm, RefusalsBeforeThePosting)
{
    TFormNFEntrada screen(main);
    screen.show();
    watcher.ignore(&screen);
    // A cost that is not a number names its field and adds no line.
    fill(screen, "EditProduto", QStringLiteral("12"));
    fill(screen, "EditQuant", QStringLiteral("1"));
    // The second character is the letter O, not a zero. setText puts it there whatever the field
    // would accept from the keyboard.
    child<QLineEdit>(screen, "EditCusto")->setText(QStringLiteral("1O,00"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirme")->click();
    EXPECT_EQ(watcher.messages().join(u'|'), notice(QStringLiteral("O valor de Custo não é um número válido.")));
    EXPECT_TRUE(screen.lines().empty());

    // The same order twice.
    const purchaseorders::Order o = purchaseorders::create(main);
    // 4 x 10 = 40,00 with 10% IPI = 4,00, which gives the 44,00 expected after the import: the
    // invoice's total cost includes the tax.
    purchaseorders::addLine(main, o.codigo, {QStringLiteral("000012"), money("4"), money("10"), 0, 10});
    fill(screen, "EditPedido", QString::number(o.codigo));
    child<QPushButton>(screen, "BtnImportar")->click();
    EXPECT_EQ(screen.lines().size(), 1u);
    EXPECT_EQ(text(screen, "LabelTotalCusto"), QStringLiteral("44,00"));
    EXPECT_EQ(child<QLineEdit>(screen, "EditObs")->text(), QStringLiteral("PEDIDO N.42"));
    watcher.clear();
    // The order number is still in its field, so this second click asks for the same order; lines
    // must stay at one, not become two.
    child<QPushButton>(screen, "BtnImportar")->click();
    EXPECT_EQ(watcher.messages().join(u'|'), notice(QStringLiteral("Pedido já importado nesta nota.")));
    EXPECT_EQ(screen.lines().size(), 1u);

    // No valid date: nothing is posted, no silent today.
    child<QLineEdit>(screen, "MaskData")->setText(QStringLiteral("31/02/2026"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    EXPECT_EQ(watcher.messages().size(), 1);
    // A posting deletes the orders it received, so finding the order again shows that none took
    // place.
    EXPECT_TRUE(purchaseorders::byCode(main, o.codigo)) << "nothing posted";

    // Titles need a registered supplier.
    fill(screen, "MaskData", QStringLiteral("10122026"));
    // The title is what makes the supplier necessary. The date is put right first, or that refusal
    // would come before this one.
    addTitle(screen, QStringLiteral("T9"), QStringLiteral("10012027"), QStringLiteral("44"));
    // Only 7 is registered. The message is compared whole, with the blanks around its text.
    child<QLineEdit>(screen, "EditFornecedor")->setText(QStringLiteral("8"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    EXPECT_EQ(watcher.messages().join(u'|'), notice(QStringLiteral("        Fornecedor não Localizado          ")));
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM PAGARQ")).empty());
}

// The key pressed where the focus is, as the user presses it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Goes to whichever widget has the focus, so a wrong focus makes the test fail instead of
    // being passed over. Some window must be active, since without focus there is no widget to
    // send to.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QTest::qWait(20);
}

QString focused()
{
    // Without any focus the name is empty, so a comparison fails with a readable message instead
    // of reading a null pointer.
    QWidget* w = focusedWidget();
    return w ? w->objectName() : QString();
}

// Two orders imported; every line of the second reversed by the arrows, Enter
// and "Estornar": the posting deletes only the first, whose line it posts.
// A number that is not a whole number was refused first, naming its field.
TEST_F(InvoiceForm, AnOrderReversedByKeyboardIsNotDeletedByThePosting)
{
    // The order to be reversed is created first and gets 42, the received one 43. Both hold
    // product 000013, so lines cannot be told apart by product alone.
    const purchaseorders::Order reversed = purchaseorders::create(main), received = purchaseorders::create(main);
    purchaseorders::addLine(main, reversed.codigo, {QStringLiteral("000012"), money("4"), money("10"), 0, 0});
    purchaseorders::addLine(main, reversed.codigo, {QStringLiteral("000013"), money("2"), money("5"), 0, 0});
    purchaseorders::addLine(main, received.codigo, {QStringLiteral("000013"), money("3"), money("5"), 0, 0});
    TFormNFEntrada screen(main);
    screen.show();
    watcher.ignore(&screen);
    // The received order is imported first on purpose of the steps below: the two lines to reverse
    // then stand last in the grid.
    for (const purchaseorders::Order& o : {received, reversed}) {
        fill(screen, "EditPedido", QString::number(o.codigo));
        child<QPushButton>(screen, "BtnImportar")->click();
    }
    ASSERT_EQ(screen.lines().size(), 3u);

    watcher.setAnswer(QStringLiteral("SIM"));
    auto* grid = child<RowGrid>(screen, "DBGrid1");
    for (int i = 0; i < 2; ++i) {
        grid->setFocus(Qt::TabFocusReason);
        // Ctrl+End goes to the last line in each round. After the first reversal the last one is
        // the other line of the same order, so two rounds leave just the received order's line.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Return);
        // Enter on a line moves the focus to the button without reversing yet. If it landed
        // elsewhere, the next Enter would press something else, so the test stops here.
        ASSERT_EQ(focused(), QStringLiteral("BtnEstornar"));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(screen.lines().size(), 1u);
    EXPECT_EQ(screen.lines()[0].order, received.codigo);
    EXPECT_EQ(child<QLineEdit>(screen, "EditObs")->text(), QStringLiteral("PEDIDO N.%1").arg(received.codigo))
        << "the reversed order's note went with it";

    fill(screen, "MaskData", QStringLiteral("10122026"));
    // The date is already valid, so the number is the one thing left to refuse.
    fill(screen, "EditNota", QStringLiteral("12A"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    EXPECT_EQ(watcher.messages().join(u'|'), notice(QStringLiteral("O valor de Nota Fiscal N. não é um número válido.")));
    EXPECT_EQ(screen.focusWidget(), child<QLineEdit>(screen, "EditNota")) << "the focus is where the correction goes";
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM ESTFIC")).empty());

    // Neither supplier nor title was entered, and the posting still goes through: the supplier is
    // demanded when there are titles.
    fill(screen, "EditNota", QStringLiteral("321"));
    watcher.clear();
    child<QPushButton>(screen, "BtnConfirmar")->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].startsWith(notice(QStringLiteral("Nota fiscal lançada."))));
    EXPECT_TRUE(purchaseorders::byCode(main, reversed.codigo)) << "never received";
    // Both lines are still on the order, so reversing took them off the invoice and not out of the
    // store.
    EXPECT_EQ(purchaseorders::lines(main, reversed.codigo).size(), 2u);
    EXPECT_EQ(purchaseorders::byCode(main, received.codigo), std::nullopt);
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM ESTFIC WHERE NFISCAL = 321")).size(), 1u);
}

// The titles' rows are walked by the arrows from a highlighted row, and Enter
// on one takes it to "Excluir".
TEST_F(InvoiceForm, TheTitlesArePickedByArrowsAndEnter)
{
    // Opened directly with two titles and the supplier's text, which the form needs for the
    // question it asks before deleting.
    TFormTPagar form({{QStringLiteral("T1"), QDate(2027, 1, 10), money("10")},
                      {QStringLiteral("T2"), QDate(2027, 2, 10), money("20")}},
                     main, nullptr, QStringLiteral("7 - ACME"));
    form.show();
    watcher.ignore(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = child<RowGrid>(form, "DBGrid1");
    child<QLineEdit>(form, "EditTitulo")->setFocus(Qt::TabFocusReason);
    // Shift+Tab from the first field leads back to the grid, so the titles can be reached without
    // the mouse.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), QStringLiteral("DBGrid1"));
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(grid->currentRow(), {})) << "a row is highlighted";
    // Starts from the first row whichever one was highlighted, so that one step down is row 1,
    // title T2.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), QStringLiteral("BitBtn2"));

    // Refused first, to see that the question alone deletes nothing and that the highlighted row
    // stays where it was.
    watcher.setAnswer(QStringLiteral("NÃO"));
    press(Qt::Key_Return);
    // The question names the title chosen and whom it is owed to.
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(
        QStringLiteral("Excluir o título T2 de 7 - ACME, vencimento 10/02/27, valor 20,00?")))
        << watcher.messages().last().toStdString();
    EXPECT_EQ(form.titles().size(), 2u);
    EXPECT_EQ(grid->currentRow(), 1);
    watcher.setAnswer(QStringLiteral("SIM"));
    // Row 1 is still current after the refusal, so this removes T2. Had the grid gone back to the
    // first row, T1 would be the one lost.
    child<QPushButton>(form, "BitBtn2")->click();
    ASSERT_EQ(form.titles().size(), 1u);
    EXPECT_EQ(form.titles()[0].titulo, QStringLiteral("T1"));
}

} // namespace

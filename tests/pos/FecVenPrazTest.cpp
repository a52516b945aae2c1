/*
 * Drives the credit close form through its real widgets, against a main and a local test database,
 * and checks both what the form shows and what it writes. The fixture seeds the store, and its
 * open() builds and shows the form. The helpers then send focus changes, fill in a plan and press
 * buttons found by object name. Dialogs raised on the way are answered by the watcher, which also
 * collects their texts, so a test reads messages, plan, close result and table rows afterwards.
 * Anything a form receives at opening, such as the sale lines or a quote, has to be set before
 * open().
 */
#include "pos/UnitFecVenPraz.h"

#include "platform/text/SettingsFile.h"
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
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

using namespace testing_support;

namespace {

// The sale's date in each form that open() builds, fed in through its clock. Due dates count from
// here: 30 days on is 9 April 2026, 60 is 9 May and 90 is 8 June.
const QDate kToday(2026, 3, 10);

// Runs the field's focus-out handling without moving the focus. Text set with setText() is not
// followed by a focus change, so checks and sums that hang on leaving a field need this call.
// sendEvent() delivers at once, so the handler has run when it returns and the event may live on
// the stack.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The counterpart of leave(): delivers a focus-in at once, while the application's real focus
// widget stays as it was.
void enter(QWidget* field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
}

// A store with three payment forms, the consumer, a customer and a blocked
// one, register 5 open on terminal 1 and a sale of 2 x 50,00 handed over by the billing screen.
class CreditClose : public StoreTest {
protected:
    CreditClose()
    {
        // The standing answer to questions. The receipt question comes up during the click on the
        // confirmation, so the answer has to be in place before a test presses the button.
        watcher.setAnswer(QStringLiteral("SIM"));
        session.user = QStringLiteral("MARIA");
        session.company.empresa = QStringLiteral("MERCADO BOM");
        QStringList cupom = {"N", "N", "J", "V", "S", "20", "S", "N", "1", "Nao Imprimir",
                             "10", "EDIT6", "Nao", "N", "LPT1", "0", "1", "10", "N"};
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return from the function
        // and cannot be used in a constructor. A failed write is reported and the set-up goes on.
        EXPECT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"), cupom));

        // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
        paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
        // The two added forms differ in settles: CARNE leaves instalments open as debt, CARTAO
        // does not. Tests name them by code and name joined, as in "04-CARNE" and "05-CARTAO".
        paymentForm({.id = 5, .code = 5, .name = QStringLiteral("CARTAO"), .settles = true});
        // The tests type the code, 7 or 8, not the id, 2 or 3. As the two differ, a lookup by the
        // wrong column would show.
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
        customer({.id = 3, .code = 8, .name = QStringLiteral("CLIENTE BLOQUEADO"), .blocked = true});
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'ANA')"));
        product({.id = 1,
                 .code = QStringLiteral("000123"),
                 .name = QStringLiteral("ARROZ"),
                 .price = Currency::fromUnits(50),
                 .cost = Currency::fromUnits(30)});
        // This generator and the register's NUMERADOR below both stand at 41, so the first sale is
        // number 42: the form shows 0042, and with register 5 the note becomes 50042. Changing
        // either seed upsets the numbers expected throughout the tests.
        main.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 41"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5, NUMEDADOR = 5"));
        local.execute(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, NUMERADOR) VALUES (1, 5, :D, 41)"),
                      {{QStringLiteral("D"), kToday}});
    }

    // The sale's one line: 2 × ARROZ at 50,00.
    static PedidoLine riceLine()
    {
        // Two at 50,00 make the 100,00 that most tests pass to open(). The total is handed over
        // separately, so a test that changes the quantity has to change the total with it.
        PedidoLine l;
        l.ID = 1;
        l.Linha = 1;
        l.Codigo = QStringLiteral("000123");
        l.Nome = QStringLiteral("ARROZ");
        l.Quantidade = money("2");
        l.Valor = money("50,00");
        return l;
    }
    ~CreditClose() override
    {
        // The form was built on the base class's databases, session and style, so it is destroyed
        // while those still exist.
        form.reset();
    }

    // The credit close as the billing screen opens it with F11.
    TFormFecVenPraz& open(const char* total, const char* customerCode = "7")
    {
        // Each call builds a fresh form and then destroys the previous one, so a reference
        // returned by an earlier call is no longer valid. Lines and quote are read from the
        // fixture here; changing them afterwards does not reach the input.
        CreditCloseInput input;
        input.amount = money(total);
        input.customer = QString::fromLatin1(customerCode);
        input.customerCaption = QStringLiteral("Cliente: JOAQUINA DAS DORES");
        input.seller = QStringLiteral("3");
        input.sellerName = QStringLiteral("ANA");
        input.openCash = 5;
        input.quote = quote;
        input.lines = lines;
        // A fixed moment instead of the system clock keeps due dates and settlement dates the same
        // on whatever day the tests run.
        input.clock = [] { return QDateTime(kToday, QTime(15, 4, 5)); };
        form = std::make_unique<TFormFecVenPraz>(input, WindowContext{main, local, session, style});
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label20"))->text(), QString::fromLatin1(total));
        // Done before show(), so that the form under test is not handled as one of the dialogs the
        // watcher deals with.
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        // Focus handling needs an active window; without one the keyboard tests would send their
        // keys to the wrong place or to none.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::qWait(150); // the customer field takes the focus
        return *form;
    }

    void choose(QComboBox* box, const char* text)
    {
        // findText() matches the whole text and gives -1 when it is absent. The assertion then
        // leaves this helper only: the test itself goes on, with the box unchanged.
        const int i = box->findText(QString::fromLatin1(text));
        ASSERT_GE(i, 0) << text;
        box->setCurrentIndex(i);
    }

    // Type of sale, count and interval, then "Calcular Parcelas".
    void plan(const char* type, const char* count, const char* interval = "30")
    {
        // The type is entered, chosen and left before the count is touched, because
        // setCurrentIndex() alone sends no focus events. The count and the interval come after it,
        // so whatever the form does on leaving the type cannot replace them. The button then
        // calculates from all three.
        enter(child<QComboBox>(form, "ComboBox3"));
        choose(child<QComboBox>(form, "ComboBox3"), type);
        leave(child<QComboBox>(form, "ComboBox3"));
        choose(child<QComboBox>(form, "ComboBox1"), count);
        child<QLineEdit>(form, "Edit1")->setText(QString::fromLatin1(interval));
        child<QPushButton>(form, "BitBtn3")->click();
    }

    int count(const char* table)
    {
        // COUNT(*) gives one row even for an empty table, so the result is dereferenced without a
        // check. The table name becomes part of the SQL text, which suits the fixed names passed
        // here.
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))->at(0).toInt();
    }

    // A test that needs another quantity changes this before open().
    std::vector<PedidoLine> lines{riceLine()}; // the sale's lines the close is given
    // Empty until open() or a test builds the form.
    std::unique_ptr<TFormFecVenPraz> form;
    // Zero, the default, is a sale that comes from no quote. Set it before open().
    std::int64_t quote = 0; // the quote the billing screen is billing
};

} // namespace

// A sale of 100,00 with 30,00 down leaves 70,00 for three instalments. They come out as 24,00,
// 23,00 and 23,00: the remainder goes to the first, and the three still add up to 70,00.
TEST_F(CreditClose, DownPaymentAndThreeInstalmentsAreWritten)
{
    auto& f = open("100,00");
    EXPECT_EQ(child<QLineEdit>(f, "Edit2")->text(), QStringLiteral("0042"));
    // setText() only fills in the field; the missing amount, 100,00 - 30,00 = 70,00, is worked out
    // when the field is left.
    child<QLineEdit>(f, "Edit6")->setText(QStringLiteral("30,00"));
    leave(child<QLineEdit>(f, "Edit6"));
    EXPECT_EQ(child<QLabel>(f, "Label21")->text(), QStringLiteral("Faltando.."));
    EXPECT_EQ(child<QLabel>(f, "Label25")->text(), QStringLiteral("70,00"));
    choose(child<QComboBox>(f, "ComboBox4"), "01-DINHEIRO");
    plan("04-CARNE", "03");

    // Asserted before the loop, which indexes three rows. Each document number starts with the
    // type's code 04 and ends with the sale number 0042 and the instalment's own number, 01 to 03.
    ASSERT_EQ(f.plan().rows.size(), 3u);
    const struct {
        const char* doc;
        QDate due;
        const char* value;
    } expected[] = {{"0415004201", QDate(2026, 4, 9), "24,00"},
                    {"0415004202", QDate(2026, 5, 9), "23,00"},
                    {"0415004203", QDate(2026, 6, 8), "23,00"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.plan().rows[i].doc, QString::fromLatin1(expected[i].doc));
        EXPECT_EQ(f.plan().rows[i].due, expected[i].due);
        EXPECT_EQ(f.plan().rows[i].value, money(expected[i].value));
    }
    EXPECT_EQ(child<QLabel>(f, "Label21")->text(), QStringLiteral("Troco.."));
    EXPECT_EQ(child<QLabel>(f, "Label25")->text(), QStringLiteral("0,00"));
    ASSERT_TRUE(child<QPushButton>(f, "BitBtn6")->isEnabled());

    // click() returns after the confirmation has run, receipt questions included, so the results
    // can be read straight away.
    child<QPushButton>(f, "BitBtn6")->click();

    EXPECT_TRUE(f.closeResult().concluded);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Two receipt passes for a sale with open instalments, each asked first.
    EXPECT_EQ(watcher.messages(), QStringList({QStringLiteral("ATENÇÃO\nDeseja Imprimir cupom?"),
                                               QStringLiteral("ATENÇÃO\nDeseja Imprimir cupom?")}));
    EXPECT_EQ(f.closeResult().customerName, QStringLiteral("JOAQUINA DAS DORES"));
    EXPECT_EQ(f.closeResult().nota, 50042);

    // In ID order the down payment comes first and the instalments follow, so row i of the table
    // matches expected[i - 1] below.
    const fb::Rows rows = main.query(QStringLiteral("SELECT DUPLICATA, VENCIMENTO, BAIXA, VALOR, NFISCAL, CAIXA, TERMINAL "
                                                    "FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0]["DUPLICATA"].toString().startsWith(QStringLiteral("01.")));
    EXPECT_EQ(rows[0]["VALOR"].toCurrency(), money("30,00"));
    // The down payment is settled on the day of the sale, while the instalments keep a null BAIXA
    // until they are paid.
    EXPECT_EQ(rows[0]["BAIXA"].toDate(), kToday);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(rows[i]["DUPLICATA"].toString().startsWith(QStringLiteral("04.")));
        EXPECT_EQ(rows[i]["VENCIMENTO"].toDate(), expected[i - 1].due);
        EXPECT_TRUE(rows[i]["BAIXA"].isNull());
        EXPECT_EQ(rows[i]["VALOR"].toCurrency(), money(expected[i - 1].value));
    }
    for (const fb::Row& r : rows) {
        // The down payment and the instalments share one note, register and terminal, which ties
        // the four rows to the same sale.
        EXPECT_EQ(r["NFISCAL"].toLongLong(), 50042);
        EXPECT_EQ(r["CAIXA"].toInt(), 5);
        EXPECT_EQ(r["TERMINAL"].toInt(), 1);
    }
    // The invoice carries the whole sale, not just the 70,00 left after the down payment.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT VALOR FROM FATURA WHERE NOTA = 50042"))->at(0).toCurrency(),
              money("100,00"));
    // One stock row for the sale's one line, whatever the number of instalments.
    EXPECT_EQ(count("ESTFIC"), 1);
}

TEST_F(CreditClose, NothingIsMissingBeforeAPlanAndTabPassesThePlanOnToThePrintouts)
{
    // Before a calculation the difference is hidden, not shown as zero, and the sale cannot be
    // confirmed. Once the plan covers the total, both labels appear with a change of 0,00.
    auto& f = open("100,00");
    auto* caption = child<QLabel>(f, "Label21");
    auto* difference = child<QLabel>(f, "Label25");
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(difference->isVisible());
    EXPECT_TRUE(caption->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(f, "BitBtn6")->isEnabled());

    plan("04-CARNE", "03");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Troco.."));
    EXPECT_EQ(difference->text(), QStringLiteral("0,00"));
    QTest::qWait(50); // the customer field, left for the plan, has had its say

    // Back from the confirmation to the grid, whose cells move with the arrows
    // only; Tab leaves it for the message and the three boxes, ticked with Space.
    auto* grid = child<QTableWidget>(f, "DBGrid1");
    // The grid is given the focus explicitly because click() on the calculation button does not
    // move it the way a mouse press may.
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    QStringList road;
    // Each step presses Tab on whatever has the focus and records where it lands. Space ticks the
    // box just reached and leaves the focus there, so the next Tab goes on from that box;
    // CheckBox1 is passed without a tick.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(f.focusWidget(), nullptr);
        QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
        road << f.focusWidget()->objectName();
        if (road.last() == QLatin1String("CheckBox2") || road.last() == QLatin1String("CheckBox3"))
            QTest::keyClick(f.focusWidget(), Qt::Key_Space);
    }
    EXPECT_EQ(road, (QStringList{"Edit4", "CheckBox1", "CheckBox2", "CheckBox3", "BitBtn6"}));
    EXPECT_TRUE(child<QCheckBox>(f, "CheckBox2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "CheckBox3")->isChecked());
    // And from the confirmation, Shift+Tab twice reaches the carnê.
    QTest::keyClick(f.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(f.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.focusWidget(), child<QCheckBox>(f, "CheckBox2"));
    // Past the confirmation: the customer search, the seller and the on-screen keyboard's switch.
    road.clear();
    // A fresh start from the confirmation, as the two steps back above ended on CheckBox2.
    child<QPushButton>(f, "BitBtn6")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
        road << f.focusWidget()->objectName();
    }
    EXPECT_EQ(road, (QStringList{"BitBtn4", "Edit3", "SpeedButton2"}));
}

TEST_F(CreditClose, TheInstalmentGridShowsFourRowsWithoutScrolling)
{
    TFormFecVenPraz& f = open("100,00");
    // Six instalments are more than the four rows checked, so the grid has something to scroll.
    plan("04-CARNE", "06");
    ASSERT_EQ(child<QTableWidget>(f, "DBGrid1")->rowCount(), 6);
    // A calculation may leave the grid scrolled elsewhere, and visualItemRect() answers in
    // viewport coordinates, so the first row has to be at the top. contains() then asks for the
    // whole cell to lie inside: a row cut off at the edge fails.
    child<QTableWidget>(f, "DBGrid1")->scrollToTop();
    const QRect view = child<QTableWidget>(f, "DBGrid1")->viewport()->rect();
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(view.contains(child<QTableWidget>(f, "DBGrid1")->visualItemRect(child<QTableWidget>(f, "DBGrid1")->item(r, 0)))) << r;
}

TEST_F(CreditClose, TenReaisInTwelveInstalmentsIsRefused)
{
    // Twelve parts of 10,00 come to less than 1,00 each. A refused plan has no rows, the grid is
    // empty, the amount counts as missing and the confirmation stays disabled.
    auto& f = open("10,00");
    plan("04-CARNE", "12");
    EXPECT_TRUE(f.plan().refused);
    EXPECT_TRUE(f.plan().rows.empty());
    EXPECT_EQ(child<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(f, "Label21")->text(), QStringLiteral("Faltando.."));
    EXPECT_FALSE(child<QPushButton>(f, "BitBtn6")->isEnabled());
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Parcelas inválidas")));

    // Fewer instalments make a plan that can be confirmed.
    plan("04-CARNE", "05");
    // A refusal does not stick: the next calculation on the same form clears it. Five instalments
    // of 10,00 in all must add up to exactly that sum.
    EXPECT_FALSE(f.plan().refused);
    EXPECT_EQ(f.plan().sum(), money("10,00"));
    EXPECT_TRUE(child<QPushButton>(f, "BitBtn6")->isEnabled());
}

TEST_F(CreditClose, AHandEditedDueDateIsKeptThroughTheConfirmation)
{
    auto& f = open("90,00");
    plan("04-CARNE", "03");
    // The argument is the zero-based row, so this opens the second instalment, due 60 days after
    // the sale.
    f.editDueDate(1);
    // isVisibleTo() asks whether the panel would show with the form, so it tells the panel's own
    // state apart from the form's.
    ASSERT_TRUE(child<QFrame>(f, "Panel6")->isVisibleTo(&f));
    EXPECT_EQ(child<QLineEdit>(f, "MaskEdit3")->text(), QStringLiteral("09/05/2026"));
    // The field offers a four-digit year but takes a two-digit one as well: 26 is read as 2026.
    child<QLineEdit>(f, "MaskEdit3")->setText(QStringLiteral("20/05/26"));
    child<QPushButton>(f, "BitBtn5")->click();
    EXPECT_FALSE(child<QFrame>(f, "Panel6")->isVisibleTo(&f));
    EXPECT_EQ(f.plan().rows[1].due, QDate(2026, 5, 20));

    // Pressing the calculation again could easily restore 9 May. With type, count, interval and
    // amount unchanged, the edited row has to survive.
    child<QPushButton>(f, "BitBtn3")->click(); // the same inputs: the same plan
    EXPECT_EQ(f.plan().rows[1].due, QDate(2026, 5, 20));
    EXPECT_EQ(child<QTableWidget>(f, "DBGrid1")->item(1, 1)->text(), QStringLiteral("20/05/26"));

    child<QPushButton>(f, "BitBtn6")->click();
    ASSERT_TRUE(f.closeResult().concluded);
    const fb::Rows rows = main.query(QStringLiteral("SELECT VENCIMENTO FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3u);
    // Moving the second date shifts neither neighbour: the third instalment stays 90 days after
    // the sale.
    EXPECT_EQ(rows[0][QStringLiteral("VENCIMENTO")].toDate(), QDate(2026, 4, 9));
    EXPECT_EQ(rows[1][QStringLiteral("VENCIMENTO")].toDate(), QDate(2026, 5, 20));
    EXPECT_EQ(rows[2][QStringLiteral("VENCIMENTO")].toDate(), QDate(2026, 6, 8));
}

TEST_F(CreditClose, AnInvalidOrPastDueDateIsRefused)
{
    auto& f = open("90,00");
    plan("04-CARNE", "03");
    // The first date is not in the calendar; the second is real but lies one day before the sale.
    // In both cases the panel stays open for another try and the row keeps its calculated date.
    for (const char* typed : {"31/02/26", "09/03/26"}) {
        f.editDueDate(0);
        child<QLineEdit>(f, "MaskEdit3")->setText(QString::fromLatin1(typed));
        child<QPushButton>(f, "BitBtn5")->click();
        EXPECT_TRUE(child<QFrame>(f, "Panel6")->isVisibleTo(&f)) << typed;
        EXPECT_EQ(f.plan().rows[0].due, QDate(2026, 4, 9)) << typed;
    }
    ASSERT_EQ(watcher.messages().size(), 2);
    // Messages come in the order typed, so index 0 belongs to the impossible date and index 1 to
    // the past one.
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Data de vencimento inválida")));
    EXPECT_TRUE(watcher.messages()[1].contains(QStringLiteral("anterior à data da venda")));
}

TEST_F(CreditClose, ACustomerBlockedMeanwhileIsCheckedAgainAtConfirmation)
{
    auto& f = open("100,00");
    plan("04-CARNE", "02");
    ASSERT_TRUE(child<QPushButton>(f, "BitBtn6")->isEnabled());
    // Changed directly in the database after the customer passed the check at opening, as another
    // terminal might do. What the form already shows is therefore out of date, and only a new look
    // at the database can find the block.
    main.execute(QStringLiteral("UPDATE CLIENTES SET BLOQUEADO = 'S' WHERE CODIGO = 7"));

    child<QPushButton>(f, "BitBtn6")->click(); // the supervisor window is closed without a confirmation

    EXPECT_FALSE(f.closeResult().concluded);
    // At least two messages: the block is told first, and what follows from the unconfirmed
    // supervisor window comes after it.
    ASSERT_GE(watcher.messages().size(), 2);
    EXPECT_EQ(watcher.messages()[0], QStringLiteral("ATENÇÃO\n|      Cliente Bloqueado no sistema...        |"));
    EXPECT_EQ(count("RECARQ"), 0);
    EXPECT_EQ(count("FATURA"), 0);
}

TEST_F(CreditClose, LeavingTheCustomerFieldChecksTheCustomer)
{
    // A code that is unknown or no number leaves the label as it was. An empty one falls back to
    // the consumer, leading zeros are ignored, and a blocked customer is named in the label as
    // well as reported.
    const struct {
        const char* typed;
        const char* message; // empty: none
        const char* label;
    } cases[] = {
        {"99", "ATENÇÃO\n|      Cliente não Localizado...        |", "Cliente: JOAQUINA DAS DORES"},
        {"abc", "ATENÇÃO\n|      Cliente não Localizado...        |", "Cliente: JOAQUINA DAS DORES"},
        {"", "", "Cliente: CONSUMIDOR"},
        {"0007", "", "Cliente: JOAQUINA DAS DORES"},
        {"8", "ATENÇÃO\n|      Cliente Bloqueado no sistema...        |", "Cliente: CLIENTE BLOQUEADO"},
    };
    auto& f = open("100,00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, so that the label read at the end does not come from the case
        // before.
        child<QLabel>(f, "Label32")->setText(QStringLiteral("Cliente: JOAQUINA DAS DORES"));
        const int before = watcher.messages().size();
        child<QLineEdit>(f, "Edit24")->setText(QString::fromLatin1(c.typed));
        leave(child<QLineEdit>(f, "Edit24"));
        QTest::qWait(20);
        // The watcher keeps the messages of all cases, so only those after the count taken above
        // belong to this one. value(0) gives an empty string when there are none, which matches
        // the empty expected text.
        const QStringList seen = watcher.messages().mid(before);
        if (*c.message) {
            ASSERT_FALSE(seen.isEmpty()) << c.typed;
        }
        EXPECT_EQ(seen.value(0), QString::fromUtf8(c.message));
        EXPECT_EQ(child<QLabel>(f, "Label32")->text(), QString::fromLatin1(c.label));
    }
}

TEST_F(CreditClose, PercentDiscountBecomesTheTagOfTheStockRows)
{
    // Four at 50,00 make the 200,00 passed to open(), and the 5 percent typed below is then 10,00,
    // leaving 190,00.
    lines[0].Quantidade = money("4");
    auto& f = open("200,00");
    child<QLineEdit>(f, "Edit26")->setText(QStringLiteral("5"));
    leave(child<QLineEdit>(f, "Edit26"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit7")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLabel>(f, "Label16")->text().trimmed(), QStringLiteral("190,00"));
    // The amount worked out from the percentage is written plainly as 10 and takes its two
    // decimals only when its own field is left.
    leave(child<QLineEdit>(f, "Edit7"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit7")->text(), QStringLiteral("10,00"));
    // The helper types an interval of 30, but a payment at sight has none: the calculation puts it
    // back to 0 and the single row falls due today.
    plan("01-DINHEIRO", "AV");
    EXPECT_EQ(child<QComboBox>(f, "ComboBox1")->currentText(), QStringLiteral("AV"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit1")->text(), QStringLiteral("0"));
    ASSERT_EQ(f.plan().rows.size(), 1u);
    EXPECT_EQ(f.plan().rows[0].value, money("190,00"));
    EXPECT_EQ(f.plan().rows[0].due, kToday);

    child<QPushButton>(f, "BitBtn6")->click();
    ASSERT_TRUE(f.closeResult().concluded);
    EXPECT_EQ(watcher.messages().size(), 1); // settled at once: one receipt pass
    // The stock row keeps the discount as a fraction of the sale, 10,00 / 200,00 = 0,050, followed
    // by the customer's code.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT HISTORICO FROM ESTFIC"))->at(0).toString(),
              QStringLiteral("DSC:0,050  Cli:7"));
    // The discount is booked as a row of its own, so the receivable below is the 190,00 actually
    // paid, settled the same day.
    const auto discount = main.queryFirst(QStringLiteral("SELECT HISTORICO, VALOR FROM DESPLOJA"));
    EXPECT_EQ(discount->at(0).toString(), QStringLiteral("Desconto CupomCx:05 Num:0042"));
    EXPECT_EQ(discount->at(1).toCurrency(), money("10,00"));
    const auto receivable = main.queryFirst(QStringLiteral("SELECT VALOR, BAIXA FROM RECARQ"));
    EXPECT_EQ(receivable->at(0).toCurrency(), money("190,00"));
    EXPECT_EQ(receivable->at(1).toDate(), kToday);
}

TEST_F(CreditClose, AQuoteBeingBilledFillsTheFormAndThePlan)
{
    main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, VENDEDOR, FORMA, NPARCELA, DESCONTO, CODCLIENTE, OBSERVACAO) "
                                "VALUES (77, 3, '04-CARNE', '03', 10, 7, 'ENTREGAR A TARDE')"));
    quote = 77;
    // The billing screen hands over customer 1, but the quote names 7, and the quote wins. No
    // plan() call follows: opening the form on a quote calculates the plan by itself.
    auto& f = open("100,00", "1");
    EXPECT_EQ(child<QLineEdit>(f, "Edit3")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QComboBox>(f, "ComboBox3")->currentText(), QStringLiteral("04-CARNE"));
    EXPECT_EQ(child<QComboBox>(f, "ComboBox1")->currentText(), QStringLiteral("03"));
    // The quote's discount is a percentage: 10 percent of 100,00 takes off 10,00, and the 90,00
    // left makes three instalments of 30,00.
    EXPECT_EQ(child<QLineEdit>(f, "Edit26")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit24")->text(), QStringLiteral("7"));
    EXPECT_EQ(child<QLabel>(f, "Label32")->text(), QStringLiteral("Cliente: JOAQUINA DAS DORES"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit4")->text(), QStringLiteral("ENTREGAR A TARDE"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit7")->text(), QStringLiteral("10,00"));
    EXPECT_EQ(child<QLabel>(f, "Label16")->text(), QStringLiteral("90,00"));
    ASSERT_EQ(f.plan().rows.size(), 3u);
    for (const pos::Instalment& row : f.plan().rows)
        EXPECT_EQ(row.value, money("30,00"));
    EXPECT_TRUE(watcher.messages().isEmpty());
}

// The keyboard road to the type of sale: the customer code handed over is
// typed over, Shift+Tab goes back to the type (checking the customer on the
// way), the arrows choose, typed text is refused, Enter leads to the customer.
TEST_F(CreditClose, TheTypeOfSaleIsChosenFromTheKeyboard)
{
    auto& f = open("100,00", "1");
    // Sends each key to whatever has the focus at that moment, so a wrong step in the focus order
    // makes the rest of the test fail too.
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    ASSERT_EQ(focusedWidget(), child<QLineEdit>(f, "Edit24"));
    // The code arrives selected, so the 7 typed next replaces the 1 instead of being added to it.
    EXPECT_EQ(child<QLineEdit>(f, "Edit24")->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(child<QLineEdit>(f, "Edit24"), QStringLiteral("7"));
    EXPECT_EQ(child<QLineEdit>(f, "Edit24")->text(), QStringLiteral("7"));

    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedWidget(), child<QComboBox>(f, "ComboBox3"));
    EXPECT_EQ(child<QLabel>(f, "Label32")->text(), QStringLiteral("Cliente: JOAQUINA DAS DORES"));
    EXPECT_EQ(child<QComboBox>(f, "ComboBox3")->currentText(), QStringLiteral("01-DINHEIRO"));

    key(Qt::Key_Down);
    EXPECT_EQ(child<QComboBox>(f, "ComboBox3")->currentText(), QStringLiteral("04-CARNE"));
    // Down and Up again pass through 05-CARTAO and return, so the arrows work in both directions.
    // A combo box normally searches its entries for typed text, and "05" would then select
    // 05-CARTAO; the type staying at 04-CARNE shows the typing is refused.
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    QTest::keyClicks(child<QComboBox>(f, "ComboBox3"), QStringLiteral("05"));
    EXPECT_EQ(child<QComboBox>(f, "ComboBox3")->currentText(), QStringLiteral("04-CARNE"));

    key(Qt::Key_Return);
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(f, "Edit24"));
    EXPECT_EQ(child<QComboBox>(f, "ComboBox1")->currentText(), QStringLiteral("01"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(f, "Edit26"));
    // Customer 7 exists and is not blocked, so leaving the field on the way raises no message.
    EXPECT_EQ(watcher.messages(), QStringList());
}

// A cashier who knows the road types at once: the keys arrive while the form
// is still settling its first focus, and that settling must not pull the focus
// back from where the keys took it.
TEST_F(CreditClose, KeysTypedAsTheFormOpensAreNotUndoneByItsFirstFocus)
{
    // Built here instead of through open(), whose 150 ms wait would let the first focus settle
    // before a key is sent.
    CreditCloseInput input;
    input.amount = money("100,00");
    input.customer = QStringLiteral("1");
    input.lines = lines;
    form = std::make_unique<TFormFecVenPraz>(input, WindowContext{main, local, session, style});
    watcher.ignore(form.get());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(focusedWidget(), child<QLineEdit>(form, "Edit24"));
    QTest::keyClicks(child<QLineEdit>(form, "Edit24"), QStringLiteral("7"));
    QTest::keyClick(child<QLineEdit>(form, "Edit24"), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedWidget(), child<QComboBox>(form, "ComboBox3"));

    // Gives work queued while the form was opening ample time to run. If it still set the first
    // focus, the focus would be back on the customer field by now.
    QTest::qWait(300); // the form has long settled
    ASSERT_EQ(focusedWidget(), child<QComboBox>(form, "ComboBox3"));
    QTest::keyClick(child<QComboBox>(form, "ComboBox3"), Qt::Key_Down);
    EXPECT_EQ(child<QComboBox>(form, "ComboBox3")->currentText(), QStringLiteral("04-CARNE"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit24")->text(), QStringLiteral("7"));
    EXPECT_EQ(watcher.messages(), QStringList());
}

TEST_F(CreditClose, AnInvalidAmountIsNamedAndNothingIsWritten)
{
    auto& f = open("100,00");
    plan("05-CARTAO", "01");
    // The field is filled but not left, so no check runs on leaving and the confirmation itself
    // has to find the bad amount. The message quotes the text as typed, and the field keeps it.
    child<QLineEdit>(f, "Edit5")->setText(QStringLiteral("2,x"));
    child<QPushButton>(f, "BitBtn6")->click();
    QTest::qWait(20);
    EXPECT_FALSE(f.closeResult().concluded);
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Taxa adicional: \"2,x\" não é um valor válido.")));
    EXPECT_EQ(child<QLineEdit>(f, "Edit5")->text(), QStringLiteral("2,x"));
    EXPECT_EQ(count("RECARQ"), 0);
}

// The receipt message prints as two lines of 39: typed whole, one character
// more is refused naming the field, with nothing written; 78 characters sell.
TEST_F(CreditClose, AReceiptMessageTooLongIsKeptAndRefusedNamingTheField)
{
    auto& f = open("100,00");
    plan("04-CARNE", "03");
    auto* message = child<QLineEdit>(f, "Edit4");
    // 40 + 39 = 79 characters, one more than the two printed lines of 39 hold.
    const QString tooLong = QString(40, u'A') + QString(39, u'B');
    message->setFocus();
    typeText(message, tooLong);
    // The field does not cut the text short while it is typed, so a refusal, not a silent loss,
    // tells the cashier about the limit.
    EXPECT_EQ(message->text(), tooLong);
    child<QPushButton>(f, "BitBtn6")->click();
    EXPECT_FALSE(f.closeResult().concluded);
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("O campo Mensagem Cupom aceita no máximo 78 caracteres.")))
        << watcher.messages()[0].toStdString();
    EXPECT_EQ(message->text(), tooLong);
    // The focus may return to the field slightly after the message closes, so this waits for it,
    // up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.focusWidget() == message; }, 2000));
    EXPECT_EQ(count("FATURA"), 0);
    EXPECT_EQ(count("RECARQ"), 0);

    // Exactly 78 characters are left, the longest message allowed, and the same form then
    // concludes the sale.
    message->setText(tooLong.left(78));
    child<QPushButton>(f, "BitBtn6")->click();
    EXPECT_TRUE(f.closeResult().concluded) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(count("FATURA"), 1);
}

// What is typed stays as typed: Tab leaves the field with the refusal told,
// and the value is refused again, naming the field, when it is used.
TEST_F(CreditClose, ARefusedValueIsKeptAsTypedAndTabLeavesIt)
{
    const struct {
        const char* field;
        const char* named;  // in the refusal on leaving, and when used
        bool usedAtConfirm; // the percentages only compute an amount when left
    } cases[] = {
        {"Edit24", "Cliente não Localizado", false}, // the customer is looked up again at confirmation
        {"Edit26", "Desconto (%): \"abc\"", false},
        {"Edit7", "Desconto: \"abc\"", true},
        {"Edit8", "Taxa adicional (%): \"abc\"", false},
        {"Edit5", "Taxa adicional: \"abc\"", true},
        {"Edit6", "Valor da entrada: \"abc\"", true},
    };
    // A plan that could be confirmed as it stands, so that each refusal below comes from the one
    // field under test.
    auto& f = open("100,00");
    plan("05-CARTAO", "01");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = child<QLineEdit>(f, c.field);
        const QString before = field->text();
        field->setFocus(Qt::OtherFocusReason);
        // Selecting everything makes the typed letters replace the old content instead of joining
        // it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("abc"));
        // Counted after the focus has moved into this field, so a message raised by leaving the
        // previous one would not be taken for this field's.
        int seen = watcher.messages().size();
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::qWait(20);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), QStringLiteral("abc"));
        ASSERT_EQ(watcher.messages().size(), seen + 1);
        EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.named))) << watcher.messages().last().toStdString();
        // For the amounts, confirming repeats the refusal and, unlike Tab, brings the focus back
        // to the field. The percentages and the customer code skip this part.
        if (c.usedAtConfirm) {
            seen = watcher.messages().size();
            child<QPushButton>(f, "BitBtn6")->click();
            QTest::qWait(20);
            EXPECT_FALSE(f.closeResult().concluded);
            ASSERT_EQ(watcher.messages().size(), seen + 1);
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.named)));
            EXPECT_EQ(focusedWidget(), field);
            EXPECT_EQ(field->text(), QStringLiteral("abc"));
        }
        // The old text goes back in, otherwise this field's refusal would get in the way of the
        // next case's confirmation.
        field->setText(before);
    }
    EXPECT_EQ(count("RECARQ"), 0);
}

TEST_F(CreditClose, DaysThatAreNoNumberAreRefusedNamingTheFieldNotTakenAs30)
{
    auto& f = open("100,00");
    // The count is valid and only the interval is wrong. The calculation stops there: the text
    // stays, the focus goes to the field and the grid gets no rows.
    plan("05-CARTAO", "03", "3x");
    QTest::qWait(20);
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Intervalo (parcelas)")));
    EXPECT_EQ(child<QLineEdit>(f, "Edit1")->text(), QStringLiteral("3x"));
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(f, "Edit1"));
    EXPECT_EQ(child<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
}

TEST_F(CreditClose, TheConsumerCannotOweInstalments)
{
    // Code 1 is the consumer that comes with the new database, and CARNE is the form that does not
    // settle at once. The pair is refused with a message, and no receivable is written.
    auto& f = open("100,00", "1");
    plan("04-CARNE", "02");
    child<QPushButton>(f, "BitBtn6")->click();
    EXPECT_FALSE(f.closeResult().concluded);
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_EQ(watcher.messages()[0], QStringLiteral("ATENÇÃO\nForma de Pagamento não permitida  para venda consumidor "));
    EXPECT_EQ(count("RECARQ"), 0);
}

TEST_F(CreditClose, ADatabaseFailureKeepsTheFormAndTheSale)
{
    main.execute(QStringLiteral("CREATE EXCEPTION E_FATURA_RECUSADA 'venda recusada pelo banco'"));
    // Makes the engine itself reject the invoice in the middle of writing the sale. The exception
    // has to be created first because the trigger names it.
    main.execute(QStringLiteral("CREATE TRIGGER FATURA_FALHA FOR FATURA BEFORE INSERT AS BEGIN EXCEPTION E_FATURA_RECUSADA; END"));
    auto& f = open("100,00");
    plan("04-CARNE", "02");
    child<QPushButton>(f, "BitBtn6")->click();

    EXPECT_FALSE(f.closeResult().concluded);
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(watcher.messages().size(), 1);
    // The form's own text comes first and the engine's message follows it, so the cause can be
    // read from the dialog.
    EXPECT_TRUE(watcher.messages()[0].startsWith(
        QStringLiteral("VENDIRO 26\nA venda não foi concluída. Nenhum lançamento local foi mantido.\n")));
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("venda recusada pelo banco")));
    EXPECT_TRUE(child<QPushButton>(f, "BitBtn6")->isEnabled());
    // The sale is written as a whole or not at all: whatever had been inserted before the invoice
    // failed has to be gone too.
    for (const char* table : {"RECARQ", "FATURA", "ESTFIC", "DESPLOJA"})
        EXPECT_EQ(count(table), 0) << table;

    // The cause removed, the same form concludes the sale under a new number.
    main.execute(QStringLiteral("DROP TRIGGER FATURA_FALHA"));
    child<QPushButton>(f, "BitBtn6")->click();
    EXPECT_TRUE(f.closeResult().concluded);
    // Number 42 was used up by the failed attempt and is not given out again, so the sale ends as
    // 50043.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA"))->at(0).toLongLong(), 50043);
}

// The commit's answer lost and the database away for longer than the wait:
// the close keeps the sale, refuses a second confirmation, and once the
// database answers says whether the sale is stored. Stored, the receipts
// follow and the close ends concluded; not stored, it may be confirmed again.
TEST_F(CreditClose, ASaleLeftUnknownIsSettledOnceTheDatabaseAnswersAgain)
{
    const QString database = main.database();
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "the engine kept it" : "the engine never kept it");
        // The second pass starts without the first sale's rows. They are removed before the commit
        // fault is set, so that the fault meets the sale and not this clean-up.
        for (const char* table : {"RECARQ", "FATURA", "ESTFIC", "DESPLOJA"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // Takes the place of a connection lost during the sale's commit. It strikes once: the
        // second confirmation at the end of the test commits normally.
        main.setCommitFault([&, stored] {
            if (!stored) {
                // What a commit that never reached the engine leaves: none of the sale.
                fb::Connection other(main.settings());
                for (const char* table : {"RECARQ", "FATURA", "ESTFIC", "DESPLOJA"})
                    other.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
            }
            // With a name that leads nowhere, attempts to connect again fail until the test puts
            // the real name back.
            main.setDatabase(database + QStringLiteral(".sumiu"));
            throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        });
        auto& f = open("100,00");
        plan("04-CARNE", "02");
        // The watcher's list grows through both passes, so positions are taken relative to its
        // present length.
        const int before = int(watcher.messages().size());
        child<QPushButton>(f, "BitBtn6")->click();
        // The first pass uses number 42, so the second pass's sale is 43, although no row of the
        // first is left.
        const QString reference = pos::creditSaleReference(5, stored ? 42 : 43);
        ASSERT_GT(int(watcher.messages().size()), before);
        EXPECT_EQ(watcher.messages().last(), QStringLiteral("VENDIRO 26\n") + pos::kSaleOutcomeUnknown);
        auto* waiting = child<QLabel>(f, "LabelVendaPendente");
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_EQ(waiting->text(), pos::lostSaleWaitingMessage(reference));
        // Keeps the event loop running while the database is away, giving the form time to retry.
        // The button has to stay disabled all through this, because the first commit may have
        // stored the sale.
        QTest::qWait(2500);
        EXPECT_FALSE(child<QPushButton>(f, "BitBtn6")->isEnabled()) << "a second press could charge twice";
        EXPECT_FALSE(f.closeResult().concluded);

        main.setDatabase(database);
        // The index of the next message to arrive, which is the one that tells how the sale ended.
        const int asked = int(watcher.messages().size());
        QTRY_VERIFY_WITH_TIMEOUT(int(watcher.messages().size()) > asked, 6000);
        EXPECT_FALSE(waiting->isVisible());
        if (stored) {
            EXPECT_EQ(watcher.messages()[asked], QStringLiteral("VENDIRO 26\n") + pos::lostSaleStoredMessage(reference));
            // The receipts come between that message and the end of the close, so the result may
            // take a little longer to turn concluded.
            QTRY_VERIFY_WITH_TIMEOUT(f.closeResult().concluded, 3000);
            EXPECT_EQ(f.closeResult().nota, 50042);
            EXPECT_EQ(count("FATURA"), 1);
        } else {
            EXPECT_EQ(watcher.messages()[asked],
                      QStringLiteral("VENDIRO 26\n") + pos::lostSaleNotStoredMessage(reference));
            EXPECT_FALSE(f.closeResult().concluded);
            EXPECT_EQ(count("FATURA"), 0);
            ASSERT_TRUE(child<QPushButton>(f, "BitBtn6")->isEnabled());
            // Only now that the sale is known to be absent may it be sent again. Number 43 is
            // spent, so the new one gets 44.
            child<QPushButton>(f, "BitBtn6")->click();
            EXPECT_TRUE(f.closeResult().concluded);
            EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA"))->at(0).toLongLong(), 50044)
                << "concluded once, under a new number";
        }
    }
}

TEST_F(CreditClose, F12AnywhereSwitchesTheOnScreenKeyboardForTheWholeStore)
{
    auto& f = open("100,00");
    EXPECT_FALSE(child<QFrame>(f, "TouchKeyboard1")->isVisible());
    // Reads the column afresh at each call, so the test sees what was stored and not just what the
    // form shows.
    const auto scl1 = [this] { return main.queryFirst(QStringLiteral("SELECT SCL1 FROM EMPRESA"))->at(0).toInt(); };
    QTest::keyClick(child<QLineEdit>(f, "Edit6"), Qt::Key_F12);
    EXPECT_TRUE(child<QFrame>(f, "TouchKeyboard1")->isVisible());
    EXPECT_EQ(scl1(), 1);
    // Pressed in a different field from the first time: the key works as one switch for the form,
    // and the second press turns the keyboard off again and stores 0.
    QTest::keyClick(child<QLineEdit>(f, "Edit4"), Qt::Key_F12);
    EXPECT_FALSE(child<QFrame>(f, "TouchKeyboard1")->isVisible());
    EXPECT_EQ(scl1(), 0);
}

TEST_F(CreditClose, ReturningToTheSaleNeedsAMaster)
{
    auto& f = open("100,00");
    child<QAction>(f, "RetornarVendas")->trigger(); // the supervisor window is closed without a confirmation
    // Without a confirmed supervisor the sale is not reopened: the form stays up and the refusal
    // is the last message.
    EXPECT_TRUE(f.isVisible());
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n     Usuario não autorizado  "));
}

TEST_F(CreditClose, TheDebtListingShowsTheOpenReceivables)
{
    // Inserts one receivable of customer 7. An unsettled one gets a null BAIXA, which is what
    // keeps it in the listing.
    const auto receivable = [this](int id, const char* dup, const char* value, const char* juros, bool settled) {
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                                    "JUROS, TIPO, BANCO) VALUES (:I, :D, 7, 'JOAQUINA DAS DORES', :E, :V, :B, :VA, :J, 4, 'CX')"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("D"), QString::fromLatin1(dup)},
                      {QStringLiteral("E"), QDate(2026, 1, 5)},
                      {QStringLiteral("V"), QDate(2026, 2, 4)},
                      {QStringLiteral("B"), settled ? fb::Value(QDate(2026, 2, 4)) : fb::Value()},
                      {QStringLiteral("VA"), money(value)},
                      {QStringLiteral("J"), money(juros)}});
    };
    // Row 1 carries the higher duplicate number, and all due dates are equal, so the order
    // expected below is by duplicate and not by ID.
    receivable(1, "04.000000002", "50,00", "1,25", false);
    receivable(2, "04.000000001", "70,00", "0", false);
    // Already settled, so it appears neither among the lines nor in the total.
    receivable(3, "04.000000003", "99,00", "0", true);

    const QStringList lines = TFormFecVenPraz::debtListing(main, session.company.empresa, QStringLiteral("7"), kToday);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Contas a Receber - Relatorio de Titulos por Cliente"));
    EXPECT_EQ(lines[1], QStringLiteral("Data.:10/03/26"));
    EXPECT_EQ(lines[2], QStringLiteral("Empresa:MERCADO BOM"));
    EXPECT_EQ(lines[3], QString(130, u'-'));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Duplicata   Codigo  Cliente")));
    const auto blanks = [](int n) { return QString(n, u' '); };
    // Columns have fixed widths: the 12 characters of the duplicate run straight into the
    // six-digit code, and the 18 letters of the name plus 22 blanks fill 40. The amount is
    // right-aligned in 13, as 8 blanks and "70,00".
    EXPECT_EQ(lines[6], QStringLiteral("04.000000001000007  JOAQUINA DAS DORES") + blanks(22) + QStringLiteral("05/01/26") +
                            blanks(3) + QStringLiteral("04/02/26") + blanks(3) + blanks(11) + blanks(8) +
                            QStringLiteral("70,00 ") + blanks(9) + QStringLiteral("0,00 004 CX"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("04.000000002")));
    // The total stands under the amounts: the columns before them take 12 + 6 + 2 + 40 + 8 + 3 + 8
    // + 3 + 11 = 93 characters, and 7 blanks plus "120,00" fill the same 13. It adds the open
    // 50,00 and 70,00; the interest is 1,25 + 0.
    EXPECT_EQ(lines[9], blanks(93) + blanks(7) + QStringLiteral("120,00 ") + blanks(9) + QStringLiteral("1,25 "));
}

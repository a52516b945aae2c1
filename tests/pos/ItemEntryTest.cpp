/*
 * Drives the billing screen through its own widgets, by keys, clicks and text set in its fields,
 * and checks the sale lines, labels, receipt and messages that come out. A test first seeds
 * products and settings, then makes the screen with create(), enters codes with enter() and
 * compares the whole sale with expectLines(). Windows the screen opens are answered and recorded
 * by the watcher, so answers and handlers have to be set before the key that opens a window. The
 * last tests block the name search threads with HeldStatements to fix the order in which typing
 * and search answers meet.
 */
#include "pos/UnitFatura.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"
#include "store/ProductNameIndex.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace testing_support;

namespace {

// A message window as the watcher records it: its title, then the text.
QString shown(const QString& text)
{
    return QStringLiteral("ATENÇÃO\n") + text;
}

// One sale line as a test expects it. The amounts are texts with a decimal comma that money()
// reads, and valor is the unit price, not the line's amount: three pieces at 20,00 are written "3"
// and "20", and the 60,00 shows up only in the total given to expectLines().
struct Expected {
    const char* codigo;
    const char* quantidade;
    const char* valor;
};

// The billing screen with an open register on copies of new databases.
class ItemEntry : public StoreTest {
protected:
    // Opens the register and turns the stock check and the scale off, so a test switches on just
    // what it examines. These values are in place before a test makes its screen.
    ItemEntry()
    {
        setStockCheck(QStringLiteral("N"));
        // An UPDATE on an empty table changes no row, so a row has to exist before the register
        // number is set.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3"));
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'N', CONFIGBALANCA = 0"));
    }

    // Rewrites the whole settings file with the flag as its fifth line. The other lines are
    // positional too, so inserting or dropping one would shift the flag to another setting. A test
    // may call it again while a screen is open.
    void setStockCheck(const QString& flag)
    {
        QStringList lines = {"N", "N", "J", "V", flag, "20", "S", "S", "2", "Visualizar",
                             "10", "EDIT6", "Nao", "N", "LPT1", "0", "1", "10", "N"};
        // A failed ASSERT leaves this helper only; the constructor or test that called it carries
        // on.
        ASSERT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"), lines));
    }

    void product(int id, const QString& code, const QString& name, const char* price, const QString& barcode = {},
                 const QString& etiqueta = QStringLiteral("N"))
    {
        // The qualification is needed: this overload hides the base class's function of the same
        // name, and the unqualified call would look no further than this class.
        StoreTest::product({.id = id, .code = code, .name = name, .price = money(price), .barcode = barcode, .label = etiqueta});
    }

    // Adds one stock movement, so a product may have several rows. The balance is what came in
    // less what went out: rows of "5" in and "3" out leave 2.
    void stock(const QString& code, const char* in, const char* out)
    {
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) VALUES (:C, CURRENT_DATE, :E, :S)"),
                     {{QStringLiteral("C"), code}, {QStringLiteral("E"), money(in)}, {QStringLiteral("S"), money(out)}});
    }

    // Before the names are held a name's list comes from a thread of its own.
    static void waitForNames(const TFormFatura& form)
    {
        // qWaitFor keeps the event loop running between its checks, so a search answer posted to
        // the screen can be delivered while the test waits, up to 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.nameSearchPending(); }, 30000));
    }

    // Makes a screen the caller owns and remembers it as the one sale() reads. A second call
    // redirects sale() and expectLines() to the new screen, even while the first is still alive.
    std::unique_ptr<TFormFatura> create()
    {
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
        m_form = form.get();
        watcher.ignore(form.get());
        return form;
    }

    // Types a code and Enter; when the code leaves the line for the operator, Enter in the quantity adds it.
    static void enter(TFormFatura& form, const QString& code, bool confirmQuantity = true)
    {
        // A refused code stays in the field, and typing without clearing would append the next
        // code to it.
        child<QLineEdit>(form, "Edit1")->clear();
        typeText(child<QLineEdit>(form, "Edit1"), code);
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
        // An empty code field means the line was added already, so the second Enter is sent only
        // while a code still waits there.
        if (confirmQuantity && !child<QLineEdit>(form, "Edit1")->text().isEmpty())
            QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    }

    // Compares the complete sale, in order, so an extra or merged line fails as well as a wrong
    // one. The total has to appear in both labels, and the item label counts lines, not pieces: a
    // line of three pieces adds one.
    void expectLines(const TFormFatura& form, const std::vector<Expected>& expected, const char* total)
    {
        // The count comes first because the loop indexes the sale's lines by the expected ones;
        // with fewer lines it would read past the end.
        ASSERT_EQ(sale().count(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const PedidoLine& l = sale().lines()[i];
            // Line numbers start at 1, while the list index starts at 0.
            EXPECT_EQ(l.Linha, int(i) + 1);
            EXPECT_EQ(l.Codigo, QString::fromUtf8(expected[i].codigo)) << i;
            EXPECT_EQ(l.Quantidade, money(expected[i].quantidade)) << expected[i].codigo;
            EXPECT_EQ(l.Valor, money(expected[i].valor)) << expected[i].codigo;
        }
        EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QString::fromUtf8(total));
        EXPECT_EQ(child<QLabel>(form, "Label2")->text().trimmed(), QString::fromUtf8(total));
        EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Qtd Itens : %1").arg(expected.size()));
    }

    // The sale of the billing screen made last.
    TabPedido& sale() const { return m_form->sale(); }
    // Does not own the screen. It dangles once the test's unique_ptr is gone, so sale() may be
    // called only after create() and while that screen lives.
    TFormFatura* m_form = nullptr;
};

// The refusal comes before the code is looked up: the field still reads "123" as typed, not the
// padded "000123" that a resolved code leaves there.
TEST_F(ItemEntry, AClosedRegisterRefusesTheCode)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    const auto form = create();
    enter(*form, QStringLiteral("123"), false);
    EXPECT_EQ(watcher.messages(),
              QStringList{shown(QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"))});
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("123"));
    EXPECT_TRUE(sale().isEmpty());
}

// Each entry adds a line of its own, even for a product already in the sale: the second entry of
// 123 becomes a third line and is not merged with the first. The totals run 20,00, then 27,49 with
// the beans, 87,49 with 3 × 20,00 and 142,99 with the kit at 55,50.
TEST_F(ItemEntry, CodesBarcodesQuantitiesAndKitsBecomeLines)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000777"), QStringLiteral("FEIJAO 1KG"), "7,49", QStringLiteral("0789100000017"));
    main.execute(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (1, 'K1', 'CESTA BASICA', 55.5)"));
    const auto form = create();

    enter(*form, QStringLiteral("123"));
    expectLines(*form, {{"000123", "1", "20"}}, "20,00");
    // The sale keeps a name padded with blanks to 39 characters, so a comparison with the bare
    // name would fail.
    EXPECT_EQ(sale().lines()[0].Nome, QStringLiteral("ARROZ 5KG").leftJustified(39));
    EXPECT_EQ(sale().lines()[0].SEMDESCONTO, money("20"));
    EXPECT_EQ(sale().lines()[0].UNIDADE, QStringLiteral("UN"));

    enter(*form, QStringLiteral("0789100000017"));
    expectLines(*form, {{"000123", "1", "20"}, {"000777", "1", "7,49"}}, "27,49");

    enter(*form, QStringLiteral("3*123"));
    expectLines(*form, {{"000123", "1", "20"}, {"000777", "1", "7,49"}, {"000123", "3", "20"}}, "87,49");

    enter(*form, QStringLiteral("/K1"));
    expectLines(*form,
                {{"000123", "1", "20"}, {"000777", "1", "7,49"}, {"000123", "3", "20"}, {"/K1", "1", "55,50"}},
                "142,99");
    // A kit line keeps its slash in the code, and has a zero SEMDESCONTO and no unit, unlike the
    // product line checked above.
    EXPECT_EQ(sale().lines()[3].SEMDESCONTO, Currency());
    EXPECT_EQ(sale().lines()[3].UNIDADE, QString());
    EXPECT_EQ(watcher.windowsSeen(), 0);
    // Three receipt lines per sale line, the last amount that of the kit.
    const QStringList receipt = child<QTextEdit>(form, "RichEdit2")->toPlainText().split(u'\n');
    // Four sale lines at three receipt lines each make 12, so the fourth sale line starts at index
    // 9 and its amount stands on index 10.
    ASSERT_EQ(receipt.size(), 12);
    EXPECT_TRUE(receipt[9].startsWith(QStringLiteral("004\tCESTA BASICA")));
    EXPECT_TRUE(receipt[10].trimmed().endsWith(QStringLiteral("55,50")));
}

// The label 2123456012347 reads as 2, the code 123456, the five digits 01234 and the EAN-13 check
// digit 7. Layout 2 takes the five digits as the price 12,34, and 12,34 / 13,99 gives the quantity
// 0,882. Layout 5 takes them as the weight 1,234, and 1,234 × 13,99 = 17,2637 gives 17,26. At a
// unit price of 10,00 both readings would end in 1,234 and 12,34.
TEST_F(ItemEntry, ScaleLabelsFollowTheCompanyLayout)
{
    // A unit price other than 10,00 tells a price label from a weight label.
    product(1, QStringLiteral("123456"), QStringLiteral("QUEIJO MUSSARELA"), "13,99");
    const struct {
        int layout;
        const char* quantity;
        const char* total;
    } cases[] = {{2, "0,882", "12,34"}, {5, "1,234", "17,26"}};
    for (const auto& c : cases) {
        // The layout is stored before the pass makes its screen, and a new screen starts with an
        // empty sale, so expectLines() finds one line in each pass.
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'S', CONFIGBALANCA = :L"),
                     {{QStringLiteral("L"), c.layout}});
        const auto form = create();
        // Added at once: the label carries the quantity.
        enter(*form, QStringLiteral("2123456012347"), false);
        expectLines(*form, {{"123456", c.quantity, "13,99"}}, c.total);
    }
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// 1,234 × 39,90 = 49,2366 is rounded to 49,24 before it enters the total. Two coffees stay below
// the promotion quantity of 3 and cost 2 × 10,00, making 69,24; three reach it and cost 3 × 8,00,
// making 93,24.
TEST_F(ItemEntry, AWeighedItemIsRoundedToCentsAndThePromotionStartsAtItsQuantity)
{
    product(1, QStringLiteral("000050"), QStringLiteral("CAFE 500G"), "10,00");
    main.execute(QStringLiteral("UPDATE PRODUTOS SET ATIVAPROM = 'S', VLRPROM = 8, QUANTPROM = 3 WHERE CODIGO = '000050'"));
    product(2, QStringLiteral("000060"), QStringLiteral("PICANHA KG"), "39,90");
    const auto form = create();

    // The keys are sent one by one instead of through enter(), which would confirm the quantity
    // before it could be changed.
    child<QLineEdit>(form, "Edit1")->clear();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("60"));
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    child<QLineEdit>(form, "Edit2")->clear();
    typeText(child<QLineEdit>(form, "Edit2"), QStringLiteral("1.234")); // a lone point is the decimal point
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1.234")) << "the key typed is kept";
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    expectLines(*form, {{"000060", "1,234", "39,90"}}, "49,24");

    enter(*form, QStringLiteral("2*50"));
    expectLines(*form, {{"000060", "1,234", "39,90"}, {"000050", "2", "10"}}, "69,24");
    enter(*form, QStringLiteral("3*50"));
    // 3 × 8,00 while the line keeps the table price.
    expectLines(*form, {{"000060", "1,234", "39,90"}, {"000050", "2", "10"}, {"000050", "3", "10"}}, "93,24");
}

// A return subtracts from the sale and needs the login of a user whose MASTER is 'S'; a right
// password alone is not enough, as the user CAIXA shows. The total goes from 10 × 5,00 = 50,00 to
// 40,00 after returning two at 5,00, and to 37,00 after an unregistered item at 3,00.
TEST_F(ItemEntry, AReturnNeedsAMasterSupervisor)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "5,00");
    main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (90, 'CHEFE', :H, 'S', 0)"),
                 {{QStringLiteral("H"), passwords::hash(QStringLiteral("1234"))}});
    main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (91, 'CAIXA', :H, 'N', 4095)"),
                 {{QStringLiteral("H"), passwords::hash(QStringLiteral("1111"))}});
    QString user, password;
    // The handler captures user and password by reference, so it types whatever they hold when the
    // login window opens. They have to be assigned before the code that opens it is entered.
    watcher.handle(QStringLiteral("FormAcessos"), [&](QWidget* w) {
        auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
        auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        QTest::keyClicks(nome, user);
        QTest::keyClicks(senha, password);
        QTest::keyClick(senha, Qt::Key_Return);
    });
    const auto form = create();
    enter(*form, QStringLiteral("10*123")); // 10 × 5,00
    ASSERT_EQ(sale().count(), 1);

    user = QStringLiteral("CAIXA");
    password = QStringLiteral("1111");
    enter(*form, QStringLiteral("DEV#123"), false);
    EXPECT_TRUE(watcher.messages().contains(shown(QStringLiteral("     Usuario não autorizado      "))));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return); // the unconfirmed return cannot be added either
    expectLines(*form, {{"000123", "10", "5"}}, "50,00");

    user = QStringLiteral("CHEFE");
    password = QStringLiteral("1234");
    enter(*form, QStringLiteral("2*DEV#123"), false);
    // The quantity before the asterisk is taken out of the code, and the number behind the DEV#
    // prefix is padded to six digits just as a plain code is.
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("DEV#000123"));
    // The price field shows the return's price as positive; the sign turns when the line is made,
    // where Valor is -5.
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("5,00"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    expectLines(*form, {{"000123", "10", "5"}, {"DEV#000123", "2", "-5"}}, "40,00");
    EXPECT_EQ(session.permissions, 0); // the supervisor's rights ended with the return

    // A confirmed return of a code that is no product is named and priced in the panel.
    watcher.setAnswer(QStringLiteral("SIM"));
    // The login handler still types CHEFE's name and password here, and SIM answers the question
    // about the missing product.
    enter(*form, QStringLiteral("DEV#555"), false);
    ASSERT_FALSE(child<QFrame>(form, "Panel11")->isHidden());
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("DEV#000555"));
    child<QLineEdit>(form, "Edit5")->setText(QStringLiteral("BRINDE"));
    // The price is typed as positive here too, and the finished line holds -3.
    child<QLineEdit>(form, "Edit6")->setText(QStringLiteral("3"));
    child<QPushButton>(form, "BtConfirma11")->click();
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    expectLines(*form, {{"000123", "10", "5"}, {"DEV#000123", "2", "-5"}, {"DEV#000555", "1", "-3"}}, "37,00");
}

// The balance of 000123 is 5 - 3 = 2. Three pieces are refused, two are accepted, and then one
// more is refused because the sale already takes 2 and 2 + 1 exceeds the balance.
TEST_F(ItemEntry, StockIsCheckedAgainstTheBalanceAndWhatTheSaleAlreadyTakes)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000124"), QStringLiteral("ARROZ 1KG"), "5,00");
    stock(QStringLiteral("000123"), "5", "0");
    stock(QStringLiteral("000123"), "0", "3");
    stock(QStringLiteral("000124"), "100", "0"); // another product's rows do not count
    setStockCheck(QStringLiteral("S"));
    const QString noStock = shown(QStringLiteral("| .....      Estoque insuficiente     ...... |"));
    const auto form = create();

    enter(*form, QStringLiteral("3*123"));
    EXPECT_EQ(watcher.messages(), QStringList{noStock});
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("000123")); // the fields keep their values
    EXPECT_TRUE(sale().isEmpty());

    enter(*form, QStringLiteral("2*123"));
    expectLines(*form, {{"000123", "2", "20"}}, "40,00");
    enter(*form, QStringLiteral("123"));
    EXPECT_EQ(watcher.messages(), (QStringList{noStock, noStock}));
    expectLines(*form, {{"000123", "2", "20"}}, "40,00");

    // The screen is already open, so the changed flag has to take effect on the next entry: nine
    // pieces pass with nothing left in stock, and 11 × 20,00 gives 220,00.
    setStockCheck(QStringLiteral("N"));
    enter(*form, QStringLiteral("9*123"));
    expectLines(*form, {{"000123", "2", "20"}, {"000123", "9", "20"}}, "220,00");
}

// The code cases fail before a product is found. The quantity cases then work on one resolved
// code, 123, which keeps waiting in its field after a refusal, so the second bad quantity needs no
// new code.
TEST_F(ItemEntry, MalformedCodesAndQuantitiesAreRefusedWithTheirMessage)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    const auto form = create();
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"abc*123", "Quantidade inválida: abc"},
        {"12345678901234567", "Código com mais de 16 caracteres."}, // longer than a barcode
        {"\\x", "Número da ordem de serviço inválido: x"},
    };
    // Messages pile up over the passes, so each pass looks at the last one. The quantity is left
    // unconfirmed because the refused code may still stand in the field, and a further Enter could
    // raise another message.
    for (const auto& c : cases) {
        enter(*form, QString::fromUtf8(c.code), false);
        ASSERT_FALSE(watcher.messages().isEmpty()) << c.code;
        EXPECT_EQ(watcher.messages().last(), shown(QString::fromUtf8(c.message)));
    }
    enter(*form, QStringLiteral("123"), false);
    child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("100000"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    EXPECT_EQ(watcher.messages().last(), shown(QStringLiteral("   erro na quantiidade    -->100000")));
    // Zero is refused like a missing quantity, and the field is emptied.
    child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("0,0"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    // The window breaks the text at its CR.
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Obrigatorio ")));
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("    informar a quantidade      ")));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QString());
    EXPECT_TRUE(sale().isEmpty());
}

// The search finds the text anywhere in a name, so "ROZ" lists both kinds of rice, sorted by name:
// ARROZ 1KG comes first although its code is the higher one. The first Enter moves into the list,
// the second picks the row and puts its code in the field without adding a line.
TEST_F(ItemEntry, TheNameSearchListPicksACode)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000124"), QStringLiteral("ARROZ 1KG"), "5,00");
    product(3, QStringLiteral("000200"), QStringLiteral("100% ALGODAO"), "9,00");
    const auto form = create();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("ROZ"));
    ASSERT_EQ(child<QListWidget>(form, "DBGrid4")->count(), 2);
    EXPECT_TRUE(child<QListWidget>(form, "DBGrid4")->item(0)->text().contains(QStringLiteral("ARROZ 1KG")));
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return); // to the list, nothing resolved
    QTest::keyClick(child<QListWidget>(form, "DBGrid4"), Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("000124"));
    EXPECT_EQ(child<QListWidget>(form, "DBGrid4")->count(), 0);
    child<QLineEdit>(form, "Edit1")->clear();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("0% A")); // "%" typed is a letter, not a wildcard
    EXPECT_EQ(child<QListWidget>(form, "DBGrid4")->count(), 1);
    EXPECT_TRUE(sale().isEmpty());
}

TEST_F(ItemEntry, AGridProductAsksForItsSizeAndColourAndTheLineKeepsThem)
{
    product(1, QStringLiteral("000500"), QStringLiteral("CAMISA POLO"), "59,90", QStringLiteral("7891234500001"));
    // In both texts the leading number is one more than the names that follow it. The names are
    // counted from 1: column 2 is M and column 3 is G, row 1 is AZUL and row 2 is PRETO.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET GRADE = 'S', GRADECOL = :C, GRADEROW = :R WHERE CODIGO = '000500'"),
                 {{QStringLiteral("C"), QStringLiteral("4@P@M@G@\r\n")},
                  {QStringLiteral("R"), QStringLiteral("3@AZUL@PRETO@\r\n")}});
    stock(QStringLiteral("000500"), "10", "0");
    // The cell double-clicked in the grid dialog; none closes it by its close box.
    std::optional<std::pair<int, int>> cell;
    watcher.handle(QStringLiteral("FormGradeVen"), [&](QWidget* w) {
        if (!cell) {
            w->close();
            return;
        }
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport and
        // not to the table widget.
        const QRect r = grid->visualItemRect(grid->item(cell->second, cell->first));
        // The click comes first because an item view reports a double click only on the item that
        // was pressed before it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    });
    const auto form = create();

    // Size and colour are appended to the name and their positions kept in the line: column 2 and
    // row 2 give "CAMISA POLO M PRETO". Closing the dialog without a choice still sells the
    // product, under its plain name and with both positions 0.
    const struct {
        const char* typed;
        std::optional<std::pair<int, int>> cell;
        const char* codigo;
        const char* nome;
        int gcol, grow;
    } cases[] = {
        {"500", std::pair{2, 2}, "000500", "CAMISA POLO M PRETO", 2, 2},
        {"7891234500001", std::pair{3, 1}, "000500", "CAMISA POLO G AZUL", 3, 1},
        {"2*500", std::nullopt, "000500", "CAMISA POLO", 0, 0},
    };
    for (const auto& c : cases) {
        // The watcher's count grows over the whole test, so each pass compares it with the value
        // it had before.
        const int seen = watcher.windowsSeen();
        // The dialog opens inside enter(), and the handler reads this variable by reference, so
        // the choice has to be set first.
        cell = c.cell;
        enter(*form, QString::fromUtf8(c.typed));
        EXPECT_EQ(watcher.windowsSeen(), seen + 1) << c.typed; // the grid dialog, nothing else
        ASSERT_FALSE(sale().isEmpty()) << c.typed;
        const PedidoLine& l = sale().lines().back();
        EXPECT_EQ(l.Codigo, QString::fromUtf8(c.codigo)) << c.typed;
        EXPECT_EQ(l.Nome, QString::fromUtf8(c.nome).leftJustified(39)) << c.typed;
        EXPECT_EQ(l.GCOL, c.gcol) << c.typed;
        EXPECT_EQ(l.GROW, c.grow) << c.typed;
    }
    EXPECT_EQ(sale().count(), 3);
}

// Follows the panel for an unregistered product from the question to the sale line. NÃO leaves the
// panel hidden; SIM opens it, and Enter leads from name to price to the confirm button. The price
// field accepts any keys, and only confirming judges them, so "abc" is refused there with the
// panel still up.
TEST_F(ItemEntry, ACodeThatIsNoProductCanBeSoldUnderATypedNameAndPrice)
{
    const auto form = create();
    const QString question = shown(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"));

    watcher.setAnswer(QStringLiteral("NÃO"));
    enter(*form, QStringLiteral("999"), false);
    EXPECT_EQ(watcher.messages(), QStringList{question});
    // isHidden() reads the panel's own state. isVisible() would be false for every child of a
    // screen that has not been shown, whether the panel was open or not.
    EXPECT_TRUE(child<QFrame>(form, "Panel11")->isHidden());

    watcher.setAnswer(QStringLiteral("SIM"));
    enter(*form, QStringLiteral("999"), false);
    ASSERT_FALSE(child<QFrame>(form, "Panel11")->isHidden());
    // focusWidget() asked of the screen names the child that would have the focus, so the order of
    // the fields can be checked without an active window.
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit5"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit5")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(form, "Edit6")->text(), QStringLiteral("0"));

    typeText(child<QLineEdit>(form, "Edit5"), QStringLiteral("PARAFUSO 3MM"));
    QTest::keyClick(child<QLineEdit>(form, "Edit5"), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit6"));
    child<QLineEdit>(form, "Edit6")->clear();
    typeText(child<QLineEdit>(form, "Edit6"), QStringLiteral("abc"));
    QTest::keyClick(child<QLineEdit>(form, "Edit6"), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), child<QPushButton>(form, "BtConfirma11"));
    QTest::keyClick(child<QPushButton>(form, "BtConfirma11"), Qt::Key_Return);
    EXPECT_EQ(watcher.messages().last(), shown(QStringLiteral("Valor do produto inválido: abc")));
    EXPECT_FALSE(child<QFrame>(form, "Panel11")->isHidden()); // the price is asked again

    child<QLineEdit>(form, "Edit6")->clear();
    // A price with thousands points, kept as typed and read whole.
    typeText(child<QLineEdit>(form, "Edit6"), QStringLiteral("1.234,56"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit6")->text(), QStringLiteral("1.234,56"));
    // Confirming the panel fills the price field but adds no line. The quantity is not confirmed
    // here, so entering 999 again replaces this pending item, and the sale ends with one line at
    // 2,50 and none at 1234,56.
    child<QPushButton>(form, "BtConfirma11")->click();
    EXPECT_TRUE(child<QFrame>(form, "Panel11")->isHidden());
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("1234,56"));
    // The code again, this time at a price with a lone point.
    enter(*form, QStringLiteral("999"), false);
    typeText(child<QLineEdit>(form, "Edit5"), QStringLiteral("PARAFUSO 3MM"));
    child<QLineEdit>(form, "Edit6")->clear();
    // With no comma, a lone point is the decimal point, so this is 2,50. In "1.234,56" the comma
    // is the decimal sign and the point only groups thousands.
    typeText(child<QLineEdit>(form, "Edit6"), QStringLiteral("2.5"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit6")->text(), QStringLiteral("2.5"));
    child<QPushButton>(form, "BtConfirma11")->click();
    EXPECT_TRUE(child<QFrame>(form, "Panel11")->isHidden());
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), QStringLiteral("PARAFUSO 3MM"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("2,50"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("000999"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    expectLines(*form, {{"000999", "1", "2,5"}}, "2,50");
    EXPECT_EQ(sale().lines()[0].Nome, QStringLiteral("PARAFUSO 3MM").leftJustified(39));

    // Nothing typed as the name: the receipt still names the line.
    enter(*form, QStringLiteral("4*998"), false);
    child<QLineEdit>(form, "Edit6")->setText(QStringLiteral("1,25"));
    child<QPushButton>(form, "BtConfirma11")->click();
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    // 2,50 + 4 × 1,25 = 7,50. The quantity typed before the asterisk survives the detour through
    // the panel.
    expectLines(*form, {{"000999", "1", "2,5"}, {"000998", "4", "1,25"}}, "7,50");
    EXPECT_EQ(sale().lines()[1].Nome, QStringLiteral("PRODUTO NAO CADASTRADO").leftJustified(39));
}

// The unregistered product's name keeps every key; one longer than a sale
// line's name is refused on "Confirmar" naming the field, the panel still up.
TEST_F(ItemEntry, AnUnregisteredNameTooLongIsKeptAndRefusedNamingTheField)
{
    const auto form = create();
    watcher.setAnswer(QStringLiteral("SIM"));
    enter(*form, QStringLiteral("999"), false);
    ASSERT_FALSE(child<QFrame>(form, "Panel11")->isHidden());
    auto* name = child<QLineEdit>(form, "Edit5");
    const QString tooLong = QStringLiteral("PARAFUSO SEXTAVADO INOX 3MM X 40MM CX100"); // 40 characters
    typeText(name, tooLong);
    QTest::keyClick(name, Qt::Key_Return);
    // The price is valid, so the refusal can only come from the name.
    child<QLineEdit>(form, "Edit6")->setText(QStringLiteral("2,50"));
    QTest::keyClick(child<QPushButton>(form, "BtConfirma11"), Qt::Key_Return);
    EXPECT_EQ(watcher.messages().last(),
              shown(QStringLiteral("O campo Produto não Cadastrado aceita no máximo 39 caracteres.")));
    EXPECT_FALSE(child<QFrame>(form, "Panel11")->isHidden());
    EXPECT_EQ(form->focusWidget(), name);
    EXPECT_EQ(name->text(), tooLong);

    // Selecting the text makes the first key replace it; otherwise the new name would be added to
    // the old one.
    name->selectAll();
    typeText(name, tooLong.left(39));
    child<QPushButton>(form, "BtConfirma11")->click();
    EXPECT_TRUE(child<QFrame>(form, "Panel11")->isHidden());
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(sale().count(), 1);
    // At 39 characters the name fills the line's field exactly, so the comparison needs no
    // padding.
    EXPECT_EQ(sale().lines()[0].Nome, tooLong.left(39));
}

// Leaving the code field resolves it as Enter does; the focus event is sent
// straight to the field, and its handler runs once the focus has settled.
void leaveCodeField(TFormFatura& form)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(child<QLineEdit>(form, "Edit1"), &out);
    // The handler is deferred, and without a turn of the event loop the caller's checks would run
    // before it.
    QCoreApplication::processEvents();
}

// Leaving the field pads the code, names and prices the product, and stops there. Two cases have
// to pass without a window: an offered name list, which keeps the typed text and its rows, and an
// empty field at a closed register.
TEST_F(ItemEntry, LeavingTheCodeFieldResolvesTheCode)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000124"), QStringLiteral("ARROZ 1KG"), "5,00");
    const auto form = create();

    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("123"));
    leaveCodeField(*form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("000123"));
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), QStringLiteral("ARROZ 5KG "));
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("20,00"));
    EXPECT_TRUE(sale().isEmpty()); // the line waits for the quantity

    // While the name list is offered the code is not finished.
    child<QLineEdit>(form, "Edit1")->clear();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("ROZ"));
    ASSERT_EQ(child<QListWidget>(form, "DBGrid4")->count(), 2);
    leaveCodeField(*form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("ROZ"));
    EXPECT_EQ(child<QListWidget>(form, "DBGrid4")->count(), 2);
    EXPECT_EQ(watcher.windowsSeen(), 0);

    // A closed register refuses a code, not an empty field passed through.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    // From here on sale() reads this second screen, while the first one stays alive until the test
    // ends.
    const auto closed = create();
    leaveCodeField(*closed);
    EXPECT_EQ(watcher.windowsSeen(), 0);
    typeText(child<QLineEdit>(closed, "Edit1"), QStringLiteral("123"));
    leaveCodeField(*closed);
    EXPECT_EQ(watcher.messages(),
              QStringList{shown(QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"))});
}

// The screen is shown and active here, so Enter moves the real focus and Qt sends a focus-out of
// its own, which the tests on a screen not shown have to imitate.
TEST_F(ItemEntry, EnterOnAShownScreenResolvesTheCodeOnce)
{
    watcher.setAnswer(QStringLiteral("NÃO"));
    const auto form = create();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    child<QLineEdit>(form, "Edit1")->setFocus();
    typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("999"));
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    // Gives a second, deferred question time to appear; without the wait the check could pass
    // before it came.
    QTest::qWait(50);
    // The focus move and Enter both count as leaving the field; the question comes once.
    EXPECT_EQ(watcher.messages(),
              QStringList{shown(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"))});
}

// Holds the statement a name search asks while the names are not held, text by
// text, and keeps the names from being held until the test ends. The hooks
// share its state, so a thread still inside one outlives the test's object.
class HeldStatements {
public:
    // Drops the names already held and then sets both hooks. The background read is blocked until
    // the end, so searches have to go through the statement; a statement waits only while its own
    // text is held.
    HeldStatements()
    {
        productnames::forgetAll();
        productnames::setBeforeBackgroundRead([s = m_state] {
            std::unique_lock lock(s->mutex);
            s->opened.wait(lock, [&] { return s->ending; });
        });
        productnames::setBeforeStatementSearch([s = m_state](const QString& text) {
            std::unique_lock lock(s->mutex);
            // The text is noted before the wait, so a test can see that a statement has started
            // while it is still being held.
            s->asked << text;
            s->opened.wait(lock, [&] { return s->ending || !s->closed.contains(text); });
            // Checked after the wait, so a text that is both held and failing throws only once it
            // is released.
            if (s->failing.contains(text))
                throw fb::Error(QStringLiteral("conexão perdida"));
        });
    }
    // Takes the hooks away and then sets the ending flag, which wakes the blocked background read
    // and any statement still held. Without the flag those threads would wait forever.
    ~HeldStatements()
    {
        productnames::setBeforeBackgroundRead({});
        productnames::setBeforeStatementSearch({});
        change([](State& s) { s.ending = true; });
        productnames::forgetAll();
    }
    // Has to be called before the text is typed; a statement that has already passed the hook is
    // not stopped.
    void hold(const QString& text)
    {
        change([&](State& s) { s.closed << text; });
    }
    void release(const QString& text)
    {
        change([&](State& s) { s.closed.removeAll(text); });
    }
    // The text stays failing until the test ends; nothing takes it off the list.
    void fail(const QString& text)
    {
        change([&](State& s) { s.failing << text; });
    }
    // Returns a copy made under the lock, since search threads may append to the list at the same
    // time.
    QStringList asked() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->asked;
    }
    // Polls with the event loop running instead of waiting on the condition variable, which would
    // block the screen's thread and with it the events that start a search. It looks at all texts
    // asked so far, so one asked earlier returns true at once.
    bool waitAsked(const QString& text) const
    {
        return QTest::qWaitFor([&] { return asked().contains(text); }, 30000);
    }

private:
    // Shared by the test's thread and the search threads; the lists and the flag are touched only
    // with the mutex held. The ending flag is set once and never taken back.
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        QStringList closed, failing, asked;
        bool ending = false;
    };
    // Changes the state under the lock and wakes every waiter after letting the lock go. The
    // waiters wait for different things, the end or the release of their own text, so waking just
    // one could pick a thread that has to go on waiting.
    template <typename F>
    void change(F&& f)
    {
        {
            const std::lock_guard lock(m_state->mutex);
            f(*m_state);
        }
        m_state->opened.notify_all();
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

QStringList listed(TFormFatura& form)
{
    QStringList out;
    auto* list = child<QListWidget>(&form, "DBGrid4");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// While the names are not held, a name typed on the billing screen is searched
// by the statement on a thread of its own: the keys typed meanwhile reach the
// field at once, the answer to a text typed over is dropped, and the list shown
// is the statement's answer for the last text, in its order.
TEST_F(ItemEntry, ANameSearchBeforeTheNamesAreHeldLeavesTheScreenAnsweringKeys)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000124"), QStringLiteral("ARROZ 1KG"), "5,00");
    // ARRUDA matches "ARR" but not "ARROZ", so it would betray a list filled from the dropped
    // answer.
    product(3, QStringLiteral("000125"), QStringLiteral("ARRUDA"), "1,00");
    // Has the same name as 000124, so their order in the list is decided by the code.
    product(4, QStringLiteral("000126"), QStringLiteral("ARROZ 1KG"), "5,10");
    const auto form = create();
    // Declared after the screen and so destroyed before it: held threads are let go before the
    // screen is taken down.
    HeldStatements statements;
    statements.hold(QStringLiteral("ARR"));
    statements.hold(QStringLiteral("ARROZ"));
    auto* edit1 = child<QLineEdit>(form, "Edit1");

    typeText(edit1, QStringLiteral("ARR"));
    // Makes sure the statement for "ARR" is really running before more keys come; otherwise "ARR"
    // itself might be replaced before it started.
    ASSERT_TRUE(statements.waitAsked(QStringLiteral("ARR")));
    typeText(edit1, QStringLiteral("OZ")); // while the statement of "ARR" runs
    EXPECT_EQ(edit1->text(), QStringLiteral("ARROZ"));
    EXPECT_TRUE(form->nameSearchPending());

    statements.release(QStringLiteral("ARR"));
    // "ARRO" was replaced by "ARROZ" before it started.
    ASSERT_TRUE(statements.waitAsked(QStringLiteral("ARROZ")));
    QCoreApplication::processEvents(); // the answer for "ARR" arrives, and is dropped
    EXPECT_TRUE(listed(*form).isEmpty());
    EXPECT_TRUE(form->nameSearchPending());

    statements.release(QStringLiteral("ARROZ"));
    waitForNames(*form);
    // "ARRO" is missing: while one statement runs, only the latest text typed is kept for the
    // next.
    EXPECT_EQ(statements.asked(), (QStringList{QStringLiteral("ARR"), QStringLiteral("ARROZ")}));
    // Builds the rows from a direct query, each a code padded to 16 characters and then the name.
    // The order is 000124 and 000126, both ARROZ 1KG, then 000123.
    QStringList expected;
    for (const fb::Row& r : main.query(QStringLiteral("SELECT FIRST 100 CODIGO, NOME FROM PRODUTOS WHERE NOME LIKE "
                                                      "'%ARROZ%' ORDER BY NOME, CODIGO")))
        expected << r.at(0).toString().trimmed().leftJustified(16) + r.at(1).toString();
    EXPECT_EQ(listed(*form), expected);
    // Two empty lists would also be equal, so the number of rows is checked as well.
    ASSERT_EQ(expected.size(), 3);
    EXPECT_TRUE(form->searchListShown());
    EXPECT_FALSE(productnames::ready(main.database())); // answered by the statement, not by names held
    EXPECT_TRUE(sale().isEmpty());
}

// Enter on a name whose list is still coming does what it does on the list
// once it has come: into the list when it holds products, else the code is
// resolved (here: no such product). A failed search shows no list and no
// message, as a failed search on the screen's thread did.
TEST_F(ItemEntry, EnterOnANameStillSearchedWaitsForItsList)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00");
    product(2, QStringLiteral("000124"), QStringLiteral("ARROZ 1KG"), "5,00");
    const auto form = create();
    HeldStatements statements;
    auto* edit1 = child<QLineEdit>(form, "Edit1");
    const QString question = shown(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"));
    watcher.setAnswer(QStringLiteral("NÃO"));

    statements.hold(QStringLiteral("ROZ"));
    typeText(edit1, QStringLiteral("ROZ"));
    // This Enter is remembered. When the list arrives with products it moves into the list, so the
    // next Enter, sent to the list, picks its first row, 000124.
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(watcher.windowsSeen(), 0); // nothing resolved while the list is coming
    statements.release(QStringLiteral("ROZ"));
    waitForNames(*form);
    EXPECT_TRUE(form->searchListShown());
    QTest::keyClick(child<QListWidget>(form, "DBGrid4"), Qt::Key_Return);
    EXPECT_EQ(edit1->text(), QStringLiteral("000124"));
    EXPECT_EQ(watcher.windowsSeen(), 0);

    edit1->clear();
    statements.hold(QStringLiteral("XYZW"));
    typeText(edit1, QStringLiteral("XYZW"));
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(watcher.windowsSeen(), 0);
    statements.release(QStringLiteral("XYZW"));
    waitForNames(*form);
    // No name contains "XYZW", so the remembered Enter resolves the text as a code and the
    // question is asked, once.
    EXPECT_EQ(watcher.messages(), QStringList{question});

    edit1->clear();
    statements.fail(QStringLiteral("FEIJ"));
    typeText(edit1, QStringLiteral("FEIJ"));
    // A failed search also ends the pending state; otherwise this wait would run into its time
    // limit.
    waitForNames(*form);
    EXPECT_FALSE(form->searchListShown());
    EXPECT_EQ(watcher.messages(), QStringList{question}); // no message for the failure
    // Setting the text starts a search just as typing does, and the earlier failure does not stop
    // it.
    edit1->setText(QStringLiteral("ARROZ")); // the next search works
    waitForNames(*form);
    EXPECT_EQ(listed(*form).size(), 2);
    EXPECT_TRUE(sale().isEmpty());
}

} // namespace

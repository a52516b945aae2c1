/*
 * Drives the quote window TFormOrcamento as a user would, finding its widgets by object name,
 * typing and clicking in them, then comparing three things: what the widgets show, what messages
 * the watcher recorded, and what the database holds. A quote's header is read from ORCAPED and its
 * lines from ORCAITEM, both by the id that quote() gives. Most line tests go through Edit1 for the
 * code, Edit2 for the quantity and Edit3 for the price, with BitBtn2 confirming the line. Keys go
 * to whatever has the focus, so the window must be active and the right field focused before
 * typing.
 */
#include "orders/UnitOrcamento.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"

#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// GoogleTest builds a new fixture object for each test, so the rows the constructor inserts are in
// place before a test body opens its window.
class OrcamentoTest : public StoreTest {
protected:
    OrcamentoTest()
    {
        // The three prices serve different checks: 10,00 gives easy sums, 40,00 a kilo turns 1,250
        // kg into 50,00, and 0,00 stands for a product without a price, which a scale label must
        // not sell.
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("CAMISA"), .price = money("10,00")});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("QUEIJO"), .price = money("40,00")});
        product({.id = 3, .code = QStringLiteral("000003"), .name = QStringLiteral("BRINDE"), .price = money("0,00")});
        // Code 7 differs from customer 1, which a quote gets when nobody types a customer, so a
        // stored 7 proves that the typed code was taken.
        customer({.id = 7, .code = 7, .name = QStringLiteral("MARIA")});
        // One payment form per code: the store's own 01 makes way for the test's.
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD = 1"));
        paymentForm({.id = 1, .code = 1, .name = QStringLiteral("DINHEIRO")});
        // The window's payment list joins code and name, so this row is looked for there as
        // "03-CARTAO".
        paymentForm({.id = 3, .code = 3, .name = QStringLiteral("CARTAO")});
        // Weight labels: code in characters 2 to 6, grams in 8 to 12.
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'S', CONFIGBALANCA = 4"));
    }

    // The date is fixed because the instalment dates are counted from it. The caller owns the
    // window, and as a local of the test it is destroyed while the fixture still exists.
    std::unique_ptr<TFormOrcamento> open()
    {
        auto form = std::make_unique<TFormOrcamento>(OrcamentoInput{QDate(2026, 3, 10)}, context);
        // Comes before show(), so that the watcher already knows the window when it appears.
        watcher.ignore(form.get());
        form->show();
        // QApplication::focusWidget() answers null unless a window of the application is active,
        // and enter() depends on it.
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Types into the field that has the focus, then presses Enter there.
    static void enter(const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        // A fatal assertion returns from this helper only. The calling test goes on with the
        // failure recorded, so later checks may fail as a consequence.
        ASSERT_NE(w, nullptr);
        if (!text.isEmpty())
            typeText(w, text);
        // The focus is asked for again, so that Enter goes to the widget that has it once the
        // typing is done.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // A message as the watcher records it: the title, then the text.
    static QStringList told(const QString& message) { return {QStringLiteral("ATENÇÃO\n") + message}; }

    // Reads the stored rows rather than the grid. The order by ID is what lets the tests address a
    // line by its position.
    std::vector<fb::Row> lines(std::int64_t id)
    {
        return main.query(QStringLiteral("SELECT CODIGO, NOME, QUANTIDADE, VALOR, GRADE FROM ORCAITEM WHERE ORCA = :ID "
                                         "ORDER BY ID"),
                          {{QStringLiteral("ID"), id}});
    }

    // The quote's row must exist, since the result is dereferenced without a check.
    fb::Row header(std::int64_t id)
    {
        return *main.queryFirst(QStringLiteral("SELECT * FROM ORCAPED WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    }
};

// Follows the keyboard path: Enter on the code pads it and moves to the quantity, Enter there
// moves to the price filled in from the product, and Enter on the price stores the line and
// returns to the code. A weight label is stored by its own Enter, with no stop at quantity or
// price.
TEST_F(OrcamentoTest, KeysTakeALineByCodeAndAWeightLabelWithoutAFurtherKey)
{
    auto form = open();
    auto* code = child<QLineEdit>(form.get(), "Edit1");
    code->setFocus();
    enter(QStringLiteral("1"));
    EXPECT_EQ(code->text(), QStringLiteral("000001"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label18")->text(), QStringLiteral("CAMISA"));
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form.get(), "Edit2"));
    // Emptied so that the quantity is exactly 3, whatever the field held on arrival.
    child<QLineEdit>(form.get(), "Edit2")->clear();
    enter(QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "Edit3")->text(), QStringLiteral("10,00"));
    enter(QString()); // the price confirms the line

    EXPECT_EQ(focusedWidget(), code);
    // Characters 2 to 6 are 00002, the product, and 8 to 12 are 01250, the grams.
    enter(QStringLiteral("2000020012505")); // 1,250 kg of product 2
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();

    const auto rows = lines(form->quote());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][QStringLiteral("CODIGO")].toString(), QStringLiteral("000001"));
    EXPECT_EQ(rows[0][QStringLiteral("QUANTIDADE")].toCurrency(), money("3"));
    EXPECT_EQ(rows[1][QStringLiteral("CODIGO")].toString(), QStringLiteral("000002"));
    EXPECT_EQ(rows[1][QStringLiteral("QUANTIDADE")].toCurrency(), money("1,25"));
    EXPECT_EQ(rows[1][QStringLiteral("VALOR")].toCurrency(), money("40,00"));
    // 3 x 10,00 plus 1,25 x 40,00 is 30,00 + 50,00.
    EXPECT_EQ(header(form->quote())[QStringLiteral("VALOR")].toCurrency(), money("80,00"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label19")->text(), QStringLiteral("       80,00"));
    EXPECT_EQ(child<QTableView>(form.get(), "DBGrid1")->model()->rowCount(), 2);
}

// An empty code and one of blanks alone count as the same mistake, distinct from a code that
// matches no product. The codes are set directly, without keys, so the check exercised is the
// button's own.
TEST_F(OrcamentoTest, ConfirmarRefusesAnEmptyCodeAsNotFilledInAndACodeThatIsNoProductAsNotFound)
{
    auto form = open();
    struct Case {
        QString code;
        QString message;
    } cases[] = {{QString(), QStringLiteral("|       Erro no Preenchimento       |")},
                 {QStringLiteral("   "), QStringLiteral("|       Erro no Preenchimento       |")},
                 {QStringLiteral("NAOEXISTE"), QStringLiteral("       Produto não Localizado        ")}};
    for (const Case& c : cases) {
        // The window and the watcher serve all the cases, so the earlier message has to go before
        // the next comparison.
        watcher.clear();
        child<QLineEdit>(form.get(), "Edit1")->setText(c.code);
        // A valid price leaves the code as the one thing to refuse.
        child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("5,00"));
        child<QPushButton>(form.get(), "BitBtn2")->click();
        EXPECT_EQ(watcher.messages(), told(c.message)) << c.code.toStdString();
    }
    EXPECT_TRUE(lines(form->quote()).empty());
}

// Tab leaves the product field whatever it holds (Enter would open the product
// search); "Confirmar" refuses the unknown code and nothing is stored.
TEST_F(OrcamentoTest, TabLeavesTheProductFieldHoldingAnUnknownCodeAndConfirmarRefusesIt)
{
    auto form = open();
    auto* code = child<QLineEdit>(form.get(), "Edit1");
    code->setFocus();
    typeText(code, QStringLiteral("ABC"));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form.get(), "Edit2"));
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(code->text(), QStringLiteral("ABC"));
    // The test has typed no price, and the refusal is still about the code.
    child<QPushButton>(form.get(), "BitBtn2")->click();
    EXPECT_EQ(watcher.messages(), told(QStringLiteral("       Produto não Localizado        ")));
    EXPECT_TRUE(lines(form->quote()).empty());
}

// A label's line takes table A's price: a product without one is refused
// whatever the label gives, a weight as well as an amount, and no 0,00 line is
// stored. The layout is read with each label, so one changed on another seat
// after the window opened counts from the next label.
TEST_F(OrcamentoTest, AScaleLabelOfAProductWithoutAPriceIsRefusedWhateverItsLayout)
{
    auto form = open(); // opened while the store's labels are weight labels (4)
    // The product's digit sits at a different place in the two layouts: 3 is character 7 under
    // layout 2 and character 6 under layout 4. Both labels therefore name product 3, and both must
    // fail on its missing price rather than on an unknown code.
    const struct {
        int layout;
        const char* label; // product 3's
    } cases[] = {{2, "2000003012505"}, {4, "2000030012505"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Changed in the database behind the open window, as another seat would do it.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = :L"), {{QStringLiteral("L"), c.layout}});
        watcher.clear();
        child<QLineEdit>(form.get(), "Edit1")->setFocus();
        enter(QString::fromLatin1(c.label));
        EXPECT_EQ(watcher.messages(), told(QStringLiteral(" Cadastro de produto faltando informar o valor   ")));
        // The window's own focusWidget() names its focused child even while the window is not the
        // active one, as may be the case after a message.
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form.get(), "Edit1"));
        // Makes the window active again, or the next round's enter() could find no focus widget.
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(lines(form->quote()).empty());
    }
}

// The same digits mean 1,250 kg under layout 4 and 12,50 in money under layout 1. The layout
// changes after the window opens, so a value remembered from opening would store 1,250 instead of
// the quantity worked out from the amount.
TEST_F(OrcamentoTest, TheLabelLayoutIsTheStoresAsItIsWhenTheLabelIsRead)
{
    auto form = open(); // weight labels (4): "2000020012505" would be 1,250 kg
    main.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = 1")); // now amount labels, in cents
    child<QLineEdit>(form.get(), "Edit1")->setFocus();
    enter(QStringLiteral("2000020012505"));
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
    const auto rows = lines(form->quote());
    ASSERT_EQ(rows.size(), 1u);
    // 12,50 / 40,00 is 0,3125, rounded to three decimals.
    EXPECT_EQ(rows[0][QStringLiteral("QUANTIDADE")].toCurrency(), money("0,313")); // 12,50 of 40,00 a kg, not 1,250 kg
}

// A label scanned while the focus is in "Valor", or any price no store asks
// for one unit, is refused naming the field, the focus left there and nothing
// stored; the bound itself is a price. A price that is no number, or below
// zero, is refused too, the line's code and quantity kept for the price typed again.
TEST_F(OrcamentoTest, APriceBeyondTheColumnOrTheStoresBoundIsRefusedNamingValor)
{
    auto form = open();
    auto* price = child<QLineEdit>(form.get(), "Edit3");
    // The accepted price has to stay last: the refused cases expect a quote without lines, and
    // they share one window and one quote. 1000000,01 and 1000000,00 lie one cent apart on either
    // side of the bound, while the fifteen-digit number gets the message about the column instead.
    const struct {
        const char* typed;
        const char* refusal; // nothing: stored
    } cases[] = {
        {"2000800005009", "O valor de Valor passa de 1.000.000,00 por unidade"},
        {"1000000,01", "O valor de Valor passa de 1.000.000,00 por unidade"},
        {"123456789012345", "O valor de Valor é grande demais para o cadastro."},
        {"1,2,3", "Erro no Preenchimento"},
        {"-5,00", "Erro no Preenchimento"},
        {"1000000,00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        // A refused price leaves 000001 in the code field, so it is emptied for the typed 1 to be
        // the whole code.
        child<QLineEdit>(form.get(), "Edit1")->clear();
        child<QLineEdit>(form.get(), "Edit1")->setFocus();
        enter(QStringLiteral("1"));
        enter(QString()); // the quantity, 1
        ASSERT_EQ(focusedWidget(), price);
        // The price field arrives filled from the product, and the selection makes the typed text
        // replace that price instead of joining it.
        price->selectAll();
        enter(QString::fromLatin1(c.typed));
        const auto rows = lines(form->quote());
        if (c.refusal) {
            ASSERT_EQ(watcher.messages().size(), 1);
            // The refusals carry accented letters and are read as UTF-8. Looking for a part of the
            // message leaves out its title and any padding.
            EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.refusal)))
                << watcher.messages().first().toStdString();
            EXPECT_EQ(form->focusWidget(), price);
            EXPECT_EQ(price->text(), QString::fromLatin1(c.typed)) << "kept as typed";
            EXPECT_EQ(price->selectedText(), price->text()) << "for the price typed again";
            EXPECT_EQ(child<QLineEdit>(form.get(), "Edit1")->text(), QStringLiteral("000001"));
            EXPECT_EQ(child<QLineEdit>(form.get(), "Edit2")->text(), QStringLiteral("1"));
            // Restores activation for the next round's keys.
            QApplication::setActiveWindow(form.get());
            EXPECT_TRUE(rows.empty());
        } else {
            EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0][QStringLiteral("VALOR")].toCurrency(), money("1000000,00"));
        }
    }
}

// "Desconto", "Intervalo", the customer code and the notes keep every key
// typed; what is no whole number of their range, or too long, is refused
// naming the field when the quote would be stored.
TEST_F(OrcamentoTest, DiscountAndIntervalKeepWhatIsTypedAndRefuseItNamingTheField)
{
    // The typed values cover text that is no number, numbers just or well outside the range, and a
    // note of 81 characters: thirteen times "PRAZO " is 78, and ABC makes one more than the 80
    // allowed.
    const struct {
        const char* field;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"Edit7", "abc", "O valor de Desconto não é um número válido."},
        {"Edit7", "150", "O valor de Desconto deve ser um número inteiro de 0 a 100."},
        {"Edit7", "-5", "O valor de Desconto deve ser um número inteiro de 0 a 100."},
        {"Edit9", "abc", "O valor de Intervalo não é um número válido."},
        {"Edit9", "0", "O valor de Intervalo deve ser um número inteiro de 1 a 999."},
        {"Edit5", "7A", "O valor de Cliente não é um número válido."},
        {"Edit5", "-7", "O valor de Cliente não pode ser negativo."},
        {"Edit6", "PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO PRAZO ABC", "O campo Observações/Prazos aceita no máximo 80 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Each case opens its own window, so a field mended in one case cannot affect the next.
        auto form = open();
        auto* field = child<QLineEdit>(form.get(), c.field);
        field->setFocus();
        field->selectAll();
        // Sent as keys rather than with setText, since a validator or mask that drops characters
        // would act on keys.
        typeText(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "no key dropped";
        // Code and price are valid, which leaves the field under test as the reason for the
        // refusal.
        child<QLineEdit>(form.get(), "Edit1")->setText(QStringLiteral("000001"));
        child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("10,00"));
        watcher.clear();
        child<QPushButton>(form.get(), "BitBtn2")->click();
        EXPECT_EQ(watcher.messages().filter(QString::fromUtf8(c.refusal)).size(), 1)
            << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(form->focusWidget(), field);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(lines(form->quote()).empty());
        // Mended, the line goes in.
        field->setText(QStringLiteral("10"));
        watcher.clear();
        child<QPushButton>(form.get(), "BitBtn2")->click();
        EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(lines(form->quote()).size(), 1u);
        child<QPushButton>(form.get(), "BitBtn1")->click(); // Sair: the header stored as mended
        // Only the discount case puts 10 in DESCONTO; the others leave the discount at 0.
        EXPECT_EQ(header(form->quote())[QStringLiteral("DESCONTO")].toInt(), QString::fromLatin1(c.field) == "Edit7" ? 10 : 0);
    }
}

// Closing a quote that has no lines still keeps its header, with the chosen payment form and the
// starting values of the fields nobody touched.
TEST_F(OrcamentoTest, AQuoteLeftAtOnceStaysWithItsHeader)
{
    // Declared outside the inner block so that the header is read after the window has been
    // destroyed.
    std::int64_t id = 0;
    {
        auto form = open();
        id = form->quote();
        auto* forms = child<QComboBox>(form.get(), "ComboBox5");
        // findText() gives -1 when the entry is missing, and setCurrentIndex(-1) would clear the
        // choice, so the test stops here and prints the first entry.
        ASSERT_GE(forms->findText(QStringLiteral("03-CARTAO")), 0) << forms->itemText(0).toStdString();
        forms->setCurrentIndex(forms->findText(QStringLiteral("03-CARTAO")));
        child<QPushButton>(form.get(), "BitBtn1")->click();
    }
    const fb::Row h = header(id);
    // CODIGO repeats the row's own ID.
    EXPECT_EQ(h[QStringLiteral("CODIGO")].toLongLong(), id);
    EXPECT_EQ(h[QStringLiteral("CODCLIENTE")].toInt(), 1);
    EXPECT_EQ(h[QStringLiteral("FORMA")].toString(), QStringLiteral("03-CARTAO"));
    EXPECT_EQ(h[QStringLiteral("NPARCELA")].toString(), QStringLiteral("AV"));
    EXPECT_EQ(h[QStringLiteral("INTERVALO")].toString(), QStringLiteral("30"));
    EXPECT_EQ(h[QStringLiteral("DESCONTO")].toInt(), 0);
    EXPECT_TRUE(h[QStringLiteral("TABELA")].toString().startsWith(QLatin1String("A ")));
    EXPECT_TRUE(h[QStringLiteral("FATURADO")].isNull());
}

// A print button works out the instalments, stores them in the header and shows them in Panel1,
// with both print buttons disabled until the panel is closed. The same must hold when the plan is
// refused, except that the panel stays hidden and the stored plan is left alone.
TEST_F(OrcamentoTest, ThePlanIsStoredAndShownAndBothPrintButtonsComeBack)
{
    auto form = open();
    child<QLineEdit>(form.get(), "Edit5")->setText(QStringLiteral("7"));
    child<QLineEdit>(form.get(), "Edit1")->setText(QStringLiteral("000001"));
    child<QLineEdit>(form.get(), "Edit2")->setText(QStringLiteral("10"));
    child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("10,00"));
    child<QPushButton>(form.get(), "BitBtn2")->click();
    child<QComboBox>(form.get(), "ComboBox3")->setCurrentText(QStringLiteral("03"));

    auto* mini = child<QPushButton>(form.get(), "BitBtn5");
    auto* a4 = child<QPushButton>(form.get(), "BitBtn6");
    mini->click();
    EXPECT_TRUE(child<QFrame>(form.get(), "Panel1")->isVisible());
    EXPECT_FALSE(mini->isEnabled());
    EXPECT_FALSE(a4->isEnabled());
    // 10 units at 10,00.
    EXPECT_EQ(child<QLabel>(form.get(), "Label25")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(child<QTableView>(form.get(), "DBGrid3")->model()->rowCount(), 2);
    // Kept until the end of the test, where the refused plan is compared with it.
    const fb::Row h = header(form->quote());
    // 100,00 in three parts leaves a cent over, which goes to the first: 33,34 + 33,33 + 33,33.
    // With the interval of 30 days, the dates are 30, 60 and 90 days after 10/03/26.
    EXPECT_EQ(h[QStringLiteral("PARCELA")].toString(),
              QStringLiteral("09/04/26     33,34    09/05/26     33,33    08/06/26     33,33    "));
    EXPECT_EQ(h[QStringLiteral("CODCLIENTE")].toInt(), 7);

    child<QPushButton>(form.get(), "BitBtn8")->click(); // Retornar
    EXPECT_FALSE(child<QFrame>(form.get(), "Panel1")->isVisible());
    EXPECT_TRUE(mini->isEnabled());
    EXPECT_TRUE(a4->isEnabled());

    // A refused plan stores nothing and gives the buttons back.
    child<QLineEdit>(form.get(), "Edit9")->setText(QString());
    watcher.clear();
    a4->click();
    EXPECT_EQ(watcher.messages(), told(QStringLiteral("Informe parcelas e intervalo válidos.")));
    EXPECT_FALSE(child<QFrame>(form.get(), "Panel1")->isVisible());
    EXPECT_TRUE(mini->isEnabled());
    EXPECT_TRUE(a4->isEnabled());
    EXPECT_EQ(header(form->quote())[QStringLiteral("PARCELA")].toString(), h[QStringLiteral("PARCELA")].toString());
}

// The signed-in user has no rights, so deleting brings up the FormAcessos sign-in. The
// supervisor's right must count for that one deletion without being added to the session.
TEST_F(OrcamentoTest, DeletingALineTakesTheSupervisorsDeleteRightForThatDeletionOnly)
{
    struct User {
        int id;
        const char* name;
        int mask;
    };
    // CODVEND holds the rights as bits, and deleting is the lowest one. 16383 - 1 sets the
    // fourteen low bits except that one, while 1 sets it alone, so the two users are exact
    // opposites.
    for (const User& u : {User{90, "CAIXA", 16383 - 1}, User{91, "GERENTE", 1}})
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, 'N', :C)"),
                     {{QStringLiteral("I"), u.id},
                      {QStringLiteral("N"), QString::fromLatin1(u.name)},
                      {QStringLiteral("H"), passwords::hash(QStringLiteral("1234"))},
                      {QStringLiteral("C"), u.mask}});
    auto form = open();
    // The quantity is left as the window offers it, 1, so each line is worth 10,00.
    for (const char* code : {"000001", "000002"}) {
        child<QLineEdit>(form.get(), "Edit1")->setText(QString::fromLatin1(code));
        child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("10,00"));
        child<QPushButton>(form.get(), "BitBtn2")->click();
    }
    ASSERT_EQ(lines(form->quote()).size(), 2u);

    // The cases run in order on one quote. The first two must leave both lines, since the third
    // expects to delete one of two.
    struct Case {
        const char* supervisor;
        const char* answer;
        bool asked;
        size_t linesLeft;
        const char* highlighted; // the line highlighted afterwards: the one chosen, or its place
    } cases[] = {
        {"CAIXA", "SIM", false, 2, "000001"},  // every right but the one asked: nothing deleted, nothing said
        {"GERENTE", "NÃO", true, 2, "000001"}, // asked and answered no
        {"GERENTE", "SIM", true, 1, "000002"},
    };
    auto* grid = child<QTableView>(form.get(), "DBGrid1");
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.supervisor);
        // Registered before the click, because the sign-in window comes up while the click is
        // being handled. The name is captured by value, so the handler does not depend on the
        // loop's variable.
        watcher.handle(QStringLiteral("FormAcessos"), [name](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), name);
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(password, QStringLiteral("1234"));
            QTest::keyClick(password, Qt::Key_Return);
        });
        watcher.setAnswer(QString::fromUtf8(c.answer));
        watcher.clear();
        // Row 0 is 000001 in every case, because no earlier case deletes it.
        grid->selectRow(0);
        child<QPushButton>(form.get(), "BitBtn3")->click();
        EXPECT_EQ(lines(form->quote()).size(), c.linesLeft) << c.supervisor << " " << c.answer;
        // The question names the line it removes.
        EXPECT_EQ(watcher.messages().filter(QStringLiteral("Excluir Item 000001")).size(), c.asked ? 1 : 0)
            << c.supervisor;
        // The first column shows the code. After the deletion the highlight stays at row 0, which
        // 000002 has moved into.
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(),
                  QString::fromLatin1(c.highlighted))
            << c.supervisor << " " << c.answer;
    }
    EXPECT_EQ(lines(form->quote())[0][QStringLiteral("CODIGO")].toString(), QStringLiteral("000002"));
    // The header's total follows the deletion: 20,00 less the removed 10,00.
    EXPECT_EQ(header(form->quote())[QStringLiteral("VALOR")].toCurrency(), money("10,00"));
    EXPECT_EQ(session.permissions, 0); // the signed-in user's own rights are untouched
}

// The setting is written when the focus leaves the box, so each round gives it the focus, changes
// it and then moves to another field.
TEST_F(OrcamentoTest, LeavingThePreviewBoxWritesItsSetting)
{
    auto form = open();
    auto* preview = child<QCheckBox>(form.get(), "CheckBox1");
    const QString path = apppaths::settingsFile(QStringLiteral("visuorca.INI"));
    // Going from ticked to unticked makes the second round show that the old S is replaced, not
    // followed by an N on a further line.
    for (bool ticked : {true, false}) {
        preview->setFocus();
        preview->setChecked(ticked);
        child<QLineEdit>(form.get(), "Edit1")->setFocus();
        EXPECT_EQ(readSettingLines(path), QStringList{ticked ? QStringLiteral("S") : QStringLiteral("N")});
    }
}

} // namespace

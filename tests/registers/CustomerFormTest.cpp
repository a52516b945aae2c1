/*
 * Drives the customer form, the supplier form and the points window through their own widgets,
 * then checks the messages shown, the form's state and the rows left in the store. Widgets are
 * looked up by object name, so renaming one breaks these tests. Windows that open on top of a form
 * are operated by handlers given to watcher before the click that opens them, while plain
 * questions get the text last passed to setAnswer. The windows share one window registry, which
 * the fixture refills for each test.
 */
#include "kit/WindowRegistry.h"
#include "registers/RegisterWindows.h"
#include "registers/UnitCliente.h"
#include "registers/UnitPontos.h"
#include "registers/Unitforne.h"
#include "store/Passwords.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// A window whose texts hold this one (the title comes with them).
bool saw(const QStringList& messages, const QString& text)
{
    // filter keeps the entries that contain the text, so a fragment is enough. Messages from
    // earlier steps also match, which is why tests that repeat a message call watcher.clear()
    // first.
    return !messages.filter(text).isEmpty();
}

class CustomerForm : public StoreTest {
protected:
    CustomerForm()
    {
        // The registry is reached through free functions and outlives the fixture, so it is
        // emptied before registering here and again in the destructor; no test inherits another's
        // windows.
        windowregistry::clear();
        registerRegisterWindows();
        // Questions are accepted by default; a test that needs a refusal sets another answer
        // itself.
        watcher.setAnswer(QStringLiteral("SIM"));
    }
    ~CustomerForm() override { windowregistry::clear(); }

    // Selecting everything first makes the typed text replace the field's old content instead of
    // being added to it.
    static void type(QWidget* form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }
    // Types a code into the code box and leaves it, as Enter does.
    static void searchCode(TFormCliente& form, const QString& code)
    {
        auto* box = child<QLineEdit>(&form, "EditCodigo");
        box->setFocus();
        box->selectAll();
        typeText(box, code);
        // The click is what runs the search, so the whole code has to be in the box by then.
        child<QPushButton>(&form, "SpeedButton8")->click();
    }
    // Each user gets the password "1234", the one confirmAs types, so the two must change
    // together. Names go through fromLatin1 and must stay plain ASCII.
    void user(int id, const char* name, const char* master)
    {
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, :M, 0)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("N"), QString::fromLatin1(name)},
                      {QStringLiteral("H"), passwords::hash(QStringLiteral("1234"))},
                      {QStringLiteral("M"), QString::fromLatin1(master)}});
    }
    // Installs the answer to the next FormAcessos window, so it must be called before the click
    // that asks for confirmation. A second call for another user takes the place of the first.
    void confirmAs(const char* name)
    {
        const QString who = QString::fromLatin1(name);
        // The name is captured by value because the handler runs after confirmAs has returned.
        watcher.handle(QStringLiteral("FormAcessos"), [who](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), who);
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(password, QStringLiteral("1234"));
            QTest::keyClick(password, Qt::Key_Return);
        });
    }
    // Joins the messages into one string to print when a check fails.
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

// Covers text that is empty, not a number, zero or negative, a code with blanks around it, and 77,
// which is a valid number that no customer has. Only " 42 " fills the form, and the box then shows
// the trimmed "42".
TEST_F(CustomerForm, OpensOnTheCodeItIsHandedOnlyWhenThatIsAPositiveNumber)
{
    customer({.id = 2, .code = 42, .name = QStringLiteral("ANA")});
    struct Case {
        const char* picked;
        const char* codeBox;
        const char* name;
    } cases[] = {{"", "", ""}, {"abc", "", ""}, {"0", "", ""}, {"-3", "", ""}, {" 42 ", "42", "ANA"}, {"77", "", ""}};
    for (const Case& c : cases) {
        TFormCliente form({QString::fromLatin1(c.picked)}, context);
        EXPECT_EQ(child<QLineEdit>(&form, "EditCodigo")->text(), QString::fromLatin1(c.codeBox)) << c.picked;
        EXPECT_EQ(child<QLineEdit>(&form, "EditNOME")->text(), QString::fromLatin1(c.name)) << c.picked;
        // The result follows the code box: a code that was turned down is not handed back as
        // picked either.
        EXPECT_EQ(form.result().pickedCode, QString::fromLatin1(c.codeBox).trimmed()) << c.picked;
    }
}

TEST_F(CustomerForm, ATypedCodeNobodyHasBecomesANewCustomerOnYesAndStaysSelectedOnNo)
{
    TFormCliente form({}, context);
    form.show();
    // Declines the offer to create the customer, so the form must stay out of Insert mode.
    watcher.setAnswer(QStringLiteral("NÃO"));
    searchCode(form, QStringLiteral("500"));
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("O cliente de código 500 não existe.")))
        << seen();
    EXPECT_EQ(form.mode(), PartyForm::Mode::None);
    // The rejected code is left selected, so the next one typed replaces it.
    EXPECT_EQ(child<QLineEdit>(&form, "EditCodigo")->selectedText(), QStringLiteral("500"));

    watcher.setAnswer(QStringLiteral("SIM"));
    // Zero is refused as a code even though the answer is now "SIM".
    searchCode(form, QStringLiteral("0"));
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("Informe um código numérico maior que zero."))) << seen();
    searchCode(form, QStringLiteral("500"));
    ASSERT_EQ(form.mode(), PartyForm::Mode::Insert);
    // A new customer starts with these two values already filled in; the test never types them,
    // yet they are expected in the saved row.
    EXPECT_EQ(child<QLineEdit>(&form, "EditTIPOFISJUR")->text(), QStringLiteral("F"));
    EXPECT_EQ(child<QLineEdit>(&form, "EditBLOQUEADO")->text(), QStringLiteral("N"));
    // Lower case, an accented letter and a trailing blank: the row must hold "JOÃO DA SILVA", so
    // saving trims and also raises the "ã".
    type(&form, "EditNOME", QStringLiteral("joão da silva "));
    child<QPushButton>(&form, "SpeedButton6")->click();
    const auto stored = main.queryFirst(
        QStringLiteral("SELECT NOME, TIPOFISJUR, BLOQUEADO, CADASTRO FROM CLIENTES WHERE CODIGO = 500"));
    ASSERT_TRUE(stored) << seen();
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(stored->at(1).toString(), QStringLiteral("F"));
    EXPECT_EQ(stored->at(2).toString(), QStringLiteral("N"));
    EXPECT_EQ(stored->at(3).toDate(), QDate::currentDate());
    EXPECT_EQ(form.mode(), PartyForm::Mode::Browse);
    // The first save left the form in Browse mode with nothing changed, so a second one only
    // reports that. constLast makes sure this is the newest message.
    child<QPushButton>(&form, "SpeedButton6")->click();
    EXPECT_TRUE(watcher.messages().constLast().endsWith(QStringLiteral("Não há alterações para salvar.")));
}

// The register opened from any window starts on the customer it showed last;
// a new customer not saved leaves that as it was.
TEST_F(CustomerForm, TheNextOpeningStartsOnTheCustomerShownAtClosing)
{
    customer({.id = 2, .code = 42, .name = QStringLiteral("ANA")});
    QStringList opened;
    // Runs once per opening and records the code box before touching anything. The first opening
    // finds it empty and searches 42, the second finds 42 and starts a new customer, and the third
    // must still find 42.
    watcher.handle(QStringLiteral("FormCliente"), [&](QWidget* w) {
        auto* form = static_cast<TFormCliente*>(w);
        opened << child<QLineEdit>(w, "EditCodigo")->text();
        if (opened.size() == 1)
            searchCode(*form, QStringLiteral("42"));
        else
            child<QPushButton>(w, "SpeedButton1")->click(); // "Novo cliente", never saved
        // Ends the window, letting openWindow return and the loop go on.
        child<QPushButton>(w, "SpeedButton4")->click();
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(openWindow(QStringLiteral("TFormCliente")));
    EXPECT_EQ(opened, (QStringList{QString(), QStringLiteral("42"), QStringLiteral("42")}));
    // Leaving out customer 1, the only row is ANA, so the new customers that were started left
    // nothing behind.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO <> 1"))->at(0).toInt(), 1);
}

// A photo chosen for a new customer waits for the first save that succeeds.
TEST_F(CustomerForm, APhotoChosenForANewCustomerIsWrittenByTheFirstSuccessfulSave)
{
    // Twice as wide as high, so it cannot fill the upright stored format. Fitted to 193 pixels
    // wide it is about 96 high, which leaves (237 - 96) / 2 = 70 rows above it.
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString source = dir.file(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(source));
    watcher.handle(QStringLiteral("DialogFoto"), [source](QWidget* w) {
        // The name typed into the dialog's own field, as the keyboard does.
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(source);
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    TFormCliente form({}, context);
    form.show();
    child<QPushButton>(&form, "SpeedButton5")->click();
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("Pesquise ou cadastre um cliente antes de selecionar a foto.")));

    child<QPushButton>(&form, "SpeedButton1")->click();
    child<QPushButton>(&form, "SpeedButton5")->click();
    EXPECT_EQ(form.pendingPhoto(), source);
    child<QPushButton>(&form, "SpeedButton6")->click(); // no name: refused
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("Informe o nome do cliente."))) << seen();
    // A refused save keeps the chosen photo pending, and no file is written under the code the
    // customer would get.
    EXPECT_EQ(form.pendingPhoto(), source);
    EXPECT_FALSE(QFile::exists(TFormCliente::photoPath(2))); // the code after customer 1

    type(&form, "EditNOME", QStringLiteral("ANA"));
    child<QPushButton>(&form, "SpeedButton6")->click();
    EXPECT_TRUE(form.pendingPhoto().isEmpty());
    const QImage stored(TFormCliente::photoPath(2));
    EXPECT_EQ(stored.size(), QSize(193, 237));
    // Pure red has a gray value of about 87, so a result above 240 at row 60 can only come from
    // the light margin.
    EXPECT_GT(qGray(stored.pixel(96, 60)), 240); // white above the picture, which starts at row 70
    EXPECT_GT(qRed(stored.pixel(96, 118)), 200);

    // "Novo cliente" drops a photo still pending.
    child<QPushButton>(&form, "SpeedButton1")->click();
    child<QPushButton>(&form, "SpeedButton5")->click();
    child<QPushButton>(&form, "SpeedButton1")->click();
    EXPECT_TRUE(form.pendingPhoto().isEmpty());
}

TEST_F(CustomerForm, PointsAreRedeemedOnlyAfterAMastersConfirmationAndTheRegisterShowsWhatIsLeft)
{
    user(90, "CHEFE", "S");
    user(91, "CAIXA", "N");
    customer({.id = 2, .code = 500, .name = QStringLiteral("ANA"), .points = 12.0});
    captureViewer();
    // Counts how often the redemption window opens, to show that a refused confirmation never
    // reaches it.
    int redemptionWindows = 0;
    watcher.handle(QStringLiteral("FormPontos"), [&](QWidget* w) {
        ++redemptionWindows;
        EXPECT_EQ(child<QLabel>(w, "Label2")->text(), QStringLiteral("12"));
        auto* amount = child<QLineEdit>(w, "Edit1");
        amount->setFocus();
        amount->selectAll();
        // Redeems the whole balance, so both the label and the row must end at 0.
        typeText(amount, QStringLiteral("12"));
        child<QPushButton>(w, "BitBtn1")->click();
    });
    TFormCliente form({QStringLiteral("500")}, context);
    form.show();
    EXPECT_EQ(child<QLabel>(&form, "LabelPontos")->text(), QStringLiteral("12"));

    confirmAs("CAIXA");
    child<QPushButton>(&form, "SpeedButton7")->click();
    EXPECT_TRUE(watcher.messages().constLast().endsWith(QStringLiteral("Usuário não autorizado."))) << seen();
    EXPECT_EQ(redemptionWindows, 0);

    confirmAs("CHEFE");
    child<QPushButton>(&form, "SpeedButton7")->click();
    EXPECT_EQ(redemptionWindows, 1);
    // One redemption produces exactly one printed text, with the points padded to four digits: 12
    // becomes 0012.
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral(" PONTOS RESGATADOS (0012)")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Cliente:ANA")));
    // The form stayed open during the redemption, so it has to refresh its own label.
    EXPECT_EQ(child<QLabel>(&form, "LabelPontos")->text(), QStringLiteral("0"));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 500"))->at(0).toDouble(), 0.0);
    EXPECT_EQ(session.permissions, 0); // the signed-in user's own rights are untouched
}

TEST_F(CustomerForm, TheRedemptionWindowRefusesWhatIsNotAWholeNonNegativeNumberWritingNothing)
{
    customer({.id = 2, .code = 500, .name = QStringLiteral("ANA"), .points = 12.0});
    // The balance is 12, so 13 is the smallest whole number that exceeds it.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"13", "Valor superior ao pontos obtidos"},
        {"-1", "Valor negativo não permitido"},
        {"2,5", "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."}, // never 25
        {"abc", "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."},
        {"", "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."},
    };
    for (const Case& c : cases) {
        // The last three cases expect the same message; without clearing, one left by the previous
        // case would satisfy the check.
        watcher.clear();
        watcher.handle(QStringLiteral("FormPontos"), [&](QWidget* w) {
            auto* amount = child<QLineEdit>(w, "Edit1");
            amount->setFocus();
            // Emptied directly rather than by typing over a selection, so that the "" case really
            // submits an empty field.
            amount->clear();
            typeText(amount, QString::fromLatin1(c.typed));
            child<QPushButton>(w, "BitBtn1")->click();
            // A refused amount leaves the window open, so the second button is needed to leave it;
            // run then returns false.
            child<QPushButton>(w, "BitBtn2")->click();
        });
        EXPECT_FALSE(TFormPontos::run({500, {}}, context, nullptr)) << c.typed;
        EXPECT_TRUE(saw(watcher.messages(), QString::fromUtf8(c.message))) << c.typed << " " << seen();
    }
    // Checked after all five cases: none of them may have changed the balance.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 500"))->at(0).toDouble(), 12.0);
}

TEST_F(CustomerForm, TheSupplierRegisterOpensEmptyAndDeletesASupplierProductsStillUse)
{
    // ID and CODIGO differ on purpose, so a lookup by the wrong column would not find the
    // supplier.
    main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, EMAIL) VALUES (1, 3, 'ACME', 'x@y')"));
    product({.id = 1, .code = QStringLiteral("000001")});
    // Without a WHERE this links every product to supplier 3; the deletion below must go through
    // regardless.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = 3"));
    TFormForne form(main);
    form.show();
    EXPECT_TRUE(child<QLineEdit>(&form, "EditCodigo")->text().isEmpty());
    auto* box = child<QLineEdit>(&form, "EditCodigo");
    box->setFocus();
    typeText(box, QStringLiteral("3"));
    child<QPushButton>(&form, "BtPesquisaCodigo")->click();
    ASSERT_EQ(form.mode(), PartyForm::Mode::Browse);
    type(&form, "EditEMAIL", QStringLiteral("  Vendas@ACME.com "));
    // Button names do not carry over between the forms: here SpeedButton10 saves and SpeedButton8
    // deletes, while on the customer form SpeedButton6 saves and SpeedButton8 searches.
    child<QPushButton>(&form, "SpeedButton10")->click();
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT EMAIL FROM FORNECEDOR WHERE CODIGO = 3"))->at(0).toString(),
              QStringLiteral("vendas@acme.com"));
    child<QPushButton>(&form, "SpeedButton8")->click();
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("Excluir o fornecedor 3 - ACME?"))) << seen();
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR"))->at(0).toInt(), 0);
    EXPECT_TRUE(child<QLineEdit>(&form, "EditCodigo")->text().isEmpty());
}

// A CPF/CNPJ typed with blanks around it is stored whole; a negative credit
// limit is refused naming the field, never stored without its minus.
TEST_F(CustomerForm, ACpfTypedWithBlanksIsStoredWholeAndANegativeLimitIsRefused)
{
    customer({.id = 2, .code = 42, .name = QStringLiteral("ANA"), .limit = Currency::fromUnits(100)});
    TFormCliente form({QStringLiteral("42")}, context);
    form.show();
    // Everything below edits this customer, so the test stops here if the form did not load it.
    ASSERT_EQ(child<QLineEdit>(&form, "EditNOME")->text(), QStringLiteral("ANA"));
    watcher.setAnswer(QStringLiteral("OK"));
    type(&form, "EditTIPOFISJUR", QStringLiteral("J"));
    // Twenty characters are typed, 18 of them the number itself; the row must end up with those
    // 18, punctuation included.
    type(&form, "EditCNPJ", QStringLiteral(" 98.765.432/0001-10 "));
    type(&form, "EditLIMITE", QStringLiteral("-500,00"));
    EXPECT_EQ(child<QLineEdit>(&form, "EditLIMITE")->text(), QStringLiteral("-500,00")) << "the minus is kept";
    watcher.clear();
    child<QPushButton>(&form, "SpeedButton6")->click();
    EXPECT_TRUE(saw(watcher.messages(), QStringLiteral("O valor de Limite Crédido ('0'  p/ilimitado) não pode ser negativo.")))
        << seen();
    // One bad field holds back the whole save: the valid CNPJ is not written either, and the limit
    // is still 100.
    const auto refused = main.queryFirst(QStringLiteral("SELECT CNPJ, LIMITE FROM CLIENTES WHERE CODIGO = 42"));
    EXPECT_TRUE(refused->at(0).isNull() || refused->at(0).toString().trimmed().isEmpty());
    EXPECT_EQ(refused->at(1).toCurrency(), Currency::fromUnits(100));

    // Only the limit is corrected. The CNPJ is still in the form from before, so this save writes
    // both, reading the comma as the decimal sign: "500,00" is 500 units.
    type(&form, "EditLIMITE", QStringLiteral("500,00"));
    watcher.clear();
    child<QPushButton>(&form, "SpeedButton6")->click();
    const auto stored = main.queryFirst(QStringLiteral("SELECT CNPJ, LIMITE FROM CLIENTES WHERE CODIGO = 42"));
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("98.765.432/0001-10")) << seen();
    EXPECT_EQ(stored->at(1).toCurrency(), Currency::fromUnits(500));
}

} // namespace

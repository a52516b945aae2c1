/*
 * Drives the cash withdrawal form and the withdrawal limit form through simulated typing and
 * clicks, then checks the database rows, the bytes sent to the printer port, the viewer's text and
 * the message windows. One fixture sets up the session, an open register and a plain file that
 * stands in for the port; the limit fixture builds on it. The withdrawal tests write the printer
 * settings, create the form, fill it and press confirm, in that order. Handlers for modal windows
 * have to be registered with the watcher before the call that opens the window, because that call
 * does not return until the window is closed.
 */
#include "support/PrintTestSupport.h"

#include "kit/UnitVisao.h"
#include "platform/text/Cp1252.h"
#include "pos/UnitLimSangria.h"
#include "pos/UnitSangria.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// A fixed moment handed to the form's clock, so whatever the form takes from the time is the same
// on each run and the byte comparison with the golden file can hold.
const QDateTime kNow(QDate(2024, 5, 17), QTime(9, 5, 7));

// A house message window as the watcher records it.
QString shown(const QString& text)
{
    return QStringLiteral("ATENÇÃO\n") + text;
}

// Terminal 7 with register 12 open, its receipt printer on a port that is a
// plain file.
class Withdrawals : public StoreTest {
protected:
    Withdrawals()
    {
        useNoPrintSystem();
        session.company.empresa = QStringLiteral("SUPERMERCADO E PADARIA NOSSA SENHORA APA"); // 40: cut to 36
        session.company.endereco = QStringLiteral(" RUA DAS FLORES, 123 ");
        session.company.cidade = QStringLiteral("SÃO PAULO");
        session.company.estado = QStringLiteral("SP");
        session.user = QStringLiteral("MARIA");
        session.terminal = 7;
        setOpenRegister(12);
        port = dir.file(QStringLiteral("porta-lpt"));
        // Opening for writing creates the file empty, so a test that expects no output can compare
        // with an empty array instead of meeting a missing port.
        QFile f(port);
        f.open(QIODevice::WriteOnly);
        captureViewer();
    }

    // Zero stands for a closed register. The UPDATE has no WHERE clause and inserts nothing, so it
    // relies on CONTCAIXA already holding its row.
    void setOpenRegister(int number)
    {
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), number}});
    }
    // Only the settings file is written; the session is left alone. The form has to read the file
    // itself for these values to take effect, which the first test confirms through the session's
    // print mode.
    void cupomOnPort()
    {
        // Line 8 would put a control byte before a printed document, never on the port.
        writeCupom({{cupomini::PrintMode, QStringLiteral("2")},
               {cupomini::Destination, QStringLiteral("Informa porta")},
               {cupomini::Port, port},
               {cupomini::PaperAdvance, QStringLiteral("7")}});
    }
    // The marker text keeps a port that cannot be opened apart from one that received nothing;
    // otherwise both would read as empty and the "nothing printed" checks would pass wrongly.
    QByteArray portBytes() const
    {
        QFile f(port);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }
    fb::Rows movements() { return main.query(QStringLiteral("SELECT * FROM SANGRIA ORDER BY ID")); }

    // The watcher is told to ignore the form before it is shown, so that only message windows
    // count as seen. Focus checks need an active window, hence the wait. EXPECT is used because a
    // gtest ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<TFormSangria> create()
    {
        auto form = std::make_unique<TFormSangria>(main, local, session);
        form->setClock([] { return kNow; });
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // The selection is deleted with its own key press, so an empty text really leaves the field
    // empty; the refusal case that types nothing depends on this instead of keeping the prefilled
    // 0.
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }
    // Amount, kind and description typed as the operator does, Enter after each.
    void fill(TFormSangria& form, const QString& valor, const QString& dc, const QString& historico)
    {
        retype(child<QLineEdit>(form, "EditValor"), valor);
        QTest::keyClick(child<QLineEdit>(form, "EditValor"), Qt::Key_Return);
        retype(child<QLineEdit>(form, "EditDC"), dc);
        QTest::keyClick(child<QLineEdit>(form, "EditDC"), Qt::Key_Return);
        // Unlike the amount and the kind, the description is not cleared here, so fill suits a
        // newly created form.
        typeText(child<QLineEdit>(form, "EditHistorico"), historico);
        QTest::keyClick(child<QLineEdit>(form, "EditHistorico"), Qt::Key_Return);
    }

    // The password is stored only as its hash, and the permission mask goes into CODVEND. For
    // example, 128 grants the withdrawal form and 1 the limit form.
    void addUser(int id, const QString& name, const QString& password, const QString& master, int mask)
    {
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:ID, :N, :H, :M, :C)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("N"), name},
                      {QStringLiteral("H"), passwords::hash(password)},
                      {QStringLiteral("M"), master},
                      {QStringLiteral("C"), mask}});
    }
    // The supervisor window is answered with this user.
    void confirmAs(const QString& user, const QString& password)
    {
        // The lambda copies the name and password because it runs after this method has returned.
        // The handler stays registered and answers later supervisor windows too, until another
        // call names a different user.
        watcher.handle(QStringLiteral("FormAcessos"), [user, password](QWidget* w) {
            auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
            auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(nome, user);
            QTest::keyClicks(senha, password);
            QTest::keyClick(senha, Qt::Key_Return);
        });
    }

    QString port;
};

TEST_F(Withdrawals, AWithdrawalIsRecordedAndItsVoucherThenTheDrawerKickGoToThePort)
{
    cupomOnPort();
    const auto form = create();
    EXPECT_EQ(child<QLineEdit>(*form, "EditCaixa")->text(), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditValor")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditDC")->text(), QStringLiteral("1"));

    // A point alone is the decimal point, kept as typed; a kind other than 1 or 2 becomes a withdrawal.
    fill(*form, QStringLiteral("12.5"), QStringLiteral("3"), QStringLiteral("troco p/ banco"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditValor")->text(), QStringLiteral("12.5"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditDC")->text(), QStringLiteral("1"));
    EXPECT_EQ(form->focusWidget(), child<QPushButton>(*form, "BtConfirmar"));
    child<QPushButton>(*form, "BtConfirmar")->click();

    // The form itself is ignored by the watcher, so zero means that no message appeared. If one
    // did, the failure prints the collected texts.
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const fb::Rows rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    const fb::Row& r = rows.front();
    EXPECT_EQ(r[QStringLiteral("CAIXA")].toInt(), 12);
    // The typed 12.5 has no comma, so its point separates the decimals and the stored value is
    // 12,50, not 125.
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money("12,50"));
    EXPECT_EQ(r[QStringLiteral("DC")].toString(), QStringLiteral("1"));
    EXPECT_EQ(r[QStringLiteral("HISTORICO")].toString(), QStringLiteral("TROCO P/ BANCO"));
    EXPECT_EQ(r[QStringLiteral("TERMINAL")].toInt(), 7);

    const QByteArray sent = portBytes();
    EXPECT_EQ(sent, GOLDEN("sangria_withdrawal_port.bin", sent));
    // The drawer command has to follow the whole voucher. This checks the tail of the output
    // independently of the golden file.
    EXPECT_TRUE(sent.endsWith(QByteArray("\r\n\x1B\x76\x8C\r\n")));
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_EQ(session.cupom.printMode, QStringLiteral("2")); // the settings were read again
}

TEST_F(Withdrawals, ATopUpShownInTheViewerOpensNoDrawer)
{
    // The port is still configured although the destination is the viewer, so an empty port file
    // at the end shows that neither the voucher nor a drawer command was sent there.
    writeCupom({{cupomini::Destination, QStringLiteral("Visualizar")}, {cupomini::Port, port}});
    const auto form = create();
    // The blanks around the 2 must be dropped before the kind is judged. Otherwise it would count
    // as neither 1 nor 2 and turn into a withdrawal.
    fill(*form, QStringLiteral("50"), QStringLiteral(" 2 "), QStringLiteral("FUNDO DE TROCO"));
    child<QPushButton>(*form, "BtConfirmar")->click();

    const fb::Rows rows = movements();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()[QStringLiteral("DC")].toString(), QStringLiteral("2"));
    EXPECT_EQ(rows.front()[QStringLiteral("VALOR")].toCurrency(), money("50"));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed.front().first(), QStringLiteral("REGISTRO DE REFORCO"));
    EXPECT_TRUE(viewed.front().contains(QStringLiteral(" Valor .:50,00")));
    EXPECT_TRUE(viewed.front().contains(QStringLiteral(" Historico.:FUNDO DE TROCO")));
    EXPECT_EQ(portBytes(), QByteArray());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(Withdrawals, AVoucherThatCannotBePrintedIsExplainedAndShownOnScreen)
{
    const QString missing = dir.file(QStringLiteral("sem-porta"));
    // When exact is false, the message must start with the given text and be longer than it, since
    // the wording of the system's reason differs between platforms.
    const struct {
        const char* name;
        bool withCupomIni;
        QString message; // what the message window starts with
        bool exact;
    } cases[] = {
        // A port that is not there: the system's reason follows.
        {"missing port", true, QStringLiteral(" Impressora nao localizada  \n"), false},
        // No Cupom.INI: the default printer, and there is none.
        {"no printer", false, QStringLiteral(" Impressora nao localizada  "), true},
    };
    // Both cases share one database and one watcher. The viewer list is therefore cleared for each
    // case, while the rows add up to the two expected after the loop.
    for (const auto& c : cases) {
        if (c.withCupomIni)
            writeCupom({{cupomini::Destination, QStringLiteral("Informa porta")}, {cupomini::Port, missing}});
        else
            QFile::remove(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Cupom.INI")));
        viewed.clear();
        // The count before the form opens is also the index of the first message this case
        // produces. The ASSERT_GT below keeps the lookup at that index within range.
        const int seen = watcher.messages().size();
        const auto form = create();
        fill(*form, QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("BANCO"));
        child<QPushButton>(*form, "BtConfirmar")->click();

        ASSERT_GT(watcher.messages().size(), seen) << c.name;
        const QString message = watcher.messages().at(seen);
        if (c.exact)
            EXPECT_EQ(message, shown(c.message)) << c.name;
        else
            EXPECT_TRUE(message.startsWith(shown(c.message)) && message.size() > shown(c.message).size())
                << message.toStdString();
        ASSERT_EQ(viewed.size(), 1) << c.name;
        EXPECT_EQ(viewed.front().first(), QStringLiteral("REGISTRO DE SANGRIA"));
        EXPECT_EQ(form->result(), QDialog::Accepted) << c.name;
    }
    EXPECT_EQ(movements().size(), 2u); // recorded before printing
    // The failed attempt must not have created a file under the missing port's name, as a plain
    // open for writing would.
    EXPECT_FALSE(QFile::exists(missing));
}

// Holds the text typed as the amount and the second line of the resulting message, both in UTF-8.
struct RefusedAmount {
    const char* typed;
    const char* reason;
};
// gtest finds this overload through the parameter's namespace, so it has to stay beside the
// struct. Without it a failing case would be listed as raw bytes instead of the typed text.
void PrintTo(const RefusedAmount& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class WithdrawalRefusals : public Withdrawals, public ::testing::WithParamInterface<RefusedAmount> {};

TEST_P(WithdrawalRefusals, NameTheFieldRecordAndPrintNothingAndKeepTheFormOpen)
{
    cupomOnPort();
    const auto form = create();
    fill(*form, QString::fromUtf8(GetParam().typed), QStringLiteral("1"), QStringLiteral("BANCO"));
    child<QPushButton>(*form, "BtConfirmar")->click();

    // The whole list is compared, so a second window after the refusal would fail the test as
    // well.
    EXPECT_EQ(watcher.messages(),
              QStringList{shown(QStringLiteral("    erro no preenchimento...   \n") + QString::fromUtf8(GetParam().reason))});
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(portBytes(), QByteArray());
    EXPECT_TRUE(form->isVisible());
    // Focus has to return to the amount, although the click came after the description had been
    // filled in.
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(*form, "EditValor"));
}

// The first three texts fail as amounts: 12,345 has a third decimal and is refused, not rounded.
// The other four are readable amounts but not above zero, with -0,01 as the nearest value below
// it.
INSTANTIATE_TEST_SUITE_P(
    Amounts, WithdrawalRefusals,
    ::testing::Values(RefusedAmount{"", "O campo Valor nao contem um valor valido: \"\"."},
                      RefusedAmount{"ABC", "O campo Valor nao contem um valor valido: \"ABC\"."},
                      RefusedAmount{"12,345", "O campo Valor nao contem um valor valido: \"12,345\"."},
                      RefusedAmount{"0", "O campo Valor deve ser maior que zero."},
                      RefusedAmount{"0,00", "O campo Valor deve ser maior que zero."},
                      RefusedAmount{"-5", "O campo Valor deve ser maior que zero."},
                      RefusedAmount{"-0,01", "O campo Valor deve ser maior que zero."}));

TEST_F(Withdrawals, ARegisterClosedSinceTheFormOpenedTakesNoMovement)
{
    cupomOnPort();
    const auto form = create();
    // The register is closed after the form was created with 12 open, so the form must look it up
    // again on confirming. Relying on the number it read at opening would record the movement.
    setOpenRegister(0);
    fill(*form, QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("BANCO"));
    child<QPushButton>(*form, "BtConfirmar")->click();
    EXPECT_EQ(watcher.messages(), QStringList{shown(QStringLiteral("     Caixa Fechado... abrir caixa primeiro      "))});
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(portBytes(), QByteArray());
}

TEST_F(Withdrawals, TheBillingScreenOpensTheFormForASupervisorWithTheBitAndAnOpenRegister)
{
    // 4095 - 128 = 3967 sets the low twelve bits except 128. The refusal of this user shows that
    // no other right among them can replace that bit.
    addUser(90, QStringLiteral("CAIXA"), QStringLiteral("1111"), QStringLiteral("N"), 4095 - 128);
    addUser(91, QStringLiteral("FISCAL"), QStringLiteral("2222"), QStringLiteral("N"), 128);
    int formsSeen = 0;
    // Starts at -1, a value no register in this test has, so a handler that never ran cannot look
    // like a closed or an open register.
    int registerShown = -1;
    watcher.handle(QStringLiteral("FormSangria"), [&](QWidget* w) {
        ++formsSeen;
        registerShown = static_cast<TFormSangria*>(w)->registerNumber();
        // Closing the form lets the call that opened it return; without this the test would hang
        // in the modal window.
        static_cast<QDialog*>(w)->reject();
    });

    // 5 differs from the 12 in the database, which shows when the register is read: a refused
    // supervisor leaves 5, an accepted one brings back 0 for the closed register and then 12.
    int openCashNumber = 5;
    confirmAs(QStringLiteral("CAIXA"), QStringLiteral("1111"));
    openCashNumber = openSangriaFromBillingScreen(nullptr, main, local, session, openCashNumber);
    EXPECT_EQ(watcher.messages().last(), shown(QStringLiteral("Usuario não autorizado")));
    EXPECT_EQ(formsSeen, 0);
    EXPECT_EQ(openCashNumber, 5);

    confirmAs(QStringLiteral("FISCAL"), QStringLiteral("2222"));
    setOpenRegister(0);
    openCashNumber = openSangriaFromBillingScreen(nullptr, main, local, session, openCashNumber);
    EXPECT_EQ(watcher.messages().last(), shown(QStringLiteral("     Caixa Fechado... abrir caixa primeiro      ")));
    EXPECT_EQ(formsSeen, 0);
    EXPECT_EQ(openCashNumber, 0);

    setOpenRegister(12);
    openCashNumber = openSangriaFromBillingScreen(nullptr, main, local, session, openCashNumber);
    EXPECT_EQ(formsSeen, 1);
    EXPECT_EQ(registerShown, 12);
    EXPECT_EQ(openCashNumber, 12);
    // The supervisor's rights ended with the decision.
    EXPECT_EQ(session.permissions, 0);
}

// The limit form.
class WithdrawalLimit : public Withdrawals {
protected:
    // Empty unless EMPRESA has exactly one row, so comparing the result with an amount also proves
    // that saving neither lost nor duplicated the company row.
    std::optional<Currency> storedLimit()
    {
        const fb::Rows rows = main.query(QStringLiteral("SELECT SANGRIA FROM EMPRESA"));
        if (rows.size() != 1)
            return std::nullopt;
        return rows.front().at(0).toCurrency();
    }
    // A new form is built for each reading and never shown, so the text comes from what
    // construction loaded from the database and not from an earlier form's field.
    QString shownLimit()
    {
        TFormLimSangria form(main);
        return child<QLineEdit>(form, "EditLimite")->text();
    }
    // Types the limit and presses "Alterar"; true when the form closed.
    bool store(const QString& typed)
    {
        TFormLimSangria form(main);
        watcher.ignore(&form);
        form.show();
        auto* edit = child<QLineEdit>(form, "EditLimite");
        edit->selectAll();
        edit->del();
        typeText(edit, typed);
        child<QPushButton>(form, "BtAlterar")->click();
        // A QDialog's result is Rejected until it is accepted, so a form that refused the value
        // and stayed open gives false here.
        return form.result() == QDialog::Accepted;
    }
};

// The stored amount is written with a decimal comma for money(); the shown text is what a newly
// opened form must display, always with two decimals.
struct LimitCase {
    const char* typed;
    const char* stored;
    const char* shown;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class WithdrawalLimitValues : public WithdrawalLimit, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(WithdrawalLimitValues, IsStoredAndShownAgainExactly)
{
    EXPECT_EQ(shownLimit(), QStringLiteral("0,00"));
    EXPECT_TRUE(store(QString::fromUtf8(GetParam().typed)));
    EXPECT_EQ(storedLimit(), money(GetParam().stored));
    EXPECT_EQ(shownLimit(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// In 1.234,56 the comma marks the decimals, so the point is a thousands separator and is not shown
// again. In 12.5 the lone point is the decimal one. Zero is accepted here, unlike in a withdrawal.
INSTANTIATE_TEST_SUITE_P(Typed, WithdrawalLimitValues,
                         ::testing::Values(LimitCase{"150", "150", "150,00"}, LimitCase{"12.5", "12,5", "12,50"},
                                           LimitCase{"1.234,56", "1234,56", "1234,56"}, LimitCase{"0,1", "0,1", "0,10"},
                                           LimitCase{"0", "0", "0,00"}));

TEST_F(WithdrawalLimit, ATextThatIsNotAnAmountOrANegativeOneIsRefusedWithTheFormOpen)
{
    // A known limit is stored first, so each refusal below can be seen to leave 300 in place. With
    // the initial 0,00 a wrongly cleared limit would go unnoticed.
    ASSERT_TRUE(store(QStringLiteral("300")));
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"trezentos", "O campo Valor Limite para a Sangria nao contem um valor valido: \"trezentos\"."},
        {"", "O campo Valor Limite para a Sangria nao contem um valor valido: \"\"."},
        {"1,005", "O campo Valor Limite para a Sangria nao contem um valor valido: \"1,005\"."},
        {"-10", "O campo Valor Limite para a Sangria nao aceita valor negativo: -10"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(store(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(watcher.messages().last(), shown(QString::fromUtf8(c.message)));
        EXPECT_EQ(storedLimit(), money("300")) << c.typed;
    }
}

TEST_F(WithdrawalLimit, AStoreWithoutItsCompanyRowGetsOne)
{
    // With the row gone, the form must still open and show 0,00, and an UPDATE alone would change
    // nothing on saving. The final check finds exactly one row holding 80.
    main.execute(QStringLiteral("DELETE FROM EMPRESA"));
    EXPECT_EQ(shownLimit(), QStringLiteral("0,00"));
    EXPECT_TRUE(store(QStringLiteral("80")));
    EXPECT_EQ(storedLimit(), money("80"));
}

TEST_F(WithdrawalLimit, TheBillingScreenAsksForASupervisorHoldingBitOne)
{
    // The mask 128, which opens the withdrawal form, must not open this one; the user with only
    // bit 1 is the one let through.
    addUser(90, QStringLiteral("FISCAL"), QStringLiteral("2222"), QStringLiteral("N"), 128);
    addUser(91, QStringLiteral("GERENTE"), QStringLiteral("3333"), QStringLiteral("N"), 1);
    int formsSeen = 0;
    watcher.handle(QStringLiteral("FormLimSangria"), [&](QWidget* w) {
        ++formsSeen;
        static_cast<QDialog*>(w)->reject();
    });

    confirmAs(QStringLiteral("FISCAL"), QStringLiteral("2222"));
    openLimSangriaFromBillingScreen(nullptr, main);
    EXPECT_EQ(formsSeen, 0);
    // The plain refusal keeps the program's name for its title, not "ATENÇÃO".
    EXPECT_EQ(watcher.messages().last(), QStringLiteral("VENDIRO 26\n     Usuario não autorizado      "));

    confirmAs(QStringLiteral("GERENTE"), QStringLiteral("3333"));
    openLimSangriaFromBillingScreen(nullptr, main);
    EXPECT_EQ(formsSeen, 1);
    EXPECT_EQ(session.permissions, 0);
}

} // namespace

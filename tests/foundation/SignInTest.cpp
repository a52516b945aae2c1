/*
 * Exercises user lookup, permission bits and supervisor confirmation against a test database,
 * partly by direct calls and partly by typing into the real windows. The users fixture inserts
 * rows with either a plain or a hashed password, and one typing helper serves both windows because
 * their fields have the same object names. The confirmation fixture adds two users and a handler
 * that fills in the window once it appears, so the name and password must be stored before the
 * operation is requested. Outcomes are read from the returned user, the failure counter, the
 * window's state and the collected messages.
 */
#include "foundation/UnSenha.h"
#include "foundation/UnitAcessos.h"
#include "store/Passwords.h"
#include "store/SchemaUpgrade.h"
#include "store/Session.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {

class Users : public StoreTest {
protected:

    // Fills either SENHA or SENHAHASH and gives the other an empty fb::Value, so a test can choose
    // which kind of password the lookup meets. The mask goes into CODVEND, and the master text is
    // stored as given, which allows a lower-case flag.
    qint64 addUser(const QString& name, const QString& password, const QString& master, int mask, bool hashed = false)
    {
        qint64 id = 0;
        db.inTransaction([&](fb::Transaction& t) {
            // Assigned through the captured reference, so the id is still at hand when the
            // transaction is over.
            id = t.nextValue(QStringLiteral("SENHA"));
            t.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHA, SENHAHASH, MASTER, CODVEND) "
                                     "VALUES (:ID, :N, :S, :H, :M, :C)"),
                      {{QStringLiteral("ID"), id},
                       {QStringLiteral("N"), name},
                       {QStringLiteral("S"), hashed ? fb::Value() : fb::Value(password)},
                       {QStringLiteral("H"), hashed ? fb::Value(passwords::hash(password)) : fb::Value()},
                       {QStringLiteral("M"), master},
                       {QStringLiteral("C"), mask}});
        });
        return id;
    }

    fb::Row userRow(qint64 id)
    {
        return *db.queryFirst(QStringLiteral("SELECT * FROM MIRTUSO WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    }

    // Types a name and a password into a sign-in or confirmation window and presses Enter twice.
    static void signIn(QWidget* form, const QString& name, const QString& password)
    {
        auto* nome = form->findChild<QLineEdit*>(QStringLiteral("EditNome"));
        auto* senha = form->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
        // A refused attempt can leave its text in the window, so both fields are emptied to let
        // the helper be called repeatedly on one form.
        nome->clear();
        senha->clear();
        nome->setFocus();
        QTest::keyClicks(nome, name);
        // Enter in the name field moves on; Enter in the password field is what submits.
        QTest::keyClick(nome, Qt::Key_Return);
        QTest::keyClicks(senha, password);
        QTest::keyClick(senha, Qt::Key_Return);
    }

    // Another name for the connection the base fixture provides, so rows added here are seen by
    // the windows and lookups under test.
    fb::Connection& db = main;
};

// No user is added here: MASTER is already in the store with a plain password. Signing in must
// empty SENHA and fill SENHAHASH.
TEST_F(Users, FirstUserOfANewInstallationSignsInAndLosesItsPlainPassword)
{
    TFormProtecao form(db);
    watcher.ignore(&form);
    form.show();
    signIn(&form, QStringLiteral(" master "), QStringLiteral(" Vendiro"));

    EXPECT_EQ(form.found(), QStringLiteral("S"));
    EXPECT_EQ(form.userName(), QStringLiteral("MASTER"));
    EXPECT_EQ(form.userMaster(), QStringLiteral("S"));
    // Every window's right, so the owner reaches each window on the first day;
    // not the price lock, not leaving the billing screen unconfirmed, and no
    // profile that would keep the master to one screen.
    for (int bit = perm::AbrirFecharCaixa; bit <= perm::FecharTelaVenda; bit *= 2)
        EXPECT_EQ(hasPermission(form.userPermissions(), bit),
                  bit != perm::BloquearValorVenda && bit != perm::SairVendasSemSenha && bit != perm::FecharTelaVenda)
            << bit;
    // These two rights cannot be among the bits walked above, where just three named rights are
    // expected to be off, so they are asked for by name.
    EXPECT_FALSE(hasPermission(form.userPermissions(), perm::SomenteVenda));
    EXPECT_FALSE(hasPermission(form.userPermissions(), perm::SomenteBalcao));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(watcher.windowsSeen(), 0);

    const auto row = db.query(QStringLiteral("SELECT SENHA, SENHAHASH FROM MIRTUSO WHERE NOME = 'MASTER'")).front();
    EXPECT_TRUE(row[QStringLiteral("SENHA")].toString().isEmpty());
    EXPECT_TRUE(row[QStringLiteral("SENHAHASH")].toString().startsWith(QLatin1String("pbkdf2-sha256$")));
    // Searched in capitals because comparison ignores case, so the password could have been
    // carried along in that form.
    EXPECT_FALSE(row[QStringLiteral("SENHAHASH")].toString().contains(QLatin1String("VENDIRO")));

    // And the hash signs in from then on.
    EXPECT_TRUE(authenticateUser(db, QStringLiteral("master"), QStringLiteral("vendiro"), MatchRule::Last));
    // The last character is the digit zero, not the letter, so the password is wrong by a single
    // character.
    EXPECT_FALSE(authenticateUser(db, QStringLiteral("master"), QStringLiteral("vendir0"), MatchRule::Last));
}

TEST_F(Users, NamesAndPasswordsCompareWithoutCaseOrBlanks)
{
    const qint64 ana = addUser(QStringLiteral("ANA"), QStringLiteral("X1"), QStringLiteral("N"), 4096);
    // The stored name ends in a blank and the password is a hash of empty text: "bia" with no
    // password must match, while "x" must not.
    const qint64 bia = addUser(QStringLiteral("BIA "), QString(), QStringLiteral("N"), 8, true);
    const qint64 caio = addUser(QStringLiteral("CAIO"), QStringLiteral("PÃO"), QStringLiteral("N"), 2, true);
    // "an" checks that a name is matched whole and not as a prefix, and the empty pair that blank
    // input finds nobody. "pão" against the stored PÃO needs case folding beyond ASCII.
    const struct {
        const char* name;
        const char* password;
        std::optional<qint64> user;
    } cases[] = {
        {" ana ", "x1 ", ana}, {"ANA", "X1", ana}, {"ana", "x2", std::nullopt}, {"an", "x1", std::nullopt},
        {"bia", "", bia},      {"bia", "x", std::nullopt}, {"caio", "pão", caio}, {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // The literals are decoded as UTF-8; read as Latin-1, the "ã" would become two characters
        // and the match would fail.
        const auto got = authenticateUser(db, QString::fromUtf8(c.name), QString::fromUtf8(c.password), MatchRule::Last);
        EXPECT_EQ(got ? std::optional<qint64>(got->id) : std::nullopt, c.user) << c.name << " / " << c.password;
    }
}

// Both rows have the same name and password, so the mask is what reveals which one answered: 2 for
// the later row, 1 for the earlier.
TEST_F(Users, SignInTakesTheLastOfTwoMatchesAndConfirmationTheFirst)
{
    addUser(QStringLiteral("JOAO"), QStringLiteral("1"), QStringLiteral("N"), 1);
    addUser(QStringLiteral("JOAO"), QStringLiteral("1"), QStringLiteral("N"), 2);
    EXPECT_EQ(authenticateUser(db, QStringLiteral("joao"), QStringLiteral("1"), MatchRule::Last)->permissions, 2);
    EXPECT_EQ(authenticateUser(db, QStringLiteral("joao"), QStringLiteral("1"), MatchRule::First)->permissions, 1);
}

TEST_F(Users, WrongPasswordKeepsTheWindowOpenAndTheFourthFailureEndsTheProgram)
{
    TFormProtecao form(db);
    watcher.ignore(&form);
    form.show();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        signIn(&form, QStringLiteral("MASTER"), QStringLiteral("ERRADA"));
        EXPECT_EQ(form.loginFailures(), attempt);
        EXPECT_FALSE(form.terminateRequested());
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(form.found(), QStringLiteral("N"));
    ASSERT_EQ(watcher.messages().size(), 3);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Usuário ou senha incorretos.")));

    signIn(&form, QStringLiteral("MASTER"), QStringLiteral("ERRADA"));
    EXPECT_TRUE(form.terminateRequested());
    EXPECT_FALSE(form.isVisible());
    // The fourth failure adds two messages to the three already collected, where each earlier one
    // added a single message.
    EXPECT_EQ(watcher.messages().size(), 5);
    EXPECT_TRUE(form.userName().isEmpty());
}

TEST_F(Users, EmptyPriceTitlesGetTheDefaultsAndCompanyValuesAreRead)
{
    // Titles take 13 characters each, so the 26 blanks leave the first two empty and "xx" starts
    // the third. The expected text shows the defaults replacing the third as well.
    db.execute(QStringLiteral("UPDATE EMPRESA SET CHAVE = :C, CNPJ = '12.345.678/0001-90', EMPRESA = 'Mercadinho'"),
               {{QStringLiteral("C"), QString(26, u' ') + QStringLiteral("xx")}});
    TFormProtecao form(db);
    watcher.ignore(&form);
    form.show();
    signIn(&form, QStringLiteral("NINGUEM"), QStringLiteral("X")); // even a failed attempt fixes the titles
    EXPECT_EQ(db.query(QStringLiteral("SELECT CHAVE FROM EMPRESA")).front().at(0).toString(),
              QStringLiteral("Varejo       Atacado      Promocao     "));
    EXPECT_EQ(form.company().cnpj, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(form.company().empresa, QStringLiteral("Mercadinho"));
}

// A name longer than the users' column stays as typed and is refused naming
// the field, counting no failure; blanks around a name are no error.
TEST_F(Users, ANameTooLongIsKeptAndRefusedNamingTheFieldWithoutCountingAFailure)
{
    const QString tooLong = QStringLiteral("MASTERMASTERMAST"); // 16 characters
    TFormProtecao form(db);
    watcher.ignore(&form);
    form.show();
    // The password is the right one, so the refusal can come only from the name's length.
    signIn(&form, tooLong, QStringLiteral("VENDIRO"));
    auto* nome = form.findChild<QLineEdit*>(QStringLiteral("EditNome"));
    EXPECT_EQ(nome->text(), tooLong);
    EXPECT_EQ(form.focusWidget(), nome);
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nO campo Usuário aceita no máximo 15 caracteres.")});
    EXPECT_EQ(form.loginFailures(), 0);
    EXPECT_TRUE(form.isVisible());
    signIn(&form, QStringLiteral("   master   "), QStringLiteral("vendiro"));
    EXPECT_EQ(form.found(), QStringLiteral("S"));
}

// 4352 is 4096 + 256, so those two bits answer S and 8 answers N. Asking for 3 gives N even though
// 16383 contains both 1 and 2, because 3 is not a single bit. A negative mask grants nothing,
// although -1 has bit 1 set, and 16384 + 8 still grants 8.
TEST(Permissions, OnlyTheBitAskedForCounts)
{
    const struct {
        int mask;
        int bit;
        const char* answer;
    } cases[] = {
        {4352, 256, "S"}, {4352, 4096, "S"}, {4352, 8, "N"}, {0, 1, "N"},     {16383, 3, "N"},
        {16383, 8192, "S"}, {1, 1, "S"},     {-1, 1, "N"},   {16384, 2, "N"}, {16384 + 8, 8, "S"},
        {8191, 16384, "N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasPermission(c.mask, c.bit), QString::fromLatin1(c.answer)) << c.mask << " bit " << c.bit;
}

class Confirmation : public Users {
protected:
    void SetUp() override
    {
        // GERENTE has no rights in the mask, so a confirmation by this user rests on the master
        // flag alone. FISCAL is the reverse: one right, and a lower-case flag.
        addUser(QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 0);
        addUser(QStringLiteral("FISCAL"), QStringLiteral("F1"), QStringLiteral("s"), perm::CancelarItem);
        // The handler reads the two fields when the window appears, not when it is registered, so
        // each confirmation can use different values.
        watcher.handle(QStringLiteral("FormAcessos"), [this](QWidget* w) { signIn(w, typedName, typedPassword); });
    }

    std::optional<SupervisorConfirmation> confirm(const QString& name, const QString& password, int bit,
                                                  bool masterOnly = false)
    {
        // Stored first because confirmOperation returns after its window has been answered, and
        // the handler types these values in the meantime.
        typedName = name;
        typedPassword = password;
        return confirmOperation(db, bit, masterOnly);
    }

    QString typedName, typedPassword;
};

// The confirmation answers who confirmed and with which rights; it has no
// session to change, so the operator's own mask is in force afterwards.
TEST_F(Confirmation, MasterConfirmsOneOperationAndTheAnswerNamesTheConfirmingUser)
{
    const auto by = confirm(QStringLiteral("gerente"), QStringLiteral("g1"), perm::AbrirFecharCaixa);
    ASSERT_TRUE(by.has_value());
    EXPECT_TRUE(by->master);
    EXPECT_EQ(by->user, QStringLiteral("GERENTE"));
    // The mask returned belongs to the confirming user and not to the operation: it stays 0
    // although AbrirFecharCaixa was confirmed.
    EXPECT_EQ(by->permissions, 0);
    // Opens the window again; the handler types the name and password left by the confirm call
    // above.
    EXPECT_TRUE(ConfirmRestrictedOperation(db, perm::AbrirFecharCaixa));
}

TEST_F(Confirmation, LowerCaseMasterFlagIsNotAMasterOnlyTheMaskCounts)
{
    const auto by = confirm(QStringLiteral("FISCAL"), QStringLiteral("F1"), perm::CancelarItem);
    ASSERT_TRUE(by.has_value());
    EXPECT_FALSE(by->master);
    EXPECT_EQ(by->permissions, perm::CancelarItem);
    EXPECT_FALSE(confirm(QStringLiteral("FISCAL"), QStringLiteral("F1"), perm::AbrirFecharCaixa).has_value());
    // The right that was enough a moment ago is refused here, because masterOnly leaves the mask
    // out of account.
    EXPECT_FALSE(confirm(QStringLiteral("FISCAL"), QStringLiteral("F1"), perm::CancelarItem, true).has_value());
}

TEST_F(Confirmation, ANameTooLongIsKeptAndRefusedNamingTheField)
{
    const QString tooLong = QStringLiteral("GERENTEGERENTEGE");
    QString kept;
    // Replaces the handler from SetUp. Both attempts happen in one call, as the refused name
    // leaves the window open.
    watcher.handle(QStringLiteral("FormAcessos"), [&](QWidget* w) {
        signIn(w, tooLong, QStringLiteral("G1"));
        // Read between the attempts, since the second signIn clears the field.
        kept = w->findChild<QLineEdit*>(QStringLiteral("EditNome"))->text();
        signIn(w, QStringLiteral("gerente"), QStringLiteral("g1"));
    });
    EXPECT_TRUE(confirmOperation(db, perm::AbrirFecharCaixa).has_value());
    EXPECT_EQ(kept, tooLong);
    EXPECT_TRUE(watcher.messages().contains(QStringLiteral("ATENÇÃO\nO campo USUÁRIO aceita no máximo 15 caracteres.")))
        << watcher.messages().join(u'|').toStdString();
}

TEST_F(Confirmation, WrongPasswordThenVoltarRefusesAndSaysWhy)
{
    watcher.handle(QStringLiteral("FormAcessos"), [this](QWidget* w) {
        signIn(w, QStringLiteral("GERENTE"), QStringLiteral("ERRADA"));
        // A wrong password does not close the window, so the handler has to leave it for
        // confirmOperation to return.
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("BtVoltar")), Qt::LeftButton);
    });
    EXPECT_FALSE(confirmOperation(db, perm::AbrirFecharCaixa).has_value());
    // At least two messages are required without fixing the number; the last one must give the
    // reason for the refusal.
    ASSERT_GE(watcher.messages().size(), 2);
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Usuário ou Senha -> Está Incorreta")));
}

} // namespace

/*
 * Drives the user maintenance form as a person would, by typing into its fields and clicking its
 * buttons, and then reads the MIRTUSO table to see what was stored. The watcher answers the
 * questions the form raises and records its messages. The database starts with one user, MASTER,
 * so a count of 1 after a refused or abandoned entry means that nothing was added. Rights are kept
 * as a bit mask in CODVEND, built from the check boxes and the chosen profile button.
 */
#include "foundation/UnitManSen.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace testing_support;

namespace {

class UserMaintenance : public StoreTest {
protected:
    // Questions are answered with yes unless a test sets another answer.
    UserMaintenance() { watcher.setAnswer(QStringLiteral("SIM")); }

    // Selecting the old text first makes the keys replace it. Sending keys, unlike setText, also
    // passes through any limit the field puts on typing.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    void click(TFormManSen& form, const char* button) { child<QPushButton>(form, button)->click(); }

    // Types a new user's name, password and master flag and sets its rights.
    void newUser(TFormManSen& form, const QString& name, const QString& password, const QList<int>& boxes,
                 const char* profile)
    {
        // BtNovo comes first: without it the fields belong to the current user, and BtConfirmar
        // would change that user instead.
        click(form, "BtNovo");
        type(child<QLineEdit>(form, "EditNome"), name);
        type(child<QLineEdit>(form, "EditSenha"), password);
        type(child<QLineEdit>(form, "EditMaster"), QStringLiteral("n"));
        // Each box carries its bit value in its name, such as CheckBit128. Boxes are only ticked
        // here and never cleared, so the mask is right only if a new entry starts with none
        // ticked.
        for (int bit : boxes)
            child<QCheckBox>(form, qPrintable(QStringLiteral("CheckBit%1").arg(bit)))->setChecked(true);
        child<QRadioButton>(form, profile)->setChecked(true);
        click(form, "BtConfirmar");
    }

    // Names are stored in upper case, so callers ask for CAIXA1 after typing caixa1. The result is
    // empty if no such user exists.
    std::optional<fb::Row> user(const QString& name)
    {
        return db.queryFirst(QStringLiteral("SELECT * FROM MIRTUSO WHERE NOME = :N"), {{QStringLiteral("N"), name}});
    }

    fb::Connection& db = main;
};

TEST_F(UserMaintenance, NewUsersGetTheMaskOfTheirChoicesAndAHashedPassword)
{
    TFormManSen form(db);
    // Keeps the form itself out of what the watcher counts; otherwise windowsSeen() could not be 0
    // at the end.
    watcher.ignore(&form);
    form.show();
    // No boxes with RadioVenda gives the profile's bit alone, 4096. The second user has each box
    // of boxBits() ticked and RadioRetaguarda chosen, which together fill the twelve low bits:
    // 4095.
    newUser(form, QStringLiteral("caixa1"), QStringLiteral("c1"), {}, "RadioVenda");
    newUser(form, QStringLiteral("gerente"), QStringLiteral("g9"), TFormManSen::boxBits(), "RadioRetaguarda");

    const auto caixa = user(QStringLiteral("CAIXA1"));
    ASSERT_TRUE(caixa);
    EXPECT_EQ((*caixa)[QStringLiteral("CODVEND")].toInt(), 4096);
    // The readable password column stays empty, yet signing in works. It also accepts C1 for a
    // password typed as c1, so upper and lower case count as equal.
    EXPECT_TRUE((*caixa)[QStringLiteral("SENHA")].toString().isEmpty());
    EXPECT_TRUE(authenticateUser(db, QStringLiteral("caixa1"), QStringLiteral("C1"), MatchRule::Last));

    const auto gerente = user(QStringLiteral("GERENTE"));
    ASSERT_TRUE(gerente);
    EXPECT_EQ((*gerente)[QStringLiteral("CODVEND")].toInt(), 4095);
    EXPECT_EQ((*gerente)[QStringLiteral("MASTER")].toString(), QStringLiteral("N"));
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(UserMaintenance, LoadingAMaskChoosesTheLastProfileBitSet)
{
    TFormManSen form(db);
    // 4 and 8192 each choose a profile, and the later one wins: 8196 goes in, RadioBalcao is
    // chosen and 8192 comes out, the 4 being dropped. In the next mask 4 is the only profile bit,
    // so RadioRetaguarda is chosen and 517 comes back whole.
    form.loadMask(8192 + 4);
    EXPECT_TRUE(child<QRadioButton>(form, "RadioBalcao")->isChecked());
    EXPECT_EQ(form.currentMask(), 8192);
    form.loadMask(4 + 1 + 512);
    EXPECT_TRUE(child<QRadioButton>(form, "RadioRetaguarda")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "CheckBit512")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBit2")->isChecked());
    EXPECT_EQ(form.currentMask(), 4 + 1 + 512);
}

TEST_F(UserMaintenance, DuplicateNamesAreRefused)
{
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    // Typed in lower case, but compared and reported as MASTER, the user already there.
    newUser(form, QStringLiteral("master"), QStringLiteral("x"), {}, "RadioVenda");
    ASSERT_EQ(watcher.messages().size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Já existe um usuário com o nome MASTER.")));
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM MIRTUSO")).front().at(0).toInt(), 1);
}

// Each field keeps what is typed; one longer than the user row holds is
// refused naming it, with the focus back in it, and no user is stored.
TEST_F(UserMaintenance, AFieldTooLongIsKeptAndRefusedNamingIt)
{
    // Each text is beyond its limit: 18 characters for 15, 11 for 10, and 2 for 1.
    const struct {
        const char* field;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"EditNome", "OPERADORA DO CAIXA", "O campo Nome aceita no máximo 15 caracteres."},
        {"EditSenha", "SENHA12345X", "O campo Senha aceita no máximo 10 caracteres."},
        {"EditMaster", "SN", "O campo Master (S/N) aceita só um caractere."},
    };
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Messages add up over the rounds; without clearing them the count of one below would fail
        // from the second round on.
        watcher.clear();
        click(form, "BtNovo");
        // Valid values go in first, so the field under test is the only one that can be refused.
        type(child<QLineEdit>(form, "EditNome"), QStringLiteral("ana"));
        type(child<QLineEdit>(form, "EditSenha"), QStringLiteral("a1"));
        type(child<QLineEdit>(form, "EditMaster"), QStringLiteral(" n "));
        auto* field = child<QLineEdit>(form, c.field);
        type(field, QString::fromLatin1(c.typed));
        click(form, "BtConfirmar");
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        // Asks the form for its own focus child, which does not depend on the form being the
        // active window.
        EXPECT_EQ(form.focusWidget(), field);
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages()[0].contains(QString::fromUtf8(c.refusal))) << watcher.messages()[0].toStdString();
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM MIRTUSO")).front().at(0).toInt(), 1);
    }
    // Blanks around the master flag are no error.
    type(child<QLineEdit>(form, "EditMaster"), QStringLiteral(" n "));
    // The last round left only the master flag wrong, so the name and password typed there are
    // still in place and this click saves them.
    click(form, "BtConfirmar");
    const auto ana = user(QStringLiteral("ANA"));
    ASSERT_TRUE(ana) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ((*ana)[QStringLiteral("MASTER")].toString(), QStringLiteral("N"));
}

TEST_F(UserMaintenance, AbandonedNewUserLeavesNoRow)
{
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    click(form, "BtNovo");
    // Leaving must drop the new entry without storing a half-filled row.
    click(form, "BtRetornar");
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM MIRTUSO")).front().at(0).toInt(), 1);
}

TEST_F(UserMaintenance, EditingKeepsThePasswordWhenItsFieldIsLeftEmpty)
{
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    newUser(form, QStringLiteral("ana"), QStringLiteral("a1"), {}, "RadioVenda");
    // After saving, the first user is current; pick ANA in the grid and give her another right.
    auto* grid = form.findChild<QWidget*>(QStringLiteral("GridUsuarios"));
    ASSERT_NE(grid, nullptr);
    // One step down from the first row, MASTER, reaches ANA. The check that follows stops the test
    // before it could change the wrong user's rights.
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(form.currentId(), (*user(QStringLiteral("ANA")))[QStringLiteral("ID")].toLongLong());
    child<QCheckBox>(form, "CheckBit128")->setChecked(true);
    click(form, "BtConfirmar");

    // The new right is added to the 4096 she already had. EditSenha was not touched, and an empty
    // field there means the password is unchanged, not that it becomes empty.
    EXPECT_EQ((*user(QStringLiteral("ANA")))[QStringLiteral("CODVEND")].toInt(), 4096 + 128);
    EXPECT_TRUE(authenticateUser(db, QStringLiteral("ana"), QStringLiteral("a1"), MatchRule::Last));
}

TEST_F(UserMaintenance, TheLastMasterCanBeNeitherDeletedNorDemoted)
{
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    // Both attempts below act on the current user, so this must be MASTER.
    ASSERT_EQ(form.currentId(), (*user(QStringLiteral("MASTER")))[QStringLiteral("ID")].toLongLong());
    // The watcher would answer yes to a question, so it is the rule about the last master that
    // keeps the row.
    click(form, "BtExcluir");
    EXPECT_TRUE(user(QStringLiteral("MASTER")));
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("É obrigatório manter um usuário MASTER.")));

    type(child<QLineEdit>(form, "EditMaster"), QStringLiteral("N"));
    click(form, "BtConfirmar");
    // The typed N never reaches the table; the stored flag is still S.
    EXPECT_EQ((*user(QStringLiteral("MASTER")))[QStringLiteral("MASTER")].toString(), QStringLiteral("S"));
}

TEST_F(UserMaintenance, DeleteAsksFirst)
{
    TFormManSen form(db);
    watcher.ignore(&form);
    form.show();
    newUser(form, QStringLiteral("temp"), QStringLiteral("t"), {}, "RadioVenda");
    auto* grid = child<QTableWidget>(form, "GridUsuarios");
    const QList<QTableWidgetItem*> found = grid->findItems(QStringLiteral("TEMP"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const int chosen = found[0]->row();
    // Moving the grid's current cell also makes that row the user the buttons act on.
    grid->setCurrentCell(chosen, 0);
    ASSERT_GT(chosen, 0) << "TEMP is not the first row, so a list back on its first row would show";

    // The question names the user; after "NÃO" the highlight stays on that user.
    watcher.setAnswer(QStringLiteral("NÃO"));
    click(form, "BtExcluir");
    EXPECT_TRUE(user(QStringLiteral("TEMP")));
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Excluir o usuário TEMP?")))
        << watcher.messages().last().toStdString();
    EXPECT_EQ(grid->currentRow(), chosen);
    EXPECT_EQ(form.currentId(), (*user(QStringLiteral("TEMP")))[QStringLiteral("ID")].toLongLong());

    // Same button and same row as before; only the answer differs, and now the user goes.
    watcher.setAnswer(QStringLiteral("SIM"));
    click(form, "BtExcluir");
    EXPECT_FALSE(user(QStringLiteral("TEMP")));
}

} // namespace

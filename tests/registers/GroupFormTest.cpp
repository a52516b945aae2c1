/*
 * Drives the form for product groups by typing, keys and buttons, and checks the questions asked,
 * the messages shown and the rows left in TIPOS and PRODUTOS. A test shows the form, sets the
 * watcher's answer before the step that raises a question, and then searches the collected
 * messages. Edit1 holds the code, Edit2 the name, and BitBtn1 saves. Return in the code field
 * opens a stored group or offers a new one, so the tests load a group that way before changing it.
 */
#include "kit/RegisterListPanel.h"
#include "registers/Groups.h"
#include "registers/UnitTipos.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {

class GroupForm : public StoreTest {
protected:
    GroupForm()
    {
        // The codes leave gaps on purpose of the checks below: a new group is proposed as 6, one
        // above the highest, not as the free 2 or 4.
        for (auto [code, name] : {std::pair{1, "BEBIDAS"}, {3, "FRIOS"}, {5, "LIMPEZA"}}) {
            groups::Group g{0, code, QString::fromLatin1(name)};
            groups::registerTable().insert(main, g);
        }
    }
    void show(QWidget& form)
    {
        // Keeps the form under test out of the watcher's dealings, which are meant for the
        // questions and messages it raises.
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        // Keys are sent to the application's focus widget, so the window has to be active before a
        // test types. A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Replaces what the field held. Nothing is confirmed: a code typed here is not looked up until
    // Return is pressed.
    static void type(QWidget& form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }
    static void press(QWidget& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to whatever has the focus at that moment, normally the field last typed in,
        // and to the form when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key, mods);
        // Lets the event loop run, so that work queued by the key is done before the test looks at
        // the result.
        QTest::qWait(150);
    }
    // Looks for part of a text in everything collected since the last clear. A test that wants the
    // messages of one step must clear before it.
    bool told(const QString& text) const
    {
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
    // An unknown code gives an empty string, the same as a group with a blank name.
    QString nameOf(int code) { return groups::byCode(main, code) ? groups::byCode(main, code)->nome.trimmed() : QString(); }
};

// The form's three states, each with and without a typed change: whether
// closing asks first, and what "Salvar alterações" then does.
TEST_F(GroupForm, EachStateWithAndWithoutChangesClosesAndSavesAsExpected)
{
    enum class State { None, Stored, New };
    // A name typed with no group open already counts as a change, yet saving still fails for want
    // of a code. Saving an unchanged stored group succeeds and leaves its name as it was.
    const struct {
        State state;
        bool changed;
        bool closeAsks;
        const char* saveMessage;
        int storedCode; // the group written, 0 for none
        const char* storedName;
    } cases[] = {
        {State::None, false, false, "Informe um código numérico maior que zero.", 0, ""},
        {State::None, true, true, "Informe um código numérico maior que zero.", 0, ""},
        {State::Stored, false, false, "Grupo/família salvo com sucesso.", 3, "FRIOS"},
        {State::Stored, true, true, "Grupo/família salvo com sucesso.", 3, "FRIOS FINOS"},
        // Closing asks only once the name was changed: a new group only proposed loses nothing.
        {State::New, false, false, "Informe o nome do grupo/família.", 0, ""},
        {State::New, true, true, "Grupo/família salvo com sucesso.", 6, "PADARIA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " changed " << c.changed);
        // A form of its own for each case, so neither the open group nor a pending change carries
        // over.
        TFormTipos form(main);
        show(form);
        if (c.state == State::Stored) {
            type(form, "Edit1", QStringLiteral("3"));
            press(form, Qt::Key_Return);
            ASSERT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FRIOS")) << seen();
        } else if (c.state == State::New) {
            child<QPushButton>(form, "SpeedButton1")->click();
            ASSERT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("6"));
        }
        // Typed in small letters; the names expected in the table are in capitals.
        if (c.changed)
            type(form, "Edit2", c.state == State::Stored ? QStringLiteral("frios finos") : QStringLiteral("padaria"));

        watcher.clear();
        // With "N" the question keeps the form open, so its visibility afterwards tells whether it
        // asked.
        watcher.setAnswer(QStringLiteral("N"));
        form.reject();
        QTest::qWait(50);
        EXPECT_EQ(told(QStringLiteral("Existem alterações não salvas. Deseja fechar mesmo assim?")), c.closeAsks) << seen();
        // Answered no, the form stays; without changes it closed at once.
        EXPECT_EQ(form.isVisible(), c.closeAsks);
        // A closed form is merely hidden and keeps its fields, so the save below is tried in the
        // same state as the closing was.
        if (!form.isVisible())
            show(form);

        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        child<QPushButton>(form, "BitBtn1")->click();
        QTest::qWait(50);
        EXPECT_TRUE(told(QString::fromUtf8(c.saveMessage))) << seen();
        if (c.storedCode) {
            EXPECT_EQ(nameOf(c.storedCode), QString::fromLatin1(c.storedName));
        }
        // Of the six cases, only the new group with a name adds a row to the three seeded ones.
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM TIPOS"))->at(0).toInt(),
                  c.state == State::New && c.changed ? 4 : 3);
        // Hiding raises no question about changes, unlike reject.
        form.hide();
        // Puts the table back for the next case: with 6 gone, 6 is proposed again, and code 3 has
        // its first name.
        main.execute(QStringLiteral("DELETE FROM TIPOS WHERE CODIGO = 6"));
        main.execute(QStringLiteral("UPDATE TIPOS SET NOME = 'FRIOS' WHERE CODIGO = 3"));
    }
}

TEST_F(GroupForm, ANewCodeTypedAndSavedByItsKeyMovesTheProductsAfterAskingWithTheirCount)
{
    // Three products in group 3 give the count that the question must mention.
    for (int i = 1; i <= 3; ++i)
        product({.id = i, .code = QStringLiteral("00000%1").arg(i), .group = 3});
    TFormTipos form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("3"));
    press(form, Qt::Key_Return);
    ASSERT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FRIOS"));

    // Not followed by Return, which would look up 30 as another group. Left as typed, it is a new
    // code for the open group 3 when Alt+S saves.
    type(form, "Edit1", QStringLiteral("30"));
    watcher.clear();
    watcher.setAnswer(QStringLiteral("S"));
    press(form, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(100);

    ASSERT_FALSE(watcher.messages().isEmpty());
    // Checking the first message shows that the question comes before any report of success.
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Mudar o código do grupo/família de 3 para 30?")))
        << seen();
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("3 produtos deste grupo/família passam"))) << seen();
    EXPECT_EQ(nameOf(30), QStringLiteral("FRIOS"));
    // The products have to follow the group; left at 3, they would point to a code that no longer
    // exists.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CLASSE = 30"))->at(0).toInt(), 3);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("30"));
}

TEST_F(GroupForm, AnsweringNoToTheMoveWritesNothing)
{
    // A single product, so the question must use its singular wording.
    product({.id = 1, .code = QStringLiteral("000001"), .group = 3});
    TFormTipos form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("3"));
    press(form, Qt::Key_Return);
    type(form, "Edit1", QStringLiteral("30"));
    watcher.setAnswer(QStringLiteral("N"));
    press(form, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(100);
    EXPECT_TRUE(told(QStringLiteral("1 produto deste grupo/família passa para o código 30."))) << seen();
    // Both sides are checked: the group keeps code 3, and so does its product.
    EXPECT_EQ(nameOf(3), QStringLiteral("FRIOS"));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT CLASSE FROM PRODUTOS"))->at(0).toInt(), 3);
}

TEST_F(GroupForm, AnUnknownCodeOffersANewGroupThatNeedsAName)
{
    TFormTipos form(main);
    show(form);
    // "S" accepts the offer to register code 7.
    watcher.setAnswer(QStringLiteral("S"));
    type(form, "Edit1", QStringLiteral("7"));
    press(form, Qt::Key_Return);
    EXPECT_TRUE(told(QStringLiteral("O código 7 não existe.\nDeseja cadastrar um novo grupo/família?"))) << seen();
    // The window's own focus: the platform gives the window back its activation after the question in its own time.
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "Edit2"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit2")->text().isEmpty());

    // Accepting the offer stored nothing yet. Without a name the save is refused, and code 7 must
    // still be missing from the table.
    watcher.clear();
    watcher.setAnswer(QStringLiteral("OK"));
    child<QPushButton>(form, "BitBtn1")->click();
    EXPECT_TRUE(told(QStringLiteral("Informe o nome do grupo/família."))) << seen();
    EXPECT_FALSE(groups::byCode(main, 7).has_value());
}

TEST_F(GroupForm, MovingInTheListAfterAChangeAsksAndNoKeepsTheGroupBeingEdited)
{
    TFormTipos form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("3"));
    press(form, Qt::Key_Return);
    // An unsaved change is needed for the question to come up when the list moves on.
    type(form, "Edit2", QStringLiteral("X"));

    auto* grid = child<QTableView>(form, "DBGrid1");
    grid->setFocus();
    watcher.setAnswer(QStringLiteral("N"));
    press(form, Qt::Key_Down);
    QTest::qWait(100);
    EXPECT_TRUE(told(QStringLiteral("Existem alterações ainda não salvas.\nDeseja descartá-las e abrir o registro "
                                    "selecionado?")))
        << seen();
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("3"));
    // The list has to go back to group 3 as well; otherwise its marked row and the fields would
    // show different groups.
    EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("3"));
}

// What is typed is kept or refused naming the field, never cut: the name box
// takes one character past the column and the save refuses it.
TEST_F(GroupForm, ANameOnePastItsColumnIsRefusedNamingTheFieldNeverCut)
{
    TFormTipos form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("3"));
    press(form, Qt::Key_Return);
    ASSERT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FRIOS")) << seen();

    // 21 characters, one more than the name column accepts.
    const QString twentyOne = QStringLiteral("FRIOS E LATICINIOS FI");
    type(form, "Edit2", twentyOne);
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), twentyOne) << "every key is kept";
    watcher.clear();
    watcher.setAnswer(QStringLiteral("OK"));
    child<QPushButton>(form, "BitBtn1")->click();
    QTest::qWait(50);
    EXPECT_TRUE(told(QStringLiteral("O campo Nome do grupo/família aceita no máximo 20 caracteres."))) << seen();
    // The refused save must leave the stored name untouched, not replace it with the first 20
    // characters.
    EXPECT_EQ(nameOf(3), QStringLiteral("FRIOS"));

    // 20 characters with a blank on either side. The length is judged after trimming, so this is
    // accepted where the 21 above were not.
    type(form, "Edit2", u' ' + twentyOne.left(20) + u' ');
    watcher.clear();
    child<QPushButton>(form, "BitBtn1")->click();
    QTest::qWait(50);
    EXPECT_TRUE(told(QStringLiteral("Grupo/família salvo com sucesso."))) << seen();
    EXPECT_EQ(nameOf(3), twentyOne.left(20)) << "blanks around do not count";
}

} // namespace

/*
 * Drives the company form with keys and clicks, then compares three places that must agree: the
 * edits on screen, the single EMPRESA row and the company data held by the session. The form reads
 * the row while it is being constructed, so a test that needs particular data, a failing write or
 * a missing row prepares the database first. Saving writes the row and then shows up in the
 * session, which starts out with a marker value that reveals an unwanted change. Message windows
 * are collected by the watcher, and tests that show the form tell the watcher to ignore it so that
 * the form is not counted as one.
 */
#include "foundation/UnitEmpresa.h"
#include "store/Session.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class CompanyRegister : public StoreTest {
protected:
    CompanyRegister()
    {
        // These are the six values sessionCompany() returns. A test that still finds ANTES in them
        // knows that no save has reached the session.
        CompanyRow& c = session.company;
        c.empresa = c.endereco = c.cidade = c.estado = c.cnpj = c.iestadual = QStringLiteral("ANTES");
    }

    // Looks the edit up by its object name. A name that is not found is reported, but EXPECT_NE
    // does not end the function, so the null pointer still goes back to the caller.
    QLineEdit* edit(QWidget& form, const char* name)
    {
        auto* e = form.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    QPushButton* salvar(QWidget& form)
    {
        auto* b = form.findChild<QPushButton*>(QStringLiteral("BtSalvar"));
        EXPECT_NE(b, nullptr);
        return b;
    }

    // Replaces a field's text by typing, as the user would.
    void retype(QLineEdit* e, const QString& text)
    {
        // Key events are used because setText() would bypass validators and would not emit
        // textEdited, so the form would not see a user's change. Selecting everything before
        // Delete makes the new text replace the old one instead of joining it.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        typeText(e, text);
    }

    // The UPDATE has no WHERE clause and relies on the table already holding its one row; on an
    // empty table it changes nothing. Values are stored as given, without the upper-casing that
    // the form applies.
    void setRow(const QString& empresa, const QString& endereco, const QString& cidade, const QString& estado,
                const QString& cnpj, const QString& ie, const QString& fone)
    {
        db.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = :A, ENDERECO = :B, CIDADE = :C, ESTADO = :D, "
                                  "CNPJ = :E, IESTADUAL = :F, TELEFONE = :G"),
                   {{QStringLiteral("A"), empresa},
                    {QStringLiteral("B"), endereco},
                    {QStringLiteral("C"), cidade},
                    {QStringLiteral("D"), estado},
                    {QStringLiteral("E"), cnpj},
                    {QStringLiteral("F"), ie},
                    {QStringLiteral("G"), fone}});
    }

    // Returns the columns in the order of setRow's parameters and of kEdits, so one index means
    // the same field in all three. An empty table gives an empty list, for which value(0) yields
    // an empty string where first() would not be allowed.
    QStringList row()
    {
        const auto r = db.queryFirst(
            QStringLiteral("SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, TELEFONE FROM EMPRESA"));
        QStringList out;
        if (r)
            for (int i = 0; i < r->size(); ++i)
                out << r->at(i).toString();
        return out;
    }

    // Follows the order of the first six entries of row(); the telephone is not part of the
    // comparison.
    QStringList sessionCompany() const
    {
        const CompanyRow& c = session.company;
        return {c.empresa, c.endereco, c.cidade, c.estado, c.cnpj, c.iestadual};
    }

    void makeCompanyWritesFail()
    {
        // The trigger raises this exception before an insert or update, so a save fails inside the
        // database while the row stays readable. The exception has to exist before the trigger
        // that names it.
        db.execute(QStringLiteral("CREATE EXCEPTION E_SEM_GRAVAR 'gravação recusada'"));
        db.execute(QStringLiteral(
            "CREATE TRIGGER T_SEM_GRAVAR FOR EMPRESA BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION E_SEM_GRAVAR; END"));
        // Statements kept from before the schema change are dropped, so the next write is prepared
        // against the table with its trigger.
        db.clearStatementCache();
    }

    // Another name for the fixture's main connection. The forms get this same connection, so the
    // checks read through the one that the form wrote with.
    fb::Connection& db = main;
};

// The order matters: it is the path Enter takes through the form and also the column order of
// row().
const char* const kEdits[] = {"EditEmpresa", "EditEndereco", "EditCidade", "EditEstado",
                              "EditCnpj",    "EditIEstadual", "EditTelefone"};

TEST_F(CompanyRegister, ShowsTheCompanyRowInUpperCase)
{
    // Mixed case with accents is stored on purpose: a conversion that handled ASCII alone would
    // leave the ã of Pão or the ó of Maceió in lower case.
    setRow(QStringLiteral("Padaria Pão Quente"), QStringLiteral("Rua das Acácias, 12"), QStringLiteral("Maceió"),
           QStringLiteral("al"), QStringLiteral("12.345.678/0001-90"), QStringLiteral("isento"),
           QStringLiteral("(82) 3333-4444"));
    // The form is never shown in this test; its edits are filled as soon as the constructor
    // returns.
    TFormEmpresa form(db, session);
    EXPECT_TRUE(form.loaded());
    const QStringList expected = {QStringLiteral("PADARIA PÃO QUENTE"), QStringLiteral("RUA DAS ACÁCIAS, 12"),
                                  QStringLiteral("MACEIÓ"), QStringLiteral("AL"),
                                  QStringLiteral("12.345.678/0001-90"), QStringLiteral("ISENTO"),
                                  QStringLiteral("(82) 3333-4444")};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(edit(form, kEdits[i])->text(), expected[i]) << kEdits[i];
        EXPECT_TRUE(edit(form, kEdits[i])->isEnabled()) << kEdits[i];
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cadastro da Empresa"));
    // The heading is searched for by its text among the labels. It reads "de Empresa", while the
    // window title checked above reads "da Empresa".
    bool titleFound = false;
    for (QLabel* l : form.findChildren<QLabel*>())
        titleFound = titleFound || l->text() == QStringLiteral("Cadastro de Empresa");
    EXPECT_TRUE(titleFound);
}

TEST_F(CompanyRegister, TypedDataIsSavedInUpperCaseWithQuotesAndAccentsAndReachesTheSession)
{
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    retype(edit(form, "EditEmpresa"), QStringLiteral("Açougue São João"));
    // The apostrophe here and the one in the CNPJ would end a string literal if the value were
    // pasted into the SQL text. Both must come back from the table as ordinary characters.
    retype(edit(form, "EditEndereco"), QStringLiteral("Av. Brasília, 1.200 - d'Ávila"));
    retype(edit(form, "EditCidade"), QStringLiteral("São Paulo"));
    retype(edit(form, "EditEstado"), QStringLiteral("sp"));
    retype(edit(form, "EditCnpj"), QStringLiteral("12.345'678/0001-90"));
    retype(edit(form, "EditIEstadual"), QStringLiteral("isento"));
    retype(edit(form, "EditTelefone"), QStringLiteral("(11) 5555-0000 r'1"));
    // Enter from the telephone reaches the button, and Enter there saves.
    QTest::keyClick(edit(form, "EditTelefone"), Qt::Key_Return);
    // The form's own focusWidget() is asked, not the application's, so the check holds even if the
    // window system has not made the form active.
    ASSERT_EQ(form.focusWidget(), salvar(form));
    QTest::keyClick(salvar(form), Qt::Key_Return);

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(row(), (QStringList{QStringLiteral("AÇOUGUE SÃO JOÃO"), QStringLiteral("AV. BRASÍLIA, 1.200 - D'ÁVILA"),
                                  QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
                                  QStringLiteral("12.345'678/0001-90"), QStringLiteral("ISENTO"),
                                  QStringLiteral("(11) 5555-0000 R'1")}));
    // The session receives the values in the upper-case form that was stored, not as they were
    // typed.
    EXPECT_EQ(sessionCompany(), (QStringList{QStringLiteral("AÇOUGUE SÃO JOÃO"), QStringLiteral("AV. BRASÍLIA, 1.200 - D'ÁVILA"),
                                      QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
                                      QStringLiteral("12.345'678/0001-90"), QStringLiteral("ISENTO")}));
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

TEST_F(CompanyRegister, EnterMovesThroughTheFieldsInOrderWithoutSaving)
{
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    const QStringList before = row();
    for (int i = 0; i < 7; ++i) {
        QLineEdit* e = edit(form, kEdits[i]);
        const QString text = e->text();
        e->setFocus();
        // This is the keypad's Enter; the saving test above presses the main Return key, so both
        // are covered.
        QTest::keyClick(e, Qt::Key_Enter);
        // For i from 0 to 5 the next edit should get the focus. At i = 6, the telephone, there is
        // no next edit and the save button is expected.
        QWidget* expected = i + 1 < 7 ? static_cast<QWidget*>(edit(form, kEdits[i + 1])) : salvar(form);
        EXPECT_EQ(form.focusWidget(), expected) << kEdits[i];
        EXPECT_EQ(e->text(), text) << kEdits[i];
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(row(), before);
    EXPECT_EQ(sessionCompany().first(), QStringLiteral("ANTES"));
}

TEST_F(CompanyRegister, SavingUnchangedRewritesTheRowAndRefreshesTheSession)
{
    setRow(QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA 7, 70"), QStringLiteral("NATAL"),
           QStringLiteral("RN"), QStringLiteral("11.222.333/0001-44"), QStringLiteral("20.123.456-7"),
           QStringLiteral("8433330000"));
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    // The session still holds ANTES at this point, although the form has already read the row.
    // Loading does not update the session; saving does, even when no field was edited.
    QTest::mouseClick(salvar(form), Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(row(), (QStringList{QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA 7, 70"),
                                  QStringLiteral("NATAL"), QStringLiteral("RN"), QStringLiteral("11.222.333/0001-44"),
                                  QStringLiteral("20.123.456-7"), QStringLiteral("8433330000")}));
    EXPECT_EQ(sessionCompany(), (QStringList{QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA 7, 70"),
                                      QStringLiteral("NATAL"), QStringLiteral("RN"),
                                      QStringLiteral("11.222.333/0001-44"), QStringLiteral("20.123.456-7")}));
}

TEST_F(CompanyRegister, FieldsKeepWhatIsTypedAndAreRefusedNamedWhenTheirColumnsCannotHoldIt)
{
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    // The lengths count characters. Ç takes two bytes in UTF-8, so 40 of them fit Empresa only if
    // the limit is not measured in bytes, and being upper case already it comes back from the form
    // unchanged.
    const struct {
        const char* edit;
        const char* caption;
        int column; // index in row()
        int length;
    } cases[] = {{"EditEmpresa", "Empresa", 0, 40},      {"EditEndereco", "Endereço", 1, 40},
                 {"EditCidade", "Cidade", 2, 20},        {"EditEstado", "Estado", 3, 2},
                 {"EditCnpj", "CNPJ", 4, 20},            {"EditIEstadual", "I Estadual", 5, 20},
                 {"EditTelefone", "Telefone", 6, 20}};
    // Taken before any typing, so all the refused attempts below are compared with the same
    // untouched row.
    const QStringList before = row();
    // One character past its column, field by field: kept as typed, refused naming it, nothing written.
    for (const auto& c : cases)
        retype(edit(form, c.edit), QString(c.length, u'Ç'));
    // All fields now sit exactly at their limit, so one field at a time is too long and the single
    // message can be tied to it. For Estado, three characters are typed, all three must stay on
    // screen, and the click must report a maximum of 2.
    for (const auto& c : cases) {
        retype(edit(form, c.edit), QString(c.length + 1, u'Ç'));
        EXPECT_EQ(edit(form, c.edit)->text(), QString(c.length + 1, u'Ç')) << c.edit;
        // Clearing here makes the count of one belong to this click and not to the previous
        // field's refusal.
        watcher.clear();
        QTest::mouseClick(salvar(form), Qt::LeftButton);
        ASSERT_EQ(watcher.windowsSeen(), 1) << c.edit;
        EXPECT_TRUE(watcher.messages().last().endsWith(
            QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QString::fromUtf8(c.caption)).arg(c.length)))
            << watcher.messages().last().toStdString();
        EXPECT_EQ(row(), before) << c.edit;
        // Blanks around the column's whole width do not count, nor are they stored.
        retype(edit(form, c.edit), u' ' + QString(c.length, u'Ç') + u' ');
    }
    // Each field now holds its column's width plus a blank at either end, for example 22
    // characters in Cidade. This one click must store them all, with Cidade back at 20.
    watcher.clear();
    QTest::mouseClick(salvar(form), Qt::LeftButton);
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
    const QStringList stored = row();
    for (const auto& c : cases)
        EXPECT_EQ(stored.value(c.column), QString(c.length, u'Ç')) << c.edit;
}

TEST_F(CompanyRegister, ADatabaseErrorIsShownAndChangesNothing)
{
    setRow(QStringLiteral("LOJA VELHA"), QStringLiteral("RUA A"), QStringLiteral("RECIFE"), QStringLiteral("PE"),
           QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // Must come after setRow, whose own UPDATE would otherwise be stopped by the trigger.
    makeCompanyWritesFail();
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    retype(edit(form, "EditEmpresa"), QStringLiteral("Loja Nova"));
    retype(edit(form, "EditCnpj"), QStringLiteral("99"));
    QTest::mouseClick(salvar(form), Qt::LeftButton);

    // An ASSERT, because the next lines index the list and must not run on an empty one.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Os dados da empresa não foram gravados.")));
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("gravação recusada")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(row(), (QStringList{QStringLiteral("LOJA VELHA"), QStringLiteral("RUA A"), QStringLiteral("RECIFE"),
                                  QStringLiteral("PE"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Two fields had been edited, yet none of the six session values moved: the session must not
    // get ahead of a row that failed to be stored.
    EXPECT_EQ(sessionCompany(), QStringList(6, QStringLiteral("ANTES")));
    EXPECT_EQ(edit(form, "EditEmpresa")->text(), QStringLiteral("LOJA NOVA")); // the typing is kept for another try

    // With the database still refusing, Esc leaves without saving rather than
    // trapping the user, once asked whether the typing may be dropped.
    watcher.setAnswer(QStringLiteral("SIM"));
    // The answer is set before this key press because the question appears while the press is
    // still being handled, and the test could not reply afterwards.
    QTest::keyClick(edit(form, "EditEmpresa"), Qt::Key_Escape);
    ASSERT_EQ(watcher.messages().size(), 2);
    // The list was not cleared, so the database error is still at index 0 and the question comes
    // second.
    EXPECT_TRUE(watcher.messages()[1].contains(HouseDialog::kDiscardQuestion));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(sessionCompany(), QStringList(6, QStringLiteral("ANTES")));
}

TEST_F(CompanyRegister, WithoutACompanyRowSavingCreatesIt)
{
    db.execute(QStringLiteral("DELETE FROM EMPRESA"));
    TFormEmpresa form(db, session);
    watcher.ignore(&form);
    form.show();
    for (const char* name : kEdits)
        EXPECT_TRUE(edit(form, name)->text().isEmpty()) << name;
    // Two fields are filled and the other five stay empty, which must not prevent the save.
    retype(edit(form, "EditEmpresa"), QStringLiteral("Loja Única"));
    retype(edit(form, "EditEstado"), QStringLiteral("MG"));
    QTest::mouseClick(salvar(form), Qt::LeftButton);

    // Counting the rows shows that the save inserted exactly one; reading the first row alone
    // would not reveal a duplicate.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).front().at(0).toInt(), 1);
    EXPECT_EQ(row().value(0), QStringLiteral("LOJA ÚNICA"));
    EXPECT_EQ(session.company.empresa, QStringLiteral("LOJA ÚNICA"));
    EXPECT_EQ(session.company.estado, QStringLiteral("MG"));
}

TEST_F(CompanyRegister, AnUnreadableCompanyRowCannotBeOverwritten)
{
    setRow(QStringLiteral("LOJA"), QStringLiteral("RUA"), QStringLiteral("CIDADE"), QStringLiteral("SE"),
           QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // Reading fails while the table cannot be selected from.
    db.execute(QStringLiteral("ALTER TABLE EMPRESA ALTER COLUMN TELEFONE TO TELEFONE_X"));
    // Drops statements prepared while the column still had its old name, so that the form's read
    // has to be prepared again and fails.
    db.clearStatementCache();
    TFormEmpresa form(db, session);
    EXPECT_FALSE(form.loaded());
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Não foi possível ler os dados da empresa.")));
    EXPECT_FALSE(salvar(form)->isEnabled());

    // The column gets its name back before the click, so the database would accept a write again
    // and the disabled button alone stands in the way. row() needs the name too, since it selects
    // TELEFONE.
    db.execute(QStringLiteral("ALTER TABLE EMPRESA ALTER COLUMN TELEFONE_X TO TELEFONE"));
    db.clearStatementCache();
    QTest::mouseClick(salvar(form), Qt::LeftButton);
    EXPECT_EQ(row().value(0), QStringLiteral("LOJA"));
}

} // namespace

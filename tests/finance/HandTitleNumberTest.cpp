/*
 * Checks that a receivable title registered by hand cannot get a number made of digits alone,
 * first on the bare rule and then through the window. The rule is a function returning a refusal
 * sentence, empty when the number is accepted. The window tests share a fixture that seeds a
 * CONTCAIXA row and a customer and answers the dialogs. Each fills a form key by key, saves with
 * F7 and counts the rows in RECARQ. Keys go to whichever widget holds the focus, so a form has to
 * be shown and active before typing starts.
 */
#include "finance/HandTitleNumber.h"
#include "finance/UnitCadDup.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {

TEST(HandTitleNumber, OnlyANumberOfDigitsAloneIsRefused)
{
    // Blanks around the digits do not rescue a number: " 0042 " is refused like "12345". A blank,
    // point or hyphen between them does, and an empty number is not this rule's concern.
    struct Case {
        const char* typed;
        bool refused;
    } cases[] = {{"12345", true}, {" 0042 ", true}, {"A-12345", false}, {"01.000000123", false},
                 {"12 345", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(!handTitleNumberRefusal(QString::fromLatin1(c.typed)).isEmpty(), c.refused) << c.typed;
}

// The receivables window registering a title by hand: a number of digits is
// refused naming it, and nothing is written; with a letter it is written.
class HandTitleWindow : public StoreTest {
protected:
    HandTitleWindow()
    {
        // The UPDATE below changes nothing in an empty table, so a row is inserted first when
        // there is none.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 12"));
        customer({.id = 25, .code = 25, .name = QStringLiteral("MARIA DAS DORES")});
        // Notices acknowledged, "Cadastra?" answered yes.
        watcher.handleOthers([](QWidget* w) {
            // The first visible button whose caption ends in OK or SIM is clicked, and the return
            // keeps it to one click per window.
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible() && (b->text().endsWith(QLatin1String("OK")) || b->text().endsWith(QLatin1String("SIM")))) {
                    b->click();
                    return;
                }
            // A window with neither button is rejected so that the test does not hang on it. The
            // cast is unchecked, so such a window has to be a QDialog.
            static_cast<QDialog*>(w)->reject();
        });
    }

    // Replaces a field's content through real key events, so that the form's own handlers run as
    // they do for a clerk. The Backspace clears the selected text before the new text is typed.
    void retype(TFormCadDup& f, const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(f, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }
    void key(TFormCadDup& f, Qt::Key k)
    {
        // The target is looked up at each press because Return can move the focus; the form itself
        // takes the key when nothing has it. The short wait lets the events that the key queued
        // run before the test looks.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, k);
        QTest::qWait(20);
    }
    int titles(const char* number)
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE DUPLICATA = :D"),
                               {{QStringLiteral("D"), QString::fromLatin1(number)}})
            ->at(0)
            .toInt();
    }
};

TEST_F(HandTitleWindow, ANumberOfDigitsIsRefusedAndOneWithALetterIsWritten)
{
    // The same script runs to the end for both numbers, so for "4711" even filling in the rest and
    // pressing F7 must write nothing.
    for (const char* number : {"4711", "A-4711"}) {
        SCOPED_TRACE(number);
        watcher.clear();
        TFormCadDup form(context, [](const WindowContext&, std::int64_t, QWidget*) {});
        // Done before the window is shown, so that the fixture's handler for other windows does
        // not act on the form under test.
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        retype(form, "Edit1", QString::fromLatin1(number));
        key(form, Qt::Key_Return);
        retype(form, "Edit2", QStringLiteral("25"));
        key(form, Qt::Key_Return);
        retype(form, "MaskEdit2", QStringLiteral("20012027"));
        retype(form, "Edit4", QStringLiteral("75,50"));
        key(form, Qt::Key_F7);
        // Looking at the first character is enough for these two numbers: '4' expects no row and
        // the sentence, 'A' expects one row and no sentence.
        const bool digitsOnly = QString::fromLatin1(number).at(0).isDigit();
        EXPECT_EQ(titles(number), digitsOnly ? 0 : 1);
        EXPECT_EQ(watcher.messages().join(u'|').contains(QStringLiteral("não pode ter só números")), digitsOnly)
            << watcher.messages().join(u'|').toStdString();
    }
}

// A number of digits is refused as soon as the number is left, before a title
// is begun: the text stays in the number for the clerk to retype, and the
// title with a letter goes on from there.
TEST_F(HandTitleWindow, ANumberOfDigitsIsRefusedAtOnceAndKeptToBeRetyped)
{
    TFormCadDup form(context, [](const WindowContext&, std::int64_t, QWidget*) {});
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    retype(form, "Edit1", QStringLiteral("4711"));
    key(form, Qt::Key_Return);
    // Return alone has been pressed so far, no F7, so whatever was said came from leaving the
    // number.
    const QString seen = watcher.messages().join(u'|');
    EXPECT_TRUE(seen.contains(QStringLiteral("não pode ter só números"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("Cadastra?"))) << "a number that cannot be written is not offered";
    auto* number = child<QLineEdit>(form, "Edit1");
    EXPECT_EQ(number->text(), QStringLiteral("4711"));
    ASSERT_EQ(QApplication::focusWidget(), number) << "the refusal puts the clerk back on the number";
    EXPECT_TRUE(form.edited().duplicata.isEmpty()) << "no title was begun under the refused number";

    // Without this the question looked for below could not be pinned to the second number.
    watcher.clear();
    // There is no selectAll here on purpose of the check: if the refusal had not left the text
    // selected, the typing would add to "4711" and the count for "A-4711" at the end would be 0.
    typeText(number, QStringLiteral("A-4711")); // over the selected refused text
    key(form, Qt::Key_Return);
    ASSERT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Cadastra?")));
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "Edit2"));
    retype(form, "Edit2", QStringLiteral("25"));
    key(form, Qt::Key_Return);
    retype(form, "MaskEdit2", QStringLiteral("20012027"));
    retype(form, "Edit4", QStringLiteral("75,50"));
    key(form, Qt::Key_F7);
    EXPECT_EQ(titles("A-4711"), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(titles("4711"), 0);
}

// A new title's number changed to digits after it was typed is refused at the
// save, the focus on the number: typed again with a letter, one F7 writes it.
TEST_F(HandTitleWindow, ANumberChangedToDigitsIsRefusedAtTheSaveAndOneF7WritesItRetyped)
{
    TFormCadDup form(context, [](const WindowContext&, std::int64_t, QWidget*) {});
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    retype(form, "Edit1", QStringLiteral("B-4711"));
    key(form, Qt::Key_Return); // "Cadastra?" answered yes
    retype(form, "Edit2", QStringLiteral("25"));
    key(form, Qt::Key_Return);
    retype(form, "MaskEdit2", QStringLiteral("20012027"));
    retype(form, "Edit4", QStringLiteral("75,50"));
    // No Return follows, so F7 is pressed with the focus still on the changed number and the save
    // itself has to catch it.
    retype(form, "Edit1", QStringLiteral("4711"));
    key(form, Qt::Key_F7);
    ASSERT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("não pode ter só números")));
    auto* number = child<QLineEdit>(form, "Edit1");
    ASSERT_EQ(QApplication::focusWidget(), number) << "the refusal puts the clerk back on the number";
    EXPECT_EQ(titles("4711"), 0);

    number->selectAll();
    typeText(number, QStringLiteral("A-4711"));
    // Only the number was typed again. The customer, date and value must have survived the refusal
    // for this single F7 to write the title.
    key(form, Qt::Key_F7);
    EXPECT_EQ(titles("A-4711"), 1) << watcher.messages().join(u'|').toStdString();
    // Counts cannot be negative, so a sum of 0 proves that both are 0.
    EXPECT_EQ(titles("4711") + titles("B-4711"), 0);
}

} // namespace

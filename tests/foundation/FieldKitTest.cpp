// Every kind of field the kit makes, typed at key by key: what is typed is
// kept as typed, or refused naming the field, never changed.

#include "kit/FieldRules.h"
#include "kit/HouseDialog.h"
#include "support/ModalWatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

// The values index the array in nameOf, so a kind added or moved here needs the same change there.
enum class Kind { WholeNumber, Quantity, Money, SignedMoney, Text, Date };

// A window with the one field the kit makes for a column, as a register makes it.
struct OneField {
    explicit OneField(Kind kind)
    {
        auto* grid = new QGridLayout(&window);
        field = new QLineEdit(&window);
        grid->addWidget(new QLabel(QStringLiteral("Campo"), &window), 0, 0);
        grid->addWidget(field, 0, 1);
        grid->addWidget(new QLineEdit(&window), 1, 1); // somewhere for Tab to go
        // The limits expected by the tests come from these columns: nine digits for DESCONTO and
        // 18 characters for CNPJ, for example. If a column's shape changes, the boundary cases
        // have to follow.
        switch (kind) {
        case Kind::WholeNumber:
            fieldrules::makeNumberField(field, columnShape(QStringLiteral("CLIENTES"), QStringLiteral("DESCONTO")));
            break;
        case Kind::Quantity:
            fieldrules::makeNumberField(field, columnShape(QStringLiteral("TIPOS"), QStringLiteral("QUANT")));
            break;
        case Kind::Money:
            fieldrules::makeNumberField(field, columnShape(QStringLiteral("CLIENTES"), QStringLiteral("LIMITE")));
            break;
        case Kind::SignedMoney:
            // The extra argument admits negative values: -500,00 is accepted here and refused by
            // the Money field, which is made without it.
            fieldrules::makeNumberField(field, columnShape(QStringLiteral("VALES"), QStringLiteral("DEBITO")), true);
            break;
        case Kind::Text:
            fieldrules::makeTextField(field, columnShape(QStringLiteral("CLIENTES"), QStringLiteral("CNPJ")).length);
            break;
        case Kind::Date:
            fieldrules::makeDateEntry(field);
            break;
        }
        window.show();
        // QApplication::focusWidget(), which the tests ask after Tab, reports a widget only while
        // the application has the focus, so showing the window is not enough.
        window.activateWindow();
        // The focus arrives as if by Tab, so the field reacts as it does when a user moves through
        // a register with the keyboard.
        field->setFocus(Qt::TabFocusReason);
    }

    // Parent of the layout, the label and both edits, which it deletes with itself. The field
    // pointer is therefore valid for as long as this object lives and must not be deleted
    // separately.
    QWidget window;
    QLineEdit* field = nullptr;
};

const char* nameOf(Kind k)
{
    // Used for trace messages, so that a failing case says which kind of field it was.
    static const char* names[] = {"whole number", "quantity", "money", "money with negatives", "text", "date"};
    return names[int(k)];
}

TEST(FieldKit, WhatIsTypedIsKeptAsTypedOrRefusedNamingTheFieldNeverChanged)
{
    const QString caption = QStringLiteral("Limite");
    // The pairs sit on either side of a limit: 999999999 is taken by the whole number and
    // 1000000000 is too large. Decimals fail in two ways: 2,00005 is not accepted as a number at
    // all, while 2,555 is a number with too many places for money. In the whole number field
    // -500,00 is refused for its sign, because its decimals are zero and its value is whole.
    const struct {
        Kind kind;
        QString typed;
        QString refusal; // "%1" is the caption; empty: taken as typed
    } cases[] = {
        {Kind::WholeNumber, QStringLiteral("2,5"), QStringLiteral("O valor de %1 deve ser um número inteiro.")},
        {Kind::WholeNumber, QStringLiteral("25"), {}},
        {Kind::WholeNumber, QStringLiteral("-500,00"), QStringLiteral("O valor de %1 não pode ser negativo.")},
        {Kind::WholeNumber, QStringLiteral("abc"), QStringLiteral("O valor de %1 não é um número válido.")},
        {Kind::WholeNumber, QStringLiteral("999999999"), {}},
        {Kind::WholeNumber, QStringLiteral("1000000000"), QStringLiteral("O valor de %1 é grande demais para o cadastro.")},
        {Kind::Quantity, QStringLiteral("2,5"), {}},
        {Kind::Quantity, QStringLiteral("2,0005"), {}},
        {Kind::Quantity, QStringLiteral("2,00005"), QStringLiteral("O valor de %1 não é um número válido.")},
        {Kind::Quantity, QStringLiteral("abc"), QStringLiteral("O valor de %1 não é um número válido.")},
        {Kind::Quantity, QStringLiteral("99999999999999"), {}},
        {Kind::Quantity, QStringLiteral("100000000000000"), QStringLiteral("O valor de %1 é grande demais para o cadastro.")},
        {Kind::Money, QStringLiteral("-500,00"), QStringLiteral("O valor de %1 não pode ser negativo.")},
        {Kind::Money, QStringLiteral("500,00"), {}},
        {Kind::Money, QStringLiteral("1.234,56"), {}},
        {Kind::Money, QStringLiteral("2,5"), {}},
        {Kind::Money, QStringLiteral("abc"), QStringLiteral("O valor de %1 não é um número válido.")},
        {Kind::SignedMoney, QStringLiteral("-500,00"), {}},
        {Kind::SignedMoney, QStringLiteral("2,555"), QStringLiteral("O valor de %1 aceita no máximo 2 casas decimais.")},
        {Kind::SignedMoney, QStringLiteral("9999999999,99"), {}},
        {Kind::SignedMoney, QStringLiteral("10000000000"), QStringLiteral("O valor de %1 é grande demais para o cadastro.")},
        {Kind::SignedMoney, QStringLiteral("abc"), QStringLiteral("O valor de %1 não é um número válido.")},
        {Kind::Text, QStringLiteral(" 98.765.432/0001-10 "), {}},
        {Kind::Text, QStringLiteral("98.765.432/0001-10"), {}},
        {Kind::Text, QStringLiteral("98.765.432/0001-109"), QStringLiteral("O campo %1 aceita no máximo 18 caracteres.")},
        {Kind::Text, QStringLiteral("abc"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.kind) << " typed '" << c.typed.toStdString() << "'");
        // A new window and field for each case, so no text or state left by one value can
        // influence the next.
        OneField form(c.kind);
        QTest::keyClicks(form.field, c.typed);
        EXPECT_EQ(form.field->text(), c.typed) << "every key is kept";
        // The rule is asked directly, without leaving the field. An accepted value gives an empty
        // string; a refused one gives the sentence with the caption already filled in.
        EXPECT_EQ(fieldrules::refusal(form.field, caption), c.refusal.isEmpty() ? QString() : c.refusal.arg(caption));
        if (c.refusal.isEmpty() && c.kind != Kind::Text) {
            EXPECT_EQ(Currency::parse(form.field->text()), Currency::parse(c.typed)) << "read as the number typed";
        }
        // A refused value does not hold the focus.
        QTest::keyClick(form.field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), form.field);
        // Leaving the field must not tidy the text either: 2,5 in a money field stays 2,5 and does
        // not become 2,50.
        EXPECT_EQ(form.field->text(), c.typed);
    }
}

TEST(FieldKit, AWholeDateTypedOverASelectedOrPartlyFilledDateGivesThatDate)
{
    // The states a date field may be in when typing starts. The filled ones hold 13/12/2026, which
    // differs from the typed dates in day, month and year, so a part left over from the old date
    // would show in the result.
    enum class Start { Empty, WholeSelected, DaySelected, HalfFilledCursorAtStart, HalfFilledSelected, FilledCursorAtStart };
    const QDate march31(2025, 3, 31);
    // Separators and the century may be left out: 310325 is read as 31 March 2025, and in 1/3/25
    // the slash ends a day of one digit. The last two cases have no date because February has no
    // day 31 and 3103 lacks a year.
    const struct {
        Start start;
        const char* keys;
        QDate date; // invalid: refused
    } cases[] = {
        {Start::Empty, "31/03/2025", march31},
        {Start::Empty, "310325", march31},
        {Start::Empty, "1/3/25", QDate(2025, 3, 1)},
        {Start::WholeSelected, "31/03/2025", march31},
        {Start::WholeSelected, "31032025", march31},
        {Start::WholeSelected, "31/03/25", march31},
        {Start::WholeSelected, "310325", march31},
        {Start::DaySelected, "31/03/2025", march31},
        {Start::DaySelected, "310325", march31},
        {Start::DaySelected, "31/03/25", march31},
        {Start::HalfFilledCursorAtStart, "31/03/2025", march31},
        {Start::HalfFilledCursorAtStart, "310325", march31},
        {Start::HalfFilledSelected, "31032025", march31},
        {Start::HalfFilledSelected, "31/03/25", march31},
        {Start::FilledCursorAtStart, "31/03/25", march31},
        {Start::FilledCursorAtStart, "31032025", march31},
        {Start::WholeSelected, "31/02/2025", {}},
        {Start::WholeSelected, "3103", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << int(c.start) << " typed " << c.keys);
        // Created inside the loop, so the message count at the end belongs to this case alone.
        testing_support::ModalWatcher watcher;
        OneField form(Kind::Date);
        switch (c.start) {
        case Start::Empty:
            form.field->setCursorPosition(0);
            break;
        case Start::WholeSelected:
            form.field->setText(QStringLiteral("13/12/2026"));
            form.field->selectAll();
            break;
        case Start::DaySelected:
            form.field->setText(QStringLiteral("13/12/2026"));
            // Selects the two characters of the day, 13. Typing a whole date from here must
            // replace the month and year as well, not just the selected part.
            form.field->setSelection(0, 2);
            break;
        case Start::HalfFilledCursorAtStart:
        case Start::HalfFilledSelected:
            form.field->setCursorPosition(0);
            QTest::keyClicks(form.field, QStringLiteral("120"));
            // The keys 120 give day 12 and the first digit of the month. displayText() is compared
            // because it shows the blank positions too, and the ASSERT stops the case if the
            // intended half-filled state was not reached.
            ASSERT_EQ(form.field->displayText(), QStringLiteral("12/0 /    "));
            if (c.start == Start::HalfFilledSelected)
                form.field->selectAll();
            else
                form.field->setCursorPosition(0);
            break;
        case Start::FilledCursorAtStart:
            form.field->setText(QStringLiteral("13/12/2026"));
            form.field->setCursorPosition(0);
            break;
        }
        int edits = 0;
        // Connected after the starting state is prepared, so the keys that filled the field
        // earlier are not counted.
        QObject::connect(form.field, &QLineEdit::textEdited, form.field, [&] { ++edits; });
        QTest::keyClicks(form.field, QString::fromLatin1(c.keys));
        EXPECT_GT(edits, 0) << "typing counts as a change";
        // Goes through the same two steps for whole and refused entries: the field's text is
        // fetched first and then parsed, with validity reported apart from the date.
        const DateEntry entry = parseDateEntry(fieldrules::dateText(form.field));
        EXPECT_EQ(entry.valid, c.date.isValid()) << form.field->displayText().toStdString();
        if (c.date.isValid()) {
            // The parsed date is optional. value_or() turns a missing one into an invalid QDate,
            // so the test fails with a comparison instead of reading an empty optional.
            EXPECT_EQ(entry.date.value_or(QDate()), c.date) << form.field->displayText().toStdString();
        }
        QTest::keyClick(form.field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), form.field) << "Tab never holds the focus in a date field";
        QApplication::processEvents(); // a refusal is told once the focus has landed
        // A whole date passes silently; an impossible or unfinished one gives exactly one message,
        // even though the focus has already moved on.
        EXPECT_EQ(watcher.messages().size(), c.date.isValid() ? 0 : 1) << watcher.messages().join(u'|').toStdString();
    }
}

} // namespace

namespace {

// The period fields of the listings are the kit's date editors.
// Enter answers on an empty date ("none") as on a whole one; keys that make no
// date (half a date, an impossible one) are no answer: refused naming the field, kept.
TEST(FieldKit, EnterInADateFieldAnswersWhenItIsEmptyOrWholeAndRefusesTheRest)
{
    const struct {
        const char* typed;
        bool answers;
    } cases[] = {{"", true}, {"31/03/2025", true}, {"31/03/25", true}, {"3103", false}, {"31/02/2025", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        testing_support::ModalWatcher watcher;
        OneField form(Kind::Date);
        // The refusal has to name the field by this text. The label beside it says Campo, so a
        // message built from the label would not match.
        form.field->setAccessibleName(QStringLiteral("Vencimento"));
        form.field->setCursorPosition(0);
        QTest::keyClicks(form.field, QString::fromLatin1(c.typed));
        // Taken from the display, not from the keys, because the field adds its separators: 3103
        // is shown as day 31 and month 03 with the year blank.
        const QString typed = form.field->displayText();
        int answers = 0;
        QObject::connect(form.field, &QLineEdit::returnPressed, form.field, [&] { ++answers; });
        // Both Enter keys are pressed. An accepted entry therefore gives two answers and no
        // message, a refused one no answer and two messages.
        QTest::keyClick(form.field, Qt::Key_Return);
        QTest::keyClick(form.field, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(answers, c.answers ? 2 : 0);
        if (c.answers) {
            EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
        } else {
            ASSERT_EQ(watcher.messages().size(), 2);
            EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("O campo Vencimento")))
                << watcher.messages().first().toStdString();
            // The message window takes the focus while it is open, so this checks that the user
            // lands back in the refused field, with the text still there to be corrected.
            EXPECT_EQ(form.window.focusWidget(), form.field) << "Enter gives the field back";
            EXPECT_EQ(form.field->displayText(), typed);
        }
    }
}

TEST(FieldKit, AWholeDateTypedOverADateEditorsSelectedDayGivesThatDate)
{
    const struct {
        const char* keys;
        QDate date;
    } cases[] = {
        {"31/03/2025", QDate(2025, 3, 31)},
        {"31032025", QDate(2025, 3, 31)},
        {"31/03/25", QDate(2025, 3, 31)},
        {"310325", QDate(2025, 3, 31)},
        {"1/3/2025", QDate(2025, 3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QWidget window;
        auto* edit = new QDateEdit(QDate(2026, 12, 13), &window);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        fieldrules::makeDateEntry(edit);
        window.show();
        window.activateWindow();
        edit->setFocus(Qt::TabFocusReason);
        // Done after setFocus(), because a date editor chooses a section itself when the focus
        // arrives by Tab. The day is the first section in the dd/MM/yyyy format set above.
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(edit, QString::fromLatin1(c.keys));
        QTest::keyClick(edit, Qt::Key_Tab);
        // Read after Tab has left the editor, so this is the date it settles on. With 310325 that
        // must be 31 March 2025, with no month or year kept from 13/12/2026.
        EXPECT_EQ(edit->date(), c.date) << edit->text().toStdString();
    }
}

} // namespace

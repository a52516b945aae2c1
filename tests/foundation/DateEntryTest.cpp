// Every kind of date box the program has (the masked "  /  /    " field and
// the date editor of the listings), typed at key by key through the kit: a
// date is the date typed, whatever piece was selected, never a year the clerk
// did not type; what makes no date is refused naming the field.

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

using testing_support::ModalWatcher;

namespace {

enum class Box { Masked, Editor };
const char* nameOf(Box b) { return b == Box::Masked ? "masked field" : "date editor"; }

// Where the keys begin.
enum class Start {
    Whole,        // as Tab enters it: the whole field selected, the editor on its day
    Day,          // a piece selected
    Month,
    Year,
    PartSelected, // "3/1" of "13/12/2026"
    AfterShortYear, // "010290" typed, left, and the box given back with its cursor where it was
};

const QDate kShown(2026, 12, 13);

// A window as a form has it: the box after its caption, a field after it for Tab.
class DateWindow : public HouseDialog {
public:
    explicit DateWindow(Box kind) : HouseDialog(QStringLiteral("Datas")), kind(kind)
    {
        auto* grid = new QGridLayout(content());
        if (kind == Box::Masked) {
            field = named(new QLineEdit(content()), "Data");
            makeDateField(field);
            field->setText(kShown.toString(QStringLiteral("dd/MM/yyyy")));
            // What a form does with the masked field on Enter: reads it, refusing it naming the field.
            connect(field, &QLineEdit::returnPressed, this, [this] {
                std::optional<QDate> day;
                readDate(field, QStringLiteral("Vencimento"), day);
            });
        } else {
            editor = named(new QDateEdit(kShown, content()), "Data");
            editor->setCalendarPopup(true);
            fieldrules::makeDateEntry(editor);
        }
        next = named(new QLineEdit(content()), "Proximo");
        // A row of the kit: its caption is what the date's refusals call it.
        addRow(grid, 0, 0, QStringLiteral("&Vencimento"), box());
        addRow(grid, 1, 0, QStringLiteral("&Outro"), next);
    }

    QWidget* box() const { return field ? static_cast<QWidget*>(field) : editor; }
    QLineEdit* line() const { return field ? field : editor->findChild<QLineEdit*>(); }
    QString shown() const { return line()->displayText().trimmed(); }
    // The date a reader gets from the box; nothing when the box holds no date.
    std::optional<QDate> date() const
    {
        if (editor)
            return editor->date();
        const DateEntry e = parseDateEntry(fieldrules::dateText(field));
        return e.valid ? e.date : std::nullopt;
    }

    void open()
    {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        box()->setFocus(Qt::TabFocusReason);
    }

    void begin(Start start)
    {
        switch (start) {
        case Start::Whole:
            if (field)
                field->selectAll();
            else
                editor->setSelectedSection(QDateTimeEdit::DaySection);
            break;
        case Start::Day:
        case Start::Month:
        case Start::Year: {
            const int piece = int(start) - int(Start::Day);
            if (field)
                field->setSelection(piece * 3, piece == 2 ? 4 : 2);
            else
                editor->setSelectedSection(piece == 0 ? QDateTimeEdit::DaySection
                                           : piece == 1 ? QDateTimeEdit::MonthSection
                                                        : QDateTimeEdit::YearSection);
            break;
        }
        case Start::PartSelected:
            line()->setSelection(1, 3);
            break;
        case Start::AfterShortYear:
            QTest::keyClicks(box(), QStringLiteral("010290"));
            QTest::keyClick(box(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), next);
            ASSERT_EQ(date(), QDate(2090, 2, 1));
            // Given back as after a refusal: the field with its cursor after the year, the editor on its year.
            if (field) {
                field->setFocus(Qt::OtherFocusReason);
                field->setCursorPosition(8);
            } else {
                editor->setFocus(Qt::BacktabFocusReason);
                editor->setSelectedSection(QDateTimeEdit::YearSection);
            }
            break;
        }
    }

    Box kind;
    QLineEdit* field = nullptr;
    QDateEdit* editor = nullptr;
    QLineEdit* next = nullptr;
};

TEST(DateEntry, EveryDateBoxGivesTheDateTypedOrRefusesItNamingTheField)
{
    const struct {
        Start start;
        const char* keys;
        QDate date; // invalid: refused
    } cases[] = {
        {Start::Whole, "31/03/2025", QDate(2025, 3, 31)},
        {Start::Whole, "310325", QDate(2025, 3, 31)},
        {Start::Whole, "1/3/25", QDate(2025, 3, 1)},
        {Start::Day, "31032025", QDate(2025, 3, 31)},
        {Start::Month, "31032025", QDate(2025, 3, 31)},
        {Start::Month, "310325", QDate(2025, 3, 31)},
        {Start::Year, "01/03/2025", QDate(2025, 3, 1)},
        {Start::Year, "010325", QDate(2025, 3, 1)},
        {Start::PartSelected, "31032025", QDate(2025, 3, 31)},
        {Start::AfterShortYear, "150385", QDate(2085, 3, 15)},
        {Start::AfterShortYear, "280225", QDate(2025, 2, 28)},
        // A piece retyped alone keeps the rest of the date shown.
        {Start::Month, "04", QDate(2026, 4, 13)},
        {Start::Year, "2025", QDate(2025, 12, 13)},
        // Half a date, an impossible one, a year no field takes.
        {Start::Whole, "3103", {}},
        {Start::Whole, "31/02/26", {}},
        {Start::Whole, "31/02/2026", {}},
        {Start::Whole, "01/01/1899", {}},
        {Start::Whole, "29/02/2528", {}},
    };
    for (Box kind : {Box::Masked, Box::Editor})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << ", start " << int(c.start) << ", typed " << c.keys);
            ModalWatcher watcher;
            DateWindow window(kind);
            watcher.ignore(&window);
            window.open();
            window.begin(c.start);
            watcher.clear();
            const std::optional<QDate> before = window.date();
            QTest::keyClicks(window.box(), QString::fromLatin1(c.keys));
            const QString typed = window.shown();
            QTest::keyClick(window.box(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), window.next) << "one Tab leaves the date whole";
            QApplication::processEvents(); // a refusal is told once the focus has landed
            if (c.date.isValid()) {
                EXPECT_EQ(window.date(), c.date) << window.shown().toStdString();
                EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
            } else {
                if (kind == Box::Masked) {
                    // Kept as typed for the clerk to mend; whoever reads it refuses it again.
                    EXPECT_EQ(window.date(), std::nullopt) << window.shown().toStdString();
                    EXPECT_EQ(window.shown(), typed);
                } else {
                    EXPECT_EQ(window.date(), before) << "the date before the keys stays";
                }
                ASSERT_EQ(watcher.messages().size(), 1);
                EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Vencimento")))
                    << watcher.messages().first().toStdString();
                EXPECT_TRUE(watcher.messages().first().contains(typed))
                    << watcher.messages().first().toStdString() << " / " << typed.toStdString();
            }
        }
}

TEST(DateEntry, EnterOnAnImpossibleDateRefusesItNamingTheFieldAndKeepsTheText)
{
    for (Box kind : {Box::Masked, Box::Editor})
        for (const char* keys : {"31/02/26", "310226", "31/02/2026", "29/02/2528", "3103"}) {
            SCOPED_TRACE(testing::Message() << nameOf(kind) << " typed " << keys);
            ModalWatcher watcher;
            DateWindow window(kind);
            watcher.ignore(&window);
            window.open();
            QTest::keyClicks(window.box(), QString::fromLatin1(keys));
            const QString typed = window.shown();
            QTest::keyClick(window.box(), Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_EQ(watcher.messages().size(), 1);
            EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Vencimento")))
                << watcher.messages().first().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), window.box()) << "Enter gives the field back";
            EXPECT_EQ(window.shown(), typed) << "the text is kept";
            // Retyped whole, it is that date.
            QTest::keyClicks(window.box(), QStringLiteral("280226"));
            QTest::keyClick(window.box(), Qt::Key_Tab);
            EXPECT_EQ(window.date(), QDate(2026, 2, 28)) << window.shown().toStdString();
        }
}

// "Periodo 01/12/26 a 31/12/26" as a form lays it out.
class PeriodWindow : public HouseDialog {
public:
    PeriodWindow() : HouseDialog(QStringLiteral("Periodo"))
    {
        auto* grid = new QGridLayout(content());
        for (QLineEdit* e : {from, to})
            makeDateField(e);
        addRow(grid, 0, 0, QStringLiteral("Periodo"), from);
        addRow(grid, 0, 2, QStringLiteral("a"), to);
    }
    QLineEdit* from = new QLineEdit(content());
    QLineEdit* to = new QLineEdit(content());
};

// The end of a period is captioned by the word between the dates, which names no
// field: its refusal calls it the final date.
TEST(DateEntry, TheEndOfAPeriodIsRefusedAsTheFinalDate)
{
    ModalWatcher watcher;
    PeriodWindow window;
    watcher.ignore(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        QLineEdit* box;
        const char* named;
    } cases[] = {{window.from, "O campo Periodo não tem"}, {window.to, "O campo Data final não tem"}};
    for (const auto& c : cases) {
        watcher.clear();
        c.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(c.box, QStringLiteral("310226"));
        QTest::keyClick(c.box, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(watcher.messages().size(), 1) << c.named;
        EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.named)))
            << watcher.messages().first().toStdString();
    }
}

} // namespace

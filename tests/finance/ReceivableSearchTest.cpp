/*
 * Tests the search for titles, first through the lookup functions and then through the window that
 * uses them. Five seeded titles differ in number style, letter case, wildcard characters and
 * status, so a wrong match shows up as an extra or missing id. The window tests choose a filter
 * and a status, press the filter button and read the grid, the messages and the number picked.
 */
#include "finance/ReceivableLookups.h"
#include "finance/ReceivableRows.h"
#include "finance/UnitBusDup.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivablelookups;

namespace {

class ReceivableSearch : public StoreTest {
protected:
    ReceivableSearch()
    {
        const QDate d{2026, 11, 2};
        // The letter case differs between this name and the next for the same customer, and only
        // the next title is settled, so name and status filters can be told apart.
        seedTitle(main, {.id = 1, .duplicata = QStringLiteral("01.000000001"), .codigo = 7,
                         .nome = QStringLiteral("Joana Prado"), .valor = money("10")});
        seedTitle(main, {.id = 2, .duplicata = QStringLiteral("01.000000002"), .codigo = 7,
                         .nome = QStringLiteral("JOANA PRADO"), .baixa = d, .valor = money("20")});
        seedTitle(main, {.id = 3, .duplicata = QStringLiteral("A-0000003"), .codigo = 8,
                         .nome = QStringLiteral("PEDRO 100% COUTO"), .valor = money("30")});
        // The name differs from the previous one only in "1000" against "100%". With % taken as a
        // wildcard, a search for "100%" would find both.
        seedTitle(main, {.id = 4, .duplicata = QStringLiteral("01,00000004"), .codigo = 8,
                         .nome = QStringLiteral("PEDRO 1000 COUTO"), .valor = money("40")});
        seedTitle(main, {.id = 5, .duplicata = QStringLiteral("01_000000005"), .codigo = 9, .valor = money("50")});
    }

    // Keeps the order of the rows, so the comparisons check sorting too.
    static QList<qint64> ids(const std::vector<receivables::Title>& rows)
    {
        QList<qint64> out;
        for (const receivables::Title& r : rows)
            out << r.id;
        return out;
    }
};

TEST_F(ReceivableSearch, EachFilterTypeAndStatusFindsItsTitles)
{
    using L = QList<qint64>;
    EXPECT_EQ(ids(searchByNumber(main, QString(), SearchStatus::Open)), (L{1, 3, 4, 5}));
    EXPECT_EQ(ids(searchByNumber(main, QString(), SearchStatus::Settled)), (L{2}));
    EXPECT_EQ(ids(searchByNumber(main, QString(), SearchStatus::All)), (L{1, 2, 3, 4, 5}));
    // A sale title's "." is part of what is typed, never turned into a comma.
    EXPECT_EQ(ids(searchByNumber(main, QStringLiteral("01.0"), SearchStatus::All)), (L{1, 2}));
    EXPECT_EQ(ids(searchByNumber(main, QStringLiteral("01,0"), SearchStatus::All)), (L{4}));
    // Wildcards typed are taken literally.
    EXPECT_EQ(ids(searchByNumber(main, QStringLiteral("_"), SearchStatus::All)), (L{5}));
    // Customer 7 has one open and one settled title, hence one id here and two for all statuses.
    EXPECT_EQ(ids(searchByCustomer(main, 7, SearchStatus::Open)), (L{1}));
    EXPECT_EQ(ids(searchByCustomer(main, 7, SearchStatus::All)), (L{1, 2}));
    // The name is compared in upper case, so one stored in lower case is found too.
    EXPECT_EQ(ids(searchByName(main, QStringLiteral("joana"), SearchStatus::All)), (L{1, 2}));
    EXPECT_EQ(ids(searchByName(main, QStringLiteral("100%"), SearchStatus::All)), (L{3}));
}

TEST_F(ReceivableSearch, TheWindowOpensEmptyOnOpenTitlesByNumberAndHandsBackTheCurrentRow)
{
    TFormBusDup form(context);
    watcher.ignore(&form);
    form.show();
    // Typing and the focus check below need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_TRUE(child<QRadioButton>(&form, "RadioGroup1_0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&form, "RadioGroup2_0")->isChecked());
    EXPECT_FALSE(form.picked().has_value());

    auto* edit = child<QLineEdit>(&form, "Edit1");
    edit->setFocus();
    typeText(edit, QStringLiteral("pedro"));
    // Lower-case typing is turned into capitals in the field.
    EXPECT_EQ(edit->text(), QStringLiteral("PEDRO"));
    child<QRadioButton>(&form, "RadioGroup1_2")->setChecked(true);
    child<QPushButton>(&form, "BtnFiltrar")->click();
    ASSERT_EQ(form.rowCount(), 2);
    auto* grid = child<QTableView>(&form, "DBGrid1");
    // Filtering moves the focus to the grid, so the keys that follow work without a click.
    EXPECT_EQ(focusedWidget(), grid);
    // Two rows match, titles 3 and 4. One step down from the first reaches title 4, whose number
    // Return hands back as it closes the window.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.picked(), QStringLiteral("01,00000004"));
}

// Dates in the grid are the program's short ones.
TEST_F(ReceivableSearch, TheGridShowsTheShortDate)
{
    TFormBusDup form(context);
    watcher.ignore(&form);
    form.show();
    // The title sought is settled, so the default status, open titles, would not find it.
    child<QRadioButton>(&form, "RadioGroup2_2")->setChecked(true);
    child<QLineEdit>(&form, "Edit1")->setText(QStringLiteral("01.000000002"));
    child<QPushButton>(&form, "BtnFiltrar")->click();
    ASSERT_EQ(form.rowCount(), 1);
    const QAbstractItemModel* grid = child<QTableView>(&form, "DBGrid1")->model();
    // The payment date of 2 November 2026 appears with a two-digit year.
    EXPECT_EQ(grid->index(0, 5).data().toString(), QStringLiteral("02/11/26")); // BAIXA
}

TEST_F(ReceivableSearch, ACustomerCodeThatIsNoNumberIsToldAndListsNothing)
{
    TFormBusDup form(context);
    watcher.ignore(&form);
    form.show();
    child<QRadioButton>(&form, "RadioGroup1_1")->setChecked(true);
    child<QRadioButton>(&form, "RadioGroup2_2")->setChecked(true);
    // Code 7 has two titles and is searched first. The refused "7A" must therefore empty the grid,
    // not leave the earlier rows standing.
    for (const char* typed : {"7", "7A"}) {
        child<QLineEdit>(&form, "Edit1")->setText(QString::fromLatin1(typed));
        child<QPushButton>(&form, "BtnFiltrar")->click();
    }
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("O código do cliente deve ser um número inteiro.")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(form.picked().has_value());
}

} // namespace

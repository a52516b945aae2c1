/*
 * Drives three grid dialogs through their widgets and checks what run gives back and what the
 * database holds afterwards. A handler registered with the watcher under a dialog's object name
 * plays the operator while run is in progress, so a test registers the handler, calls run, and
 * then looks at the stored texts or the captured messages. On screen a cell is row, then column,
 * with titles in row 0 and column 0; a returned quantity names the size (column) first and the
 * colour (row) second. The two dialogs that return quantities share one table of cases, while the
 * stock view is tested apart.
 */
#include "registers/UnitGradeCad.h"
#include "registers/UnitGradeMov.h"
#include "registers/UnitGradeMovCad.h"

#include "platform/firebird/Connection.h"
#include "registers/Products.h"
#include "support/FormTesting.h"
#include "support/GridSheetTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace testing_support;
using Quantities = std::vector<gridtext::Sheet::Quantity>;

namespace {

const QString kShirt = QStringLiteral("000500"); // P, M, G × AZUL, PRETO
const QString kBare = QStringLiteral("000600");  // a grid product without titles of its own

// gtest builds the fixture anew for each test, so the two products and the company texts are
// written before the test body starts, and a test may change titles freely.
class GradeDialogs : public StoreTest {
protected:
    GradeDialogs()
    {
        // The leading number is one more than the count of titles: three sizes start with 4, two
        // colours with 3.
        product(1, kShirt, QStringLiteral("CAMISA POLO"), QStringLiteral("4@P@M@G@\r\n"),
                QStringLiteral("3@AZUL@PRETO@\r\n"));
        // A single blank and a null string are two forms of "no titles"; with either, the dialog
        // has to fall back on the company texts written next.
        product(2, kBare, QStringLiteral("BERMUDA"), QStringLiteral(" "), QString());
        products::writeCompanyGridTexts(main, {QStringLiteral("3@38@40@\r\n"), QStringLiteral("2@BRANCO@\r\n")});
    }

    // Takes the few values that differ between grid products. Because this name hides the one in
    // the base class, the call inside has to be qualified, or the compiler would look no further
    // than this five-parameter version.
    void product(int id, const QString& code, const QString& name, const QString& cols, const QString& rows)
    {
        StoreTest::product({.id = id,
                            .code = code,
                            .name = name,
                            .price = Currency::fromUnits(10),
                            .grid = true,
                            .gridColumns = cols,
                            .gridRows = rows});
    }

    // Gives the size text first and the colour text second. The code must belong to a stored
    // product, since the result is dereferenced directly.
    std::pair<QString, QString> storedTexts(const QString& code)
    {
        const auto p = products::byCode(main, code);
        return {p->gradecol, p->graderow};
    }

    static QTableWidget* grid(QWidget* w) { return child<QTableWidget>(w, "StringGrid1"); }
    static QString text(QWidget* w, int row, int column)
    {
        const QTableWidgetItem* item = grid(w)->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Qt reports a child as visible only while its window is shown too, so this has to be asked
    // inside the handler, before the dialog closes.
    static bool panelOpen(QWidget* w) { return child<QFrame>(w, "Panel1")->isVisible(); }

    // As at the keyboard: the arrows to the cell, Enter opens it, the text
    // typed over what it held, Enter confirms.
    static void addTitle(QWidget* w, const char* buttonName, const QString& title)
    {
        // The button opens the panel whose edit box takes the new title, and Return confirms it.
        // On a refusal the panel stays open, so a caller expecting one has to leave it by
        // BtRetornar.
        child<QPushButton>(w, buttonName)->click();
        auto* edit = child<QLineEdit>(w, "Edit1");
        typeText(edit, title);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The index counts from 0 in the list, unlike the grid, where the first title is 1: index 1 of
    // P, M, G removes M.
    static void remove(QWidget* w, const char* buttonName, int index)
    {
        child<QPushButton>(w, buttonName)->click();
        auto* list = child<QListWidget>(w, "ListBox1");
        // The Down keys are counted from the first entry, so the list must open with row 0 chosen
        // or another title would be removed.
        EXPECT_EQ(list->currentRow(), 0);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    }

};

using Run = std::function<Quantities(const QString&, fb::Connection&, QWidget*)>;
// One row for a dialog under test: the name for failure traces, the object name the watcher
// matches, and the function that opens the dialog.
struct Dialog {
    const char* name;
    const char* objectName;
    Run run;
};
// Both run functions fit the same signature, which lets a test put the two dialogs through
// identical steps and expect identical results.
const Dialog kQuantityDialogs[] = {
    {"registration", "FormGradeMovCad", &TFormGradeMovCad::run},
    {"quantity", "FormGradeMov", &TFormGradeMov::run},
};

TEST_F(GradeDialogs, TypedCellsComeBackSizeBySizeAndTheTitlesAreStored)
{
    // Typing goes by row and column, the result by size and colour: 0 typed at row 1, column 3
    // comes back as {3, 1}. Results are ordered by size, so {1, 2} with 2,5 precedes it although
    // it was typed later. The 4 at row 1, column 2 is emptied again and leaves no entry.
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> typed; // row (colour), column (size), text
        Quantities expected;
    } cases[] = {
        {"closed at once", {}, {}},
        {"M PRETO 2 and P AZUL 1", {{2, 2, "2"}, {1, 1, "1"}}, {{1, 1, money("1")}, {2, 2, money("2")}}},
        {"a cell of 0 is a quantity, a cell emptied again is none",
         {{1, 3, "0"}, {2, 1, "2,5"}, {1, 2, "4"}, {1, 2, ""}},
         {{1, 2, money("2,5")}, {3, 1, money("0")}}},
    };
    for (const Dialog& d : kQuantityDialogs)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            // The handler must be in place before run, which does not come back until the dialog
            // is closed.
            watcher.handle(QString::fromLatin1(d.objectName), [&](QWidget* w) {
                EXPECT_EQ(child<QLabel>(w, "Label1")->text(), kShirt);
                EXPECT_EQ(child<QLabel>(w, "Label2")->text(), QStringLiteral("CAMISA POLO"));
                for (const auto& [row, column, value] : c.typed)
                    typeInGridCell(w, row, column, QString::fromUtf8(value));
                // Closing the window is enough to hand over the quantities; no save button is
                // pressed here.
                w->close();
            });
            EXPECT_EQ(d.run(kShirt, main, nullptr), c.expected);
            // The quantities go to the caller and leave the titles alone, so the next case starts
            // from the same grid.
            EXPECT_EQ(storedTexts(kShirt),
                      std::make_pair(QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@AZUL@PRETO@\r\n")));
        }
}

TEST_F(GradeDialogs, AQuantityThatIsNotANumberIsRefusedAndThePanelStays)
{
    for (const Dialog& d : kQuantityDialogs) {
        SCOPED_TRACE(d.name);
        bool stayed = false;
        watcher.handle(QString::fromLatin1(d.objectName), [&](QWidget* w) {
            typeInGridCell(w, 1, 1, QStringLiteral("DOIS"));
            // Taken down while the dialog is still up and checked after run: the panel is open,
            // the refused text is selected, and saving is disabled while the entry is pending.
            stayed = panelOpen(w) && child<QLineEdit>(w, "Edit1")->selectedText() == QStringLiteral("DOIS") &&
                     !child<QPushButton>(w, "BtGravar")->isEnabled();
            // With DOIS still selected, the 3 replaces it instead of being added behind it.
            typeText(child<QLineEdit>(w, "Edit1"), QStringLiteral("3"));
            QTest::keyClick(child<QLineEdit>(w, "Edit1"), Qt::Key_Return);
            EXPECT_FALSE(panelOpen(w));
            // The focus has to return to the grid, or the arrow keys would no longer move between
            // cells.
            EXPECT_EQ(w->focusWidget(), grid(w));
            child<QPushButton>(w, "BtGravar")->click();
        });
        // Messages pile up over the loop. Counting them first limits the search to this run;
        // otherwise the second dialog could pass on the message of the first.
        const auto before = watcher.messages().size();
        EXPECT_EQ(d.run(kShirt, main, nullptr), (Quantities{{1, 1, money("3")}}));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(watcher.messages().mid(before).join(u'|').contains(QStringLiteral(" valor deve ser numerico    ")))
            << watcher.messages().join(u'|').toStdString();
    }
}

TEST_F(GradeDialogs, AProductWithoutTitlesShowsTheCompanyDefaultAndKeepsItAsItsOwn)
{
    for (const Dialog& d : kQuantityDialogs) {
        SCOPED_TRACE(d.name);
        // The first dialog leaves titles on the product, so they are cleared before each run. One
        // column becomes NULL and the other a blank, which covers both forms of a missing text.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET GRADECOL = NULL, GRADEROW = ' ' WHERE CODIGO = :C"),
                     {{QStringLiteral("C"), kBare}});
        QStringList shown;
        watcher.handle(QString::fromLatin1(d.objectName), [&](QWidget* w) {
            shown << text(w, 0, 1) << text(w, 0, 2) << text(w, 1, 0);
            // The number leading a text equals the grid's size including its title line:
            // "3@38@40@" gives 3 columns, "2@BRANCO@" gives 2 rows.
            EXPECT_EQ(grid(w)->columnCount(), 3);
            EXPECT_EQ(grid(w)->rowCount(), 2);
            w->close();
        });
        EXPECT_TRUE(d.run(kBare, main, nullptr).empty());
        EXPECT_EQ(shown, (QStringList{"38", "40", "BRANCO"}));
        // Opening and closing was enough to write the default texts to the product, without a
        // title being touched.
        EXPECT_EQ(storedTexts(kBare), std::make_pair(QStringLiteral("3@38@40@\r\n"), QStringLiteral("2@BRANCO@\r\n")));
    }
}

TEST_F(GradeDialogs, TitlesAreAddedRenamedAndRemovedWithTheirCells)
{
    // Each case is a script of operator steps, followed by the two texts the product must hold and
    // the quantities run must return.
    const struct {
        const char* name;
        std::function<void(QWidget*)> steps;
        const char* sizes;
        const char* colours;
        Quantities expected;
    } cases[] = {
        {"removing M moves G and its quantities into M's place",
         [](QWidget* w) {
             // Column 3 is G and column 2 is M. Removing M drops its 1 and shifts G to column 2,
             // so the 7 returns as size 2, colour 1.
             typeInGridCell(w, 1, 3, "7");
             typeInGridCell(w, 2, 2, "1");
             remove(w, "BtTiraTamanho", 1);
         },
         "3@P@G@\r\n", "3@AZUL@PRETO@\r\n", {{2, 1, money("7")}}},
        {"removing the first colour",
         [](QWidget* w) {
             // AZUL goes together with its 1; PRETO moves up to row 1 and its 2 comes back as {1,
             // 1}.
             typeInGridCell(w, 1, 1, "1");
             typeInGridCell(w, 2, 1, "2");
             remove(w, "BtTiraCor", 0);
         },
         "4@P@M@G@\r\n", "2@PRETO@\r\n", {{1, 1, money("2")}}},
        {"a size and a colour added at the end, typed letters in capitals",
         [](QWidget* w) {
             // GG becomes column 4 and VERDE row 3, so the 5 typed there returns as {4, 3} and the
             // leading numbers rise to 5 and 4.
             addTitle(w, "BtTamanho", "gg");
             addTitle(w, "BtCor", "verde");
             typeInGridCell(w, 3, 4, "5");
         },
         "5@P@M@G@GG@\r\n", "4@AZUL@PRETO@VERDE@\r\n", {{4, 3, money("5")}}},
        {"a title renamed from its cell",
         [](QWidget* w) {
             // Row 0 and column 0 hold titles, and typing there renames them. The number of titles
             // stays the same, so the leading 4 and 3 do too.
             typeInGridCell(w, 0, 2, "MEDIO");
             typeInGridCell(w, 2, 0, "PRETA");
         },
         "4@P@MEDIO@G@\r\n", "3@AZUL@PRETA@\r\n", {}},
        {"a title renamed with F2, as a cell is opened in other programs",
         [](QWidget* w) {
             grid(w)->setCurrentCell(0, 3);
             QTest::keyClick(grid(w), Qt::Key_F2);
             auto* edit = child<QLineEdit>(w, "Edit1");
             // ASSERT leaves only this lambda. The calling handler still closes the dialog, so a
             // failure here does not keep run waiting.
             ASSERT_EQ(w->focusWidget(), edit);
             EXPECT_EQ(edit->text(), QStringLiteral("G"));
             // The box opens holding the old title; without selecting it, the new letters would
             // join the G.
             edit->selectAll();
             typeText(edit, QStringLiteral("gg"));
             QTest::keyClick(edit, Qt::Key_Return);
         },
         "4@P@M@GG@\r\n", "3@AZUL@PRETO@\r\n", {}},
        {"Retornar adds nothing",
         [](QWidget* w) {
             // The text XG is in the box but never confirmed, and BtRetornar has to drop it.
             child<QPushButton>(w, "BtTamanho")->click();
             typeText(child<QLineEdit>(w, "Edit1"), "XG");
             child<QPushButton>(w, "BtRetornar")->click();
         },
         "4@P@M@G@\r\n", "3@AZUL@PRETO@\r\n", {}},
        {"Esc leaves the open panel, not the grid",
         [](QWidget* w) {
             grid(w)->setCurrentCell(1, 1);
             QTest::keyClick(grid(w), Qt::Key_Return);
             typeText(child<QLineEdit>(w, "Edit1"), "9");
             QTest::keyClick(child<QLineEdit>(w, "Edit1"), Qt::Key_Escape);
             // Esc rejects a QDialog by default, so the open panel has to take the key first. The
             // unconfirmed 9 is dropped, and the expected quantities are empty.
             EXPECT_TRUE(w->isVisible());
             EXPECT_EQ(w->focusWidget(), grid(w));
         },
         "4@P@M@G@\r\n", "3@AZUL@PRETO@\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the titles of the previous case. The texts are written without CR LF, yet those
        // expected end with it: even an unchanged grid is encoded afresh when the dialog closes.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET GRADECOL = '4@P@M@G@', GRADEROW = '3@AZUL@PRETO@' "
                                    "WHERE CODIGO = :C"),
                     {{QStringLiteral("C"), kShirt}});
        watcher.handle(QStringLiteral("FormGradeMovCad"), [&](QWidget* w) {
            c.steps(w);
            // A script must end with the panel closed, whether its last entry was confirmed or
            // abandoned.
            EXPECT_FALSE(panelOpen(w));
            w->close();
        });
        EXPECT_EQ(TFormGradeMovCad::run(kShirt, main, nullptr), c.expected);
        EXPECT_EQ(storedTexts(kShirt), std::make_pair(QString::fromUtf8(c.sizes), QString::fromUtf8(c.colours)));
    }
}

TEST_F(GradeDialogs, ATitleHoldingAnAtIsRefused)
{
    watcher.handle(QStringLiteral("FormGradeMov"), [&](QWidget* w) {
        // "@" separates titles in the stored text, so "P@G" would be read back as two sizes.
        addTitle(w, "BtTamanho", "P@G");
        EXPECT_TRUE(panelOpen(w));
        // Closes the panel left open by the refusal, so that the second attempt starts from the
        // grid.
        child<QPushButton>(w, "BtRetornar")->click();
        typeInGridCell(w, 0, 1, "X@");
        EXPECT_TRUE(panelOpen(w));
        w->close();
    });
    const auto before = watcher.messages().size();
    EXPECT_TRUE(TFormGradeMov::run(kShirt, main, nullptr).empty());
    // One refusal comes from adding a title and one from renaming; a count of 2 shows that both
    // paths check.
    EXPECT_EQ(watcher.messages().mid(before).join(u'|').count(gridtext::kTitleWithAt), 2);
    EXPECT_EQ(storedTexts(kShirt).first, QStringLiteral("4@P@M@G@\r\n"));
}

TEST_F(GradeDialogs, UsarComoPadraoStoresTheGridAsTheCompanyDefault)
{
    watcher.handle(QStringLiteral("FormGradeMov"), [&](QWidget* w) {
        // The size is added before BtPadrao is pressed, so the default must take the grid as it
        // stands in the dialog: four sizes, leading number 5.
        addTitle(w, "BtTamanho", "GG");
        child<QPushButton>(w, "BtPadrao")->click();
        w->close();
    });
    TFormGradeMov::run(kShirt, main, nullptr);
    const auto company = products::companyGridTexts(main);
    EXPECT_EQ(company.sizes, QStringLiteral("5@P@M@G@GG@\r\n"));
    EXPECT_EQ(company.colours, QStringLiteral("3@AZUL@PRETO@\r\n"));
}

TEST_F(GradeDialogs, AFailedTitleWriteIsShownAndGivesNoQuantities)
{
    // The trigger makes any update of PRODUTOS fail inside the database, and its text must reach
    // the operator.
    main.execute(QStringLiteral("CREATE EXCEPTION NO_GRID 'grade bloqueada'"));
    main.execute(QStringLiteral("CREATE TRIGGER PRODUTOS_NO_GRID FOR PRODUTOS BEFORE UPDATE AS "
                                "BEGIN EXCEPTION NO_GRID; END"));
    for (const Dialog& d : kQuantityDialogs) {
        SCOPED_TRACE(d.name);
        watcher.handle(QString::fromLatin1(d.objectName), [&](QWidget* w) {
            typeInGridCell(w, 1, 1, "4");
            w->close();
        });
        const auto before = watcher.messages().size();
        // The 4 was typed correctly, yet nothing is returned: quantities are handed over only when
        // the titles could be stored.
        EXPECT_TRUE(d.run(kShirt, main, nullptr).empty());
        EXPECT_TRUE(watcher.messages().mid(before).join(u' ').contains(QStringLiteral("grade bloqueada")));
    }
    // The stock view returns no quantities to compare, so only the message is checked for it.
    watcher.handle(QStringLiteral("FormGradeCad"), [&](QWidget* w) { w->close(); });
    const auto before = watcher.messages().size();
    TFormGradeCad::run(kShirt, main, nullptr);
    EXPECT_TRUE(watcher.messages().mid(before).join(u' ').contains(QStringLiteral("grade bloqueada")));
}

TEST_F(GradeDialogs, AFailedDefaultWriteIsShownAndTheDialogGoesOn)
{
    main.execute(QStringLiteral("CREATE EXCEPTION NO_DEFAULT 'padrao bloqueado'"));
    // Only EMPRESA is blocked. The product can still be written, which is why this run returns its
    // quantity while the failed title write gives none.
    main.execute(QStringLiteral("CREATE TRIGGER EMPRESA_NO_DEFAULT FOR EMPRESA BEFORE UPDATE AS "
                                "BEGIN EXCEPTION NO_DEFAULT; END"));
    // Read beforehand, to show at the end that the failed write left the default as it was.
    const auto company = products::companyGridTexts(main);
    bool open = false;
    watcher.handle(QStringLiteral("FormGradeMov"), [&](QWidget* w) {
        child<QPushButton>(w, "BtPadrao")->click();
        open = w->isVisible();
        typeInGridCell(w, 1, 1, "1");
        w->close();
    });
    const auto before = watcher.messages().size();
    EXPECT_EQ(TFormGradeMov::run(kShirt, main, nullptr), (Quantities{{1, 1, money("1")}}));
    EXPECT_TRUE(open);
    EXPECT_TRUE(watcher.messages().mid(before).join(u' ').contains(QStringLiteral("padrao bloqueado")));
    EXPECT_EQ(products::companyGridTexts(main).sizes, company.sizes);
}

// The stock view: ledger figures under the product's own titles, titles
// editable, figures never written.
TEST_F(GradeDialogs, TheStockViewShowsBalancesAndStoresOnlyTitles)
{
    // Writes one ledger row for the shirt. A negative cell number is stored as NULL, meaning a
    // movement that names no cell.
    const auto ledger = [&](int gcol, int grow, const char* in, const char* out) {
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) "
                                    "VALUES (:C, CURRENT_DATE, :E, :S, :GC, :GR)"),
                     {{QStringLiteral("C"), kShirt},
                      {QStringLiteral("E"), money(in)},
                      {QStringLiteral("S"), money(out)},
                      {QStringLiteral("GC"), gcol < 0 ? fb::Value() : fb::Value(gcol)},
                      {QStringLiteral("GR"), grow < 0 ? fb::Value() : fb::Value(grow)}});
    };
    // Size 3, colour 1 receives 5 and gives out 2, so row 1, column 3 must show 3. The row without
    // a cell lands in the corner, which shows 4.
    ledger(3, 1, "5", "0");
    ledger(3, 1, "0", "2");
    ledger(1, 2, "1,5", "0");
    ledger(-1, -1, "4", "0");
    const auto rowsBefore = main.query(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).front().at(0).toInt();

    watcher.handle(QStringLiteral("FormGradeCad"), [&](QWidget* w) {
        EXPECT_EQ(child<QLabel>(w, "LabelTitulo")->text(), QStringLiteral("Grade de Produto"));
        // A cell without ledger rows reads empty, not 0, as {1, 1} shows.
        const struct {
            int row, column;
            const char* text;
        } cells[] = {{0, 0, "4"}, {0, 1, "P"}, {0, 3, "G"}, {2, 0, "PRETO"},
                     {1, 3, "3"}, {2, 1, "1,5"}, {1, 1, ""}};
        for (const auto& c : cells)
            EXPECT_EQ(text(w, c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
        // A stock figure opens nothing.
        grid(w)->setCurrentCell(1, 3);
        QTest::keyClick(grid(w), Qt::Key_Return);
        EXPECT_FALSE(panelOpen(w));
        typeInGridCell(w, 0, 2, "MEDIO");
        EXPECT_EQ(child<QLabel>(w, "LabelPainel")->text(), QStringLiteral("Quantidade"));
        // Here the two buttons add a title at once, without a panel: "Tam" becomes column 4 and
        // "Cor" row 3, ready to be renamed in place.
        child<QPushButton>(w, "BtTamanho")->click();
        child<QPushButton>(w, "BtCor")->click();
        EXPECT_EQ(text(w, 0, 4), QStringLiteral("Tam"));
        EXPECT_EQ(text(w, 3, 0), QStringLiteral("Cor"));
        child<QPushButton>(w, "BtGravar")->click();
    });
    TFormGradeCad::run(kShirt, main, nullptr);
    // Four sizes and three colours now, hence the leading 5 and 4.
    EXPECT_EQ(storedTexts(kShirt),
              std::make_pair(QStringLiteral("5@P@MEDIO@G@Tam@\r\n"), QStringLiteral("4@AZUL@PRETO@Cor@\r\n")));
    EXPECT_EQ(main.query(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).front().at(0).toInt(), rowsBefore);
}

} // namespace

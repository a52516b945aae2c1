/*
 * Drives the product search window with real key presses against a test database of six products,
 * and checks the rows it lists, the code it picks, where the focus goes and which message windows
 * appear. A test opens the form on the fixture's connection, types into the box, waits until no
 * search is pending and then reads the codes from the rows model. Typed searches run in the
 * background on a connection of their own, so counting the statements on the fixture's connection
 * shows whether the dialog itself was kept busy. Some tests hold those searches part way, to look
 * at the window between the request and its rows. The expected lists depend on the order of the
 * catalogue's names, references and barcodes, so a changed product affects many tests.
 */
#include "foundation/UnitLcProd.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/HeldSearches.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {

struct Product {
    const char* code;
    const char* name;
    const char* reference;
    const char* barcode;
};

// Near twins tell a literal search from a wildcard one: were % a wildcard, "100%" would also find
// "ARROZ 1000 GR", and were _ one, "O_1" would also find "FEIJAO PRETO 1KG". The product without a
// barcode must stay out of the list by barcode.
const Product kCatalogue[] = {
    {"000101", "ARROZ TIPO 1 5KG", "AR-5", "7891000100101"},
    {"000102", "ARROZ 100% INTEGRAL", "AR100", "7891000100102"},
    {"000103", "ARROZ 1000 GR", "X100", "7891000100103"},
    {"000104", "FEIJAO PRETO_1KG", "FP_1", "7891000100104"},
    {"000105", "FEIJAO PRETO 1KG", "FPX1", nullptr},
    {"001010", "SABAO EM PO", "SB10", "7891000101010"},
};

class ProductSearch : public StoreTest {
protected:
    ProductSearch()
    {
        // Every product gets the same three prices, so the price columns can be checked on
        // whichever row comes first.
        int id = 0;
        for (const Product& p : kCatalogue)
            product({.id = ++id,
                     .code = QString::fromUtf8(p.code),
                     .name = QString::fromUtf8(p.name),
                     .price = Currency::fromCents(1250),
                     .price1 = Currency::fromCents(1190),
                     .price2 = Currency::fromCents(999),
                     .barcode = QString::fromUtf8(p.barcode),
                     .reference = QString::fromUtf8(p.reference)});
    }


    // Shown and active, so that the keyboard focus moves as for a user.
    void open(TFormLcPro& form)
    {
        // Has to come before show(): tests expect windowsSeen() to be 0, and the form's own window
        // must not count.
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The codes in the order the rows are listed, so comparing them checks the sorting as well as
    // the matches.
    QStringList codes(TFormLcPro& form)
    {
        QStringList out;
        for (int r = 0; r < form.rowsModel()->rowCount(); ++r)
            out << form.rowsModel()->text(r, QStringLiteral("CODIGO"));
        return out;
    }

    // Does not clear the box: a second call goes on from the text already there, so " TIPO" after
    // "ARROZ" searches for "ARROZ TIPO".
    void type(TFormLcPro& form, const QString& text)
    {
        auto* edit = child<QLineEdit>(form, "EditPesquisa");
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    // The rows of the box's text, which come from the background.
    void searched(TFormLcPro& form)
    {
        // Starts the search without sitting out the typing pause. The wait keeps handling events,
        // which the window needs to receive its rows.
        form.searchNow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
    }

    // Enter in the box, and the rows it waits for.
    void enter(TFormLcPro& form)
    {
        QTest::keyClick(child<QLineEdit>(form, "EditPesquisa"), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
    }

    // Adds one movement, so several calls for a code add up. Quantities are written with a decimal
    // comma and must parse, as the result is dereferenced unchecked.
    void stock(const char* code, const char* in, const char* out)
    {
        db.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), :C, :E, :S)"),
                   {{QStringLiteral("C"), code},
                    {QStringLiteral("E"), *Currency::parse(QString::fromLatin1(in))},
                    {QStringLiteral("S"), *Currency::parse(QString::fromLatin1(out))}});
    }

    // The same connection is handed to the forms, so its executedCount() includes whatever the
    // dialog runs on it.
    fb::Connection& db = main;
};

// The choice is the combo box's index, counted from 0. The typed text is read as Latin-1, so keep
// it to plain ASCII.
struct SearchCase {
    int choice; // "Nome", "Referencia", "Cod.Interno", "Cod.Barra"
    const char* typed;
    QStringList expected;
};

class ProductSearchBy : public ProductSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ProductSearchBy, ListsTheProductsHoldingTheTypedTextInOrder)
{
    const SearchCase& c = GetParam();
    TFormLcPro form(db);
    open(form);
    // Chosen before typing, because a change of choice empties the box.
    child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(c.choice);
    type(form, QString::fromLatin1(c.typed));
    searched(form);
    EXPECT_EQ(codes(form), c.expected);
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

// The text may stand anywhere in the column: "0101" is found at the end of 000101 and in the
// middle of 001010. The apostrophe case must find nothing and raise no message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductSearchBy,
    ::testing::Values(
        // By name, ordered by name; typed in lower case, searched in capitals.
        SearchCase{0, "arroz", {"000102", "000103", "000101"}},
        // A typed % or _ is that character, not a wildcard.
        SearchCase{0, "100%", {"000102"}},
        SearchCase{0, "O_1", {"000104"}},
        SearchCase{0, "D'AVILA", {}},
        SearchCase{1, "100", {"000102", "000103"}},
        SearchCase{1, "_", {"000104"}},
        SearchCase{2, "0101", {"000101", "001010"}},
        SearchCase{3, "789100010010", {"000101", "000102", "000103", "000104"}},
        SearchCase{3, "0101010", {"001010"}}));

TEST_F(ProductSearch, OpensWithTheFirstProductsByNameAndPriceTitlesOfTheCompany)
{
    TFormLcPro form(db);
    open(form);
    // An empty box lists all six. By name, % sorts before 0, which puts "100%" ahead of "1000",
    // and a space sorts before _, which puts 000105 ahead of 000104.
    EXPECT_EQ(codes(form), (QStringList{"000102", "000103", "000101", "000105", "000104", "001010"}));
    const QAbstractItemModel* model = child<QTableView>(form, "GridProdutos")->model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Varejo"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Atacado"));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Promocao"));
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("12,50"));
    EXPECT_EQ(model->data(model->index(0, 4)).toString(), QStringLiteral("9,99"));
    EXPECT_FALSE(form.picked());

    // The names read whole, the widest column, and the columns fill the grid.
    const auto* grid = child<QTableView>(form, "GridProdutos");
    int widths = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        widths += grid->columnWidth(c);
        if (c != 1) {
            EXPECT_GT(grid->columnWidth(1), grid->columnWidth(c)) << c;
        }
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString name = model->data(model->index(r, 1)).toString();
        EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(name)) << name.toStdString();
    }
    // The columns together may fall short of the visible width by at most one pixel per column.
    EXPECT_GE(widths, grid->viewport()->width() - model->columnCount());
}

TEST_F(ProductSearch, TypingSearchesInTheBackgroundOnceForTheLastText)
{
    TFormLcPro form(db);
    open(form);
    // Counted after opening, so that only statements caused by the typing could raise it.
    const int before = db.executedCount();
    type(form, QStringLiteral("FEIJAO P"));
    EXPECT_TRUE(form.searchPending());
    // searchNow() is not called here: the typing pause has to run out by itself, and the eight
    // keys must end in a single search.
    QTRY_VERIFY(!form.searchPending());
    EXPECT_EQ(form.backgroundSearches(), 1);
    // The dialog's own connection stays free while the typing is searched.
    EXPECT_EQ(db.executedCount(), before);
    EXPECT_EQ(codes(form), (QStringList{"000105", "000104"}));
}

TEST_F(ProductSearch, TypingOnAfterAFewMatchesNarrowsThem)
{
    TFormLcPro form(db);
    open(form);
    // Each step adds to the box: "ARROZ 1", "ARROZ 100", "ARROZ 1000", "ARROZ 1000%". The last
    // finds nothing because its % is a plain character.
    for (const auto& [typed, expected] :
         {std::pair{QStringLiteral("ARROZ 1"), QStringList{"000102", "000103"}},
          std::pair{QStringLiteral("00"), QStringList{"000102", "000103"}},
          std::pair{QStringLiteral("0"), QStringList{"000103"}}, std::pair{QStringLiteral("%"), QStringList{}}}) {
        type(form, typed);
        searched(form);
        EXPECT_EQ(codes(form), expected) << child<QLineEdit>(form, "EditPesquisa")->text().toStdString();
    }
    child<QLineEdit>(form, "EditPesquisa")->clear();
    searched(form);
    EXPECT_EQ(codes(form).size(), 6);
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

TEST_F(ProductSearch, ChangingTheChoiceEmptiesTheBoxAndListsByTheNewColumn)
{
    TFormLcPro form(db);
    open(form);
    type(form, QStringLiteral("SABAO"));
    // The choice changes while the search for "SABAO" may still be under way, and its rows must
    // not replace those of the new column.
    child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(1);
    EXPECT_TRUE(child<QLineEdit>(form, "EditPesquisa")->text().isEmpty());
    // The new column's first rows come from the background, in place of the typed text's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
    // Ordered by reference: AR-5, AR100, FPX1, FP_1, SB10, X100.
    EXPECT_EQ(codes(form), (QStringList{"000101", "000102", "000105", "000104", "001010", "000103"}));
    child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
    // By barcode there are five rows, as 000105 has none.
    EXPECT_EQ(codes(form), (QStringList{"000101", "000102", "000103", "000104", "001010"}));
}

TEST_F(ProductSearch, EscAtOnceLeavesNoCode)
{
    TFormLcPro form(db);
    open(form);
    QTest::keyClick(child<QLineEdit>(form, "EditPesquisa"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Rows are listed, but none was moved to in the grid, so no code is picked.
    EXPECT_FALSE(form.picked());
}

TEST_F(ProductSearch, BrowsingShowsTheStockAndEscKeepsTheLastRowSelected)
{
    // The stock is what came in less what went out over both movements: 10 - 2,5 + 1,25 - 0 =
    // 8,75.
    stock("000103", "10", "2,5");
    stock("000103", "1,25", "0");
    TFormLcPro form(db);
    open(form);
    type(form, QStringLiteral("ARROZ"));
    auto* grid = child<QTableView>(form, "GridProdutos");
    enter(form);
    ASSERT_TRUE(grid->hasFocus());
    // Enter put the focus in the grid on the first match, 000102, so one Down reaches 000103 and
    // the next 000101.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(form.picked(), QStringLiteral("000103"));
    EXPECT_EQ(child<QLabel>(form, "LabelNome")->text(), QStringLiteral("ARROZ 1000 GR"));
    EXPECT_EQ(child<QLabel>(form, "LabelEstoque")->text(), QStringLiteral("        8,75"));

    QTest::keyClick(grid, Qt::Key_Down);
    // 000101 has no movements and shows 0, padded to the same twelve characters as 8,75.
    EXPECT_EQ(child<QLabel>(form, "LabelEstoque")->text(), QStringLiteral("           0"));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.picked(), QStringLiteral("000101"));
}

TEST_F(ProductSearch, EnterInTheGridTakesTheHighlightedRow)
{
    TFormLcPro form(db);
    open(form);
    type(form, QStringLiteral("FEIJAO"));
    enter(form);
    // No arrow key is needed: the first row, 000105, is already highlighted when the grid gets the
    // focus.
    QTest::keyClick(child<QTableView>(form, "GridProdutos"), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.picked(), QStringLiteral("000105"));
}

// Enter on a text whose rows are still coming goes to the grid once they have
// come; until then the window paints and the dialog's connection runs
// nothing. Keys typed meanwhile go, once the rows have come, where they would
// have gone had the rows come at once: into the grid (Down, then Enter picks).
TEST_F(ProductSearch, EnterBeforeTheRowsComeIsDecidedWhenTheyCome)
{
    // An empty picked stands for no code at all. Esc picks none since no row was moved to, while
    // Down goes from 000105 to 000104 before Enter takes it.
    const struct {
        const char* name;
        std::vector<Qt::Key> keysAfterEnter;
        bool closes;
        const char* picked;
    } cases[] = {
        {"Enter waits for the rows", {}, false, ""},
        {"the keys after it go to the grid", {Qt::Key_Down, Qt::Key_Return}, true, "000104"},
        {"Esc after it closes from the grid", {Qt::Key_Escape}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormLcPro form(db);
        open(form);
        HeldSearches held;
        // Held only once the form is open, so the search that gets stopped is the one for the
        // typed text.
        held.hold();
        auto* edit = child<QLineEdit>(form, "EditPesquisa");
        auto* grid = child<QTableView>(form, "GridProdutos");
        const int onDialog = db.executedCount();
        type(form, QStringLiteral("FEIJAO"));
        QTest::keyClick(edit, Qt::Key_Return); // before the typing pause is over
        // From here the search is known to have started and to be stuck, so the checks below
        // cannot race with its rows.
        ASSERT_TRUE(held.waitEntered(1));
        EXPECT_TRUE(form.searchPending());
        EXPECT_EQ(form.focusWidget(), edit);
        for (Qt::Key key : c.keysAfterEnter)
            QTest::keyClick(edit, key);
        // The later keys neither changed the box nor closed the window; they are kept until the
        // rows come.
        EXPECT_EQ(edit->text(), QStringLiteral("FEIJAO"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(db.executedCount(), onDialog) << "a search ran on the dialog's connection";

        held.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
        EXPECT_EQ(codes(form), (QStringList{"000105", "000104"}));
        if (c.closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
        } else {
            // Gives a wrongly delayed close the time to show itself before the window is checked.
            QTest::qWait(20); // nothing more comes
            EXPECT_TRUE(form.isVisible());
        }
        EXPECT_EQ(form.focusWidget(), grid);
        EXPECT_EQ(form.picked().value_or(QString()), QString::fromLatin1(c.picked));
    }
}

// Closing while the rows are still coming waits for nothing: the dialog is
// gone at once with no code picked, and its search's thread ends on its own
// once the statement is done, closing its connection.
TEST_F(ProductSearch, ClosingBeforeTheRowsComeWaitsForNothing)
{
    // Declared outside the form's block so that it outlives the form and can still hold the search
    // after the dialog is gone.
    HeldSearches held;
    const auto attachments = [&] {
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"))->at(0).toInt();
    };
    // The number of connections before any search; the fixture's own are already in it.
    const int alone = attachments();
    {
        TFormLcPro form(db);
        open(form);
        type(form, QStringLiteral("ARROZ"));
        searched(form);
        EXPECT_EQ(attachments(), alone + 1) << "the search's own connection";
        held.hold();
        type(form, QStringLiteral(" TIPO"));
        form.searchNow();
        // Two, because the search for "ARROZ" counted as well, though it was not held.
        ASSERT_TRUE(held.waitEntered(2));
        QTest::keyClick(child<QLineEdit>(form, "EditPesquisa"), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.picked());
    }
    // Still one search inside after the form was destroyed, which proves that its end did not
    // wait.
    EXPECT_EQ(held.inside(), 1) << "the dialog's end waited for the statement it ran";
    held.release();
    // The hold is released first, as the search cannot end before that; its connection is counted
    // only after the threads have finished.
    BackgroundSearch::finishAll();
    EXPECT_EQ(attachments(), alone);
}

// The box keeps every key; a text longer than the chosen column finds
// nothing, and Enter says so naming the choice, the focus kept in the box.
TEST_F(ProductSearch, ATextLongerThanTheColumnIsKeptAndEnterRefusesIt)
{
    // The limits are tried at their edge: 12 characters fit Referencia and 13 do not, 41 are one
    // too many for Nome and 15 one too many for Cod.Interno. An empty refusal marks a text that is
    // accepted.
    const struct {
        int choice;
        QString typed;
        const char* refusal;
    } cases[] = {
        {0, QString(41, u'N'), "O campo Nome aceita no máximo 40 caracteres."},
        {1, QStringLiteral("REF123456789"), ""},
        {1, QStringLiteral("REF1234567890"), "O campo Referencia aceita no máximo 12 caracteres."},
        {2, QStringLiteral("123456789012345"), "O campo Cod.Interno aceita no máximo 14 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TFormLcPro form(db);
        open(form);
        child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(c.choice);
        // Drops anything seen so far, so that the comparison below demands exactly one message,
        // the one from Enter.
        watcher.clear();
        auto* edit = child<QLineEdit>(form, "EditPesquisa");
        type(form, c.typed);
        enter(form);
        EXPECT_EQ(edit->text(), c.typed);
        if (*c.refusal) {
            EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.refusal)});
            EXPECT_EQ(form.focusWidget(), edit);
        } else {
            EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
            // An accepted text moves the focus to the grid even though it finds no rows.
            EXPECT_EQ(form.focusWidget(), child<QTableView>(form, "GridProdutos"));
            EXPECT_TRUE(codes(form).isEmpty());
        }
    }
}

TEST_F(ProductSearch, ALongTextFullOfWildcardsIsSearchedWithoutError)
{
    TFormLcPro form(db);
    open(form);
    // Forty characters are the most that Nome accepts, and escaping every % makes the search
    // pattern longer than the text itself.
    type(form, QString(40, u'%'));
    searched(form);
    EXPECT_TRUE(codes(form).isEmpty());
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

} // namespace

/*
 * Drives the search dialogs against a test database and checks which rows they list, which code
 * they hand back, and what they do when an answer is slow, absent or an error. A test inserts its
 * rows through `db`, builds a dialog on that same connection, types into `EditPesquisa`, lets the
 * pending search finish, then reads `rowsModel()` or `picked()`. `watcher` records the windows
 * that pop up meanwhile, so a dialog under test is put on its ignore list before it is shown.
 * `HeldSearches` stops a search midway and must be holding before the text that starts that search
 * is entered. The last tests work on the queue behind the dialogs directly and on a database where
 * every search fails.
 */
#include "foundation/UnitLcProd.h"
#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UnitBuscaFpagto.h"
#include "kit/UnitBuscaVendedor.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/HeldSearches.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <memory>

using namespace testing_support;

namespace {

// Base for the dialog tests: puts rows in, opens a form and runs one search to its end, so that
// each test states only its data and what it expects.
class SearchDialogs : public StoreTest {
protected:
    void insert(const QString& sql, const fb::Params& params) { db.execute(sql, params); }

    // Uses one number as both ID and code. This overload hides the base class's, so the call
    // inside, and tests that fill the base struct themselves, must name `StoreTest::` explicitly.
    void customer(int code, const QString& name, const QString& address, const QString& phone = QString())
    {
        StoreTest::customer({.id = code, .code = code, .name = name, .address = address, .phone = phone});
    }

    void open(QDialog& form)
    {
        // Has to come before `show()`, or the form itself would count among the windows seen; the
        // quote test relies on that count staying at zero.
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        // Qt gives a widget keyboard focus only inside the active window, so checks such as
        // `hasFocus()` mean nothing until this wait succeeds.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }


    // Collects one field of every loaded row in model order, so a test can check the sorting as
    // well as the content.
    QStringList column(TFormPesquisa& form, const char* field)
    {
        QStringList out;
        for (int r = 0; r < form.rowsModel()->rowCount(); ++r)
            out << form.rowsModel()->text(r, QString::fromLatin1(field));
        return out;
    }

    // Replaces the text in the box and returns once no search is pending. Without the wait a test
    // could read the rows of the previous text. A timeout fails the test but doesn't stop it.
    void search(TFormPesquisa& form, const QString& text)
    {
        auto* edit = child<QLineEdit>(form, "EditPesquisa");
        edit->setFocus();
        // Selects what an earlier search left, so the new text takes its place instead of being
        // added to it.
        edit->selectAll();
        typeText(edit, text);
        form.searchNow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.searchPending(); }));
    }

    // Bound while this base is being built, so a derived fixture's constructor can already insert
    // through it.
    fb::Connection& db = main;
};

// Addresses run from RUA 99 (i = 1) down to RUA 20 (i = 80), all with two digits, so text order
// equals number order. Of the 80 matches the limit leaves out the last two, RUA 98 and RUA 99.
TEST_F(SearchDialogs, CustomersByAddressAreLimitedTo78AndOrderedByAddress)
{
    // Codes past the consumer's 1, which a new database already holds.
    for (int i = 1; i <= 80; ++i)
        StoreTest::customer({.id = i + 100,
                             .code = i + 100,
                             .name = QStringLiteral("CLIENTE %1").arg(i),
                             .address = QStringLiteral("RUA %1 SILVA JARDIM").arg(100 - i)});
    // Matches by name only. It would turn up if the search looked at the name instead of the
    // chosen address column.
    StoreTest::customer({.id = 81, .code = 81, .name = QStringLiteral("JOSE SILVA"), .address = QStringLiteral("AV BRASIL")});

    TFormBusca form(db);
    open(form);
    child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(1);
    // Typed in small letters while the stored addresses are in capitals, so the match can't depend
    // on the case typed.
    search(form, QStringLiteral("silva"));
    const QStringList addresses = column(form, "ENDERECO");
    ASSERT_EQ(addresses.size(), TFormBusca::kLimit);
    QStringList sorted = addresses;
    sorted.sort();
    EXPECT_EQ(addresses, sorted);
    for (const QString& a : addresses)
        EXPECT_TRUE(a.contains(QStringLiteral("SILVA"))) << a.toStdString();
    // Shows that the ordering happens before the cut: the first 78 rows in insertion order end at
    // RUA 22, so limiting first would put that one on top.
    EXPECT_EQ(addresses.first(), QStringLiteral("RUA 20 SILVA JARDIM"));
}

TEST_F(SearchDialogs, AQuoteInTheTextIsSearchedAsItself)
{
    customer(2, QStringLiteral("JOAO D'AVILA"), QStringLiteral("RUA A"));
    // The same name without the quote; it must stay out of the result, which shows the quote isn't
    // simply dropped.
    customer(3, QStringLiteral("MARIA DAVILA"), QStringLiteral("RUA B"));
    TFormBusca form(db);
    open(form);
    search(form, QStringLiteral("D'AVILA"));
    EXPECT_EQ(column(form, "CODIGO"), QStringList{QStringLiteral("2")});
    // A quote that broke the statement would surface as an error window, so none may have
    // appeared.
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

// A text longer than the chosen column stays as typed; Enter refuses it
// naming the choice and keeps the focus in the box instead of going to the grid.
TEST_F(SearchDialogs, CustomerTextLongerThanTheColumnIsKeptAndEnterRefusesIt)
{
    // Each text is exactly one character too long: 51 against 50 for the address, 16 against 15
    // for the phone.
    const struct {
        int choice;
        QString typed;
        const char* refusal;
    } cases[] = {
        {1, QString(51, u'R'), "O campo Endereço aceita no máximo 50 caracteres."},
        {2, QStringLiteral("(11) 99999-00001"), "O campo Telefone aceita no máximo 15 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        TFormBusca form(db);
        open(form);
        child<QComboBox>(form, "ComboPesquisa")->setCurrentIndex(c.choice);
        // Forgets whatever came up earlier, including the previous case's refusal, so the exact
        // comparison below sees only what typing and Enter produce.
        watcher.clear();
        auto* edit = child<QLineEdit>(form, "EditPesquisa");
        edit->setFocus();
        typeText(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), c.typed);
        EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.refusal)});
        EXPECT_EQ(form.focusWidget(), edit);
    }
}

// Two steps down and one up end on BRUNO, one row below the start. The farthest row reached was
// another one, so the test tells the last row visited from the furthest.
TEST_F(SearchDialogs, CustomerCodeIsTheLastRowTheCursorWasOnWhenClosed)
{
    customer(7, QStringLiteral("ANA"), QStringLiteral("RUA A"));
    customer(3, QStringLiteral("BRUNO"), QStringLiteral("RUA B"));
    customer(5, QStringLiteral("CARLA"), QStringLiteral("RUA C"));
    TFormBusca form(db);
    EXPECT_FALSE(form.picked());
    open(form);
    auto* grid = child<QTableView>(form, "GridClientes");
    // Enter in this dialog's box moves to the grid and leaves the window open, unlike the simple
    // searches below, where it closes with a row.
    QTest::keyClick(child<QLineEdit>(form, "EditPesquisa"), Qt::Key_Return);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Up);
    child<QToolButton>(form, "BtFechar")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.picked(), QStringLiteral("3"));
}

// A row found by the search isn't a choice here: until the user moves onto a row, `picked()` stays
// empty even though ANA is listed.
TEST_F(SearchDialogs, CustomerClosedWithoutTouchingARowLeavesNoCode)
{
    customer(7, QStringLiteral("ANA"), QStringLiteral("RUA A"));
    TFormBusca form(db);
    open(form);
    search(form, QStringLiteral("AN"));
    child<QToolButton>(form, "BtFechar")->click();
    EXPECT_FALSE(form.picked());
}

// The supplier, seller and payment-form searches: the current row's code
// whatever way they close.
struct SimpleCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    std::function<std::unique_ptr<TFormPesquisa>(fb::Connection&)> make;
    const char* table;
    // Also tells the tests which order to expect: `CD` marks the dialog whose first page is sorted
    // by code.
    const char* codeColumn;
};

// Runs each test once per dialog. GoogleTest sets the parameter before it builds the fixture,
// which is why the constructor can already call `GetParam()`.
class SimpleSearch : public SearchDialogs, public ::testing::WithParamInterface<SimpleCase> {
protected:
    // Each test lists its own rows only (a new database holds payment form 1).
    SimpleSearch() { insert(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(GetParam().table)), {}); }

    void row(int id, int code, const QString& name)
    {
        const SimpleCase& c = GetParam();
        // Table and column names can't be bound as parameters, so they are put into the text; the
        // values themselves are bound.
        insert(QStringLiteral("INSERT INTO %1 (ID, %2, NOME) VALUES (:ID, :C, :N)")
                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.codeColumn)),
               {{QStringLiteral("ID"), id}, {QStringLiteral("C"), code}, {QStringLiteral("N"), name}});
    }
};

// Inserted as 30, 10, 20, so insertion order fits neither expectation: by code the first row is 10
// (BETO), by name it is 20 (ALFA).
TEST_P(SimpleSearch, EnterRightAfterOpeningReturnsTheFirstRow)
{
    row(1, 30, QStringLiteral("ZULMIRA"));
    row(2, 10, QStringLiteral("BETO"));
    row(3, 20, QStringLiteral("ALFA"));
    const bool byCode = QString::fromLatin1(GetParam().codeColumn) == QLatin1String("CD");
    auto form = GetParam().make(db);
    open(*form);
    // No wait follows the key, so the first page must already be loaded and the dialog must close
    // within this call.
    QTest::keyClick(child<QLineEdit>(*form, "EditPesquisa"), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The payment forms' first page is ordered by their code, the others by name.
    EXPECT_EQ(form->picked(), byCode ? QStringLiteral("10") : QStringLiteral("20"));
}

TEST_P(SimpleSearch, TypedTextThenEnterReturnsTheMatchAndTheCloseButtonTheCurrentRow)
{
    row(1, 30, QStringLiteral("ZULMIRA"));
    row(2, 10, QStringLiteral("BETO 50%"));
    row(3, 20, QStringLiteral("BETO 500"));
    {
        auto form = GetParam().make(db);
        open(*form);
        // `%` is a wildcard in SQL's LIKE; taken as one, this text would match BETO 500 as well as
        // BETO 50%.
        search(*form, QStringLiteral("50%"));
        QTest::keyClick(child<QLineEdit>(*form, "EditPesquisa"), Qt::Key_Return);
        EXPECT_EQ(form->picked(), QStringLiteral("10"));
    }
    {
        auto form = GetParam().make(db);
        open(*form);
        search(*form, QStringLiteral("ZUL"));
        child<QToolButton>(*form, "BtFechar")->click();
        EXPECT_EQ(form->picked(), QStringLiteral("30"));
    }
    {
        auto form = GetParam().make(db);
        open(*form);
        // With no match there is no current row, so Enter has nothing to give and the pick stays
        // empty.
        search(*form, QStringLiteral("NINGUEM"));
        QTest::keyClick(child<QLineEdit>(*form, "EditPesquisa"), Qt::Key_Return);
        EXPECT_FALSE(form->picked());
    }
}

// Closed while the rows of the typed text are still coming, they close once
// those have come, with the row they give; the window paints meanwhile.
TEST_P(SimpleSearch, ClosedBeforeTheRowsComeClosesWithThem)
{
    row(1, 30, QStringLiteral("ZULMIRA"));
    row(2, 10, QStringLiteral("BETO"));
    auto form = GetParam().make(db);
    open(*form);
    HeldSearches held;
    // Set before typing, so the search for the typed text is sure to be caught.
    held.hold();
    auto* edit = child<QLineEdit>(*form, "EditPesquisa");
    edit->setFocus();
    typeText(edit, QStringLiteral("BET"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Makes sure the search has really begun and is stuck; otherwise the two checks below could
    // pass before anything had started.
    ASSERT_TRUE(held.waitEntered(1));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->picked());

    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->picked(), QStringLiteral("10"));
}

// Every `TEST_P` above runs three times, under names such as
// `Dialogs/SimpleSearch.ClosedBeforeTheRowsComeClosesWithThem/Vendedores`.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, SimpleSearch,
    ::testing::Values(
        SimpleCase{"Fornecedores", [](fb::Connection& db) { return std::make_unique<TFormBuscaFor>(db); }, "FORNECEDOR",
                   "CODIGO"},
        SimpleCase{"Vendedores", [](fb::Connection& db) { return std::make_unique<TFormBuscaVendedor>(db); }, "VENDEDOR",
                   "CODIGO"},
        SimpleCase{"FormasPagamento", [](fb::Connection& db) { return std::make_unique<TFormBuscaFpagto>(db); },
                   "FORMAPAGA", "CD"}),
    [](const ::testing::TestParamInfo<SimpleCase>& info) { return std::string(info.param.name); });

// Each search's own function hands the caller the pick; a code some other
// window left in the program-wide value never passes for one.
TEST_F(SearchDialogs, PickGivesTheChosenCodeOrNothing)
{
    // The expected codes all differ (7, 000321, 5, 6, 1), so one left by an earlier dialog can't
    // pass for the next one's. The payment form needs no insert, since a new database already
    // holds 1.
    customer(7, QStringLiteral("ANA"), QStringLiteral("RUA A"));
    insert(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (5, 5, 'ATACADO SUL')"), {});
    insert(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (6, 6, 'CARLOS')"), {});
    // The product's code is text; its leading zeros must come back intact, which is why the pick
    // is a string and not a number.
    product({.id = 1, .code = QStringLiteral("000321"), .name = QStringLiteral("CAFE 500G")});
    using Pick = std::function<std::optional<QString>(fb::Connection&)>;
    const struct {
        const char* dialog;
        const char* grid; // Enter in it closes with its current row
        Pick pick;
        std::optional<QString> chosen;
        std::optional<QString> closed; // closed with the title bar's button, rows untouched
    } cases[] = {
        {"FormBusca", "GridClientes", [](fb::Connection& c) { return TFormBusca::pick(c); }, QStringLiteral("7"),
         std::nullopt},
        {"FormLcPro", "GridProdutos", [](fb::Connection& c) { return TFormLcPro::pick(c); }, QStringLiteral("000321"),
         std::nullopt},
        // These three take the current row however they close.
        {"FormBuscaFor", "GridPesquisa", [](fb::Connection& c) { return TFormBuscaFor::pick(c); }, QStringLiteral("5"),
         QStringLiteral("5")},
        {"FormBuscaVendedor", "GridPesquisa", [](fb::Connection& c) { return TFormBuscaVendedor::pick(c); },
         QStringLiteral("6"), QStringLiteral("6")},
        {"FormBuscaFpagto", "GridPesquisa", [](fb::Connection& c) { return TFormBuscaFpagto::pick(c); },
         QStringLiteral("1"), QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.dialog);
        // `pick` gives its answer only after the dialog has closed, so the handler that closes it
        // has to be registered before the call.
        watcher.handle(name, [&](QWidget* w) {
            auto* grid = w->findChild<QTableView*>(QString::fromLatin1(c.grid));
            // Inside the lambda this leaves only the handler, not the test.
            ASSERT_TRUE(grid) << c.dialog;
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
        EXPECT_EQ(c.pick(db), c.chosen) << c.dialog;

        // Takes the place of the first handler for the same dialog, which would otherwise choose a
        // row again.
        watcher.handle(name, [](QWidget* w) { w->findChild<QToolButton*>(QStringLiteral("BtFechar"))->click(); });
        EXPECT_EQ(c.pick(db), c.closed) << c.dialog;
    }
}

// Needs only the fixture's database file; no dialog takes part.
class BackgroundSearchQueue : public StoreTest {};

TEST_F(BackgroundSearchQueue, ARequestNotYetStartedIsReplacedByTheNewest)
{
    const fb::ConnectionSettings settings = settingsFor(mainPath());
    // Declared outside the block because the callback writes to both lists by reference, so they
    // must outlive `search`.
    QList<int> delivered;
    QStringList answers;
    {
        BackgroundSearch search(settings);
        search.onDone = [&](int ticket, fb::Rows rows, std::optional<QString> error) {
            delivered << ticket;
            answers << (error ? *error : rows.at(0).at(0).toString());
        };
        // `RDB$DATABASE` always has exactly one row, so each statement returns its own ticket as
        // text: ticket 3 answers "3". That ties an answer to its request.
        const auto submit = [&](int ticket) {
            search.submit(ticket, {QStringLiteral("SELECT CAST(:T AS VARCHAR(5)) FROM RDB$DATABASE"),
                                   {{QStringLiteral("T"), QString::number(ticket)}}});
        };
        // The first is held running, so the second is surely still waiting when the third comes.
        HeldSearches held;
        held.hold();
        submit(1);
        ASSERT_TRUE(held.waitEntered(1));
        submit(2);
        submit(3);
        held.release();
        // Keeps the event loop running until the newest answer arrives.
        QTRY_VERIFY(delivered.contains(3));
        // Only 1 and 3 may reach the database; a third statement would mean the replaced request
        // ran too.
        EXPECT_LE(search.statementsRun(), 2);
    }
    // Checked after `search` is destroyed, so an answer delivered during its shutdown would be
    // caught as well.
    EXPECT_FALSE(delivered.contains(2));
    EXPECT_EQ(delivered.last(), 3);
    EXPECT_EQ(answers.last(), QStringLiteral("3"));
}

// A database error reaches the user in every search, and the dialog stays usable.
TEST(SearchErrors, EveryDialogShowsADatabaseError)
{
    // Declared before the connection so that it is destroyed after it: the database is closed
    // before its directory goes.
    TempDir dir;
    fb::Connection db(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("vazio.fdb")))));
    const std::vector<std::function<std::unique_ptr<TFormPesquisa>(fb::Connection&)>> dialogs = {
        [](fb::Connection& c) { return std::make_unique<TFormBusca>(c); },
        [](fb::Connection& c) { return std::make_unique<TFormLcPro>(c); },
        [](fb::Connection& c) { return std::make_unique<TFormBuscaFor>(c); },
        [](fb::Connection& c) { return std::make_unique<TFormBuscaVendedor>(c); },
        [](fb::Connection& c) { return std::make_unique<TFormBuscaFpagto>(c); },
    };
    for (const auto& make : dialogs) {
        // A new watcher for each dialog, made before the form, so the messages counted below
        // belong to this dialog alone, including those from its construction and opening.
        ModalWatcher watcher(QStringLiteral("OK"));
        auto form = make(db);
        watcher.ignore(form.get());
        form->show();
        auto* edit = form->findChild<QLineEdit*>(QStringLiteral("EditPesquisa"));
        QTest::keyClicks(edit, QStringLiteral("X"));
        form->searchNow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->searchPending(); }));
        // One failure isn't enough: at least two messages must have come by now, and the last must
        // be the one about searching.
        ASSERT_GE(watcher.messages().size(), 2) << form->objectName().toStdString();
        for (const QString& m : watcher.messages())
            EXPECT_TRUE(m.contains(QStringLiteral("Não foi possível"))) << m.toStdString();
        EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Não foi possível pesquisar.")))
            << form->objectName().toStdString();
        EXPECT_TRUE(form->isVisible());
        // The failed search must leave the list empty, with the window still open.
        EXPECT_EQ(form->rowsModel()->rowCount(), 0);
    }
}

} // namespace

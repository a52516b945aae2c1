/*
 * Drives the product register's windows as a user does, by typing, clicking and pressing keys,
 * then checks what the fields show and what the database holds. The fixture puts rows straight
 * into the tables and shares one connection with the forms, so a test can query at once what a
 * save wrote. A watcher records the messages that pop up and answers them. Its answers and window
 * handlers must be set before the click that opens the window, because the steps run while that
 * click is still in progress. Forms a test builds itself are handed to watcher.ignore before they
 * are shown.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/FieldRules.h"
#include "kit/WindowRegistry.h"
#include "registers/ProductRules.h"
#include "registers/Products.h"
#include "registers/RegisterWindows.h"
#include "registers/UnitEstIni.h"
#include "registers/UnitProd.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/StockBalance.h"
#include "support/FormTesting.h"
#include "support/GridSheetTesting.h"
#include "support/ModalWatcher.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace testing_support;

namespace {

// A store on copies of new databases, reached through the window context as
// the program reaches it, with the register's windows registered.
class ProductRegister : public StoreTest {
protected:
    // The window registry is shared by the process, so it is emptied first and then holds just
    // what this call registers.
    ProductRegister()
    {
        windowregistry::clear();
        registerRegisterWindows();
    }
    // Emptied again so that the registrations do not reach the next test.
    ~ProductRegister() override
    {
        windowregistry::clear();
    }

    // Forms, helpers and direct SQL go through this one connection.
    fb::Connection& db() { return main; }

    // Writes the row directly, past the form's checks and formatting, so the code must be given as
    // it is stored, such as "000010". The product has no grid (GRADE 'N'), costs 2 and sells at 3;
    // a barcode left out is stored as an empty text.
    void product(int id, const char* code, const char* name, const char* barcode = "")
    {
        db().execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, CODBARRA, NOME, UNIDADE, GRADE, CUSTO, VALOR) "
                                    "VALUES (:ID, :C, :B, :N, 'UN', 'N', 2, 3)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), QString::fromUtf8(code)},
                      {QStringLiteral("B"), QString::fromUtf8(barcode)},
                      {QStringLiteral("N"), QString::fromUtf8(name)}});
    }

    // Products 000001 "ITEM 001" to 000n "ITEM n", four pages and a half of the list for 450.
    void numberedProducts(int n)
    {
        // Number 7 becomes code "000007" and name "ITEM 007". The zero padding makes text order
        // and number order agree. The temporary byte arrays live until the call to product ends,
        // so their pointers stay valid for it.
        for (int i = 1; i <= n; ++i)
            product(i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData(),
                    QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData());
    }

    // Takes the first column of the first row without checking that there is one, so the query
    // must return a row, as COUNT(*) does even for an empty table.
    qint64 count(const QString& sql, const fb::Params& params = {})
    {
        return db().queryFirst(sql, params)->at(0).toLongLong();
    }

    // Taking the focus first makes the field that had it do its leaving work, as for a user;
    // selecting everything makes the typed text replace the old.
    static void type(QWidget* form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }

    // The messages shown so far in one line, added to failure output to tell which message got in
    // the way.
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // Starts the program and signs ANA in, with the given rights, by the sign-in window.
    std::unique_ptr<TFormPrincipal> signInAs(int permissions)
    {
        // The user must exist before the sign-in window looks the name up, and gets just the
        // permission bits passed in.
        seedUser(main, {.id = 80,
                        .name = QStringLiteral("ANA"),
                        .password = QStringLiteral("4321"),
                        .permissions = permissions});
        auto w = startSignedIn(context, watcher, {QStringLiteral("ANA"), QStringLiteral("4321")});
        // The hook is replaced by an empty function so that closing the main window has no further
        // effect on the test process. The pointer is null when the sign-in failed, which callers
        // check before using it.
        if (w)
            w->endProgram = [] {};
        return w;
    }
};

TEST_F(ProductRegister, FromTheRibbonANewProductGetsTheNextCodeItsInitialStockAndShowsIt)
{
    const auto w = signInAs(perm::CadastroProdutos);
    ASSERT_TRUE(w) << seen();
    w->show();
    // The only code in the table, so the automatic code must be 000041 + 1 = 000042.
    product(1, "000041", "ARROZ");

    // Saving a new product without a grid opens this window from inside the save, so its handler
    // is in place before the product form is even opened.
    watcher.handle(QStringLiteral("FormEstIni"), [](QWidget* d) {
        auto* q = child<QLineEdit>(d, "EditEstoque");
        EXPECT_EQ(q->text(), QStringLiteral("0"));
        q->setFocus();
        q->selectAll();
        typeText(q, QStringLiteral("10"));
        child<QPushButton>(d, "BtConfirme")->click();
    });
    // Filled while the form is open and checked after the ribbon's click has returned.
    QString code, stockShown, codeShown, title;
    watcher.handle(QStringLiteral("FormProd"), [&](QWidget* form) {
        child<QPushButton>(form, "BtCodAuto")->click();
        code = child<QLineEdit>(form, "EditCodigo")->text();
        type(form, "EditNOME", QStringLiteral("feijao preto"));
        // One amount is typed with a point and the other with a comma; both are read as decimals,
        // giving 4,50 and 7,90.
        type(form, "EditCUSTO", QStringLiteral("4.5"));
        type(form, "EditVALOR", QStringLiteral("7,90"));
        child<QPushButton>(form, "BtSalvar")->click();
        // The title label is found by how its text begins. It is read after the save, so the new
        // product is already in its total of 2.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("Cadastro de Produtos")))
                title = l->text();
        child<QPushButton>(form, "BtVerEstoque")->click();
        stockShown = child<QLabel>(form, "LabelEstoque")->text();
        codeShown = child<QLabel>(form, "LabelEstCodigo")->text();
        // Closes the form so that the ribbon's click can return and the checks below can run.
        static_cast<QDialog*>(form)->reject();
    });
    w->ribbonButton(QStringLiteral("Cadastro produtos"))->click();

    EXPECT_EQ(code, QStringLiteral("000042")) << seen();
    EXPECT_EQ(codeShown, QStringLiteral("000042"));
    // Eight spaces and the four characters of "10,0" make up the width.
    EXPECT_EQ(stockShown, QStringLiteral("        10,0")) << "right-aligned in 12";
    EXPECT_TRUE(title.endsWith(QStringLiteral("Total de produtos: 00002"))) << title.toStdString();
    const auto row = db().queryFirst(QStringLiteral("SELECT NOME, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000042'"));
    ASSERT_TRUE(row.has_value());
    // The name was typed in small letters and is stored in capitals.
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("FEIJAO PRETO"));
    EXPECT_EQ(row->at(1).toCurrency(), *Currency::parse("4,50"));
    EXPECT_EQ(row->at(2).toCurrency(), *Currency::parse("7,90"));
    // The quantity from the dialog is stored as a single ledger row, and the stock total is worked
    // out from that ledger.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '000042' AND HISTORICO = 'Estoque Inicial'")), 1);
    EXPECT_EQ(stockbalance::total(db(), QStringLiteral("000042")), Currency::fromUnits(10));
}

TEST_F(ProductRegister, WithoutTheProductBitTheRibbonRefuses)
{
    // Sets the low sixteen bits except the product one, so the refusal can come from that bit
    // alone.
    const auto w = signInAs(0xFFFF & ~perm::CadastroProdutos);
    ASSERT_TRUE(w) << seen();
    w->show();
    w->ribbonButton(QStringLiteral("Cadastro produtos"))->click();
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Usuario não autorizado"))) << seen();
    // Refused before the form is opened, not after.
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("FormProd")));
}

TEST_F(ProductRegister, ASaveIsRefusedInTheOrderAndWordsOfItsChecksAndWritesNothing)
{
    // The product the cases below collide with, by its code 000010 or by its barcode X789.
    product(1, "000010", "CAFE", "X789");
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    // The typed values show that comparison follows normalising: " 20 " becomes 000020 and so
    // equals the barcode 000020, "10" becomes 000010, and "x789" becomes X789. The last four cases
    // check codes against codes and barcodes, and barcodes against barcodes and codes.
    const struct {
        const char* code;
        const char* barcode;
        const char* name;
        const char* price;
        const char* message;
        const char* focus; // the field the refusal names, where the user is taken back
    } cases[] = {
        {"", "", "ACUCAR", "1", "Informe o código do produto.", "EditCodigo"},
        {"20", "", "  ", "1", "Informe o nome do produto.", "EditNOME"},
        {" 20 ", "000020", "ACUCAR", "1", "O código de barras não pode ser igual ao código do produto.",
         "EditCODBARRA"},
        {"10", "", "ACUCAR", "1", "O código 000010 já pertence a outro produto.", "EditCodigo"},
        {"x789", "", "ACUCAR", "1", "O código do produto não pode ser igual ao código de barras de outro produto.",
         "EditCodigo"},
        {"20", " x789", "ACUCAR", "1", "O código de barras X789 já pertence a outro produto.", "EditCODBARRA"},
        {"20", "000010", "ACUCAR", "1", "O código de barras não pode ser igual ao código de outro produto.",
         "EditCODBARRA"},
    };
    for (const auto& c : cases) {
        // Starts a new product again, so that a case does not continue from the one before.
        child<QPushButton>(form, "BtCodManual")->click();
        type(&form, "EditCodigo", QString::fromUtf8(c.code));
        type(&form, "EditCODBARRA", QString::fromUtf8(c.barcode));
        type(&form, "EditNOME", QString::fromUtf8(c.name));
        type(&form, "EditVALOR", QString::fromUtf8(c.price));
        // Noted before the save, because the last message alone could be left over from the
        // previous case.
        const int before = watcher.windowsSeen();
        child<QPushButton>(form, "BtSalvar")->click();
        // Stops here if no message came, since the lines below look at the last one.
        ASSERT_GT(watcher.windowsSeen(), before) << c.message << " / seen: " << seen();
        EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.message)))
            << c.message << " / seen: " << watcher.messages().last().toStdString();
        EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, c.focus)) << c.message;
    }
    // Just the product written at the start, so none of the refused saves left a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    // A price field keeps what is typed, every point too; the save refuses it naming the field.
    type(&form, "EditVALOR", QStringLiteral("1.2.3"));
    EXPECT_EQ(child<QLineEdit>(form, "EditVALOR")->text(), QStringLiteral("1.2.3"));
    child<QPushButton>(form, "BtSalvar")->click();
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("não é um número válido."))) << seen();
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "EditVALOR"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);

    // The product shown, unchanged, has nothing to save; its own code and barcode pass again.
    form.hide();
    // The form also accepts a short code: "10" opens 000010.
    TFormProd again({QStringLiteral("10")}, db());
    watcher.ignore(&again);
    again.show();
    EXPECT_EQ(child<QLineEdit>(again, "EditCodigo")->text(), QStringLiteral("000010"));
    child<QPushButton>(again, "BtSalvar")->click();
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Não há alterações para salvar."))) << seen();
    type(&again, "EditNOME", QStringLiteral("CAFE MOIDO"));
    child<QPushButton>(again, "BtSalvar")->click();
    EXPECT_EQ(db().queryFirst(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1"))->at(0).toString(),
              QStringLiteral("CAFE MOIDO"))
        << seen();
}

TEST_F(ProductRegister, DeletingRemovesTheProductWithItsLedgerAndShowsTheFirstLeft)
{
    product(1, "000010", "CAFE");
    product(2, "000020", "ACUCAR");
    // Two ledger rows for the same code, so the deletion has to clear the whole history and not
    // just one row.
    for (int i = 0; i < 2; ++i)
        db().execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) "
                                    "VALUES (1, '000020', CURRENT_DATE, 'X', 5)"));
    TFormProd form({QStringLiteral("000020")}, db());
    watcher.ignore(&form);
    form.show();
    ASSERT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ACUCAR"));

    // The question is answered while the click is running, so the answer is chosen first.
    watcher.setAnswer(QStringLiteral("NÃO"));
    child<QPushButton>(form, "BtExcluir")->click();
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Excluir o produto 000020 e seu histórico de estoque?")))
        << seen();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 2) << "No keeps it";

    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BtExcluir")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID = 2")), 0) << seen();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '000020'")), 0);
    // With 000020 gone, the form moves to the first product left in the list.
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000010"));
    EXPECT_FALSE(child<QPushButton>(form, "BtSalvar")->isEnabled());
    // Either way of starting a new product makes it savable by the button again.
    for (const char* button : {"BtCodAuto", "BtCodManual"}) {
        // Switched off by hand each time; otherwise the second button would find it already
        // enabled by the first.
        child<QPushButton>(form, "BtSalvar")->setEnabled(false);
        child<QPushButton>(form, button)->click();
        EXPECT_TRUE(child<QPushButton>(form, "BtSalvar")->isEnabled()) << button;
    }
}

TEST_F(ProductRegister, TheListShowsThePickedProductAndReadsNoMoreThanAFewPages)
{
    numberedProducts(450);
    // The list is read in pages of 100. Product 150 lies on the second page, so up to 200 rows are
    // held, while a list that starts at 400 has just the 51 rows up to 450.
    const struct {
        const char* picked;
        const char* firstRow; // the list's first row
        int mostRows;         // rows read at most
    } cases[] = {
        {"150", "000001", 200},  // near the top: the rows above it are there
        {"400", "000400", 100},  // further down: the list starts at it, one page
        {"", "000001", 100},     // nothing picked: the first product
        {"999", "000001", 100},  // an unknown code: the first product
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        TFormProd form({QString::fromLatin1(c.picked)}, db());
        watcher.ignore(&form);
        form.show();
        auto* list = child<QTableView>(form, "GridProdutos");
        // An empty pick and the unknown 999 fall back to the first product; the others are padded
        // as the form does, "150" to "000150".
        const QString shown = c.picked[0] && QLatin1String(c.picked) != QLatin1String("999")
                                  ? FormatProductCode(QString::fromLatin1(c.picked))
                                  : QStringLiteral("000001");
        // The current row of the list and the code field must name the same product, whichever way
        // the form was opened.
        EXPECT_EQ(list->model()->index(list->currentIndex().row(), 0).data().toString().trimmed(), shown);
        EXPECT_EQ(list->model()->index(0, 0).data().toString().trimmed(), QString::fromLatin1(c.firstRow));
        EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), shown);
        EXPECT_LE(list->model()->rowCount(), c.mostRows);
    }

    // Moving along the list shows each product in turn.
    TFormProd form({QStringLiteral("400")}, db());
    watcher.ignore(&form);
    form.show();
    child<QPushButton>(form, "BtProximo")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000401"));
    EXPECT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ITEM 401"));
    // The list was opened at 400, so reaching the first product means going back to rows that were
    // not read at the opening.
    child<QPushButton>(form, "BtPrimeiro")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000001"));
    // The last of the whole list, though only the first page has been read.
    child<QPushButton>(form, "BtUltimo")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000450"));
    // Jumping to the end must not read the pages in between.
    EXPECT_LE(child<QTableView>(form, "GridProdutos")->model()->rowCount(), 100);
}

// Opened on a product far down, the list starts at it; going up reads the
// rows above it a page at a time, by key, arrow, page key, button or scroll bar.
TEST_F(ProductRegister, GoingUpFromAProductFarDownShowsTheProductsAboveIt)
{
    numberedProducts(450);
    // Column 0 holds the code; it is trimmed because the cell may pad it.
    const auto codeAt = [](QTableView* list, int row) { return list->model()->index(row, 0).data().toString().trimmed(); };
    enum Way { UpKey, PriorButton, PageUpKey };
    // A new form for each way, because each needs a list that still starts at 400 with nothing
    // read above it.
    for (Way way : {UpKey, PriorButton, PageUpKey}) {
        SCOPED_TRACE(int(way));
        TFormProd form({QStringLiteral("400")}, db());
        watcher.ignore(&form);
        form.show();
        auto* list = child<QTableView>(form, "GridProdutos");
        ASSERT_EQ(codeAt(list, 0), QStringLiteral("000400")) << "the list starts at the product";
        list->setFocus();
        if (way == UpKey)
            QTest::keyClick(list, Qt::Key_Up);
        else if (way == PriorButton)
            child<QPushButton>(form, "BtAnterior")->click();
        else
            QTest::keyClick(list, Qt::Key_PageUp);
        const QString shown = child<QLineEdit>(form, "EditCodigo")->text();
        // How far Page Up goes depends on the height of the list, so a range is checked: 000300 to
        // 000399. Codes of six digits compare as text just as they do as numbers.
        if (way == PageUpKey) {
            EXPECT_LT(shown, QStringLiteral("000400"));
            EXPECT_GT(shown, QStringLiteral("000299"));
        } else {
            EXPECT_EQ(shown, QStringLiteral("000399"));
            EXPECT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ITEM 399"));
        }
        EXPECT_EQ(codeAt(list, list->currentIndex().row()), shown) << "the grid's current row is the product shown";
        // Reading rows in above shifts the row numbers, so the neighbour is checked as well: above
        // 000399 must stand 000398.
        EXPECT_EQ(codeAt(list, list->currentIndex().row() - 1).toInt(), shown.toInt() - 1) << "and the one above it";
        // At most the 51 rows from 400 to 450 plus a page of 100, which makes 151.
        EXPECT_LE(list->model()->rowCount(), 200) << "one page more, not the whole table";
    }

    // Scrolling up at the top, by the scroll bar's arrow or the mouse wheel, reads
    // the rows above without moving what is in view or the product shown; the
    // next step up shows the row just above.
    const auto scrollUp = [](QTableView* list, bool wheel) {
        if (wheel) {
            // An angle of 120 is one notch of a common mouse wheel, and a positive value turns it
            // upwards.
            const QPointF at(10, 10);
            QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->viewport(), &event);
        } else {
            // With the bar already at its top this step cannot lower its value, so the rows above
            // have to be fetched in answer to the step itself.
            list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        }
        // Lets work that was queued by the scrolling finish before the list is examined.
        QCoreApplication::processEvents();
    };
    for (bool wheel : {false, true}) {
        SCOPED_TRACE(wheel ? "wheel" : "scroll bar");
        TFormProd form({QStringLiteral("400")}, db());
        watcher.ignore(&form);
        form.show();
        auto* list = child<QTableView>(form, "GridProdutos");
        // The row count before scrolling, to show that rows were really added.
        const int held = list->model()->rowCount();
        ASSERT_EQ(codeAt(list, 0), QStringLiteral("000400"));
        scrollUp(list, wheel);
        EXPECT_GT(list->model()->rowCount(), held);
        // rowAt(0) is the row at the top edge of the view. Product 400 was row 0 and moves down by
        // the number of rows put above it, so the view has to move along with it.
        EXPECT_EQ(codeAt(list, list->rowAt(0)), QStringLiteral("000400")) << "the view did not jump";
        EXPECT_EQ(codeAt(list, list->currentIndex().row()), QStringLiteral("000400"));
        EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000400"));
        // Now there are rows above, so this step moves the view.
        scrollUp(list, wheel);
        EXPECT_LT(codeAt(list, list->rowAt(0)), QStringLiteral("000400"));
        // Allows up to three rows for one step, from 000399 down to 000397.
        EXPECT_GE(codeAt(list, list->rowAt(0)), QStringLiteral("000397")) << "a step, not a jump";
    }

    TFormProd form({QStringLiteral("400")}, db());
    watcher.ignore(&form);
    form.show();
    auto* list = child<QTableView>(form, "GridProdutos");

    // Step by step up to the first product: every row comes once, and "|<" there stays.
    for (int i = 0; i < 400; ++i)
        child<QPushButton>(form, "BtAnterior")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000001"));
    EXPECT_EQ(list->currentIndex().row(), 0);
    // Row 0 must hold code 1, row 1 code 2 and so on, which fails on a gap or a repeated row where
    // two pages join. It stops at the first mismatch instead of reporting the rest.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        ASSERT_EQ(codeAt(list, row).toInt(), row + 1);
    child<QPushButton>(form, "BtPrimeiro")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000001"));

    // Ctrl+End and Ctrl+Home in the grid go to the ends of the whole list.
    TFormProd far({QStringLiteral("200")}, db());
    watcher.ignore(&far);
    far.show();
    auto* grid = child<QTableView>(far, "GridProdutos");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(child<QLineEdit>(far, "EditCodigo")->text(), QStringLiteral("000450"));
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(child<QLineEdit>(far, "EditCodigo")->text(), QStringLiteral("000001"));
}

// In name order, products of one name follow their codes, whatever order they
// were written in; the last of the list is the greatest code of the last name.
TEST_F(ProductRegister, InNameOrderProductsOfOneNameFollowTheirCodes)
{
    // Within ARROZ and CAFE the IDs run against the codes, so a list in order of writing would
    // give 000030 before 000010 and fail.
    product(1, "000030", "ARROZ");
    product(2, "000010", "ARROZ");
    product(3, "000020", "BOLACHA");
    product(4, "000050", "CAFE");
    product(5, "000040", "CAFE");
    // Stored before the form is built, because the form takes its order from the store when it
    // opens.
    products::writeListOrder(db(), products::ListOrder::ByName);
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    auto* model = child<QTableView>(form, "GridProdutos")->model();
    QStringList codes;
    for (int i = 0; i < model->rowCount(); ++i)
        codes << model->index(i, 0).data().toString().trimmed();
    EXPECT_EQ(codes, (QStringList{"000010", "000030", "000020", "000040", "000050"}));
    // The query for the last product has to sort just as the list does, with the code deciding
    // between equal names, or the button below would land on 000040.
    EXPECT_EQ(products::lastInList(db(), products::ListOrder::ByName), QStringLiteral("000050"));
    child<QPushButton>(form, "BtUltimo")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000050"));
}

TEST_F(ProductRegister, TheSearchTakesATypedPercentLiterallyAndLoadsThePick)
{
    product(1, "000010", "ALGODAO 100% PIMA");
    product(2, "000020", "ALGODAO CRU");
    product(3, "000030", "CAFE");
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    // F2 opens the search, which starts out searching by name.
    QTest::keyClick(&form, Qt::Key_F2);
    auto* result = child<QTableWidget>(form, "ListaPesquisa");
    EXPECT_EQ(child<QLabel>(form, "LabelPesquisa")->text(), QStringLiteral("Nome Pesquisa"));
    typeText(child<QLineEdit>(form, "EditPesquisa"), QStringLiteral("0%"));
    // The result is filled some time after the typing, so the count is awaited for up to three
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(result->rowCount(), 1, 3000);
    EXPECT_EQ(result->item(0, 0)->text(), QStringLiteral("000010"));
    // No row is clicked first: the button takes the match that is listed and loads it into the
    // form.
    child<QPushButton>(form, "BtSelecionar")->click();
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000010"));
    EXPECT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ALGODAO 100% PIMA"));
}

// The register's search lists more than the sale screen's, and everything
// but a name search comes in code order.
TEST_F(ProductRegister, TheSearchListsSeventyEightProductsInTheirOrderAndClosesWhenTheTextIsEntered)
{
    // Names and references run against the codes: 000001 is "ITEM 99" with R99, and 000090 is
    // "ITEM 10" with R10. The numbers all have two digits, so they sort alike as text. The rows
    // are inserted here because product() writes no REFERENCIA.
    for (int i = 1; i <= 90; ++i)
        db().execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, REFERENCIA, UNIDADE, GRADE) "
                                    "VALUES (:ID, :C, :N, :R, 'UN', 'N')"),
                     {{QStringLiteral("ID"), i},
                      {QStringLiteral("C"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                      {QStringLiteral("N"), QStringLiteral("ITEM %1").arg(100 - i)},
                      {QStringLiteral("R"), QStringLiteral("R%1").arg(100 - i)}});
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    QTest::keyClick(&form, Qt::Key_F2);
    auto* result = child<QTableWidget>(form, "ListaPesquisa");
    auto* text = child<QLineEdit>(form, "EditPesquisa");
    // By name the first is "ITEM 10", code 000090. By reference the list follows the codes, so
    // 000001 comes first although its R99 is the greatest reference.
    const struct {
        int choice;
        const char* caption;
        const char* first; // the code listed first
    } cases[] = {{0, "Nome Pesquisa", "000090"}, {3, "Referência Pesquisa", "000001"}};
    for (const auto& c : cases) {
        child<QComboBox>(form, "ComboPesquisarPor")->setCurrentIndex(c.choice);
        EXPECT_EQ(child<QLabel>(form, "LabelPesquisa")->text(), QString::fromUtf8(c.caption));
        text->setFocus();
        typeText(text, c.choice == 0 ? QStringLiteral("ITEM") : QStringLiteral("R"));
        // All 90 products match either text, so 78 is where the search stops.
        QTRY_COMPARE_WITH_TIMEOUT(result->rowCount(), 78, 3000);
        EXPECT_EQ(result->item(0, 0)->text(), QString::fromLatin1(c.first)) << c.caption;
    }
    // The focus has to leave the text first, since setting it on a field that already has it sends
    // no focus event.
    result->setFocus();
    text->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(result->rowCount(), 0) << "entering the text closes the result";
    EXPECT_EQ(text->text(), QStringLiteral("R")) << "and keeps the text";
}

// The expiry date is typed over a blank mask; passing through the field
// changes nothing.
TEST_F(ProductRegister, TheExpiryDateIsTypedOverAMaskThatPassingThroughLeavesEmpty)
{
    product(1, "000010", "CAFE");
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    // Focus events reach the fields only while the window is active, and this test depends on
    // them.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* date = child<QLineEdit>(form, "EditVALIDADE");
    // Gives the Tab key as the reason, so the field is entered as from the keyboard.
    date->setFocus(Qt::TabFocusReason);
    // The mask shows blanks between its slashes, yet the date read from the field below must be
    // empty.
    EXPECT_EQ(date->displayText(), QStringLiteral("  /  /    "));
    child<QLineEdit>(form, "EditCOMISSAO")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fieldrules::dateText(date), QString());
    // The mask alone must not count as a change.
    child<QPushButton>(form, "BtSalvar")->click();
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("Não há alterações para salvar."))) << seen();

    date->setFocus(Qt::TabFocusReason);
    // Typing into a mask goes on from the cursor, so it is put before the day.
    date->setCursorPosition(0);
    typeText(date, QStringLiteral("31/12/27"));
    // Leaves the field before saving, as a user would by Tab.
    child<QLineEdit>(form, "EditCOMISSAO")->setFocus(Qt::TabFocusReason);
    child<QPushButton>(form, "BtSalvar")->click();
    // The year typed as 27 is stored as 2027.
    EXPECT_EQ(products::byCode(db(), QStringLiteral("000010"))->validade, QDate(2027, 12, 31)) << seen();
}

TEST_F(ProductRegister, TheInitialStockDialogKeepsAskingForANumberAndWritesTheTypedQuantity)
{
    product(1, "000010", "CAFE");
    TFormEstIni dialog(QStringLiteral("000010"), db());
    watcher.ignore(&dialog);
    dialog.show();
    auto* q = child<QLineEdit>(dialog, "EditEstoque");
    q->setFocus();
    q->selectAll();
    typeText(q, QStringLiteral("abc"));
    child<QPushButton>(dialog, "BtConfirme")->click();
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("valor tem quer ser numerico"))) << seen();
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // A text that is no number must not be written as a quantity of zero.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0) << "never a 0 row";

    q->selectAll();
    typeText(q, QStringLiteral("12.5"));
    EXPECT_EQ(q->text(), QStringLiteral("12.5")) << "the keys stay as typed";
    dialog.close(); // the close box writes as the button does
    EXPECT_TRUE(dialog.written());
    // The point typed in 12.5 is read as a decimal: twelve and a half, not 125.
    EXPECT_EQ(stockbalance::total(db(), QStringLiteral("000010")), *Currency::parse("12,5"));
}

TEST_F(ProductRegister, AGridProductGetsItsInitialStockPerCellInCellOrder)
{
    // The number in front is one more than the names after it: 4 for P, M and G, 3 for AZUL and
    // PRETO. In the grid the names of the first text are columns and those of the second are rows,
    // counted from 1.
    products::writeCompanyGridTexts(db(), {QStringLiteral("4@P@M@G@\r\n"), QStringLiteral("3@AZUL@PRETO@\r\n")});
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    // As at the keyboard: the cell, Enter opens it, the quantity, Enter.
    int opened = 0;
    // The cells are filled out of order on purpose, G before P, so that the order of the ledger
    // rows cannot come from the typing.
    watcher.handle(QStringLiteral("FormGradeMovCad"), [&](QWidget* w) {
        ++opened;
        typeInGridCell(w, 1, 3, QStringLiteral("5"));   // G AZUL
        typeInGridCell(w, 1, 1, QStringLiteral("1"));   // P AZUL
        typeInGridCell(w, 2, 2, QStringLiteral("2,5")); // M PRETO
        w->close();
    });
    child<QPushButton>(form, "BtCodManual")->click();
    type(&form, "EditCodigo", QStringLiteral("500"));
    type(&form, "EditNOME", QStringLiteral("CAMISA POLO"));
    // Turns the product into one with a grid, so the save asks for the stock per cell and not for
    // a single quantity.
    child<QComboBox>(form, "ComboGrade")->setCurrentIndex(1);
    child<QPushButton>(form, "BtSalvar")->click();
    EXPECT_EQ(opened, 1) << seen();

    // Sorted by ID to show the order in which the rows were written.
    const fb::Rows rows = db().query(QStringLiteral(
        "SELECT GCOL, GROW, ENTRADA, HISTORICO FROM ESTFIC WHERE CODIGO = '000500' ORDER BY ID"));
    // Column by column: P AZUL, M PRETO, G AZUL. Going row by row would have put G AZUL before M
    // PRETO.
    const struct {
        int gcol, grow;
        const char* quantity;
    } expected[] = {{1, 1, "1"}, {2, 2, "2,5"}, {3, 1, "5"}};
    // Checked first because the loop uses the same index for both lists. Three rows also mean that
    // the cells left empty wrote nothing.
    ASSERT_EQ(rows.size(), std::size(expected)) << seen();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at(0).toInt(), expected[i].gcol) << i;
        EXPECT_EQ(rows[i].at(1).toInt(), expected[i].grow) << i;
        EXPECT_EQ(rows[i].at(2).toCurrency(), *Currency::parse(QString::fromLatin1(expected[i].quantity))) << i;
        EXPECT_EQ(rows[i].at(3).toString().trimmed(), QStringLiteral("Estoque Inicial"));
    }

    // With ledger rows it is not asked again.
    type(&form, "EditNOME", QStringLiteral("CAMISA POLO LISA"));
    // The name was changed so that there is something to save.
    child<QPushButton>(form, "BtSalvar")->click();
    EXPECT_EQ(opened, 1) << seen();

    // "Ver Estoque" shows each cell's stock where it was typed.
    QStringList shown;
    // Takes over for the stock window and copies the cells before it is closed.
    watcher.handle(QStringLiteral("FormGradeCad"), [&](QWidget* w) {
        auto* grid = child<QTableWidget>(w, "StringGrid1");
        // Pairs of row and column. The last one, P PRETO, was never filled and must show an empty
        // text; "?" would mean that the cell has no item at all.
        for (const auto& [row, column] : {std::pair{1, 1}, {2, 2}, {1, 3}, {2, 1}})
            shown << (grid->item(row, column) ? grid->item(row, column)->text().trimmed() : QStringLiteral("?"));
        w->close();
    });
    child<QPushButton>(form, "BtVerEstoque")->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1"), QStringLiteral("2,5"), QStringLiteral("5"), QString()}))
        << seen();
}

TEST_F(ProductRegister, LeavingTheCodeFieldNormalisesItAndFindsOrGuardsTheCode)
{
    product(1, "000012", "CAFE");
    // The barcode B12 is there for the case that types it as a new code.
    product(2, "000030", "ARROZ", "B12");
    TFormProd form({QStringLiteral("000030")}, db());
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* code = child<QLineEdit>(form, "EditCodigo");
    // The cases run on one form, so each starts from what the last one left. Outside creation a
    // typed code is looked up and loaded; during creation it must be free, and B12 is refused
    // because it is the barcode of 000030. A code of digits is padded, so " 12 " and "0012" both
    // become 000012, while "b12" is put in capitals.
    const struct {
        bool creating;
        const char* typed;
        const char* shown;     // the code field afterwards
        const char* name;      // the name shown afterwards
        const char* message;   // the message shown, or none
    } cases[] = {
        {false, " 12 ", "000012", "CAFE", nullptr},
        // Nothing of the product shown before is left to be typed over; the next keys go to the code.
        {false, "999", "", "",
         "Produto não localizado. Use \u201cCódigo automático\u201d ou \u201cCódigo manual\u201d para cadastrar."},
        {false, "12", "000012", "CAFE", nullptr},
        {true, "0012", "000012", "", "O código 000012 já está em uso."},
        {true, "b12", "B12", "", "O código B12 já está em uso."},
        {true, "77", "000077", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Manual code starts a new product, which turns the lookup into a check that the code is
        // unused.
        if (c.creating)
            child<QPushButton>(form, "BtCodManual")->click();
        type(&form, "EditCodigo", QString::fromUtf8(c.typed));
        // Taken before the focus moves, because leaving the code field is what brings the message.
        const int before = watcher.windowsSeen();
        child<QLineEdit>(form, "EditCODBARRA")->setFocus();
        // The message comes after the focus change, and late on a loaded machine:
        // wait for it (and the form active again, its focus in the code), or for the code to settle.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return c.message ? watcher.windowsSeen() > before && form.isActiveWindow() && form.focusWidget() == code
                                 : code->text() == QString::fromUtf8(c.shown);
            },
            3000));
        EXPECT_EQ(code->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QString::fromUtf8(c.name));
        if (c.message) {
            ASSERT_GT(watcher.windowsSeen(), before) << seen();
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.message))) << seen();
            EXPECT_EQ(form.focusWidget(), code);
        } else {
            // A code that is found, or is free during creation, must pass without a window
            // opening.
            EXPECT_EQ(watcher.windowsSeen(), before) << seen();
        }
    }
}

TEST_F(ProductRegister, TheKeysTheHintsNameDoWhatTheHintsSay)
{
    product(1, "000010", "CAFE");
    product(2, "000020", "ACUCAR");
    TFormProd form({QStringLiteral("10")}, db());
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Confirms the deletion asked for by F6 in the second case.
    watcher.setAnswer(QStringLiteral("SIM"));
    auto* code = child<QLineEdit>(form, "EditCodigo");
    // The cases build on each other: F5 renames product 10, F6 deletes product 20, and so INSERT
    // offers 000011. Were 000020 still there, the next code would be 000021.
    const struct {
        const char* button; // whose hint names the key
        const char* hint;
        Qt::Key key;
        std::function<void()> before;
        std::function<void()> after;
    } cases[] = {
        {"BtSalvar", "[tecla F5]", Qt::Key_F5, [&] { type(&form, "EditNOME", QStringLiteral("CAFE MOIDO")); },
         [&] {
             EXPECT_EQ(db().queryFirst(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1"))->at(0).toString(),
                       QStringLiteral("CAFE MOIDO"))
                 << seen();
             EXPECT_EQ(form.focusWidget(), code) << "after a save the next product starts at its code";
         }},
        {"BtExcluir", "[tecla F6]", Qt::Key_F6,
         [&] {
             // Loads the second product by typing its code and leaving the field, which has to be
             // done before F6 can delete it.
             type(&form, "EditCodigo", QStringLiteral("20"));
             child<QLineEdit>(form, "EditCODBARRA")->setFocus();
             // Gives the lookup time to run before the form is checked.
             QTest::qWait(50);
             ASSERT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ACUCAR"));
         },
         [&] {
             EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Excluir o produto 000020"))) << seen();
             EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID = 2")), 0) << seen();
         }},
        {"BtCodAuto", "[tecla INSERT]", Qt::Key_Insert, [] {},
         [&] {
             EXPECT_EQ(code->text(), QStringLiteral("000011"));
             EXPECT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QString());
             EXPECT_EQ(form.focusWidget(), code);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The hint must begin with the name of the key, so hint and key are checked as a pair.
        EXPECT_TRUE(child<QPushButton>(form, c.button)->toolTip().startsWith(QString::fromLatin1(c.hint)));
        c.before();
        // Sent to whichever field has the focus, as from a keyboard, so the key has to work
        // without the button being focused.
        QTest::keyClick(form.focusWidget(), c.key);
        QTest::qWait(20);
        c.after();
    }
}

TEST_F(ProductRegister, TabLeavesTheListWithoutLoadingAnotherProduct)
{
    numberedProducts(5);
    // Product 2 has rows on both sides, so a Tab that moved through the list could show a
    // different product.
    TFormProd form({QStringLiteral("2")}, db());
    watcher.ignore(&form);
    form.show();
    auto* list = child<QTableView>(form, "GridProdutos");
    list->setFocus();
    ASSERT_EQ(form.focusWidget(), list);
    // A table view normally uses Tab to go to the next cell; here it has to hand the focus on.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(form.focusWidget(), list);
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000002"));
    // The arrows still walk the rows, each shown in turn.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000003"));
}

TEST_F(ProductRegister, TheListOrderIsTheStoresAndIsKeptForTheNextOpening)
{
    product(1, "000010", "CAFE");
    product(2, "000020", "ARROZ");
    product(3, "000030", "BOLACHA");
    // Reads the codes from the model in row order, which is the order the user sees.
    const auto codesShown = [](QWidget& form) {
        QStringList codes;
        auto* model = child<QTableView>(form, "GridProdutos")->model();
        for (int i = 0; i < model->rowCount(); ++i)
            codes << model->index(i, 0).data().toString().trimmed();
        return codes;
    };
    {
        // This form is gone before the next one is built, so the second can know the order only
        // from the store.
        TFormProd form({}, db());
        watcher.ignore(&form);
        form.show();
        EXPECT_EQ(codesShown(form), (QStringList{"000010", "000020", "000030"}));
        child<QComboBox>(form, "ComboOrdem")->setCurrentIndex(1); // "Alfabetica"
        // By name: ARROZ, BOLACHA, CAFE. The rows are sorted again at once.
        EXPECT_EQ(codesShown(form), (QStringList{"000020", "000030", "000010"}));
        EXPECT_EQ(child<QLineEdit>(form, "EditCodigo")->text(), QStringLiteral("000010")) << "the product shown stays";
    }
    // Written as soon as the order is chosen, without a save; "1" is what the alphabetical order
    // leaves here.
    EXPECT_EQ(db().queryFirst(QStringLiteral("SELECT CANHOTO FROM EMPRESA"))->at(0).toString(), QStringLiteral("1"));
    TFormProd again({}, db());
    watcher.ignore(&again);
    again.show();
    EXPECT_EQ(child<QComboBox>(again, "ComboOrdem")->currentText(), QStringLiteral("Alfabetica"));
    EXPECT_EQ(codesShown(again), (QStringList{"000020", "000030", "000010"}));
    // A form opened without a code shows the first row of its list, which is now ARROZ and no
    // longer 000010.
    EXPECT_EQ(child<QLineEdit>(again, "EditCodigo")->text(), QStringLiteral("000020")) << "the first by name";
}

TEST_F(ProductRegister, APhotoNeedsACodeFirst)
{
    TFormProd form({}, db());
    watcher.ignore(&form);
    form.show();
    // Starts a new product whose code is still empty.
    child<QPushButton>(form, "BtCodManual")->click();
    child<QPushButton>(form, "BtFoto")->click();
    // Ends the test here if nothing was shown, as the next line reads the last message.
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Salve o produto antes de incluir a foto."))) << seen();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("QFileDialog"))) << "no picture is asked for";
}

} // namespace

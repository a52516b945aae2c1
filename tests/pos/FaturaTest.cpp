/*
 * Drives the point-of-sale billing screen, TFormFatura, through its named widgets and checks
 * labels, sale lines and database rows against temporary copies of the store's databases. The
 * fixture prepares session, settings and register number first, because the form reads them while
 * it is being built; create() then makes the form and sale() reaches its order lines. A second
 * fixture puts several terminals on one main database, so that the claim on a waiting order can be
 * followed as it is taken, refused, given back or kept. Windows that open in between are answered
 * through the watcher, whose handlers must be registered before the action that opens them. The
 * last test checks pure sizing arithmetic and needs neither databases nor a form.
 */
#include "pos/UnitFatura.h"

#include "platform/text/SettingsFile.h"
#include "pos/CommandPages.h"
#include "pos/ProductPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitVendaRapida.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTextLayout>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextBlock>
#include <QFontInfo>

using namespace testing_support;

namespace {

PedidoLine line(int linha, const char* quantity, const char* price)
{
    PedidoLine l;
    l.ID = linha;
    l.Linha = linha;
    l.Codigo = QStringLiteral("%1").arg(linha, 6, 10, QLatin1Char('0'));
    l.Nome = QStringLiteral("PRODUTO %1").arg(linha);
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// The billing screen on copies of a new installation's databases, with its
// settings folder in a temporary base folder.
class BillingScreen : public StoreTest {
protected:
    BillingScreen()
    {
        // Operator and company have to be in the session before create(), since the window title
        // and the operator label are expected to show them as soon as the form exists.
        session.user = QStringLiteral("MARIA");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        // A confirmed receipt set-up, so that no test meets the set-up window by accident.
        writeSetting(QStringLiteral("Cupom.INI"), cupomLines({}));
    }

    void writeSetting(const QString& name, const QStringList& lines)
    {
        // ASSERT_TRUE leaves this helper alone, not the test that called it: after a failed write
        // the test is marked as failed but runs on with the old settings.
        ASSERT_TRUE(writeSettingsFile(apppaths::settingsFolder() + u'/' + name, lines));
    }
    // A file that is not there is no error, as the result of the removal is ignored; tests use
    // this to reach the state before a setting was ever saved.
    void removeSetting(const QString& name) { QFile::remove(apppaths::settingsFolder() + u'/' + name); }

    // A Cupom.INI as the set-up writes it, with some lines replaced.
    static QStringList cupomLines(const QMap<int, QString>& changes)
    {
        // Position is meaning here: the screen reads the settings by line number, counted from 0.
        // Index 3 is the confirmation mark, 4 the stock check, 8 the print mode and 11 the value
        // kept as line11, so adding or dropping an entry would shift the settings after it.
        QStringList lines = {"N", "N", "J", "V", "S", "20", "S", "S", "2", "Visualizar",
                             "10", "EDIT6", "Nao", "N", "LPT1", "0", "1", "10", "N"};
        // Replaces lines in place, so the list keeps its 19 entries. Keys must lie between 0 and
        // 18; {{4, "N"}} turns the stock check off and leaves the rest alone.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            lines[it.key()] = it.value();
        return lines;
    }

    void setOpenRegister(int number)
    {
        // A plain UPDATE without a condition: it changes the rows that exist and does nothing when
        // CONTCAIXA is empty. Tests that cannot count on a control row insert one first.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), number}});
    }

    std::unique_ptr<TFormFatura> create()
    {
        // Goes through the real constructor, so settings, register state and a possible set-up
        // window are dealt with before this returns. Whatever a test wants the form to find at its
        // start must be written earlier.
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
        m_form = form.get();
        // Keeps the billing screen itself out of the watcher's count, so that windowsSeen() can be
        // expected to stay 0 even in tests that show the form.
        watcher.ignore(form.get());
        return form;
    }

    // The sale of the billing screen made last.
    TabPedido& sale() const { return m_form->sale(); }
    // Not owned: the test holds the unique_ptr returned by create(). It is null before the first
    // create() and dangles once that form is destroyed, so sale() may be called only while the
    // latest form lives.
    TFormFatura* m_form = nullptr;
};

// Checks that a missing control row and register number 0 both mean a closed register, while
// another number means an open one. The number is shown with six digits and the terminal with
// three: register 7 on terminal 12 gives "000007" and "T:012".
TEST_F(BillingScreen, RegisterStateComesFromTheLocalDatabase)
{
    const struct {
        std::optional<int> openRegister; // nothing: no control row at all
        int terminal;
        const char* number;
        const char* state;
    } cases[] = {
        {std::nullopt, 1, "[Cx N. 000000]", "CAIXA FECHADO!  [T:001]"},
        {0, 1, "[Cx N. 000000]", "CAIXA FECHADO!  [T:001]"},
        {7, 12, "[Cx N. 000007]", "CAIXA LIVRE!  [T:012]"},
        {123, 3, "[Cx N. 000123]", "CAIXA LIVRE!  [T:003]"},
    };
    // The order of the cases matters. The first deletes the control row, so the second has to
    // insert one again before setOpenRegister() can update it; from then on the row is there and
    // is merely changed.
    for (const auto& c : cases) {
        if (c.openRegister) {
            if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
                local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
            setOpenRegister(*c.openRegister);
        } else {
            local.execute(QStringLiteral("DELETE FROM CONTCAIXA"));
        }
        // Set before create(), because the label with the terminal number is checked right after
        // construction, without any refresh.
        session.terminal = c.terminal;
        const auto form = create();
        EXPECT_EQ(form->desk().openCashNumber(), c.openRegister.value_or(0)) << c.state;
        EXPECT_EQ(child<QLabel>(form, "Label4")->text(), QString::fromLatin1(c.number));
        EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QString::fromLatin1(c.state));
        EXPECT_EQ(child<QLabel>(form, "Label7")->text(), QStringLiteral("Operador :MARIA"));
    }
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// Pins the state a cashier starts from: no lines, no waiting order (prevenda 0), quantity 1, and a
// total padded on the left to a fixed width. The leading blanks in "        0,00" are part of the
// expected text.
TEST_F(BillingScreen, CreationStartsAnEmptySaleWithTheEntryDefaults)
{
    const auto form = create();
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vendiro 26 / MERCADINHO BOA VISTA"));
    EXPECT_EQ(form->desk().prevenda(), 0);
    EXPECT_EQ(form->desk().saleItemCount(), 0);
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("        0,00"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(form, "Edit4")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), QStringLiteral("Digite Codigo,Referência ou nome ou (0)zero p/pesquisa"));
    // These buttons exist but are not shown. Other tests still press BitBtn2, Zerar and BtCupom in
    // code, which works because click() needs an enabled button, not a visible one. Removing them
    // as unused would break those paths.
    for (const char* name : {"BitBtn2", "Zerar", "BtCupom", "FecArqProd", "SpeedButton14", "VerDebito", "BtRetOrca"}) {
        const auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isHidden()) << name;
    }
}

// Every block of a document laid out on one line: nothing wrapped.
bool noLineWraps(QTextDocument* d)
{
    // Qt may put layout off until it is needed, and a block that has not been laid out reports 0
    // lines. Without this call the check below could fail on a document that wraps nothing.
    d->size(); // lays the document out
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        if (b.layout()->lineCount() != 1)
            return false;
    return true;
}

// Follows a product without a price from the code field to the value panel and into the sale, on a
// fresh form for each screen size. The two cases also differ in the decimal sign typed: "4,50" and
// "4.50" must both sell at 4,50.
TEST_F(BillingScreen, APriceTypedInTheValuePanelSellsAProductPricedZeroAtEitherScreenSize)
{
    if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
        local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
    setOpenRegister(5);
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{4, QStringLiteral("N")}})); // no stock check
    product({.id = 1, .code = QStringLiteral("000789"), .name = QStringLiteral("SEM PRECO")});
    const struct {
        QSize size;
        const char* typed;
    } cases[] = {{QSize(1024, 768), "4,50"}, {QSize(1366, 768), "4.50"}};
    for (const auto& c : cases) {
        const auto form = create();
        form->show();
        form->setGeometry(QRect(QPoint(0, 0), c.size));
        QApplication::processEvents();
        child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("000789"));
        // A price of zero is what sends BitBtn2 to Panel38 instead of straight into the sale; no
        // line may be added until a price has been confirmed there.
        child<QLineEdit>(form, "Edit3")->setText(QStringLiteral("0,00"));
        child<QPushButton>(form, "BitBtn2")->click();
        ASSERT_TRUE(child<QFrame>(form, "Panel38")->isVisible()) << c.size.width();
        // Translates a widget's rectangle into the form's coordinates. geometry() is relative to
        // the direct parent, so rectangles of widgets at different depths could not be compared
        // without this.
        const auto rectOf = [&](QWidget* w) { return QRect(w->mapTo(form.get(), QPoint()), w->size()); };
        auto* confirmar = child<QFrame>(form, "Panel38")->findChild<QPushButton*>(QStringLiteral("BtConfirma38"));
        ASSERT_NE(confirmar, nullptr);
        EXPECT_EQ(confirmar->text(), QStringLiteral("Confirmar"));
        EXPECT_TRUE(confirmar->isVisible());
        EXPECT_TRUE(form->rect().contains(rectOf(child<QFrame>(form, "Panel38")))) << c.size.width();
        EXPECT_TRUE(rectOf(child<QFrame>(form, "Panel38")).contains(rectOf(confirmar)));
        EXPECT_TRUE(rectOf(child<QFrame>(form, "Panel38")).contains(rectOf(child<QLineEdit>(form, "Edit9"))));
        // The cursor must already stand in the value field, so the operator can type the price
        // without reaching for the mouse.
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit9"));
        EXPECT_TRUE(sale().isEmpty());

        QTest::keyClicks(child<QLineEdit>(form, "Edit9"), QString::fromLatin1(c.typed));
        confirmar->click();
        EXPECT_TRUE(child<QFrame>(form, "Panel38")->isHidden());
        // ASSERT rather than EXPECT, because front() below is undefined on an empty list. The long
        // message prints the watcher's texts and the entry fields, which tell why an item was
        // refused.
        ASSERT_EQ(sale().count(), 1) << c.size.width() << " " << watcher.messages().join(u'|').toStdString() << " ["
                                   << child<QLineEdit>(form, "Edit1")->text().toStdString() << "|" << child<QLineEdit>(form, "Edit2")->text().toStdString()
                                   << "|" << child<QLineEdit>(form, "Edit3")->text().toStdString() << "|"
                                   << child<QLineEdit>(form, "Edit9")->text().toStdString() << "]";
        EXPECT_EQ(sale().lines().front().Valor, money("4,50"));
        EXPECT_EQ(sale().lines().front().Codigo, QStringLiteral("000789"));
    }
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// Uses deliberately wide content, with 39-character names and large quantities and prices, to
// prove that the columns still fit at both screen sizes. Receipt columns are lined up with blanks,
// so a wrapped line or a proportional font would put figures under the wrong title.
TEST_F(BillingScreen, TheReceiptShowsItsHeadingAndNoLineWrapsInAFixedPitchFace)
{
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        const auto form = create();
        form->show();
        for (int i = 1; i <= 3; ++i) {
            PedidoLine l = line(i, "12345,5", "99999,99");
            l.Nome = QStringLiteral("PRODUTO DE NOME BEM COMPRIDO NUMERO %1").arg(i).leftJustified(39, u' ');
            l.Ludra = QStringLiteral("UN");
            l.SEMDESCONTO = l.Valor;
            sale().append(l);
        }
        // The size is set and its events processed before BtCupom redraws the receipt, so the
        // drawing meets the box at its final width and the checks measure that drawing.
        form->setGeometry(QRect(QPoint(0, 0), size));
        QApplication::processEvents();
        child<QPushButton>(form, "BtCupom")->click();
        QApplication::processEvents();

        EXPECT_EQ(child<QTextEdit>(form, "RichEdit1")->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("Venda de Mercadorias"), QStringLiteral("\tDescrição do Produto"),
                               QStringLiteral("\tCodigo                    Qtd     Und    Vlr Unit.       Total")}));
        // Three blocks per item, namely name, figures and rule, so 3 items give 9. A trailing
        // empty block would make it 10 and show up here.
        EXPECT_EQ(child<QTextEdit>(form, "RichEdit2")->document()->blockCount(), 9);
        for (QTextEdit* box : {child<QTextEdit>(form, "RichEdit1"), child<QTextEdit>(form, "RichEdit2")}) {
            EXPECT_TRUE(noLineWraps(box->document())) << box->objectName().toStdString() << " " << size.width();
            // Every column in sight: the widest line fits across the box.
            EXPECT_LE(box->document()->idealWidth(), box->viewport()->width())
                << box->objectName().toStdString() << " " << size.width();
            // charFormat() reports the character before the cursor, so the cursor is moved one
            // step to read the format of the first character. QFontInfo then looks at the font
            // really in use, not just the one asked for.
            QTextCursor c(box->document());
            c.movePosition(QTextCursor::NextCharacter);
            EXPECT_TRUE(QFontInfo(c.charFormat().font()).fixedPitch()) << box->objectName().toStdString();
        }
        // The heading box is as tall as its three lines.
        EXPECT_GE(child<QTextEdit>(form, "RichEdit1")->viewport()->height(), int(child<QTextEdit>(form, "RichEdit1")->document()->size().height()));
    }
}

// Compares the formats of the parts of a receipt item with one another instead of with fixed
// sizes, because the point size may differ between the two screen widths while the parts must
// still agree.
TEST_F(BillingScreen, AnItemsFiguresAreAsLargeAndDarkAsItsNameAndStandUnderTheirTitles)
{
    const auto form = create();
    form->show();
    PedidoLine l = line(1, "2", "4,50");
    l.Ludra = QStringLiteral("UN");
    l.SEMDESCONTO = l.Valor;
    sale().append(l);
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        form->setGeometry(QRect(QPoint(0, 0), size));
        QApplication::processEvents();
        child<QPushButton>(form, "BtCupom")->click();
        QApplication::processEvents();
        // The format of a block's first character: name, figures and rule of the item; the titles above.
        const auto format = [](QTextEdit* box, int block) {
            QTextCursor c(box->document()->findBlockByNumber(block));
            c.movePosition(QTextCursor::NextCharacter);
            return c.charFormat();
        };
        auto* lines = child<QTextEdit>(form, "RichEdit2");
        // One item makes exactly three blocks. On the second pass the same form is drawn again, so
        // this also proves that BtCupom replaces the old receipt and does not append to it. The
        // block numbers used below depend on it.
        ASSERT_EQ(lines->document()->blockCount(), 3);
        const QTextCharFormat name = format(lines, 0);
        const QTextCharFormat figures = format(lines, 1);
        const QTextCharFormat rule = format(lines, 2);
        const QTextCharFormat titles = format(child<QTextEdit>(form, "RichEdit1"), 2);
        EXPECT_TRUE(lines->document()->findBlockByNumber(1).text().contains(QStringLiteral("4,50")));
        EXPECT_EQ(figures.fontPointSize(), name.fontPointSize());
        EXPECT_EQ(titles.fontPointSize(), figures.fontPointSize());
        EXPECT_EQ(rule.fontPointSize(), figures.fontPointSize());
        // Dark ink on the white box: the figures as dark as the name.
        EXPECT_EQ(figures.foreground().color(), name.foreground().color());
        // Lightness runs from 0 for black to 255 for white. Equality with the name alone would
        // also hold if both were pale, so this puts an upper limit on it.
        EXPECT_LT(figures.foreground().color().lightness(), 80);
        EXPECT_LE(lines->document()->idealWidth(), lines->viewport()->width());
    }
    form->reject();
}

// Shows how settings are read line by line, with a default for what is absent. It also covers a
// missing Cupom.INI, which yields the defaults without opening the set-up window, as the count at
// the end confirms.
TEST_F(BillingScreen, ReceiptSettingsKeepTheirDefaultsWhereTheFileSaysNothing)
{
    removeSetting(QStringLiteral("Cupom.INI"));
    // The form here is a temporary that is gone after this statement, so the settings are held as
    // a copy and not by reference.
    FaturaCupomCopy missing = create()->desk().cupomCopy();
    const QStringList defaults = {"S", "S", "M", "N", "15", "N", "N", "1", "S"};
    // Flattens the settings into a list in a fixed order, so that one comparison covers them and a
    // failure prints both sides. The order must match the defaults above and the expected lists
    // below.
    const auto values = [](const FaturaCupomCopy& c) {
        return QStringList{c.values.flag0,  c.values.flag1,        c.values.printerType,
                           c.values.checkStock, c.values.value5,   c.values.value6,
                           c.values.customerData, c.values.printMode, c.line11};
    };
    EXPECT_EQ(values(missing), defaults);

    const struct {
        QStringList file;
        QStringList expected;
    } cases[] = {
        {cupomLines({}), {"N", "N", "J", "S", "20", "S", "S", "2", "EDIT6"}},
        {cupomLines({{8, "3"}, {11, ""}}), {"N", "N", "J", "S", "20", "S", "S", "1", "S"}},
        {cupomLines({{0, " X "}, {4, ""}, {8, "garbled"}}), {"X", "N", "J", "N", "20", "S", "S", "1", "EDIT6"}},
        {{"N", "N", "T", "V"}, {"N", "N", "T", "N", "15", "N", "N", "1", "S"}},
    };
    for (const auto& c : cases) {
        writeSetting(QStringLiteral("Cupom.INI"), c.file);
        const auto form = create();
        EXPECT_EQ(values(form->desk().cupomCopy()), c.expected) << c.file.join(u'|').toStdString();
        // Creating the form also refreshes the session's copy of the settings, and the two must
        // not drift apart.
        EXPECT_EQ(session.cupom, form->desk().cupomCopy().values);
    }
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// An empty confirmation line (index 3) makes the form offer the set-up while it is being created.
// Cancelling must leave the values already read in force, here printer type "T", and must not
// bring the window up again.
TEST_F(BillingScreen, AnUnconfirmedReceiptSetUpIsOfferedOnceAndWhatWasReadStays)
{
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{3, ""}, {2, "T"}}));
    QStringList shown;
    // Registered before create(), as the window opens during construction. At that moment m_form
    // has not been updated yet, so a handler like this one cannot use sale().
    watcher.handle(QStringLiteral("FormSetCup"), [&](QWidget* w) {
        shown << w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    const auto form = create();
    EXPECT_EQ(shown, QStringList{QStringLiteral("FormSetCup")});
    EXPECT_EQ(form->desk().cupomCopy().values.printerType, QStringLiteral("T"));
}

// Checks that the two entry options come from the first two lines of CBarra.INI, each
// independently. An upper-case "S" by itself switches an option on: "s" and "SIM" leave it off,
// and so does a missing line or file.
TEST_F(BillingScreen, EntryOptionsAndFooterComeFromTheirFiles)
{
    const struct {
        std::optional<QStringList> cbarra;
        bool automatic, confirm;
    } cases[] = {
        {std::nullopt, false, false},
        {QStringList{"S", "N"}, true, false},
        {QStringList{"N", "S"}, false, true},
        {QStringList{"S"}, true, false},
        {QStringList{"s", "SIM"}, false, false},
    };
    writeSetting(QStringLiteral("Comanda.INI"), {QStringLiteral("Obrigado pela preferência"), QStringLiteral("Volte sempre")});
    for (const auto& c : cases) {
        // Clears the file of the previous case, so that the case without a file does not pick up
        // values written earlier by the loop.
        removeSetting(QStringLiteral("CBarra.INI"));
        if (c.cbarra)
            writeSetting(QStringLiteral("CBarra.INI"), *c.cbarra);
        const auto form = create();
        EXPECT_EQ(child<QCheckBox>(form, "CheckBox1")->isChecked(), c.automatic);
        EXPECT_EQ(child<QCheckBox>(form, "CheckBox2")->isChecked(), c.confirm);
        EXPECT_TRUE(child<QCheckBox>(form, "CheckBox1")->toolTip().startsWith(QStringLiteral("\r  Marcando venda automatica")));
        EXPECT_EQ(child<QPlainTextEdit>(form, "Memo2")->toPlainText(), QStringLiteral("Obrigado pela preferência\nVolte sempre"));
    }
}

// Puts visibly stale values in the fields and presses Zerar. The reset must keep the lines still
// in the sale and total them, while customer, seller, payment form and product prompt return to
// their defaults.
TEST_F(BillingScreen, ResetShowsTheTotalOfTheLinesLeftAndRestoresTheDefaults)
{
    // A store that replaced the consumer a new database starts with and has no payment form.
    main.execute(QStringLiteral("DELETE FROM CLIENTES"));
    main.execute(QStringLiteral("DELETE FROM FORMAPAGA"));
    // ZECA has the lower ID, ANA the lower code. The reset is expected to choose ANA, so taking
    // the customer with the lowest ID would fail here.
    customer({.id = 1, .code = 5, .name = QStringLiteral("ZECA")});
    customer({.id = 2, .code = 2, .name = QStringLiteral("ANA")});
    main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'JOAO')"));
    const auto form = create();
    // Counts how often the receipt is redrawn by listening to the hidden BtCupom button. One reset
    // must press it exactly once.
    int redraws = 0;
    QObject::connect(child<QPushButton>(form, "BtCupom"), &QPushButton::clicked, [&] { ++redraws; });

    // Lines the close has not removed: each rounds to 0,33, so the total is 0,99 and not 1,00.
    for (int i = 1; i <= 3; ++i)
        sale().append(line(i, "0,3333", "1,00"));
    child<QLineEdit>(form, "Cliente")->setText(QStringLiteral("99"));
    child<QLabel>(form, "NomeCliente")->setText(QStringLiteral("FULANO"));
    // An empty seller field is what lets the reset fill in the registered seller 3, JOAO. A seller
    // already chosen is kept, as the next test shows.
    child<QLineEdit>(form, "Vendedor")->clear();
    // A field that contains its own name counts as having no payment form chosen, so the reset
    // must treat this text like an empty field.
    child<QLineEdit>(form, "fpagto")->setText(QStringLiteral("fpagto"));
    child<QLabel>(form, "Label14")->setText(QStringLiteral("5,00"));
    child<QLabel>(form, "Label18")->setText(QStringLiteral("ARROZ 5KG"));

    child<QPushButton>(form, "Zerar")->click();

    EXPECT_EQ(sale().count(), 3);
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("        0,99"));
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("        0,99"));
    EXPECT_EQ(child<QLabel>(form, "Label14")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QLabel>(form, "Label25")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), pos::ProductPanel::prompt());
    EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(child<QLineEdit>(form, "Vendedor")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(form, "NomeVendedor")->text(), QStringLiteral("JOAO"));
    EXPECT_EQ(child<QLineEdit>(form, "fpagto")->text(), QStringLiteral("1")); // no payment form registered: cash, code 1
    EXPECT_EQ(child<QLabel>(form, "Nomefpagto")->text(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// The counterpart of the test above: the chosen seller 9 and payment form 4 survive the reset,
// whereas an empty payment field or the text "fpagto" is replaced by 1, DINHEIRO. The customer is
// reset in every case.
TEST_F(BillingScreen, ResetKeepsAChosenSellerAndFillsOnlyAnEmptyPaymentForm)
{
    main.execute(QStringLiteral("DELETE FROM CLIENTES"));
    const auto form = create();
    // Written straight into the widgets without a matching VENDEDOR row, so the test shows that
    // the reset leaves the texts as they stand.
    child<QLineEdit>(form, "Vendedor")->setText(QStringLiteral("9"));
    child<QLabel>(form, "NomeVendedor")->setText(QStringLiteral("PEDRO"));
    const struct {
        const char* fpagto;
        const char* name;
        const char* expectedCode;
        const char* expectedName;
    } cases[] = {
        {"4", "CHEQUE", "4", "CHEQUE"},
        {"", "", "1", "DINHEIRO"},
        {"fpagto", "?", "1", "DINHEIRO"},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "fpagto")->setText(QString::fromLatin1(c.fpagto));
        child<QLabel>(form, "Nomefpagto")->setText(QString::fromLatin1(c.name));
        child<QPushButton>(form, "Zerar")->click();
        EXPECT_EQ(child<QLineEdit>(form, "fpagto")->text(), QString::fromLatin1(c.expectedCode)) << c.fpagto;
        EXPECT_EQ(child<QLabel>(form, "Nomefpagto")->text(), QString::fromLatin1(c.expectedName)) << c.fpagto;
        EXPECT_EQ(child<QLineEdit>(form, "Vendedor")->text(), QStringLiteral("9"));
        EXPECT_EQ(child<QLabel>(form, "NomeVendedor")->text(), QStringLiteral("PEDRO"));
        EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QStringLiteral("01")); // no customer registered
        EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("VENDA CONSUMIDOR"));
        EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("        0,00"));
    }
}

// Calls the timer's step directly, so the result does not depend on waiting. Only bit 256 decides:
// 769 (256 + 512 + 1) locks the price and discount controls, while 3839, which is 4095 without
// 256, leaves them enabled. The timer must keep running as long as the register is closed.
TEST_F(BillingScreen, PriceLockFollowsPermission256WhileNoRegisterIsOpen)
{
    const struct {
        int mask;
        bool priceEnabled;
    } cases[] = {{0, true}, {256, false}, {256 | 512 | 1, false}, {512 | 128, true}, {4095 & ~256, true}};
    const auto form = create();
    for (const auto& c : cases) {
        session.permissions = c.mask;
        form->priceLockTick();
        EXPECT_EQ(child<QLineEdit>(form, "Edit3")->isEnabled(), c.priceEnabled) << c.mask;
        EXPECT_EQ(child<QPushButton>(form, "SpeedButton59")->isEnabled(), c.priceEnabled) << c.mask;
        EXPECT_TRUE(form->priceLockRunning()) << c.mask;
    }

    // Once a register is open the timer stops, so the last state stays.
    session.permissions = 0;
    form->priceLockTick();
    setOpenRegister(4);
    // The form holds its own register state, so changing the database is not enough; it has to be
    // read again before the next step can see register 4 and stop the timer.
    form->refreshRegisterState();
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QStringLiteral("CAIXA LIVRE!  [T:001]"));
    form->priceLockTick();
    EXPECT_FALSE(form->priceLockRunning());
    EXPECT_TRUE(child<QLineEdit>(form, "Edit3")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form, "SpeedButton59")->isEnabled());
}

// Covers the real timer instead of a direct call: the permission is in the session before the form
// is made, and nothing but showing the form and letting events run may lock the controls.
TEST_F(BillingScreen, ALockedUserFindsPriceAndDiscountDisabledByTheRunningTimer)
{
    session.permissions = perm::BloquearValorVenda;
    const auto form = create();
    form->show();
    // Showing locks the price field at once; the discount button waits for the timer.
    EXPECT_FALSE(child<QLineEdit>(form, "Edit3")->isEnabled());
    // Runs the event loop while polling, which the timer needs in order to fire. It returns as
    // soon as the button is disabled, so the 5000 ms are a limit and not a fixed delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child<QPushButton>(form, "SpeedButton59")->isEnabled(); }, 5000));
    form->reject();
}

// The three titles are cut from one text in columns of 13 characters, with the blanks kept:
// "Balcao" and its 7 blanks form the first. The last may be shorter, as "Func" is. Without a
// company row, built-in titles are used.
TEST_F(BillingScreen, ShowingTitlesThePriceTablesAndResets)
{
    const struct {
        std::optional<QString> chave; // nothing: no company row
        QStringList titles;
    } cases[] = {
        {QStringLiteral("Varejo       Atacado      Promocao     "),
         {QStringLiteral("Varejo       "), QStringLiteral("Atacado      "), QStringLiteral("Promocao     ")}},
        {QStringLiteral("Balcao       Revenda      Func"),
         {QStringLiteral("Balcao       "), QStringLiteral("Revenda      "), QStringLiteral("Func")}},
        {std::nullopt, {QStringLiteral("  Varejo"), QStringLiteral("  Atacado"), QStringLiteral("  Promoção")}},
    };
    // The case that deletes the company row has to come last, because the UPDATE of the others
    // needs a row to change.
    for (const auto& c : cases) {
        if (c.chave)
            main.execute(QStringLiteral("UPDATE EMPRESA SET CHAVE = :C"), {{QStringLiteral("C"), *c.chave}});
        else
            main.execute(QStringLiteral("DELETE FROM EMPRESA"));
        const auto form = create();
        // Moves away from the first table beforehand, so that the index 0 expected below proves
        // that showing the form resets it.
        form->setPriceTableIndex(2);
        form->show();
        EXPECT_EQ(form->priceTableTitles(), c.titles);
        EXPECT_EQ(form->priceTableIndex(), 0);
        // The name comes from the session and so stays the same in the case where the EMPRESA row
        // has been deleted.
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Panel50"))->text(),
                  QStringLiteral("PDV - MERCADINHO BOA VISTA"));
        EXPECT_EQ(child<QLabel>(form, "Label14")->text(), QStringLiteral("0,00")); // emptied, then set by the reset
        EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("CONSUMIDOR")); // customer 1 of a new database
        form->reject();
    }
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// A new installation sells before its registers exist: the screen starts on
// the first start's customer 1 and payment form 1, and F3 twice concludes the sale.
TEST_F(BillingScreen, ANewDatabaseSellsThroughTheQuickClose)
{
    // Register 4 is expected again in the CAIXA column of the stored sale below.
    setOpenRegister(4);
    const auto form = create();
    form->show();
    EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(child<QLineEdit>(form, "fpagto")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(form, "Nomefpagto")->text(), QStringLiteral("DINHEIRO"));

    // 2 x 3,50 gives the 7,00 looked for in both the sale and the receivable.
    sale().append(line(1, "2", "3,50"));
    QString paymentLine;
    // The zero timer puts the key press off until the close runs its own event loop; pressed right
    // here it would come too early. Capturing locals by reference works because the F3 below does
    // not return before the close has ended.
    watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* close) {
        // Driven once the close's own event loop runs, as the operator would.
        QTimer::singleShot(0, close, [&, close] {
            paymentLine = close->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
            QTest::keyClick(close->focusWidget(), Qt::Key_F3);
        });
    });
    // The answer must be set before F3, since the question comes up while that key press is still
    // being handled.
    watcher.setAnswer(QStringLiteral("NÃO")); // "Deseja Imprimir cupom?"
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F3);

    EXPECT_EQ(paymentLine, QStringLiteral("01S - DINHEIRO"));
    const fb::Rows sales = main.query(QStringLiteral("SELECT CLIENTE, VALOR, CAIXA FROM FATURA"));
    ASSERT_EQ(sales.size(), 1u) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(sales[0].at(0).toString(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(sales[0].at(1).toCurrency(), money("7,00"));
    EXPECT_EQ(sales[0].at(2).toInt(), 4);
    // Paid in cash: one receivable of customer 1, settled on the spot.
    const fb::Rows paid = main.query(QStringLiteral("SELECT SUBSTRING(DUPLICATA FROM 1 FOR 2), CODIGO, VALOR, BAIXA "
                                                    "FROM RECARQ"));
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].at(0).toString(), QStringLiteral("01"));
    EXPECT_EQ(paid[0].at(1).toInt(), 1);
    EXPECT_EQ(paid[0].at(2).toCurrency(), money("7,00"));
    EXPECT_FALSE(paid[0].at(3).isNull());
    EXPECT_TRUE(sale().isEmpty());
    form->reject();
}

// Closing through reject() has to empty the sale and stop the price timer, as otherwise lines
// could reappear and the timer would go on working for a screen that has been left.
TEST_F(BillingScreen, ClosingEndsTheSaleAndStopsTheTimer)
{
    const auto form = create();
    form->show();
    sale().append(line(1, "2", "3,50"));
    form->reject();
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_FALSE(form->priceLockRunning());
}

// A QDialog normally turns Escape into reject(), which would drop the sale as the test above
// shows. The key is tried on the form and on two entry fields, because a key a field does not use
// is passed up to its parent.
TEST_F(BillingScreen, EscNeitherClosesTheScreenNorDropsTheSale)
{
    const auto form = create();
    form->show();
    sale().append(line(1, "2", "3,50"));
    for (QWidget* w : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(child<QLineEdit>(form, "Edit1")),
                       static_cast<QWidget*>(child<QLineEdit>(form, "Cliente"))})
        QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(sale().count(), 1);
    form->reject();
}

// Billing screens on one store's database, register 3 open, and order 25
// waiting: two lines of rice for customer 7, paid in cash.
class OrderOnScreen : public BillingScreen {
protected:
    // One terminal's billing screen: its own connection to the main database and its own sale.
    struct Terminal {
        // Copies the session, so each terminal can have its own number. Permissions must therefore
        // be set in the fixture before a terminal is made; a later change to the fixture's session
        // does not reach it. The local database and the watcher are shared.
        Terminal(const fb::ConnectionSettings& mainDb, fb::Connection& localDb, const Session& store,
                 ModalWatcher& watcher)
            : main(mainDb), session(store),
              form(std::make_unique<TFormFatura>(WindowContext{main, localDb, session, style}))
        {
            watcher.ignore(form.get());
        }
        TabPedido& sale() { return form->sale(); }
        // The order of these members matters. They are constructed from top to bottom and
        // destroyed in reverse, so the form, which works with the connection, session and style,
        // is built last and destroyed first.
        fb::Connection main;
        Session session;
        HouseTheme style;
        std::unique_ptr<TFormFatura> form;
    };

    // Register, permissions and rows are in place before any terminal exists. Order 25 holds 2 + 1
    // bags at 20 each and is stored without a FATURADO value, which makes it open.
    OrderOnScreen()
    {
        setOpenRegister(3);
        session.permissions = perm::SairVendasSemSenha; // "Sair" closes the screen at once
        writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{9, QStringLiteral("Nao Imprimir")}}));
        // Payment form 1 DINHEIRO comes with the new database.
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA DAS DORES")});
        product({.id = 1,
                 .code = QStringLiteral("000010"),
                 .name = QStringLiteral("ARROZ 5KG"),
                 .price = Currency::fromUnits(20),
                 .cost = Currency::fromUnits(1)});
        for (const char* row : {
                 "INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 4, 'ANA')",
                 "INSERT INTO ORCAPED (ID, CODIGO, VENDEDOR, CODCLIENTE, PRAZO) VALUES (25, 25, 4, 7, '01-DINHEIRO')",
                 "INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR) VALUES (1, 25, '000010', 'ARROZ 5KG', 2, 20)",
                 "INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR) VALUES (2, 25, '000010', 'ARROZ 5KG', 1, 20)",
             })
            main.execute(QString::fromLatin1(row));
    }

    // Opens a further connection with the same settings, so terminals see one another's work
    // through the database, as separate tills do, and not through shared memory.
    std::unique_ptr<Terminal> terminal() { return std::make_unique<Terminal>(main.settings(), local, session, watcher); }

    // "*25" and Enter in the code field, as the operator types it on that terminal.
    static void loadOrder(Terminal& t, int terminalNumber)
    {
        // The number has to be set before Enter is pressed, because it is written into the order
        // as the owner of the claim.
        t.session.terminal = terminalNumber;
        TFormFatura& form = *t.form;
        child<QLineEdit>(form, "Edit1")->setFocus();
        child<QLineEdit>(form, "Edit1")->clear();
        typeText(child<QLineEdit>(form, "Edit1"), QStringLiteral("*25"));
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    }

    // Leaves as the operator does, through the button, and not by calling reject(). The permission
    // given in the fixture lets this pass without a password question.
    static void leave(TFormFatura& form) { form.command(QStringLiteral("SpeedButton3"))->click(); }

    // Order 25's flag and the terminal whose claim it is: "X|2"; "|" when it is open.
    QString claim()
    {
        // Reads through the fixture's own connection and so sees what a terminal has committed. A
        // NULL flag and an empty one both come out as "", so either counts as open. Order 25 must
        // exist, as the row is used without a check.
        const auto row = main.queryFirst(QStringLiteral("SELECT FATURADO, FATURADOPOR FROM ORCAPED WHERE ID = 25"));
        return row->at(0).toString() + u'|' + (row->at(1).isNull() ? QString() : QString::number(row->at(1).toInt()));
    }

    // Counts finished sales of any kind in the main database; tests compare it with an earlier
    // count or with 0.
    int sales() { return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA"))->at(0).toInt(); }
};

// Walks through three ways of giving up a sale that came from a waiting order. In each the claim
// must go from "X|1" back to "|", after which terminal 2 can take the order without being refused.
TEST_F(OrderOnScreen, AnOrderWhoseSaleIsAbandonedCanBeBilledAgain)
{
    const struct {
        const char* name;
        // Abandons the sale holding order 25 on the screen; true when the screen is left.
        std::function<bool(Terminal&)> abandon;
    } ways[] = {
        {"screen left with the sale on it",
         [](Terminal& t) {
             leave(*t.form);
             return true;
         }},
        {"every line deleted",
         [this](Terminal& t) {
             // Goes from the highest line down, so that number 1 still names the remaining line
             // whether or not lines are renumbered after a deletion.
             for (const char* linha : {"2", "1"}) {
                 child<QFrame>(t.form, "Panel4")->show();
                 child<QLineEdit>(t.form, "Edit16")->setText(QString::fromLatin1(linha));
                 child<QPushButton>(t.form, "BtCancelaSim")->click();
             }
             EXPECT_TRUE(t.sale().isEmpty());
             EXPECT_EQ(t.form->desk().prevenda(), 0);
             EXPECT_EQ(claim(), QStringLiteral("|")) << "given back before the screen is left";
             return false;
         }},
        // The reset after a close that sold nothing keeps the lines, and the order with them.
        {"close left unpaid, then the screen left",
         [this](Terminal& t) {
             // Cancels the quick close from inside its own event loop. Nothing is sold, so both
             // lines and the claim must still be there when F3 returns, and leaving the screen is
             // what gives the order back.
             watcher.handle(QStringLiteral("FormVenRapida"), [](QWidget* w) {
                 QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
             });
             QTest::keyClick(child<QLineEdit>(t.form, "Edit1"), Qt::Key_F3);
             EXPECT_EQ(t.sale().count(), 2);
             EXPECT_EQ(claim(), QStringLiteral("X|1"));
             leave(*t.form);
             return true;
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto a = terminal();
        loadOrder(*a, 1);
        ASSERT_EQ(a->sale().count(), 2) << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(a->form->desk().prevenda(), 25);
        EXPECT_EQ(claim(), QStringLiteral("X|1"));

        const bool left = way.abandon(*a);
        EXPECT_EQ(claim(), QStringLiteral("|"));
        // Leaves the screen in the case where it is still open. The claim was already released
        // then, and the check after it makes sure that leaving does not disturb that.
        if (!left)
            leave(*a->form);
        EXPECT_EQ(claim(), QStringLiteral("|"));

        // Another terminal now bills it as any open order.
        auto b = terminal();
        loadOrder(*b, 2);
        EXPECT_EQ(b->sale().count(), 2);
        EXPECT_EQ(claim(), QStringLiteral("X|2"));
        // Terminal 2 gives the order back too, so the next way starts with order 25 open again.
        leave(*b->form);
        ASSERT_EQ(claim(), QStringLiteral("|"));
    }
    EXPECT_EQ(sales(), 0);
    // Any refusal would have left a message containing "Pedido", so an empty filter shows that
    // every load in the loop was accepted.
    EXPECT_TRUE(watcher.messages().filter(QStringLiteral("Pedido")).isEmpty()) << watcher.messages().join(u'|').toStdString();
}

// The opposite of the test above: once the sale is concluded, the claim must outlast both the
// emptied screen and the leaving of it. Both closes have to behave alike, although they run
// through different windows.
TEST_F(OrderOnScreen, AnOrderSoldByEitherCloseStaysBilled)
{
    paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
    const struct {
        const char* name;
        Qt::Key key;
        const char* window;
        std::function<void(QWidget*)> pay; // concludes the sale in the close
    } closes[] = {
        {"F3 quick close", Qt::Key_F3, "FormVenRapida",
         [](QWidget* w) {
             // The amount handed over, paid in cash as it stands.
             QTest::keyClick(child<QLineEdit>(w, "Edit2"), Qt::Key_F3);
         }},
        {"F11 credit close", Qt::Key_F11, "FormFecVenPraz",
         [](QWidget* w) {
             // The entries are looked up by their text, so the test does not depend on their
             // position in the lists. The choices are made first, then BitBtn3 is pressed and
             // finally BitBtn6, which concludes the sale.
             auto* close = static_cast<TFormFecVenPraz*>(w);
             child<QComboBox>(close, "ComboBox3")->setCurrentIndex(child<QComboBox>(close, "ComboBox3")->findText(QStringLiteral("04-CARNE")));
             child<QComboBox>(close, "ComboBox1")->setCurrentIndex(child<QComboBox>(close, "ComboBox1")->findText(QStringLiteral("02")));
             child<QLineEdit>(close, "Edit1")->setText(QStringLiteral("30"));
             child<QPushButton>(close, "BitBtn3")->click();
             child<QPushButton>(close, "BitBtn6")->click();
         }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.name);
        // Opens the order again after the previous close billed it. FATURADOPOR keeps its old
        // value, which does no harm because the next claim writes its own terminal number.
        main.execute(QStringLiteral("UPDATE ORCAPED SET FATURADO = NULL WHERE ID = 25"));
        const int before = sales();
        auto a = terminal();
        loadOrder(*a, 1);
        ASSERT_EQ(a->sale().count(), 2);
        // The handler stays registered with the watcher beyond this pass of the loop, so it
        // carries its own copy of the function instead of a reference to the loop variable.
        const auto pay = c.pay;
        watcher.handle(QString::fromLatin1(c.window), [pay](QWidget* w) { QTimer::singleShot(0, w, [pay, w] { pay(w); }); });
        QTest::keyClick(child<QLineEdit>(a->form, "Edit1"), c.key);

        ASSERT_EQ(sales(), before + 1) << watcher.messages().join(u'|').toStdString();
        EXPECT_TRUE(a->sale().isEmpty());
        EXPECT_EQ(claim(), QStringLiteral("X|1"));
        leave(*a->form);
        EXPECT_EQ(claim(), QStringLiteral("X|1"));

        auto b = terminal();
        // A second terminal is refused the sold order and leaves with nothing, which must not
        // release a claim that belongs to a finished sale.
        loadOrder(*b, 2);
        EXPECT_TRUE(b->sale().isEmpty());
        EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n  Pedido ja Faturado   "));
        leave(*b->form);
        EXPECT_EQ(claim(), QStringLiteral("X|1"));
    }
}

// Proves that a claim belongs to one terminal. The value runs from "X|1" through the clearing by
// hand to "X|3", stays there when terminal 1 leaves, and becomes "|" when terminal 3 does.
TEST_F(OrderOnScreen, TwoScreensGetOneClaimAndNeitherGivesBackTheOthers)
{
    auto a = terminal();
    auto b = terminal();
    loadOrder(*a, 1);
    loadOrder(*b, 2);
    EXPECT_EQ(a->sale().count(), 2);
    EXPECT_TRUE(b->sale().isEmpty());
    EXPECT_EQ(b->form->desk().prevenda(), 0);
    EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n  Pedido ja Faturado   "));

    // The screen that was refused has nothing to give back.
    leave(*b->form);
    EXPECT_EQ(claim(), QStringLiteral("X|1"));

    // The maintenance clears the flag by hand while terminal 1 still shows the sale,
    // and terminal 3 bills the order: terminal 1 leaving must not take it from 3.
    main.execute(QStringLiteral("UPDATE ORCAPED SET FATURADO = '' WHERE ID = 25"));
    auto c = terminal();
    loadOrder(*c, 3);
    EXPECT_EQ(c->sale().count(), 2);
    EXPECT_EQ(claim(), QStringLiteral("X|3"));
    // Terminal 1 still has order 25 on its screen and will try to give it back. The release must
    // compare the stored terminal number, 3, with its own; going by the order number alone would
    // open a sale in progress elsewhere.
    leave(*a->form);
    EXPECT_EQ(claim(), QStringLiteral("X|3"));
    leave(*c->form);
    EXPECT_EQ(claim(), QStringLiteral("|"));
}

// If the refused text stayed in the field, the next code would be added behind it and could not be
// found. The test therefore carries on with a normal item on the same screen after two refusals.
TEST_F(OrderOnScreen, ARefusedOrderLeavesTheCodeFieldEmptySoTheSaleGoesOn)
{
    auto a = terminal();
    loadOrder(*a, 1);
    ASSERT_EQ(a->sale().count(), 2);

    // "*25" already billed, then "*999" that does not exist: each refusal empties the field.
    auto b = terminal();
    b->form->show();
    auto* code = child<QLineEdit>(b->form, "Edit1");
    for (const char* typed : {"*25", "*999"}) {
        SCOPED_TRACE(typed);
        code->setFocus();
        typeText(code, QString::fromLatin1(typed));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Pedido"))) << watcher.messages().last().toStdString();
        EXPECT_EQ(code->text(), QString());
        EXPECT_EQ(b->form->focusWidget(), code);
    }

    // The next item and F3 go straight on: the quick close opens for it.
    main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) VALUES ('000010', CURRENT_DATE, 10, 0)"));
    QString closeOpened;
    watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* w) {
        closeOpened = w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    // "10" is enough to find product "000010". Enter then leads to the quantity field, and the
    // second Enter sells the preset quantity of 1.
    typeText(code, QStringLiteral("10"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(child<QLineEdit>(b->form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(b->sale().count(), 1) << watcher.messages().join(u'|').toStdString();
    QTest::keyClick(code, Qt::Key_F3);
    EXPECT_EQ(closeOpened, QStringLiteral("FormVenRapida")) << watcher.messages().join(u'|').toStdString();
    leave(*b->form);
    leave(*a->form);
}

// Under the program's own style sheet, whose paddings decide the buttons' sizes.
TEST_F(BillingScreen, EveryTabAndPageButtonIsInSightOnTheScreensItRunsOn)
{
    const QSize screens[] = {{1366, 768}, {1024, 768}};
    const auto form = create();
    form->show();
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    ASSERT_NE(pages, nullptr);
    for (const QSize& screen : screens) {
        SCOPED_TRACE(screen.width());
        // A window cannot be made narrower than its layout's minimum, so a wider minimum would
        // make the resize below miss the wanted size. Checking it first names the cause.
        EXPECT_LE(form->minimumSizeHint().width(), screen.width());
        form->resize(screen);
        QApplication::processEvents();
        ASSERT_EQ(form->size(), screen);
        EXPECT_TRUE(form->rect().contains(QRect(child<QPushButton>(form, "SpeedButton3")->mapTo(form.get(), QPoint()),
                                                child<QPushButton>(form, "SpeedButton3")->size())));
        for (int i = 0; i < pages->count(); ++i) {
            EXPECT_TRUE(pages->tabBar()->rect().contains(pages->tabBar()->tabRect(i)))
                << pages->tabText(i).toStdString();
            // A tab page that is not current may not have been laid out, and its buttons would
            // then report meaningless positions. Each page is therefore brought to the front and
            // its events processed before it is measured.
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            const QWidget* page = pages->widget(i);
            const auto buttons = page->findChildren<QPushButton*>();
            // Keeps the loop below from passing without checking a single button.
            ASSERT_FALSE(buttons.isEmpty());
            for (const QPushButton* b : buttons)
                EXPECT_TRUE(page->rect().contains(b->geometry()))
                    << pages->tabText(i).toStdString() << " " << b->objectName().toStdString();
        }
    }
    form->reject();
}

// Checks the two calculations without a form. A screen 1024 wide or one with no height gets no
// scaling; otherwise the first number grows with the height, at about 1.575 per pixel: 600 gives
// 945, 768 gives 1210 and 1024 gives 1613.
TEST(BillingScreenSizing, ScreenScalingAndReceiptFonts)
{
    const struct {
        QSize screen;
        std::optional<std::pair<int, int>> scaling;
    } screens[] = {
        {{1366, 768}, std::pair{1210, 1024}}, {{1024, 768}, std::nullopt}, {{1024, 600}, std::nullopt},
        {{1280, 1024}, std::pair{1613, 1024}}, {{800, 600}, std::pair{945, 1024}}, {{1366, 0}, std::nullopt},
    };
    for (const auto& s : screens)
        EXPECT_EQ(pos::screenScaling(s.screen), s.scaling) << s.screen.width() << 'x' << s.screen.height();

    // Font sizes grow in proportion to the box width, starting from 7 and 9 at 452. At 600 that
    // makes 9.29 and 11.95, rounded to 9 and 12; at 226 it makes 3.5 and 4.5, and the halves go up
    // to 4 and 5. A width of 0 gives 0 for both.
    const struct {
        int width;
        std::pair<int, int> fonts;
    } widths[] = {{452, {7, 9}}, {904, {14, 18}}, {600, {9, 12}}, {226, {4, 5}}, {0, {0, 0}}};
    for (const auto& w : widths)
        EXPECT_EQ(pos::ReceiptBox::fontSizes(w.width), w.fonts) << w.width;
}

} // namespace

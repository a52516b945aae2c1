/*
 * These tests drive the receivables settlement window with real key presses against test
 * databases, then check the RECARQ rows, the notices raised and the labels shown. The fixture
 * seeds a customer with one overdue title and an open register. A test builds the window through
 * create(), which fixes its clock and records the sales it asks to open. Modal windows are
 * answered by the handler that answer() installs, so the reply has to be chosen before the key
 * that raises the question. Most refusal tests take a snapshot of the table with titles() and
 * compare it afterwards, which catches changed rows as well as added ones.
 */
#include "finance/FunctionKeys.h"
#include "finance/UnitCadDup.h"

#include "kit/FieldRules.h"
#include "pos/CashMovementReport.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Receivables.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/ReceivableSeeds.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace testing_support;

namespace {

// The window's clock and the seeded due dates both hang on this instant, so day counts and the
// receipt's 13/12/26-15:04:05 come out the same on whatever day the tests run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(15, 4, 5));
// shown() looks for this text as it stands, so the padding and the bars have to match the box's
// line character by character.
const QString kAlreadySettled = QStringLiteral("|          Titulo ja Baixado             |");

// Terminal 2 with register 12 open; customer 25 owes a credit sale's title
// of 100,00 sold at terminal 4, register 7, due ten days ago.
class CadDup : public StoreTest {
protected:
    CadDup()
    {
        useNoPrintSystem();
        session.terminal = 2;
        session.company.empresa = QStringLiteral("MERCADINHO SAO JUDAS");
        // The register has to be open before create(), because a window built with it closed has
        // its number field and BitBtn3 disabled.
        setOpenRegister(12);
        customer({.id = 25, .code = 25, .name = QStringLiteral("MARIA DAS DORES")});
        titleId = saleTitle(money("100,00"), kNow.date().addDays(-10));
        // "NÃO" by default: a settlement then prints no receipt and an unknown number is not
        // registered. Tests that need either one call answer() again with "SIM".
        answer(QStringLiteral("NÃO"));
    }

    void setOpenRegister(int number)
    {
        // The open register lives in the local database while the titles are in main. Zero stands
        // for a closed register. There is no WHERE, so the table must already hold a row: an
        // UPDATE on an empty one would change nothing.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), number}});
    }

    std::int64_t saleTitle(const Currency& value, const QDate& due) { return seedSaleTitle(main, value, due); }
    // Worked out from titleId at each call, so a test that puts another title in titleId types
    // that title's number from then on.
    QString number() const { return receivables::titleNumber(3, titleId); }

    // Notices are acknowledged; questions get `reply`.
    void answer(const QString& reply)
    {
        // The reply is captured by value because the handler runs later, when the caller's string
        // may be gone.
        watcher.handleOthers([reply](QWidget* w) {
            static const QRegularExpression key(QStringLiteral("^\\(F\\d+\\)\\s*"));
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                // Captions are compared without the mnemonic mark and without a leading function
                // key: "(F5) &OK" becomes "OK". The comparison is otherwise exact, so the reply
                // needs its accents and capitals.
                const QString caption = b->text().remove(u'&').remove(key);
                if (b->isVisible() && (caption == QLatin1String("OK") || caption == reply)) {
                    b->click();
                    return;
                }
            }
            // With no visible button that fits, the window is rejected so that its modal loop ends
            // and the test does not hang. The cast is unchecked: whatever reaches this handler has
            // to be a QDialog.
            static_cast<QDialog*>(w)->reject();
        });
    }

    std::unique_ptr<TFormCadDup> create()
    {
        // The callback stands in for the sale's window and just notes the id. It holds this
        // fixture, so the form must be destroyed first; the tests keep it in a local variable,
        // which sees to that.
        auto form = std::make_unique<TFormCadDup>(context, [this](const WindowContext&, std::int64_t id, QWidget*) {
            shownSales << id;
        });
        form->setClock([] { return kNow; });
        // The form is itself a modal dialog, so it is excluded before show(); otherwise the
        // watcher could treat it as one more window to answer.
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        // Keys go to the focused widget, and Qt has none until a window of the application is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // The old content is selected and deleted first, so an empty text leaves the field empty;
        // the cases with a blank amount or issue date count on it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }
    QLineEdit* field(TFormCadDup& f, const char* name) { return child<QLineEdit>(f, name); }
    QString label(TFormCadDup& f, const char* name) { return child<QLabel>(f, name)->text(); }
    // A key to `at`, else where the focus is.
    void key(TFormCadDup& f, Qt::Key k, QWidget* at = nullptr)
    {
        // If nothing has the focus, the key goes to the form itself, so the function keys can
        // still be tried when the fields are disabled.
        QTest::keyClick(at ? at : QApplication::focusWidget() ? QApplication::focusWidget() : &f, k);
        QTest::qWait(20);
        // What leaving a field asks runs once the focus has landed: answered before the next key.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeModalWidget() == &f; }, 5000));
        // The window has the keyboard back before the next key, as the user's next key would find it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    // The title number, Enter, F6, the amount and interest, F7: the cashier's road.
    void settleBy(TFormCadDup& f, const QString& amount, const QString& interest)
    {
        retype(field(f, "Edit1"), number());
        key(f, Qt::Key_Return);
        key(f, Qt::Key_F6);
        // The amount comes after the look-up because Enter fills Edit4 with the title's value;
        // typed earlier, it would be overwritten.
        retype(field(f, "Edit4"), amount);
        retype(field(f, "Edit5"), interest);
        key(f, Qt::Key_F7);
    }

    QStringList titles()
    {
        // The columns cover what a settlement writes as well as what it must leave alone. ORDER BY
        // ID keeps the order fixed, so two snapshots differ just when the data does.
        return rowsOf(main, QStringLiteral("SELECT ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, VALOR3, "
                                           "JUROS, CAIXA, CAIXABAIXA, TERMINAL, TERMINALBAIXA, NFISCAL, FPAGTO "
                                           "FROM RECARQ ORDER BY ID"));
    }
    bool shown(const QString& text) const
    {
        // Searches everything gathered since the last watcher.clear(), by substring. A test that
        // expects the same text twice has to clear in between, or the first notice would satisfy
        // the second check.
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }

    // The title under test; number() and the queries by ID follow it.
    std::int64_t titleId = 0;
    // Ids handed to the form's callback, in the order they came.
    QList<std::int64_t> shownSales;
};

TEST_F(CadDup, LookUpShowsTheInterestPreviewAndTheCustomersTotals)
{
    saleTitle(money("40,00"), kNow.date());               // due today: overdue
    saleTitle(money("25,00"), kNow.date().addDays(3));    // to fall due
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);

    EXPECT_EQ(field(*form, "Edit2")->text(), QStringLiteral("25"));
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("100,00"));
    // Ten days late at the default daily rate of 0,33 gives 10 x 0,33 = 3,30%, and 3,30% of 100,00
    // is 3,30.
    EXPECT_EQ(label(*form, "Label19"), QStringLiteral("  10 D/Venc."));
    EXPECT_EQ(label(*form, "Label18"), QStringLiteral("Tx total    3,30%"));
    EXPECT_EQ(label(*form, "Label14"), QStringLiteral("        3,30"));
    // The customer's titles split by due date: 25,00 still to fall due, 100,00 + 40,00 = 140,00
    // overdue, and 165,00 in all. The title due today counts as overdue here.
    EXPECT_EQ(label(*form, "Label21"), QStringLiteral("25,00"));
    EXPECT_EQ(label(*form, "Label23"), QStringLiteral("140,00"));
    EXPECT_EQ(label(*form, "Label26"), QStringLiteral("165,00"));
    EXPECT_TRUE(field(*form, "Edit5")->text() == QStringLiteral("0,00")) << "the preview never fills the interest";
    EXPECT_EQ(label(*form, "Label13"), QStringLiteral("|     Caixa Aberto      |"));
}

TEST_F(CadDup, ATitleDueTodayShowsNoPreview)
{
    // titleId moves to the new title, so number() types this one; the fixture's 100,00 title stays
    // open beside it.
    titleId = saleTitle(money("40,00"), kNow.date());
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    EXPECT_EQ(label(*form, "Label19"), QStringLiteral("   0 D/Venc."));
    EXPECT_EQ(label(*form, "Label14"), QStringLiteral("        0,00"));
    // The expected total is 0,00 although the customer still owes the fixture's 100,00 title: the
    // figure is filled when the title looked up is itself late, as in the test above.
    EXPECT_EQ(label(*form, "Label23"), QStringLiteral("0,00"));
}

TEST_F(CadDup, PartialSettlementLeavesTheRestOpenAndTheClosingReportListsIt)
{
    const auto form = create();
    // 60,00 of 100,00 is received, so the title is closed at 60,00 and a second row carries 100,00
    // - 60,00 = 40,00. The interest of 1,50 stays out of that sum.
    settleBy(*form, QStringLiteral("60,00"), QStringLiteral("1,50"));

    const fb::Rows rows = main.query(QStringLiteral("SELECT ID, DUPLICATA, VALOR, VALOR3, BAIXA, CAIXABAIXA, "
                                                    "TERMINALBAIXA, TERMINAL, JUROS, FPAGTO, NFISCAL, CAIXA, "
                                                    "VENCIMENTO FROM RECARQ ORDER BY ID"));
    // An ASSERT, since the rows are indexed next and a missing complement would read past the end.
    ASSERT_EQ(rows.size(), 2u);
    const fb::Row& settled = rows[0];
    EXPECT_EQ(settled.at(2).toCurrency(), money("60,00"));
    // VALOR is cut down to the amount received, equal to VALOR3, so the two rows together still
    // add up to the original 100,00.
    EXPECT_EQ(settled.at(3).toCurrency(), money("60,00"));
    EXPECT_EQ(settled.at(4).toDate(), kNow.date());
    EXPECT_EQ(settled.at(5).toInt(), 12);
    EXPECT_EQ(settled.at(6).toInt(), 2);
    EXPECT_EQ(settled.at(7).toInt(), 4) << "the sale's terminal stays";
    EXPECT_EQ(settled.at(8).toCurrency(), money("1,50"));
    EXPECT_EQ(settled.at(9).toInt(), 1);
    const fb::Row& rest = rows[1];
    EXPECT_EQ(rest.at(2).toCurrency(), money("40,00"));
    EXPECT_TRUE(rest.at(4).isNull());
    // The remainder inherits the invoice, register, terminal and due date of the sale, so it stays
    // as late as the title it came from and still leads back to the same sale.
    EXPECT_EQ(rest.at(10).toLongLong(), 9001);
    EXPECT_EQ(rest.at(11).toInt(), 7);
    EXPECT_EQ(rest.at(7).toInt(), 4);
    EXPECT_EQ(rest.at(12).toDate(), kNow.date().addDays(-10));
    const QString restNumber = rest.at(1).toString();
    EXPECT_TRUE(restNumber.startsWith(QStringLiteral("03-")));
    EXPECT_TRUE(shown(QStringLiteral(" Foi gerado um titulo complementar de N. ") + restNumber +
                      QStringLiteral(" com o saldo R$ 40,00")));
    EXPECT_TRUE(shown(QStringLiteral("Deseja Imprimir Recibo do pagamento?")));
    EXPECT_TRUE(field(*form, "Edit1")->text().isEmpty());

    // The register's closing lists it under the form it came in, amount plus interest.
    const pos::CashReportFigures f = pos::readCashReportFigures(main, 12, 2, false, kNow.date());
    ASSERT_EQ(f.receipts.size(), 1u);
    EXPECT_EQ(f.receipts[0].form, 1);
    // 60,00 received plus 1,50 interest.
    EXPECT_EQ(f.receipts[0].total, money("61,50"));
    EXPECT_EQ(f.receivedTotal, money("61,50"));
    EXPECT_EQ(f.cashSold, money("61,50"));
    EXPECT_TRUE(pos::readCashReportFigures(main, 12, 4, false, kNow.date()).receipts.empty())
        << "booked at the settling terminal, not the selling one";
}

TEST_F(CadDup, ReceivingTheWholeOrMoreWritesNoComplement)
{
    for (const char* amount : {"100,00", "120,00"}) {
        SCOPED_TRACE(amount);
        // Each round settles a title of its own, since the one before is already settled. With
        // 120,00 the remainder would be 100,00 - 120,00 = -20,00, and a balance that is not
        // positive makes no new title.
        titleId = saleTitle(money("100,00"), kNow.date().addDays(-1));
        const auto form = create();
        settleBy(*form, QString::fromLatin1(amount), QStringLiteral("0"));
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT VALOR3 FROM RECARQ WHERE ID = :ID"),
                                  {{QStringLiteral("ID"), titleId}})->at(0).toCurrency(),
                  money(amount));
        // A complementary number carries a hyphen and the seeded ones do not, so counting hyphens
        // counts complements.
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE DUPLICATA CONTAINING '-'"))
                      ->at(0).toInt(),
                  0);
    }
}

TEST_F(CadDup, RefusedEntriesWriteNothing)
{
    // An empty amount counts as zero, while text that is no number gets its own message. Negative
    // interest is a discount: 60 with -61 would leave -1 to receive, so it is refused. Focus goes
    // to the field at fault.
    const struct {
        const char* amount;
        const char* interest;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "0", "O Valor deve ser maior que zero.", "Edit4"},
        {"abc", "0", "O valor de Valor não é um número válido.", "Edit4"},
        {"0", "0", "O Valor deve ser maior que zero.", "Edit4"},
        {"-5", "0", "O Valor deve ser maior que zero.", "Edit4"},
        {"60", "abc", "O valor de Juros/ -desc não é um número válido.", "Edit5"},
        {"60", "-61", "O desconto não pode ser maior que o valor recebido.", "Edit5"},
    };
    // Taken once for all the cases: none of them may write, so the same snapshot holds to the end.
    const QStringList before = titles();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.interest);
        // Several cases expect the same message, so one left over from the previous case would
        // hide a missing notice.
        watcher.clear();
        const auto form = create();
        settleBy(*form, QString::fromUtf8(c.amount), QString::fromUtf8(c.interest));
        EXPECT_TRUE(shown(QString::fromUtf8(c.message))) << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(focusedWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(titles(), before);
    }
}

TEST_F(CadDup, NoOpenRegisterAtConfirmationWritesNothing)
{
    const QStringList before = titles();
    const auto form = create();
    // Look-up and F6 are done while register 12 is still open, so the refusal can come from
    // nothing but the check made again at F7.
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    key(*form, Qt::Key_F6);
    // The register is closed (here or by its closing) before the confirmation.
    setOpenRegister(0);
    retype(field(*form, "Edit4"), QStringLiteral("100"));
    key(*form, Qt::Key_F7);
    EXPECT_TRUE(shown(QStringLiteral("Para baixar titulo é obrigatorio o caixa aberto")));
    EXPECT_EQ(titles(), before);
}

TEST_F(CadDup, AFailedComplementaryTitleUndoesTheSettlement)
{
    main.execute(QStringLiteral("CREATE EXCEPTION SEM_COMPLEMENTO 'complemento recusado'"));
    // The settlement updates the existing row and gets past this trigger; the complement's insert,
    // with its hyphen, is refused. The failure thus falls between the two writes, and the table
    // matches the snapshot just if the first is undone too.
    main.execute(QStringLiteral("CREATE TRIGGER RECARQ_SEM_COMPLEMENTO FOR RECARQ BEFORE INSERT AS BEGIN "
                                "IF (NEW.DUPLICATA CONTAINING '-') THEN EXCEPTION SEM_COMPLEMENTO; END"));
    const QStringList before = titles();
    const auto form = create();
    settleBy(*form, QStringLiteral("60,00"), QStringLiteral("0"));
    EXPECT_TRUE(shown(QStringLiteral("A baixa da duplicata não foi feita.")));
    EXPECT_TRUE(shown(QStringLiteral("complemento recusado")));
    EXPECT_EQ(titles(), before);
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("60,00")) << "the fields keep what was typed";
}

TEST_F(CadDup, ASettledTitleIsNotSettledAgain)
{
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    key(*form, Qt::Key_F6);
    // Another terminal settles it meanwhile.
    main.execute(QStringLiteral("UPDATE RECARQ SET BAIXA = :D, CAIXABAIXA = 3, TERMINALBAIXA = 1 WHERE ID = :ID"),
                 {{QStringLiteral("D"), kNow.date()}, {QStringLiteral("ID"), titleId}});
    // Taken after the other terminal's update: its settlement has to survive untouched.
    const QStringList before = titles();
    retype(field(*form, "Edit4"), QStringLiteral("60"));
    key(*form, Qt::Key_F7);
    EXPECT_TRUE(shown(kAlreadySettled));
    EXPECT_EQ(titles(), before);

    // Looked up again, F6 refuses at once.
    watcher.clear();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    key(*form, Qt::Key_F6);
    EXPECT_TRUE(shown(kAlreadySettled));
}

TEST_F(CadDup, ATitleTypedByHandKeepsItsIssueDate)
{
    const struct {
        const char* number;
        const char* issued;
        // Dates are typed as day, month and year without separators, so 01122026 is 1 December
        // 2026. With no issue date the title takes its due date, 20 January 2027.
        QDate expected;
    } cases[] = {
        {"X-1", "01122026", QDate(2026, 12, 1)},
        {"X-2", "", QDate(2027, 1, 20)},
    };
    answer(QStringLiteral("SIM"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto form = create();
        retype(field(*form, "Edit1"), QString::fromLatin1(c.number));
        key(*form, Qt::Key_Return); // not found: "Cadastra?" answered yes
        retype(field(*form, "Edit2"), QStringLiteral("25"));
        // Enter in the customer's code looks the customer up; the name in Edit3 shows that it was
        // found.
        key(*form, Qt::Key_Return, field(*form, "Edit2"));
        EXPECT_EQ(field(*form, "Edit3")->text(), QStringLiteral("MARIA DAS DORES"));
        retype(field(*form, "MaskEdit1"), QString::fromLatin1(c.issued));
        retype(field(*form, "MaskEdit2"), QStringLiteral("20012027"));
        retype(field(*form, "Edit4"), QStringLiteral("75,50"));
        key(*form, Qt::Key_F7);
        const auto row = main.queryFirst(QStringLiteral("SELECT EMISSAO, VENCIMENTO, VALOR, CODIGO, BAIXA, CAIXA, "
                                                        "TERMINAL FROM RECARQ WHERE DUPLICATA = :D"),
                                         {{QStringLiteral("D"), QString::fromLatin1(c.number)}});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->at(0).toDate(), c.expected);
        EXPECT_EQ(row->at(1).toDate(), QDate(2027, 1, 20));
        EXPECT_EQ(row->at(2).toCurrency(), money("75,50"));
        EXPECT_EQ(row->at(3).toInt(), 25);
        // Registering is not settling: there is no settlement date, and no register or terminal
        // either, since no sale at a till produced the title.
        EXPECT_TRUE(row->at(4).isNull());
        EXPECT_TRUE(row->at(5).isNull());
        EXPECT_TRUE(row->at(6).isNull());
    }
}

TEST_F(CadDup, TheDailyRateIsKeptWholeOrNotAtAll)
{
    const QString file = apppaths::baseFolder() + QStringLiteral("/Juros.INI");
    auto form = create();
    EXPECT_EQ(field(*form, "Edit9")->text(), QStringLiteral("0,33")) << "no file: the default";
    retype(field(*form, "Edit9"), QStringLiteral("0,5"));
    // Leaving the field is what saves the rate; there is no separate save step.
    key(*form, Qt::Key_Tab);
    QFile f(file);
    // Opened without QIODevice::Text, so the line ending is compared byte for byte.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0,5\r\n"));
    // Closed so that the same QFile can be opened again after the next edit; open() fails on a
    // file that is already open.
    f.close();

    retype(field(*form, "Edit9"), QStringLiteral("abc"));
    key(*form, Qt::Key_Tab);
    EXPECT_TRUE(shown(QStringLiteral("A Taxa dia não é um número válido; a taxa anterior foi mantida.")));
    EXPECT_EQ(field(*form, "Edit9")->text(), QStringLiteral("0,5"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0,5\r\n"));
    f.close();

    // The first window is destroyed before the next is built, so the 0,5 can come from nothing but
    // the file.
    form.reset();
    form = create();
    EXPECT_EQ(field(*form, "Edit9")->text(), QStringLiteral("0,5"));
}

TEST_F(CadDup, TheOriginatingSale)
{
    // Note 9001, register 7 and terminal 4 are the seeded title's own, which is how the button
    // gets from the title to sale 77.
    main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, TERMINAL, VALOR) VALUES (77, 9001, 7, 4, 100)"));
    const auto form = create();
    retype(field(*form, "Edit1"), QStringLiteral("NAO EXISTE"));
    // The button is clicked without Enter first, so it has to work from the number as typed.
    child<QPushButton>(*form, "BitBtn5")->click();
    EXPECT_TRUE(shown(QStringLiteral("Duplicata nao Localizada")));
    EXPECT_TRUE(shownSales.isEmpty());

    retype(field(*form, "Edit1"), number());
    child<QPushButton>(*form, "BitBtn5")->click();
    EXPECT_EQ(shownSales, (QList<std::int64_t>{77}));
}

TEST_F(CadDup, TheReceiptOfASettlement)
{
    captureViewer();
    // "SIM" makes the form go on to print the receipt once the settlement is done.
    answer(QStringLiteral("SIM"));
    const auto form = create();
    // A negative interest is printed as a discount without its sign, and the total is 60,00 - 5,00
    // = 55,00.
    settleBy(*form, QStringLiteral("60,00"), QStringLiteral("-5"));
    ASSERT_EQ(viewed.size(), 1);
    const QStringList& r = viewed.front();
    EXPECT_TRUE(r.contains(QStringLiteral("TITULO....: ") + number()));
    EXPECT_TRUE(r.contains(QStringLiteral("DESCONTO..: 5,00")));
    EXPECT_TRUE(r.contains(QStringLiteral("TOTAL.....: 55,00")));
    // The receipt carries the form's clock and the settling register and terminal, not register 7
    // and terminal 4 of the sale.
    EXPECT_TRUE(r.contains(QStringLiteral("13/12/26-15:04:05 CX:12 Term:2")));
}

TEST_F(CadDup, AReceiptThatCannotBePrintedLeavesTheSettlementWritten)
{
    // The port is a path inside a folder that this test does not create, so opening it for
    // printing fails.
    writeCupom({{cupomini::Destination, QStringLiteral("Informa porta")},
                {cupomini::Port, dir.file(QStringLiteral("sem-pasta/porta"))}});
    captureViewer();
    answer(QStringLiteral("SIM"));
    const auto form = create();
    settleBy(*form, QStringLiteral("100,00"), QStringLiteral("0"));
    EXPECT_EQ(viewed.size(), 1) << "the receipt stays in the viewer";
    EXPECT_GE(watcher.windowsSeen(), 3) << watcher.messages().join(u'|').toStdString();
    // The settlement is stored apart from the receipt: a printing error must not take back money
    // already received.
    const auto row = main.queryFirst(QStringLiteral("SELECT BAIXA, VALOR3 FROM RECARQ WHERE ID = :ID"),
                                     {{QStringLiteral("ID"), titleId}});
    EXPECT_EQ(row->at(0).toDate(), kNow.date());
    EXPECT_EQ(row->at(1).toCurrency(), money("100,00"));
}

TEST_F(CadDup, ClosedRegisterLeavesTheWindowToShowOnly)
{
    // Closed before the form is built, because this test is about the state the window opens in.
    setOpenRegister(0);
    const auto form = create();
    EXPECT_EQ(label(*form, "Label13"), QStringLiteral("|    Caixa Fechado      |"));
    EXPECT_FALSE(child<QPushButton>(*form, "BitBtn3")->isEnabled());
    EXPECT_FALSE(field(*form, "Edit1")->isEnabled());
    key(*form, Qt::Key_F7); // a disabled button is not pressed by its key
    // The count of windows, not a text, is checked: F7 must raise nothing at all, not even a
    // refusal.
    EXPECT_EQ(watcher.windowsSeen(), 0);
    key(*form, Qt::Key_F9);
    EXPECT_TRUE(shown(QStringLiteral("  caixa fechado...   ")));
}

TEST_F(CadDup, F2OpensTheCalculatorOnlyWhileTheWindowIsOpen)
{
    int opened = 0;
    auto form = create();
    // The calculator is replaced by a counter, so no outside program is started by the test.
    form->findChild<FunctionKeys*>()->setCalculator([&opened] { ++opened; });
    QTest::keyClick(field(*form, "Edit9"), Qt::Key_F2);
    EXPECT_EQ(opened, 1);
    // The form is closed but not destroyed, so this checks that closing alone ends the handling of
    // F2. The second key goes to another widget, since the handler might otherwise go on catching
    // it there.
    form->reject();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F2);
    EXPECT_EQ(opened, 1);
}

// A number not found and registered starts from an empty title: nothing of
// the title shown before (its seller, type, bank) reaches the new one.
TEST_F(CadDup, ANewTitleStartsFromAnEmptyTitle)
{
    main.execute(QStringLiteral("UPDATE RECARQ SET VENDEDOR = 2, TIPO = 4, BANCO = 'BRADESCO' WHERE ID = :ID"),
                 {{QStringLiteral("ID"), titleId}});
    answer(QStringLiteral("SIM"));
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    // Shows that the old title's seller really reached the screen; without it, the empty fields
    // checked below would prove nothing.
    ASSERT_EQ(field(*form, "Edit6")->text(), QStringLiteral("2"));
    retype(field(*form, "Edit1"), QStringLiteral("X-9"));
    key(*form, Qt::Key_Return); // "Cadastra?" answered yes
    TFormCadDup::Edited fresh;
    fresh.duplicata = QStringLiteral("X-9");
    // Compares the whole record with a default one that has just the number set, so a value left
    // over in a field with no control on screen is caught as well.
    EXPECT_EQ(form->edited(), fresh);
    for (const char* name : {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "MaskEdit2"})
        EXPECT_EQ(fieldrules::dateText(field(*form, name)), QString()) << name;
    EXPECT_EQ(label(*form, "Label26"), QStringLiteral("0,00"));
    retype(field(*form, "Edit2"), QStringLiteral("25"));
    key(*form, Qt::Key_Return, field(*form, "Edit2"));
    retype(field(*form, "MaskEdit2"), QStringLiteral("20012027"));
    retype(field(*form, "Edit4"), QStringLiteral("75,50"));
    key(*form, Qt::Key_F7);
    // rowsOf() joins the columns with bars and writes "-" for one without a value. The seller is
    // stored as 0, and type and bank stay without a value instead of keeping 4 and BRADESCO.
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT CODIGO, VENDEDOR, TIPO, BANCO, VALOR FROM RECARQ "
                                          "WHERE DUPLICATA = 'X-9'")),
              QStringList{QStringLiteral("25|0|-|-|75.5000")});
}

// A title typed by hand is stored without a settlement's type, bank, interest
// and payment form: those fields take no keys while it is typed, so nothing
// typed is dropped, and Enter goes past them down to the save.
TEST_F(CadDup, ATitleTypedByHandTakesNoKeysInTheSettlementFields)
{
    answer(QStringLiteral("SIM"));
    const auto form = create();
    const QStringList settlementFields = {"Edit7", "Edit8", "Edit5", "EditFpagto"};
    retype(field(*form, "Edit1"), QStringLiteral("X-7"));
    key(*form, Qt::Key_Return); // "Cadastra?" answered yes
    for (const QString& name : settlementFields)
        EXPECT_FALSE(field(*form, name.toLatin1().constData())->isEnabled()) << name.toStdString();
    EXPECT_FALSE(child<QComboBox>(*form, "ComboBox1")->isEnabled());
    EXPECT_EQ(field(*form, "EditFpagto")->text(), QString()) << "the title is stored with no payment form";
    retype(field(*form, "Edit2"), QStringLiteral("25"));
    key(*form, Qt::Key_Return, field(*form, "Edit2"));
    retype(field(*form, "MaskEdit2"), QStringLiteral("20012027"));
    key(*form, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), field(*form, "Edit4")) << "from the due date to the amount";
    // Typed without retype(), which would set the focus itself and hide a wrong move made by
    // Enter.
    typeText(field(*form, "Edit4"), QStringLiteral("75,50"));
    key(*form, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), field(*form, "Edit6")) << "from the amount to the seller";
    key(*form, Qt::Key_Return); // the last field a new title has saves it
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT CODIGO, VENCIMENTO, VALOR, FPAGTO FROM RECARQ "
                                          "WHERE DUPLICATA = 'X-7'")),
              QStringList{QStringLiteral("25|2027-01-20|75.5000|-")});
    // The title looked up next may be settled: its fields take keys again.
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    for (const QString& name : settlementFields)
        EXPECT_TRUE(field(*form, name.toLatin1().constData())->isEnabled()) << name.toStdString();
    EXPECT_EQ(field(*form, "EditFpagto")->text(), QStringLiteral("1")) << "a settlement comes in cash unless typed";
}

// Back in the number and out again with it unchanged, the title is not read
// again: the amount typed for the settlement is the one settled.
TEST_F(CadDup, LeavingTheNumberUnchangedKeepsWhatWasTyped)
{
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    key(*form, Qt::Key_F6);
    retype(field(*form, "Edit4"), QStringLiteral("60,00"));
    // Focus goes back to the number without a change and Tab leaves it again; a new read here
    // would put 100,00 back over the 60,00.
    field(*form, "Edit1")->setFocus();
    key(*form, Qt::Key_Tab);
    EXPECT_EQ(field(*form, "Edit4")->text(), QStringLiteral("60,00"));
    key(*form, Qt::Key_F7);
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT VALOR3 FROM RECARQ WHERE ID = :ID"),
                              {{QStringLiteral("ID"), titleId}})->at(0).toCurrency(),
              money("60,00"));
    EXPECT_TRUE(shown(QStringLiteral("com o saldo R$ 40,00"))) << watcher.messages().join(u'|').toStdString();
}

// After a settlement nothing of the title stays on screen, its customer's
// totals included.
TEST_F(CadDup, ASettlementEmptiesTheTitleAndTheCustomersTotals)
{
    const auto form = create();
    retype(field(*form, "Edit1"), number());
    key(*form, Qt::Key_Return);
    ASSERT_EQ(label(*form, "Label26"), QStringLiteral("100,00"));
    key(*form, Qt::Key_F6);
    // The amount is not retyped: F7 settles the 100,00 that the look-up filled in, so nothing
    // remains open.
    key(*form, Qt::Key_F7);
    ASSERT_FALSE(main.queryFirst(QStringLiteral("SELECT BAIXA FROM RECARQ WHERE ID = :ID"),
                                 {{QStringLiteral("ID"), titleId}})->at(0).isNull());
    // The totals must be blank here, not "0,00" as they are for a new title.
    for (const char* name : {"Label21", "Label23", "Label26"})
        EXPECT_EQ(label(*form, name), QString()) << name;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit6", "MaskEdit3"})
        EXPECT_EQ(fieldrules::dateText(field(*form, name)), QString()) << name;
}

// F6 with the register closed answers that the register is closed, whether a
// title was looked up or not.
TEST_F(CadDup, F6WithTheRegisterClosedShowsTheClosedRegisterBox)
{
    setOpenRegister(0);
    const auto form = create();
    // No number has been typed, so both refusals would apply; the closed register has to be the
    // one reported.
    key(*form, Qt::Key_F6);
    EXPECT_TRUE(shown(QStringLiteral("Para baixar titulo é obrigatorio o caixa aberto")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(shown(QStringLiteral("Informe a duplicata a baixar.")));
}

} // namespace

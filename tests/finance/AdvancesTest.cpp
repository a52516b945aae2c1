/*
 * Checks the employees' advances from the typed amount to the printed page. The plain tests call
 * the `advances` functions with fixed values: reading an amount, putting it in words, laying out
 * the receipt. The fixture tests write movements to VALES through `move` and read them back as a
 * balance or as a ledger, which `ledgerPrint` hands on to the text and the page report. The last
 * tests drive the debit and credit form through its named fields and look at both the table and
 * the windows shown. A debit raises the balance here and a credit lowers it.
 */
#include "finance/AdvanceReports.h"
#include "finance/Advances.h"
#include "finance/UnitDebCreFunc.h"

#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <stdexcept>

using namespace testing_support;

namespace {

TEST(AdvanceAmount, ANumberOfTwoDecimalsAtMostAboveZeroIsAnAmount)
{
    // One row per typed text. A row with an amount must be accepted and its refusal is not looked
    // at; a row without one must give no amount and exactly the refusal named.
    const struct {
        const char* typed;
        const char* amount; // empty: refused
        const char* refusal;
    } cases[] = {
        {"150,00", "150,00", ""},
        {"150", "150,00", ""},
        {",5", "0,50", ""},
        {"0,01", "0,01", ""},
        {"0", "", "Informe um valor maior que zero."},
        {"0,00", "", "Informe um valor maior que zero."},
        {"", "", "O valor informado não é um número válido."},
        {",", "", "O valor informado não é um número válido."},
        {"abc", "", "O valor informado não é um número válido."},
        {"1,2,3", "", "O valor informado não é um número válido."},
        {"-5", "", "O valor informado não é um número válido."},
        {"12.5", "12,50", ""},       // a lone point is the decimal point
        {"1.234,56", "1234,56", ""},
        {"1,234,56", "", "O valor informado não é um número válido."},
        {"+5", "", "O valor informado não é um número válido."},
        {"1.000", "", "O valor aceita no máximo duas casas decimais."}, // never one real
        {"1,234", "", "O valor aceita no máximo duas casas decimais."},
    };
    for (const auto& c : cases) {
        const advances::AmountEntry e = advances::readAmount(QString::fromUtf8(c.typed));
        if (*c.amount) {
            // An assertion that ends the test, because the next line dereferences the optional; a
            // wrongly refused row therefore hides the rows after it.
            ASSERT_TRUE(e.amount.has_value()) << c.typed;
            EXPECT_EQ(*e.amount, money(c.amount)) << c.typed;
        } else {
            EXPECT_FALSE(e.amount.has_value()) << c.typed;
            EXPECT_EQ(e.refusal, QString::fromUtf8(c.refusal)) << c.typed;
        }
    }
}

TEST(AdvanceWords, TheAmountInWordsWrapsAtThirtyEightBetweenParentheses)
{
    // Singular and plural are separate words: one real and one cent take "Real" and "Centavo", and
    // a part that is zero is left out altogether.
    EXPECT_EQ(advances::amountInWords(money("1,00")), QStringLiteral("um Real"));
    EXPECT_EQ(advances::amountInWords(money("0,01")), QStringLiteral("um Centavo"));
    EXPECT_EQ(advances::amountInWords(money("150,05")), QStringLiteral("cento e cinquenta Reais e cinco Centavos"));
    const QStringList lines =
        advances::wrapWords(u'(' + advances::amountInWords(money("1.234,56")) + u')', advances::kTextWidth);
    // At least two lines, or the text would not have been wrapped at all; it also keeps first()
    // and last() below from being called on an empty list.
    ASSERT_GE(lines.size(), 2);
    for (const QString& l : lines)
        EXPECT_LE(l.size(), advances::kTextWidth) << l.toStdString();
    EXPECT_TRUE(lines.first().startsWith(u'('));
    EXPECT_TRUE(lines.last().endsWith(u')'));
    // Joining with one blank gives the sentence back only if each break fell on a blank and
    // replaced it, so this catches a lost word as well as a cut one.
    EXPECT_EQ(lines.join(u' '), u'(' + advances::amountInWords(money("1.234,56")) + u')') << "no word lost or split";
    // A word longer than the line has no blank to break at and is cut at the width: 45 letters
    // give 38 and then 7.
    EXPECT_EQ(advances::wrapWords(QString(45, u'x'), 38), (QStringList{QString(38, u'x'), QString(7, u'x')}));
}

TEST(AdvanceReceipt, TextMatchesTheGoldenFile)
{
    // Both dates are fixed and a day apart. Nothing here is read from the clock, which a
    // comparison with a stored file depends on.
    advances::Receipt r;
    r.company = QStringLiteral("MERCADINHO SAO JUDAS");
    r.employee = QStringLiteral("ANA PAULA SOUZA");
    r.now = QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5));
    r.date = QDate(2026, 12, 12);
    r.history = QStringLiteral("ADIANTAMENTO QUINZENA");
    r.amount = money("1.234,56");
    const QByteArray text = advances::receiptText(r).join(u'\n').toUtf8();
    EXPECT_EQ(text, GOLDEN("advance_receipt.txt", text));
}

// Gives each test two employees and the helpers to record movements, read the ledger and export a
// page. Tests name employees by CODIGO, 3 and 7, and start without any movement.
class Advances : public StoreTest {
protected:
    Advances()
    {
        // ID and CODIGO differ on purpose of the checks: movements are looked up by code, so code
        // 3 must not be confused with ID 1.
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'ANA PAULA SOUZA')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 7, 'CARLOS LIMA')"));
    }

    // Records one movement straight through `advances::record`, without the form and its checks.
    // `employee` is the code, not the ID, and `amount` is written as in Brazil, with a decimal
    // comma.
    void move(int employee, const QDate& date, const char* history, const char* amount, advances::Kind kind)
    {
        advances::record(main, {employee, date, QString::fromUtf8(history), money(amount), kind});
    }

    // The first column of the first row. The result is dereferenced unchecked, so the query has to
    // return a row, as SELECT COUNT(*) does even on an empty table.
    int count(const QString& sql) { return main.queryFirst(sql)->at(0).toInt(); }

    // Reads the ledger at the moment of the call, so movements recorded afterwards are not in it.
    // Every code other than 3 gets the second employee's name, which is right for 7 alone.
    advances::LedgerPrint ledgerPrint(int employee, const QDate& start)
    {
        advances::LedgerPrint p;
        p.company = QStringLiteral("MERCADINHO SAO JUDAS");
        p.employeeCode = employee;
        p.employee = employee == 3 ? QStringLiteral("ANA PAULA SOUZA") : QStringLiteral("CARLOS LIMA");
        p.start = start;
        // A fixed day in place of the current one, so that the ledger's text stays the same from
        // run to run.
        p.today = QDate(2026, 12, 13);
        p.ledger = advances::ledger(main, employee, start);
        return p;
    }

    // A page report beside the test's build, to be looked at, and its text.
    QString pdfOf(report::Report& r, const QString& name)
    {
        // The build folder comes from the environment, or else is the current directory. The
        // folder is made before the export, which writes its file there.
        const QString folder = QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::currentPath()))
                                   .filePath(QStringLiteral("tests/advances"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        report::exportPdf(r.render(), path);
        QFile f(path);
        // A file that does not open is passed on as empty bytes, so the failure shows up in the
        // caller's checks of the text.
        return pdfText(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
};

TEST_F(Advances, DebitsAndCreditsMakeTheBalanceWithTheOtherSideLeftNull)
{
    // An employee without movements has a balance of zero.
    EXPECT_EQ(advances::balance(main, 3), Currency());
    move(3, QDate(2026, 12, 1), "VALE", "150,00", advances::Kind::Debit);
    EXPECT_EQ(advances::balance(main, 3), money("150,00"));
    // The text is padded on the left to twelve characters: six blanks before the six of "150,00".
    EXPECT_EQ(advances::balanceText(advances::balance(main, 3)), QStringLiteral("      150,00"));
    move(3, QDate(2026, 12, 2), "DEVOLUCAO", "50,00", advances::Kind::Credit);
    EXPECT_EQ(advances::balance(main, 3), money("100,00"));
    EXPECT_EQ(advances::balance(main, 7), Currency()) << "another employee's rows do not count";
    // Had the unused side been written as zero instead of NULL, these two counts would be 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES WHERE CODIGO = 3 AND DEBITO IS NOT NULL AND CREDITO IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES WHERE CODIGO = 3 AND CREDITO IS NOT NULL AND DEBITO IS NULL")), 1);
}

TEST_F(Advances, TheLedgerBringsTheEarlierRowsForwardAndListsTheStartDay)
{
    const QDate start(2026, 12, 1);
    // The day before the start is the nearest one that still belongs to the opening balance, so a
    // boundary wrong by one day would list this row or bring the next one forward.
    move(3, start.addDays(-1), "ANTES", "50,00", advances::Kind::Debit);
    // Recorded in the other order: the ledger lists them by date.
    move(3, start.addDays(5), "DEVOLVEU", "30,00", advances::Kind::Credit);
    move(3, start, "VALE DO DIA", "100,00", advances::Kind::Debit);

    const advances::LedgerPrint p = ledgerPrint(3, start);
    EXPECT_EQ(p.ledger.opening, money("50,00"));
    ASSERT_EQ(p.ledger.rows.size(), 2u);
    EXPECT_EQ(p.ledger.rows[0].date, start) << "a row of the start day is listed";
    // The running balance begins at the opening one: 50 + 100 = 150, then 150 - 30 = 120, which is
    // also the closing balance.
    EXPECT_EQ(p.ledger.running(), (std::vector<Currency>{money("150,00"), money("120,00")}));
    EXPECT_EQ(p.ledger.closing(), money("120,00"));

    const QStringList text = advances::ledgerText(p);
    // `contains` on a list compares whole lines, so the blanks count too: the label is
    // right-aligned in 26 columns and the amount in the 12 after it, 38 together.
    EXPECT_TRUE(text.contains(QStringLiteral("       Saldo devedor Total      120,00"))) << text.join(u'\n').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("            Saldo anterior       50,00")));

    // `banded` is kept in a variable because `report()` is used again below, and the report must
    // still exist for the second rendering.
    const auto banded = advancereports::ledgerReport(p);
    const QString pdf = pdfOf(banded->report(), QStringLiteral("advance_ledger.pdf"));
    // No movement here is of 150,00 or 120,00, so finding them on the page shows that the running
    // balances were printed.
    EXPECT_TRUE(pdf.contains(QStringLiteral("150,00"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("120,00")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total")));
    // A second rendering (printing from the preview) starts from the same opening balance.
    EXPECT_EQ(report::toText(banded->report().render()), report::toText(banded->report().render()));
}

TEST_F(Advances, LedgerEdgesOfEmptyCreditAndLongHistories)
{
    const QDate start(2026, 12, 1);
    {
        // Employee 7 has no movement yet, so both opening and closing are zero. A balance of zero
        // is labelled "devedor", like a debt.
        const advances::LedgerPrint p = ledgerPrint(7, start);
        EXPECT_EQ(p.ledger.opening, Currency());
        EXPECT_TRUE(p.ledger.rows.empty());
        const QStringList text = advances::ledgerText(p);
        EXPECT_TRUE(text.contains(QStringLiteral("       Saldo devedor Total        0,00")));
        EXPECT_TRUE(text.contains(QStringLiteral("            Saldo anterior        0,00")));
        const auto banded = advancereports::ledgerReport(p);
        EXPECT_TRUE(pdfOf(banded->report(), QStringLiteral("advance_ledger_empty.pdf")).contains(QStringLiteral("0,00")))
            << "printed also without rows";
    }
    move(7, start, "ABCDEFGHIJKLMNOPQRSTUVWXY", "10,00", advances::Kind::Debit); // 25 characters
    // Paying back 40 against a debit of 10 takes the balance below zero, to -30.
    move(7, start.addDays(1), "PAGOU", "40,00", advances::Kind::Credit);
    const advances::LedgerPrint p = ledgerPrint(7, start);
    ASSERT_EQ(p.ledger.rows.size(), 2u);
    // Of the 25 letters recorded the ledger gives back the first 20, up to T.
    EXPECT_EQ(p.ledger.rows[0].history, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    const QStringList text = advances::ledgerText(p);
    // The text's 38 columns leave 26 for the date and the history together:
    // 17 characters of history beside the short date.
    EXPECT_TRUE(text.contains(QStringLiteral("01/12/26 ABCDEFGHIJKLMNOPQ D     10,00"))) << text.join(u'\n').toStdString();
    // A negative balance changes the label to "credor" and still shows its minus sign.
    EXPECT_TRUE(text.contains(QStringLiteral("        Saldo credor Total      -30,00")));
    for (const QString& line : text)
        EXPECT_LE(line.size(), advances::kTextWidth) << line.toStdString();
    const QString pdf = pdfOf(advancereports::ledgerReport(p)->report(), QStringLiteral("advance_ledger_credit.pdf"));
    // The page has room for all 20 letters that the ledger holds, where the 38-column text shows
    // 17. U, the 21st letter, must not appear.
    EXPECT_TRUE(pdf.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRST")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTU")));
}

TEST_F(Advances, LedgerTextMatchesTheGoldenFile)
{
    // An opening of 50, then 150 and 120 as running balances. Dates, names and "today" are all
    // fixed, as the comparison with the golden file needs.
    const QDate start(2026, 12, 1);
    move(3, start.addDays(-3), "ANTES", "50,00", advances::Kind::Debit);
    move(3, start, "VALE DO DIA", "100,00", advances::Kind::Debit);
    move(3, start.addDays(5), "DEVOLVEU", "30,00", advances::Kind::Credit);
    const QByteArray text = advances::ledgerText(ledgerPrint(3, start)).join(u'\n').toUtf8();
    EXPECT_EQ(text, GOLDEN("advance_ledger.txt", text));
}

TEST_F(Advances, TheA4ReceiptShowsAmountCompanyReferenceAndEmployee)
{
    const auto r = advancereports::receiptReport({QStringLiteral("MERCADINHO SAO JUDAS"), QStringLiteral("CAMPINAS"),
                                                  QStringLiteral("SP"), QStringLiteral("ANA PAULA SOUZA"),
                                                  QDate(2026, 12, 12), QStringLiteral("ADIANTAMENTO"), money("150,00")});
    const QString pdf = pdfOf(*r, QStringLiteral("advance_receipt_a4.pdf"));
    // The blanks are removed from a copy, since QString::remove changes the string it is called on
    // and the checks below need the blanks.
    EXPECT_TRUE(QString(pdf).remove(u' ').contains(QStringLiteral("RECIBO"))) << "letter-spaced in the PDF";
    for (const char* expected : {"R$ 150,00", "Recebemos da", "MERCADINHO SAO JUDAS", "Referente a",
                                 "ADIANTAMENTO", "CAMPINAS-SP 12/12/26", "ANA PAULA SOUZA"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
}

TEST_F(Advances, AMovementRecordedWhilePrintingFailsStaysRecordedOnceAndTheReceiptIsShown)
{
    // Set up before the form is used, so that the receipt shown after the failed printing is found
    // in `viewed`.
    captureViewer();
    watcher.setAnswer(QStringLiteral("SIM"));
    TFormDebCreFunc form(context);
    auto* employee = form.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    ASSERT_NE(employee, nullptr);
    // The list's item data holds the employee's code, so the choice does not depend on the order
    // of the names.
    employee->setCurrentIndex(employee->findData(3));
    form.findChild<QLineEdit*>(QStringLiteral("EditHistorico"))->setText(QStringLiteral("VALE"));
    form.findChild<QLineEdit*>(QStringLiteral("EditValor"))->setText(QStringLiteral("150,00"));
    int attempts = 0;
    // Takes the place of the printer: it counts the call and then fails, so the form meets the
    // error after the movement has been recorded.
    form.setReceiptOutput([&attempts](const AdvanceReceiptJob&) {
        ++attempts;
        throw std::runtime_error("impressora desligada");
    });
    form.confirm();

    // One attempt and one row: the failure leads neither to a second printing nor to a second
    // record, and the movement is not taken back.
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES")), 1);
    EXPECT_EQ(advances::balance(main, 3), money("150,00"));
    const QString all = watcher.messages().join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("O movimento foi registrado, mas a impressão do recibo falhou."))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("impressora desligada")));
    // A message about wrongly filled fields would suggest that nothing was stored and invite the
    // user to confirm the same advance again.
    EXPECT_FALSE(all.contains(QStringLiteral("Erro no preenchimento")));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("                  R$- 150,00")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("ANA PAULA SOUZA")));
}

TEST_F(Advances, AnAmountThatIsNotAboveZeroIsRefusedAndNothingIsRecorded)
{
    TFormDebCreFunc form(context);
    auto* employee = form.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    employee->setCurrentIndex(employee->findData(3));
    for (const char* typed : {"0", "", ","}) {
        // Cleared on each round, so that the count of windows below belongs to this text alone:
        // one refusal for each.
        watcher.clear();
        form.findChild<QLineEdit*>(QStringLiteral("EditValor"))->setText(QString::fromUtf8(typed));
        form.confirm();
        EXPECT_EQ(watcher.windowsSeen(), 1) << typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES")), 0);
    // Without an employee chosen, "Confirme" does nothing.
    employee->setCurrentIndex(0);
    form.findChild<QLineEdit*>(QStringLiteral("EditValor"))->setText(QStringLiteral("10"));
    watcher.clear();
    form.confirm();
    EXPECT_EQ(watcher.windowsSeen(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES")), 0);
}

// Typed by keys, a minus, a third decimal or a letter stays in the field as
// typed and is refused on confirming, never dropped on the way in.
TEST_F(Advances, WhatIsTypedInTheAmountStaysAsTypedAndIsRefused)
{
    TFormDebCreFunc form(context);
    auto* employee = form.findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    employee->setCurrentIndex(employee->findData(3));
    auto* amount = form.findChild<QLineEdit*>(QStringLiteral("EditValor"));
    for (const char* typed : {"-5", "2,555", "12a"}) {
        watcher.clear();
        amount->clear();
        // Keys go through the field's own input handling, which setText would pass by. A field
        // that dropped the minus or the letter would show a different text on the next line.
        QTest::keyClicks(amount, QString::fromUtf8(typed));
        EXPECT_EQ(amount->text(), QString::fromUtf8(typed)) << typed;
        form.confirm();
        EXPECT_EQ(watcher.windowsSeen(), 1) << typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VALES")), 0);
}

} // namespace

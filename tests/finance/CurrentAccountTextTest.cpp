/*
 * Checks the plain-text output of the customer current account: the statement with its running
 * balance, the credit or debit voucher, and the reprint of a sale. Each test builds its data in
 * memory, calls one text builder and compares the resulting lines, so column positions and blanks
 * count as much as the figures. The voucher is tested from the bottom up: word wrap, then the
 * amount lines, then the whole slip. The voucher and reprint tests look for the computed amounts
 * in the lines before comparing the whole text with a golden file, so a wrong sum shows up apart
 * from a layout change.
 */
#include "finance/CurrentAccountText.h"

#include "support/Money.h"
#include "support/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace currentaccount;

namespace {

// Makes one account entry. A credit gets a settlement date and no due date, a debit the reverse,
// and the amount is given positive for both. The statement tests expect the first kind in the
// credit column and the second in the debit column, so filling both dates here would make an entry
// of neither kind.
receivables::AccountLine row(std::int64_t nfiscal, const char* nome, const char* valor, bool credit,
                             const char* forma = "")
{
    receivables::AccountLine l;
    l.nfiscal = nfiscal;
    l.emissao = QDate(2026, 11, 2);
    if (credit)
        l.baixa = QDate(2026, 11, 2);
    else
        l.vencimento = QDate(2026, 12, 2);
    l.nome = QString::fromUtf8(nome);
    l.valor = money(valor);
    l.forma = QString::fromUtf8(forma);
    return l;
}

// Joins the lines as UTF-8 and ends the last one with a newline too, the form in which the golden
// texts are compared.
QByteArray bytesOf(const QStringList& lines)
{
    return lines.join(u'\n').toUtf8() + '\n';
}

TEST(CurrentAccountStatement, NothingToShow)
{
    const Statement s = statement({});
    EXPECT_EQ(s.lines, (QStringList{kStatementHeading, QString(106, u'-'), QString(106, u'-')}));
    // money works both ways: it parses text into an amount and formats an amount as text with two
    // decimals.
    EXPECT_EQ(money(s.debits) + u'|' + money(s.credits) + u'|' + money(s.balance), QStringLiteral("0,00|0,00|0,00"));
    // Heading and rules belong to no entry, so each of the three lines maps to -1.
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(s.rowOfLine(line), -1) << line;
}

TEST(CurrentAccountStatement, LinesAndRunningBalance)
{
    // The balance is debits less credits, carried from row to row: 0 - 50,00 = -50,00, then +
    // 1.234,50 = 1.184,50, then + 30,00 = 1.214,50.
    const Statement s = statement({row(0, "PAGAMENTO DIVERSOS", "50", true, "DINHEIRO"),
                                   row(120042, "MARIA DAS DORES DA SILVA", "1234,5", false),
                                   row(120042, "MARIA", "30", false)});
    // Heading, rule, three entries and closing rule make six lines. The assertion stops the test
    // here if there are fewer, since the lines are indexed below.
    ASSERT_EQ(s.lines.size(), 6);
    // Fields of 10, 10, 10, 20, 12, 12, 12 and 10 columns, one blank apart.
    EXPECT_EQ(s.lines[2], QStringLiteral("           02/11/26              PAGAMENTO DIVERSOS           0,00        "
                                         "50,00       -50,00 DINHEIRO"));
    // The name is cut to its 20 columns. The last field is not padded, so without a payment form
    // the line ends in the blank that follows the balance.
    EXPECT_EQ(s.lines[3], QStringLiteral("120042     02/11/26   02/12/26   MARIA DAS DORES DA S     1.234,50         "
                                         "0,00     1.184,50 "));
    // The balance starts at column 80: the six fields before it take 10 + 10 + 10 + 20 + 12 + 12 =
    // 74 columns, plus six blanks.
    EXPECT_EQ(s.lines[4].mid(80, 12), QStringLiteral("    1.214,50"));
    EXPECT_EQ(s.debits, money("1264,50"));
    EXPECT_EQ(s.credits, money("50"));
    EXPECT_EQ(s.balance, money("1214,50"));
    EXPECT_EQ(s.rowOfLine(2), 0);
    EXPECT_EQ(s.rowOfLine(4), 2);
    EXPECT_EQ(s.rowOfLine(5), -1) << "the closing rule";
}

TEST(CurrentAccountStatement, AFirstCreditLeavesTheCustomerInCredit)
{
    const Statement s = statement({row(0, "PAGAMENTO DIVERSOS", "50,00", true)});
    EXPECT_EQ(s.balance, money("-50,00"));
    EXPECT_EQ(money(s.balance), QStringLiteral("-50,00"));
}

TEST(CurrentAccountVoucher, WordWrap)
{
    // Longer than any room on a 40-column voucher and without a blank, so the wrap has to cut
    // inside the word.
    const QString sixty = QString(60, u'X');
    const struct {
        const char* label;
        QString text;
        QStringList expected;
    } cases[] = {
        {"", QString(), {QString()}},
        {"ENDEREÇO: ", QStringLiteral("   "), {QStringLiteral("ENDEREÇO: ")}},
        {"DESCRIÇÃO: ", QStringLiteral("PAGAMENTO DIVERSOS"), {QStringLiteral("DESCRIÇÃO: PAGAMENTO DIVERSOS")}},
        // No blank: cut at the room the 11-character label leaves, 29.
        {"DESCRIÇÃO: ", sixty, {QStringLiteral("DESCRIÇÃO: ") + QString(29, u'X'), QString(11, u' ') + QString(29, u'X'),
                                QString(11, u' ') + QStringLiteral("XX")}},
        // Cut at the last blank within the room.
        {"CLIENTE: ", QStringLiteral("7 - MARIA APARECIDA DOS SANTOS DE OLIVEIRA"),
         {QStringLiteral("CLIENTE: 7 - MARIA APARECIDA DOS SANTOS"), QStringLiteral("         DE OLIVEIRA")}},
        // A label over 32 characters leaves the text the full width: longer lines.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456: ", QString(50, u'Y'),
         {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456: ") + QString(40, u'Y'),
          QString(35, u' ') + QString(10, u'Y')}},
        // The last blank within the room may follow the first word only.
        {"", QStringLiteral("A ") + QString(45, u'B'), {QStringLiteral("A"), QString(40, u'B'), QString(5, u'B')}},
    };
    // Continuation lines are indented by the label's length, and the blank at which a line is cut
    // is dropped. An empty text still yields one line holding the label alone.
    for (const auto& c : cases) {
        QStringList lines;
        // The label is decoded from UTF-8 first, so that Ç and Ã count as one column each; counted
        // in bytes, the room left for the text would come out too small.
        AdicionarTextoQuebrado(lines, QString::fromUtf8(c.label), kVoucherWidth, c.text);
        EXPECT_EQ(lines, c.expected) << c.label << " / " << c.text.toStdString();
    }
}

TEST(CurrentAccountVoucher, AmountLines)
{
    const struct {
        const char* label;
        const char* amount;
        QStringList expected;
    } cases[] = {
        {"SALDO ANTERIOR", "0", {QStringLiteral("SALDO ANTERIOR                   R$ 0,00")}},
        {"CRÉDITO", "50", {QStringLiteral("CRÉDITO                         R$ 50,00")}},
        {"SALDO ATUAL", "-50", {QStringLiteral("SALDO ATUAL                    R$ -50,00")}},
        {"DÉBITO", "1234567,8", {QStringLiteral("DÉBITO                   R$ 1.234.567,80")}},
        // Label and amount without a blank between them: two lines.
        {"SALDO ANTERIOR", "-123456789012345,67",
         {QStringLiteral("SALDO ANTERIOR"), QString(14, u' ') + QStringLiteral("R$ -123.456.789.012.345,67")}},
    };
    for (const auto& c : cases) {
        // The amount is set flush right in 40 columns. In the last case the label takes 14 and the
        // amount 26, which fills the line with no blank left between them, so the amount moves to
        // a line of its own.
        const QStringList lines = LinhaDeValor(QString::fromUtf8(c.label), money(c.amount));
        EXPECT_EQ(lines, c.expected) << c.label;
        // Whether one line or two come back, the last one carries the amount and has the full
        // width.
        EXPECT_EQ(lines.back().size(), kVoucherWidth) << c.label;
    }
}

// Sample voucher shared by the two tests below. Date, time and number are fixed so that the golden
// text stays the same from run to run. The company name has blanks at both ends and the customer
// address is longer than a 40-column line, which takes the slip through its less simple paths. The
// previous balance is left for the caller to set.
Voucher voucher(bool credit)
{
    Voucher v;
    v.credit = credit;
    v.number = 4711;
    v.now = QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5));
    v.caixa = 12;
    v.terminal = 2;
    v.companyName = QStringLiteral("  MERCADINHO E PADARIA SAO JUDAS TADEU LTDA  ");
    v.companyAddress = QStringLiteral("RUA DAS FLORES, 123");
    v.companyCity = QStringLiteral("CAMPINAS");
    v.companyState = QStringLiteral("SP");
    v.customerCode = 25;
    v.customerName = QStringLiteral("MARIA DAS DORES");
    v.customerAddress = QStringLiteral("AV BRASIL 1500 APTO 12 BLOCO B CONDOMINIO SOL");
    v.customerCity = QStringLiteral("CAMPINAS");
    v.customerState = QStringLiteral("SP");
    v.formCode = QStringLiteral("01");
    v.formName = QStringLiteral("DINHEIRO");
    v.amount = money("50,00");
    return v;
}

TEST(CurrentAccountVoucher, FirstCredit)
{
    // No previous balance is set, so the slip starts from 0,00 and a credit of 50,00 leaves
    // -50,00.
    Voucher v = voucher(true);
    v.description = QStringLiteral("PAGAMENTO DIVERSOS");
    const QStringList lines = MontarComprovante(v);
    EXPECT_TRUE(lines.contains(QStringLiteral("SALDO ANTERIOR                   R$ 0,00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CRÉDITO                         R$ 50,00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SALDO ATUAL                    R$ -50,00")));
    const QByteArray text = bytesOf(lines);
    EXPECT_EQ(text, GOLDEN("current_account_credit.txt", text));
}

TEST(CurrentAccountVoucher, DebitWithALongDescription)
{
    Voucher v = voucher(false);
    // A debit raises the balance: -50,00 + 80,00 = 30,00.
    v.previousBalance = money("-50,00");
    v.amount = money("80,00");
    // 60 characters: stored cut to 39, printed whole.
    v.description = QStringLiteral("CONSERTO DO FREEZER HORIZONTAL E TROCA DO TERMOSTATO DIGITAL");
    // Guards the sample itself: a shortened text would no longer show that the slip prints the
    // description beyond 39 characters.
    ASSERT_EQ(v.description.size(), 60);
    const QStringList lines = MontarComprovante(v);
    EXPECT_TRUE(lines.contains(QStringLiteral("SALDO ATUAL") + QString(21, u' ') + QStringLiteral("R$ 30,00")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("FORMA:"))) << "a debit names no payment form";
    const QByteArray text = bytesOf(lines);
    EXPECT_EQ(text, GOLDEN("current_account_debit.txt", text));
}

TEST(CurrentAccountReprint, FreightAndDiscount)
{
    Reprint r;
    r.companyName = QStringLiteral("MERCADINHO E PADARIA SAO JUDAS TADEU LTDA");
    r.companyAddress = QStringLiteral(" RUA DAS FLORES, 123 ");
    r.sale.nota = 120042;
    r.sale.terminal = 3;
    r.sale.customerName = QStringLiteral("MARIA DAS DORES");
    // The first total sums the rounded lines: 91,80 + 13,85 + 3,00 = 108,65. The surcharge is then
    // added and the discount taken off: 108,65 + 7,50 - 2,35 = 113,80.
    r.sale.acrescimo = money("7,50");
    r.sale.descontos = money("2,35");
    r.sale.items = {{QStringLiteral("4455"), QStringLiteral("CAMISETA POLO MASCULINA MANGA CURTA AZUL"), money("2"),
                     money("45,90")},
                    {QStringLiteral("000123"), QStringLiteral("QUEIJO MUSSARELA KG"), money("0,347"), money("39,90")},
                    {QStringLiteral("777"), QString(), money("1"), money("3,00")}};
    // The footer mixes a short line, one of blanks alone and one wider than 40 columns.
    r.footer = {QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QStringLiteral("   "),
                QStringLiteral("TROCAS EM ATE 30 DIAS MEDIANTE APRESENTACAO DESTE CUPOM")};
    const QStringList lines = reprintText(r);
    // 0,347 × 39,90 = 13,8453, printed and summed as 13,85.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total") + QString(28, u' ') + QStringLiteral("108,65")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total") + QString(28, u' ') + QStringLiteral("113,80")));
    const QByteArray text = bytesOf(lines);
    EXPECT_EQ(text, GOLDEN("current_account_reprint.txt", text));
}

} // namespace

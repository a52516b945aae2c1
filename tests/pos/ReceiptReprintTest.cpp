/*
 * Checks that a receipt can be printed again from what a sale stored, and that the reprint window
 * finds and shows the right sale. Sales are built in memory, stored through writeConcludedSale and
 * read back by buildReceiptReprint, whose lines are compared with a golden file or with short
 * expected bodies. The fixture supplies company, settings, forms, products and a kit, and collects
 * message texts in messages and viewer output in viewed. The window tests rely on both lists, so
 * they clear them or count on their order.
 */
#include "pos/ReceiptReprint.h"

#include "kit/UnitBiblioteca.h"
#include "kit/UnitVisao.h"
#include "platform/text/SettingsFile.h"
#include "pos/SaleWriter.h"
#include "pos/UnitRECUPOM.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <tuple>

using namespace testing_support;
using namespace pos;

namespace {

// Register 5, generator value 42, terminal 3, seller 2 (CARLOS), customer 27.
ConcludedSale baseSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerName = QStringLiteral("JOSE DA SILVA");
    s.customerRow = joseDaSilva();
    return s;
}

// Items (one sold below its list price, one weighed), a kit, a return line,
// surcharge 5,00, discount 2,00 and two payments.
ConcludedSale goldenSale()
{
    // The codes choose the kind of line: "/K1" sells the kit K1, and "DEV#" marks a returned
    // product, which carries a negative price.
    ConcludedSale s = baseSale();
    s.lines = {saleItem(1, "4455", "CAMISETA POLO", "1", "90,00", "100,00"),
               saleItem(2, "000123", "QUEIJO MUSSARELA KG", "0,350", "39,90", "39,90"),
               saleItem(3, "/K1", "KIT CHURRASCO", "2", "30,00", "0"),
               saleItem(4, "DEV#000045", "CHINELO PRAIA 38", "1", "-10,00", "0")};
    // Sum of the lines: 90,00 + 0,350 x 39,90 = 13,97 (from 13,965) + 2 x 30,00 - 10,00 = 153,97.
    // With 5,00 added and 2,00 taken off, 156,97 is due, which the payments of 100,00 and 56,97
    // make exactly.
    s.amount = money("153,97");
    s.surcharge = money("5,00");
    s.discount = money("2,00");
    s.payments[0] = salePayment("01S - DINHEIRO", "100,00", "100,00");
    s.payments[1] = salePayment("02S - CARTAO DEBITO", "56,97", "56,97");
    s.totalReceived = money("156,97");
    return s;
}

// Works on its own copy and returns it. Only the first payment is replaced, so the sale passed in
// should have no others; calling it again on the result simply changes the form and the amount.
ConcludedSale paidInFull(ConcludedSale s, const char* payment)
{
    const Currency due = s.amount + s.surcharge - s.discount;
    s.payments[0] = SalePayment{QString::fromUtf8(payment), due, due};
    s.totalReceived = due;
    return s;
}

// Every line, the last one too, ends in a newline, which makes trailing empty lines count in the
// comparison with the golden file.
QByteArray bytesOf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

// Lines as one text, so a failure shows them readably.
std::string joined(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

QString rule(char c)
{
    return QString(39, QLatin1Char(c));
}

// Label padded to 21, five spaces and the amount right-aligned in 12 give 38 characters, the same
// width at which the item lines end, so the totals column lines up.
QString amountLine(const char* label, const char* amount)
{
    return PadRight(QString::fromUtf8(label), 21) + QString(5, u' ') + QString::fromUtf8(amount).rightJustified(12);
}

// The lines between the column titles' rule and the rule under the payments:
// items, total, surcharge, discount and payments.
QStringList body(const QStringList& lines)
{
    // The column titles are the anchor, because rules alone could also match elsewhere on the
    // receipt.
    const qsizetype titles = lines.indexOf(QStringLiteral("       Qtdes      Valor      Total"));
    // A missing anchor is passed on as -1 by hand: indexOf given -1 as its start would search from
    // the last line instead of failing.
    const qsizetype itemsEnd = titles < 0 ? -1 : lines.indexOf(rule('-'), titles);
    const qsizetype end = itemsEnd < 0 ? -1 : lines.indexOf(rule('-'), itemsEnd + 1);
    if (end < 0)
        return {QStringLiteral("<no body>")};
    QStringList out = lines.mid(titles + 2, end - titles - 2);
    out.removeAt(itemsEnd - titles - 2);
    return out;
}

class ReceiptReprint : public StoreTest {
protected:
    ReceiptReprint()
    {
        session.user = QStringLiteral("MARIA");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        session.company.endereco = QStringLiteral("AV BRASIL 1500 ");
        session.company.cidade = QStringLiteral("BALNEARIO CAMBORIU");
        session.company.estado = QStringLiteral("SC");
        session.company.cnpj = QStringLiteral("12.345.678/0001-90");
        // The connection must be open before the rows below are written.
        main.connect();
        cupom({});
        // Includes an empty line, one with spaces on both sides and accented letters, so the
        // golden text covers how each of them is printed.
        writeSetting(QStringLiteral("Comanda.INI"),
                     {QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QString(), QStringLiteral("   VOLTE SEMPRE   "),
                      QStringLiteral("Trocas em até 30 dias")});

        // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
        paymentForm({.id = 2, .code = 2, .name = QStringLiteral("CARTAO DEBITO"), .settles = true});
        paymentForm({.id = 3, .code = 3, .name = QStringLiteral("CREDIARIO"), .settles = false});
        paymentForm({.id = 5, .code = 5, .name = QStringLiteral("PIX"), .settles = true});
        // ID and CODIGO differ here, so a lookup of seller 2 by the wrong column would find
        // nothing.
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 2, 'CARLOS')"));
        customer({.id = 2, .code = 27, .name = QStringLiteral("JOSE DA SILVA")});
        product("4455", "CAMISETA POLO", "100,00");
        product("4460", "MEIA SOQUETE", "5,00");
        product("000123", "QUEIJO MUSSARELA KG", "39,90");
        product("000045", "CHINELO PRAIA 38", "10,00");
        product("46", "SANDALIA COURO 40", "35,00");
        product("A", "CARVAO 5KG", "20,00");
        product("B", "SAL GROSSO", "4,00");
        // One kit holds one A and two B. Selling it twice therefore concerns two kinds of product,
        // while the receipt has to show the kit.
        main.execute(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (1, 'K1', 'KIT CHURRASCO', 30)"));
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', 'A', 1)"));
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', 'B', 2)"));

        captureViewer();
        // Notes the text and then presses the first button, as the message would otherwise stay
        // open and hold up the test.
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* w) {
            messages << w->findChild<QLabel*>(QStringLiteral("messageArea"))->text();
            w->findChild<QPushButton*>(QStringLiteral("firstButton"))->click();
        });
    }

    // Hides the base class function of the same name, hence the qualified call inside.
    void product(const char* code, const char* name, const char* price)
    {
        // Counts on through the whole test run, so IDs differ from test to test; rows should be
        // looked up by code.
        static int id = 0;
        StoreTest::product({.id = ++id,
                            .code = QString::fromUtf8(code),
                            .name = QString::fromUtf8(name),
                            .price = money(price),
                            .cost = money("1")});
    }

    void writeSetting(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(writeSettingsFile(QDir(apppaths::settingsFolder()).filePath(name), lines));
    }

    // Cupom.INI as the set-up writes it, with the customer line on.
    void cupom(const QMap<int, QString>& changes)
    {
        // The keys in changes are positions in this list counted from 0 and must stay below 19,
        // its length. Calling it again rewrites the whole file, so earlier changes do not add up.
        QStringList lines = {"S", "S", "M", "V", "N", "15", "N", "S", "1", "Visualizar",
                             "7", "EDIT6", "Nao", "S", "LPT1", "2", "1", "6", "S"};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            lines[it.key()] = it.value();
        writeSetting(QStringLiteral("Cupom.INI"), lines);
    }

    // Stores the sale and returns the ID of its FATURA row. The lookup needs number, register and
    // terminal together, because the same number can occur at another register or terminal.
    std::int64_t write(const ConcludedSale& sale)
    {
        writeConcludedSale(main, sale);
        const auto row = main.queryFirst(
            QStringLiteral("SELECT ID FROM FATURA WHERE NOTA = :N AND CAIXA = :C AND TERMINAL = :T"),
            {{QStringLiteral("N"), sale.nota}, {QStringLiteral("C"), sale.openCash}, {QStringLiteral("T"), sale.terminal}});
        EXPECT_TRUE(row.has_value());
        // 0 stands for not found; the expectation above has then already failed.
        return row ? row->at(0).toLongLong() : 0;
    }

    // Grows through the whole test and is not cleared by the handler, so the second message is at
    // index 1.
    QStringList messages;
};

// The text

TEST_F(ReceiptReprint, PrintsWhatTheSaleStoredAlsoAfterPricesNamesAndOperatorChanged)
{
    // The text is taken before and after the changes below, and both must equal one golden file
    // and each other.
    const std::int64_t id = write(goldenSale());
    const QByteArray before = bytesOf(buildReceiptReprint(main, session, id));
    EXPECT_EQ(before, GOLDEN("reprint-sale.txt", before));

    // Today's prices, list prices, promotions, kit, customer row, seller and
    // operator are none of the reprint's business.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET VALOR = VALOR * 2, VALOR1 = VALOR * 3, VALOR2 = VALOR * 4, "
                                "VLRPROM = 1, QUANTPROM = 1, ATIVAPROM = 'S', CUSTO = 99"));
    main.execute(QStringLiteral("UPDATE KITMASTER SET VALOT = 45, NOME = 'KIT PICANHA'"));
    main.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'JOSE DA SILVA SAURO' WHERE CODIGO = 27"));
    main.execute(QStringLiteral("UPDATE VENDEDOR SET NOME = 'RITA' WHERE CODIGO = 2"));
    // The receipt must keep the operator stored with the sale, not the one signed in at the time
    // of the reprint.
    session.user = QStringLiteral("PEDRO");
    const QByteArray after = bytesOf(buildReceiptReprint(main, session, id));
    EXPECT_EQ(after, GOLDEN("reprint-sale.txt", after));
    // Compared as std::string, which a failure prints as readable text.
    EXPECT_EQ(after.toStdString(), before.toStdString());
}

TEST_F(ReceiptReprint, PaymentOfAFormThatNoLongerExistsPrintsOutros)
{
    ConcludedSale sale = baseSale();
    sale.lines = {saleItem(1, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    sale.amount = money("35,00");
    sale.payments[0] = salePayment("05S - PIX", "20,00", "20,00");
    sale.payments[1] = salePayment("01S - DINHEIRO", "15,00", "15,00");
    const std::int64_t id = write(sale);
    // Deleted after the sale was stored, so the payment row still carries code 5 with no form left
    // to name it. The amount is still printed, under "Outros", in its original place before the
    // cash.
    main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD = 5"));

    const QStringList expected = {QStringLiteral("SANDALIA COURO 40"),
                                  QStringLiteral("         1,000x    35,00=        35,00"),
                                  amountLine("Total", "35,00"), amountLine("Outros", "20,00"),
                                  amountLine("DINHEIRO", "15,00")};
    EXPECT_EQ(joined(body(buildReceiptReprint(main, session, id))), joined(expected));
}

TEST_F(ReceiptReprint, ReadsOnlyTheRowsOfTheSalesOwnRegisterAndTerminal)
{
    // 05 + 10042 and 51 + 0042 are both 510042; so is register 5 on terminal 4.
    ConcludedSale ours = baseSale();
    // The number is the register followed by the counter filled up to at least four digits: 5 with
    // 10042 and 51 with 0042 read the same once the leading zero is gone.
    ours.tipbaixa = 10042;
    ours.nota = saleNumber(5, 10042).value();
    ours.lines = {saleItem(1, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    ours.amount = money("35,00");
    ours = paidInFull(ours, "01S - DINHEIRO");

    // Copied from ours, so it keeps the same number; register, counter, item and payment differ,
    // and a row read from the wrong sale would show up in the text.
    ConcludedSale otherRegister = ours;
    otherRegister.openCash = 51;
    otherRegister.tipbaixa = 42;
    otherRegister.lines = {saleItem(1, "4460", "MEIA SOQUETE", "2", "5,00", "5,00")};
    otherRegister.amount = money("10,00");
    otherRegister = paidInFull(otherRegister, "05S - PIX");
    ConcludedSale otherTerminal = otherRegister;
    otherTerminal.openCash = 5;
    otherTerminal.tipbaixa = 10042;
    otherTerminal.terminal = 4;
    otherTerminal = paidInFull(otherTerminal, "02S - CARTAO DEBITO");
    ASSERT_EQ(otherRegister.nota, ours.nota);

    // One foreign sale is stored before ours and one after it, so taking simply the first or the
    // last rows with this number would fail.
    write(otherRegister);
    const std::int64_t id = write(ours);
    write(otherTerminal);

    const QStringList reprint = buildReceiptReprint(main, session, id);
    EXPECT_EQ(joined(body(reprint)), joined({QStringLiteral("SANDALIA COURO 40"),
                                             QStringLiteral("         1,000x    35,00=        35,00"),
                                             amountLine("Total", "35,00"), amountLine("DINHEIRO", "35,00")}));
    EXPECT_TRUE(reprint.contains(QStringLiteral("Term:3 510042")));
}

TEST_F(ReceiptReprint, SaleWithoutStockRowsPrintsItsHeaderATotalOfZeroAndItsPayments)
{
    // No lines are set, so nothing reaches the stock table from which the items and the printed
    // total come.
    ConcludedSale sale = baseSale();
    sale.amount = money("20,00");
    sale.payments[0] = salePayment("05S - PIX", "20,00", "20,00");
    const std::int64_t id = write(sale);
    // Makes sure the case is really the one meant: with a stock row present, the total of zero
    // would prove nothing.
    ASSERT_FALSE(main.queryFirst(QStringLiteral("SELECT ID FROM ESTFIC")).has_value());
    cupom({{cupomini::CustomerData, QStringLiteral("N")}});

    const QStringList reprint = buildReceiptReprint(main, session, id);
    // The address is stored with a trailing space, which must be gone here. 50042 is register 5
    // followed by 0042.
    const QStringList header = {QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("AV BRASIL 1500"),
                                QStringLiteral("BALNEARIO CAMBORIU  -  SC"), QStringLiteral("CNPJ 12.345.678/0001-90"),
                                QStringLiteral("JOSE DA SILVA"), QStringLiteral("Term:3 50042"),
                                QStringLiteral("15/03/24"), rule('='), QStringLiteral("Descricao"),
                                QStringLiteral("       Qtdes      Valor      Total"), rule('=')};
    EXPECT_EQ(joined(reprint.mid(0, header.size())), joined(header));
    // The total is 0,00 although the sale's amount was 20,00: it is added up from the item rows,
    // while the payments are read from their own rows.
    EXPECT_EQ(joined(body(reprint)), joined({amountLine("Total", "0,00"), amountLine("PIX", "20,00")}));
    // Line 7 off: no customer line at the foot, which ends in eight empty lines.
    EXPECT_FALSE(reprint.contains(QStringLiteral("Cliente:JOSE DA SILVA")));
    EXPECT_EQ(joined(reprint.mid(reprint.size() - 9)), joined(QStringList{rule('-')} + QStringList(8, QString())));
}

// The form

TEST_F(ReceiptReprint, ListsTheFiftyNewestAndFindsByDateAndValue)
{
    // The remainders fix the counts expected below. Dates run over 1, 2 and 3 March, and i % 3 = 1
    // holds for 1, 4 ... 52, so 18 sales fall on the 2nd. Values run from 0 to 4, and i % 5 = 4
    // holds for 4, 9 ... 49, so 10 sales are worth 4,00.
    for (int i = 1; i <= 52; ++i)
        main.execute(QStringLiteral("INSERT INTO FATURA (NOTA, DATA, VALOR, CAIXA, TERMINAL) VALUES (:N, :D, :V, 1, 1)"),
                     {{QStringLiteral("N"), i},
                      {QStringLiteral("D"), QDate(2024, 3, 1 + i % 3)},
                      {QStringLiteral("V"), Currency::fromUnits(i % 5)}});
    TFormReCupom form(main, session);
    ASSERT_EQ(form.sales().size(), 50u);
    EXPECT_EQ(form.sales().front().nota, 52);
    EXPECT_EQ(form.sales().back().nota, 3);
    // The list is newest first, yet the window opens on its last row, the oldest sale listed.
    EXPECT_EQ(form.currentRow(), 49);
    // The customer's name reads from the left, the numbers and amounts line up on the right.
    const QAbstractItemModel* grid = form.findChild<QTableView*>()->model();
    // Masked to the horizontal part, since the role also carries the vertical alignment.
    for (int column = 0; column < grid->columnCount(); ++column)
        EXPECT_EQ(grid->index(0, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  column == 4 ? Qt::AlignLeft : Qt::AlignRight)
            << grid->headerData(column, Qt::Horizontal).toString().toStdString();

    // Switches from the newest fifty to the full list, which brings in sales 1 and 2.
    child<QRadioButton>(form, "RadioButton2")->click();
    EXPECT_EQ(form.sales().size(), 52u);

    auto* date = child<QLineEdit>(form, "MaskEdit1");
    // 31 February has the right shape but is no date. The message repeats it as typed, and the
    // list stays as it was.
    date->setText(QStringLiteral("31/02/24"));
    child<QPushButton>(form, "BitBtn3")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Data inválida: 31/02/24")});
    EXPECT_EQ(form.sales().size(), 52u);
    date->setText(QStringLiteral("02/03/24"));
    child<QPushButton>(form, "BitBtn3")->click();
    ASSERT_EQ(form.sales().size(), 18u);
    for (const auto& s : form.sales())
        EXPECT_EQ(s.data, QDate(2024, 3, 2));
    // A whole date typed over the one shown gives that date, four-digit year too.
    date->selectAll();
    // Typed without slashes over the selected text; the field puts them in and does not cut the
    // year to two digits.
    QTest::keyClicks(date, QStringLiteral("02032024"));
    EXPECT_EQ(date->text(), QStringLiteral("02/03/2024"));
    child<QPushButton>(form, "BitBtn3")->click();
    EXPECT_EQ(form.sales().size(), 18u);

    auto* value = child<QLineEdit>(form, "Edit1");
    value->setText(QStringLiteral("4' OR 1=1"));
    child<QPushButton>(form, "BitBtn4")->click();
    // The second message of the test. value() gives an empty text when there is none, so a missing
    // message fails the comparison instead of crashing.
    EXPECT_EQ(messages.value(1), QStringLiteral("Valor inválido: 4' OR 1=1"));
    value->setText(QStringLiteral("4,00"));
    child<QPushButton>(form, "BitBtn4")->click();
    // Ten sales, not four: the search by value starts from all sales and is not narrowed by the
    // date still standing in the other field.
    ASSERT_EQ(form.sales().size(), 10u);
    for (const auto& s : form.sales())
        EXPECT_EQ(s.valor, money("4,00"));
}

// One way of asking for the reprint; the name goes into the trace, so a failure tells which way it
// was.
struct Trigger {
    const char* name;
    std::function<void(TFormReCupom&)> fire;
};

TEST_F(ReceiptReprint, EnterDoubleClickAndTheButtonShowTheChosenSalesReprintInTheViewer)
{
    // Stored first, so it is the older of the two sales and ends up in the last row, where the
    // window opens.
    write(goldenSale());
    ConcludedSale second = baseSale();
    second.tipbaixa = 43;
    second.nota = saleNumber(5, 43).value();
    second.lines = {saleItem(1, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    second.amount = money("35,00");
    write(paidInFull(second, "01S - DINHEIRO"));
    // Line 9 says nothing is printed; the reprint still goes to the viewer.
    cupom({{cupomini::Destination, QStringLiteral("Nao Imprimir")}});

    const Trigger triggers[] = {
        {"Enter",
         [](TFormReCupom& form) {
             auto* grid = child<QTableView>(form, "DBGrid1");
             grid->setFocus();
             QTest::keyClick(grid, Qt::Key_Return);
         }},
        {"double-click",
         [](TFormReCupom& form) {
             auto* grid = child<QTableView>(form, "DBGrid1");
             // The cell is taken from the current row, so the clicks land on the sale already
             // chosen. Mouse events go to the viewport, whose coordinates visualRect uses.
             const QRect cell = grid->visualRect(grid->model()->index(form.currentRow(), 4));
             // A widget's double-click event follows the press of the first click.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         }},
        {"V-Reimprimir", [](TFormReCupom& form) { child<QPushButton>(form, "BitBtn1")->click(); }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        // Cleared along with a fresh window for each trigger, so one that does nothing cannot pass
        // on the output of the one before.
        viewed.clear();
        TFormReCupom form(main, session);
        form.show();
        ASSERT_EQ(form.sales().size(), 2u);
        EXPECT_EQ(form.currentRow(), 1); // the oldest listed: the golden sale
        t.fire(form);
        // Exactly one receipt per trigger: the click that comes before the double-click must not
        // show one of its own.
        ASSERT_EQ(viewed.size(), 1);
        const QByteArray text = bytesOf(viewed[0]);
        EXPECT_EQ(text, GOLDEN("reprint-sale.txt", text));
    }
    // Checked after the loop, so it covers the three triggers together: none of them may bring up
    // a message.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace

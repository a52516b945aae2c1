/*
 * Checks the delivery tickets at two levels: single item lines as plain strings of fixed width,
 * and whole printouts of an order stored in the test database. The fixture seeds that order in its
 * constructor. Each test on it then writes the printing settings with writeCupom, prints, and
 * reads back the outcome, the captured viewer text or the port file, and the status of the order.
 * The settings choose the destination, so they have to be written before the print call.
 */
#include "orders/DeliveryTicketText.h"
#include "orders/DeliveryTickets.h"

#include "store/CupomIni.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testing_support;
using namespace deliveryticket;

namespace {

// Both tickets are printed with this moment as their clock, because the golden files are compared
// byte for byte and the real time would differ at each run.
const QDateTime kPrinted(QDate(2026, 5, 8), QTime(19, 42, 7));

TEST(DeliveryTicketLines, QuantityLineIsThirtyColumns)
{
    // The gap between code and quantity takes up the difference: "Codigo: 123456" is 14 columns
    // and "Qtd: 2" is 6, so 10 spaces make 30. The quantity is rounded to three decimals, 1,2346
    // giving 1,235. A code too long is cut rather than the quantity: of 16 characters 14 stay,
    // then one space and "Qtd: 12".
    const struct {
        const char* code;
        const char* quantity;
        const char* line;
    } cases[] = {
        {"123456", "2", "Codigo: 123456          Qtd: 2"},
        {"123456", "1,5", "Codigo: 123456        Qtd: 1,5"},
        {"78", "0,125", "Codigo: 78          Qtd: 0,125"},
        {"78", "1,2346", "Codigo: 78          Qtd: 1,235"},
        {"1234567890123456", "12", "Codigo: 12345678901234 Qtd: 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const QString line = quantityLine(QString::fromLatin1(c.code), money(c.quantity));
        EXPECT_EQ(line, QString::fromLatin1(c.line));
        EXPECT_EQ(line.size(), 30);
    }
}

TEST(DeliveryTicketLines, ValueLineIsThirtySixColumns)
{
    // Quantity, price and total end at columns 21, 28 and 36. In the last case the price 1250,00
    // is printed without its thousands point and fills its seven columns, so it stands right
    // against the quantity 3.
    const struct {
        const char* code;
        const char* quantity;
        const char* price;
        const char* line;
    } cases[] = {
        // A six-digit code, the quantity 2 and a price below 100 leave 18 characters for the code.
        {"123456", "2", "12,50", "123456              2  12,50   25,00"},
        {"123456", "0,5", "42,00", "123456            0,5  42,00   21,00"},
        // The line total is rounded to cents: 0,333 × 1,00 = 0,33.
        {"000020", "0,333", "1,00", "000020          0,333   1,00    0,33"},
        {"000010", "3", "1.250,00", "000010              31250,00 3750,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString line = valueLine(QString::fromLatin1(c.code), money(c.quantity), money(c.price));
        EXPECT_EQ(line, QString::fromLatin1(c.line));
        EXPECT_EQ(line.size(), 36);
    }
}

// An order as the delivery window holds it: two products, one fractional,
// one with an observation, one code that is not registered.
class DeliveryTickets : public StoreTest {
protected:
    DeliveryTickets()
    {
        useNoPrintSystem();
        captureViewer();
        // A plain file in the test directory plays the printer port, so that portBytes can read
        // back what was sent.
        port = dir.file(QStringLiteral("porta-lpt"));
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("PIZZA GRANDE CALABRESA"),
                 .price = money("42,00")});
        product({.id = 2, .code = QStringLiteral("000020"), .name = QStringLiteral("REFRIGERANTE 2L"),
                 .price = money("9,50")});
        main.execute(QStringLiteral(
            "INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, FAX, REF) VALUES "
            "(1, 33221100, 'MARIA DAS DORES', 'RUA DAS FLORES 120', 'CENTRO', 'CAMPINAS', 'SP', '19 99999-1234', "
            "'PORTAO AZUL')"));
        main.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (1, 'JOAO MOTOBOY')"));
        main.execute(QStringLiteral("INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (0, 'CENTRO', 5)"));
        // The courier and the district are linked through the ids their rows really got, read with
        // MAX(ID), and the order's own id is read back the same way. Nothing here relies on the ID
        // written in the INSERT.
        main.execute(QStringLiteral("INSERT INTO DELIVERE (ID, CODIGO, FONE, MOTOBOY, ENTREGA) VALUES "
                                    "(0, 33221100, '33221100', (SELECT MAX(ID) FROM DELICAD), "
                                    "(SELECT MAX(ID) FROM ENTREGA))"));
        order = main.queryFirst(QStringLiteral("SELECT MAX(ID) FROM DELIVERE"))->at(0).toLongLong();
        item("000010", "SEM CEBOLA", "1", "42,00");
        item("000020", "", "1,5", "9,50");
        item("999999", "", "2", "3,00");
    }

    // PEDIDO holds the order id as text, so the number is bound as a string. The constructor has
    // to set order before the first call.
    void item(const char* code, const char* obs, const char* quant, const char* valor)
    {
        main.execute(
            QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO, OBS, QUANT, VALOR) VALUES (0, :P, :C, :O, :Q, :V)"),
            {{QStringLiteral("P"), QString::number(order)},
             {QStringLiteral("C"), QString::fromLatin1(code)},
             {QStringLiteral("O"), QString::fromLatin1(obs)},
             {QStringLiteral("Q"), money(quant)},
             {QStringLiteral("V"), money(valor)}});
    }

    // Has no WHERE because the fixture stores a single order; a second one would make the row read
    // here uncertain.
    QString status()
    {
        return main.queryFirst(QStringLiteral("SELECT STATUS FROM DELIVERE"))->at(0).toString();
    }

    // The marker text keeps a port file that cannot be opened apart from one that is merely empty.
    QByteArray portBytes() const
    {
        QFile f(port);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }

    // Picks the ticket by a flag so that the tables of cases can run both on the same order.
    delivery::TicketOutcome print(bool production)
    {
        const auto clock = [] { return kPrinted; };
        return production ? delivery::printProductionTicket(order, context, nullptr, clock)
                          : delivery::printDeliveryNote(order, context, nullptr, clock);
    }

    QString port;
    std::int64_t order = 0;
};

TEST_F(DeliveryTickets, InTheViewerMatchTheGoldenFilesAndMoveTheStatus)
{
    writeCupom({{cupomini::Destination, cupomini::Viewer}, {cupomini::PaperAdvance, QStringLiteral("2")}});
    const struct {
        bool production;
        const char* golden;
        // The status texts are compared exactly as stored. Both cases use the same order, so the
        // second also shows that a status set by the first ticket is replaced.
        const char* status;
    } cases[] = {{true, "delivery_production.txt", "PRUDUCAO"}, {false, "delivery_note.txt", "SAIU P/ENTREGA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        // The captured printouts pile up between cases; without this the check for exactly one
        // would fail on the second.
        viewed.clear();
        const delivery::TicketOutcome outcome = print(c.production);
        EXPECT_TRUE(outcome.printed);
        EXPECT_TRUE(outcome.statusSet);
        ASSERT_EQ(viewed.size(), 1);
        // The viewer hands over separate lines. They are joined, with a closing line break, into
        // the form of a text file to compare with the golden one.
        const QByteArray text = viewed.front().join(u'\n').toUtf8() + '\n';
        EXPECT_EQ(text, goldenFile(__FILE__, QString::fromLatin1(c.golden), text));
        EXPECT_EQ(status(), QString::fromLatin1(c.status));
    }
}

TEST_F(DeliveryTickets, OnAPortEndWithTheDrawerKick)
{
    writeCupom({{cupomini::PrintMode, QStringLiteral("1")},
                {cupomini::Destination, cupomini::PortOutput},
                {cupomini::Port, port},
                {cupomini::PaperAdvance, QStringLiteral("0")}});
    const struct {
        bool production;
        const char* golden;
    } cases[] = {{true, "delivery_production_port.bin"}, {false, "delivery_note_port.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        QFile fresh(port); // an empty port, as a device is
        // Opening for writing only creates the file or empties it, so the bytes of the first
        // ticket are not read again with the second.
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
        fresh.close();
        EXPECT_TRUE(print(c.production).printed);
        const QByteArray bytes = portBytes();
        // The job has to close with the drawer kick, and the last two of these five bytes are a
        // carriage return and a line feed.
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("1B768C0D0A")));
        // No control byte on this path: the ticket's first line comes first.
        EXPECT_FALSE(bytes.startsWith('\x0F'));
        EXPECT_EQ(bytes, goldenFile(__FILE__, QString::fromLatin1(c.golden), bytes));
        EXPECT_TRUE(viewed.isEmpty());
    }
}

TEST_F(DeliveryTickets, AFailedPrintoutIsToldShownAndStillMovesTheStatus)
{
    // The folder sem-pasta is never created, so the port cannot be opened and the print fails.
    writeCupom({{cupomini::Destination, cupomini::PortOutput},
                {cupomini::Port, dir.file(QStringLiteral("sem-pasta/porta"))}});
    const delivery::TicketOutcome outcome = print(false);
    EXPECT_FALSE(outcome.printed);
    // The status follows the command, not the paper: the order moves on although nothing came out
    // of the port.
    EXPECT_TRUE(outcome.statusSet);
    EXPECT_EQ(status(), QStringLiteral("SAIU P/ENTREGA"));
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Impressora nao localizada")));
    // The ticket that could not be printed is shown in the viewer instead, starting with its title
    // line, so its text is not lost.
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed.front().front(), QStringLiteral("          NOTA DE ENTREGA "));
}

TEST_F(DeliveryTickets, NoOutputPrintsNothingAndMovesTheStatus)
{
    writeCupom({{cupomini::Destination, cupomini::NoOutput}});
    const delivery::TicketOutcome outcome = print(true);
    EXPECT_TRUE(outcome.statusSet);
    EXPECT_EQ(status(), QStringLiteral("PRUDUCAO"));
    EXPECT_TRUE(viewed.isEmpty());
    // Having no output chosen is a setting and not a failure, so no message may appear either.
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

} // namespace

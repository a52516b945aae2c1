/*
 * Writes credit sales with writeCreditSale() into a test database and reads the tables back to
 * check what each sale leaves there. The fixture fills the database, sale() builds a complete sale
 * and plan() its instalments; a test alters what it needs, writes the sale and then queries
 * RECARQ, FATURA, ESTFIC, DESPLOJA and CLIENTES. The customer row, the instalment rows and the
 * service orders go into the CreditSale before the call, because the tests hand them over
 * ready-made. Two tests make the write fail and check that the sale's tables stay empty.
 */
#include "pos/CreditSaleWriter.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace pos;
using namespace testing_support;

namespace {

// Fixed instead of taken from the clock, because the expected due dates and the FATURA time text
// are written out from it.
const QDate kSaleDate(2026, 3, 10);

// Quantity and price are text with a decimal comma, turned into Currency by money(). An empty name
// becomes "PRODUTO n"; the kit test passes a long name of its own because that name ends up in the
// stock history.
PedidoLine line(int linha, const QString& code, const char* quantity, const char* price, const QString& name = {})
{
    PedidoLine l;
    l.ID = linha;
    l.Linha = linha;
    l.Codigo = code;
    l.Nome = name.isEmpty() ? QStringLiteral("PRODUTO %1").arg(linha) : name;
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// A new installation's main database (payment form 1 DINHEIRO and customer 1
// CONSUMIDOR come with it) with more payment forms, a customer, a seller's
// products and a kit, register 5 on terminal 1.
class CreditSaleWriting : public StoreTest {
protected:
    CreditSaleWriting()
    {
        // The settles flag decides how a receivable is stored: one of form 04 keeps BAIXA null
        // until it is paid, one of form 05 gets the sale date in BAIXA at once.
        paymentForm({.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
        paymentForm({.id = 5, .code = 5, .name = QStringLiteral("CARTAO"), .settles = true});
        // ID 2 and code 7 differ, so a row stored under the ID instead of the code fails the
        // checks. The name has 37 characters, more than the 30 that FATURA keeps, which makes the
        // cut visible.
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES FIGUEIREDO E SILVA"), .points = 10});
        // One point for each 10,00 of the sub-total: a sale of 90,00 adds 9 points to the
        // customer's 10.
        db.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        product(1, "000123", "50,00", "31,25");
        product(2, "000200", "4,00", "2,10");
        product(3, "000300", "6,00", "3,00");
        product(4, "000045", "10,00", "7,00");
        // Kit K1 takes 3 of product 000200 and 1 of product 000300 for each kit sold, so a line
        // with 2 kits moves 6 and 2 pieces.
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', '000200', 3)"));
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', '000300', 1)"));
        // GEN_ID raises the generator before returning it, so the first sale written gets number
        // 42.
        db.execute(QStringLiteral("SET GENERATOR TIPBAIXA TO 41"));
    }

    // This overload hides the one of StoreTest, so the call inside needs the qualified name;
    // unqualified, it would find only this one.
    void product(int id, const char* code, const char* valor, const char* custo)
    {
        StoreTest::product({.id = id,
                            .code = QString::fromLatin1(code),
                            .name = QStringLiteral("P ") + code,
                            .price = money(valor),
                            .cost = money(custo)});
    }

    // Purchase 100,00 (2 x 50,00 of product 123) to customer 7 by seller 3,
    // with a 10 % discount, on register 5 of terminal 1.
    CreditSale sale()
    {
        CreditSale c;
        c.sale.date = kSaleDate;
        c.sale.confirmedAt = QDateTime(kSaleDate, QTime(15, 4, 5));
        c.sale.terminal = 1;
        c.sale.openCash = 5;
        c.sale.customerCode = QStringLiteral("7");
        // Loaded through the same connection after the fixture has inserted customer 7. A test
        // that switches to another customer has to replace both the code and this row.
        c.sale.customerRow = OpenCustomerRow(db, QStringLiteral("7"));
        c.sale.customerName = c.sale.customerRow ? c.sale.customerRow->nome : QString();
        c.sale.seller = QStringLiteral("3");
        c.sale.priceTable = 1;
        c.sale.amount = money("100,00");
        c.sale.discount = money("10,00");
        c.sale.lines = {line(1, QStringLiteral("000123"), "2", "50,00")};
        // The sub-total is the amount less the discount, 100,00 - 10,00. It and the tag below are
        // set once here, so a test that changes the discount must set both again.
        c.subtotal = money("90,00");
        // The tag holds the discount as a fraction of the amount with three decimals: 10,00 /
        // 100,00 gives "DSC:0,100". When discountTag() returns no value, the tag is an empty
        // string.
        c.discountTag = discountTag(c.sale.discount, c.sale.amount).value_or(QString());
        return c;
    }

    // Splits what the down payment leaves of the total into instalments 30 days apart, counted
    // from the sale date: 90,00 less 30,00 in 3 gives 20,00 each. A down payment that covers the
    // total gives no rows. The form code is two-digit text, as it appears at the start of
    // DUPLICATA.
    std::vector<Instalment> plan(const char* total, const char* down, int count, const char* form = "04")
    {
        InstalmentPlanInputs in;
        in.total = money(total);
        in.down = money(down);
        in.formCode = QString::fromLatin1(form);
        in.stem = planStem(1, 5, 1);
        in.count = count;
        in.intervalDays = 30;
        in.today = kSaleDate;
        return buildInstalmentPlan(in).rows;
    }

    // A table name cannot be bound as a parameter, so it is put into the SQL text; pass only names
    // written in the code. COUNT(*) returns one row even for an empty table, so the result is
    // dereferenced without a check.
    int count(const char* table)
    {
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))->at(0).toInt();
    }

    // A second name for the main database of StoreTest. The base class is built first and member
    // initialisers run before the constructor body, so the fixture's statements can already use
    // it.
    fb::Connection& db = main;
};

} // namespace

// Follows one sale through all the tables it touches. The note number ties them together: RECARQ,
// FATURA and ESTFIC must all carry 50042, while DESPLOJA names the sale by its reference text.
TEST_F(CreditSaleWriting, DownPaymentAndThreeInstalmentsBecomeReceivablesOfTheSale)
{
    CreditSale c = sale();
    // Typed and taken amounts are the same here because 30,00 is less than the sub-total; they
    // part only when the customer hands over more than is due.
    c.downTyped = money("30,00");
    c.downTaken = money("30,00");
    c.downForm = 1;
    c.plan = plan("90,00", "30,00", 3);

    const CreditSaleWritten written = writeCreditSale(db, c);

    EXPECT_EQ(written.tipbaixa, 42);
    // The note number joins register and sale number: 5 * 10000 + 42 = 50042. The reference on the
    // next line shows the same two numbers, padded to two and four digits.
    EXPECT_EQ(written.nota, 50042);
    EXPECT_EQ(written.reference, QStringLiteral("Cx:05 Num:0042"));
    // Deferred because the three instalments of form 04 remain unpaid, although the down payment
    // is settled.
    EXPECT_TRUE(written.deferred);

    // Ordered by ID because the loop compares by position: the down payment must have been written
    // first, then the instalments by due date.
    const fb::Rows rows = db.query(QStringLiteral(
        "SELECT ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, BAIXA, VALOR, TERMINAL, CAIXA, "
        "NFISCAL FROM RECARQ ORDER BY ID"));
    // The down payment falls due and is settled on the sale date. The instalments follow 30, 60
    // and 90 days after 10 March, which gives 9 April, 9 May and 8 June, not the same day of each
    // month.
    const struct {
        const char* form;
        QDate due;
        bool settled;
        const char* value;
    } expected[] = {
        {"01", kSaleDate, true, "30,00"},
        {"04", QDate(2026, 4, 9), false, "20,00"},
        {"04", QDate(2026, 5, 9), false, "20,00"},
        {"04", QDate(2026, 6, 8), false, "20,00"},
    };
    // Stops the test on a wrong row count, since the loop would otherwise read past the end of the
    // expected table.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = rows[i];
        // DUPLICATA is the form code, a dot and the row's own ID padded to nine digits, so ID 12
        // with form 04 gives "04.000000012". The expected text is built from the ID read back, so
        // the test does not depend on where that generator starts.
        EXPECT_EQ(r["DUPLICATA"].toString(),
                  QString::fromLatin1(expected[i].form) + u'.' +
                      QStringLiteral("%1").arg(r["ID"].toLongLong(), 9, 10, QLatin1Char('0')));
        EXPECT_EQ(r["HORA"].toString(), QStringLiteral("15:04:05"));
        EXPECT_EQ(r["CODIGO"].toInt(), 7);
        EXPECT_EQ(r["NOME"].toString(), QStringLiteral("JOAQUINA DAS DORES FIGUEIREDO E SILVA"));
        EXPECT_EQ(r["EMISSAO"].toDate(), kSaleDate);
        EXPECT_EQ(r["VENCIMENTO"].toDate(), expected[i].due);
        EXPECT_EQ(r["VENDEDOR"].toInt(), 3);
        // A null BAIXA marks the receivable as still open, so exactly the unsettled rows must have
        // it null.
        EXPECT_EQ(r["BAIXA"].isNull(), !expected[i].settled);
        if (expected[i].settled) {
            EXPECT_EQ(r["BAIXA"].toDate(), kSaleDate);
        }
        EXPECT_EQ(r["VALOR"].toCurrency(), money(expected[i].value));
        EXPECT_EQ(r["TERMINAL"].toInt(), 1);
        EXPECT_EQ(r["CAIXA"].toInt(), 5);
        EXPECT_EQ(r["NFISCAL"].toLongLong(), 50042);
        if (i > 0) {
            EXPECT_GT(r["ID"].toLongLong(), rows[i - 1]["ID"].toLongLong());
        }
    }

    const auto fatura = db.queryFirst(QStringLiteral(
        "SELECT NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, FRETE, CAIXA, HORA, ID FROM FATURA"));
    ASSERT_TRUE(fatura);
    EXPECT_EQ(count("FATURA"), 1);
    EXPECT_EQ((*fatura)["NOTA"].toLongLong(), 50042);
    EXPECT_EQ((*fatura)["DATA"].toDate(), kSaleDate);
    // FATURA keeps the first 30 characters of the name. The cut falls just after "FIGUEIREDO", so
    // the trailing space belongs to the expected text.
    EXPECT_EQ((*fatura)["CLIENTE"].toString(), QStringLiteral("JOAQUINA DAS DORES FIGUEIREDO "));
    EXPECT_EQ((*fatura)["VALOR"].toCurrency(), money("90,00"));
    EXPECT_EQ((*fatura)["VENDEDOR"].toInt(), 3);
    EXPECT_EQ((*fatura)["TERMINAL"].toInt(), 1);
    EXPECT_EQ((*fatura)["FRETE"].toDouble(), 0.0);
    EXPECT_EQ((*fatura)["CAIXA"].toInt(), 5);
    // Unlike RECARQ, where HORA holds the time alone, FATURA stores date and time together as
    // text.
    EXPECT_EQ((*fatura)["HORA"].toString(), QStringLiteral("10/03/2026 15:04:05"));
    EXPECT_FALSE((*fatura)["ID"].isNull());

    const fb::Rows stock = db.query(QStringLiteral(
        "SELECT CODIGO, HISTORICO, SAIDA, ENTRADA, VALOR, CUSTO, CLIENTE, VENDEDOR, NFISCAL, CAIXA, TERMINAL, DATA "
        "FROM ESTFIC"));
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0]["CODIGO"].toString(), QStringLiteral("000123"));
    // The history joins the discount tag, with its two spaces, and the customer code. VALOR below
    // stays at the unit price of 50,00 before the discount; only the tag tells that there was one.
    EXPECT_EQ(stock[0]["HISTORICO"].toString(), QStringLiteral("DSC:0,100  Cli:7"));
    EXPECT_EQ(stock[0]["SAIDA"].toCurrency(), money("2"));
    EXPECT_EQ(stock[0]["VALOR"].toCurrency(), money("50,00"));
    EXPECT_EQ(stock[0]["CUSTO"].toDouble(), 31.25);
    EXPECT_EQ(stock[0]["CLIENTE"].toInt(), 7);
    EXPECT_EQ(stock[0]["VENDEDOR"].toInt(), 3);
    EXPECT_EQ(stock[0]["NFISCAL"].toLongLong(), 50042);
    EXPECT_EQ(stock[0]["CAIXA"].toInt(), 5);
    EXPECT_EQ(stock[0]["TERMINAL"].toInt(), 1);
    EXPECT_EQ(stock[0]["DATA"].toDate(), kSaleDate);

    const auto discount = db.queryFirst(QStringLiteral("SELECT HISTORICO, VALOR, CAIXA, TERMINAL, DATA FROM DESPLOJA"));
    ASSERT_TRUE(discount);
    // The fixed text and the reference are joined without a space between them.
    EXPECT_EQ((*discount)["HISTORICO"].toString(), QStringLiteral("Desconto CupomCx:05 Num:0042"));
    EXPECT_EQ((*discount)["VALOR"].toCurrency(), money("10,00"));
    EXPECT_EQ((*discount)["CAIXA"].toInt(), 5);
    EXPECT_EQ((*discount)["TERMINAL"].toInt(), 1);

    // Points on the sub-total: 10 + 90,00 / 10,00.
    const auto customer = db.queryFirst(QStringLiteral("SELECT ULTCOMPRA, PONTOS FROM CLIENTES WHERE CODIGO = 7"));
    EXPECT_EQ((*customer)["ULTCOMPRA"].toDate(), kSaleDate);
    EXPECT_EQ((*customer)["PONTOS"].toDouble(), 19.0);
}

// One line of a sale can write several stock rows. A kit adds a row for each component, and a
// service order one for each part and each service with a quantity; all of them must carry the
// same note, register and terminal.
TEST_F(CreditSaleWriting, EveryStockRowOfKitsServiceOrdersAndReturnsCarriesTheSaleAndTheTag)
{
    db.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS) VALUES (1, 12, '8')"));
    db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (1, '12', '000300', 2, 6)"));
    db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) VALUES (1, '12', 'TROCA DE TELA', 1, 80)"));
    // A service with quantity 0 must leave no stock row; the expected table has none for REVISAO.
    db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) VALUES (2, '12', 'REVISAO', 0, 0)"));

    CreditSale c = sale();
    // The first characters of the code choose the treatment: "/" a kit, "\" a service order,
    // "DEV#" a return, otherwise a plain product. The amount and discount of sale() are kept, so
    // the tag is still DSC:0,100.
    c.sale.lines = {
        line(1, QStringLiteral("/K1"), "2", "20,00", QStringLiteral("KIT CAFE DA MANHA COMPLETO COM XICARAS")),
        line(2, QStringLiteral("\\12"), "1", "0,00", QStringLiteral("ORDEM DE SERVICO")),
        line(3, QStringLiteral("DEV#45"), "1", "-10,00"),
        line(4, QStringLiteral("000123"), "1", "50,00"),
    };
    // Has to follow the assignment of the lines, because the orders to load are found from their
    // codes.
    c.sale.serviceOrders = loadServiceOrders(db, c.sale.lines);
    c.plan = plan("90,00", "0", 1, "05");

    const CreditSaleWritten written = writeCreditSale(db, c);
    EXPECT_FALSE(written.deferred); // form 05 settles at once

    const fb::Rows stock = db.query(QStringLiteral(
        "SELECT CODIGO, HISTORICO, SAIDA, ENTRADA, VALOR, NFISCAL, CAIXA, TERMINAL FROM ESTFIC ORDER BY ID"));
    // A kit row comes before its components, while an order's parts and services come before the
    // order's own row. Component quantities are multiplied by the kits sold (2 x 3 = 6), and their
    // values are the products' own prices. DEV#45 becomes product 000045 and goes into ENTRADA
    // with its value still negative. The service row is the one without the discount tag.
    const struct {
        const char* code;
        const char* history;
        const char* out;
        const char* in;
        const char* value;
    } expected[] = {
        {"/K1", "DSC:0,100  KIT: KIT CAFE DA MANHA COMPL", "2", "0", "20,00"},
        {"000200", "DSC:0,100  KIT: K1KIT CAFE DA MANHA COM", "6", "0", "4,00"},
        {"000300", "DSC:0,100  KIT: K1KIT CAFE DA MANHA COM", "2", "0", "6,00"},
        {"000300", "DSC:0,100  OS: \\12", "2", "0", "6,00"},
        {"SERVICO", "OS:\\12 TROCA DE TELA", "1", "0", "80,00"},
        {"\\12", "DSC:0,100  Cli:7", "1", "0", "0,00"},
        {"000045", "DEV#DSC:0,100  Cli:7 Devolucao de Merca", "0", "1", "-10,00"},
        {"000123", "DSC:0,100  Cli:7", "1", "0", "50,00"},
    };
    ASSERT_EQ(stock.size(), std::size(expected));
    for (size_t i = 0; i < stock.size(); ++i) {
        SCOPED_TRACE(expected[i].history);
        EXPECT_EQ(stock[i]["CODIGO"].toString(), QString::fromLatin1(expected[i].code));
        EXPECT_EQ(stock[i]["HISTORICO"].toString(), QString::fromLatin1(expected[i].history));
        // The long kit name and the return text are cut so that the whole history, tag included,
        // fits 39 characters.
        EXPECT_LE(stock[i]["HISTORICO"].toString().size(), 39);
        EXPECT_EQ(stock[i]["SAIDA"].toCurrency(), money(expected[i].out));
        EXPECT_EQ(stock[i]["ENTRADA"].toCurrency(), money(expected[i].in));
        EXPECT_EQ(stock[i]["VALOR"].toCurrency(), money(expected[i].value));
        EXPECT_EQ(stock[i]["NFISCAL"].toLongLong(), written.nota);
        EXPECT_EQ(stock[i]["CAIXA"].toInt(), 5);
        EXPECT_EQ(stock[i]["TERMINAL"].toInt(), 1);
    }

    const fb::Rows receivables = db.query(QStringLiteral("SELECT DUPLICATA, BAIXA, VALOR FROM RECARQ"));
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_TRUE(receivables[0]["DUPLICATA"].toString().startsWith(QStringLiteral("05.")));
    EXPECT_EQ(receivables[0]["BAIXA"].toDate(), kSaleDate);
}

// The down payment alone pays the sale, so one settled receivable is written and nothing is
// deferred.
TEST_F(CreditSaleWriting, DownPaymentCoveringTheSaleAloneForTheConsumer)
{
    CreditSale c = sale();
    c.sale.customerCode = QStringLiteral("1");
    c.sale.customerRow = OpenCustomerRow(db, QStringLiteral("1"));
    // Without a discount the tag has to be empty and the sub-total equal to the amount. DESPLOJA
    // then gets no row, and the stock history starts directly with "Cli:1".
    c.sale.discount = Currency();
    c.discountTag.clear();
    c.subtotal = money("100,00");
    c.downTyped = money("120,00");
    // Only what the sale costs is taken: of 120,00 typed against 100,00 due, 100,00 goes into the
    // receivable.
    c.downTaken = downPaymentTaken(c.subtotal, c.downTyped);
    c.downForm = 1;
    c.plan = plan("100,00", "120,00", 3);
    ASSERT_TRUE(c.plan.empty());

    const CreditSaleWritten written = writeCreditSale(db, c);
    EXPECT_FALSE(written.deferred);

    const fb::Rows rows = db.query(QStringLiteral("SELECT DUPLICATA, VALOR, BAIXA, CODIGO FROM RECARQ"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]["DUPLICATA"].toString().startsWith(QStringLiteral("01.")));
    EXPECT_EQ(rows[0]["VALOR"].toCurrency(), money("100,00"));
    EXPECT_EQ(rows[0]["BAIXA"].toDate(), kSaleDate);
    EXPECT_EQ(rows[0]["CODIGO"].toInt(), 1);
    EXPECT_EQ(count("DESPLOJA"), 0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT HISTORICO FROM ESTFIC"))[0]["HISTORICO"].toString(), QStringLiteral("Cli:1"));
    const auto consumer = db.queryFirst(QStringLiteral("SELECT ULTCOMPRA, PONTOS FROM CLIENTES WHERE CODIGO = 1"));
    EXPECT_EQ((*consumer)["ULTCOMPRA"].toDate(), kSaleDate);
    // At 10,00 a point this sale would be worth 10 points, but customer 1, the anonymous consumer,
    // collects none; the date of the last purchase is still updated.
    EXPECT_EQ((*consumer)["PONTOS"].toDouble(), 0.0);
}

// The whole sale is one unit of work: an error on one table must undo the rows of the others and
// the changes to the customer.
TEST_F(CreditSaleWriting, AFailureOnTheSaleRowLeavesNothingWritten)
{
    db.execute(QStringLiteral("CREATE EXCEPTION E_FATURA_RECUSADA 'venda recusada pelo banco'"));
    // The trigger refuses each insert into FATURA, so the failure comes from the database itself
    // in the middle of the write, and its text must reach the caller in fb::Error.
    db.execute(QStringLiteral("CREATE TRIGGER FATURA_FALHA FOR FATURA BEFORE INSERT AS BEGIN EXCEPTION E_FATURA_RECUSADA; END"));
    CreditSale c = sale();
    c.downTaken = money("30,00");
    c.plan = plan("90,00", "30,00", 3);

    try {
        writeCreditSale(db, c);
        // Reached only when no exception came. FAIL() records the failure and returns, so the
        // checks after the catch are skipped.
        FAIL() << "the sale was written";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("venda recusada pelo banco"))) << e.message().toStdString();
        EXPECT_TRUE(saleNotConcludedMessage(e.message())
                        .startsWith(QStringLiteral("A venda não foi concluída. Nenhum lançamento local foi mantido.\n")));
    }
    for (const char* table : {"RECARQ", "DESPLOJA", "FATURA", "ESTFIC"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(table), 0);
    }
    // The customer is updated, not inserted, so an empty table cannot show the rollback here: the
    // date must still be null and the points still 10.
    const auto customer = db.queryFirst(QStringLiteral("SELECT ULTCOMPRA, PONTOS FROM CLIENTES WHERE CODIGO = 7"));
    EXPECT_TRUE((*customer)["ULTCOMPRA"].isNull());
    EXPECT_EQ((*customer)["PONTOS"].toDouble(), 10.0);
}

// Form 09 is not among the forms 1, 4 and 5 of the fixture. The write must refuse it with
// fb::Error instead of storing a receivable whose settlement rule is unknown.
TEST_F(CreditSaleWriting, AnInstalmentOfAnUnknownPaymentFormWritesNothing)
{
    CreditSale c = sale();
    c.plan = plan("90,00", "0", 2, "09");
    EXPECT_THROW(writeCreditSale(db, c), fb::Error);
    for (const char* table : {"RECARQ", "DESPLOJA", "FATURA", "ESTFIC"})
        EXPECT_EQ(count(table), 0) << table;
}

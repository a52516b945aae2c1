/*
 * Checks that writing a concluded sale leaves the right rows in a Firebird database, and that a
 * refused or failed sale leaves none behind. A test takes a ready sale from the fixture, adjusts a
 * few fields, passes it to writeConcludedSale and reads the receivables (RECARQ), discounts
 * (DESPLOJA), sale (FATURA), stock ledger (ESTFIC) and customer rows back with plain SQL. Sales
 * that include a service order need loadServiceOrders to run first, because the write takes the
 * order's items from the sale itself. Failure tests compare a snapshot taken before the attempt
 * with one taken after it. Sale numbering, generator draws and two terminals selling at once are
 * covered too.
 */
#include "pos/SaleWriter.h"

#include "store/ServiceOrderHook.h"

#include "platform/firebird/Connection.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QStringList>

#include <functional>
#include <utility>

#include <mutex>
#include <string>
#include <thread>

using namespace testing_support;
using pos::ConcludedSale;

namespace {

// The date and time have one-digit parts on purpose: the stored texts must come out zero-padded,
// as 15/03/2024 14:05:09.
const QDate kDate(2024, 3, 15);
const QTime kTime(14, 5, 9);

// The price is per unit, so a quantity of 2 at 50,00 belongs to a sale of 100,00; the caller
// states the sale's amount separately and has to keep the two in step. Amounts are texts with a
// decimal comma, parsed by money().
PedidoLine saleLine(const QString& code, const QString& name, const char* quantity, const char* price, int gcol = 0,
                    int grow = 0)
{
    static int next = 0;
    PedidoLine l;
    l.ID = l.Linha = ++next;
    l.Codigo = code;
    l.Nome = name;
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    l.GCOL = gcol;
    l.GROW = grow;
    return l;
}

// The text starts with the payment form's two-digit code and S or N for whether the form settles
// at once, as in "01S - DINHEIRO" or "04N - CARTAO". `typed` is what was entered and `net` is what
// remains after change: 65,00 typed with 20,00 of change gives 45,00.
pos::SalePayment payment(const char* text, const char* typed, const char* net)
{
    return {QString::fromUtf8(text), money(typed), money(net)};
}

// One stock-ledger row as the test expects it; the columns every row of the
// sale shares are checked apart.
struct StockExpect {
    QString codigo;
    QString historico;
    // Quantities and amounts stay as decimal-comma texts and go through money() when compared, so
    // "18,35" matches a product cost entered as "18,3500".
    std::string entrada;
    std::string saida;
    std::string valor;
    std::string custo;
    // Position copied from the sale line. The rows added for a service order's parts and services
    // expect 0 here, even when the order's own line sits at 1, 1.
    int gcol;
    int grow;
};

// A new installation's main database (payment form 1 DINHEIRO and customer 1
// CONSUMIDOR come with it) with more payment forms, a customer, products, a
// kit and a service order.
class SaleWriter : public StoreTest {
protected:
    SaleWriter()
    {
        // Ten units of money earn one point. The points tests overwrite this rate, while the
        // two-terminal test relies on it.
        db.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        paymentForm({.id = 2, .code = 3, .name = QStringLiteral("DEBITO"), .settles = true});
        paymentForm({.id = 3, .code = 4, .name = QStringLiteral("CARTAO"), .settles = false});
        // The fractional balance lets the tests tell whether a sale drops the fraction or leaves
        // the balance untouched.
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA SILVA"), .points = 10.6});
        product(1, "000101", "ARROZ 5KG", "25,90", "18,3500");
        product(2, "A", "ESPONJA", "4,00", "2,1000");
        product(3, "B", "DETERGENTE", "9,00", "6,0000");
        product(4, "000045", "PANELA", "10,00", "7,5000");
        // One kit K1 holds three A and one B, so selling two kits must move six A and two B.
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', 'A', 3)"));
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', 'B', 1)"));
        db.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS) VALUES (1, 12, '8')"));
        // Order 12 is worth 58,00: two A at 4,00 plus one labour item at 50,00. Tests that sell
        // the order use that total as the sale's amount.
        db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (1, '12', 'A', 2, 4)"));
        db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                  "VALUES (1, '12', 'MAO DE OBRA', 1, 50)"));
        // A service with quantity zero is still loaded with the order, but must produce no ledger
        // row.
        db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                  "VALUES (2, '12', 'REVISAO CORTESIA', 0, 0)"));
    }

    void product(int id, const char* code, const char* name, const char* price, const char* cost)
    {
        // The qualified name is required: this overload hides the base class's product(), and an
        // unqualified call would look only at this one.
        StoreTest::product({.id = id,
                            .code = QString::fromUtf8(code),
                            .name = QString::fromUtf8(name),
                            .price = money(price),
                            .cost = money(cost)});
    }

    // Register 5, TIPBAIXA value 42, terminal 2, customer 7, seller 3, table 1.
    static ConcludedSale baseSale()
    {
        // The sale number joins the register in two digits and the TIPBAIXA value in at least
        // four: 5 and 42 give 050042, stored as the number 50042. A test that changes openCash or
        // tipbaixa and expects the sale to be written must set nota to match.
        ConcludedSale s;
        s.date = kDate;
        s.confirmedAt = QDateTime(kDate, kTime);
        s.dueDate = kDate.addDays(30);
        s.tipbaixa = 42;
        s.openCash = 5;
        s.nota = 50042;
        s.terminal = 2;
        s.customerCode = QStringLiteral("7");
        s.customerName = QStringLiteral("MARIA SILVA");
        s.customerRow.emplace();
        s.customerRow->codigo = QStringLiteral("7");
        s.customerRow->nome = QStringLiteral("MARIA SILVA");
        s.seller = QStringLiteral("3");
        s.priceTable = 1;
        return s;
    }

    // A paid-in-cash sale of `lines` worth `amount`.
    static ConcludedSale cashSale(std::vector<PedidoLine> lines, const char* amount)
    {
        // The single payment covers the whole amount with no change. Tests with a discount, a
        // surcharge or several payments replace the payment slots afterwards.
        ConcludedSale s = baseSale();
        s.lines = std::move(lines);
        s.amount = money(amount);
        s.payments[0] = payment("01S - DINHEIRO", amount, amount);
        return s;
    }

    // `current` stands for the last number drawn, so the tests expect the next draw to be one
    // higher: 4520 here means 4521 next. The name and value are put into the text because DDL
    // statements take no bound parameters.
    void restartGenerator(const char* name, qint64 current)
    {
        db.execute(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(QString::fromUtf8(name)).arg(current));
    }

    fb::Rows rows(const QString& sql) { return db.query(sql); }

    // The ledger rows in the order written, checked against `expected`, and
    // the columns the sale's rows share.
    void expectStock(const std::vector<StockExpect>& expected, std::int64_t nota = 50042, int cliente = 7,
                     int vendedor = 3)
    {
        // Ordering by ID gives the order of writing, which is part of what is checked. Register 5,
        // terminal 2, price table 1 and kDate are fixed below, so only sales that keep those base
        // values can use this helper.
        const fb::Rows got = rows(QStringLiteral(
            "SELECT CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, CUSTO, GCOL, GROW, NFISCAL, DATA, VENDEDOR, CLIENTE, "
            "CAIXA, TERMINAL, TABELA FROM ESTFIC ORDER BY ID"));
        // Stops before the loop indexes `expected` past its end. A fatal assertion leaves only
        // this helper, so the calling test goes on with its remaining checks.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const fb::Row& r = got[i];
            const StockExpect& e = expected[i];
            SCOPED_TRACE(e.codigo.toStdString() + " / " + e.historico.toStdString());
            EXPECT_EQ(r[QStringLiteral("CODIGO")].toString(), e.codigo);
            EXPECT_EQ(r[QStringLiteral("HISTORICO")].toString(), e.historico);
            EXPECT_EQ(r[QStringLiteral("ENTRADA")].toCurrency(), money(e.entrada.c_str()));
            EXPECT_EQ(r[QStringLiteral("SAIDA")].toCurrency(), money(e.saida.c_str()));
            EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money(e.valor.c_str()));
            EXPECT_EQ(r[QStringLiteral("CUSTO")].toCurrency(), money(e.custo.c_str()));
            EXPECT_EQ(r[QStringLiteral("GCOL")].toInt(), e.gcol);
            EXPECT_EQ(r[QStringLiteral("GROW")].toInt(), e.grow);
            EXPECT_EQ(r[QStringLiteral("NFISCAL")].toLongLong(), nota);
            EXPECT_EQ(r[QStringLiteral("DATA")].toDate(), kDate);
            EXPECT_EQ(r[QStringLiteral("VENDEDOR")].toInt(), vendedor);
            EXPECT_EQ(r[QStringLiteral("CLIENTE")].toInt(), cliente);
            EXPECT_EQ(r[QStringLiteral("CAIXA")].toInt(), 5);
            EXPECT_EQ(r[QStringLiteral("TERMINAL")].toInt(), 2);
            EXPECT_EQ(r[QStringLiteral("TABELA")].toInt(), 1);
        }
    }

    // The customer must exist, as the result is dereferenced without a check.
    double points(int code)
    {
        return db.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = :C"), {{QStringLiteral("C"), code}})
            ->at(0)
            .toDouble();
    }

    // Everything a sale may touch, as text, to compare before and after.
    QStringList snapshot()
    {
        // A row count is enough for the four tables a sale adds rows to. Customers are compared by
        // value, since a sale changes their points and last purchase date without adding a row.
        QStringList out;
        for (const char* table : {"RECARQ", "DESPLOJA", "FATURA", "ESTFIC"})
            out << QStringLiteral("%1=%2").arg(QString::fromUtf8(table))
                       .arg(db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table)))
                                ->at(0)
                                .toLongLong());
        for (const fb::Row& r : rows(QStringLiteral("SELECT CODIGO, PONTOS, ULTCOMPRA FROM CLIENTES ORDER BY CODIGO")))
            out << r.at(0).toString() + u'|' + r.at(1).toString() + u'|' + r.at(2).toString();
        return out;
    }

    // Both members are initialised before the constructor body runs, which is why it can already
    // use `db`. `path` lets a test open further connections to the same database.
    QString path = mainPath();
    fb::Connection& db = main;
};

TEST_F(SaleWriter, CashSaleWritesOneSettledReceivableTheSaleAndItsLedgerRow)
{
    // Fixes the receivable number, so that the ID and the document text below can be compared
    // exactly.
    restartGenerator("RECARQ", 4520);
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ 5KG"), "2", "50,00", 1, 2)},
                                  "100,00");
    // The customer hands over 150,00 for a 100,00 sale, so 50,00 goes back as change; the
    // receivable must hold the net 100,00.
    sale.payments[0] = payment("01S - DINHEIRO", "150,00", "100,00");
    // A payment slot worth zero must not create a receivable, hence the single row expected below.
    sale.payments[1] = payment("03S - DEBITO", "0,00", "0,00");

    pos::writeConcludedSale(db, sale);

    const fb::Rows recarq = rows(QStringLiteral(
        "SELECT ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, BAIXA, VALOR, TERMINAL, CAIXA, "
        "NFISCAL FROM RECARQ"));
    ASSERT_EQ(recarq.size(), 1u);
    const fb::Row& r = recarq[0];
    EXPECT_EQ(r[QStringLiteral("ID")].toLongLong(), 4521);
    // The document text is the form's two-digit code, a dot and the receivable's own ID padded to
    // nine digits.
    EXPECT_EQ(r[QStringLiteral("DUPLICATA")].toString(), QStringLiteral("01.000004521"));
    EXPECT_EQ(r[QStringLiteral("HORA")].toString(), QStringLiteral("14:05:09"));
    EXPECT_EQ(r[QStringLiteral("CODIGO")].toInt(), 7);
    EXPECT_EQ(r[QStringLiteral("NOME")].toString(), QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(r[QStringLiteral("EMISSAO")].toDate(), kDate);
    EXPECT_EQ(r[QStringLiteral("VENCIMENTO")].toDate(), kDate.addDays(30));
    EXPECT_EQ(r[QStringLiteral("VENDEDOR")].toInt(), 3);
    // DINHEIRO settles at once, so the settlement date is the sale date, even though the due date
    // stays thirty days ahead.
    EXPECT_EQ(r[QStringLiteral("BAIXA")].toDate(), kDate);
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money("100,00"));
    EXPECT_EQ(r[QStringLiteral("TERMINAL")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("CAIXA")].toInt(), 5);
    EXPECT_EQ(r[QStringLiteral("NFISCAL")].toLongLong(), 50042);

    const fb::Rows fatura = rows(QStringLiteral(
        "SELECT NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, HORA, TABELA, FRETE, DESCONTOS, ACRESCIMO, CAIXA, "
        "CODCLIENTE, ID FROM FATURA"));
    ASSERT_EQ(fatura.size(), 1u);
    const fb::Row& f = fatura[0];
    EXPECT_EQ(f[QStringLiteral("NOTA")].toLongLong(), 50042);
    EXPECT_EQ(f[QStringLiteral("DATA")].toDate(), kDate);
    EXPECT_EQ(f[QStringLiteral("CLIENTE")].toString(), QStringLiteral("MARIA SILVA"));
    EXPECT_EQ(f[QStringLiteral("VALOR")].toCurrency(), money("100,00"));
    EXPECT_EQ(f[QStringLiteral("VENDEDOR")].toInt(), 3);
    EXPECT_EQ(f[QStringLiteral("TERMINAL")].toInt(), 2);
    EXPECT_EQ(f[QStringLiteral("HORA")].toString(), QStringLiteral("15/03/2024 14:05:09"));
    EXPECT_EQ(f[QStringLiteral("TABELA")].toInt(), 1);
    EXPECT_EQ(f[QStringLiteral("FRETE")].toCurrency(), Currency());
    EXPECT_EQ(f[QStringLiteral("DESCONTOS")].toCurrency(), Currency());
    EXPECT_EQ(f[QStringLiteral("ACRESCIMO")].toCurrency(), Currency());
    EXPECT_EQ(f[QStringLiteral("CAIXA")].toInt(), 5);
    // The sale row identifies the customer by name in CLIENTE; CODCLIENTE stays null even though
    // the customer's code is known.
    EXPECT_TRUE(f[QStringLiteral("CODCLIENTE")].isNull());
    EXPECT_FALSE(f[QStringLiteral("ID")].isNull());

    expectStock({{QStringLiteral("000101"), QStringLiteral("Cli:7"), "0", "2", "50,00", "18,35", 1, 2}});
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM DESPLOJA")).empty());
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT ULTCOMPRA FROM CLIENTES WHERE CODIGO = 7"))->at(0).toDate(), kDate);
}

// The two forms differ in settlement: the card receivable stays open with a null BAIXA, while the
// cash one is settled on the sale date. Receivables follow the order of the payments.
TEST_F(SaleWriter, CardAndCashWithChangeDiscountAndSurcharge)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ 5KG"), "1", "100,00")},
                                  "100,00");
    sale.surcharge = money("5,00");
    sale.discount = money("10,00");
    // Sale value 95,00: 50,00 by card and 65,00 in cash, 20,00 of change out of the cash.
    sale.payments[0] = payment("04N - CARTAO", "50,00", "50,00");
    // The net amounts add up to the sale value, 50,00 + 45,00 = 95,00, although 115,00 was typed
    // in.
    sale.payments[1] = payment("01S - DINHEIRO", "65,00", "45,00");

    pos::writeConcludedSale(db, sale);

    const fb::Rows recarq = rows(QStringLiteral("SELECT DUPLICATA, ID, BAIXA, VENCIMENTO, VALOR FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(recarq.size(), 2u);
    EXPECT_TRUE(recarq[0][QStringLiteral("DUPLICATA")].toString().startsWith(QStringLiteral("04.")));
    EXPECT_TRUE(recarq[0][QStringLiteral("BAIXA")].isNull());
    EXPECT_EQ(recarq[0][QStringLiteral("VENCIMENTO")].toDate(), kDate.addDays(30));
    EXPECT_EQ(recarq[0][QStringLiteral("VALOR")].toCurrency(), money("50,00"));
    EXPECT_TRUE(recarq[1][QStringLiteral("DUPLICATA")].toString().startsWith(QStringLiteral("01.")));
    EXPECT_EQ(recarq[1][QStringLiteral("BAIXA")].toDate(), kDate);
    EXPECT_EQ(recarq[1][QStringLiteral("VALOR")].toCurrency(), money("45,00"));
    // Skips the three characters of code and dot, then compares the rest with the row's own ID, so
    // a document numbered after another receivable would fail here.
    for (const fb::Row& r : recarq)
        EXPECT_EQ(r[QStringLiteral("DUPLICATA")].toString().mid(3),
                  QStringLiteral("%1").arg(r[QStringLiteral("ID")].toLongLong(), 9, 10, QLatin1Char('0')));

    const fb::Rows desploja = rows(QStringLiteral("SELECT DATA, CAIXA, TERMINAL, HISTORICO, VALOR, ID FROM DESPLOJA"));
    ASSERT_EQ(desploja.size(), 1u);
    EXPECT_EQ(desploja[0][QStringLiteral("DATA")].toDate(), kDate);
    EXPECT_EQ(desploja[0][QStringLiteral("CAIXA")].toInt(), 5);
    EXPECT_EQ(desploja[0][QStringLiteral("TERMINAL")].toInt(), 2);
    // The text carries the sale number with its leading zero, 050042, unlike the numeric columns,
    // which hold 50042. The discount is stored as a positive amount.
    EXPECT_EQ(desploja[0][QStringLiteral("HISTORICO")].toString(), QStringLiteral("Desconto Cupom 050042"));
    EXPECT_EQ(desploja[0][QStringLiteral("VALOR")].toCurrency(), money("10,00"));
    EXPECT_FALSE(desploja[0][QStringLiteral("ID")].isNull());

    const auto f = db.queryFirst(QStringLiteral("SELECT VALOR, FRETE, DESCONTOS, ACRESCIMO FROM FATURA"));
    ASSERT_TRUE(f);
    // VALOR keeps the amount before surcharge and discount, 100,00 and not 95,00. The surcharge is
    // written to both FRETE and ACRESCIMO.
    EXPECT_EQ(f->at(0).toCurrency(), money("100,00"));
    EXPECT_EQ(f->at(1).toCurrency(), money("5,00"));
    EXPECT_EQ(f->at(2).toCurrency(), money("10,00"));
    EXPECT_EQ(f->at(3).toCurrency(), money("5,00"));
}

TEST_F(SaleWriter, KitLineMovesTheKitAndEachComponentUnderTheSaleNumber)
{
    pos::writeConcludedSale(db, cashSale({saleLine(QStringLiteral("/K1"), QStringLiteral("KIT LIMPEZA"), "2", "30,00")},
                                         "60,00"));

    // The kit's own row comes first at the kit price with no cost, followed by its components at
    // their own product price and cost. Component quantities are multiplied by the kits sold: 2 x
    // 3 = 6 of A and 2 x 1 = 2 of B. Their history joins the kit code and name without a space.
    expectStock({
        {QStringLiteral("/K1"), QStringLiteral("KIT: KIT LIMPEZA"), "0", "2", "30,00", "0", 0, 0},
        {QStringLiteral("A"), QStringLiteral("KIT: K1KIT LIMPEZA"), "0", "6", "4,00", "2,10", 0, 0},
        {QStringLiteral("B"), QStringLiteral("KIT: K1KIT LIMPEZA"), "0", "2", "9,00", "6,00", 0, 0},
    });
}

TEST_F(SaleWriter, ReturnLineIsAnEntryOfTheProductWithSixDigits)
{
    // The number after DEV# is padded to the six-digit product code, so DEV#45 finds the cost of
    // 000045. The negative price lowers the sale, 25,90 - 10,00 = 15,90, while the quantity stays
    // positive and goes to the entry column.
    pos::writeConcludedSale(db, cashSale({saleLine(QStringLiteral("DEV#45"), QStringLiteral("PANELA"), "1", "-10,00", 3, 4),
                                          saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ 5KG"), "1", "25,90")},
                                         "15,90"));

    expectStock({
        {QStringLiteral("000045"), QStringLiteral("DEV#Cli:7 Devolucao de Mercadorio "), "1", "0", "-10,00", "7,50", 3, 4},
        {QStringLiteral("000101"), QStringLiteral("Cli:7"), "0", "1", "25,90", "18,35", 0, 0},
    });
}

TEST_F(SaleWriter, ServiceOrderLineWritesItsPartsServicesAndItself)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("\\12"), QStringLiteral("ORDEM DE SERVICO 12"), "1", "0,00", 1, 1)},
                                  "58,00");
    // Must come before the write: a sale with an order line but no loaded order is refused.
    sale.serviceOrders = pos::loadServiceOrders(db, sale.lines);

    pos::writeConcludedSale(db, sale);

    // Parts come first, then services, then the order line itself. The part costs 0 here although
    // product A has a cost of 2,10, and the zero-quantity service does not appear.
    expectStock({
        {QStringLiteral("A"), QStringLiteral("OS: \\12"), "0", "2", "4,00", "0", 0, 0},
        {QStringLiteral("SERVICO"), QStringLiteral("OS:\\12 MAO DE OBRA"), "0", "1", "50,00", "0", 0, 0},
        {QStringLiteral("\\12"), QStringLiteral("Cli:7"), "0", "1", "0,00", "0", 1, 1},
    });
}

TEST_F(SaleWriter, AServiceOrderIsBilledByOneSaleOnlyAndASecondWritesNothing)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("\\12"), QStringLiteral("ORDEM DE SERVICO 12"), "1", "0,00", 1, 1)},
                                  "58,00");
    sale.serviceOrders = pos::loadServiceOrders(db, sale.lines);
    pos::writeConcludedSale(db, sale);
    // Billing marks the order with the sale number, register and terminal, and the second attempt
    // below quotes these values back.
    const auto mark = db.queryFirst(QStringLiteral("SELECT FATURADO, NOTAFAT, CAIXAFAT, TERMINALFAT FROM ORDSERVICO "
                                                   "WHERE CODIGO = 12"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->at(0).toString(), QStringLiteral("S"));
    EXPECT_EQ(mark->at(1).toLongLong(), 50042);
    EXPECT_EQ(mark->at(2).toInt(), 5);
    EXPECT_EQ(mark->at(3).toInt(), 2);
    // This local name hides the fixture's rows() for the rest of the test; it returns a count of
    // ledger rows and takes no SQL.
    const auto rows = [&] { return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"))->at(0).toInt(); };
    const int stockRows = rows();

    // Another terminal bills the same order: refused, and nothing of that sale is kept.
    ConcludedSale again = sale;
    // The copy already carries the loaded order, so the refusal has to come from the write itself.
    // The new terminal number also makes anything left by the second sale easy to find in FATURA.
    again.terminal = 3;
    try {
        pos::writeConcludedSale(db, again);
        ADD_FAILURE() << "the order was billed twice";
    } catch (const serviceorderbilling::AlreadyBilled& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("A ordem de serviço nº 12 já foi faturada na venda 50042 (caixa 5, terminal 2)."));
    }
    EXPECT_EQ(rows(), stockRows);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE TERMINAL = 3"))->at(0).toInt(), 0);
}

// A program whose service orders were not loaded refuses what would touch an
// order, naming why, instead of selling it without its items or its mark.
TEST_F(SaleWriter, WithoutTheServiceOrdersLoadedAServiceOrderSaleIsRefusedWhole)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("\\12"), QStringLiteral("ORDEM DE SERVICO 12"), "1", "0,00", 1, 1)},
                                  "58,00");
    // Loaded while the hook is still in place, so the sale is complete and only the missing hook
    // can stop the write below.
    sale.serviceOrders = pos::loadServiceOrders(db, sale.lines);
    const auto count = [&](const char* table) {
        return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))->at(0).toInt();
    };
    const int saleRows = count("FATURA"), stockRows = count("ESTFIC");
    // The installed slots are shared by the whole program, so they are kept and put back by the
    // guard however the test ends. Otherwise later tests in the same run would find no service
    // orders.
    const serviceorderhook::Slots loaded = serviceorderhook::installed();
    serviceorderhook::install({});
    const auto restore = qScopeGuard([&] { serviceorderhook::install(loaded); });

    const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
        {"the sale", [&] { pos::writeConcludedSale(db, sale); }},
        {"its items", [&] { pos::loadServiceOrders(db, sale.lines); }},
        {"the line's total", [&] { TabPedido::computeLine(sale.lines[0], db); }},
        {"the billed check", [&] { serviceorderbilling::billedBy(db, 12); }},
        {"the release",
         [&] { db.inTransaction([](fb::Transaction& t) { serviceorderbilling::clearBilled(t, {50042, 5, 2}); }); }},
    };
    // Each attempt must fail with NotInstalled and the same text. An exception of another type
    // escapes the loop and fails the test.
    for (const auto& [what, attempt] : attempts) {
        try {
            attempt();
            ADD_FAILURE() << what << " went on without the service orders";
        } catch (const serviceorderhook::NotInstalled& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), serviceorderhook::kNotInstalled) << what;
        }
    }
    EXPECT_EQ(count("FATURA"), saleRows);
    EXPECT_EQ(count("ESTFIC"), stockRows);
    // A billed order holds S here, so null shows that the refused sale did not mark it.
    EXPECT_TRUE(db.queryFirst(QStringLiteral("SELECT FATURADO FROM ORDSERVICO WHERE CODIGO = 12"))->at(0).isNull());
}

TEST_F(SaleWriter, ServiceOrderItemsAreFoundByTheOrderNumberWhateverZerosWereTyped)
{
    // Rows keyed with leading zeros are not the order's: the order window keys them by the bare number.
    db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (2, '0012', 'B', 1, 9)"));
    // The zeros typed in the line are dropped for the search but kept in lineCode, so \0012 finds
    // order 12 and still matches its sale line. The plain product line yields no entry.
    const auto orders =
        pos::loadServiceOrders(db, {saleLine(QStringLiteral("\\0012"), QStringLiteral("OS"), "1", "0"),
                                    saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "1")});

    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].lineCode, QStringLiteral("\\0012"));
    ASSERT_EQ(orders[0].parts.size(), 1u);
    // Only A is found: the B row inserted under '0012' must not be picked up. The part's name
    // comes from the product, its price from the order.
    EXPECT_EQ(orders[0].parts[0].codprod, QStringLiteral("A"));
    EXPECT_EQ(orders[0].parts[0].nome, QStringLiteral("ESPONJA"));
    EXPECT_EQ(orders[0].parts[0].valor, money("4,00"));
    ASSERT_EQ(orders[0].services.size(), 2u);
    EXPECT_EQ(orders[0].services[0].nome, QStringLiteral("MAO DE OBRA"));
    // The zero-quantity service is loaded like the others; it is left out only when the ledger is
    // written.
    EXPECT_EQ(orders[0].services[1].quant, Currency());
}

TEST_F(SaleWriter, EachLineCarriesItsOwnProductCostBeyondOneBatchOfLookUps)
{
    std::vector<PedidoLine> lines;
    std::vector<StockExpect> expected;
    for (int i = 1; i <= 18; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        const std::string cost = std::to_string(i) + ",25";
        // Every product has a different cost, P07 costing 7,25, so a cost attached to the wrong
        // line shows at once. The IDs start at 101 to stay clear of the fixture's products.
        product(100 + i, code.toUtf8().constData(), "ITEM", "1,00", cost.c_str());
        lines.push_back(saleLine(code, QStringLiteral("ITEM"), "1", "1,00"));
        expected.push_back({code, QStringLiteral("Cli:7"), "0", "1", "1,00", cost, 0, 0});
    }
    // A code with no product costs 0; a code sold twice costs the same both times.
    lines.push_back(saleLine(QStringLiteral("NAOEXISTE"), QStringLiteral("AVULSO"), "1", "1,00"));
    expected.push_back({QStringLiteral("NAOEXISTE"), QStringLiteral("Cli:7"), "0", "1", "1,00", "0", 0, 0});
    lines.push_back(saleLine(QStringLiteral("P17"), QStringLiteral("ITEM"), "1", "1,00"));
    expected.push_back({QStringLiteral("P17"), QStringLiteral("Cli:7"), "0", "1", "1,00", "17,25", 0, 0});

    // The twenty lines are the eighteen products, the unknown code and the repeated P17, at 1,00
    // each.
    pos::writeConcludedSale(db, cashSale(lines, "20,00"));

    expectStock(expected);
}

TEST_F(SaleWriter, HistoriesAreCutTo39Characters)
{
    const QString name = QStringLiteral("KIT DE LIMPEZA COMPLETO PARA COZINHA XL"); // 39 characters
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("/K1"), name + QStringLiteral("X"), "1", "30,00"),
                                   saleLine(QStringLiteral("DEV#45"), QStringLiteral("PANELA"), "1", "-10,00")},
                                  "20,00");
    // The history takes the customer's code from customerRow. Seven digits bring the return text
    // to 40 characters counting its trailing space, one more than is kept.
    sale.customerRow->codigo = QStringLiteral("1234567");

    pos::writeConcludedSale(db, sale);

    const fb::Rows got = rows(QStringLiteral("SELECT HISTORICO FROM ESTFIC ORDER BY ID"));
    ASSERT_EQ(got.size(), 4u);
    // The prefix counts towards the limit: "KIT: " takes 5 characters and leaves 34 for the name,
    // while "KIT: K1" takes 7 and leaves 32.
    EXPECT_EQ(got[0].at(0).toString(), QStringLiteral("KIT: KIT DE LIMPEZA COMPLETO PARA COZIN"));
    EXPECT_EQ(got[1].at(0).toString(), QStringLiteral("KIT: K1KIT DE LIMPEZA COMPLETO PARA COZ"));
    EXPECT_EQ(got[3].at(0).toString(), QStringLiteral("DEV#Cli:1234567 Devolucao de Mercadorio"));
    for (const fb::Row& r : got)
        EXPECT_EQ(r.at(0).toString().size(), 39);
}

TEST_F(SaleWriter, CodesThatAreNotNumbersAreStoredAsZero)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90")}, "25,90");
    // The whole text has to be a number: the seller 3A becomes 0, not 3. Without a customer row
    // the history also loses the code and ends at "Cli:".
    sale.customerCode = QStringLiteral("MARIA");
    sale.customerRow.reset();
    sale.seller = QStringLiteral("3A");

    pos::writeConcludedSale(db, sale);

    const auto r = db.queryFirst(QStringLiteral("SELECT CODIGO, VENDEDOR FROM RECARQ"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toInt(), 0);
    EXPECT_EQ(r->at(1).toInt(), 0);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT VENDEDOR FROM FATURA"))->at(0).toInt(), 0);
    expectStock({{QStringLiteral("000101"), QStringLiteral("Cli:"), "0", "1", "25,90", "18,35", 0, 0}}, 50042, 0, 0);
}

struct PointsCase {
    const char* name;
    // Ignored when the company row is absent or has no rate.
    double moneyPerPoint;
    const char* customer;
    double current;
    const char* amount;
    double expected;
    // The company row as the sale finds it: with moneyPerPoint, without a rate, or absent.
    enum class Company { Rate, NoRate, NoRow } company = Company::Rate;
};

// Adds the case parameter to the sale fixture, so every case starts from the same products and
// customers.
class SaleWriterPoints : public SaleWriter, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(SaleWriterPoints, PointsAreAddedInTheSaleAndLoseTheirFraction)
{
    const PointsCase& c = GetParam();
    if (c.company == PointsCase::Company::NoRow)
        db.execute(QStringLiteral("DELETE FROM EMPRESA"));
    else if (c.company == PointsCase::Company::NoRate)
        db.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = NULL"));
    else
        db.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = :P"), {{QStringLiteral("P"), c.moneyPerPoint}});
    // Only the sale's customerCode changes with the case. customerRow still describes customer 7,
    // so the checks below also show that points and the last purchase date follow customerCode.
    const int code = QString::fromUtf8(c.customer).toInt();
    db.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = :P WHERE CODIGO = :C"),
               {{QStringLiteral("P"), c.current}, {QStringLiteral("C"), code}});
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", c.amount)}, c.amount);
    sale.customerCode = QString::fromUtf8(c.customer);
    // Surcharge and discount do not earn or cost points.
    sale.surcharge = money("100,00");
    // Counting these in would make the earning base 77,00 and give 10.6 + 7.7 = 18.3 in the first
    // case, so 18 instead of the expected 13. The 1000,00 payment must not count either.
    sale.discount = money("50,00");
    sale.payments[0] = payment("01S - DINHEIRO", "1000,00", "1000,00");

    pos::writeConcludedSale(db, sale);

    EXPECT_DOUBLE_EQ(points(code), c.expected);
    // The last purchase date changes in every case, including those that earn no points.
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT ULTCOMPRA FROM CLIENTES WHERE CODIGO = :C"), {{QStringLiteral("C"), code}})
                  ->at(0)
                  .toDate(),
              kDate);
}

// The fraction is dropped from the sum, not from each part: 10.6 + 27,00 / 10 = 13.3 gives 13,
// where cutting both first would give 12. Customers who earn nothing keep their fraction. The 0,30
// / 0.1 case needs decimal arithmetic, since in binary doubles the quotient falls just below 3 and
// would be cut to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleWriterPoints,
    ::testing::Values(PointsCase{"FractionLost", 10, "7", 10.6, "27,00", 13},
                      PointsCase{"ConsumerEarnsNone", 10, "1", 4.5, "27,00", 4.5},
                      PointsCase{"CompanyGivesNone", 0, "7", 10.6, "27,00", 10.6},
                      PointsCase{"DecimalQuotientIsWhole", 0.1, "7", 0, "0,30", 3},
                      PointsCase{"CompanyWithoutARate", 10, "7", 10.6, "27,00", 10.6, PointsCase::Company::NoRate},
                      PointsCase{"StoreWithoutACompanyRow", 10, "7", 10.6, "27,00", 10.6, PointsCase::Company::NoRow}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one number from the generator to the three tables that store it. The padding differs by
// text: the reference shows the value in five digits, 00042, while the sale number uses four,
// 0042. Longer values are not cut, so 12 and 12345 give 1212345.
TEST_F(SaleWriter, SaleNumberOfRegister5AndValue42)
{
    restartGenerator("TIPBAIXA", 41);
    const pos::SaleNumbering n = pos::drawSaleNumber(db, 5);
    EXPECT_EQ(n.tipbaixa, 42);
    EXPECT_EQ(n.nota, 50042);
    EXPECT_EQ(n.reference, QStringLiteral("Cx:05 Num:00042"));
    EXPECT_EQ(pos::saleNumberText(5, 42), QStringLiteral("050042"));
    EXPECT_EQ(pos::saleNumberText(12, 12345), QStringLiteral("1212345"));

    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90")}, "25,90");
    sale.tipbaixa = n.tipbaixa;
    sale.nota = n.nota;
    pos::writeConcludedSale(db, sale);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA"))->at(0).toLongLong(), 50042);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT NFISCAL FROM RECARQ"))->at(0).toLongLong(), 50042);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT NFISCAL FROM ESTFIC"))->at(0).toLongLong(), 50042);
}

TEST_F(SaleWriter, SaleNumbersBeyond32BitsAreStored)
{
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90")}, "25,90");
    sale.openCash = 15;
    // Above 2147483647, the largest signed 32-bit value. Joined to register 15 it gives
    // 153000000000, which the columns must return unchanged.
    sale.tipbaixa = 3000000000LL;
    sale.nota = 153000000000LL;

    pos::writeConcludedSale(db, sale);

    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA"))->at(0).toLongLong(), 153000000000LL);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT NFISCAL FROM ESTFIC"))->at(0).toLongLong(), 153000000000LL);
}

TEST_F(SaleWriter, SaleNumberTooLongForTheColumnsIsRefusedBeforeWriting)
{
    // The next value has 19 digits and still fits in 64 bits; with the two register digits in
    // front the sale number has 21 and no longer does.
    restartGenerator("TIPBAIXA", 9223372036854775000LL);
    try {
        pos::drawSaleNumber(db, 5);
        FAIL() << "a number of 21 digits was accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOTA"))) << e.message().toStdString();
    }

    restartGenerator("RECARQ", 100);
    const QStringList before = snapshot();
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90")}, "25,90");
    sale.tipbaixa = 9223372036854775001LL;
    // A nota of 0 would fit the columns, so the refusal has to rest on the register and tipbaixa.
    sale.nota = 0;
    EXPECT_THROW(pos::writeConcludedSale(db, sale), fb::Error);
    EXPECT_EQ(snapshot(), before);
    // No receivable number was drawn either.
    EXPECT_EQ(pos::NextGeneratorValue(db, QStringLiteral("RECARQ")), 101);
}

TEST_F(SaleWriter, NextGeneratorValueDrawsOnlyTheSaleGenerators)
{
    restartGenerator("RECARQ", 10);
    EXPECT_EQ(pos::NextGeneratorValue(db, QStringLiteral("recarq")), 11);
    EXPECT_EQ(pos::NextGeneratorValue(db, QStringLiteral("RECARQ")), 12);
    {
        // This transaction is never committed here, yet 13 stays used, because generators work
        // outside transaction control. The final draw below returns 14.
        fb::Transaction t = db.begin();
        EXPECT_EQ(pos::NextGeneratorValue(t, QStringLiteral("Recarq")), 13);
    }
    // A name that is not permitted is refused with the name quoted in the error, even if it begins
    // with a permitted one. The last draw of the test shows that neither attempt moved the RECARQ
    // generator.
    for (const QString& name : {QStringLiteral("FATURA"), QStringLiteral("RECARQ, 100) FROM RDB$DATABASE --")}) {
        try {
            pos::NextGeneratorValue(db, name);
            ADD_FAILURE() << name.toStdString() << " was drawn";
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Gerador não autorizado: ") + name);
        }
    }
    EXPECT_EQ(pos::NextGeneratorValue(db, QStringLiteral("RECARQ")), 14);
}

// A failure at any step of the write: nothing of the sale remains.
struct FailureCase {
    const char* name;
    const char* setup; // a statement run before the sale
    // Only a part of the message shown to the user, since the database adds text of its own around
    // it.
    const char* expectedText;
};

class SaleWriterFailure : public SaleWriter, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaleWriterFailure, LeavesNoRowAndCarriesTheDatabaseText)
{
    const FailureCase& c = GetParam();
    // Has to exist before the setup statement runs, because the trigger bodies refer to it.
    db.execute(QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha'"));
    db.execute(QString::fromUtf8(c.setup));

    // The sale is built to pass through every step that a case can break: two payments, a
    // discount, points, a product and a kit. It also balances: 55,90 - 5,90 = 50,00, paid as 20,00
    // + 30,00.
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90"),
                                   saleLine(QStringLiteral("/K1"), QStringLiteral("KIT LIMPEZA"), "1", "30,00")},
                                  "55,90");
    sale.discount = money("5,90");
    sale.payments[0] = payment("04N - CARTAO", "20,00", "20,00");
    sale.payments[1] = payment("01S - DINHEIRO", "30,00", "30,00");
    // Taken after the setup, so that any difference comes from the sale.
    const QStringList before = snapshot();

    try {
        pos::writeConcludedSale(db, sale);
        FAIL() << "the sale was written";
    } catch (const fb::Error& e) {
        const QString shown = pos::saleNotConcludedMessage(e.message());
        EXPECT_TRUE(shown.startsWith(
            QStringLiteral("A venda não foi concluída. Nenhum lançamento local foi mantido.\n")));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.expectedText))) << shown.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
}

// Several cases fail late on purpose, so that earlier rows need undoing: SecondReceivable lets the
// card's 04 row in and stops at the cash, and LastKitComponent stops at B after the product, the
// kit and A. The two CLIENTES triggers watch one column each, with IS DISTINCT FROM so that a
// change from null also counts.
INSTANTIATE_TEST_SUITE_P(
    Steps, SaleWriterFailure,
    ::testing::Values(
        FailureCase{"SecondReceivable",
                    "CREATE TRIGGER F FOR RECARQ BEFORE INSERT AS BEGIN "
                    "IF (NEW.DUPLICATA STARTING WITH '01') THEN EXCEPTION FALHA_TESTE 'falha no recebivel'; END",
                    "falha no recebivel"},
        FailureCase{"Points",
                    "CREATE TRIGGER F FOR CLIENTES BEFORE UPDATE AS BEGIN "
                    "IF (NEW.PONTOS IS DISTINCT FROM OLD.PONTOS) THEN EXCEPTION FALHA_TESTE 'falha nos pontos'; END",
                    "falha nos pontos"},
        FailureCase{"Discount",
                    "CREATE TRIGGER F FOR DESPLOJA BEFORE INSERT AS BEGIN EXCEPTION FALHA_TESTE 'falha no desconto'; END",
                    "falha no desconto"},
        FailureCase{"LastPurchase",
                    "CREATE TRIGGER F FOR CLIENTES BEFORE UPDATE AS BEGIN "
                    "IF (NEW.ULTCOMPRA IS DISTINCT FROM OLD.ULTCOMPRA) THEN EXCEPTION FALHA_TESTE 'falha na data'; END",
                    "falha na data"},
        FailureCase{"Sale",
                    "CREATE TRIGGER F FOR FATURA BEFORE INSERT AS BEGIN EXCEPTION FALHA_TESTE 'falha na fatura'; END",
                    "falha na fatura"},
        FailureCase{"FirstLedgerRow",
                    "CREATE TRIGGER F FOR ESTFIC BEFORE INSERT AS BEGIN EXCEPTION FALHA_TESTE 'falha no estoque'; END",
                    "falha no estoque"},
        FailureCase{"LastKitComponent",
                    "CREATE TRIGGER F FOR ESTFIC BEFORE INSERT AS BEGIN "
                    "IF (NEW.CODIGO = 'B') THEN EXCEPTION FALHA_TESTE 'falha no componente'; END",
                    "falha no componente"},
        FailureCase{"PaymentFormGone", "DELETE FROM FORMAPAGA WHERE CD = 1", "Forma de pagamento inválida: 01S - DINHEIRO"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleWriter, ServiceOrderNotReadBeforeTheSaleWritesNothing)
{
    const QStringList before = snapshot();
    // The order line is there but serviceOrders is left empty. The product line comes first, so
    // the test also shows that no ledger row of it survives.
    ConcludedSale sale = cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "25,90"),
                                   saleLine(QStringLiteral("\\12"), QStringLiteral("OS 12"), "1", "0")},
                                  "25,90");
    EXPECT_THROW(pos::writeConcludedSale(db, sale), fb::Error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SaleWriter, TwoTerminalsSellingToTheSameCustomerBothKeepTheirPoints)
{
    // Starts from a whole number, so that the final balance is exactly the points earned.
    db.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 0 WHERE CODIGO = 7"));
    constexpr int kSalesEach = 8;
    std::mutex guard;
    QStringList errors;
    // Each thread opens its own connection, so the two sales compete in the database as two
    // terminals would. Exceptions are collected as text because one leaving a std::thread would
    // end the whole program.
    auto terminal = [&](int number) {
        try {
            fb::Connection own(settingsFor(path));
            for (int i = 0; i < kSalesEach; ++i) {
                ConcludedSale sale =
                    cashSale({saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ"), "1", "30,00")}, "30,00");
                sale.terminal = number;
                // Keeps the sale numbers apart: terminal 1 uses 100 to 107 and terminal 2 uses 200
                // to 207, so the first sale gets 50100.
                sale.tipbaixa = number * 100 + i;
                sale.nota = *pos::saleNumber(sale.openCash, sale.tipbaixa);
                pos::writeConcludedSale(own, sale);
            }
        } catch (const std::exception& e) {
            std::lock_guard lock(guard);
            errors << QString::fromUtf8(e.what());
        }
    };
    std::thread first(terminal, 1);
    std::thread second(terminal, 2);
    // Both threads must finish before the checks read `errors`, and before the locals the lambda
    // captured by reference go away.
    first.join();
    second.join();

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // Each 30,00 sale earns 3 points, so sixteen sales give 48. A lower balance would mean that
    // one terminal overwrote points added by the other.
    EXPECT_DOUBLE_EQ(points(7), 3.0 * 2 * kSalesEach);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA"))->at(0).toInt(), 2 * kSalesEach);
    // Counting distinct IDs shows that every sale drew a receivable number of its own.
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM RECARQ"))->at(0).toInt(), 2 * kSalesEach);
}

} // namespace

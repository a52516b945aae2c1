/*
 * Checks the posting of a supplier's invoice, first the pure rules (history text, invoice number,
 * cost with IPI, average cost) and then the whole posting against the store. One call to post
 * writes the payables to PAGARQ and PAGFIC, the stock entries to ESTFIC and the new figures to
 * PRODUTOS, and deletes the purchase orders it received. The store tests start from one prepared
 * invoice, change the part under test, and compare tables as text. The failing and refused
 * postings are held against a snapshot taken before them, since a posting must leave either its
 * full set of rows or none.
 */
#include "registers/IncomingInvoice.h"
#include "registers/PurchaseOrders.h"
#include "store/StockBalance.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace incominginvoice;

namespace {

// Fixed rather than today's date, because the expected rows below spell it out.
const QDate kDay{2026, 12, 10};

TEST(IncomingInvoiceRules, HistoryTag)
{
    // The number is trimmed and the labels stay even when both parts are empty. In the last case
    // the text is cut at 50 characters: 12 for "NF:4567 OBS:" and 38 of the remark.
    const struct {
        const char *number, *obs, *tag;
    } cases[] = {
        {"  123 ", "ABC", "NF:123 OBS:ABC"},
        {"", "", "NF: OBS:"},
        {"4567", "PEDIDO N.12 ENTREGUE PELA TRANSPORTADORA NO SABADO DE MANHA",
         "NF:4567 OBS:PEDIDO N.12 ENTREGUE PELA TRANSPORTADO"},
    };
    for (const auto& c : cases) {
        const QString tag = historyOf(QString::fromLatin1(c.number), QString::fromLatin1(c.obs));
        EXPECT_EQ(tag, QString::fromLatin1(c.tag));
        EXPECT_LE(tag.size(), 50);
    }
}

TEST(IncomingInvoiceRules, InvoiceNumberForTheLedger)
{
    EXPECT_EQ(invoiceNumber(QStringLiteral(" 123 ")), 123);
    // Does not fit in 32 bits, so the number has to stay 64-bit all the way to the ledger.
    EXPECT_EQ(invoiceNumber(QStringLiteral("9876543210")), 9876543210LL);
    // The twenty nines are digits throughout but exceed 64 bits; they are refused rather than
    // wrapped or clipped.
    for (const char* notWhole : {"", "12A", "1,5", "-4", "0", "99999999999999999999"})
        EXPECT_EQ(invoiceNumber(QString::fromLatin1(notWhole)), std::nullopt) << notWhole;
}

TEST(IncomingInvoiceRules, ImportedCostCarriesTheIpi)
{
    EXPECT_EQ(costWithIpi(money("10,00"), 10), money("11,00"));
    EXPECT_EQ(costWithIpi(money("10,00"), 0), money("10,00"));
    // 3,33 plus 5% is 3,4965: the fourth decimal is kept, not rounded away to cents.
    EXPECT_EQ(costWithIpi(money("3,33"), 5), money("3,4965"));
    EXPECT_EQ(totalCost({{QStringLiteral("1"), {}, money("4"), money("11,00"), {}}}), money("44,00"));
}

TEST(IncomingInvoiceRules, AverageCost)
{
    using stockmovement::ProductFigures;
    // The three figures of before are stock, average and cost. The first case gives (10 x 5 + 10 x
    // 7) / 20 = 6. With no stock the old average has no weight, so the last case gives 4 x 8 / 4 =
    // 8. A nullopt result means the stored average is to be left alone, and also avoids dividing
    // by a stock of zero.
    const struct {
        ProductFigures before;
        const char *q, *c;
        std::optional<Currency> medio;
    } cases[] = {
        {{money("10"), money("5,00"), money("5,00")}, "10", "7,00", money("6,00")},
        // The stock comes back to zero: the average stays.
        {{money("-3"), money("5,00"), money("4,00")}, "3", "7,00", std::nullopt},
        // No average yet: the cost stands for it, never 0.
        {{money("10"), std::nullopt, money("5,00")}, "10", "7,00", money("6,00")},
        {{money("0"), money("5,00"), money("5,00")}, "4", "8,00", money("8,00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(averageAfter(c.before, money(c.q), money(c.c)), c.medio) << c.q << " at " << c.c;
}

class IncomingInvoices : public StoreTest {
protected:
    // Supplier 7 has a name longer than a payable stores, and product 000001 starts with 10 in
    // stock at an average of 5. The expected averages and balances below are worked from these
    // figures.
    IncomingInvoices()
    {
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, :N)"),
                     {{QStringLiteral("N"), QStringLiteral("DISTRIBUIDORA DE PAPEIS E CANETAS NORTE")}});
        product({.code = QStringLiteral("000001"), .price = money("9"), .cost = money("5,00")});
        product({.code = QStringLiteral("000002"), .price = money("20"), .cost = money("12,00")});
        main.execute(QStringLiteral("UPDATE PRODUTOS SET MEDIO = 5 WHERE CODIGO = '000001'"));
        // This opening entry takes ID 1, which is why later queries on ESTFIC ask for ID > 1 to
        // see just what a posting wrote.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA) VALUES (1, '000001', :D, 10)"),
                     {{QStringLiteral("D"), kDay.addDays(-5)}});
    }

    // A line holds code, name, quantity, cost and price. The titles add up to the lines at cost:
    // 10 x 7 + 3 x 15 = 115 = 50 + 65. The number carries blanks on purpose, to be trimmed by the
    // posting.
    Invoice twoLinesTwoTitles()
    {
        Invoice inv;
        inv.number = QStringLiteral(" 123 ");
        inv.date = kDay;
        inv.obs = QStringLiteral("ABC");
        inv.supplier = 7;
        inv.lines = {{QStringLiteral("000001"), QStringLiteral("P1"), money("10"), money("7,00"), money("12,00")},
                     {QStringLiteral("000002"), QStringLiteral("P2"), money("3"), money("15,00"), money("25,00")}};
        inv.titles = {{QStringLiteral("T-1"), QDate(2027, 1, 10), money("50,00")},
                      {QStringLiteral("T-2"), QDate(2027, 2, 10), money("65,00")}};
        return inv;
    }

    QStringList rows(const QString& sql) { return rowsOf(main, sql); }
    // The rows as text, one a line: a failure shows both sides readably.
    std::string table(const QString& sql) { return rows(sql).join(u'\n').toStdString(); }
    static std::string joined(const QStringList& l) { return l.join(u'\n').toStdString(); }

    // A snapshot of what a posting touches, compared before and after one that must change
    // nothing. If post comes to write another table or another PRODUTOS column, add it here, or
    // its rollback goes unchecked.
    QStringList everything()
    {
        return rows(QStringLiteral("SELECT * FROM PAGARQ ORDER BY ID")) + rows(QStringLiteral("SELECT * FROM PAGFIC ORDER BY ID")) +
               rows(QStringLiteral("SELECT * FROM ESTFIC ORDER BY ID")) +
               rows(QStringLiteral("SELECT CODIGO, MEDIO, CUSTO, VALOR FROM PRODUTOS ORDER BY CODIGO")) +
               rows(QStringLiteral("SELECT * FROM COMPRAS")) + rows(QStringLiteral("SELECT * FROM COMPPED"));
    }
};

TEST_F(IncomingInvoices, ATwoLineTwoTitlePostingWritesTheseRows)
{
    const Posted done = post(main, twoLinesTwoTitles());
    EXPECT_EQ(done.lines, 2);
    EXPECT_EQ(done.titles, 2);

    // The registered name cut to 30 characters, as the payable stores it.
    const QString name = QStringLiteral("DISTRIBUIDORA DE PAPEIS E CANE");
    // A dash stands for a column left unset. Both titles carry the invoice's date as EMISSAO and
    // their own due date as VENCIMENTO.
    EXPECT_EQ(table(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, BAIXA, JUROS, TIPO, "
                                  "IMPRESSO, NFISCAL, TOTAL, BANCO, OBS FROM PAGARQ ORDER BY ID")),
              joined({QStringLiteral("T-1|7|%1|2026-12-10|2027-01-10|50.0000|-|-|-|-|-|-|-|-").arg(name),
                     QStringLiteral("T-2|7|%1|2026-12-10|2027-02-10|65.0000|-|-|-|-|-|-|-|-").arg(name)}));
    // Each title has a second row here, matched by DUPLICATA; CODIGO stays unset, so the supplier
    // has to be found through PAGARQ.
    EXPECT_EQ(table(QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC, JUROS FROM PAGFIC ORDER BY ID")),
              joined({QStringLiteral("T-1|-|2026-12-10|2027-01-10|50.0000|D|-"),
                     QStringLiteral("T-2|-|2026-12-10|2027-02-10|65.0000|D|-")}));
    // SAIDA is written as 0 and not left unset, and the trimmed number goes both into the history
    // text and, as a number, into NFISCAL.
    EXPECT_EQ(table(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, VALOR, CUSTO, PEDIDO, "
                                  "CAIXA, TERMINAL, GCOL, GROW FROM ESTFIC WHERE ID > 1 ORDER BY ID")),
              joined({QStringLiteral("000001|2026-12-10|NF:123 OBS:ABC|10.0000|0.0000|123|12.0000|7|-|-|-|-|-"),
                     QStringLiteral("000002|2026-12-10|NF:123 OBS:ABC|3.0000|0.0000|123|25.0000|15|-|-|-|-|-")}));
    // Product 000001 had 10 at 5 and gets 10 at 7, hence the average 6. Product 000002 had no
    // stock, so its average is simply the new cost, 15. CUSTO and VALOR take the line's cost and
    // price.
    EXPECT_EQ(table(QStringLiteral("SELECT CODIGO, MEDIO, CUSTO, VALOR FROM PRODUTOS ORDER BY CODIGO")),
              joined({QStringLiteral("000001|6.0000|7.0000|12.0000"), QStringLiteral("000002|15.0000|15.0000|25.0000")}));
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000001")), money("20"));
}

TEST_F(IncomingInvoices, AProductOnTwoLinesAveragesInLineOrder)
{
    Invoice inv = twoLinesTwoTitles();
    inv.titles.clear();
    // The second line has to start from what the first one left, 20 at 6. Worked from the figures
    // before the posting it would give (10 x 5 + 20 x 10) / 30, about 8,33, and the first line's
    // cost would be lost.
    inv.lines = {{QStringLiteral("000001"), {}, money("10"), money("7,00"), money("9")},
                 {QStringLiteral("000001"), {}, money("20"), money("10,00"), money("9")}};
    post(main, inv);
    // 10 at 5 + 10 at 7 = 6; then 20 at 6 + 20 at 10 = 8.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT MEDIO FROM PRODUTOS WHERE CODIGO = '000001'"))->at(0).toCurrency(),
              money("8"));
}

TEST_F(IncomingInvoices, TheImportedOrderGoesAndOnlyIt)
{
    using namespace purchaseorders;
    const Order imported = create(main), other = create(main);
    // The last value is the IPI percentage, the one that turns the 10,00 of the order into a cost
    // of 11,00 on import.
    addLine(main, imported.codigo, {QStringLiteral("000002"), money("4"), money("10,00"), 0, 10});
    addLine(main, other.codigo, {QStringLiteral("000002"), money("1"), money("1"), 0, 0});

    const auto in = importOrder(main, imported.codigo);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->lines.size(), 1u);
    EXPECT_EQ(in->lines[0].cost, money("11,00"));
    // The order line gives no sale price; the import takes it from the product register, where
    // 000002 stands at 20.
    EXPECT_EQ(in->lines[0].price, money("20"));
    EXPECT_EQ(totalCost(in->lines), money("44,00"));
    // An unknown order gives nullopt, which a caller can tell from an order that has no lines.
    EXPECT_EQ(importOrder(main, 999), std::nullopt);

    Invoice inv = twoLinesTwoTitles();
    inv.lines = in->lines;
    // These codes tell post which orders to remove. The other order holds the same product and
    // still stays, so a matching product code is not enough.
    inv.importedOrders = {imported.codigo};
    post(main, inv);
    EXPECT_EQ(byCode(main, imported.codigo), std::nullopt);
    EXPECT_TRUE(lines(main, imported.codigo).empty());
    EXPECT_TRUE(byCode(main, other.codigo));
    EXPECT_EQ(lines(main, other.codigo).size(), 1u);
}

// "Estornar" on every line of an order means it was not received: the posting
// keeps it, and removes only the order whose lines it posts.
TEST_F(IncomingInvoices, AnOrderWhoseLinesWereAllReversedIsNotDeleted)
{
    using namespace purchaseorders;
    // Both orders include product 000002, so a line has to be traced to its order by the order's
    // code and not by its product.
    const Order reversed = create(main), received = create(main);
    addLine(main, reversed.codigo, {QStringLiteral("000001"), money("2"), money("5,00"), 0, 0});
    addLine(main, reversed.codigo, {QStringLiteral("000002"), money("1"), money("12,00"), 0, 0});
    addLine(main, received.codigo, {QStringLiteral("000002"), money("3"), money("15,00"), 0, 0});

    Invoice inv = twoLinesTwoTitles();
    inv.lines.clear();
    for (const Order& o : {reversed, received}) {
        const auto in = importOrder(main, o.codigo);
        ASSERT_TRUE(in);
        inv.lines.insert(inv.lines.end(), in->lines.begin(), in->lines.end());
        inv.importedOrders.push_back(o.codigo);
    }
    ASSERT_EQ(inv.lines.size(), 3u);
    removeLine(inv, 0);
    EXPECT_EQ(inv.importedOrders, (std::vector<int>{reversed.codigo, received.codigo})) << "one of its lines is left";
    // Index 0 again, because the first removal moved the other lines up. This takes the reversed
    // order's last line, and with it removeLine drops the order's code from importedOrders.
    removeLine(inv, 0);
    EXPECT_EQ(inv.importedOrders, std::vector<int>{received.codigo});
    ASSERT_EQ(inv.lines.size(), 1u);

    post(main, inv);
    EXPECT_TRUE(byCode(main, reversed.codigo)) << "never received";
    EXPECT_EQ(lines(main, reversed.codigo).size(), 2u);
    EXPECT_EQ(byCode(main, received.codigo), std::nullopt);
    EXPECT_TRUE(lines(main, received.codigo).empty());
    EXPECT_EQ(table(QStringLiteral("SELECT CODIGO, ENTRADA, NFISCAL FROM ESTFIC WHERE ID > 1 ORDER BY ID")),
              joined({QStringLiteral("000002|3.0000|123")}));
}

// A number that is not a whole number would be stored as 0 and mix such
// invoices: refused in the field's words, nothing written.
TEST_F(IncomingInvoices, ANumberThatIsNotAWholeNumberIsRefused)
{
    // Taken once, before the loop: every refused number must leave the store exactly here.
    const QStringList before = everything();
    for (const char* typed : {"", "12A", "1,5", "-4", "0"}) {
        Invoice inv = twoLinesTwoTitles();
        inv.number = QString::fromLatin1(typed);
        // Caught by hand instead of with EXPECT_THROW because the wording is checked too; without
        // the ADD_FAILURE a posting that went through would pass unnoticed.
        try {
            post(main, inv);
            ADD_FAILURE() << "posted with the number \"" << typed << "\"";
        } catch (const Refused& r) {
            EXPECT_EQ(r.message(), QStringLiteral("O valor de Nota Fiscal N. não é um número válido.")) << typed;
        }
        // Compared inside the loop, so that a row written for one number is reported with that
        // number.
        EXPECT_EQ(everything(), before) << typed;
    }
}

TEST_F(IncomingInvoices, AFailureAtAnyWriteLeavesTheStoreAsItWas)
{
    using namespace purchaseorders;
    const Order o = create(main);
    addLine(main, o.codigo, {QStringLiteral("000002"), money("1"), money("1"), 0, 0});
    Invoice inv = twoLinesTwoTitles();
    // Ties the second line to the order, as an import would, so the order's deletion is part of
    // this posting.
    inv.lines[1].order = o.codigo;
    inv.importedOrders = {o.codigo};
    const QStringList before = everything();

    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    // One fault for each kind of write. The conditions on T-2 and 000002 pick the second title and
    // the second line, so earlier rows have already been written when the failure comes and there
    // is something to undo.
    const char* faults[] = {
        "CREATE TRIGGER TESTE_FALHA FOR PAGARQ BEFORE INSERT AS BEGIN IF (NEW.DUPLICATA = 'T-2') THEN EXCEPTION TESTE_FALHA; END",
        "CREATE TRIGGER TESTE_FALHA FOR PAGFIC BEFORE INSERT AS BEGIN IF (NEW.DUPLICATA = 'T-2') THEN EXCEPTION TESTE_FALHA; END",
        "CREATE TRIGGER TESTE_FALHA FOR ESTFIC BEFORE INSERT AS BEGIN IF (NEW.CODIGO = '000002') THEN EXCEPTION TESTE_FALHA; END",
        "CREATE TRIGGER TESTE_FALHA FOR PRODUTOS BEFORE UPDATE AS BEGIN IF (NEW.CODIGO = '000002') THEN EXCEPTION TESTE_FALHA; END",
        "CREATE TRIGGER TESTE_FALHA FOR COMPRAS BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END",
    };
    for (const char* fault : faults) {
        main.execute(QString::fromLatin1(fault));
        EXPECT_ANY_THROW(post(main, inv)) << fault;
        EXPECT_EQ(everything(), before) << fault;
        // The next fault creates a trigger of the same name, so this one has to go first.
        main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
        // The triggers change between rounds; clearing the cache makes the next posting prepare
        // its statements anew instead of using ones made under the previous trigger.
        main.clearStatementCache();
    }
    // The same invoice posts once no trigger stands in the way. This shows that the failures came
    // from the faults, and that the failed attempts did not spoil the invoice for another try.
    post(main, inv);
    EXPECT_NE(everything(), before);
}

TEST_F(IncomingInvoices, RefusalsInsideThePostingWriteNothing)
{
    const QStringList before = everything();
    // A title another seat posted after this one was typed.
    main.execute(QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO) VALUES (500, 'T-2', 99)"));
    // A second snapshot, since the other seat's title has to survive the refusal. That title
    // belongs to code 99 and this invoice to supplier 7: a title number may be used once in the
    // store, not once per supplier.
    const QStringList withOther = everything();
    try {
        post(main, twoLinesTwoTitles());
        ADD_FAILURE() << "a title already posted was taken";
    } catch (const Refused& r) {
        EXPECT_TRUE(r.message().contains(QStringLiteral("Titulo com esse numero ja Cadastrado")));
        EXPECT_TRUE(r.message().contains(QStringLiteral("T-2")));
    }
    EXPECT_EQ(everything(), withOther);
    EXPECT_TRUE(titleTaken(main, QStringLiteral("T-2")));
    // Clears the way for the cases below, which would otherwise be refused for the title and not
    // for their own reason.
    main.execute(QStringLiteral("DELETE FROM PAGARQ"));
    EXPECT_EQ(everything(), before);

    Invoice unknownSupplier = twoLinesTwoTitles();
    // Just supplier 7 is registered. An unknown supplier and a missing one are both refused while
    // the invoice has titles, as a payable needs someone to be owed to.
    unknownSupplier.supplier = 8;
    EXPECT_THROW(post(main, unknownSupplier), Refused);
    unknownSupplier.supplier.reset();
    EXPECT_THROW(post(main, unknownSupplier), Refused);

    Invoice goneProduct = twoLinesTwoTitles();
    // The fault is in the second line, after a good first line and two good titles, so the
    // comparison below also covers whatever was written before it was met.
    goneProduct.lines[1].code = QStringLiteral("000077");
    try {
        post(main, goneProduct);
        ADD_FAILURE() << "a line of a product not registered was posted";
    } catch (const Refused& r) {
        EXPECT_EQ(r.message(), QStringLiteral("Produto Nao Localizado 000077"));
    }
    EXPECT_EQ(everything(), before);

    // Without titles no supplier is needed, and no payable is written.
    Invoice noTitles = twoLinesTwoTitles();
    // Titles and supplier go together: with the titles still there, the missing supplier would be
    // refused as above.
    noTitles.titles.clear();
    noTitles.supplier.reset();
    post(main, noTitles);
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM PAGARQ")).isEmpty());
}

} // namespace

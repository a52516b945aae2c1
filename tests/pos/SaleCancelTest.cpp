/*
 * Writes sales into a test database, cancels them with pos::cancelSale and compares text snapshots
 * of the tables from before and after. The SaleCancel fixture seeds its data in the constructor; a
 * typical test then takes a snapshot, writes a sale, reads its row back with saleRow() and passes
 * that row to the cancellation. The log of cancellations stays out of the comparison, because it
 * is the trace that must remain, unless a test expects no change at all. CancelForm reuses the
 * same data to drive the window through its child widgets while the watcher answers the dialogs.
 */
#include "pos/UnitCancel.h"

#include "platform/firebird/Connection.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

using namespace testing_support;
using pos::ConcludedSale;
using pos::SaleToCancel;

namespace {

const QDate kDate(2024, 3, 15);

// The counter runs on for the whole process, so the numbers are unique across sales but depend on
// which tests ran before; no test can expect a fixed one.
PedidoLine saleLine(const QString& code, const QString& name, const char* quantity, const char* price)
{
    static int next = 0;
    PedidoLine l;
    l.ID = l.Linha = ++next;
    l.Codigo = code;
    l.Nome = name;
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// A new installation's main database with payment forms, a customer who has
// points, products, a kit and a service order; sales are written with the
// closes' own writers.
class SaleCancel : public StoreTest {
protected:
    SaleCancel()
    {
        // One point for each full 10,00: the quick sale earns 10 on its 100,00, the credit sale 9
        // on its subtotal of 95,00.
        db.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        // Payment form 1 DINHEIRO comes with the new database.
        paymentForm({.id = 2, .code = 4, .name = QStringLiteral("CARTAO"), .settles = false});
        // The customer already bought on the sale's date, so the last-purchase
        // date (which a cancellation keeps) stays what it was.
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA SILVA"), .points = 40, .lastPurchase = kDate});
        product(1, "000101", "ARROZ 5KG", "25,90", "18,35");
        product(2, "A", "ESPONJA", "4,00", "2,10");
        product(3, "B", "DETERGENTE", "9,00", "6,00");
        product(4, "000045", "PANELA", "10,00", "7,50");
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', 'A', 3)"));
        db.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', 'B', 1)"));
        // A service order is billed once: sales beside the one a test cancels bill orders of their own.
        db.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS) VALUES (1, 12, '8')"));
        db.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS) VALUES (2, 13, '8')"));
        db.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS) VALUES (3, 14, '8')"));
        db.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (1, '12', 'A', 2, 4)"));
        db.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                  "VALUES (1, '12', 'MAO DE OBRA', 1, 50)"));
        // Stock and cash the store had before any of the test's sales.
        db.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA, NFISCAL, CAIXA, TERMINAL) "
                                  "VALUES (GEN_ID(ESTFIC, 1), 'A', :D, 100, 0, 0, 0, 0)"),
                   {{QStringLiteral("D"), kDate.addDays(-10)}});
        // This expense has the date, register and terminal of quickSale(5, 42, 2). A cancellation
        // that removed discount rows without looking at the history text would take it too, and
        // the snapshots would differ.
        db.execute(QStringLiteral("INSERT INTO DESPLOJA (DATA, CAIXA, TERMINAL, HISTORICO, VALOR) "
                                  "VALUES (:D, 5, 2, 'GAS', 30)"),
                   {{QStringLiteral("D"), kDate}});
    }

    void product(int id, const char* code, const char* name, const char* price, const char* cost)
    {
        // Qualified because the five-argument function hides the base class's product(), which
        // takes a struct.
        StoreTest::product({.id = id,
                            .code = QString::fromUtf8(code),
                            .name = QString::fromUtf8(name),
                            .price = money(price),
                            .cost = money(cost)});
    }

    // A quick-close sale of register `caixa` on `terminal` with a product, a
    // kit, a return and a service order, 100,00 less a 5,00 discount, paid
    // 45,00 in cash (settled) and 50,00 on a card (open).
    ConcludedSale quickSale(int caixa, std::int64_t tipbaixa, int terminal, int serviceOrder = 12)
    {
        ConcludedSale s;
        s.date = kDate;
        s.confirmedAt = QDateTime(kDate, QTime(14, 5, 9));
        s.dueDate = kDate.addDays(30);
        s.tipbaixa = tipbaixa;
        s.openCash = caixa;
        // The register goes in front of the value padded to four digits: 5 and 42 give 50042. The
        // pair must form a number, since the result is dereferenced at once.
        s.nota = *pos::saleNumber(caixa, tipbaixa);
        s.terminal = terminal;
        s.customerCode = QStringLiteral("7");
        s.customerName = QStringLiteral("MARIA SILVA");
        s.customerRow.emplace();
        s.customerRow->codigo = QStringLiteral("7");
        s.customerRow->nome = QStringLiteral("MARIA SILVA");
        s.seller = QStringLiteral("3");
        s.priceTable = 0;
        // The lines come to 25,90 + 2 x 10,00 - 10,00 + 64,10 = 100,00, which has to match the
        // amount set by hand below.
        s.lines = {saleLine(QStringLiteral("000101"), QStringLiteral("ARROZ 5KG"), "1", "25,90"),
                   saleLine(QStringLiteral("/K1"), QStringLiteral("KIT LIMPEZA"), "2", "10,00"),
                   saleLine(QStringLiteral("DEV#45"), QStringLiteral("PANELA"), "1", "-10,00"),
                   saleLine(QStringLiteral("\\%1").arg(serviceOrder), QStringLiteral("ORDEM 12"), "1", "64,10")};
        // Looks up the orders named in the lines, so s.lines must be filled first.
        s.serviceOrders = pos::loadServiceOrders(db, s.lines);
        s.amount = money("100,00");
        s.discount = money("5,00");
        // The text carries the form's code and whether it settles: 01S is settled at once, 04N
        // stays open. 45,00 + 50,00 cover the 95,00 left after the discount.
        s.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("45,00"), money("45,00")};
        s.payments[1] = {QStringLiteral("04N - CARTAO"), money("50,00"), money("50,00")};
        return s;
    }

    // The number alone does not identify a sale, so register and terminal are part of the search.
    SaleToCancel saleRow(std::int64_t nota, int caixa, int terminal)
    {
        const auto r = db.queryFirst(QStringLiteral("SELECT ID, NOTA, DATA, VALOR, CAIXA, TERMINAL FROM FATURA "
                                                    "WHERE NOTA = :N AND CAIXA = :C AND TERMINAL = :T"),
                                     {{QStringLiteral("N"), nota}, {QStringLiteral("C"), caixa}, {QStringLiteral("T"), terminal}});
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded and an empty sale goes back.
        EXPECT_TRUE(r.has_value());
        if (!r)
            return {};
        // The order is that of SaleToCancel, not of the SELECT: register and terminal, columns 4
        // and 5, come before date and value.
        return {r->at(0).toLongLong(), r->at(1).toLongLong(), r->at(4).toInt(), r->at(5).toInt(), r->at(2).toDate(),
                r->at(3).toCurrency()};
    }

    std::int64_t count(const QString& sql)
    {
        return db.queryFirst(sql)->at(0).toLongLong();
    }

    // Every row of every table of the database, as text, sorted; the log of
    // cancellations is left out unless asked for.
    QStringList snapshot(bool withLog = false)
    {
        QStringList out;
        // The table list comes from the database's own catalogue, so a table added to the schema
        // is compared without a change here. System tables and views are skipped. TRIM removes the
        // padding of the fixed-width name, which would spoil the comparison with EXCLUIDOS.
        for (const fb::Row& t : db.query(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                                        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"))) {
            const QString table = t.at(0).toString();
            if (table == QLatin1String("EXCLUIDOS") && !withLog)
                continue;
            // The stock balances are deltas of the ledger: what must come back is their sum per cell.
            const QString rows = table == QLatin1String("ESTSALDO")
                                     ? QStringLiteral("SELECT CODIGO, GCOL, GROW, SUM(QUANT), SUM(LINHAS) FROM ESTSALDO "
                                                      "GROUP BY CODIGO, GCOL, GROW HAVING SUM(LINHAS) <> 0 OR SUM(QUANT) <> 0")
                                     : QStringLiteral("SELECT * FROM %1").arg(table);
            // For ESTSALDO the HAVING clause has dropped cells whose quantities and line counts
            // both add up to zero, so deltas that cancel out compare equal to having no rows at
            // all.
            for (const fb::Row& r : db.query(rows)) {
                // A null gets a text of its own, so a column that was null before the sale and
                // blank after the cancellation still shows as a difference.
                QStringList cells;
                for (int i = 0; i < r.size(); ++i)
                    cells << (r.at(i).isNull() ? QStringLiteral("<null>") : r.at(i).toString());
                out << table + u':' + cells.join(u'|');
            }
        }
        // The queries have no ORDER BY, so the same rows may come back in another order; sorting
        // makes two snapshots comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The rows one snapshot has and the other lacks, for a readable failure.
    static std::string difference(const QStringList& before, const QStringList& after)
    {
        // Tests membership alone, so rows that differ just in how often they occur are not listed.
        // The verdict comes from comparing the whole lists, not from this text.
        QStringList d;
        for (const QString& r : before)
            if (!after.contains(r))
                d << QStringLiteral("- ") + r;
        for (const QString& r : after)
            if (!before.contains(r))
                d << QStringLiteral("+ ") + r;
        return d.join(u'\n').toStdString();
    }

    QString path = mainPath();
    fb::Connection& db = main;
};

TEST_F(SaleCancel, QuickCloseSaleLeavesEveryTableAsBeforeTheSaleAndIsLogged)
{
    const QStringList before = snapshot();
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    const QStringList sold = snapshot();
    // Receivables (one settled, one open), the discount row, FATURA, the
    // product, kit with components, return and service-order rows, and points.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECARQ")), 2);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NOT NULL")), 1);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DESPLOJA WHERE HISTORICO = 'Desconto Cupom 050042'")), 1);
    ASSERT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = 50042")), 7);
    // Guards the comparison below: had the sale changed nothing, equal snapshots would prove
    // nothing.
    ASSERT_NE(sold, before);

    const pos::CancellationResult r = pos::cancelSale(db, saleRow(50042, 5, 2), QStringLiteral("GERENTE"));

    EXPECT_EQ(snapshot(), before) << difference(before, snapshot());
    EXPECT_EQ(r.receivables, 2);
    EXPECT_EQ(r.discountRows, 1);
    EXPECT_EQ(r.customer, 7);
    EXPECT_EQ(r.pointsRemoved, 10);

    // The snapshot leaves this table out, so its row is checked by itself. The logged value is the
    // 100,00 stored in FATURA, before the discount.
    const fb::Rows log = db.query(QStringLiteral("SELECT DATA, USUARIO, CUPOM, VALOR FROM EXCLUIDOS"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].at(0).toDate(), kDate);
    EXPECT_EQ(log[0].at(1).toString(), QStringLiteral("GERENTE"));
    EXPECT_EQ(log[0].at(2).toString(), QStringLiteral("CP:50042 CX:5 Term:2"));
    EXPECT_EQ(log[0].at(3).toCurrency(), money("100,00"));
}

TEST_F(SaleCancel, CreditSaleLosesItsInstalmentsAndItsOwnDiscountRow)
{
    const QStringList before = snapshot();
    pos::CreditSale c;
    c.sale = quickSale(5, 0, 2);
    // In a credit sale the money is in the down payment and the plan instead: 25,00 + 35,00 +
    // 35,00 = 95,00, the subtotal.
    c.sale.payments = {};
    c.subtotal = money("95,00");
    c.discountTag = QStringLiteral("DSC:0,050  ");
    c.downTaken = c.downTyped = money("25,00");
    c.downForm = 1;
    c.plan = {{QStringLiteral("0401"), kDate.addDays(30), money("35,00")},
              {QStringLiteral("0402"), kDate.addDays(60), money("35,00")}};
    // Unlike quickSale(), this writer draws its number from the sequence: after 41 comes 42, which
    // register 5 turns into 50042. Snapshots cover tables alone, so the moved sequence does not
    // upset the comparison.
    db.execute(QStringLiteral("ALTER SEQUENCE TIPBAIXA RESTART WITH 41"));
    const pos::CreditSaleWritten written = pos::writeCreditSale(db, c);
    ASSERT_EQ(written.nota, 50042);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DESPLOJA WHERE HISTORICO = 'Desconto CupomCx:05 Num:0042'")), 1);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE NFISCAL = 50042")), 3);

    const pos::CancellationResult r = pos::cancelSale(db, saleRow(50042, 5, 2), QStringLiteral("GERENTE"));

    EXPECT_EQ(snapshot(), before) << difference(before, snapshot());
    EXPECT_EQ(r.receivables, 3);
    EXPECT_EQ(r.discountRows, 1);
    EXPECT_EQ(r.pointsRemoved, 9); // 95,00 at 10,00 a point
}

TEST_F(SaleCancel, SalesWithTheSameNumberOnAnotherTerminalOrRegisterAreUntouched)
{
    // The same number on terminal 3, and on register 0 of the same terminal
    // (register 0 and generator value 50042 also give 50042).
    pos::writeConcludedSale(db, quickSale(5, 42, 3, 13));
    pos::writeConcludedSale(db, quickSale(0, 50042, 2, 14));
    // Taken with both neighbours already stored, so losing or altering one of their rows shows up
    // as a difference.
    const QStringList before = snapshot();
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE NOTA = 50042")), 3);

    pos::cancelSale(db, saleRow(50042, 5, 2), QStringLiteral("GERENTE"));

    EXPECT_EQ(snapshot(), before) << difference(before, snapshot());
    // Only the cancelled sale's order is released.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORDSERVICO WHERE FATURADO IS NULL")), 1);
    // Together with the count above, this pins the released order to 12 while 13 and 14 stay
    // billed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORDSERVICO WHERE CODIGO = 12 AND FATURADO IS NULL")), 1);
}

TEST_F(SaleCancel, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    const SaleToCancel sale = saleRow(50042, 5, 2);
    db.execute(QStringLiteral("CREATE EXCEPTION E_BLOQUEADO 'bloqueado pelo teste'"));
    // Each trigger blocks a different table, so the cancellation breaks off at a different step
    // and the undoing is checked for each. They share one name so that the same DROP fits every
    // round.
    const char* triggers[] = {
        "CREATE TRIGGER T_FALHA FOR RECARQ BEFORE DELETE AS BEGIN EXCEPTION E_BLOQUEADO; END",
        "CREATE TRIGGER T_FALHA FOR ESTFIC BEFORE DELETE AS BEGIN EXCEPTION E_BLOQUEADO; END",
        "CREATE TRIGGER T_FALHA FOR DESPLOJA BEFORE DELETE AS BEGIN EXCEPTION E_BLOQUEADO; END",
        "CREATE TRIGGER T_FALHA FOR CLIENTES BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEADO; END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        db.execute(QString::fromUtf8(trigger));
        // Statements prepared before the trigger existed are discarded, so the cancellation is
        // prepared afresh against the changed table.
        db.clearStatementCache();
        // The log is included here, because a failed cancellation must not leave an entry either.
        const QStringList before = snapshot(true);
        try {
            pos::cancelSale(db, sale, QStringLiteral("GERENTE"));
            ADD_FAILURE() << "the cancellation went through";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("bloqueado pelo teste"))) << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(true), before) << difference(before, snapshot(true));
        db.execute(QStringLiteral("DROP TRIGGER T_FALHA"));
        db.clearStatementCache();
    }
    // With nothing in the way it goes through.
    pos::cancelSale(db, sale, QStringLiteral("GERENTE"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
}

TEST_F(SaleCancel, ASaleCancelledMeanwhileIsRefusedAndNotLoggedTwice)
{
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    // Still describes the sale after the first cancellation has removed it, as a window with an
    // outdated list would.
    const SaleToCancel sale = saleRow(50042, 5, 2);
    pos::cancelSale(db, sale, QStringLiteral("GERENTE"));
    const QStringList before = snapshot(true);
    try {
        pos::cancelSale(db, sale, QStringLiteral("OUTRO"));
        ADD_FAILURE() << "cancelled twice";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A venda nao existe mais ou ja foi cancelada."));
    }
    EXPECT_EQ(snapshot(true), before);
}

TEST_F(SaleCancel, PointsAlreadyRedeemedDoNotGoBelowZero)
{
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    // The sale had raised the points from 40 to 50. With 4 left, taking back the 10 earned must
    // end at 0 and not at -6.
    db.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 4 WHERE CODIGO = 7"));
    pos::cancelSale(db, saleRow(50042, 5, 2), QStringLiteral("GERENTE"));
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 7"))->at(0).toDouble(), 0.0);
}

TEST(SaleCancelTexts, DiscountHistoriesFollowHowEachCloseWroteThem)
{
    struct Case {
        std::int64_t nota;
        int caixa;
        QStringList histories;
    };
    // The first text is the register in two digits followed by the value in at least four: 112345
    // on register 1 becomes 01 and 12345. The second text exists only if the number can be split
    // that way. 345 does not begin with register 5, and 1200007 would leave 00007 after register
    // 12, although a value of 7 is written 0007.
    const Case cases[] = {
        {10345, 1, {QStringLiteral("Desconto Cupom 010345"), QStringLiteral("Desconto CupomCx:01 Num:0345")}},
        // The generator past four digits: the register's zero is kept in the text.
        {112345, 1, {QStringLiteral("Desconto Cupom 0112345"), QStringLiteral("Desconto CupomCx:01 Num:12345")}},
        {120007, 12, {QStringLiteral("Desconto Cupom 120007"), QStringLiteral("Desconto CupomCx:12 Num:0007")}},
        {42, 0, {QStringLiteral("Desconto Cupom 000042"), QStringLiteral("Desconto CupomCx:00 Num:0042")}},
        // A number its register could not have formed.
        {345, 5, {QStringLiteral("Desconto Cupom 000345")}},
        {1200007, 12, {QStringLiteral("Desconto Cupom 1200007")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nota);
        EXPECT_EQ(pos::saleDiscountHistories(c.nota, c.caixa), c.histories);
        if (c.histories.size() == 2) {
            // The same texts the writers form from the register and generator value.
            const QString digits = QString::number(c.nota).mid(c.caixa > 0 ? QString::number(c.caixa).size() : 0);
            // For 120007 on register 12 the remaining digits are 0007; the conversion makes them 7
            // and the writers pad them again. Register 0 puts no digit in front, so there the
            // whole number is the value.
            const std::int64_t value = digits.toLongLong();
            EXPECT_EQ(c.histories[0], QStringLiteral("Desconto Cupom ") + pos::saleNumberText(c.caixa, value));
            EXPECT_EQ(c.histories[1], QStringLiteral("Desconto Cupom") + pos::creditSaleReference(c.caixa, value));
        }
    }
    EXPECT_EQ(pos::cancellationLogText({1, 10345, 1, 1, kDate, money("1,00")}), QStringLiteral("CP:10345 CX:1 Term:1"));
}

// The form

class CancelForm : public SaleCancel {
protected:
    // The window lists the sales of the session's terminal, so this has to match the terminal of
    // the sales it is meant to show.
    CancelForm() { session.terminal = 2; }
    // Who confirmed the command that opened the window.
    const QString supervisor = QStringLiteral("SUPERVISOR");
};

TEST_F(CancelForm, ListsThisTerminalsSalesNewestFirstAndCancelsTheSelectedOne)
{
    pos::writeConcludedSale(db, quickSale(5, 41, 3, 13));
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    pos::writeConcludedSale(db, quickSale(5, 43, 2, 14));

    TFormCancel form(db, session, supervisor);
    auto* grid = child<QTableWidget>(form, "GridVendas");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("50043"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("50042"));
    EXPECT_EQ(child<QLineEdit>(form, "EditCupom")->text(), QStringLiteral("50043"));

    grid->setCurrentCell(1, 0);
    EXPECT_EQ(form.selected().nota, 50042);
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixa")->text(), QStringLiteral("5"));

    // The answer must be set before the click, because the dialog opens and closes within it.
    watcher.setAnswer(QStringLiteral("NÃO"));
    child<QPushButton>(form, "BtCancelar")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 3);

    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BtCancelar")->click();
    // Two questions and the closing notice. Index 0 belongs to the attempt answered NÃO, so index
    // 1 is the question that was confirmed.
    ASSERT_GE(watcher.messages().size(), 3);
    EXPECT_EQ(watcher.messages().at(1),
              QStringLiteral("CONFIRMAÇÃO\nConfirma o cancelamento do cupom 50042 no valor de 100,00?"));
    EXPECT_EQ(watcher.messages().last(), QStringLiteral("INFORMAÇÃO\nVenda estornada com sucesso."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE NOTA = 50042 AND TERMINAL = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 2);
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT USUARIO FROM EXCLUIDOS"))->at(0).toString(),
              QStringLiteral("SUPERVISOR"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("50043"));
    EXPECT_TRUE(child<QPushButton>(form, "BtCancelar")->isEnabled());
}

TEST_F(CancelForm, ShowsTheItemsOfTheSelectedSaleOnly)
{
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    // The same number on register 0 of this terminal is another sale.
    pos::writeConcludedSale(db, quickSale(0, 50042, 2, 13));
    // Just the FATURA row goes; the stock rows of that sale stay under the same number. The grid
    // is left with one sale, and the memo has to filter by register as well to keep the other rows
    // out.
    db.execute(QStringLiteral("DELETE FROM FATURA WHERE CAIXA = 0"));

    TFormCancel form(db, session, supervisor);
    child<QPushButton>(form, "BtVerProds")->click();
    const QStringList lines = child<QPlainTextEdit>(form, "MemoItens")->toPlainText().split(u'\n');
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = 50042 AND CAIXA = 5"));
    ASSERT_EQ(lines.size(), rows + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Data        Codigo         Quant        Produto                  "));
    EXPECT_EQ(lines[1], QStringLiteral("15/03/24    000101                  1   ARROZ 5KG                "));
    // Service rows find no product to take a name from; the memo must still list them, with a
    // remark in the name's place.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("15/03/24    SERVICO")) && l.contains(QStringLiteral("(produto nao localizado)"));
    }));
}

TEST_F(CancelForm, RefusesBadFilterInput)
{
    pos::writeConcludedSale(db, quickSale(5, 42, 2));
    TFormCancel form(db, session, supervisor);
    auto* grid = child<QTableWidget>(form, "GridVendas");
    ASSERT_EQ(grid->rowCount(), 1);

    struct Case {
        const char* field;
        const char* text;
        const char* button;
        const char* warning;
    };
    // The second row pairs a bad terminal with the date button: the terminal is checked there as
    // well, not just by its own button.
    const Case cases[] = {
        {"EditTerminal", "", "BtTerminal", "Informe um numero de terminal valido."},
        {"EditTerminal", "-1", "BtLocData", "Informe um numero de terminal valido."},
        {"EditData", "31/02/2024", "BtLocData", "Informe uma data valida."},
        {"EditData", "12/05/", "BtLocData", "Informe uma data valida."}, // half typed
        {"EditValor", "doze", "BtLocValor", "Informe um valor valido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Undoes the bad terminal an earlier row left, which could raise its own warning in later
        // rows. It comes before the field under test, so rows on EditTerminal still get their bad
        // text.
        child<QLineEdit>(form, "EditTerminal")->setText(QStringLiteral("2"));
        child<QLineEdit>(form, c.field)->setText(QString::fromUtf8(c.text));
        child<QPushButton>(form, c.button)->click();
        ASSERT_FALSE(watcher.messages().isEmpty());
        EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.warning));
        EXPECT_EQ(grid->rowCount(), 1);
    }

    // The search goes by the value in FATURA, 100,00, so the 95,00 actually paid finds nothing. A
    // dot is accepted here as the decimal separator.
    child<QLineEdit>(form, "EditValor")->setText(QStringLiteral("95.00"));
    child<QPushButton>(form, "BtLocValor")->click();
    EXPECT_EQ(grid->rowCount(), 0);
    child<QLineEdit>(form, "EditValor")->setText(QStringLiteral("100.00"));
    child<QPushButton>(form, "BtLocValor")->click();
    EXPECT_EQ(grid->rowCount(), 1);
}

} // namespace

#include "kit/WindowRegistry.h"

namespace {

TEST(CancelWindows, TheRibbonsWindowNamesAreRegistered)
{
    // Registration has to come before the lookups. The names are plain text, so a mismatch would
    // not be noticed when compiling.
    registerCancelWindows();
    EXPECT_TRUE(windowregistry::has(QStringLiteral("TFormCancel")));
    EXPECT_TRUE(windowregistry::has(QStringLiteral("TFormExcMovCai")));
}

} // namespace

namespace {

// The engine committed the cancellation and its answer was lost: the sale row
// being gone proves it; when the database cannot be asked the error says so.
TEST_F(SaleCancel, ACancellationWhoseAnswerWasLostIsLookedForBeforeItIsReported)
{
    // Kept because the fault below can point db at another database; the name is put back before
    // the final count.
    const QString database = db.database();
    for (const bool askable : {true, false}) {
        SCOPED_TRACE(askable ? "found" : "cannot be asked");
        db.execute(QStringLiteral("DELETE FROM FATURA"));
        pos::writeConcludedSale(db, quickSale(5, 42, 2));
        // Runs at the commit. In the second round it also points the connection at a database name
        // that does not exist, so the later look for the sale row fails as well.
        db.setCommitFault([&, askable] {
            if (!askable)
                db.setDatabase(database + QStringLiteral(".sumiu"));
            throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        });
        try {
            const pos::CancellationResult r = pos::cancelSale(db, saleRow(50042, 5, 2), QStringLiteral("GERENTE"));
            // A normal return is right only in the round where the database can be asked: the sale
            // row is found gone, so the cancellation counts as done.
            EXPECT_TRUE(askable);
            EXPECT_EQ(r.receivables, 2) << "what the commit did is what it reports";
        } catch (const fb::Error& e) {
            EXPECT_FALSE(askable) << e.message().toStdString();
            // The flag lets a caller tell an unknown outcome from a cancellation that was undone.
            EXPECT_TRUE(e.commitOutcomeUnknown());
            EXPECT_TRUE(e.message().startsWith(pos::kCancellationOutcomeUnknown)) << e.message().toStdString();
        }
        db.setDatabase(database);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0) << "the engine did cancel it";
    }
}

} // namespace

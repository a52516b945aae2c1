/*
 * Plays a full day on one till and checks the cash report, its printed text and the stock ledger
 * against amounts worked out by hand. The fixture's constructor seeds the databases and SetUp
 * plays the day: it opens the register through the form first, because the sales, the till
 * movements and the report are all tied to the number that opening yields. Sales are then built in
 * memory and stored by the pos writers, while the other till entries are typed into real forms.
 * The tests read the outcome back from the databases. Two of them add one more sale, cancel it and
 * compare snapshots taken before and after.
 */
#include "foundation/UnitAbrFec.h"
#include "kit/AccessRules.h"
#include "kit/UnitVisao.h"
#include "platform/firebird/Connection.h"
#include "pos/CashMovementReport.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
#include "pos/UnitCancel.h"
#include "pos/UnitDesp.h"
#include "pos/UnitSangria.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <tuple>

using namespace testing_support;

namespace {

// Sales, withdrawals, top-ups and expenses are all stamped with this day, so the dates printed in
// the expected report can be literal text.
const QDate kDay(2026, 4, 14);
// The issue time is passed to the report text instead of the system clock. It prints as "Emissão:
// 14/04/2026 19:30", which a whole-text comparison could not otherwise expect.
const QDateTime kIssued(kDay, QTime(19, 30, 0));
constexpr int kTerminal = 3;

// Builds one sale row. Quantity and price are texts with a decimal comma, converted by money(), so
// they read like the amounts in the expected report. The number n serves as both ID and Linha, so
// callers count from 1 within a sale.
PedidoLine saleLine(int n, const char* code, const char* name, const char* quantity, const char* price)
{
    PedidoLine l;
    l.ID = l.Linha = n;
    l.Codigo = QString::fromLatin1(code);
    l.Nome = QString::fromLatin1(name);
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// One day of one register on terminal 3, on copies of a new installation's
// databases: the terminal had issued four registers, so the opening form
// opens register 5 with 100,00; the sale generator stands at 40, so the day's
// sales are 50041 (cash), 50042 (card) and 50043 (credit). Withdrawal, top-up
// and expense go through their own forms.
class RegisterScenario : public StoreTest {
protected:
    RegisterScenario()
    {
        // The constructor runs before SetUp, so the session, the dialog handler and the seed rows
        // are in place by the time the first form opens. The user set here is the operator the
        // report test expects on the opening.
        useNoPrintSystem();
        session.user = QStringLiteral("ANA PAULA");
        session.terminal = kTerminal;
        // Without Cupom.INI the vouchers go to the viewer, which is closed unread.
        watcher.handle(QStringLiteral("FormVisao"), [](QWidget* w) { static_cast<TFormVisao*>(w)->reject(); });

        // Payment form 1 DINHEIRO comes with the new database.
        for (const auto& [cd, nome, bx] : {std::tuple{4, "CARTAO", "N"}, std::tuple{5, "CREDIARIO", "N"}})
            main.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME, BX) "
                                        "values (GEN_ID(FORMAPAGA, 1), :CD, :N, :BX)"),
                         {{"CD", cd}, {"N", QString::fromLatin1(nome)}, {"BX", QString::fromLatin1(bx)}});
        // Codes 7 and 3 must match the customer and seller that saleBase() puts on a sale. The
        // sale carries only the seller's code, while the report is expected to print JOANA.
        main.execute(QStringLiteral("insert into CLIENTES (ID, CODIGO, NOME) values (2, 7, 'MARIA SILVA')"));
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 3, 'JOANA')"));
        // expense() picks entry 0 of the cost centre combo, so there has to be at least one cost
        // centre before that form opens.
        main.execute(QStringLiteral("insert into CENTROCUSTO (ID, CODIGO, NOME) values (1, 1, 'COPA')"));
        // Product IDs run from 1 to 4 through ++pid in the loop. The last value of each tuple is
        // the opening stock, the base for the ledger balances checked later: 50 rice less 2 sold
        // gives 48,000.
        int pid = 0;
        for (const auto& [code, name, price, stock] :
             {std::tuple{"000101", "ARROZ 5KG", "25,90", 50}, std::tuple{"000200", "CAFE 500G", "15,00", 40},
              std::tuple{"A", "ESPONJA", "4,00", 100}, std::tuple{"B", "DETERGENTE", "9,00", 20}}) {
            main.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) "
                                        "values (:ID, :C, :N, :V, 1, 'UN')"),
                         {{"ID", ++pid}, {"C", QString::fromLatin1(code)}, {"N", QString::fromLatin1(name)},
                          {"V", money(price)}});
            // Stock bought before this register, outside any sale.
            main.execute(QStringLiteral("insert into ESTFIC (ID, DATA, CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, "
                                        "NFISCAL, CAIXA, TERMINAL) values (GEN_ID(ESTFIC, 1), :D, :C, 'COMPRA', :Q, 0, "
                                        "1, 0, 0, 0)"),
                         {{"D", kDay.addDays(-20)}, {"C", QString::fromLatin1(code)}, {"Q", stock}});
        }
        // Kit K1: three sponges and one detergent, sold at 30,00.
        main.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME) values (1, 'K1', 'KIT LIMPEZA')"));
        // Component quantities are per kit, so selling two kits takes six sponges and two
        // detergents. The kit tables hold the code as K1, while sale lines and the ledger use /K1.
        // No price is stored here; the 30,00 comes with the sale line.
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, 'K1', 'A', 3)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, 'K1', 'B', 1)"));
        // The first sale drawn gets 41, which behind register 5 reads 50041. The expected report
        // contains these numbers, so changing the start value means changing the discount lines
        // there too.
        main.execute(QStringLiteral("alter sequence TIPBAIXA restart with 40"));
        local.execute(QStringLiteral("update CONTCAIXA set CAIXA = 0, NUMEDADOR = 4"));
    }
    void SetUp() override
    {
        // Has to come before the sales, since they copy caixa when they are built. A failed
        // assertion inside openRegister() leaves only that helper, with caixa still 0; the check
        // after it then stops SetUp before sales are written under a register that was not opened.
        openRegister();
        ASSERT_EQ(caixa, 5);

        // Cash: 2 × 25,90 = 51,80 less 1,80 = 50,00; 60,00 handed over, 10,00 change.
        pos::ConcludedSale cash = quickSale(1);
        cash.lines = {saleLine(1, "000101", "ARROZ 5KG", "2", "25,90")};
        // The amount is before the discount, and the payment line shows what that leaves: the
        // first value is what the customer handed over, the second what the till keeps. Only the
        // 50,00 counts as cash sold, not the 60,00.
        cash.amount = money("51,80");
        cash.discount = money("1,80");
        cash.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("60,00"), money("50,00")};
        cash.totalReceived = money("60,00");
        cash.change = money("10,00");
        pos::writeConcludedSale(main, cash);

        // Card: 2 × 15,00 = 30,00.
        pos::ConcludedSale card = quickSale(2);
        card.lines = {saleLine(1, "000200", "CAFE 500G", "2", "15,00")};
        card.amount = money("30,00");
        // The payment text is built from the FORMAPAGA row: code 4 in two digits, the BX letter N,
        // then the name CARTAO. It has to agree with the row seeded in the constructor.
        card.payments[0] = {QStringLiteral("04N - CARTAO"), money("30,00"), money("30,00")};
        card.totalReceived = money("30,00");
        // Set on the sales that use a form with BX N; the pure cash sale leaves it at its default.
        card.deferred = true;
        pos::writeConcludedSale(main, card);

        // Credit: a kit at 30,00 and a 15,00 coffee = 45,00 less 5,00 = 40,00;
        // 10,00 down in cash, the rest in two instalments of 15,00.
        pos::writeCreditSale(main, creditSale(3, {saleLine(1, "/K1", "KIT LIMPEZA", "1", "30,00"),
                                                  saleLine(2, "000200", "CAFE 500G", "1", "15,00")},
                                              "45,00", "5,00", "10,00"));

        // If an assertion fails inside movement() or expense(), only that helper returns and SetUp
        // carries on with the next step. The fatal failure is still recorded, so GoogleTest does
        // not run the test body on a half-built day.
        movement("40,00", "1", "DEPOSITO BANCO");
        movement("25,00", "2", "TROCO");
        expense("PAO PARA O CAFE", "7,50");
    }

    // "Abrir Novo caixa", 100,00 typed, "CONFIRMAR".
    void openRegister()
    {
        TFormAbrFec form(local, session);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        // Qt gives a widget the keyboard focus only in an active window, and retype() relies on
        // setFocus(), so typing has to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        child<QPushButton>(form, "BtAbrir")->click();
        retype(child<QLineEdit>(form, "EditValor"), QStringLiteral("100,00"));
        child<QPushButton>(form, "BtConfirmar")->click();
        // Checked first because last() must not be called on an empty list. The confirmation text
        // then proves the register was opened before its number is read.
        ASSERT_FALSE(watcher.messages().isEmpty());
        ASSERT_TRUE(watcher.messages().last().contains(QStringLiteral("Foi Aberto Novo Caixa")))
            << watcher.messages().join(u'|').toStdString();
        // The number is read back from the local database, not assumed, so SetUp's comparison with
        // 5 tests what the form really stored.
        caixa = openRegisterNumber(local);
    }

    pos::ConcludedSale quickSale(int minute)
    {
        pos::ConcludedSale s = saleBase(minute);
        // Each call uses up a number from the generator, so the order of calls fixes the sale
        // numbers: the cash sale takes 50041, the card sale 50042, and the credit sale that
        // follows gets 50043. An extra call in between would shift the later ones.
        const pos::SaleNumbering n = pos::drawSaleNumber(main, caixa);
        s.tipbaixa = n.tipbaixa;
        s.nota = n.nota;
        return s;
    }

    pos::ConcludedSale saleBase(int minute)
    {
        // Holds what quick and credit sales share, without a sale number. The minute goes straight
        // into a QTime, so it must be 0 to 59; callers pass a different one for each sale of a
        // test. openCash is copied from caixa here, so the register must already be open.
        pos::ConcludedSale s;
        s.date = kDay;
        s.confirmedAt = QDateTime(kDay, QTime(10, minute, 0));
        s.dueDate = kDay.addDays(30);
        s.terminal = kTerminal;
        s.openCash = caixa;
        s.customerCode = QStringLiteral("7");
        s.customerName = QStringLiteral("MARIA SILVA");
        // The row is optional and starts out empty, so it must be created before its fields are
        // assigned.
        s.customerRow.emplace();
        s.customerRow->codigo = QStringLiteral("7");
        s.customerRow->nome = QStringLiteral("MARIA SILVA");
        s.seller = QStringLiteral("3");
        return s;
    }

    // A credit sale as the credit close hands it over: the discount tag on the
    // stock rows, the down payment in cash and two monthly instalments of form 5.
    pos::CreditSale creditSale(int minute, std::vector<PedidoLine> lines, const char* amount, const char* discount,
                               const char* down)
    {
        // No sale number is set here, because writeCreditSale() supplies it and returns it in its
        // result. Drawing one in this helper as well would leave a gap in the numbering.
        pos::CreditSale c;
        c.sale = saleBase(minute);
        c.sale.lines = std::move(lines);
        c.sale.amount = money(amount);
        c.sale.discount = money(discount);
        // The plan is worked from the discounted total, not the gross amount. For the credit sale
        // in SetUp: 45,00 − 5,00 = 40,00, less 10,00 down leaves 30,00, split into two instalments
        // of 15,00.
        c.subtotal = c.sale.amount - c.sale.discount;
        // When discountTag() yields nothing, the sale gets an empty tag.
        c.discountTag = pos::discountTag(c.sale.discount, c.sale.amount).value_or(QString());
        // Typed and taken are equal because the down payment leaves no change. Form 1 is DINHEIRO,
        // so this part counts as cash sold, while the instalments go under form 5, CREDIARIO.
        c.downTyped = c.downTaken = money(down);
        c.downForm = 1;
        pos::InstalmentPlanInputs in;
        in.total = c.subtotal;
        in.down = c.downTaken;
        in.formCode = QStringLiteral("05");
        in.stem = pos::planStem(kTerminal, caixa, 1);
        in.count = 2;
        in.today = kDay;
        c.plan = pos::buildInstalmentPlan(in).rows;
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(c.plan.size(), 2u);
        return c;
    }

    void retype(QLineEdit* edit, const QString& text)
    {
        // Replaces the field's content with key strokes, as a user would. setText() would not emit
        // textEdited, so a form that listens for it would miss the change. Moving the focus also
        // makes the field left behind finish its editing. Clearing first keeps a preset value from
        // mixing with the typed one.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }

    // A withdrawal ("1") or top-up ("2") through ".: Sangria / Reforço de Caixa :.".
    void movement(const char* valor, const char* dc, const char* historico)
    {
        TFormSangria form(main, local, session);
        // Set before the form is shown, so that the movement is dated on the day of the sales and
        // not on the day the test runs.
        form.setClock([] { return QDateTime(kDay, QTime(16, 0)); });
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        retype(child<QLineEdit>(form, "EditValor"), QString::fromLatin1(valor));
        retype(child<QLineEdit>(form, "EditDC"), QString::fromLatin1(dc));
        retype(child<QLineEdit>(form, "EditHistorico"), QString::fromLatin1(historico));
        child<QPushButton>(form, "BtConfirmar")->click();
        // Acceptance is the sign that the entry went through. If the form refuses, the messages it
        // raised become the failure text.
        ASSERT_EQ(form.result(), QDialog::Accepted) << watcher.messages().join(u'|').toStdString();
    }

    // A till expense through "Despesas Diarias".
    void expense(const char* historico, const char* valor)
    {
        TFormDesp form(main, local, session);
        form.setClock([] { return QDateTime(kDay, QTime(17, 0)); });
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Starts a new entry by calling the form directly; the fields are filled in only after
        // that.
        form.novo();
        retype(child<QLineEdit>(form, "EditHistorico"), QString::fromLatin1(historico));
        child<QComboBox>(form, "ComboCCusto")->setCurrentIndex(0);
        retype(child<QLineEdit>(form, "EditValor"), QString::fromLatin1(valor));
        // Counted just before confirming, so the comparison covers only windows raised by the
        // click. An unchanged count means the expense was taken without a message; the form's
        // result is not used here, unlike in movement().
        const int seen = watcher.windowsSeen();
        child<QPushButton>(form, "BtConfirmar")->click();
        ASSERT_EQ(watcher.windowsSeen(), seen) << watcher.messages().join(u'|').toStdString();
    }

    pos::CashReportFigures figures()
    {
        // The complete report; a "today" no sale has, to see the report date come from the sales.
        pos::CashReportFigures f = pos::readCashReportFigures(main, caixa, kTerminal, true, kDay.addYears(1));
        // The opening amount and operator live in the local database, while the rest of the report
        // comes from the main one, so they are added in a second step. Without it the reserve
        // lines would have no real opening behind them.
        f.opening = pos::readCashOpening(local, caixa);
        return f;
    }

    QStringList text(const pos::CashReportFigures& f)
    {
        // Company and issue time are the same on each call, so two texts can differ only where the
        // figures do. sellAndCancel() depends on this.
        const pos::CashReportCompany company{QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 120"),
                                             QStringLiteral("CAMPINAS"), QStringLiteral("SP")};
        return pos::cashReportText(f, company, true, kIssued);
    }

    // Every figure of the report, as text, for a readable comparison.
    static QStringList describe(const pos::CashReportFigures& f)
    {
        QStringList d;
        // Four decimals, against two in the printed amounts, so that a difference the report would
        // round away still shows in the comparison.
        auto m = [](const Currency& c) { return c.format(4); };
        d << QStringLiteral("date %1").arg(f.reportDate.toString(Qt::ISODate))
          << QStringLiteral("opening %1 %2").arg(m(f.opening.amount), f.opening.operador);
        for (const auto& p : f.products)
            d << QStringLiteral("product %1 %2 %3").arg(p.name, m(p.quantity), m(p.total));
        d << QStringLiteral("products %1 freight %2").arg(m(f.productsTotal), m(f.freight));
        // The code is a number and needs its own arg() call. The two strings then go in together,
        // so a percent sign with a digit inside a name is not mistaken for a placeholder.
        for (const auto& form : f.forms)
            d << QStringLiteral("form %1 %2 %3").arg(form.code).arg(form.name, m(form.amount));
        d << QStringLiteral("sales %1 cash %2").arg(m(f.salesTotal), m(f.cashSold));
        for (const auto& e : f.expenses)
            d << QStringLiteral("expense %1 %2").arg(e.text, m(e.value));
        for (const auto& e : f.discounts)
            d << QStringLiteral("discount %1 %2").arg(e.text, m(e.value));
        d << QStringLiteral("expenses %1 discounts %2").arg(m(f.expensesTotal), m(f.discountsTotal));
        for (const auto& r : f.receipts)
            d << QStringLiteral("receipt %1 %2 %3").arg(r.customer, r.dueOrForm, m(r.total));
        for (const auto& mv : f.movements)
            d << QStringLiteral("movement %1 %2 %3").arg(mv.withdrawal).arg(mv.historico, m(mv.value));
        d << QStringLiteral("received %1 withdrawals %2 top-ups %3 returns %4 deposit %5")
                 .arg(m(f.receivedTotal), m(f.withdrawals), m(f.topUps), m(f.returns), m(f.toDeposit()));
        for (const auto& s : f.sellers)
            d << QStringLiteral("seller %1 %2").arg(s.name).arg(s.sales);
        return d;
    }

    // Entries less exits in the ledger of every code the sales move, kit included.
    std::string stock()
    {
        // A sum over no rows is null, hence the coalesce: a code without ledger entries counts as
        // zero. The query has no grouping, so it yields exactly one row and the result can be
        // dereferenced. The kit has a balance of its own beside its components; as it is sold but
        // not bought in, it goes negative.
        QStringList out;
        for (const char* code : {"000101", "000200", "A", "B", "/K1"})
            out << QString::fromLatin1(code) + u' ' +
                       main.queryFirst(QStringLiteral("select coalesce(sum(ENTRADA), 0) - coalesce(sum(SAIDA), 0) "
                                                      "from ESTFIC where CODIGO = :C"),
                                       {{"C", QString::fromLatin1(code)}})
                           ->at(0)
                           .toCurrency()
                           .format(3);
        return lines(out);
    }

    // Lines as one string, so a failure shows them as a diff.
    static std::string lines(const QStringList& l) { return l.join(u'\n').toStdString(); }

    // Sells once more on the register, cancels that sale as the cancellation
    // form picks it (the newest of this terminal), and expects the report and
    // the stock exactly as they were before it.
    void sellAndCancel(const std::function<std::int64_t()>& sell)
    {
        // All snapshots are taken before sell() runs. The sale must therefore be built and written
        // inside the callback; done earlier, it would already be part of the state to return to.
        const pos::CashReportFigures before = figures();
        const QStringList textBefore = text(before);
        const auto stockBefore = stock();

        const std::int64_t nota = sell();
        // The sale did move the report and the stock, or nothing below would show.
        ASSERT_NE(lines(describe(figures())), lines(describe(before)));
        ASSERT_NE(lines(text(figures())), lines(textBefore));
        ASSERT_NE(stock(), stockBefore);

        const std::vector<pos::SaleToCancel> listed = pos::listSales(main, kTerminal, pos::SaleListing::Last50);
        // An empty list has no front(), so this check comes first. The next two make sure the
        // newest entry is the sale just written; otherwise a sale of the fixture's day would be
        // cancelled and the comparison would fail for the wrong reason.
        ASSERT_FALSE(listed.empty());
        ASSERT_EQ(listed.front().nota, nota);
        ASSERT_EQ(listed.front().caixa, caixa);
        pos::cancelSale(main, listed.front(), QStringLiteral("GERENTE"));

        // The figures are read again from the databases, so the comparison covers what the
        // cancellation stored and not values held in memory.
        const pos::CashReportFigures after = figures();
        EXPECT_EQ(lines(describe(after)), lines(describe(before)));
        EXPECT_EQ(lines(text(after)), lines(textBefore));
        EXPECT_EQ(stock(), stockBefore);
    }

    // Stays 0 until openRegister() has confirmed the opening. The sale builders and figures() read
    // it, so none of them may be called earlier.
    int caixa = 0;
};

TEST_F(RegisterScenario, TheReportAddsUpTheDay)
{
    // Checks the same day at three levels: single figures, the printed text and the stock ledger.
    // These are EXPECTs, so one run shows the mismatches at all levels and helps tell a wrong sum
    // from a wrong layout.
    const pos::CashReportFigures f = figures();
    EXPECT_EQ(f.reportDate, kDay);
    EXPECT_EQ(f.opening.operador, QStringLiteral("ANA PAULA"));

    // The amounts sold per payment form, in code order.
    QStringList forms;
    for (const auto& form : f.forms)
        forms << QStringLiteral("%1 %2 %3").arg(form.code).arg(form.name, form.amount.format());
    // CREDIARIO holds only the two instalments of 15,00; the credit sale's 10,00 down payment is
    // within the 60,00 of DINHEIRO.
    EXPECT_EQ(lines(forms), lines({"1 DINHEIRO 60,00", "4 CARTAO 30,00", "5 CREDIARIO 30,00"}));

    struct Figure {
        const char* name;
        Currency actual;
        const char* expected;
    };
    const Figure cases[] = {
        // Cash 50,00 (60,00 handed over less 10,00 change) + the credit sale's 10,00 down payment.
        {"cash sold", f.cashSold, "60,00"},
        // Cash 60,00 + card 30,00 + instalments 2 × 15,00.
        {"Total da Venda", f.salesTotal, "120,00"},
        // Rice 51,80 + coffee 2 × 15,00 + 15,00 + the kit once, at the 30,00 it was sold for.
        {"Vendas", f.productsTotal, "126,80"},
        // Goods less the discounts are what the payment forms took: 126,80 − 6,80.
        {"Vendas less Descontos", f.productsTotal - f.discountsTotal, "120,00"},
        // 1,80 on the cash sale + 5,00 on the credit sale.
        {"Total Descontos", f.discountsTotal, "6,80"},
        {"Total das Despesas", f.expensesTotal, "7,50"},
        {"Sangria", f.withdrawals, "40,00"},
        {"Reforço", f.topUps, "25,00"},
        {"Total recebido", f.receivedTotal, "0,00"},
        {"Total Devolução", f.returns, "0,00"},
        // Cash 60,00 − expense 7,50 + top-up 25,00 − withdrawal 40,00.
        {"to deposit", f.toDeposit(), "37,50"},
        {"Reserva do Caixa", f.opening.amount, "100,00"},
        // 37,50 + the 100,00 the register opened with.
        {"Total c/reserva", f.toDeposit() + f.opening.amount, "137,50"},
    };
    for (const Figure& c : cases)
        EXPECT_EQ(c.actual, money(c.expected)) << c.name << ": " << c.actual.format().toStdString();

    // The three coffees join two from the card sale and one from the credit sale. The kit prints
    // as one product, without its sponges and detergent. The cash sale's discount is listed as
    // 050041, the credit sale's by register and number. The customer list is empty because no
    // instalment has been paid, and JOANA's 3 counts all three sales.
    const QStringList expected = {
        "MOVIMENTO DO CAIXA - NAO FISCAL",
        "======================================",
        "Emp: MERCADINHO BOA VISTA",
        "End: RUA DAS FLORES, 120",
        "Cid: CAMPINAS Estado: SP",
        "Cx.:0000005 Data:14/04/26 Ter.:3",
        "Operador: ANA PAULA",
        "Emissão: 14/04/2026 19:30",
        "Observações",
        "--------------------------------------",
        "ARROZ 5KG                 2,0    51,80",
        "CAFE 500G                 3,0    45,00",
        "KIT LIMPEZA               1,0    30,00",
        "--------------------------------------",
        "Vendas                          126,80",
        "",
        "DINHEIRO                         60,00",
        "CARTAO                           30,00",
        "CREDIARIO                        30,00",
        "                         -------------",
        "Total da Venda                  120,00",
        "",
        "Despesas Gerais",
        "--------------------------------------",
        "Histórico                        Valor",
        "--------------------------------------",
        "PAO PARA O CAFE                   7,50",
        "--------------------------------------",
        "Total das Despesas                7,50",
        "",
        "Descontos",
        "--------------------------------------",
        "050041                            1,80",
        "Cx:05 Num:0043                    5,00",
        "--------------------------------------",
        "Total Descontos                   6,80",
        "",
        "Clientes      F.Pagto/Venc.       Valor",
        "--------------------------------------",
        "--------------------------------------",
        "Total recebido                    0,00",
        "",
        "S-DEPOSITO BANCO                 40,00",
        "R-TROCO                          25,00",
        "--------------------------------------",
        "Sangria                          40,00",
        "Reforço                          25,00",
        "",
        "P/Dep(Av.+Cobr-Desp.-Carnet)",
        "Total                            37,50",
        "Reserva do Caixa                100,00",
        "Total c/reserva                 137,50",
        "",
        "Atendimentos                    Quant.",
        "--------------------------------------",
        "JOANA                                3",
        "",
    };
    EXPECT_EQ(lines(text(f)), lines(expected));

    // 50 rice less 2; 40 coffee less 2 and 1; the kit took 3 sponges and a detergent.
    EXPECT_EQ(stock(), lines({"000101 48,000", "000200 37,000", "A 97,000", "B 19,000", "/K1 -1,000"}));
}

TEST_F(RegisterScenario, CancellingAQuickCloseSaleLeavesTheReportAndStockAsBefore)
{
    // While the sale stands, the ledger moves from 48 to 47 for rice, 97 to 91 for sponges, 19 to
    // 17 for detergent and −1 to −3 for the kit itself. The cancellation has to bring back all
    // four, and both payment forms with them.
    sellAndCancel([&] {
        // Rice 25,90 + two kits 60,00 = 85,90 less 0,90; 50,00 cash and 35,00 card.
        pos::ConcludedSale s = quickSale(30);
        s.lines = {saleLine(1, "000101", "ARROZ 5KG", "1", "25,90"), saleLine(2, "/K1", "KIT LIMPEZA", "2", "30,00")};
        s.amount = money("85,90");
        s.discount = money("0,90");
        // Two payment slots are filled, and together they must cover the discounted total: 50,00 +
        // 35,00 = 85,00. There is no change, so handed over and kept are equal in both.
        s.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("50,00"), money("50,00")};
        s.payments[1] = {QStringLiteral("04N - CARTAO"), money("35,00"), money("35,00")};
        s.totalReceived = money("85,00");
        s.deferred = true;
        pos::writeConcludedSale(main, s);
        return s.nota;
    });
}

TEST_F(RegisterScenario, CancellingACreditSaleLeavesTheReportAndStockAsBefore)
{
    // The down payment lifts cash sold from 60,00 to 74,00 and the plan lifts CREDIARIO from 30,00
    // to 70,00, so cancelling has to undo the instalments as well as the cash. The sale number is
    // taken from the writer's result, since creditSale() does not set one.
    sellAndCancel([&] {
        // Two coffees 30,00 + a kit 30,00 = 60,00 less 6,00; 14,00 down, two instalments of 20,00.
        return pos::writeCreditSale(main, creditSale(31, {saleLine(1, "000200", "CAFE 500G", "2", "15,00"),
                                                          saleLine(2, "/K1", "KIT LIMPEZA", "1", "30,00")},
                                                      "60,00", "6,00", "14,00"))
            .nota;
    });
}

} // namespace

/*
 * Checks the cash movement report from stored rows to printed text and on to the form that
 * generates it. The fixture fills one register through the real sale writers plus direct inserts
 * for the other movements, and the figures are then compared with sums worked out by hand. The
 * text tests feed those same figures to the formatter, and the form tests press the generate
 * button and read the lines in the viewer. Movements come from the main database and the opening
 * from the local one, so figures() has to join the two. Amounts in the tests therefore depend on
 * the fixture: changing one row there shifts several totals and the golden files.
 */
#include "pos/CashMovementReport.h"
#include "pos/UnitFecha.h"

#include "kit/UnitVisao.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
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

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <tuple>

using namespace testing_support;

namespace {

const QDate kDay(2026, 3, 10);
// A fixed issue time, passed to the formatter or set as the form's clock, keeps the printed text
// the same on every run.
const QDateTime kIssued(QDate(2026, 3, 10), QTime(18, 45, 12));
constexpr int kCaixa = 5;
constexpr int kTerminal = 1;

// Builds one sale line, with n serving as both its ID and its line number. Quantity and price are
// texts with a decimal comma, converted by money().
PedidoLine saleLine(int n, const QString& code, const QString& name, const char* quantity, const char* price)
{
    PedidoLine l;
    l.ID = l.Linha = n;
    l.Codigo = code;
    l.Nome = name;
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// Register 5 of terminal 1 opened with 100,00, as the opening writes it, then
// a cash sale with a discount, a kit paid by card, a credit sale with a down
// payment in cash and a discount, a receivable settled into the register,
// two till expenses, a withdrawal, a top-up and a return.
class CashReport : public StoreTest {
protected:
    CashReport()
    {
        // Payment form 1 DINHEIRO comes with the new database.
        for (const auto& [cd, nome, bx] : {std::tuple{4, "CARTAO", "N"}, std::tuple{5, "CREDIARIO", "N"}})
            main.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME, BX) "
                                        "values (GEN_ID(FORMAPAGA, 1), :CD, :N, :BX)"),
                         {{"CD", cd}, {"N", QString::fromLatin1(nome)}, {"BX", QString::fromLatin1(bx)}});
        // The codes 7 and 3 are what base() puts on each sale, so the report can find the seller's
        // name through them.
        main.execute(QStringLiteral("insert into CLIENTES (ID, CODIGO, NOME) values (2, 7, 'MARIA SILVA')"));
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 3, 'JOANA')"));
        int pid = 0;
        for (const auto& [code, name, price] : {std::tuple{"000101", "ARROZ 5KG", "25,90"},
                                               std::tuple{"A", "ESPONJA", "4,00"}, std::tuple{"B", "DETERGENTE", "9,00"},
                                               std::tuple{"000200", "CAFE 500G", "15,00"}})
            main.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) "
                                        "values (:ID, :C, :N, :V, 1, 'UN')"),
                         {{"ID", ++pid}, {"C", QString::fromLatin1(code)}, {"N", QString::fromLatin1(name)},
                          {"V", money(price)}});
        // At their own prices the components come to 3 × 4,00 + 1 × 9,00 = 21,00, while the kit is
        // sold for 30,00. The gap makes it visible if a total were taken from the components.
        main.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME) values (1, 'K1', 'KIT LIMPEZA')"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, 'K1', 'A', 3)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, 'K1', 'B', 1)"));

        // The opening goes into the local database, unlike the movements. The second message is
        // blanks only, and the report is expected to drop it.
        local.execute(QStringLiteral("insert into CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR, MENSAGEM1, MENSAGEM2) "
                                     "values (1, :CAIXA, :DATA, :ABERTURA, 'ANA PAULA', 'CONFERIDO', '  ')"),
                      {{"CAIXA", kCaixa}, {"DATA", kDay}, {"ABERTURA", money("100,00")}});

        // Cash: 2 × 25,90 = 51,80 less 1,80 of discount, paid 60,00 with 10,00 change.
        pos::ConcludedSale cash = base(1);
        cash.lines = {saleLine(1, QStringLiteral("000101"), QStringLiteral("ARROZ 5KG"), "2", "25,90")};
        cash.amount = money("51,80");
        cash.discount = money("1,80");
        // The first amount is what the customer handed over, the second what stays after the 10,00
        // change. The form total must use the 50,00.
        cash.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("60,00"), money("50,00")};
        pos::writeConcludedSale(main, cash);

        // Card: one kit of 30,00 (its components are ledger rows of the sale too).
        pos::ConcludedSale card = base(2);
        // The sale line names the kit with a slash before its code, while KITMASTER holds plain
        // K1.
        card.lines = {saleLine(1, QStringLiteral("/K1"), QStringLiteral("KIT LIMPEZA"), "1", "30,00")};
        card.amount = money("30,00");
        card.payments[0] = {QStringLiteral("04N - CARTAO"), money("30,00"), money("30,00")};
        pos::writeConcludedSale(main, card);

        // Credit: 3 × 15,00 = 45,00 less 5,00; 10,00 down in cash, 30,00 in two instalments.
        pos::CreditSale credit;
        // No number is drawn for this sale; the cash and card sales get theirs from drawSaleNumber
        // in base().
        credit.sale = base(3, false);
        credit.sale.lines = {saleLine(1, QStringLiteral("000200"), QStringLiteral("CAFE 500G"), "3", "15,00")};
        credit.sale.amount = money("45,00");
        credit.sale.discount = money("5,00");
        // The subtotal is the amount after the discount, 45,00 − 5,00, and the plan below starts
        // from the same 40,00.
        credit.subtotal = money("40,00");
        credit.downTyped = credit.downTaken = money("10,00");
        credit.downForm = 1;
        pos::InstalmentPlanInputs in;
        in.total = money("40,00");
        in.down = money("10,00");
        in.formCode = QStringLiteral("05");
        in.stem = pos::planStem(kTerminal, kCaixa, 1);
        // The plan spreads 40,00 − 10,00 = 30,00 over two instalments under form 05, which is
        // where the report's 30,00 for that form comes from.
        in.count = 2;
        in.today = kDay;
        credit.plan = pos::buildInstalmentPlan(in).rows;
        // The plan rows must be in place before this call, since the writer receives the whole
        // credit sale at once.
        pos::writeCreditSale(main, credit);

        // A return of one 25,90 rice, as the billing screen writes it.
        main.execute(QStringLiteral("insert into ESTFIC (ID, DATA, CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, "
                                    "CAIXA, TERMINAL) values (GEN_ID(ESTFIC, 1), :D, '000101', "
                                    "'DEV#Cli:7 Devolucao de Mercadorio', 1, 0, -25.90, 50009, :CX, :T)"),
                     {{"D", kDay}, {"CX", kCaixa}, {"T", kTerminal}});
        // An older instalment of Maria's paid in cash into this register.
        main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                                    "JUROS, CAIXA, CAIXABAIXA, TERMINAL, TERMINALBAIXA, FPAGTO, NFISCAL) values (900, '05X', 7, "
                                    ":E, :V, :D, 20, 1.5, 2, :CX, 9, :T, 1, 0)"),
                     {{"E", kDay.addDays(-40)}, {"V", kDay.addDays(-10)}, {"D", kDay}, {"CX", kCaixa},
                      {"T", kTerminal}});
        // Two expenses, 7,50 + 12,00 = 19,50, on the register and day of the sales.
        for (const auto& [h, v] : {std::pair{"PAO PARA O CAFE", "7,50"}, std::pair{"FRETE MOTOBOY", "12,00"}})
            main.execute(QStringLiteral("insert into DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA, TERMINAL, CCUSTO) "
                                        "values (GEN_ID(DESPESAS, 1), :D, :H, :V, :CX, :T, 1)"),
                         {{"D", kDay}, {"H", QString::fromLatin1(h)}, {"V", money(v)}, {"CX", kCaixa}, {"T", kTerminal}});
        // DC "1" takes money out of the till and "2" puts it in, so these rows give a withdrawal
        // of 40,00 and a top-up of 25,00.
        for (const auto& [dc, h, v] : {std::tuple{"1", "DEPOSITO BANCO", "40,00"}, std::tuple{"2", "TROCO", "25,00"}})
            main.execute(QStringLiteral("insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                        "values (GEN_ID(SANGRIA, 1), :CX, :V, :DC, :H, :T)"),
                         {{"CX", kCaixa}, {"V", money(v)}, {"DC", QString::fromLatin1(dc)}, {"H", QString::fromLatin1(h)},
                          {"T", kTerminal}});
        // Another terminal's register of the same number is another register.
        main.execute(QStringLiteral("insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                    "values (GEN_ID(SANGRIA, 1), :CX, 99, '1', 'OUTRO TERMINAL', 2)"),
                     {{"CX", kCaixa}});
    }

    // Fills what the three sales share: day, terminal, register, customer and seller. The sequence
    // becomes the minute of confirmation, so base(2) is confirmed at 10:02 and the sales have
    // distinct, ordered times.
    pos::ConcludedSale base(int sequence, bool numbered = true)
    {
        pos::ConcludedSale s;
        if (numbered) {
            // Draws from the main database, so each numbered sale moves the numbering on; the
            // order of the calls in the constructor decides which sale gets which number.
            const pos::SaleNumbering n = pos::drawSaleNumber(main, kCaixa);
            s.tipbaixa = n.tipbaixa;
            s.nota = n.nota;
        }
        s.date = kDay;
        s.confirmedAt = QDateTime(kDay, QTime(10, sequence, 0));
        s.dueDate = kDay.addDays(30);
        s.terminal = kTerminal;
        s.openCash = kCaixa;
        s.customerCode = QStringLiteral("7");
        s.customerName = QStringLiteral("MARIA SILVA");
        s.seller = QStringLiteral("3");
        return s;
    }

    pos::CashReportFigures figures(bool complete)
    {
        // The 2030 date is a fallback for a register without sales. It lies far from kDay, so a
        // report that wrongly used it would be noticed.
        pos::CashReportFigures f = pos::readCashReportFigures(main, kCaixa, kTerminal, complete, QDate(2030, 1, 1));
        // The figures read from the main database do not include the opening, which has to be
        // added from the local one before the text is made.
        f.opening = pos::readCashOpening(local, kCaixa);
        return f;
    }

};

TEST_F(CashReport, FiguresOfARegisterFilledByTheWriters)
{
    const pos::CashReportFigures f = figures(true);
    EXPECT_EQ(f.reportDate, kDay);
    EXPECT_EQ(f.opening.amount, money("100,00"));
    EXPECT_EQ(f.opening.operador, QStringLiteral("ANA PAULA"));
    EXPECT_EQ(f.opening.messages, QStringList{QStringLiteral("CONFERIDO")});

    // Cash 50,00 + down payment 10,00; card 30,00; instalments 30,00.
    std::map<int, Currency> byForm;
    // Collecting the amounts by form code makes the checks independent of the order in which the
    // forms are listed.
    for (const auto& form : f.forms)
        byForm[form.code] = form.amount;
    EXPECT_EQ(byForm[1], money("60,00"));
    EXPECT_EQ(byForm[4], money("30,00"));
    EXPECT_EQ(byForm[5], money("30,00"));
    // The same total follows from the goods: 51,80 + 30,00 + 45,00 = 126,80 sold, less 6,80 of
    // discounts. The return does not lower it.
    EXPECT_EQ(f.salesTotal, money("120,00"));

    // The kit counts once, at what it was sold for: 51,80 + 30,00 + 45,00 − 25,90.
    EXPECT_EQ(f.productsTotal, money("100,90"));
    // Rice, the kit and coffee. The kit's components are not listed as products of their own,
    // although they have ledger rows.
    EXPECT_EQ(f.products.size(), 3u); // the returned rice nets with the rice sold

    EXPECT_EQ(f.expensesTotal, money("19,50"));
    // 1,80 from the cash sale and 5,00 from the credit sale, one entry each; the card sale had no
    // discount and adds no entry.
    EXPECT_EQ(f.discountsTotal, money("6,80"));
    ASSERT_EQ(f.discounts.size(), 2u);
    // The settled instalment of 20,00 plus 1,50 of interest. It was issued at register 2 of
    // terminal 9 and counts here because it was settled at register 5 of terminal 1.
    EXPECT_EQ(f.receivedTotal, money("21,50"));
    // The 99,00 taken from register 5 of terminal 2 must stay out; selecting by register number
    // alone would give 139,00.
    EXPECT_EQ(f.withdrawals, money("40,00"));
    EXPECT_EQ(f.topUps, money("25,00"));
    // The ledger row holds −25.90, but the report gives returns as a positive amount.
    EXPECT_EQ(f.returns, money("25,90"));
    // Cash sold 60,00 + cash receipt 21,50 − expenses 19,50 + top-up 25,00 − withdrawal 40,00.
    EXPECT_EQ(f.cashSold, money("81,50"));
    // 81,50 − 19,50 + 25,00 − 40,00 = 47,00. Neither the opening 100,00 nor the return of 25,90
    // enters this sum.
    EXPECT_EQ(f.toDeposit(), money("47,00"));
    ASSERT_EQ(f.sellers.size(), 1u);
    EXPECT_EQ(f.sellers[0].name, QStringLiteral("JOANA"));
    // The cash, card and credit sales all carry seller 3. The return and the settled instalment do
    // not raise the count.
    EXPECT_EQ(f.sellers[0].sales, 3);
}

TEST_F(CashReport, CompleteAndSummaryTextMatchTheGoldenFiles)
{
    // The company data is printed in the text, so the golden files hold these values too.
    pos::CashReportCompany company{QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 120"),
                              QStringLiteral("CAMPINAS"), QStringLiteral("SP")};
    for (const bool complete : {true, false}) {
        const QStringList lines = pos::cashReportText(figures(complete), company, complete, kIssued);
        // The printed report is 40 columns wide. The length is counted in characters before the
        // conversion to UTF-8, where an accented letter would take more than one byte.
        for (const QString& l : lines)
            EXPECT_LE(l.size(), 40) << l.toStdString();
        // Lines are joined with a bare line feed and the last one is ended too, so the bytes
        // compared do not depend on the platform.
        const QByteArray text = (lines.join(QStringLiteral("\n")) + u'\n').toUtf8();
        const QString name = complete ? QStringLiteral("cash_report_complete.txt") : QStringLiteral("cash_report_summary.txt");
        EXPECT_EQ(text, goldenFile(__FILE__, name, text)) << name.toStdString();
    }
}

TEST_F(CashReport, RegisterWithoutSalesStillListsItsMovements)
{
    // Register 8 has no opening and no sales, just this movement and the receivable below.
    main.execute(QStringLiteral("insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) "
                                "values (GEN_ID(SANGRIA, 1), 8, 10, '7', 'TROCO EXTRA', 1)"));
    // Issued at register 2 of terminal 3 and settled at register 8 of terminal 1. Customer 99 is
    // not in CLIENTES, and VALOR3 differs from VALOR to show which one the receipt uses.
    main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VALOR, VALOR3, CAIXA, CAIXABAIXA, "
                                "TERMINAL, TERMINALBAIXA, FPAGTO, NFISCAL) values (901, '07Y', 99, :E, 10, 12.345, 2, 8, 3, 1, 7, 0)"),
                 {{"E", kDay}});
    const pos::CashReportFigures f = pos::readCashReportFigures(main, 8, 1, true, QDate(2030, 1, 1));
    // With no sale to take a date from, the report falls back to the date passed in.
    EXPECT_EQ(f.reportDate, QDate(2030, 1, 1));
    EXPECT_TRUE(f.products.empty());
    EXPECT_EQ(f.salesTotal, Currency());
    EXPECT_EQ(f.topUps, money("10,00")); // any DC other than "1" is a top-up
    ASSERT_EQ(f.receipts.size(), 1u);
    // An unknown customer is still listed, under a name made from the code.
    EXPECT_EQ(f.receipts[0].customer, QStringLiteral("Cliente 99"));
    // The total comes from VALOR3 and not from the 10 in VALOR; 12.345 is rounded up to 12,35.
    EXPECT_EQ(f.receipts[0].total, money("12,35")); // to the cent
    // The receipt was settled under form 7, so it counts as received without adding to the cash.
    EXPECT_EQ(f.cashSold, Currency());
}

TEST_F(CashReport, UnregisteredFormPrintsAfterTheRegisteredOnesAndNonPositiveFormsAreLeftOut)
{
    // Turns the card payment into form 7 by swapping the first two characters of DUPLICATA and
    // keeping the rest. No form 7 is registered, so its name has to be made up from the code.
    main.execute(QStringLiteral("update RECARQ set DUPLICATA = '07' || substring(DUPLICATA from 3) where "
                                "DUPLICATA starting with '04'"));
    // Brings form 5 down to exactly zero: 30,00 of instalments − 30,00. That is the boundary of
    // the rule that forms without a positive amount are not printed.
    main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, VALOR, CAIXA, TERMINAL, NFISCAL) "
                                "values (902, '05Z', -30, :CX, :T, 50099)"),
                 {{"CX", kCaixa}, {"T", kTerminal}});
    const pos::CashReportFigures f = figures(false);
    ASSERT_FALSE(f.forms.empty());
    EXPECT_EQ(f.forms.back().code, 7);
    EXPECT_EQ(f.forms.back().name, QStringLiteral("Forma 7"));
    const QStringList lines = pos::cashReportText(f, {}, false, kIssued);
    EXPECT_TRUE(lines.contains(QStringLiteral("Forma 7                          30,00")));
    EXPECT_FALSE(lines.filter(QStringLiteral("CREDIARIO")).size());
    // 60,00 in cash and 30,00 under form 7; form 5 now adds nothing.
    EXPECT_EQ(f.salesTotal, money("90,00"));
}

// The form

class CashReportForm : public CashReport {
protected:
    // The session's terminal must be set before a form is built, since the form receives the
    // session in its constructor.
    CashReportForm() { session.terminal = kTerminal; }
    // Generates and answers the viewer; the lines it showed.
    QStringList run(TFormFecha& form, ModalWatcher& watcher)
    {
        // Stays empty if no viewer opens, which is how a refused run is recognised.
        QStringList shown;
        // The handler is set before the click because the viewer opens during it. Rejecting the
        // viewer closes it, so that the click can return.
        watcher.handle(QStringLiteral("FormVisao"), [&](QWidget* w) {
            shown = static_cast<TFormVisao*>(w)->lines();
            static_cast<TFormVisao*>(w)->reject();
        });
        child<QPushButton>(form, "BtGerar")->click();
        return shown;
    }
};

TEST_F(CashReportForm, OpeningIsShownOnlyForThisTerminalsRegisters)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Visualizar")}});
    // The local database holds one opening, for register 5 at this terminal. With terminal 2 the
    // report must still come out, but with no operator and a reserve of 0,00.
    const struct {
        const char* terminal;
        const char* operador;
        const char* reserva;
    } cases[] = {
        {"1", "Operador: ANA PAULA", "100,00"},
        {"2", "Operador: ", "0,00"},
    };
    for (const auto& c : cases) {
        TFormFecha form(main, local, session);
        form.setClock([] { return kIssued; });
        EXPECT_EQ(child<QLineEdit>(form, "EditCaixa")->text(), QStringLiteral("5")); // suggested
        child<QLineEdit>(form, "EditTerminal")->setText(QString::fromLatin1(c.terminal));
        const QStringList shown = run(form, watcher);
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.operador))) << c.terminal;
        // Rebuilds the expected line exactly as printed: the label padded to 25 columns and the
        // amount right-aligned in 13, 38 in all.
        const QString reserva = QStringLiteral("Reserva do Caixa").leftJustified(25) +
                                QString::fromLatin1(c.reserva).rightJustified(13);
        EXPECT_TRUE(shown.contains(reserva)) << c.terminal;
        // The button must be usable again after a run, so that another report can be generated.
        EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
    }
}

TEST_F(CashReportForm, RefusedNumbersAndAPortThatCannotBeOpened)
{
    {
        TFormFecha form(main, local, session);
        child<QLineEdit>(form, "EditCaixa")->setText(QStringLiteral("0"));
        // Register 0 is refused before a report is made: no viewer opens, and the warning is the
        // one message.
        EXPECT_TRUE(run(form, watcher).isEmpty());
        EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nInforme um número de caixa válido.")});
    }
    // Drops the warning of the first part, so that the messages counted below come from the second
    // form alone.
    watcher.clear();
    // The port is a path inside folders that do not exist, so opening it for printing fails.
    writeCupom({{cupomini::Destination, QStringLiteral("Informa porta")},
                {cupomini::Port, dir.file(QStringLiteral("no/such/folder/lpt"))}});
    TFormFecha form(main, local, session);
    form.setClock([] { return kIssued; });
    const QStringList shown = run(form, watcher);
    // The error box, then the viewer holding the report.
    ASSERT_EQ(watcher.messages().size(), 2) << watcher.messages().join(u'|').toStdString();
    // The prefix alone is compared, because the text after it depends on the reason for the
    // failure.
    EXPECT_TRUE(watcher.messages()[0].startsWith(QStringLiteral("ERRO\nNão foi possível gerar o fechamento do caixa.\n")));
    // A failed print does not lose the report: it is shown in the viewer instead.
    EXPECT_TRUE(shown.contains(QStringLiteral("MOVIMENTO DO CAIXA - NAO FISCAL")));
    // The failure path must clear the busy state too, or the form would stay locked after the
    // error.
    EXPECT_FALSE(form.busy());
}

} // namespace

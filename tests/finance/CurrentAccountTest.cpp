/*
 * Tests a customer's current account from the posting functions up to the window and its printed
 * voucher. The fixture writes three sales for customer 7, and the tests then post credits and
 * debits, either directly through receivables or by filling the form and calling Confirmar.
 * Results are read back from RECARQ, from the statement labels and from the captured viewer pages.
 * The opening debt of 130,00, two instalments of 30,00 and one title of 70,00, is the base of the
 * balances checked. Sales belong to register 5 of terminal 1 and postings to register 12 of
 * terminal 2, so a swapped column shows.
 */
#include "finance/CurrentAccountText.h"
#include "finance/UnitCR.h"
#include "pos/SaleWriter.h"
#include "store/CupomIni.h"
#include "store/Receivables.h"
#include "support/CurrentAccountSeeds.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;

namespace {

constexpr int kCustomer = 7;
// Kept different from the register 12 and terminal 2 that post the entries, so that a row written
// with the wrong pair is visible.
constexpr int kSaleCaixa = 5;
constexpr int kSaleTerminal = 1;

// The line number serves as both ID and Linha, so the lines of one sale need distinct values of n.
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

// Customer 7 bought at register 5 of terminal 1: the credit sale of
// seedCreditInstalments (two open instalments of 30,00), a sale with
// freight and a discount left open in form 05, and a sale paid in cash. This
// terminal is 2, its register 12 open.
class CurrentAccount : public StoreTest {
protected:
    CurrentAccount()
    {
        // Set before any form is built, since the forms take their terminal from the context of
        // this session.
        session.terminal = 2;
        creditNota = seedCreditInstalments(main, kDay);
        main.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) "
                                    "values (GEN_ID(PRODUTO, 1), '000101', 'ARROZ 5KG', 25.9, 20, 'UN')"));
        setOpenRegister(12);

        // The figures have to agree: 2 x 25,90 + 15,00 = 66,80, plus 5,00 freight, less 1,80
        // discount, makes the 70,00 of the payment. That 70,00 is the debit the statement tests
        // expect.
        pos::ConcludedSale open = numbered(base());
        open.lines = {saleLine(1, "000101", "ARROZ 5KG", "2", "25,90"), saleLine(2, "000200", "CAFE 500G", "1", "15,00")};
        open.amount = money("66,80");
        open.surcharge = money("5,00");
        open.discount = money("1,80");
        open.payments[0] = {QStringLiteral("05N - CREDIARIO"), money("70,00"), money("70,00")};
        pos::writeConcludedSale(main, open);
        openNota = open.nota;

        // Paid in cash, this sale must leave no title in the account; it is here to prove that
        // absence.
        pos::ConcludedSale cash = numbered(base());
        cash.lines = {saleLine(1, "000101", "ARROZ 5KG", "1", "25,90")};
        cash.amount = money("25,90");
        cash.payments[0] = {QStringLiteral("01S - DINHEIRO"), money("25,90"), money("25,90")};
        pos::writeConcludedSale(main, cash);
        cashNota = cash.nota;
    }

    // Holds what the two sales share. The number is left out on purpose: numbered() draws it, so
    // each sale gets its own.
    pos::ConcludedSale base()
    {
        pos::ConcludedSale s;
        s.date = kDay;
        s.confirmedAt = QDateTime(kDay, QTime(10, 0, 0));
        s.dueDate = kDay.addDays(30);
        s.terminal = kSaleTerminal;
        s.openCash = kSaleCaixa;
        s.customerCode = QString::number(kCustomer);
        s.customerName = QStringLiteral("MARIA SILVA");
        return s;
    }

    // Takes tipbaixa and nota from one and the same draw, because they describe the same numbering
    // and must not be mixed between sales. The sale is passed by value and returned filled in.
    pos::ConcludedSale numbered(pos::ConcludedSale s)
    {
        const pos::SaleNumbering n = pos::drawSaleNumber(main, kSaleCaixa);
        s.tipbaixa = n.tipbaixa;
        s.nota = n.nota;
        return s;
    }

    // The register is kept in the local database, not in main. The UPDATE has no WHERE and would
    // change nothing in an empty table, hence the row inserted first. A caixa of 0 stands for no
    // open register.
    void setOpenRegister(int caixa)
    {
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{"C", caixa}});
    }

    // Fills the same fields for both kinds, including fpagto. It is the posting that leaves out
    // what a debit does not carry, as the rows read back from the table show.
    receivables::AccountEntry entry(bool credit, const char* valor)
    {
        receivables::AccountEntry e;
        e.credit = credit;
        e.codigo = kCustomer;
        e.nome = credit ? QStringLiteral("PAGAMENTO DIVERSOS") : QStringLiteral("DÉBITO DIVERSOS");
        e.date = kDay;
        e.valor = money(valor);
        e.fpagto = 1;
        e.caixa = 12;
        e.terminal = 2;
        e.hora = QStringLiteral("10/03/26 11:00:00");
        return e;
    }

    // Opens the window on customer 7 with the statement already loaded. Anything a test wants to
    // be part of that first statement has to be stored before this call.
    std::unique_ptr<TFormCR> loaded()
    {
        auto form = std::make_unique<TFormCR>(context);
        watcher.ignore(form.get());
        form->show();
        child<QLineEdit>(form, "Edit1")->setText(QString::number(kCustomer));
        form->CarregarExtrato();
        return form;
    }

    // The rows the account window wrote (not a sale's).
    QStringList entries()
    {
        // Account entries are told from sale titles by their null NFISCAL. Null columns come out
        // as "-", and the order of the columns here is the order of the expected strings.
        return rowsOf(main, QStringLiteral("select DUPLICATA, EMISSAO, VENCIMENTO, BAIXA, CAIXABAIXA, TERMINALBAIXA, "
                                           "TERMINAL, FPAGTO, VALOR, CODIGO, NOME, NFISCAL, CAIXA from RECARQ "
                                           "where NFISCAL is null order by ID"));
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // Members with initialisers are set before the constructor body runs, so kDay can already be
    // used there to date the sales.
    const QDate kDay{2026, 3, 10};
    std::int64_t creditNota = 0;
    std::int64_t openNota = 0;
    std::int64_t cashNota = 0;
};

TEST_F(CurrentAccount, OpenTitlesAreDebitsCreditEntriesStaySettledTitlesLeave)
{
    // Reads the account anew at each call and gives number|C or D|value. An entry without a sale
    // shows 0 as its number.
    auto account = [&] {
        QStringList out;
        for (const auto& l : receivables::accountStatement(main, kCustomer))
            out << QStringLiteral("%1|%2|%3").arg(l.nfiscal).arg(l.credit() ? "C" : "D", l.valor.toPlainString(2));
        return out;
    };
    // The credit sale's two instalments and the open sale; the cash sale is not there.
    EXPECT_EQ(account(), (QStringList{QStringLiteral("%1|D|30.00").arg(creditNota),
                                      QStringLiteral("%1|D|30.00").arg(creditNota),
                                      QStringLiteral("%1|D|70.00").arg(openNota)}));
    const receivables::PostedEntry first = receivables::postAccountEntry(main, entry(true, "50"));
    // The previous balance leaves out the entry being posted: 30 + 30 + 70 = 130, with debt
    // counted as positive.
    EXPECT_EQ(first.previousBalance, money("130"));

    // One instalment settled at a receivables window leaves the account; the credit entry stays.
    const std::int64_t instalment = receivables::accountStatement(main, kCustomer).front().id;
    // settleTitle works inside the caller's transaction, so the settlement stands only once
    // inTransaction has finished.
    main.inTransaction([&](fb::Transaction& t) {
        receivables::Settlement s;
        s.id = instalment;
        s.baixa = kDay;
        s.received = money("30");
        s.caixaBaixa = 12;
        s.terminalBaixa = 2;
        ASSERT_TRUE(receivables::settleTitle(t, s));
    });
    EXPECT_EQ(account(), (QStringList{QStringLiteral("%1|D|30.00").arg(creditNota),
                                      QStringLiteral("%1|D|70.00").arg(openNota), QStringLiteral("0|C|50.00")}));
    // One instalment and the open sale are left, less the credit: 30 + 70 - 50 = 50.
    const currentaccount::Statement s = currentaccount::statement(receivables::accountStatement(main, kCustomer));
    EXPECT_EQ(s.balance, money("50"));
    // The debit of 5 is not yet in the figure it returns.
    EXPECT_EQ(receivables::postAccountEntry(main, entry(false, "5")).previousBalance, money("50"));
}

TEST_F(CurrentAccount, ACreditIsSettledOnThisRegisterAndADebitIsOpen)
{
    const receivables::PostedEntry credit = receivables::postAccountEntry(main, entry(true, "50"));
    receivables::AccountEntry debit = entry(false, "12,34");
    // Longer than the column takes: the stored name ends after "TROCA ", its 39th character, and
    // the posting must go through instead of failing on the length.
    debit.nome = QStringLiteral("CONSERTO DO FREEZER HORIZONTAL E TROCA DO TERMOSTATO DIGITAL");
    const receivables::PostedEntry charged = receivables::postAccountEntry(main, debit);
    // The closing of register 12 at terminal 2 reads CAIXABAIXA and TERMINALBAIXA; TERMINAL stays a sale's.
    EXPECT_EQ(entries(), (QStringList{
                             QStringLiteral("%1|2026-03-10|-|2026-03-10|12|2|-|1|50.0000|7|PAGAMENTO DIVERSOS|-|-")
                                 .arg(credit.id),
                             QStringLiteral("%1|2026-03-10|2026-03-10|-|-|-|2|-|12.3400|7|CONSERTO DO FREEZER "
                                            "HORIZONTAL E TROCA |-|-")
                                 .arg(charged.id),
                         }))
        << entries().join(u'\n').toStdString();
    // Each entry carries its own ID as its DUPLICATA. The count is 2 because both entries must
    // match.
    EXPECT_EQ(rowsOf(main, QStringLiteral("select count(*) from RECARQ where ID = cast(DUPLICATA as integer) and "
                                          "NFISCAL is null")),
              QStringList{QStringLiteral("2")});
}

TEST_F(CurrentAccount, ANumberAlreadyUsedByATitleIsSkipped)
{
    // gen_id with a step of 0 reads the generator without moving it, so adding 1 gives the number
    // the next posting would draw.
    const std::int64_t next = main.queryFirst(QStringLiteral("select gen_id(RECARQ, 0) + 1 from RDB$DATABASE"))->at(0).toLongLong();
    // Occupies that number as a DUPLICATA while its own ID stays far away at 900000, so the clash
    // is on the title number and not on the primary key.
    main.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, VALOR) values (900000, :D, 99, 1)"),
                 {{"D", QString::number(next)}});
    const receivables::PostedEntry posted = receivables::postAccountEntry(main, entry(true, "50"));
    // The posting has to draw once more, and ID and DUPLICATA move on together.
    EXPECT_EQ(posted.id, next + 1);
    EXPECT_EQ(rowsOf(main, QStringLiteral("select count(*) from RECARQ group by DUPLICATA having count(*) > 1")),
              QStringList());
}

TEST_F(CurrentAccount, AFailureAfterTheInsertLeavesNoRow)
{
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    // Fails the commit of any transaction holding a posting described FALHA: after the insert, before it stands.
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_FALHA_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                "IF (EXISTS(SELECT 1 FROM RECARQ WHERE NOME = 'FALHA')) THEN EXCEPTION TESTE_FALHA; END"));
    // Both the keys and the values are compared, so a changed row would be noticed as well as an
    // added one.
    const QStringList before = rowsOf(main, QStringLiteral("select ID, VALOR from RECARQ order by ID"));
    receivables::AccountEntry e = entry(true, "50");
    e.nome = QStringLiteral("FALHA");
    EXPECT_THROW(receivables::postAccountEntry(main, e), std::exception);
    EXPECT_EQ(rowsOf(main, QStringLiteral("select ID, VALOR from RECARQ order by ID")), before);

    // Through the window: the message, no voucher, the fields as typed.
    captureViewer();
    auto form = loaded();
    child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("50"));
    child<QLineEdit>(form, "Edit3")->setText(QStringLiteral("FALHA"));
    // Confirmar is called directly; a failed posting has to end in a message here and not in an
    // exception leaving the form.
    form->Confirmar();
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Não foi possível gravar o lançamento.")))
        << seen();
    EXPECT_TRUE(viewed.isEmpty());
    // The amount stays and the button is enabled again, so the clerk can retry without typing
    // everything anew.
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("50"));
    EXPECT_TRUE(child<QPushButton>(form, "BitBtn1")->isEnabled());
    EXPECT_EQ(rowsOf(main, QStringLiteral("select ID, VALOR from RECARQ order by ID")), before);
}

TEST_F(CurrentAccount, RefusalsWriteNothing)
{
    // In each row one thing is wrong and the rest is valid, so the expected message can only come
    // from that one check.
    const struct {
        const char* code;
        const char* amount;
        const char* description;
        int caixa;
        const char* message;
    } cases[] = {
        {"7", "0,00", "PAGAMENTO DIVERSOS", 12, "Informe um valor maior que zero."},
        {"7", "-5", "PAGAMENTO DIVERSOS", 12, "Informe um valor maior que zero."},
        {"7", "abc", "PAGAMENTO DIVERSOS", 12, "Informe um valor maior que zero."},
        {"7", "50", "  ", 12, "Informe a descrição do lançamento."},
        {"7", "50", "PAGAMENTO DIVERSOS", 0, "Abra o caixa antes de lançar crédito ou débito."},
        {"7a", "50", "PAGAMENTO DIVERSOS", 12, "O código do cliente deve ser um número inteiro."},
        {"70", "50", "PAGAMENTO DIVERSOS", 12, "Cliente de código 70 não localizado."},
    };
    const QStringList before = rowsOf(main, QStringLiteral("select ID from RECARQ order by ID"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The register is set before the window is opened, and again in each round, since one row
        // closes it with 0 and the next ones need 12.
        setOpenRegister(c.caixa);
        watcher.clear();
        auto form = loaded();
        // Replaces the customer after the statement of customer 7 was loaded, so the code must be
        // checked again at confirmation and not taken from the loaded statement.
        child<QLineEdit>(form, "Edit1")->setText(QString::fromLatin1(c.code));
        child<QLineEdit>(form, "Edit2")->setText(QString::fromLatin1(c.amount));
        child<QLineEdit>(form, "Edit3")->setText(QString::fromUtf8(c.description));
        form->Confirmar();
        EXPECT_TRUE(watcher.messages().join(u'|').contains(QString::fromUtf8(c.message))) << seen();
        EXPECT_EQ(rowsOf(main, QStringLiteral("select ID from RECARQ order by ID")), before);
    }
}

TEST_F(CurrentAccount, ThePreviousBalanceCountsAPostingMadeMeanwhileElsewhere)
{
    // SIM answers the questions the posting raises, among them whether to print the voucher that
    // is read below.
    watcher.setAnswer(QStringLiteral("SIM"));
    captureViewer();
    auto form = loaded();
    EXPECT_EQ(child<QLabel>(form, "Label20")->text(), QStringLiteral("Saldo: R$ 130,00"));
    // Another terminal charges 20,00 while the statement is on screen.
    fb::Connection other(main.settings());
    other.connect();
    receivables::AccountEntry charge = entry(false, "20");
    charge.terminal = 3;
    receivables::postAccountEntry(other, charge);

    child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("50"));
    form->Confirmar();
    ASSERT_EQ(viewed.size(), 1) << seen();
    // The voucher takes the balance at the moment of posting: 130 + 20 = 150 before and 150 - 50 =
    // 100 after, not the 130 still on screen. The blanks fill each line to 40 columns: 14 + 17 + 9
    // and 11 + 20 + 9.
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("SALDO ANTERIOR") + QString(17, u' ') + QStringLiteral("R$ 150,00")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("SALDO ATUAL") + QString(20, u' ') + QStringLiteral("R$ 100,00")));
    // The statement follows, with the other terminal's charge.
    EXPECT_EQ(child<QLabel>(form, "Label17")->text(), QStringLiteral("Débitos: R$ 150,00"));
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), QStringLiteral("Créditos: R$ 50,00"));
    EXPECT_EQ(child<QLabel>(form, "Label20")->text(), QStringLiteral("Saldo: R$ 100,00"));
    // A successful posting resets the amount, unlike a failed one, so a second Confirmar cannot
    // post the 50,00 again.
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("0,00"));
}

TEST_F(CurrentAccount, KindSwitchRewritesOnlyTheDefaultDescription)
{
    auto form = loaded();
    auto* edit3 = child<QLineEdit>(form, "Edit3");
    auto* debit = child<QRadioButton>(form, "RadioDebito");
    auto* credit = child<QRadioButton>(form, "RadioCredito");
    // The first row differs from the default text only in case and a trailing blank and is still
    // taken as the default, so it is rewritten. CONSERTO is the clerk's own text and survives both
    // switches.
    const struct {
        const char* typed;
        const char* asDebit;
        const char* asCreditAgain;
    } cases[] = {
        {"pagamento diversos ", "DÉBITO DIVERSOS", "PAGAMENTO DIVERSOS"},
        {"CONSERTO", "CONSERTO", "CONSERTO"},
    };
    for (const auto& c : cases) {
        // The kind is chosen before the text is set; the other way round, the switch itself could
        // rewrite what the case is about to test.
        credit->setChecked(true);
        edit3->setText(QString::fromUtf8(c.typed));
        debit->setChecked(true);
        EXPECT_EQ(edit3->text(), QString::fromUtf8(c.asDebit));
        // The payment form belongs to credits only. isVisible() can tell this because loaded() has
        // shown the window; in a hidden window it would be false for both kinds.
        EXPECT_FALSE(child<QLineEdit>(form, "fpagto")->isVisible());
        EXPECT_EQ(child<QPushButton>(form, "BitBtn1")->text(), QStringLiteral("CONFIRMAR DÉBITO"));
        credit->setChecked(true);
        EXPECT_EQ(edit3->text(), QString::fromUtf8(c.asCreditAgain));
        EXPECT_TRUE(child<QLineEdit>(form, "fpagto")->isVisible());
    }
}

TEST_F(CurrentAccount, ALineOfASaleReprintsThatSaleOfItsRegisterAndTerminal)
{
    // Another register's sale of the same number, never to be reprinted for this line.
    main.execute(QStringLiteral("insert into FATURA (ID, NOTA, DATA, CAIXA, TERMINAL, CODCLIENTE, VALOR) values "
                                "(9000, :N, :D, 9, 4, 7, 999)"),
                 {{"N", openNota}, {"D", kDay}});
    // Quantity 99 at register 9 of terminal 4 would alter the reprint, so a search by sale number
    // alone fails the comparison.
    main.execute(QStringLiteral("insert into ESTFIC (ID, DATA, CODIGO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                                "(9000, :D, '000101', 99, 1, :N, 9, 4)"),
                 {{"N", openNota}, {"D", kDay}});
    receivables::postAccountEntry(main, entry(true, "50"));
    captureViewer();
    auto form = loaded();
    const QStringList lines = form->statement().lines;
    // The index given to reprintLine counts the lines of the statement as shown: heading, rule,
    // two instalments, the open sale at 4, the credit at 5 and one closing line.
    ASSERT_EQ(lines.size(), 7);
    ASSERT_TRUE(lines[4].startsWith(QString::number(openNota))) << lines.join(u'\n').toStdString();
    form->reprintLine(4);
    ASSERT_EQ(viewed.size(), 1) << seen();
    // The viewer gives lines without their ends, so they are joined again and closed with a line
    // feed to match the stored text.
    const QByteArray text = viewed[0].join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(text, GOLDEN("current_account_sale_reprint.txt", text));

    // The heading, a rule and the credit entry carry no sale.
    watcher.clear();
    form->reprintLine(0);
    form->reprintLine(1);
    form->reprintLine(5);
    // Three calls leave two messages, so one of these lines is passed over in silence. None of
    // them may open the viewer, which still holds the single page from before.
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Venda não localizada para reimpressão.")).size(), 2) << seen();
    EXPECT_EQ(viewed.size(), 1);
}

// Adds a machine without a print system to the account fixture, so that where the voucher goes
// depends on the settings written by the test and not on the printers installed where it runs.
class CurrentAccountVoucherOutput : public CurrentAccount {
protected:
    CurrentAccountVoucherOutput() { useNoPrintSystem(); }

    // Posts 50,00 and answers yes to printing the voucher.
    void postAndPrint()
    {
        // Messages are cleared before the posting, so the checks after it see only this round. The
        // form ends with this method, while the pages and messages stay in the fixture.
        watcher.clear();
        watcher.setAnswer(QStringLiteral("SIM"));
        auto form = loaded();
        child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("50"));
        form->Confirmar();
    }
};

TEST_F(CurrentAccountVoucherOutput, WhereTheVoucherGoes)
{
    captureViewer();
    // An ordinary file in the test directory stands in for the printer port, so the bytes sent can
    // be read back.
    const QString port = dir.file(QStringLiteral("porta"));
    // With no settings the voucher opens in the viewer with 3 empty lines at the end. When
    // printing fails, for want of a port or of the named printer, the error is shown and the
    // viewer still gets the voucher, so the clerk does not lose it.
    const struct {
        QMap<int, QString> cupom;
        const char* failure; // nothing: no error box
        bool viewer;
        int blankLinesAtTheEnd;
    } cases[] = {
        {{}, nullptr, true, 3},
        {{{cupomini::PaperAdvance, QStringLiteral("1")}}, nullptr, true, 1},
        {{{cupomini::Destination, QStringLiteral("não imprimir")}}, nullptr, false, 0},
        {{{cupomini::Destination, QStringLiteral("Informa porta")}},
         "Não foi possível imprimir o comprovante.\nPorta da impressora não configurada.", true, 3},
        {{{cupomini::Destination, QStringLiteral("BALCAO_FUNDOS")}},
         "Não foi possível imprimir o comprovante.\nImpressora BALCAO_FUNDOS não localizada.", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure ? c.failure : "no failure");
        // Written before the posting, as each round opens a new form that has to work with this
        // round's settings.
        writeCupom(c.cupom);
        // The rounds share one list of pages, and without this clear the sizes below would add up.
        viewed.clear();
        postAndPrint();
        if (c.failure) {
            EXPECT_TRUE(watcher.messages().join(u'|').contains(QString::fromUtf8(c.failure))) << seen();
        }
        // An ASSERT, because viewed[0] is indexed right after it.
        ASSERT_EQ(viewed.size(), c.viewer ? 1 : 0) << seen();
        if (c.viewer) {
            const QStringList& v = viewed[0];
            // With 3 empty lines the footer is at size - 4, followed by the three lines the loop
            // checks. Each round posts another 50,00, so the balances change, but the tail of the
            // voucher does not.
            EXPECT_EQ(v[v.size() - 1 - c.blankLinesAtTheEnd], QStringLiteral("Documento sem valor fiscal"));
            for (int i = 1; i <= c.blankLinesAtTheEnd; ++i)
                EXPECT_EQ(v[v.size() - i], QString());
        }
    }

    // On a port: the voucher and two empty lines, no control byte though line 8 asks for one.
    QFile(port).open(QIODevice::WriteOnly);
    writeCupom({{cupomini::PrintMode, QStringLiteral("2")},
                {cupomini::Destination, QStringLiteral("Informa porta")},
                {cupomini::Port, port},
                {cupomini::PaperAdvance, QStringLiteral("2")}});
    viewed.clear();
    postAndPrint();
    EXPECT_TRUE(viewed.isEmpty()) << seen();
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The bytes open with the nine blanks that centre the title, so nothing was sent ahead of
    // them. The comparison stops at "CR", before the accented letter, and does not depend on how
    // that is encoded.
    EXPECT_TRUE(bytes.startsWith(QByteArray(9, ' ') + "COMPROVANTE DE CR")) << bytes.left(40).toStdString();
    // The first line end closes the footer and the other two are the paper advance of 2.
    EXPECT_TRUE(bytes.endsWith("Documento sem valor fiscal\r\n\r\n\r\n")) << bytes.right(40).toStdString();
}

} // namespace

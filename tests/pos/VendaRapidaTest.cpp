#include "pos/UnitVendaRapida.h"

#include "platform/text/SettingsFile.h"
#include "pos/ConcludedSale.h"
#include "pos/SaleWriter.h"
#include "pos/UnitFatura.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace testing_support;

namespace {

const QDateTime kNow(QDate(2024, 5, 10), QTime(14, 30, 5));

// Leaving a field runs its exit handler; the focus event goes straight to the field.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->setText(text);
    leave(field);
}

// The quick close over a billing screen, on copies of new databases: register
// 5 open on terminal 2, three payment forms, two products worth 100,00.
class QuickClose : public StoreTest {
protected:
    QuickClose()
    {
        session.user = QStringLiteral("MARIA");
        session.terminal = 2;
        const QStringList cupom = {"N", "N", "J", "V", "N", "20", "S", "S", "2", "Nao Imprimir",
                                   "10", "EDIT6", "Nao", "N", "LPT1", "0", "1", "10", "N"};
        EXPECT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"), cupom));

        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
        for (const char* table : {"CLIENTES", "VENDEDOR", "FORMAPAGA", "RECARQ", "PRODUTOS"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 0"));
        form(1, 1, "S", "DINHEIRO");
        form(2, 2, "S", "CARTAO DEBITO");
        form(3, 3, "N", "CREDIARIO");
        customer(1, 1, "CONSUMIDOR", "0");
        customer(2, 7, "MARIA DAS DORES", "100");
        customer(3, 33221100, "JOSE DO TELEFONE", "0");
        // Customer 7's limit is used up to 0,00 by one open receivable.
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, EMISSAO, VENCIMENTO, VALOR) "
                                    "VALUES (900, 7, '2024-04-01', '2024-05-01', 100)"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        product(1, "000010", "ARROZ 5KG", "60,00");
        product(2, "000020", "FEIJAO 1KG", "40,00");

        fatura = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
        watcher.ignore(fatura.get());
        // The billing screen starts with an empty sale; the lines come after.
        sale().append(line(1, "000010", "ARROZ 5KG", "1", "60,00"));
        sale().append(line(2, "000020", "FEIJAO 1KG", "1", "40,00"));
        child<QLineEdit>(fatura, "fpagto")->setText(QStringLiteral("1"));
        child<QLineEdit>(fatura, "Vendedor")->setText(QStringLiteral("1"));
        child<QLabel>(fatura, "NomeVendedor")->setText(QStringLiteral("LOJA"));
        child<QTextEdit>(fatura, "RichEdit2")->setPlainText(QStringLiteral("ARROZ 5KG\nFEIJAO 1KG"));
        child<QLineEdit>(fatura, "Edit1")->setEnabled(false);

        // What the billing screen hands over for this sale.
        input.lines = sale().lines();
        input.amount = money("100,00");
        input.customer = QStringLiteral("1");
        input.availableCredit = Currency();
        input.paymentForm = 1;
        input.seller = QStringLiteral("1");
        input.sellerName = QStringLiteral("LOJA");
        input.openCash = 5;
        input.clock = [] { return kNow; };
    }

    void form(int id, int cd, const char* bx, const char* nome)
    {
        paymentForm({.id = id, .code = cd, .name = QString::fromLatin1(nome), .settles = *bx == 'S'});
    }

    void customer(int id, int code, const char* name, const char* limit)
    {
        StoreTest::customer({.id = id, .code = code, .name = QString::fromUtf8(name), .limit = money(limit)});
    }

    void product(int id, const char* code, const char* name, const char* price)
    {
        StoreTest::product({.id = id,
                            .code = QString::fromLatin1(code),
                            .name = QString::fromLatin1(name),
                            .price = money(price),
                            .cost = money("1")});
    }

    void user(int id, const char* name, const char* password, const char* master, int mask)
    {
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, :M, :C)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("N"), QString::fromLatin1(name)},
                      {QStringLiteral("H"), passwords::hash(QString::fromLatin1(password))},
                      {QStringLiteral("M"), QString::fromLatin1(master)},
                      {QStringLiteral("C"), mask}});
    }

    // The supervisor confirmation answers with this name and password.
    void supervisor(const QString& name, const QString& password)
    {
        watcher.handle(QStringLiteral("FormAcessos"), [name, password](QWidget* w) {
            auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
            auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(nome, name);
            QTest::keyClicks(senha, password);
            QTest::keyClick(senha, Qt::Key_Return);
        });
    }

    static PedidoLine line(int linha, const char* code, const char* name, const char* qty, const char* price)
    {
        PedidoLine l;
        l.ID = linha;
        l.Linha = linha;
        l.Codigo = QString::fromLatin1(code);
        l.Nome = QString::fromLatin1(name);
        l.Quantidade = money(qty);
        l.Valor = money(price);
        l.SEMDESCONTO = money(price);
        return l;
    }

    // The form as the billing screen's F3 opens it.
    std::unique_ptr<TFormVenRapida> open(const QString& customerCode = QStringLiteral("1"))
    {
        QuickCloseInput in = input;
        in.customer = customerCode;
        auto form = std::make_unique<TFormVenRapida>(in, main, session);
        watcher.ignore(form.get());
        EXPECT_EQ(child<QLabel>(form, "Label4")->text(), QStringLiteral("100,00"));
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    static void pressKey(TFormVenRapida& form, Qt::Key key)
    {
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, key);
    }

    int count(const QString& table)
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ") + table)->at(0).toInt();
    }

    std::int64_t lastTipbaixa()
    {
        return main.queryFirst(QStringLiteral("SELECT GEN_ID(TIPBAIXA, 0) FROM RDB$DATABASE"))->at(0).toLongLong();
    }

    void expectNothingWritten()
    {
        EXPECT_EQ(count(QStringLiteral("FATURA")), 0);
        EXPECT_EQ(count(QStringLiteral("RECARQ")), 1); // customer 7's old receivable only
        EXPECT_EQ(count(QStringLiteral("ESTFIC")), 0);
        EXPECT_EQ(count(QStringLiteral("DESPLOJA")), 0);
    }

    // The billing screen's own sale.
    TabPedido& sale() { return fatura->sale(); }
    std::unique_ptr<TFormFatura> fatura;
    QuickCloseInput input;
};

TEST_F(QuickClose, ShowsTheAmountOnLineOneWithTheSalesPaymentForm)
{
    input.paymentForm = 2;
    const auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fechamento rápido de venda"));
    const QStringList expected = {"01S - DINHEIRO", "02S - CARTAO DEBITO", "03N - CREDIARIO"};
    const char* selected[4] = {"02S - CARTAO DEBITO", "02S - CARTAO DEBITO", "03N - CREDIARIO", ""};
    for (size_t i = 0; i < 4; ++i) {
        QComboBox* combo = child<QComboBox>(form, QStringLiteral("ComboBox%1").arg(i + 1));
        ASSERT_EQ(combo->count(), 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(combo->itemText(k), expected[k]);
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(selected[i])) << i;
    }
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QLabel>(form, "Label7")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   TROCO"));
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(child<QLineEdit>(form, "Edit1")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(form, "Edit12")->isEnabled());
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit2"));
}

TEST_F(QuickClose, F2CapturesTheMissingAmountIntoTheFocusedField)
{
    const auto form = open();
    type(child<QLineEdit>(form, "Edit2"), QStringLiteral("60"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   FALTA"));
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QStringLiteral("40,00"));
    child<QLineEdit>(form, "Edit3")->setFocus();
    pressKey(*form, Qt::Key_F2);
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   FALTA")); // recomputed only when the field is left
    leave(child<QLineEdit>(form, "Edit3"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   TROCO"));
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QStringLiteral("0,00"));
    // With nothing missing F2 captures nothing.
    child<QLineEdit>(form, "Edit4")->setFocus();
    pressKey(*form, Qt::Key_F2);
    EXPECT_EQ(child<QLineEdit>(form, "Edit4")->text(), QStringLiteral("0,00"));
}

TEST_F(QuickClose, ACashSaleWithChangeIsWrittenAndConcluded)
{
    const auto form = open();
    type(child<QLineEdit>(form, "Edit2"), QStringLiteral("150"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("150,00"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   TROCO"));
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QStringLiteral("50,00"));

    pressKey(*form, Qt::Key_F3);

    EXPECT_TRUE(form->closeResult().concluded);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const std::optional<std::int64_t> nota = pos::saleNumber(5, lastTipbaixa());
    ASSERT_TRUE(nota.has_value());
    const auto fat = main.queryFirst(QStringLiteral("SELECT NOTA, DATA, VALOR, CAIXA, TERMINAL, CLIENTE FROM FATURA"));
    ASSERT_TRUE(fat.has_value());
    EXPECT_EQ(fat->at(0).toLongLong(), *nota);
    EXPECT_EQ(fat->at(1).toDate(), kNow.date());
    EXPECT_EQ(fat->at(2).toCurrency(), money("100,00"));
    EXPECT_EQ(fat->at(3).toInt(), 5);
    EXPECT_EQ(fat->at(4).toInt(), 2);
    EXPECT_EQ(fat->at(5).toString(), QStringLiteral("CONSUMIDOR"));

    // The change came out of the cash line: one settled receivable of 100,00.
    const fb::Rows rec = main.query(QStringLiteral("SELECT VALOR, BAIXA, VENCIMENTO, NFISCAL, CODIGO, DUPLICATA "
                                                   "FROM RECARQ WHERE ID <> 900"));
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].at(0).toCurrency(), money("100,00"));
    EXPECT_EQ(rec[0].at(1).toDate(), kNow.date());
    EXPECT_EQ(rec[0].at(2).toDate(), QDate(2024, 6, 9));
    EXPECT_EQ(rec[0].at(3).toLongLong(), *nota);
    EXPECT_EQ(rec[0].at(4).toInt(), 1);
    EXPECT_TRUE(rec[0].at(5).toString().startsWith(QStringLiteral("01.")));
    const fb::Rows stock = main.query(QStringLiteral("SELECT CODIGO, SAIDA, NFISCAL FROM ESTFIC ORDER BY CODIGO"));
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].at(0).toString(), QStringLiteral("000010"));
    EXPECT_EQ(stock[1].at(0).toString(), QStringLiteral("000020"));
    for (const fb::Row& r : stock) {
        EXPECT_EQ(r.at(1).toCurrency(), money("1"));
        EXPECT_EQ(r.at(2).toLongLong(), *nota);
    }
    EXPECT_EQ(count(QStringLiteral("DESPLOJA")), 0);

    EXPECT_EQ(form->closeResult().nota, *nota);
    EXPECT_EQ(form->closeResult().customerName, QStringLiteral("CONSUMIDOR"));
}

// The billing screen hands its own state to the close and resets itself from
// what the close tells: a new sale after a concluded one, the same lines after
// one left without a sale.
TEST_F(QuickClose, TheBillingScreenResetsItselfFromWhatTheCloseTells)
{
    const struct {
        const char* name;
        std::vector<Qt::Key> keys; // in the close, after line 1 was given the whole amount
        bool concluded;
    } cases[] = {{"concluded with F3", {Qt::Key_F3}, true}, {"left with Esc", {Qt::Key_Escape}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (sale().isEmpty()) {
            sale().append(line(1, "000010", "ARROZ 5KG", "1", "60,00"));
            sale().append(line(2, "000020", "FEIJAO 1KG", "1", "40,00"));
        }
        child<QLineEdit>(fatura, "fpagto")->setText(QStringLiteral("02"));
        child<QTextEdit>(fatura, "RichEdit2")->setPlainText(QStringLiteral("ARROZ 5KG\nFEIJAO 1KG"));
        child<QLineEdit>(fatura, "Edit1")->setEnabled(false);
        const std::int64_t counter = fatura->desk().saleCounter();
        QString handedAmount;
        QString handedForm;
        watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* w) {
            handedAmount = child<QLabel>(w, "Label4")->text();
            handedForm = child<QComboBox>(w, "ComboBox1")->currentText();
            // Driven once the close's own event loop runs, as the operator would.
            QTimer::singleShot(0, w, [&c, w] {
                auto* line1 = child<QLineEdit>(w, "Edit2");
                type(line1, QStringLiteral("100"));
                for (Qt::Key key : c.keys)
                    QTest::keyClick(line1, key);
                // A close the keys did not end fails the case below instead of hanging the run.
                if (w->isVisible())
                    static_cast<QDialog*>(w)->reject();
            });
        });
        fatura->command(QStringLiteral("SpeedButton10"))->click();

        EXPECT_EQ(handedAmount, QStringLiteral("100,00"));
        EXPECT_EQ(handedForm, QStringLiteral("02S - CARTAO DEBITO"));
        EXPECT_EQ(child<QLineEdit>(fatura, "fpagto")->text(), QStringLiteral("2"));
        EXPECT_TRUE(child<QLineEdit>(fatura, "Edit1")->isEnabled());
        EXPECT_EQ(child<QLabel>(fatura, "NomeCliente")->text(), QStringLiteral("CONSUMIDOR"));
        EXPECT_EQ(count(QStringLiteral("FATURA")), c.concluded ? 1 : 0);
        EXPECT_EQ(fatura->desk().saleCounter(), c.concluded ? counter + 1 : counter);
        EXPECT_EQ(sale().count(), c.concluded ? 0 : 2);
        EXPECT_EQ(child<QTextEdit>(fatura, "RichEdit2")->toPlainText().isEmpty(), c.concluded);
        main.execute(QStringLiteral("DELETE FROM FATURA"));
    }
}

TEST_F(QuickClose, SurchargeAndASupervisedDiscountReachTheSale)
{
    user(90, "GERENTE", "1234", "N", 1);
    supervisor(QStringLiteral("GERENTE"), QStringLiteral("1234"));
    const auto form = open();

    type(child<QLineEdit>(form, "Edit15"), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit14")->text(), QStringLiteral("10,00"));
    type(child<QLineEdit>(form, "Edit14"), child<QLineEdit>(form, "Edit14")->text());
    EXPECT_EQ(child<QLabel>(form, "Label7")->text(), QStringLiteral("110,00"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("110,00"));

    pressKey(*form, Qt::Key_F5);
    ASSERT_TRUE(child<QLineEdit>(form, "Edit1")->isEnabled());
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit1"));
    type(child<QLineEdit>(form, "Edit1"), QStringLiteral("5")); // of the amount, not of the subtotal
    EXPECT_EQ(child<QLineEdit>(form, "Edit12")->text(), QStringLiteral("5,00"));
    leave(child<QLineEdit>(form, "Edit12"));
    EXPECT_FALSE(child<QLineEdit>(form, "Edit1")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(form, "Edit12")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("105,00"));
    EXPECT_EQ(child<QLabel>(form, "Panel4")->text(), QStringLiteral("   TROCO"));
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(session.permissions, 0);

    pressKey(*form, Qt::Key_F3);
    ASSERT_TRUE(form->closeResult().concluded);

    const auto fat = main.queryFirst(QStringLiteral("SELECT VALOR, FRETE, ACRESCIMO, DESCONTOS FROM FATURA"));
    ASSERT_TRUE(fat.has_value());
    EXPECT_EQ(fat->at(0).toCurrency(), money("100,00"));
    EXPECT_EQ(fat->at(1).toCurrency(), money("10,00"));
    EXPECT_EQ(fat->at(2).toCurrency(), money("10,00"));
    EXPECT_EQ(fat->at(3).toCurrency(), money("5,00"));
    const auto discount = main.queryFirst(QStringLiteral("SELECT VALOR FROM DESPLOJA"));
    ASSERT_TRUE(discount.has_value());
    EXPECT_EQ(discount->at(0).toCurrency(), money("5,00"));
    const auto paid = main.queryFirst(QStringLiteral("SELECT SUM(VALOR) FROM RECARQ WHERE ID <> 900"));
    EXPECT_EQ(paid->at(0).toCurrency(), money("105,00"));
}

TEST_F(QuickClose, TheNetAmountShownIsTheSubtotalLessTheDiscount)
{
    user(90, "GERENTE", "1234", "N", 1);
    supervisor(QStringLiteral("GERENTE"), QStringLiteral("1234"));
    const struct {
        const char* surchargePercent; // nullptr: none typed
        const char* discount;         // nullptr: no discount given
        const char* net;
    } cases[] = {
        {nullptr, nullptr, "100,00"},
        {nullptr, "10,00", "90,00"},
        {"5", "10,00", "95,00"},
        {"10", "0,01", "109,99"},
    };
    for (const auto& c : cases) {
        const auto form = open();
        EXPECT_EQ(child<QLabel>(form, "LabelLiquido")->text(), QStringLiteral("100,00"));
        if (c.surchargePercent) {
            type(child<QLineEdit>(form, "Edit15"), QString::fromLatin1(c.surchargePercent));
            type(child<QLineEdit>(form, "Edit14"), child<QLineEdit>(form, "Edit14")->text());
        }
        if (c.discount) {
            pressKey(*form, Qt::Key_F4);
            ASSERT_TRUE(child<QLineEdit>(form, "Edit12")->isEnabled());
            child<QLineEdit>(form, "Edit12")->setText(QString::fromLatin1(c.discount));
            leave(child<QLineEdit>(form, "Edit12"));
        }
        EXPECT_EQ(child<QLabel>(form, "LabelLiquido")->text(), QString::fromLatin1(c.net)) << c.net;
        EXPECT_FALSE(child<QLabel>(form, "LabelLiquido")->isHidden());
        form->reject();
    }
}

TEST_F(QuickClose, DiscountKeysNeedASupervisorHoldingBitOne)
{
    user(90, "CAIXA", "1111", "N", 16383 - 1); // every right but bit 1
    user(91, "GERENTE", "1234", "N", 1);
    const struct {
        const char* name;
        const char* password;
        Qt::Key key;
        bool enabled;
    } cases[] = {
        {"CAIXA", "1111", Qt::Key_F4, false},
        {"CAIXA", "1111", Qt::Key_F5, false},
        {"GERENTE", "1234", Qt::Key_F4, true},
    };
    for (const auto& c : cases) {
        supervisor(QString::fromLatin1(c.name), QString::fromLatin1(c.password));
        const auto form = open();
        child<QLineEdit>(form, "Edit12")->setText(QStringLiteral("9,99"));
        const int seen = watcher.windowsSeen();
        pressKey(*form, c.key);
        // The confirmation window, and for a refusal the word that says so.
        EXPECT_EQ(watcher.windowsSeen(), seen + (c.enabled ? 1 : 2)) << "the confirmation window was shown";
        if (!c.enabled) {
            EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral("\nNão autorizado")))
                << watcher.messages().last().toStdString();
        }
        EXPECT_EQ(child<QLineEdit>(form, "Edit12")->isEnabled(), c.enabled) << c.name << " " << c.password;
        EXPECT_FALSE(child<QLineEdit>(form, "Edit1")->isEnabled()) << c.name;
        if (c.enabled) {
            EXPECT_EQ(child<QLineEdit>(form, "Edit12")->text(), QString());
            EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit12"));
        } else {
            EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Edit2")) << c.name << " " << c.password;
        }
        // The supervisor's rights end with the decision.
        EXPECT_EQ(session.permissions, 0);
        form->close();
    }
}

TEST_F(QuickClose, AFailedWriteKeepsTheFormOpenWithTheMessage)
{
    main.execute(QStringLiteral("CREATE EXCEPTION E_FATURA_TESTE 'FATURA recusada pelo teste'"));
    main.execute(QStringLiteral("CREATE TRIGGER T_FATURA_TESTE FOR FATURA BEFORE INSERT AS BEGIN "
                                "EXCEPTION E_FATURA_TESTE; END"));
    const auto form = open();
    type(child<QLineEdit>(form, "Edit2"), QStringLiteral("150"));

    const int before = watcher.messages().size();
    pressKey(*form, Qt::Key_F3);

    ASSERT_GT(watcher.messages().size(), before);
    const QString shown = watcher.messages().last();
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("VENDIRO 26\nA venda não foi concluída. Nenhum lançamento local foi mantido.\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FATURA recusada pelo teste"))) << shown.toStdString();
    EXPECT_FALSE(form->closeResult().concluded);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(child<QPushButton>(form, "BitBtn1")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("150,00"));
    expectNothingWritten();
    EXPECT_EQ(form->closeResult().nota, 0);

    // Once the cause is gone the operator confirms again, under a new number.
    const std::int64_t failedNumber = lastTipbaixa();
    main.clearStatementCache();
    main.execute(QStringLiteral("DROP TRIGGER T_FATURA_TESTE"));
    pressKey(*form, Qt::Key_F3);
    EXPECT_TRUE(form->closeResult().concluded);
    const auto nota = main.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA"));
    ASSERT_TRUE(nota.has_value());
    EXPECT_EQ(nota->at(0).toLongLong(), *pos::saleNumber(5, failedNumber + 1));
}

TEST_F(QuickClose, RefusedPaymentsLeaveTheFormAsTyped)
{
    const struct {
        const char* customer;
        int line1Form; // index in the list
        const char* line1;
        const char* line2;
        const char* message;
    } cases[] = {
        {"1", 1, "120", "0", "O troco deve sair de um pagamento em dinheiro. Revise as formas e os valores informados."},
        {"1", 0, "99,99", "0", "Faltando informar valores"},
        {"1", 0, "100", "abc", "Pagamento 2: \"abc\" não é um valor válido."},
        {"1", 0, "100", "-5", "Pagamento 2: o valor não pode ser negativo."},
        // Customer 7 has a limit used up to 0,00: the deferred line is refused.
        {"7", 2, "100", "0", "Verifique limite de credito para venda crediario"},
    };
    for (const auto& c : cases) {
        const auto form = open(QString::fromLatin1(c.customer));
        child<QComboBox>(form, "ComboBox1")->setCurrentIndex(c.line1Form);
        child<QLineEdit>(form, "Edit3")->setFocus();
        child<QLineEdit>(form, "Edit2")->setText(QString::fromUtf8(c.line1));
        child<QLineEdit>(form, "Edit3")->setText(QString::fromUtf8(c.line2));
        const int before = watcher.messages().size();
        QTest::keyClick(child<QLineEdit>(form, "Edit3"), Qt::Key_F3); // the field still being typed in
        EXPECT_EQ(watcher.messages().mid(before).join(u'|').toStdString(), "ATENÇÃO\n" + std::string(c.message));
        EXPECT_TRUE(form->isVisible()) << c.message;
        EXPECT_TRUE(child<QPushButton>(form, "BitBtn1")->isEnabled()) << c.message;
        EXPECT_FALSE(form->closeResult().concluded) << c.message;
        expectNothingWritten();
        form->close();
    }
}

// The observation is one receipt line: typed whole, and one character too
// long it is refused naming the field, nothing written; 39 characters sell.
TEST_F(QuickClose, AnObservationTooLongIsKeptAndRefusedNamingTheField)
{
    const auto form = open();
    type(child<QLineEdit>(form, "Edit2"), QStringLiteral("100"));
    auto* observation = child<QLineEdit>(form, "Edit13");
    const QString tooLong = QStringLiteral("ENTREGAR NA PORTARIA DO PREDIO AO SINDIC"); // 40 characters
    observation->setFocus();
    typeText(observation, tooLong.toLower());
    EXPECT_EQ(observation->text(), tooLong);
    const int before = int(watcher.messages().size());
    QTest::keyClick(observation, Qt::Key_F3);
    EXPECT_EQ(watcher.messages().mid(before).join(u'|'),
              QStringLiteral("ATENÇÃO\nO campo Observações da venda aceita no máximo 39 caracteres."));
    EXPECT_TRUE(form->isVisible());
    expectNothingWritten();
    EXPECT_EQ(observation->text(), tooLong);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == observation; }, 2000));

    observation->setText(tooLong.left(39));
    QTest::keyClick(observation, Qt::Key_F3);
    EXPECT_TRUE(form->closeResult().concluded) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("FATURA")), 1);
}

// Tab leaves a field whatever it holds, the refusal told and the text kept as
// typed; "Confirmar" refuses it again, naming the field, with the focus there.
TEST_F(QuickClose, TabLeavesARefusedAmountKeptAsTyped)
{
    const struct {
        const char* field;
        const char* named;
        bool usedAtConfirm; // the percentage only computes the surcharge when left
    } cases[] = {
        {"Edit15", "% do ACRÉSCIMO", false}, {"Edit14", "ACRÉSCIMO / TAXA: \"abc\"", true},
        {"Edit2", "Pagamento 1: \"abc\"", true}, {"Edit3", "Pagamento 2: \"abc\"", true},
        {"Edit4", "Pagamento 3: \"abc\"", true},   {"Edit5", "Pagamento 4: \"abc\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto form = open();
        auto* field = child<QLineEdit>(form, c.field);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("abc"));
        int before = watcher.messages().size();
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::qWait(20);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), QStringLiteral("abc"));
        ASSERT_EQ(watcher.messages().size(), before + 1);
        EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.named)))
            << watcher.messages().last().toStdString();
        if (c.usedAtConfirm) {
            before = watcher.messages().size();
            child<QPushButton>(form, "BitBtn1")->click();
            QTest::qWait(20);
            ASSERT_EQ(watcher.messages().size(), before + 1);
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.named)));
            EXPECT_EQ(focusedWidget(), field);
            EXPECT_EQ(field->text(), QStringLiteral("abc"));
            EXPECT_FALSE(form->closeResult().concluded);
            expectNothingWritten();
        }
        form->close();
    }
}

TEST_F(QuickClose, LeavingWithoutASaleWritesNothing)
{
    for (const bool byButton : {false, true}) {
        const auto form = open();
        type(child<QLineEdit>(form, "Edit2"), QStringLiteral("150"));
        if (byButton)
            child<QPushButton>(form, "SpeedButton4")->click();
        else
            pressKey(*form, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << byButton;
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_FALSE(form->closeResult().concluded);
        expectNothingWritten();
    }
}

} // namespace

// The engine committed the sale and its answer was lost with the connection:
// the close asks the database before it tells the operator anything.
TEST_F(QuickClose, ACommitWhoseAnswerWasLostIsLookedForBeforeTheOperatorIsTold)
{
    const QString database = main.database();
    const struct {
        const char* name;
        bool reachableAfterwards;
    } cases[] = {{"stored and found", true}, {"the database cannot be asked", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.execute(QStringLiteral("DELETE FROM FATURA"));
        main.execute(QStringLiteral("DELETE FROM ESTFIC"));
        main.execute(QStringLiteral("DELETE FROM RECARQ WHERE ID <> 900"));
        main.setCommitFault([&, reachable = c.reachableAfterwards] {
            if (!reachable)
                main.setDatabase(database + QStringLiteral(".sumiu"));
            throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        });
        const auto form = open();
        type(child<QLineEdit>(form, "Edit2"), QStringLiteral("150"));
        const int before = watcher.messages().size();
        pressKey(*form, Qt::Key_F3);
        main.setDatabase(database);

        EXPECT_EQ(count(QStringLiteral("FATURA")), 1) << "the engine committed it once";
        if (c.reachableAfterwards) {
            EXPECT_TRUE(form->closeResult().concluded);
            EXPECT_FALSE(form->isVisible());
            for (int i = before; i < watcher.messages().size(); ++i)
                EXPECT_FALSE(watcher.messages()[i].contains(QStringLiteral("não foi concluída")));
        } else {
            ASSERT_GT(watcher.messages().size(), before);
            EXPECT_EQ(watcher.messages().last(), QStringLiteral("VENDIRO 26\n") + pos::kSaleOutcomeUnknown);
            EXPECT_FALSE(form->closeResult().concluded);
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(child<QPushButton>(form, "BitBtn1")->isEnabled()) << "a second press could charge twice";
            form->reject();
        }
    }
}

// The commit's answer was lost and the database could not be asked: the close
// keeps the sale and asks again until the database answers, then says which
// way it fell. Stored, it prints the receipt and ends as a concluded sale; not
// stored, the same sale may be concluded from the close.
TEST_F(QuickClose, ASaleLeftUnknownIsSettledOnceTheDatabaseAnswersAgain)
{
    const QString database = main.database();
    const struct {
        const char* name;
        bool stored;
    } cases[] = {{"the engine kept it", true}, {"the engine never kept it", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"FATURA", "ESTFIC", "DESPLOJA"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        main.execute(QStringLiteral("DELETE FROM RECARQ WHERE ID <> 900"));
        main.setCommitFault([&, stored = c.stored] {
            if (!stored) {
                // What a commit that never reached the engine leaves: none of the sale.
                fb::Connection other(main.settings());
                for (const char* table : {"FATURA", "ESTFIC", "DESPLOJA"})
                    other.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
                other.execute(QStringLiteral("DELETE FROM RECARQ WHERE ID <> 900"));
            }
            main.setDatabase(database + QStringLiteral(".sumiu"));
            throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        });
        const auto form = open();
        type(child<QLineEdit>(form, "Edit2"), QStringLiteral("150"));
        const std::int64_t tipbaixa = lastTipbaixa() + 1;
        const QString reference = pos::saleReference(5, tipbaixa);
        pressKey(*form, Qt::Key_F3);

        ASSERT_EQ(watcher.messages().last(), QStringLiteral("VENDIRO 26\n") + pos::kSaleOutcomeUnknown);
        auto* waiting = child<QLabel>(form, "LabelVendaPendente");
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_EQ(waiting->text(), pos::lostSaleWaitingMessage(reference));
        EXPECT_FALSE(child<QPushButton>(form, "BitBtn1")->isEnabled());

        // Leaving while the database is still away asks first; "NÃO" stays.
        watcher.setAnswer(QStringLiteral("NÃO"));
        pressKey(*form, Qt::Key_Escape);
        watcher.setAnswer(QStringLiteral("OK"));
        EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n") + pos::lostSaleLeaveQuestion(reference));
        EXPECT_TRUE(form->isVisible());
        QTest::qWait(2500);
        EXPECT_TRUE(waiting->isVisible()) << "no answer while the database is away";

        // The database answers again; the close finds out by itself.
        main.setDatabase(database);
        const int before = watcher.messages().size();
        QTRY_VERIFY_WITH_TIMEOUT(watcher.messages().size() > before, 6000);
        EXPECT_FALSE(waiting->isVisible());
        if (c.stored) {
            EXPECT_EQ(watcher.messages()[before], QStringLiteral("VENDIRO 26\n") + pos::lostSaleStoredMessage(reference));
            EXPECT_TRUE(form->closeResult().concluded);
            EXPECT_EQ(form->closeResult().nota, pos::saleNumberText(5, tipbaixa).toLongLong());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(count(QStringLiteral("FATURA")), 1);
        } else {
            EXPECT_EQ(watcher.messages()[before],
                      QStringLiteral("VENDIRO 26\n") + pos::lostSaleNotStoredMessage(reference));
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(form->closeResult().concluded);
            EXPECT_EQ(count(QStringLiteral("FATURA")), 0);
            ASSERT_TRUE(child<QPushButton>(form, "BitBtn1")->isEnabled());
            pressKey(*form, Qt::Key_F3);
            EXPECT_TRUE(form->closeResult().concluded);
            EXPECT_EQ(count(QStringLiteral("FATURA")), 1) << "concluded once, under a new number";
        }
    }
}

#include "pos/UnitFatura.h"
#include "pos/UnitVendaRapida.h"

#include "foundation/UnitAbrFec.h"
#include "foundation/UnitSetupBal.h"
#include "kit/UnitVisao.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FakeScale.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QFocusEvent>
#include <QApplication>

using namespace testing_support;

namespace {

// A message window as the watcher records it: its title, then the text.
QString shown(const QString& text)
{
    return QStringLiteral("ATENÇÃO\n") + text;
}

// One terminal on copies of new main and local databases, its settings in a
// temporary base folder.
class SaleJourney : public StoreTest {
protected:
    SaleJourney()
    {
        session.user = QStringLiteral("CHEFE");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
    }

    void product(int id, const QString& code, const QString& name, const char* price, const QString& unit,
                 const QString& barcode, const QString& weighed)
    {
        StoreTest::product({.id = id,
                            .code = code,
                            .name = name,
                            .price = money(price),
                            .unit = unit,
                            .barcode = barcode,
                            .weighed = weighed});
    }

    void stock(const QString& code, const char* in, const char* out)
    {
        seedLedger(main, {.code = code, .in = money(in), .out = money(out)});
    }

    std::pair<int, int> registerControl()
    {
        const fb::Row r = local.query(QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA")).front();
        return {r.at(0).toInt(), r.at(1).toInt()};
    }

    // Shown and active, so that the focus moves as the operator sees it.
    std::unique_ptr<TFormFatura> showBillingScreen()
    {
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style, scaleWindow});
        m_form = form.get();
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        child<QLineEdit>(form, "Edit1")->setFocus();
        return form;
    }

    static void typeCode(TFormFatura& form, const QString& code)
    {
        child<QLineEdit>(form, "Edit1")->setFocus();
        child<QLineEdit>(form, "Edit1")->clear();
        typeText(child<QLineEdit>(form, "Edit1"), code);
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // The sale of the billing screen shown last.
    TabPedido& sale() const { return m_form->sale(); }
    TFormFatura* m_form = nullptr;
    TFormSetupBal* scaleWindow = nullptr; // the scale the billing screens are opened with
};

TEST_F(SaleJourney, ClosedRegisterThenOpenedThenASaleOfEveryKindOfEntry)
{
    // The store as the back office left it
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ 5KG"), "20,00", QStringLiteral("UN"), {}, QStringLiteral("N"));
    product(2, QStringLiteral("000777"), QStringLiteral("FEIJAO 1KG"), "7,49", QStringLiteral("UN"),
            QStringLiteral("0789100000017"), QStringLiteral("N"));
    product(3, QStringLiteral("123456"), QStringLiteral("QUEIJO MUSSARELA"), "13,99", QStringLiteral("KG"), {},
            QStringLiteral("N"));
    product(4, QStringLiteral("000500"), QStringLiteral("PICANHA KG"), "39,99", QStringLiteral("KG"), {},
            QStringLiteral("S"));
    seedKit(main, {.id = 1, .code = QStringLiteral("K1"), .name = QStringLiteral("CESTA BASICA"), .price = money("55,50")});
    seedKitComponent(main, {.id = 1, .kit = QStringLiteral("K1"), .product = QStringLiteral("000123"), .quantity = 2});
    // Enough stock for the whole sale, so the stock check (on below) lets every line through.
    stock(QStringLiteral("000123"), "10", "4");
    stock(QStringLiteral("000777"), "5", "0");
    stock(QStringLiteral("123456"), "2", "0");
    stock(QStringLiteral("000500"), "1", "0");
    // Labels of the store's scale: layout 5, a six-digit code and the weight in grams.
    main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = :U, CONFIGBALANCA = :L"),
                 {{QStringLiteral("U"), QStringLiteral("S")}, {QStringLiteral("L"), 5}});
    // A confirmed receipt set-up with the stock check on.
    ASSERT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"),
                                  {"N", "N", "J", "V", "S", "20", "S", "S", "2", "Visualizar", "10", "EDIT6", "Nao", "N",
                                   "LPT1", "0", "1", "10", "N"}));
    // This terminal issued register 41 and closed it.
    seedRegisterControl(local, {.openRegister = 0, .lastIssued = 41});

    // With the register closed the billing screen refuses a code
    {
        auto closed = showBillingScreen();
        EXPECT_EQ(child<QLabel>(closed, "Label15")->text(), QStringLiteral("CAIXA FECHADO!  [T:001]"));
        EXPECT_EQ(child<QLabel>(closed, "Label4")->text(), QStringLiteral("[Cx N. 000000]"));
        typeCode(*closed, QStringLiteral("123"));
        EXPECT_EQ(watcher.messages(),
                  QStringList{shown(QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"))});
        EXPECT_EQ(child<QLineEdit>(closed, "Edit1")->text(), QStringLiteral("123"));
        // Back to the code once the message is gone (the window itself is reactivated later).
        EXPECT_EQ(closed->focusWidget(), child<QLineEdit>(closed, "Edit1"));
        EXPECT_TRUE(sale().isEmpty());
        closed->reject(); // the operator leaves the screen for the supervisor
    }
    ASSERT_EQ(registerControl(), std::make_pair(0, 41));

    // The supervisor opens register 42
    {
        TFormAbrFec opening(local, session);
        watcher.ignore(&opening);
        opening.show();
        opening.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opening));
        EXPECT_EQ(child<QLabel>(opening, "LabelEstado")->text(), QStringLiteral("Caixa Fechado"));
        child<QPushButton>(opening, "BtAbrir")->click();
        EXPECT_EQ(child<QLineEdit>(opening, "EditOperador")->text(), QStringLiteral("CHEFE"));
        auto* valor = child<QLineEdit>(opening, "EditValor");
        valor->setFocus();
        valor->selectAll();
        typeText(valor, QStringLiteral("100.00")); // a point alone is the decimal point, kept as typed
        EXPECT_EQ(valor->text(), QStringLiteral("100.00"));
        child<QPushButton>(opening, "BtConfirmar")->click();
        EXPECT_EQ(child<QLabel>(opening, "LabelEstado")->text(), QStringLiteral("Caixa Aberto"));
        EXPECT_EQ(child<QLabel>(opening, "LabelNumero")->text(), QStringLiteral("0000042"));
        EXPECT_EQ(opening.result(), QDialog::Accepted);
    }
    ASSERT_EQ(watcher.messages().size(), 2) << seen();
    EXPECT_TRUE(watcher.messages()[1].contains(QStringLiteral("|             Foi Aberto Novo Caixa             |")));
    ASSERT_EQ(registerControl(), std::make_pair(42, 42));
    const auto opened = local.queryFirst(QStringLiteral("SELECT * FROM CONTDATA WHERE CAIXA = :C"), {{QStringLiteral("C"), 42}});
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)[QStringLiteral("DATA")].toDate(), QDate::currentDate());
    EXPECT_EQ((*opened)[QStringLiteral("ABERTURA")].toCurrency(), money("100"));
    EXPECT_EQ((*opened)[QStringLiteral("OPERADOR")].toString(), QStringLiteral("CHEFE"));

    // The shared scale window, on a fake counter scale
    FakeScale scale;
    scale.answerWith(QByteArray("\x02" "00735\x03")); // 0,735 kg
    TFormSetupBal scaleForm;
    watcher.ignore(&scaleForm);
    child<QComboBox>(scaleForm, "cbBalanca")->setCurrentIndex(2);
    child<QComboBox>(scaleForm, "cbPorta")->setCurrentText(scale.path());
    child<QCheckBox>(scaleForm, "chbMonitorar")->setChecked(false);
    scaleWindow = &scaleForm;

    // Back on the billing screen: the register is free
    const auto form = showBillingScreen();
    EXPECT_EQ(form->desk().openCashNumber(), 42);
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QStringLiteral("CAIXA LIVRE!  [T:001]"));
    EXPECT_EQ(child<QLabel>(form, "Label4")->text(), QStringLiteral("[Cx N. 000042]"));
    EXPECT_TRUE(sale().isEmpty());

    // A barcode: Enter in the code, Enter in the quantity.
    typeCode(*form, QStringLiteral("0789100000017"));
    ASSERT_TRUE(child<QLineEdit>(form, "Edit2")->hasFocus());
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(sale().count(), 1) << seen();
    EXPECT_EQ(sale().lines()[0].Codigo, QStringLiteral("000777"));
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("7,49"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->hasFocus());

    // A quantity typed before the code.
    typeCode(*form, QStringLiteral("3*123"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(sale().count(), 2) << seen();
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("67,49"));

    // A kit, at the kit's own price.
    typeCode(*form, QStringLiteral("/K1"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_EQ(sale().count(), 3) << seen();
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("122,99"));

    // A scale label: code 123456 and 1,234 kg, added at once.
    typeCode(*form, QStringLiteral("2123456012347"));
    ASSERT_EQ(sale().count(), 4) << seen();
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("140,25")); // 1,234 × 13,99 = 17,26366

    // A weighed product: the quantity comes from the scale, Enter to the price, Enter adds.
    typeCode(*form, QStringLiteral("500"));
    ASSERT_TRUE(waitUntil([&] { return child<QLineEdit>(form, "Edit2")->text() == QStringLiteral("0,735"); }))
        << child<QLineEdit>(form, "Edit2")->text().toStdString() << " | " << seen();
    EXPECT_GE(scale.enquiries(), 1);
    EXPECT_EQ(sale().count(), 4);
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>(form, "Edit3")->hasFocus());
    EXPECT_FALSE(scaleForm.isActive());
    QTest::keyClick(child<QLineEdit>(form, "Edit3"), Qt::Key_Return);
    ASSERT_EQ(sale().count(), 5) << seen();

    // The sale's lines
    EXPECT_EQ(watcher.messages().size(), 2) << seen(); // nothing since the opening
    const struct {
        const char* codigo;
        const char* nome;
        const char* quantidade;
        const char* valor;
        const char* quantityShown;
        const char* total; // cent-rounded
    } expected[] = {
        {"000777", "FEIJAO 1KG", "1", "7,49", "1,000", "7,49"},
        {"000123", "ARROZ 5KG", "3", "20", "3,000", "60,00"},
        {"/K1", "CESTA BASICA", "1", "55,50", "1,000", "55,50"},
        {"123456", "QUEIJO MUSSARELA", "1,234", "13,99", "1,234", "17,26"},
        {"000500", "PICANHA KG", "0,735", "39,99", "0,735", "29,39"}, // 29,39265
    };
    const QStringList receipt = child<QTextEdit>(form, "RichEdit2")->toPlainText().split(u'\n');
    ASSERT_EQ(receipt.size(), 3 * 5) << child<QTextEdit>(form, "RichEdit2")->toPlainText().toStdString();
    Currency sumOfLines;
    for (int i = 0; i < 5; ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.codigo);
        const PedidoLine& l = sale().lines()[i];
        EXPECT_EQ(l.Linha, i + 1);
        EXPECT_EQ(l.Codigo, QString::fromUtf8(e.codigo));
        EXPECT_EQ(l.Nome.trimmed(), QString::fromUtf8(e.nome));
        EXPECT_EQ(l.Quantidade, money(e.quantidade));
        EXPECT_EQ(l.Valor, money(e.valor));
        sumOfLines += money(e.total);

        // Three receipt lines per sale line: number and name, the amounts, a rule.
        const QString number = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(receipt[3 * i].startsWith(number + u'\t' + QString::fromUtf8(e.nome))) << receipt[3 * i].toStdString();
        const QString amounts = receipt[3 * i + 1];
        EXPECT_TRUE(amounts.startsWith(u'\t' + QString::fromUtf8(e.codigo))) << amounts.toStdString();
        EXPECT_TRUE(amounts.contains(QString::fromUtf8(e.quantityShown))) << amounts.toStdString();
        EXPECT_TRUE(amounts.trimmed().endsWith(QString::fromUtf8(e.total))) << amounts.toStdString();
        EXPECT_TRUE(receipt[3 * i + 2].trimmed().startsWith(QStringLiteral("-----"))) << receipt[3 * i + 2].toStdString();
    }

    // The total is the sum of the rounded lines (169,64), not the rounded sum of
    // the exact amounts (169,64631 would give 169,65).
    EXPECT_EQ(sumOfLines, money("169,64"));
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("169,64"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("      169,64"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Qtd Itens : 5"));
    EXPECT_EQ(registerControl(), std::make_pair(42, 42)); // selling leaves the register as opened

    // F3: the quick close, paid by card and in cash with change
    // Payment form 1 DINHEIRO comes with the new database.
    paymentForm({.id = 2, .code = 2, .name = QStringLiteral("CARTAO DEBITO"), .settles = true});
    const int messagesBefore = watcher.messages().size();
    QString amountHandedOver, balanceShown, changeShown;
    watcher.handle(QStringLiteral("FormVenRapida"), [&](QWidget* w) {
        auto* close = static_cast<TFormVenRapida*>(w);
        amountHandedOver = child<QLabel>(close, "Label4")->text();
        // Driven once the close's own event loop runs, as the operator would.
        QTimer::singleShot(0, close, [&, close] {
            const auto pay = [](QLineEdit* field, const QString& amount) {
                field->setFocus();
                field->selectAll();
                typeText(field, amount);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(field, &out);
            };
            child<QComboBox>(close, "ComboBox2")->setCurrentIndex(1); // 02S - CARTAO DEBITO
            pay(child<QLineEdit>(close, "Edit3"), QStringLiteral("100,00"));
            pay(child<QLineEdit>(close, "Edit2"), QStringLiteral("100,00"));
            balanceShown = child<QLabel>(close, "Panel4")->text();
            changeShown = child<QLabel>(close, "Label5")->text();
            QTest::keyClick(child<QLineEdit>(close, "Edit2"), Qt::Key_F3);
        });
    });
    watcher.setAnswer(QStringLiteral("SIM")); // "Deseja Imprimir cupom?"
    QStringList viewed;
    watcher.handle(QStringLiteral("FormVisao"), [&](QWidget* w) {
        viewed = static_cast<TFormVisao*>(w)->lines();
        static_cast<QDialog*>(w)->reject();
    });
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F3);

    EXPECT_EQ(amountHandedOver, QStringLiteral("169,64"));
    EXPECT_EQ(balanceShown, QStringLiteral("   TROCO"));
    EXPECT_EQ(changeShown, QStringLiteral("30,36"));
    EXPECT_EQ(watcher.messages().mid(messagesBefore).filter(QStringLiteral("Deseja Imprimir cupom?")).size(), 1)
        << seen();
    // The next sale starts on an empty screen, its count included.
    EXPECT_EQ(child<QLabel>(form, "Label27")->text().trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Qtd Itens : 0"));

    // The sale is in the database under register 42 and terminal 1.
    const auto fat = main.queryFirst(QStringLiteral("SELECT NOTA, VALOR, CAIXA, TERMINAL FROM FATURA"));
    ASSERT_TRUE(fat) << seen();
    const std::int64_t nota = fat->at(0).toLongLong();
    EXPECT_EQ(QString::number(nota).left(2), QStringLiteral("42"));
    EXPECT_EQ(fat->at(1).toCurrency(), money("169,64"));
    EXPECT_EQ(fat->at(2).toInt(), 42);
    EXPECT_EQ(fat->at(3).toInt(), 1);
    const fb::Rows payments = main.query(
        QStringLiteral("SELECT SUBSTRING(DUPLICATA FROM 1 FOR 2), VALOR, NFISCAL, CAIXA, TERMINAL FROM RECARQ ORDER BY 1"));
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].at(0).toString(), QStringLiteral("01"));
    EXPECT_EQ(payments[0].at(1).toCurrency(), money("69,64")); // 100,00 in cash less 30,36 change
    EXPECT_EQ(payments[1].at(0).toString(), QStringLiteral("02"));
    EXPECT_EQ(payments[1].at(1).toCurrency(), money("100,00"));
    for (const fb::Row& p : payments) {
        EXPECT_EQ(p.at(2).toLongLong(), nota);
        EXPECT_EQ(p.at(3).toInt(), 42);
        EXPECT_EQ(p.at(4).toInt(), 1);
    }
    // Every stock row of the sale carries it, the kit's component included.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = :N AND CAIXA = 42 AND TERMINAL = 1"),
                              {{QStringLiteral("N"), nota}})
                  ->at(0)
                  .toInt(),
              6);

    // The receipt went to the viewer with both payments, the amounts as typed.
    const QString text = viewed.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("ARROZ 5KG"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL RECEBIDO")) && text.contains(QStringLiteral("200,00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TROCO")) && text.contains(QStringLiteral("30,36"))) << text.toStdString();

    // The billing screen is ready for the next sale.
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_EQ(child<QLabel>(form, "Label27")->text().trimmed(), QStringLiteral("0,00"));
    EXPECT_TRUE(child<QTextEdit>(form, "RichEdit2")->toPlainText().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(form->priceTableIndex(), 0);
}

} // namespace

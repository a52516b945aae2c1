#include "pos/ReceiptReprint.h"

#include "foundation/AppPaths.h"
#include "foundation/CupomIni.h"
#include "foundation/Session.h"
#include "foundation/UnitVisao.h"
#include "platform/text/SettingsFile.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "pos/UnitRECUPOM.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/SessionGuard.h"
#include "support/Money.h"
#include "support/SaleFixtures.h"
#include "support/PrintTestSupport.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <tuple>

using namespace testing_support;
using namespace pos;

namespace {

PedidoLine promoted(int linha, const char* quantity)
{
    PedidoLine soda = saleItem(linha, "789555", "REFRIGERANTE COLA 2L", quantity, "10,00", "10,00");
    soda.ATIVAPROM = QStringLiteral("S");
    soda.LIMITE = 3;
    soda.PROMOCAO = money("8,00");
    return soda;
}

// Register 5, generator value 42, terminal 3, seller 2 (CARLOS), customer 27.
ConcludedSale baseSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerName = QStringLiteral("JOSE DA SILVA");
    s.customerRow = joseDaSilva();
    return s;
}

// The sale of the quick close's own golden receipt-cash.txt: nobody found
// for customer 1, a weighed item.
ConcludedSale cashSale()
{
    ConcludedSale s = baseSale();
    s.customerCode = QStringLiteral("1");
    s.customerName.clear();
    s.customerRow.reset();
    s.lines = {saleItem(1, "7891000100103", "ARROZ TIPO 1 5KG", "2", "24,90", "24,90"),
               saleItem(2, "000123", "QUEIJO MUSSARELA KG", "0,350", "39,90", "39,90")};
    s.amount = money("63,77");
    s.payments[0] = salePayment("01S - DINHEIRO", "63,77", "63,77");
    s.totalReceived = money("63,77");
    return s;
}

void setPaidInFull(ConcludedSale& s, const char* text)
{
    const Currency due = s.amount + s.surcharge - s.discount;
    s.payments[0] = SalePayment{QString::fromUtf8(text), due, due};
    s.totalReceived = due;
    s.deferred = s.payments[0].settlementFlag() != QLatin1String("S");
}

QByteArray bytesOf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

class ReceiptReprint : public ::testing::Test {
protected:
    ReceiptReprint() : main(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))))
    {
        AppPaths::setBaseFolder(dir.file(QStringLiteral("loja")));
        QDir().mkpath(AppPaths::settingsFolder());
        SessionUser = QStringLiteral("MARIA");
        CompanyName = QStringLiteral("MERCADINHO BOA VISTA");
        CompanyAddress = QStringLiteral("AV BRASIL 1500 ");
        CompanyCity = QStringLiteral("BALNEARIO CAMBORIU");
        CompanyState = QStringLiteral("SC");
        CompanyCnpj = QStringLiteral("12.345.678/0001-90");
        main.connect();
        main.execute(QStringLiteral("UPDATE EMPRESA SET TELEFONE = '(47) 3366-0000'"));
        cupom({});
        writeSetting(QStringLiteral("Comanda.INI"),
                     {QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QString(), QStringLiteral("   VOLTE SEMPRE   "),
                      QStringLiteral("Trocas em até 30 dias")});

        int id = 0;
        for (const auto& [cd, nome, bx] : {std::tuple{1, "DINHEIRO", "S"}, std::tuple{2, "CARTAO DEBITO", "S"},
                                           std::tuple{3, "CREDIARIO", "N"}, std::tuple{4, "CARNE", "N"},
                                           std::tuple{5, "PIX", "S"}})
            main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (:ID, :CD, :NOME, :BX)"),
                         {{QStringLiteral("ID"), ++id},
                          {QStringLiteral("CD"), cd},
                          {QStringLiteral("NOME"), QString::fromUtf8(nome)},
                          {QStringLiteral("BX"), QString::fromUtf8(bx)}});
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 2, 'CARLOS')"));
        const SaleCustomerRow c = joseDaSilva();
        main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, FONE) "
                                    "VALUES (1, 27, :N, :E, :B, :C, :U, :F)"),
                     {{QStringLiteral("N"), c.nome},
                      {QStringLiteral("E"), c.endereco},
                      {QStringLiteral("B"), c.bairro},
                      {QStringLiteral("C"), c.cidade},
                      {QStringLiteral("U"), c.estado},
                      {QStringLiteral("F"), c.fone}});
        // Customer 1 exists, but the cash sale was closed before it was found.
        main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 1, 'CONSUMIDOR')"));
        product("7891000100103", "ARROZ TIPO 1 5KG", "24,90");
        product("000123", "QUEIJO MUSSARELA KG", "39,90");
        product("4455", "CAMISETA POLO", "100,00");
        product("4460", "MEIA SOQUETE", "5,00");
        product("000045", "CHINELO PRAIA 38", "10,00");
        product("46", "SANDALIA COURO 40", "35,00");
        product("000310", "CORREIA DENTADA", "85,50");
        product("000311", "VELA DE IGNICAO", "12,375");
        product("A", "CARVAO 5KG", "20,00");
        product("B", "SAL GROSSO", "4,00");
        product("789555", "REFRIGERANTE COLA 2L", "10,00", true);
        main.execute(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (1, 'K1', 'KIT CHURRASCO', 30)"));
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', 'A', 1)"));
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', 'B', 2)"));
        main.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (1, '12', '000310', 1, 85.5)"));
        main.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) VALUES (2, '12', '000311', 4, 12.375)"));
        main.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                    "VALUES (1, '12', 'REVISAO GERAL CORTESIA', 0, 40)"));

        watcher.handle(QStringLiteral("FormVisao"), [this](QWidget* w) {
            viewed << static_cast<TFormVisao*>(w)->lines();
            static_cast<TFormVisao*>(w)->reject();
        });
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* w) {
            messages << w->findChild<QLabel*>(QStringLiteral("messageArea"))->text();
            w->findChild<QPushButton*>(QStringLiteral("firstButton"))->click();
        });
    }

    void product(const char* code, const char* name, const char* price, bool promotion = false)
    {
        static int id = 0;
        main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, CUSTO, UNIDADE, VLRPROM, "
                                    "QUANTPROM, ATIVAPROM) VALUES (:ID, :C, :N, :V, :V, 1, 'UN', :P, :Q, :A)"),
                     {{QStringLiteral("ID"), ++id},
                      {QStringLiteral("C"), QString::fromUtf8(code)},
                      {QStringLiteral("N"), QString::fromUtf8(name)},
                      {QStringLiteral("V"), money(price)},
                      {QStringLiteral("P"), promotion ? 8.0 : 0.0},
                      {QStringLiteral("Q"), promotion ? 3.0 : 0.0},
                      {QStringLiteral("A"), QString::fromLatin1(promotion ? "S" : "N")}});
    }

    void writeSetting(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(writeSettingsFile(QDir(AppPaths::settingsFolder()).filePath(name), lines));
    }

    // Cupom.INI as the set-up writes it, showing receipts in the viewer.
    void cupom(const QMap<int, QString>& changes)
    {
        QStringList lines = {"S", "S", "M", "V", "N", "15", "N", "N", "1", "Visualizar",
                             "7", "EDIT6", "Nao", "S", "LPT1", "2", "1", "6", "S"};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            lines[it.key()] = it.value();
        writeSetting(QStringLiteral("Cupom.INI"), lines);
    }

    std::int64_t faturaIdOf(std::int64_t nota, int caixa, int terminal)
    {
        const auto row = main.queryFirst(
            QStringLiteral("SELECT ID FROM FATURA WHERE NOTA = :N AND CAIXA = :C AND TERMINAL = :T"),
            {{QStringLiteral("N"), nota}, {QStringLiteral("C"), caixa}, {QStringLiteral("T"), terminal}});
        EXPECT_TRUE(row.has_value());
        return row ? row->at(0).toLongLong() : 0;
    }

    // Writes the sale and answers the receipt it printed and its reprint.
    std::pair<QStringList, QStringList> quickOriginalAndReprint(ConcludedSale sale)
    {
        // As the quick close does, the service orders are read with the sale.
        sale.serviceOrders = loadServiceOrders(main, sale.lines);
        const QStringList original = buildSaleReceipt(sale, loadReceiptContext(main, kSaleConfirmedAt));
        writeConcludedSale(main, sale);
        const RebuiltSale rebuilt = rebuildSale(main, faturaIdOf(sale.nota, sale.openCash, sale.terminal));
        EXPECT_EQ(rebuilt.kind, SaleCloseKind::Quick);
        return {original, buildReprint(main, rebuilt)};
    }

    SessionGuard session; // first, so the globals come back last
    TempDir dir;
    fb::Connection main;
    ModalWatcher watcher;
    QList<QStringList> viewed;
    QStringList messages;
};

// ---- Quick close -----------------------------------------------------------------

TEST_F(ReceiptReprint, CashSaleReprintInTheViewerIsTheOriginalGoldenReceipt)
{
    const ConcludedSale sale = cashSale();
    writeConcludedSale(main, sale);
    // Line 9 says nothing is printed; the reprint still goes to the viewer.
    cupom({{CupomIni::Destination, QStringLiteral("Nao Imprimir")}});
    ShowReceiptReprint(main, faturaIdOf(sale.nota, 5, 3), nullptr);
    ASSERT_EQ(viewed.size(), 1);
    const QByteArray text = bytesOf(viewed[0]);
    EXPECT_EQ(text, GOLDEN("receipt-cash.txt", text));
    EXPECT_TRUE(messages.isEmpty());
}

struct QuickCase {
    const char* name;
    std::function<ConcludedSale()> sale;
    bool customerBlock;
};
void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

class QuickReprint : public ReceiptReprint, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickReprint, EqualsTheOriginalReceipt)
{
    if (GetParam().customerBlock)
        cupom({{CupomIni::CustomerData, QStringLiteral("S")}});
    const auto [original, reprint] = quickOriginalAndReprint(GetParam().sale());
    EXPECT_EQ(bytesOf(reprint).toStdString(), bytesOf(original).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Sales, QuickReprint,
    ::testing::Values(
        QuickCase{"KitWithItsComponentsAndAPromotion",
                  [] {
                      ConcludedSale s = baseSale();
                      s.lines = {saleItem(1, "/K1", "KIT CHURRASCO", "2", "30,00", "0"), promoted(2, "3")};
                      s.amount = money("84,00");
                      setPaidInFull(s, "01S - DINHEIRO");
                      return s;
                  },
                  false},
        QuickCase{"ItemSoldBelowItsListPriceWithDiscountSurchargeAndCustomerBlock",
                  [] {
                      ConcludedSale s = baseSale();
                      s.lines = {saleItem(1, "4455", "CAMISETA POLO", "1", "90,00", "100,00"),
                                 saleItem(2, "4460", "MEIA SOQUETE", "3", "5,00", "5,00")};
                      s.amount = money("105,00");
                      s.discount = money("5,00");
                      s.surcharge = money("2,50");
                      s.payments[0] = salePayment("02S - CARTAO DEBITO", "50,00", "50,00");
                      s.payments[1] = salePayment("05S - PIX", "52,50", "52,50");
                      s.totalReceived = money("102,50");
                      return s;
                  },
                  true},
        QuickCase{"ReturnBesideASale",
                  [] {
                      ConcludedSale s = baseSale();
                      s.lines = {saleItem(1, "DEV#000045", "CHINELO PRAIA 38", "1", "-10,00", "0"),
                                 saleItem(2, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
                      s.amount = money("25,00");
                      setPaidInFull(s, "01S - DINHEIRO");
                      return s;
                  },
                  false},
        QuickCase{"ServiceOrderWithPartsAndAServiceOfQuantityZero",
                  [] {
                      ConcludedSale s = baseSale();
                      s.lines = {saleItem(1, "\\12", "Ordem de Serviço N.12", "1", "0", "0")};
                      s.amount = money("135,00");
                      s.surcharge = money("5,00");
                      setPaidInFull(s, "05S - PIX");
                      return s;
                  },
                  false},
        QuickCase{"OpenReceivableKeepsTheSignatureBlock",
                  [] {
                      ConcludedSale s = baseSale();
                      s.lines = {saleItem(1, "46", "SANDALIA COURO 40", "2", "35,00", "35,00")};
                      s.amount = money("70,00");
                      setPaidInFull(s, "03N - CREDIARIO");
                      return s;
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceiptReprint, WhatTheRowsDoNotKeepIsTheOnlyDifference)
{
    // Cash typed as 60,00 for 50,00 left in the till, an observation, and a
    // return typed with a short code.
    ConcludedSale sale = baseSale();
    sale.observation = QStringLiteral("ENTREGAR NA LOJA 2");
    sale.lines = {saleItem(1, "4460", "MEIA SOQUETE", "3", "5,00", "5,00"),
                  saleItem(2, "DEV#45", "CHINELO PRAIA 38", "1", "-10,00", "0"), promoted(3, "3")};
    sale.amount = money("29,00");
    sale.payments[0] = salePayment("01S - DINHEIRO", "39,00", "29,00");
    sale.totalReceived = money("39,00");
    sale.change = money("10,00");
    auto [original, reprint] = quickOriginalAndReprint(sale);

    QStringList expected = original;
    expected.removeAll(QStringLiteral("Observacao:"));
    expected.removeAll(QStringLiteral("ENTREGAR NA LOJA 2"));
    expected.replace(expected.indexOf(QStringLiteral("DEV#45             1   -10,00    -10,00")),
                     QStringLiteral("DEV#000045         1   -10,00    -10,00"));
    expected.replace(expected.indexOf(QStringLiteral("01S - DINHEIRO                   39,00")),
                     QStringLiteral("01S - DINHEIRO                   29,00"));
    expected.replace(expected.indexOf(QStringLiteral("TOTAL RECEBIDO                   39,00")),
                     QStringLiteral("TOTAL RECEBIDO                   29,00"));
    ASSERT_TRUE(expected.removeOne(QStringLiteral("TROCO                            10,00")));
    EXPECT_EQ(bytesOf(reprint).toStdString(), bytesOf(expected).toStdString());
}

// ---- Sales with the same number ----------------------------------------------------

TEST_F(ReceiptReprint, OnlyTheSalesOwnRegisterAndTerminalAreRead)
{
    // 05 + 10042 and 51 + 0042 are both 510042; so is register 5 on terminal 4.
    ConcludedSale ours = baseSale();
    ours.tipbaixa = 10042;
    ours.nota = saleNumber(5, 10042).value();
    ours.lines = {saleItem(1, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    ours.amount = money("35,00");
    setPaidInFull(ours, "01S - DINHEIRO");

    ConcludedSale otherRegister = ours;
    otherRegister.openCash = 51;
    otherRegister.tipbaixa = 42;
    otherRegister.lines = {saleItem(1, "4460", "MEIA SOQUETE", "2", "5,00", "5,00")};
    otherRegister.amount = money("10,00");
    setPaidInFull(otherRegister, "05S - PIX");
    ConcludedSale otherTerminal = otherRegister;
    otherTerminal.openCash = 5;
    otherTerminal.tipbaixa = 10042;
    otherTerminal.terminal = 4;
    ASSERT_EQ(otherRegister.nota, ours.nota);

    writeConcludedSale(main, otherRegister);
    const QStringList original = quickOriginalAndReprint(ours).first;
    writeConcludedSale(main, otherTerminal);

    EXPECT_EQ(bytesOf(buildReprint(main, rebuildSale(main, faturaIdOf(ours.nota, 5, 3)))).toStdString(),
              bytesOf(original).toStdString());
    EXPECT_TRUE(original.contains(QStringLiteral("Term:  3 Cx:05 Num:10042")));
    const QStringList other = buildReprint(main, rebuildSale(main, faturaIdOf(ours.nota, 51, 3)));
    EXPECT_TRUE(other.contains(QStringLiteral("Term:  3 Cx:51 Num:00042")));
    EXPECT_TRUE(other.contains(QStringLiteral("05S - PIX                        10,00")));
    EXPECT_FALSE(other.contains(QStringLiteral("01S - DINHEIRO                   35,00")));
    EXPECT_FALSE(other.contains(QStringLiteral("SANDALIA COURO 40")));
}

struct NumberCase {
    std::int64_t nota;
    int caixa;
    std::optional<std::int64_t> tipbaixa;
};

TEST(TipbaixaOfSale, SplitsTheStoredNumberByItsRegister)
{
    const NumberCase cases[] = {
        {50042, 5, 42},        {1212345, 12, 12345}, {510042, 5, 10042}, {510042, 51, 42},
        {42, 0, 42},           {50000, 5, 0},        {4999, 5, {}},      {60042, 5, {}},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(tipbaixaOfSale(c.nota, c.caixa), c.tipbaixa) << c.nota << " / " << c.caixa;
}

// ---- Credit close ------------------------------------------------------------------

class CreditReprint : public ReceiptReprint, public ::testing::WithParamInterface<const char*> {};

TEST_P(CreditReprint, EqualsTheOriginalReceipt)
{
    cupom({{CupomIni::CustomerData, QStringLiteral("S")}, {CupomIni::PrintMode, QString::fromLatin1(GetParam())}});
    CreditSale credit;
    ConcludedSale& s = credit.sale;
    s = baseSale();
    s.lines = {saleItem(1, "4455", "CAMISETA POLO", "1", "90,00", "100,00"), promoted(2, "3"),
               saleItem(3, "\\12", "Ordem de Serviço N.12", "1", "0", "0")};
    s.serviceOrders = loadServiceOrders(main, s.lines);
    s.amount = money("249,00");
    s.surcharge = money("2,00");
    s.discount = money("5,00");
    credit.subtotal = money("246,00");
    credit.discountTag = QStringLiteral("DSC:0,020  ");
    credit.downTyped = credit.downTaken = money("30,00");
    credit.downForm = 1;
    credit.plan = {{QStringLiteral("0401"), kSaleConfirmedAt.date().addDays(30), money("108,00")},
                   {QStringLiteral("0402"), kSaleConfirmedAt.date().addDays(60), money("108,00")}};

    const CreditSaleWritten written = writeCreditSale(main, credit);
    CreditReceiptInput in;
    in.credit = &credit;
    in.written = written;
    in.receivables = saleReceivables(main, written.nota, 5, 3);
    in.saleTypeText = QStringLiteral("04-CARNE");
    const QStringList original = buildCreditReceipt(in, loadCreditReceiptSettings(main, kSaleConfirmedAt));

    const RebuiltSale rebuilt = rebuildSale(main, faturaIdOf(written.nota, 5, 3));
    EXPECT_EQ(rebuilt.kind, SaleCloseKind::Credit);
    EXPECT_EQ(bytesOf(buildReprint(main, rebuilt)).toStdString(), bytesOf(original).toStdString());
    ASSERT_EQ(in.receivables.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CreditReprint, ::testing::Values("1", "2"),
                         [](const auto& info) { return std::string(info.param[0] == '1' ? "Narrow" : "Wide"); });

// ---- The form ------------------------------------------------------------------------

TEST_F(ReceiptReprint, ListsTheFiftyNewestAndFindsByDateAndValue)
{
    for (int i = 1; i <= 52; ++i)
        main.execute(QStringLiteral("INSERT INTO FATURA (NOTA, DATA, VALOR, CAIXA, TERMINAL) VALUES (:N, :D, :V, 1, 1)"),
                     {{QStringLiteral("N"), i},
                      {QStringLiteral("D"), QDate(2024, 3, 1 + i % 3)},
                      {QStringLiteral("V"), Currency::fromUnits(i % 5)}});
    TFormReCupom form(main);
    ASSERT_EQ(form.sales().size(), 50u);
    EXPECT_EQ(form.sales().front().nota, 52);
    EXPECT_EQ(form.sales().back().nota, 3);
    EXPECT_EQ(form.currentRow(), 49);

    child<QRadioButton>(form, "RadioButton2")->click();
    EXPECT_EQ(form.sales().size(), 52u);

    auto* date = child<QLineEdit>(form, "MaskEdit1");
    date->setText(QStringLiteral("31/02/24"));
    child<QPushButton>(form, "BitBtn3")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Data inválida: 31/02/24")});
    EXPECT_EQ(form.sales().size(), 52u);
    date->setText(QStringLiteral("02/03/24"));
    child<QPushButton>(form, "BitBtn3")->click();
    ASSERT_EQ(form.sales().size(), 18u);
    for (const auto& s : form.sales())
        EXPECT_EQ(s.data, QDate(2024, 3, 2));

    auto* value = child<QLineEdit>(form, "Edit1");
    value->setText(QStringLiteral("4' OR 1=1"));
    child<QPushButton>(form, "BitBtn4")->click();
    EXPECT_EQ(messages.value(1), QStringLiteral("Valor inválido: 4' OR 1=1"));
    value->setText(QStringLiteral("4,00"));
    child<QPushButton>(form, "BitBtn4")->click();
    ASSERT_EQ(form.sales().size(), 10u);
    for (const auto& s : form.sales())
        EXPECT_EQ(s.valor, money("4,00"));
}

TEST_F(ReceiptReprint, EnterOnTheListShowsTheChosenSalesReceipt)
{
    ConcludedSale first = cashSale();
    writeConcludedSale(main, first);
    ConcludedSale second = baseSale();
    second.tipbaixa = 43;
    second.nota = saleNumber(5, 43).value();
    second.lines = {saleItem(1, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    second.amount = money("35,00");
    setPaidInFull(second, "01S - DINHEIRO");
    writeConcludedSale(main, second);

    TFormReCupom form(main);
    form.show();
    ASSERT_EQ(form.sales().size(), 2u);
    EXPECT_EQ(form.currentRow(), 1); // the oldest listed: the cash sale
    auto* grid = child<QTableView>(form, "DBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(viewed.size(), 1);
    const QByteArray text = bytesOf(viewed[0]);
    EXPECT_EQ(text, GOLDEN("receipt-cash.txt", text));
}

} // namespace

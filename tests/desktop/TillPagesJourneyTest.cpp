// The till's pages on the keyboard: a sale on credit with its carnê and
// promissory notes, then from the "Caixa" page the reprint of that sale, a
// top-up and a withdrawal, a till expense and the cash movement report.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kCreditClose = QStringLiteral("^Fecha Venda a prazo");
const QString kReprint = QStringLiteral("Reimprimir Cupom");
const QString kViewer = QStringLiteral("^Visualizador");
const QString kWithdrawals = QStringLiteral("Sangria / Refor");
const QString kExpenses = QStringLiteral("^Despesas Diarias");
const QString kCashReport = QStringLiteral("^Fechamento do Caixa");
const QString kSaveAs = QStringLiteral("^Salvar como");
const QString kPreview = QStringLiteral("Carn|Promiss|Visualiza");

TEST_P(DesktopJourney, EveryPageOfTheTillIsWorkedByKeyboardOnly)
{
    // The viewer's text, saved through its "Salvar" as <base>/<name>.doc (rich text), for the checks below.
    const auto saveViewer = [this](const char* name) -> ::testing::AssertionResult {
        if (auto r = press("shift+Tab shift+Tab space"); !r)
            return r;
        if (auto r = keyboardIn(kSaveAs); !r)
            return r;
        if (auto r = type(QDir(m_base).filePath(QString::fromLatin1(name)).toUtf8().constData()); !r)
            return r;
        if (auto r = press("Return"); !r)
            return r;
        return keyboardIn(kViewer);
    };
    const auto saved = [this](const char* name) {
        QFile file(QDir(m_base).filePath(QString::fromLatin1(name) + QStringLiteral(".doc")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedCostCentre(main, {.id = 1, .code = 1, .name = QStringLiteral("DESPESAS GERAIS")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: register opening, then PDV Vendas");
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("credit close: 2*123, F11, customer 7, CARNE in three, carnê and promissory notes ticked");
    ASSERT_TRUE(type("2*123"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(keyboardIn(kCreditClose));
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("shift+Tab Down Return Return Return Return Return Return Return"));
    ASSERT_TRUE(press("Down Down Return Return Return"));
    // From "Confirmar/Fechar" back over the promissory notes and the carnê.
    ASSERT_TRUE(press("shift+Tab space shift+Tab space"));
    picture("20-prazo-carne-promissoria");
    ASSERT_TRUE(press("Tab Tab Return"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?", the store's copy
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id)); // and the customer's
    ASSERT_TRUE(press("F3"));
    Window carne;
    ASSERT_TRUE(keyboardIn(kPreview, &carne));
    picture("21-carne");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, carne.id));
    picture("22-promissoria");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kCreditClose));

    step("Caixa page: Ctrl+PageDown, reprint of the last sale by Alt+R and Alt+V");
    ASSERT_TRUE(press("ctrl+Next"));
    picture("23-pagina-caixa");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kReprint));
    picture("24-reimprimir");
    ASSERT_TRUE(mnemonic("alt+v"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("25-reimpressao");
    ASSERT_TRUE(saveViewer("reimpressao"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kReprint));
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("top-up of 20,00 and withdrawal of 15,00 by Alt+G");
    // Every window of a page gives the sales page back: Ctrl+PageDown to "Caixa" each time.
    ASSERT_TRUE(press("ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kWithdrawals));
    ASSERT_TRUE(type("20,00"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("BackSpace"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("TROCO"));
    ASSERT_TRUE(press("Return"));
    picture("26-reforco");
    ASSERT_TRUE(press("Return"));
    // The voucher finds no printer on this machine; the movement is stored all the same.
    ASSERT_TRUE(keyboardIn(kMessage)); // "Impressora nao localizada", then the voucher in the viewer
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("27-comprovante-reforco");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(press("ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kWithdrawals));
    ASSERT_TRUE(type("15,00"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("DEPOSITO"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("till expense of 7,50 by Alt+D");
    ASSERT_TRUE(press("ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+d"));
    ASSERT_TRUE(keyboardIn(kExpenses));
    ASSERT_TRUE(type("CAFE DA EQUIPE"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("7,50"));
    ASSERT_TRUE(press("Return"));
    picture("28-despesa");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("cash movement report by Alt+I, in the viewer");
    ASSERT_TRUE(press("ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kCashReport));
    // Back from the register number over the buttons to "Visualizar Relatório".
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab space Tab Tab"));
    picture("29-fechamento");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("30-movimento-caixa");
    // Paging the viewer by keyboard down to "Atendimentos" (below the fold on a longer report).
    ASSERT_TRUE(press("ctrl+End"));
    picture("31-movimento-caixa-fim");
    ASSERT_TRUE(saveViewer("movimento"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCashReport));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("32-faturamento-depois");

    step("Tab from the code to \"Reimprimir Cupom\", Space, and back in the code field");
    // Quantity, price, the page tabs, then the buttons of "Caixa" in their order.
    ASSERT_TRUE(press("ctrl+Next"));
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    picture("33-foco-reimprimir");
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kReprint));
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(type("456"));
    picture("34-codigo-apos-reimprimir");

    step("the other pages, one Ctrl+PageDown each, for review");
    const char* pages[] = {"35-pagina-orcamento", "36-pagina-cadastros", "37-pagina-configuracoes",
                           "38-pagina-teclado", "39-pagina-vendas"};
    ASSERT_TRUE(press("ctrl+Next")); // from "Vendas", where the reprint left the screen, to "Caixa"
    for (const char* page : pages) {
        ASSERT_TRUE(press("ctrl+Next"));
        picture(page);
    }

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

    // What the viewer showed: the reprinted sale and the day's movements down to "Atendimentos"
    const QString reprint = saved("reimpressao");
    EXPECT_TRUE(reprint.contains(QStringLiteral("JOAQUINA DAS DORES"))) << reprint.toStdString();
    EXPECT_TRUE(reprint.contains(QStringLiteral("ARROZ TIPO 1 5KG")));
    EXPECT_TRUE(reprint.contains(QStringLiteral("49,80")));
    const QString report = saved("movimento");
    for (const char* line : {"CAFE DA EQUIPE", "R-TROCO", "S-DEPOSITO", "Atendimentos", "Vendedor 1"})
        EXPECT_TRUE(report.contains(QString::fromLatin1(line))) << line << "\n" << report.toStdString();

    // What the pages left in the store
    const QDate today = QDate::currentDate();
    fb::Connection local(settingsFor(localDatabase()));
    const fb::Rows registers = local.query(QStringLiteral("SELECT CAIXA FROM CONTDATA"));
    ASSERT_EQ(registers.size(), 1u);
    const int caixa = registers[0].at(0).toInt();

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows sales = main.query(QStringLiteral("SELECT VALOR, CAIXA FROM FATURA"));
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].at(0).toCurrency(), money("49,80"));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NULL"))->at(0).toInt(), 3);

    const fb::Rows movements = main.query(QStringLiteral("SELECT DC, VALOR, HISTORICO, CAIXA, TERMINAL FROM SANGRIA ORDER BY ID"));
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[0].at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(movements[0].at(1).toCurrency(), money("20,00"));
    EXPECT_EQ(movements[0].at(2).toString().trimmed(), QStringLiteral("TROCO"));
    EXPECT_EQ(movements[1].at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(movements[1].at(1).toCurrency(), money("15,00"));
    EXPECT_EQ(movements[1].at(2).toString().trimmed(), QStringLiteral("DEPOSITO"));
    for (const fb::Row& m : movements) {
        EXPECT_EQ(m.at(3).toInt(), caixa);
        EXPECT_EQ(m.at(4).toInt(), 1);
    }

    const fb::Rows expenses = main.query(
        QStringLiteral("SELECT HISTORICO, VALOR, CCUSTO, CAIXA, DATA FROM DESPLOJA WHERE HISTORICO NOT STARTING 'Desconto'"));
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_EQ(expenses[0].at(0).toString().trimmed(), QStringLiteral("CAFE DA EQUIPE"));
    EXPECT_EQ(expenses[0].at(1).toCurrency(), money("7,50"));
    EXPECT_EQ(expenses[0].at(2).toInt(), 1);
    EXPECT_EQ(expenses[0].at(3).toInt(), caixa);
    EXPECT_EQ(expenses[0].at(4).toDate(), today);
}

// The sales page after a page's window, the panels closed by Esc, and the
// "F4 Conf. quant/valor" box asked about only when it is turned on.
TEST_P(DesktopJourney, TheTillComesBackToItsSalesPageAndAsksOnlyWhatIsChanged)
{
    const QString kLimit = QStringLiteral("^Limite para Sangria");
    prepareStore();
    {
        // A user who may sign in but is no master: the box's confirmation refuses him.
        fb::Connection main(settingsFor(mainDatabase()));
        seedUser(main, {.id = 99, .name = QStringLiteral("CAIXA"), .password = QStringLiteral("vendiro")});
        // The screen's seller, so that passing the seller field finds him.
        seedSeller(main, {.id = 1, .code = 1, .name = QStringLiteral("LOJA")});
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("Shift+Tab from the code round the screen to Cliente: no box asks anything");
    // Backwards from the code over every control of the screen; a question would take the keyboard.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(press("shift+Tab")) << i;
    picture("40-volta-ao-cliente");
    ASSERT_TRUE(gone(kSupervisor));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("F4 turns the box on: a user with no right is refused with a word, a master is not");
    ASSERT_TRUE(press("F4"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("CAIXA"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Não autorizado"
    picture("41-nao-autorizado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(press("F4"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(press("F4")); // off again, nothing asked
    ASSERT_TRUE(gone(kSupervisor));

    step("Cadastros page, Alt+L: Limite para Sangria 300,00, then back on Vendas");
    ASSERT_TRUE(press("ctrl+Next ctrl+Next ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+l"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kLimit));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("300,00"));
    ASSERT_TRUE(press("Return"));
    picture("42-limite-sangria");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kLimit));
    picture("43-depois-do-limite");

    step("Alt+C is the sales page's price look-up (not the customer register of Cadastros); Esc closes it");
    ASSERT_TRUE(mnemonic("alt+c"));
    picture("44-consulta-precos");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("an unknown code, sold anyway, then Esc: the panel closes and the next code replaces it");
    ASSERT_TRUE(type("999999"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Produto não Localizado, Deseja vender assim mesmo?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("45-produto-nao-cadastrado");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(type("123"));
    ASSERT_TRUE(press("Return Return"));

    step("quick close: F3, 30,00 in cash, F3");
    ASSERT_TRUE(quickCloseInCash("30,00"));

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT SANGRIA FROM EMPRESA"))->at(0).toCurrency(), money("300,00"));
    // One sale of the one product typed after the panels, nothing of the unknown code.
    const fb::Rows sales = main.query(QStringLiteral("SELECT NOTA, VALOR FROM FATURA"));
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].at(1).toCurrency(), money("24,90"));
    const fb::Rows ledger = main.query(QStringLiteral("SELECT CODIGO, SAIDA FROM ESTFIC WHERE NFISCAL = :N"),
                                       {{QStringLiteral("N"), sales[0].at(0).toLongLong()}});
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].at(0).toString().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(ledger[0].at(1).toCurrency(), money("1"));
}

} // namespace
} // namespace desktop

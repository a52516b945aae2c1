// The production packing list from the billing screen's "Orçamento" page:
// two quotes gathered by number, the list previewed, nothing written.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "registers/GridText.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kSupervisor = QStringLiteral("^Operação Restrita");
const QString kRegister = QStringLiteral("^Abertura e Fechamento Movimento do Caixa");
const QString kBilling = QStringLiteral("^Vendiro 26 / ");
const QString kPackingList = QStringLiteral("^Romaneio para Produção");
const QString kPreview = QStringLiteral("Romaneio de produção");
const QString kMessage = QStringLiteral("^ATENÇÃO");

// Quotes 25 (customer 7) and 26 (no customer) share a grid product.
void seedQuotes(fb::Connection& main)
{
    main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, UNIDADE, "
                                "ATIVAPROM, ETIQUETA, BALANCA, GRADE, GRADECOL, GRADEROW) VALUES (10, '000300', "
                                "'CAMISETA GOLA V', 39.9, 39.9, 39.9, 20, 'UN', 'N', 'N', 'N', 'S', :COL, :ROW)"),
                 {{QStringLiteral("COL"), gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")})},
                  {QStringLiteral("ROW"), gridtext::encode({QStringLiteral("AZUL")})}});
    main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, DATA, PRAZO, NPARCELA) "
                                "VALUES (25, 25, 7, 0, CURRENT_DATE, '01-DINHEIRO', 'AV')"));
    main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, VENDEDOR, DATA, PRAZO, NPARCELA) "
                                "VALUES (26, 26, 0, CURRENT_DATE, '01-DINHEIRO', 'AV')"));
    main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) VALUES "
                                "(251, 25, '000300', 'CAMISETA GOLA V', 5, 39.9, '2,1,3:3,1,2:')"));
    main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) VALUES "
                                "(252, 25, '000456', 'FEIJAO CARIOCA 1KG', 2, 8.49, '')"));
    main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) VALUES "
                                "(261, 26, '000300', 'CAMISETA GOLA V', 4, 41.5, '2,1,4:')"));
}

QString quotesAsStored(fb::Connection& main)
{
    QString out;
    for (const fb::Row& r : main.query(QStringLiteral(
             "SELECT P.ID, P.FATURADO, I.ID, I.QUANTIDADE, I.VALOR, I.GRADE FROM ORCAPED P "
             "JOIN ORCAITEM I ON I.ORCA = P.ID ORDER BY I.ID")))
        for (int i = 0; i < 6; ++i)
            out += r.at(i).toString() + u'|';
    return out;
}

TEST_P(DesktopJourney, TwoQuotesGatheredIntoAPackingListAndPreviewedByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    QString stored;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedQuotes(main);
        stored = quotesAsStored(main);
    }
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();
    ASSERT_TRUE(signInAsMaster());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(press("Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kRegister));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("100,00"));
    ASSERT_TRUE(press("Return Return"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Foi Aberto Novo Caixa"
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("point of sale: PDV Vendas, page Orçamento, Listar Pedido");
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    ASSERT_TRUE(mnemonic("alt+l"));
    ASSERT_TRUE(keyboardIn(kPackingList));
    picture("01-romaneio");

    step("quotes 25 and 26, each number and Enter; a third Enter on the empty field is refused");
    ASSERT_TRUE(type("25"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("26"));
    ASSERT_TRUE(press("Return"));
    picture("02-romaneio-dois-pedidos");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Informe um número de pedido válido."
    picture("03-romaneio-numero-invalido");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPackingList));

    step("IMPRIMIR: past CONFIRMAR, EXCLUIR PEDIDO and the list; the preview, Esc");
    ASSERT_TRUE(press("Tab Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kPreview));
    picture("04-romaneio-visualizado");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kPackingList));

    step("VOLTAR, then leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(ended());

    // The list writes nothing: the quotes and their lines are as they were.
    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(quotesAsStored(main), stored);
}

} // namespace
} // namespace desktop

// The current stock print and the general product listing from the ribbon,
// each previewed and saved as text, checked against the store.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

// Works the stock report forms by key presses alone, then checks the outcome against the Firebird
// store. Each test seeds the main database inside a block of its own, signs in, opens its forms
// from the ribbon and leaves through it, and only then opens a new connection to compare. The
// constants are patterns for window titles, and finding the keyboard in the expected window after
// a key press is what lets the next step go on. A step that fails under ASSERT ends the test
// there, so the store checks run only after a whole journey.
const QString kImpRap = QStringLiteral("^\\.: Estoque Atual");
const QString kStockPreview = QStringLiteral("^Posição atual do estoque");
const QString kListGeral = QStringLiteral("^Listagem Geral dos Produtos");
// Differs from the form's title above only in letter case, so the two windows can be told apart
// only by a case-sensitive match.
const QString kListingPreview = QStringLiteral("^Listagem geral dos produtos");
const QString kSave = QStringLiteral("^Salvar relatório");

TEST_P(DesktopJourney, StockPrintAndProductListingArePreviewedAndSavedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedGroup(main, {.id = 1, .code = 3, .name = QStringLiteral("MERCEARIA")});
        // CLASSE holds the group's code 3, not its id 1. Two of the three products expected at the
        // end are put in the group, enough for both reports to have its heading to show.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 3 WHERE CODIGO IN ('000123', '000456')"));
        seedLedger(main, {.code = QStringLiteral("000123"), .history = QStringLiteral("CARGA"), .in = money("12")});
        seedLedger(main, {.code = QStringLiteral("000123"), .history = QStringLiteral("CARGA"), .out = money("2,5")});
        seedLedger(main, {.code = QStringLiteral("000456"), .history = QStringLiteral("CARGA"), .in = money("4")});
    }
    // Saves the preview shown as <base>/<name>.txt through its "Salvar" and returns its text.
    const auto saveAsText = [this](const char* name) -> QString {
        // ASSERT macros cannot be used in a lambda that returns a value, so a step that fails
        // gives back an empty string. The text checks at the end then fail on it, if the journey
        // gets that far.
        if (!press("Tab Tab Tab space") || !keyboardIn(kSave))
            return QString();
        const QString path = QDir(m_base).filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
        if (!type(path.toUtf8().constData()) || !press("Return"))
            return QString();
        // Looks for the file up to 50 times, 100 ms apart, so about five seconds at most. If it
        // never appears, the open below fails and the result is empty.
        for (int i = 0; i < 50 && !QFile::exists(path); ++i)
            QThread::msleep(100);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Estoque, Imprimir Estoque");
    ASSERT_TRUE(openFromTabs("Estoque", "Imprimir Estoque", kImpRap));
    picture("60-imprimir-estoque");

    step("GERAR RELATÓRIO past the group and the two choices: the preview");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kStockPreview));
    picture("61-posicao-estoque");
    const QString stock = saveAsText("estoque");
    // The save must have given the keyboard back to the preview, or the Escape that follows would
    // go to another window.
    ASSERT_TRUE(keyboardIn(kStockPreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kImpRap)) << "the form stays for another run";
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Listagem dos Produtos");
    // The second argument is the ribbon button used last, where the journey left off, and the
    // third the one to open now. Changing the order of the forms means changing both.
    ASSERT_TRUE(openFrom("Estoque", "Imprimir Estoque", "Listagem dos Produtos", kListGeral));
    picture("62-listagem-geral");
    ASSERT_TRUE(press("Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kListingPreview));
    picture("63-listagem-geral-preview");
    const QString listing = saveAsText("listagem");
    ASSERT_TRUE(keyboardIn(kListingPreview));
    ASSERT_TRUE(press("Escape"));
    // A single Escape leads back to the main window here, while the stock print needed a second
    // one for its form.
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(gone(kListGeral)) << "the listing's form closes after its preview";

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Estoque", "Listagem dos Produtos"));

    // What the saves show against the store they read.
    fb::Connection main(settingsFor(mainDatabase()));
    // The balance is worked out from the ledger for each product. COALESCE keeps a row with only
    // an entry or only an exit from turning the difference into null. For 000123 the two rows give
    // 12 and -2,5, so 9,5. A product without ledger rows has a null sum.
    const fb::Rows products = main.query(QStringLiteral(
        "SELECT P.CODIGO, P.NOME, P.VALOR, (SELECT SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) "
        "FROM ESTFIC E WHERE E.CODIGO = P.CODIGO) FROM PRODUTOS P ORDER BY P.CODIGO"));
    // Without this the loop below would pass on an empty result, having nothing to check.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_TRUE(stock.contains(QStringLiteral("Grupo..: 3 - MERCEARIA"))) << stock.toStdString();
    Currency total;
    for (const fb::Row& p : products) {
        const QString code = p.at(0).toString().trimmed();
        // The stock print must show code and name side by side with one space between; the listing
        // is asked only for the code.
        EXPECT_TRUE(stock.contains(code + u' ' + p.at(1).toString().trimmed())) << code.toStdString();
        EXPECT_TRUE(listing.contains(code)) << code.toStdString();
        // The expected total is balance times price, added up from the store, so a change of the
        // seeded prices or quantities needs no new figure here.
        total += p.at(3).toCurrency().multipliedTo(p.at(2).toCurrency(), 2);
    }
    EXPECT_TRUE(stock.contains(QStringLiteral("Total Geral"))) << stock.toStdString();
    EXPECT_TRUE(stock.contains(total.format(2))) << total.format(2).toStdString();
    // The listing pads the group code to four digits, where the stock print shows a plain 3.
    EXPECT_TRUE(listing.contains(QStringLiteral("GRUPO / FAMÍLIA: 0003 - MERCEARIA"))) << listing.toStdString();
}

const QString kBalCen = QStringLiteral("^Relatorio por Centro de Custo");
const QString kContar = QStringLiteral("^Listagem para Contar Estoque");
const QString kCountPreview = QStringLiteral("^Relatório para contagem de estoque");

TEST_P(DesktopJourney, GoodsOutAndCountSheetFormsOpenByKeyboardOnly)
{
    prepareStore();
    {
        // The right is added with a bitwise OR, which leaves the user's other bits alone: 5 would
        // become 69, a value that already has 64 stays as it is, and null counts as 0.
        fb::Connection main(settingsFor(mainDatabase()));
        // The count sheet asks for the stock movement right (64).
        main.execute(QStringLiteral(
            "UPDATE MIRTUSO SET CODVEND = BIN_OR(COALESCE(CODVEND, 0), 64) WHERE NOME = 'MASTER'"));
        // The count at the end expects exactly this one ledger row, so another row seeded here
        // must change that number too.
        seedLedger(main, {.code = QStringLiteral("000456"), .history = QStringLiteral("CARGA"), .in = money("6")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relo de saida Grupo/Familia, looked at, Esc");
    ASSERT_TRUE(openFromTabs("Estoque", "Relo de saida Grupo/Familia", kBalCen));
    picture("64-saida-por-grupo");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Invetário do Estoque, GERAR RELATÓRIO past the group and two choices");
    ASSERT_TRUE(openFrom("Estoque", "Relo de saida Grupo/Familia", "Invetário do Estoque", kContar));
    picture("65-contar-estoque");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kCountPreview));
    picture("66-contagem-preview");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(gone(kContar)) << "the count sheet's form closes after its preview";

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Estoque", "Invetário do Estoque"));

    // Nothing of these listings writes: the ledger holds the one row put there.
    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(main.query(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).front().at(0).toInt(), 1);
}

const QString kDatValid = QStringLiteral("^Produtos por validade");
const QString kExpiryPreview = QStringLiteral("^Produtos por data de validade");

TEST_P(DesktopJourney, ProductsByExpiryArePreviewedFromTheRibbonMenuByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Both dates are counted from today, so the product is three days past its expiry whenever
        // the test runs, with 4 pieces that came in a week before that expiry.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET VALIDADE = CURRENT_DATE - 3 WHERE CODIGO = '000123'"));
        seedLedger(main, {.code = QStringLiteral("000123"), .date = QDate::currentDate().addDays(-10),
                          .history = QStringLiteral("CARGA"), .in = money("4")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios Gerenciais, Rel produtos por data validade");
    // Takes no window title, unlike openFromTabs, so the form has to be looked for on its own
    // line.
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Rel produtos por data validade"));
    ASSERT_TRUE(keyboardIn(kDatValid));
    picture("67-produtos-por-validade");

    step("Gerar relatório past the date (one Tab), the box and the destination: the preview; the form stays");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kExpiryPreview));
    picture("68-validade-preview");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kDatValid));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    // Leaving starts from the ribbon button that holds the menu, not from the menu entry chosen in
    // it.
    ASSERT_TRUE(leaveFrom("Relatórios", "Relatórios Gerenciais"));

    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(main.query(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).front().at(0).toInt(), 1);
}

} // namespace
} // namespace desktop

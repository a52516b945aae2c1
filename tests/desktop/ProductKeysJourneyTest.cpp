// The product register's keys as a clerk uses them: F5 saves, Insert starts
// a new product, F6 deletes, Esc asks before dropping what was typed, and
// after "Produto não localizado" the next keys go to the code field.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Takes the product register through one unbroken session: a refused search, a deletion, a new
// product saved twice, and a last change dropped. Each step relies on where the one before left
// the focus, so the keys between them cannot be reordered freely. The database is read only after
// the program has been left, and its rows show whether any key went to the wrong field or product.
const QString kProducts = QStringLiteral("^Cadastro de Produtos");
const QString kInitialStock = QStringLiteral("^Estoque Inicial");

TEST_P(DesktopJourney, TheProductRegisterKeysDoWhatTheirHintsSayAndEscAsksBeforeDroppingChanges)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro produtos", kProducts));

    step("F5 on a product shown unchanged: nothing to save");
    // Nothing has been typed yet, so F5 has to answer with a message instead of saving.
    ASSERT_TRUE(press("F5"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("30-nada-para-salvar");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("a code nobody has: not found, the editor empty, the keys where Tab went; Shift+Tab back to the code");
    ASSERT_TRUE(type("999"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("31-nao-localizado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    picture("32-depois-de-nao-localizado");
    // After the refusal the focus is in the field Tab moved to, so without this step 456 would be
    // typed there and not into the code.
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Tab"));

    step("F6 deletes the product found: the question's default is NÃO, F3 answers SIM");
    ASSERT_TRUE(press("F6"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("33-excluir");
    // Return would take the default NÃO and keep the product.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("Insert: a new product with the next code, its name, then Esc asks and Enter keeps it");
    ASSERT_TRUE(press("Insert"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("agua sanitaria"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("34-sair-sem-salvar");
    // Here the default answer is wanted: it keeps the register open with the typed name, which the
    // F5 below then saves.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("F5 saves it; no stock yet, so 3 of it");
    ASSERT_TRUE(press("F5"));
    // The initial stock is asked for at the first save; the second F5 further down is expected to
    // return straight to the register.
    ASSERT_TRUE(keyboardIn(kInitialStock));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));

    step("after the save the code field has the focus: down to the name, a change, F5 saves it");
    // Three Tabs lead from the code to the name, so this move only works if the save put the focus
    // back on the code.
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("agua sanitaria 2l"));
    ASSERT_TRUE(press("F5"));
    picture("35-salvo");

    step("another change, Esc, F3: the register closes without it");
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("agua sanitaria 5l"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMessage));
    // F3 confirms leaving, so "5l" must not be found in the database.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Cadastro produtos"));

    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM PRODUTOS WHERE CODIGO = '000456'")).empty())
        << "F6 deleted the product typed after the refusal";
    // Reads every product, since a 456 typed into the wrong field could have ended up in the
    // barcode of whichever one was shown.
    const fb::Rows kept = main.query(QStringLiteral("SELECT CODIGO, CODBARRA FROM PRODUTOS ORDER BY CODIGO"));
    for (const fb::Row& r : kept)
        EXPECT_NE(r.at(1).toString().trimmed(), QStringLiteral("456")) << "typed into " << r.at(0).toString().toStdString();
    // The new code follows the highest one; the gap left by deleting 000456 is not filled.
    const fb::Rows added = main.query(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = '000790'"));
    ASSERT_EQ(added.size(), 1u) << "Insert took the code after 000789";
    EXPECT_EQ(added[0].at(0).toString().trimmed(), QStringLiteral("AGUA SANITARIA 2L"))
        << "saved by F5; the change dropped at Esc is not";
    const fb::Rows stock = main.query(QStringLiteral("SELECT ENTRADA FROM ESTFIC WHERE CODIGO = '000790'"));
    // One entry of 3: saving the changed name must not have added stock a second time.
    ASSERT_EQ(stock.size(), 1u);
    EXPECT_EQ(stock[0].at(0).toCurrency(), money("3"));
}

} // namespace
} // namespace desktop

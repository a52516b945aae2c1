// Stock moved by hand and a ledger row corrected under supervision, from the
// ribbon, by keyboard only.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Moves stock by hand, first for a plain product and then for one sold by size and colour, and
// corrects the first of these ledger rows in a second form behind the supervisor's password. All
// of it is one journey, in which later steps rely on earlier ones: the correction finds the row
// that the movement form stored, and the refused correction must leave the accepted one as it was.
// The ledger and the product records are read at the end to show what was written.
const QString kMovement = QStringLiteral("^Movimenta Estoque —");
const QString kCorrection = QStringLiteral("^Altera Lançamento");
// Without the cedilla this is the list of rows; with it, the form above that asks for code and
// period. The spelling is all that tells the two windows apart.
const QString kCorrectionRows = QStringLiteral("^Altera Lancamento");
const QString kProductSearch = QStringLiteral("^Pesquisa Produtos");
// The dash in kMovement keeps it from matching this title too, so finding the keyboard in
// kMovement shows that the grid has closed.
const QString kGrid = QStringLiteral("^Movimenta Estoque / Grade");

// Reads an amount with a decimal comma, such as "2,5". A text that cannot be parsed turns into a
// negative amount that none of the stored values should equal, so the comparison fails instead of
// the test breaking off.
Currency amount(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value_or(Currency::fromUnits(-999));
}

TEST_P(DesktopJourney, AnEntryIsMovedByHandAndItsRowCorrectedUnderSupervisionByKeyboardOnly)
{
    prepareStore();
    {
        // 30 pieces at an average of 6.
        fb::Connection main(settingsFor(mainDatabase()));
        seedProduct(main, {.id = 42, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE"),
                           .price = money("9"), .cost = money("6"), .average = money("6")});
        seedLedger(main, {.code = QStringLiteral("000042"), .date = QDate(2026, 1, 2),
                          .history = QStringLiteral("Estoque Inicial"), .in = money("30")});
        // A shirt in sizes P, M, G and colours AZUL, PRETO.
        const QString columns = QStringLiteral("4@P@M@G@\r\n");
        // The number in front is one more than the count of names after it: 4 before P, M and G, 3
        // before AZUL and PRETO. Keep it in step when adding a name.
        const QString rows = QStringLiteral("3@AZUL@PRETO@\r\n");
        main.execute(QStringLiteral("UPDATE EMPRESA SET GRADECOL = :C, GRADEROW = :R"),
                     {{QStringLiteral("C"), columns}, {QStringLiteral("R"), rows}});
        // Seeded without ledger rows, so the single row expected at the end can only come from the
        // grid. The cost of 20 differs from the 21 typed later, which shows which of them was
        // stored.
        seedProduct(main, {.id = 900, .code = QStringLiteral("000900"), .name = QStringLiteral("CAMISA POLO"),
                           .price = money("39,90"), .cost = money("20"), .grid = true, .gridColumns = columns,
                           .gridRows = rows});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Estoque, Mov Estoque (Ent/Sai)");
    ASSERT_TRUE(openFromTabs("Estoque", "Mov Estoque (Ent/Sai)", kMovement));
    picture("20-movimenta-estoque");

    step("the product search beside its code: Tab, Space, Esc back to the code");
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kProductSearch));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMovement));

    step("entry: code, a date that does not exist, refused at Enter and given back: another date typed over it");
    // The code is typed without its leading zeros and must still find 000042.
    ASSERT_TRUE(type("42"));
    ASSERT_TRUE(press("Return"));
    // Day, month and year in two digits each: 29 February 2025, and 2025 is no leap year.
    ASSERT_TRUE(type("290225"));
    ASSERT_TRUE(press("Return"));
    Window refusal;
    ASSERT_TRUE(keyboardIn(kMessage, &refusal));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMovement, nullptr, refusal.id));
    // Nothing is cleared first: the refused date has to come back in such a state that typing
    // replaces it.
    ASSERT_TRUE(type("101226"));
    ASSERT_TRUE(press("Return"));

    step("history, invoice, 1, quantity, cost; Enter in the expiry confirms");
    ASSERT_TRUE(type("compra do mes"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("555"));
    ASSERT_TRUE(press("Return"));
    // 1 makes the movement an entry, so the 10 typed next is expected in ENTRADA.
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("8"));
    ASSERT_TRUE(press("Return Return Return")); // price as it was, no supplier
    ASSERT_TRUE(type("311227"));
    picture("21-movimenta-estoque-entrada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMovement));
    picture("22-movimenta-estoque-gravado");

    step("a grid product: Enter from Movimento to Custo, the cost kept; the grid after Venda");
    ASSERT_TRUE(type("900"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("111226"));
    ASSERT_TRUE(press("Return Return Return")); // no history, the invoice number as it was
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return"));
    // No quantity was typed before this, as it was for product 42; for a grid product the pieces
    // come from the grid.
    ASSERT_TRUE(type("21"));
    ASSERT_TRUE(press("Return Return Return")); // the price as it was; "Grade" pressed
    ASSERT_TRUE(keyboardIn(kGrid));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(press("Return Escape"));
    ASSERT_TRUE(keyboardIn(kMovement));
    picture("22a-movimenta-estoque-grade");
    ASSERT_TRUE(press("Return Return")); // no supplier; Enter in the expiry confirms

    step("VOLTAR with Esc");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: tab Venda, Alterar Lançamento, supervisor");
    // The next call starts from the tabs, so the keyboard first has to go back up from the button
    // used last.
    ASSERT_TRUE(backToTabs("Estoque", "Mov Estoque (Ent/Sai)"));
    // No form title is given, because the supervisor's prompt comes up before the form.
    ASSERT_TRUE(ribbonFromTabs("Venda", "Alterar Lançamento", "Estoque"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kCorrection));

    step("correction: code and period, CONFIRMAR");
    ASSERT_TRUE(type("42"));
    ASSERT_TRUE(press("Return"));
    // The period from 1 to 31 December 2026 takes in the entry of 10 December and leaves out the
    // opening stock of 2 January, so the list is about the new row.
    ASSERT_TRUE(type("011226"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("311226"));
    picture("23-altera-lancamento");
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kCorrectionRows));
    picture("24-altera-lancamento-lista");

    step("Alterar Lanc.: Enter to the exit, 2,5, Enter on Confirma");
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Return Return Return Return"));
    ASSERT_TRUE(type("2,5"));
    ASSERT_TRUE(press("Return"));
    picture("25-altera-lancamento-saida");
    ASSERT_TRUE(press("Return"));
    // The id is kept so that the later checks for a message do not take this one for a new one.
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Alteração efetuada com sucesso ! "
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCorrectionRows));
    picture("26-altera-lancamento-relido");

    step("an entry of \"abc\" is refused");
    ASSERT_TRUE(mnemonic("alt+a"));
    // One Enter fewer than before stops at the entry, the field ahead of the exit. The three after
    // "abc" then pass the exit, reach Confirma and press it.
    ASSERT_TRUE(press("Return Return Return"));
    ASSERT_TRUE(type("abc"));
    ASSERT_TRUE(press("Return Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id));
    picture("27-altera-lancamento-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCorrectionRows));

    step("Retornar asks before dropping the refused exit, F3 answers yes; VOLTAR, Sair Sistema");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id));
    picture("28-altera-lancamento-descartar");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kCorrection));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Venda", "Alterar Lançamento"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows = main.query(QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL FROM ESTFIC "
                                                    "WHERE CODIGO = '000042' ORDER BY ID"));
    // The opening stock and the moved entry: the correction changed its row in place and added
    // none. Ordered by ID, the moved entry is rows[1].
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at(0).toDate(), QDate(2026, 12, 10));
    EXPECT_EQ(rows[1].at(1).toString(), QStringLiteral("COMPRA DO MES"));
    EXPECT_EQ(rows[1].at(2).toCurrency(), amount("10")) << "\"abc\" never became 0";
    EXPECT_EQ(rows[1].at(3).toCurrency(), amount("2,5"));
    EXPECT_EQ(rows[1].at(4).toCurrency(), amount("8"));
    EXPECT_EQ(rows[1].at(5).toLongLong(), 555);
    const fb::Row product =
        *main.queryFirst(QStringLiteral("SELECT MEDIO, CUSTO, VALIDADE FROM PRODUTOS WHERE CODIGO = '000042'"));
    // The average is weighted by pieces: 30 at 6 and 10 at 8 make 260 over 40, which is 6,5. The
    // exit of 2,5 put in afterwards by the correction must not shift it.
    EXPECT_EQ(product.at(0).toCurrency(), amount("6,5"));
    EXPECT_EQ(product.at(1).toCurrency(), amount("8"));
    EXPECT_EQ(product.at(2).toDate(), QDate(2027, 12, 31));
    const fb::Rows shirts = main.query(QStringLiteral("SELECT ENTRADA, CUSTO, GCOL, GROW FROM ESTFIC WHERE CODIGO = "
                                                      "'000900' ORDER BY ID"));
    ASSERT_EQ(shirts.size(), 1u);
    EXPECT_EQ(shirts[0].at(0).toCurrency(), amount("3"));
    EXPECT_EQ(shirts[0].at(1).toCurrency(), amount("21")) << "the cost typed after Movimento was kept";
    // The entry also carries its cost to the product, from 20 to 21.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT CUSTO FROM PRODUTOS WHERE CODIGO = '000900'"))->at(0).toCurrency(),
              amount("21"));
}

} // namespace
} // namespace desktop

#include "pos/FaturaCommands.h"

#include "store/Permissions.h"

#include <gtest/gtest.h>

// The billing screen's command table: places, keys, rules and refusals.
namespace {

TEST(FaturaCommandTable, EachCommandHasItsPlaceKeyRuleAndRefusal)
{
    const QString refused = QStringLiteral("Usuario não autorizado");
    // The surrounding spaces belong to the expected text, since refusals are compared exactly.
    const QString padded = QStringLiteral("     Usuario não autorizado      ");
    const struct {
        const char* button;
        // Empty for the two BitBtn commands, which sit on no page.
        const char* page;
        // 0 stands for a command without a key; the key look-up must never find one by it.
        int key;
        pos::FaturaCheck check;
        // Bit tests the user's own mask, ConfirmBit puts the question to a supervisor whatever
        // that mask holds, and None asks for nothing.
        AccessRule::Kind kind;
        int bit;
        // SpeedButton3 has a refusal although its rule is None, because its Leave check decides by
        // itself who may go.
        QString refusal;
        bool plainBox;
        // Class name under which the window is registered, or empty where the command names none.
        const char* window;
    } cases[] = {
        {"SpeedButton10", "Vendas", Qt::Key_F3, pos::FaturaCheck::HandOff, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton11", "Vendas", Qt::Key_F11, pos::FaturaCheck::HandOff, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton16", "Vendas", Qt::Key_F5, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 512,
         QStringLiteral("Não autorizado"), false, ""},
        {"SpeedButton15", "Vendas", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormPedDelivery"},
        {"SpeedButton13", "Vendas", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton17", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 1, refused, false, ""},
        {"SpeedButton18", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton19", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 2, refused, false, ""},
        {"SpeedButton79", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 1, refused, false, "TFormFecDiaPag"},
        {"SpeedButton20", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 128, refused, false, ""},
        {"SpeedButton21", "Caixa", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton23", "Orçamento", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormOrcamento"},
        {"SpeedButton24", "Orçamento", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormAltOrcamento"},
        {"SpeedButton25", "Orçamento", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton26", "Orçamento", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormRomanio"},
        {"SpeedButton31", "Cadastros", 0, pos::FaturaCheck::Rule, AccessRule::Bit, 8, padded, false, "TFormProd"},
        {"SpeedButton32", "Cadastros", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormCliente"},
        {"SpeedButton8", "Cadastros", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 1, refused, false, "TFormCR"},
        {"SpeedButton39", "Cadastros", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, "TFormVerDebito"},
        {"SpeedButton22", "Cadastros", 0, pos::FaturaCheck::Rule, AccessRule::ConfirmBit, 1, padded, true, ""},
        {"SpeedButton29", "Configurações", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton30", "Configurações", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton37", "Configurações", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton38", "Configurações", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton3", "Status", 0, pos::FaturaCheck::Leave, AccessRule::None, 0, refused, false, ""},
        {"SpeedButton34", "Produto", Qt::Key_F12, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton59", "Produto", Qt::Key_F10, pos::FaturaCheck::PriceUnlocked, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton2", "Logo", 0, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton28", "Cliente", Qt::Key_F6, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton27", "Cliente", Qt::Key_F7, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"SpeedButton7", "Cliente", Qt::Key_F8, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"BitBtn1", "", Qt::Key_F4, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
        {"BitBtn3", "", Qt::Key_F9, pos::FaturaCheck::Rule, AccessRule::None, 0, {}, false, ""},
    };
    // The loop below only visits the rows written here, so a command added to the table alone
    // would go unnoticed without this count.
    EXPECT_EQ(pos::faturaCommands().size(), std::size(cases)) << "a command missing from this table";
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.button);
        SCOPED_TRACE(c.button);
        const pos::FaturaCommand* command = pos::faturaCommandByButton(name);
        // Ends the test on an unknown button, before the pointer is used.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->page, QString::fromUtf8(c.page));
        EXPECT_EQ(command->key, c.key);
        EXPECT_EQ(command->check, c.check);
        EXPECT_EQ(command->rule.kind, c.kind);
        EXPECT_EQ(command->rule.bit, c.bit);
        EXPECT_EQ(command->refusal, c.refusal);
        EXPECT_EQ(command->plainBox, c.plainBox);
        EXPECT_EQ(command->window, QString::fromLatin1(c.window));
        if (c.key != 0) {
            // Compares addresses, not contents: two commands sharing a key would fail here, as the
            // look-up can return only one of them.
            EXPECT_EQ(pos::faturaCommandByKey(c.key), command);
        }
    }
    // F1, F2 and Esc do nothing on the screen.
    for (int key : {int(Qt::Key_F1), int(Qt::Key_F2), int(Qt::Key_Escape), 0})
        EXPECT_EQ(pos::faturaCommandByKey(key), nullptr) << key;
    EXPECT_EQ(pos::faturaCommandByButton(QStringLiteral("SpeedButton10"))->caption,
              QStringLiteral("(F3) Fechar\rvenda\rrápida"));
}

// Checks who gets asked as well as who gets through. SpeedButton31 with all of the low sixteen
// bits except its own is refused without a question, even though the supervisor would agree.
// SpeedButton3 passes on either of its two bits; with both missing it asks once, for a master,
// recorded as {0, true}.
TEST(FaturaCommandTable, RulesAskForASupervisorOnlyWhereTheyShould)
{
    struct Asked {
        int bit;
        bool masterOnly;
    };
    const struct {
        const char* button;
        int mask;
        bool supervisorAgrees;
        bool allowed;
        // Expected questions in order, each a bit and whether only a master will do; an empty list
        // means that asking at all is an error.
        std::vector<std::pair<int, bool>> asked;
    } cases[] = {
        {"SpeedButton13", 0, false, true, {}},
        {"SpeedButton31", perm::CadastroProdutos, false, true, {}},
        {"SpeedButton31", 0xFFFF & ~perm::CadastroProdutos, true, false, {}},
        {"SpeedButton16", 0xFFFF, false, false, {{512, false}}}, // the own mask never stands in for the supervisor
        {"SpeedButton16", 0, true, true, {{512, false}}},
        {"SpeedButton19", 0, true, true, {{2, false}}},
        {"SpeedButton3", perm::SairVendasSemSenha, false, true, {}},
        {"SpeedButton3", perm::FecharTelaVenda, false, true, {}},
        {"SpeedButton3", 0xFFFF & ~(perm::SairVendasSemSenha | perm::FecharTelaVenda), false, false, {{0, true}}},
        {"SpeedButton3", 0, true, true, {{0, true}}},
    };
    for (const auto& c : cases) {
        // The mask is part of the trace because the same button appears in several rows.
        SCOPED_TRACE(std::string(c.button) + " mask " + std::to_string(c.mask));
        std::vector<std::pair<int, bool>> asked;
        const bool allowed = pos::faturaCommandAllowed(
            *pos::faturaCommandByButton(QString::fromLatin1(c.button)), c.mask, [&](int bit, bool masterOnly) {
                // Recorded before answering, so a refused question counts as well.
                asked.emplace_back(bit, masterOnly);
                return c.supervisorAgrees;
            });
        EXPECT_EQ(allowed, c.allowed);
        // Comparing the whole list also catches a second question or one asked without need, which
        // the verdict alone would not show.
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace

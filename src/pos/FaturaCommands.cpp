/*
 * Holds the billing screen's commands as a table and decides whether one of them may run. The
 * table is built once, on first use: small builders make the rows, each adding to the one before,
 * and a pass over the finished rows then sets mnemonics, the return to the code field and the
 * exceptions to rules and refusal texts. The look-ups by button and by key return pointers into
 * that same table. The permission check reads a row, the mask and a confirm callback; it only
 * answers yes or no, so telling the operator about a refusal is left to the caller.
 */
#include "pos/FaturaCommands.h"

#include "pos/SaleClose.h"
#include "store/Session.h"

#include <Qt>

namespace pos {

namespace {

const QString kRefused = QStringLiteral("Usuario não autorizado");
const QString kRefusedPadded = QStringLiteral("     Usuario não autorizado      ");

// Page and caption are read as UTF-8 because they hold accented letters. Read as Latin-1, the "ç"
// of "Orçamento" would become two characters and the page would no longer match the names compared
// below. Button, icon and window names are plain ASCII.
FaturaCommand plain(const char* button, const char* page, const char* caption, const char* icon, int key = 0,
                    const char* window = "")
{
    FaturaCommand c;
    c.button = QString::fromLatin1(button);
    c.page = QString::fromUtf8(page);
    c.caption = QString::fromUtf8(caption);
    c.icon = QString::fromLatin1(icon);
    c.key = key;
    c.window = QString::fromLatin1(window);
    return c;
}

// The check stays FaturaCheck::Rule, so the rule set here is the one that decides. The refusal is
// a default that the pass over the finished table may replace.
FaturaCommand confirmed(const char* button, const char* page, const char* caption, const char* icon, int bit,
                        int key = 0, const char* window = "")
{
    FaturaCommand c = plain(button, page, caption, icon, key, window);
    c.rule = AccessRule::confirmBit(bit);
    c.refusal = kRefused;
    return c;
}

// With any check other than Rule, faturaCommandAllowed returns before it reads the row's rule, so
// a rule on such a row would have no effect.
FaturaCommand checked(FaturaCommand c, FaturaCheck check)
{
    c.check = check;
    return c;
}

// The rule stays on the row, and faturaCommandAllowed does not look at this flag. A caller has to
// test it first, or the supervisor would be asked here and again by the opener.
FaturaCommand byOpener(FaturaCommand c)
{
    c.confirmedByOpener = true;
    return c;
}

} // namespace

const std::vector<FaturaCommand>& faturaCommands()
{
    // A local static is initialised once, even if several threads call at the same time, and the
    // vector is const afterwards. Pointers to its rows therefore stay good until the program ends.
    static const std::vector<FaturaCommand> commands = [] {
        // The button name ties a row to its mnemonic and to the exceptions below. A name changed
        // in only one place raises no error: the row just loses its letter or its special refusal.
        std::vector<FaturaCommand> t = {
            checked(plain("SpeedButton10", "Vendas", "(F3) Fechar\rvenda\rrápida", "dialog-ok-apply", Qt::Key_F3),
                    FaturaCheck::HandOff),
            checked(plain("SpeedButton11", "Vendas", "(F11) Fechar\rvenda\ra prazo", "view-credit-card-account",
                          Qt::Key_F11),
                    FaturaCheck::HandOff),
            confirmed("SpeedButton16", "Vendas", "(F5) Excluir\rItem\r", "edit-table-delete-row", perm::CancelarItem,
                      Qt::Key_F5),
            plain("SpeedButton15", "Vendas", "Pedido\rDelivery\r", "internet-telephony", 0, "TFormPedDelivery"),
            plain("SpeedButton13", "Vendas", "Consulta\rPreços\r", "view-barcode"),
            confirmed("SpeedButton17", "Caixa", "Abrir/Fechar\rMovimento\rCaixa", "wallet-open",
                      perm::AbrirFecharCaixa),
            plain("SpeedButton18", "Caixa", "Despesas\rno\rCaixa", "view-expenses-categories"),
            confirmed("SpeedButton19", "Caixa", "Imprimir\rMovimento\rCaixa", "document-print", perm::ImprimirCaixa),
            confirmed("SpeedButton79", "Caixa", "Relatório\rTipo\rPagamento", "office-chart-ring",
                      perm::AbrirFecharCaixa, 0, "TFormFecDiaPag"),
            byOpener(confirmed("SpeedButton20", "Caixa", "Sangria\rReforço\rCaixa", "view-financial-transfer",
                               perm::SangriaReforco)),
            plain("SpeedButton21", "Caixa", "Reimprimir\rCupom\r", "document-print-direct"),
            plain("SpeedButton23", "Orçamento", "Fezer\rPedido\rOrçamento", "document-new", 0, "TFormOrcamento"),
            plain("SpeedButton24", "Orçamento", "Altera\rPedido\rOrçamento", "document-edit", 0, "TFormAltOrcamento"),
            plain("SpeedButton25", "Orçamento", "Faturar\rPedido\rprogramado", "go-jump-today", 0, ""),
            plain("SpeedButton26", "Orçamento", "Listagem\rde Pedidos\r", "view-list-text", 0, "TFormRomanio"),
            plain("SpeedButton31", "Cadastros", "Cadastro\rde\rProdutos", "ark", 0, "TFormProd"),
            plain("SpeedButton32", "Cadastros", "Cadastro\rde\rClientes", "system-users", 0, "TFormCliente"),
            confirmed("SpeedButton8", "Cadastros", "Contas\ra\rReceber", "view-income-categories",
                      perm::AbrirFecharCaixa, 0, "TFormCR"),
            plain("SpeedButton39", "Cadastros", "Visualizar\rdebito\rCliente", "view-bank-account", 0,
                  "TFormVerDebito"),
            byOpener(confirmed("SpeedButton22", "Cadastros", "Limite\rpara\rSangria", "security-medium",
                               perm::AbrirFecharCaixa)),
            plain("SpeedButton29", "Configurações", "Configura\r Balança\r", "measure"),
            plain("SpeedButton30", "Configurações", "Configura\r Etiq\r Balança", "view-form"),
            plain("SpeedButton37", "Configurações", "Mensagem\r do\r Cupom", "insert-text"),
            plain("SpeedButton38", "Configurações", "Configuração\r do\r Cupom", "preferences-devices-printer"),
            checked(plain("SpeedButton3", "Status", "Sair", "system-log-out"), FaturaCheck::Leave),
            plain("SpeedButton34", "Produto", "", "edit-find", Qt::Key_F12),
            checked(plain("SpeedButton59", "Produto", "(F10)\r%\r", "arrow-down-double", Qt::Key_F10),
                    FaturaCheck::PriceUnlocked),
            plain("SpeedButton2", "Logo", "", "insert-image"),
            // Buttons of the customer fields and hidden toggles that keys click.
            plain("SpeedButton28", "Cliente", "(F6)", "edit-find-user", Qt::Key_F6),
            plain("SpeedButton27", "Cliente", "(F7)", "im-user", Qt::Key_F7),
            plain("SpeedButton7", "Cliente", "(F8)", "wallet-closed", Qt::Key_F8),
            plain("BitBtn1", "", "", "accessories-calculator", Qt::Key_F4),
            plain("BitBtn3", "", "", "system-run", Qt::Key_F9),
        };
        // Keys of the page buttons that have no function key; unique on each
        // page, and never S, which leaves the screen from anywhere.
        const std::pair<const char*, char> mnemonics[] = {
            {"SpeedButton15", 'D'}, {"SpeedButton13", 'C'}, {"SpeedButton17", 'A'}, {"SpeedButton18", 'D'},
            {"SpeedButton19", 'I'}, {"SpeedButton79", 'T'}, {"SpeedButton20", 'G'}, {"SpeedButton21", 'R'},
            {"SpeedButton23", 'P'}, {"SpeedButton24", 'A'}, {"SpeedButton25", 'F'}, {"SpeedButton26", 'L'},
            {"SpeedButton31", 'P'}, {"SpeedButton32", 'C'}, {"SpeedButton8", 'R'},  {"SpeedButton39", 'V'},
            {"SpeedButton22", 'L'}, {"SpeedButton29", 'B'}, {"SpeedButton30", 'E'}, {"SpeedButton37", 'M'},
            {"SpeedButton38", 'C'},
        };
        // Spelled exactly as in the rows. "Vendas" is left out, so of its commands only
        // SpeedButton15, named in the loop, goes back to the code.
        const QStringList windowPages = {QStringLiteral("Caixa"), QStringLiteral("Orçamento"),
                                         QStringLiteral("Cadastros"), QStringLiteral("Configurações")};
        for (FaturaCommand& c : t) {
            // Rows not in the list keep a null mnemonic. The search does not stop at a match, so
            // if a button were listed twice the later letter would win.
            for (const auto& [button, letter] : mnemonics)
                if (c.button == QLatin1String(button))
                    c.mnemonic = QLatin1Char(letter);
            c.backToCode = windowPages.contains(c.page) || c.button == QLatin1String("SpeedButton15");
            // This runs after the builders, so it replaces the text that confirmed() gave the row.
            if (c.button == QLatin1String("SpeedButton16"))
                c.refusal = kSupervisorRefusal;
            else if (c.button == QLatin1String("SpeedButton31")) {
                // The row was built by plain(), which sets no rule. The refusal text alone would
                // block nothing, since the permission check never reads it.
                c.rule = AccessRule::needsBit(perm::CadastroProdutos);
                c.refusal = kRefusedPadded;
            } else if (c.button == QLatin1String("SpeedButton22")) {
                // Only the wording and the box change here; the rule from confirmed() stays.
                c.refusal = kRefusedPadded;
                c.plainBox = true;
            } else if (c.button == QLatin1String("SpeedButton3"))
                c.refusal = kRefused;
        }
        return t;
    }();
    return commands;
}

const FaturaCommand* faturaCommandByButton(const QString& button)
{
    // Taken by reference so that the address returned is that of the table's row and not of a copy
    // that ends with the loop. The match is exact and case-sensitive.
    for (const FaturaCommand& c : faturaCommands())
        if (c.button == button)
            return &c;
    return nullptr;
}

const FaturaCommand* faturaCommandByKey(int key)
{
    // Rows without a function key hold 0. Without this test, key 0 would match the first of them,
    // SpeedButton15, and open its window.
    if (key == 0)
        return nullptr;
    // The first row with the key wins, so a function key given to two rows would never reach the
    // second.
    for (const FaturaCommand& c : faturaCommands())
        if (c.key == key)
            return &c;
    return nullptr;
}

QStringList faturaPages()
{
    // "Teclado" has no command in the table, and the panel names such as "Status" or "Produto" are
    // not pages, so they are not listed.
    return {QStringLiteral("Vendas"),    QStringLiteral("Caixa"),         QStringLiteral("Orçamento"),
            QStringLiteral("Cadastros"), QStringLiteral("Configurações"), QStringLiteral("Teclado")};
}

bool faturaCommandAllowed(const FaturaCommand& command, int mask,
                          const std::function<bool(int bit, bool masterOnly)>& confirm)
{
    switch (command.check) {
    case FaturaCheck::HandOff:
    case FaturaCheck::PriceUnlocked:
        return true;
    case FaturaCheck::Leave:
        // Either bit is enough to leave without a prompt.
        if (hasPermission(mask, perm::SairVendasSemSenha) || hasPermission(mask, perm::FecharTelaVenda))
            return true;
        // An empty callback counts as a refusal; calling it would throw std::bad_function_call.
        // The bit is 0 because a master is asked for and not the holder of a permission.
        return confirm && confirm(0, true);
    case FaturaCheck::Rule:
        break;
    }
    switch (command.rule.kind) {
    case AccessRule::None:
        return true;
    case AccessRule::Bit:
        // Decided by the mask alone: an operator without the bit is refused and no supervisor is
        // asked.
        return hasPermission(mask, command.rule.bit);
    case AccessRule::ConfirmBit:
        // The mask is not consulted, so even an operator who holds the bit goes through confirm.
        // For SpeedButton17 the call is confirm(perm::AbrirFecharCaixa, false).
        return confirm && confirm(command.rule.bit, false);
    case AccessRule::ConfirmMaster:
        return confirm && confirm(0, true);
    // Named one by one instead of under a default, so that a compiler with switch warnings on can
    // point out a kind added later.
    case AccessRule::Master:
    case AccessRule::OpenRegister:
        break;
    }
    // The screen has no command of the other kinds; refuse rather than guess.
    return false;
}

} // namespace pos

/*
 * Holds the ribbon as constant tables and answers questions about them: which tabs exist, which
 * groups a tab has, which entries can be opened and in what order the buttons take the focus. Each
 * entry names its tab, group and optional drop-down as plain text, so the tables are joined by
 * exact string comparison and a changed spelling must be changed everywhere. An entry's target is
 * either a window name, looked up in the window registry, or an action starting with "@". Access
 * rules are only stored here with the entries; none of the functions evaluates them. The delivery
 * entries form a separate table that the tab queries do not read.
 */
#include "foundation/RibbonCommands.h"
#include "kit/WindowRegistry.h"
#include "store/Session.h"

namespace {

// Takes the rule by value and returns the changed copy, so it can wrap a factory call directly
// inside the table. Everything the factory set stays as it was except plainRefusal. In the table
// below one entry uses it, the one for TFormCR2: it keeps the same needsBit(perm::ContasReceber)
// as its neighbours and differs from them only by this text.
AccessRule plainRefused(AccessRule rule)
{
    // The spaces on both sides belong to the stored text. Code that compares or measures the
    // message must count them, and trimming it here would change what is handed on.
    rule.plainRefusal = QStringLiteral("         Acesso não autorizado          ");
    return rule;
}

// Tells which registered window an "@" action depends on, so that the action can be withheld when
// that window is absent. An empty result means that no window is known to be needed, and
// ribbonEntryAvailable() then lets the entry through. A new action that opens a window therefore
// needs a line here; otherwise its button counts as available even when the window is not
// registered. The comparison is exact and includes the "@" and the letter case.
QString windowNeededBy(const QString& action)
{
    // TFormFatura is also the direct target of the two "PDV Vendas" entries, under "Venda" and
    // "Cadastros". Registering or dropping that one window therefore switches three ribbon entries
    // together, this action being the third.
    if (action == QLatin1String("@faturarOrdem"))
        return QStringLiteral("TFormFatura");
    if (action == QLatin1String("@relFidelidade"))
        return QStringLiteral("TFormRelFidalidade");
    if (action == QLatin1String("@vendasExcluidas"))
        return QStringLiteral("TFormExcluidos");
    // Among the actions of the "Configuração" tab this is the one tied to a window. Its neighbours
    // "@imagemCentral", "@terminal", "@removerAcentos" and "@backup" fall through to the empty
    // result.
    if (action == QLatin1String("@aparencia"))
        return QStringLiteral("TFormConfCor");
    // Reached by actions such as "@sair" and "@sairDelivery", and by any string not listed above.
    // The caller cannot tell a deliberate omission from a misspelt action, since both come back
    // empty and both count as available.
    return {};
}

} // namespace

// Answers whether the entry has something to open, not whether the user may open it: the entry's
// AccessRule is not looked at. The result follows the window registry at the moment of the call
// and nothing is cached, so a window registered later changes the answer. It works on a single
// entry and does not care which table it came from, so delivery entries can be passed as well.
bool ribbonEntryAvailable(const RibbonEntry& entry)
{
    // Both kinds of target are reduced to one window name. "TFormBan" stays "TFormBan",
    // "@vendasExcluidas" becomes "TFormExcluidos", and "@backup" becomes an empty string. The "@"
    // test must come first, because an action name handed straight to the registry would be looked
    // up as if it were a window.
    const QString needed = entry.window.startsWith(u'@') ? windowNeededBy(entry.window) : entry.window;
    // The empty test comes before the lookup, so actions without a window never reach the
    // registry. For "@sair" the answer is true at once; for "@aparencia" it is true only if
    // "TFormConfCor" is registered. An entry whose window text is itself empty would also count as
    // available.
    return needed.isEmpty() || windowregistry::has(needed);
}

// Gives the captions of a tab's focusable buttons from first to last. A drop-down counts as one
// stop under its own title, however many entries it holds, and a plain entry counts under its
// caption if it is available. For "Relatórios", 21 entries share three drop-downs and eight stand
// alone, so the list has at most 11 stops. An unknown tab gives an empty list, and so does
// "Delivery", whose entries live in another table.
QStringList ribbonTabStops(const QString& tab)
{
    // Buttons take the focus in the order they were made, which is the order of the entries.
    QStringList stops;
    // Walks the whole table and not just one block of it, so a tab's entries need not be adjacent.
    // Their relative order still matters, because it becomes the order of the stops.
    for (const RibbonEntry& e : ribbonEntries()) {
        if (e.tab != tab)
            continue;
        // An entry inside a drop-down has no stop of its own; the button that opens the menu has
        // it. Such an entry is not tested for availability here, so the drop-down remains a stop
        // even when none of its windows is registered.
        if (!e.dropDown.isEmpty()) {
            // Only the first entry of a drop-down adds the title. "Fechamento do Caixa" brings in
            // "Relatórios de Caixa", and the six entries after it find the title already present.
            // The position of that first entry therefore decides where the drop-down stands among
            // the stops.
            if (!stops.contains(e.dropDown))
                stops << e.dropDown;
        } else if (ribbonEntryAvailable(e)) {
            // Captions are added without a duplicate check, unlike drop-down titles, so two
            // available entries with the same caption in one tab would give two stops. The text is
            // passed on exactly as stored, including double spaces and the "&" in the backup
            // entry's caption, and must be compared in that form.
            stops << e.caption;
        }
    }
    return stops;
}

// The nine tabs of the main ribbon, in a fixed order. The list is written by hand and not derived
// from the entries, so an entry with a new tab name does not appear here until the name is added.
// "Delivery" is absent because its entries are kept apart in deliveryRibbonEntries().
const QStringList& ribbonTabs()
{
    // Each text must equal the tab field of its entries character for character, accents, dots and
    // spaces included. With "C.Pagar" in place of "C. Pagar", for instance, ribbonGroups() and
    // ribbonTabStops() would find nothing for that tab.
    static const QStringList tabs = {
        QStringLiteral("Venda"),    QStringLiteral("Ord de Serviço"), QStringLiteral("Relatórios"),
        QStringLiteral("Funcionarios"), QStringLiteral("Cadastros"), QStringLiteral("Estoque"),
        QStringLiteral("C. Pagar"), QStringLiteral("C. Receber"),     QStringLiteral("Configuração"),
    };
    // The list is a function-local static, built on the first call and kept until the program
    // ends, so callers may hold on to the reference.
    return tabs;
}

// Collects a tab's group titles in the order in which they first occur. "Venda" has ten entries
// but gives three groups: "Vendas", "Gerencial" and "Sair". Availability is not considered, so a
// group is returned even if none of its entries can be opened, and a caller that wants to leave
// out empty groups must test the entries itself. An unknown tab gives an empty list.
QStringList ribbonGroups(const QString& tab)
{
    QStringList groups;
    // The contains() test merges entries of one group even when others stand between them. An
    // empty title is treated like any other: the exit entry of "Relatórios" has no group, so that
    // tab gives "Gerenciais", "Relatórios" and an empty string. Callers must be ready for a group
    // without a title.
    for (const RibbonEntry& e : ribbonEntries())
        if (e.tab == tab && !groups.contains(e.group))
            groups << e.group;
    return groups;
}

// The main ribbon's entries, and the source that ribbonGroups() and ribbonTabStops() read. Row
// order is meaningful: it sets the order of groups and of focus stops, so moving a row moves its
// button. The table is built on the first call, which means the AccessRule factories run then and
// not during static initialisation. No column is a unique key, since captions and windows both
// repeat. To find one particular entry, compare the tab and the caption together.
const QList<RibbonEntry>& ribbonEntries()
{
    // The columns are positional: tab, group, drop-down, caption, window or "@" action, access
    // rule, icon name. Five of them are strings in a row, so swapping two still compiles and goes
    // unnoticed until the ribbon is used. An empty drop-down makes a plain button; only the
    // "Gerenciais" group of "Relatórios" fills that column. Some windows are reached from two
    // rows, such as TFormFecha, TFormMovEstKit and TFormProdCliente. The rule belongs to the row
    // and not to the window, so a changed permission must be made in both.
    static const QList<RibbonEntry> entries = {
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("PDV Vendas"), QStringLiteral("TFormFatura"), AccessRule::none(), QStringLiteral("help-donate")},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Abrir Mov Caixa"), QStringLiteral("TFormAbrFec"), AccessRule::confirmBit(perm::AbrirFecharCaixa), QStringLiteral("wallet-open")},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Imp Mov Caixa"), QStringLiteral("TFormFecha"), AccessRule::confirmBit(perm::ImprimirCaixa), QStringLiteral("document-print")},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Controle de Despesas"), QStringLiteral("TFormDesp"), AccessRule::openRegister(), QStringLiteral("view-expenses-categories")},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Controle Bancario"), QStringLiteral("TFormBan"), AccessRule::none(), QStringLiteral("view-bank")},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Controle de Cheques"), QStringLiteral("TFormContChe"), AccessRule::none(), QStringLiteral("view-bank-account-savings")},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Cancelar Vendas"), QStringLiteral("TFormCancel"), AccessRule::confirmMaster(), QStringLiteral("dialog-cancel")},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Excluir Mov Caixa"), QStringLiteral("TFormExcMovCai"), AccessRule::confirmBit(perm::AbrirFecharCaixa), QStringLiteral("list-remove")},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Alterar Lançamento"), QStringLiteral("TFormAltLan"), AccessRule::confirmBit(perm::AbrirFecharCaixa), QStringLiteral("document-properties")},
        {QStringLiteral("Venda"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Ordem de Serviço"), QStringLiteral("TFormOrdServ"), AccessRule::none(), QStringLiteral("korg-todo")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Listagem Serviços"), QStringLiteral("TFormRelServ"), AccessRule::none(), QStringLiteral("view-pim-tasks")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Cadastro de Serviços"), QStringLiteral("TFormCadServ"), AccessRule::none(), QStringLiteral("preferences-other")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Imprimir Serviço"), QStringLiteral("TFormImpServ"), AccessRule::none(), QStringLiteral("document-print-frame")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Configurar Ord de Serviço"), QStringLiteral("TFormCfgOrdem"), AccessRule::none(), QStringLiteral("configure")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Mensagem da Ord Serviço"), QStringLiteral("TFormMensGar"), AccessRule::none(), QStringLiteral("view-conversation-balloon")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Faturar Ordem Serviço"), QStringLiteral("@faturarOrdem"), AccessRule::none(), QStringLiteral("taxes-finances")},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Fechamento do Caixa"), QStringLiteral("TFormFecha"), AccessRule::confirmBit(perm::ImprimirCaixa), QStringLiteral("document-print")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Faturamento por período"), QStringLiteral("TFormFecMes"), AccessRule::master(), QStringLiteral("office-chart-line")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Relatório mercadorias devolvidas"), QStringLiteral("TFormRelMDev"), AccessRule::none(), QStringLiteral("document-revert")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Relatório de despesas"), QStringLiteral("TFormRelDesp"), AccessRule::none(), QStringLiteral("view-financial-categories")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Produtos vendidos no caixa"), QStringLiteral("TFormProVen"), AccessRule::none(), QStringLiteral("kspread")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Venda do dia"), QStringLiteral("TFormVenDia"), AccessRule::master(), QStringLiteral("view-calendar-day")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Tabela de venda"), QStringLiteral("TFormVenda"), AccessRule::none(), QStringLiteral("view-form-table")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Apura Resultados"), QStringLiteral("TFormApura"), AccessRule::master(), QStringLiteral("view-statistics")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Comissão vendedor"), QStringLiteral("TFormComissao"), AccessRule::master(), QStringLiteral("view-loan-asset")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Rel produtos por data validade"), QStringLiteral("TFormDatValid"), AccessRule::none(), QStringLiteral("view-calendar-upcoming-events")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Listagem de sangrias/reforços"), QStringLiteral("TFormListSang"), AccessRule::none(), QStringLiteral("view-bank-account-checking")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Listagem abertura dos caixas"), QStringLiteral("TFormListAber"), AccessRule::none(), QStringLiteral("view-calendar-list")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Atendimento vendedor p/caixa"), QStringLiteral("TFormAten"), AccessRule::none(), QStringLiteral("resource-group")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Produtos por clientes"), QStringLiteral("TFormProdCliente"), AccessRule::none(), QStringLiteral("view-pim-contacts")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Curva ABC"), QStringLiteral("TFormRelSaiABC"), AccessRule::none(), QStringLiteral("office-chart-area")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Simples  (5x1) A4"), QStringLiteral("TFormEtiqueta"), AccessRule::none(), QStringLiteral("text-field")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Cod Barra 5 x 1 A4"), QStringLiteral("TFormEtiqueta5"), AccessRule::none(), QStringLiteral("view-barcode-add")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Cod Barra  1 x 1"), QStringLiteral("TFormEtiqueta2"), AccessRule::none(), QStringLiteral("printer-laser")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiquetas p/Gôndolas"), QStringLiteral("TFormEtiqueta6"), AccessRule::none(), QStringLiteral("flag-green")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta 2x (destaca)"), QStringLiteral("TFormEtiqueta7"), AccessRule::none(), QStringLiteral("edit-cut")},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Mais Personalizada"), QStringLiteral("TFormEtiqueta8"), AccessRule::none(), QStringLiteral("draw-text")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de Clientes"), QStringLiteral("TFormRelCli"), AccessRule::none(), QStringLiteral("office-address-book")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de Fornecedores"), QStringLiteral("TFormRelFor"), AccessRule::none(), QStringLiteral("preferences-contact-list")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de produtospor clientes"), QStringLiteral("TFormProdCliente"), AccessRule::none(), QStringLiteral("view-pim-contacts")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Relatório Fidelidade"), QStringLiteral("@relFidelidade"), AccessRule::none(), QStringLiteral("games-highscores")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de vendas excluidas"), QStringLiteral("@vendasExcluidas"), AccessRule::none(), QStringLiteral("user-trash-full")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Exportar Excel/CSV"), QStringLiteral("TFormExpExcel"), AccessRule::none(), QStringLiteral("document-export-table")},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Relatorio de Frete"), QStringLiteral("TFormFrete"), AccessRule::none(), QStringLiteral("milestone")},
        {QStringLiteral("Relatórios"), QString(), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Cadastro de funcionarios"), QStringLiteral("TFormVendedor"), AccessRule::none(), QStringLiteral("user-properties")},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Controle de vales"), QStringLiteral("TFormDebCreFunc"), AccessRule::confirmBit(perm::CadastroProdutos), QStringLiteral("view-loan")},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Ficha de movimento"), QStringLiteral("TFormValeFic"), AccessRule::none(), QStringLiteral("view-pim-journal")},
        {QStringLiteral("Funcionarios"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("PDV Vendas"), QStringLiteral("TFormFatura"), AccessRule::none(), QStringLiteral("help-donate")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro da empresa"), QStringLiteral("TFormEmpresa"), AccessRule::none(), QStringLiteral("go-home")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro produtos"), QStringLiteral("TFormProd"), AccessRule::needsBit(perm::CadastroProdutos), QStringLiteral("ark")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro Clientes"), QStringLiteral("TFormCliente"), AccessRule::none(), QStringLiteral("system-users")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro Fornecedor"), QStringLiteral("TFormForne"), AccessRule::none(), QStringLiteral("meeting-organizer")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Grupo  Categorias"), QStringLiteral("TFormTipos"), AccessRule::none(), QStringLiteral("view-categories")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Produtos em Promoção"), QStringLiteral("TFormPromocao"), AccessRule::none(), QStringLiteral("emblem-new")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Centro de custos despesas"), QStringLiteral("TFormCentroCusto"), AccessRule::none(), QStringLiteral("view-time-schedule-calculus")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Forma de Pagamento"), QStringLiteral("TFormFPaga"), AccessRule::none(), QStringLiteral("view-financial-payment-mode")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Manutenção de senhas"), QStringLiteral("TFormManSen"), AccessRule::confirmMaster(), QStringLiteral("dialog-password")},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Titulo da tabela de venda"), QStringLiteral("TFormTitTab"), AccessRule::none(), QStringLiteral("edit-rename")},
        {QStringLiteral("Cadastros"), QStringLiteral("Kits"), QString(), QStringLiteral("Kits Composição"), QStringLiteral("TFormKit"), AccessRule::none(), QStringLiteral("code-block")},
        {QStringLiteral("Cadastros"), QStringLiteral("Kits"), QString(), QStringLiteral("Baixar estoque c/composição"), QStringLiteral("TFormMovEstKit"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("svn-update")},
        {QStringLiteral("Cadastros"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Imprimir Estoque"), QStringLiteral("TFormImpRap"), AccessRule::none(), QStringLiteral("document-print-preview")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Balancete Mensal"), QStringLiteral("TFormBalMen"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("view-calendar-month")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Balancete fornecedor"), QStringLiteral("TFormEstFor"), AccessRule::none(), QStringLiteral("view-group")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Listagem dos Produtos"), QStringLiteral("TFormListGeral"), AccessRule::none(), QStringLiteral("view-list-details")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Mov Estoque (Ent/Sai)"), QStringLiteral("TFormMovEst"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("system-switch-user")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Ficha de Movimento"), QStringLiteral("TFormFicMov"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("view-history")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Rel Estoque Minimo"), QStringLiteral("TFormEstMin"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("dialog-warning")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Invetário do Estoque"), QStringLiteral("TFormContar"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("view-task")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relo de saida Grupo/Familia"), QStringLiteral("TFormBalCen"), AccessRule::none(), QStringLiteral("office-chart-pie")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relatorio de Entrada"), QStringLiteral("TFormEntrada"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("mail-receive")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relatorio de Saida"), QStringLiteral("TFormRelSai"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("mail-folder-outbox")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Baixar Kits no Estoque"), QStringLiteral("TFormMovEstKit"), AccessRule::needsBit(perm::MovimentarEstoque), QStringLiteral("svn-update")},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Controle de Compras"), QStringLiteral("TFormCompras"), AccessRule::none(), QStringLiteral("folder-tar")},
        {QStringLiteral("Estoque"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Cadastro Titulos"), QStringLiteral("TFormCadDupX"), AccessRule::needsBit(perm::ContasPagar), QStringLiteral("view-certificate-add")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Pesquisa  campo OBS"), QStringLiteral("TFormLocObsPag"), AccessRule::none(), QStringLiteral("system-search")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos Baixados"), QStringLiteral("TFormRelBaixaX"), AccessRule::needsBit(perm::ContasPagar), QStringLiteral("task-complete")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos Emitidos"), QStringLiteral("TFormRelEmiX"), AccessRule::needsBit(perm::ContasPagar), QStringLiteral("view-certificate")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos por Periodo"), QStringLiteral("TFormRelPeriodoX"), AccessRule::needsBit(perm::ContasPagar), QStringLiteral("view-calendar-week")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos p/fornecedor"), QStringLiteral("TFormRelPorCliX"), AccessRule::needsBit(perm::ContasPagar), QStringLiteral("view-process-users")},
        {QStringLiteral("C. Pagar"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Controle C. Receber"), QStringLiteral("TFormCadDup"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("view-financial-list")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Baixar varios titulos"), QStringLiteral("TFormCR"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("view-income-categories")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup baixadas"), QStringLiteral("TFormRelBaixa"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("task-accepted")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup emitidas"), QStringLiteral("TFormRelEmi"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("mail-signed")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup por clientes"), QStringLiteral("TFormRelPorCli"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("user-identity")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Dup clientes com produtos"), QStringLiteral("TFormListDupCliProd"), AccessRule::none(), QStringLiteral("view-pim-summary")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Baixar varios titulos c/Juros"), QStringLiteral("TFormCR2"), plainRefused(AccessRule::needsBit(perm::ContasReceber)), QStringLiteral("view-investment")},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup por periodo"), QStringLiteral("TFormRelPeriodo"), AccessRule::needsBit(perm::ContasReceber), QStringLiteral("view-calendar-timeline")},
        {QStringLiteral("C. Receber"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Aparência do sistema"), QStringLiteral("@aparencia"), AccessRule::none(), QStringLiteral("preferences-desktop-color")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Configura Rede (IP Servidor)"), QStringLiteral("TFormSetupRede"), AccessRule::confirmMaster(), QStringLiteral("network-server")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Altera Imagem Central do Sistema"), QStringLiteral("@imagemCentral"), AccessRule::none(), QStringLiteral("preferences-desktop-wallpaper")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Configura terminal de Rede"), QStringLiteral("@terminal"), AccessRule::none(), QStringLiteral("computer")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Atualiza Preços (Custo/Vendas)"), QStringLiteral("TFormAtuPreco"), AccessRule::none(), QStringLiteral("view-currency-list")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Pontos Fidelidade"), QStringLiteral("TFormFidelidade"), AccessRule::confirmMaster(), QStringLiteral("rating")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Inicializar Arquivos"), QStringLiteral("TFormLimpa"), AccessRule::confirmMaster(), QStringLiteral("trash-empty")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Carga Balança"), QStringLiteral("TFormCargaBal"), AccessRule::none(), QStringLiteral("svn-commit")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Remover Acentos"), QStringLiteral("@removerAcentos"), AccessRule::none(), QStringLiteral("character-set")},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("&I-Copia de Segurança (Backup/Restore)"), QStringLiteral("@backup"), AccessRule::none(), QStringLiteral("document-save-all")},
        {QStringLiteral("Configuração"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none(), QStringLiteral("application-exit")}
    };
    // Returned by const reference, so loops over the table neither copy the entries nor detach the
    // list, and a pointer to an entry stays valid while the program runs.
    return entries;
}

// Pairs each drop-down title with the icon name of its button. Entries refer to a drop-down by
// title alone, so this is where the button's own icon is found. ribbonTabStops() takes the titles
// from the entries and does not consult this list, so a title missing here would still be reported
// as a stop.
const QList<RibbonDropDown>& ribbonDropDowns()
{
    // The titles repeat the drop-down column of the entries and must match it exactly. They stand
    // in the order in which the entries first mention them, which is also their order among the
    // focus stops.
    static const QList<RibbonDropDown> dropDowns = {
        {QStringLiteral("Relatórios de Caixa"), QStringLiteral("view-documents-finances")},
        {QStringLiteral("Relatórios Gerenciais"), QStringLiteral("office-chart-bar")},
        {QStringLiteral("Etiquetas C. Barra"), QStringLiteral("mail-tagged")},
    };
    return dropDowns;
}

// The entries of the "Delivery" tab, with the same columns as the main table. They are kept out of
// ribbonEntries(), so ribbonTabs(), ribbonGroups() and ribbonTabStops() know nothing of them, and
// a caller that shows this tab has to walk the list itself. ribbonEntryAvailable() can still be
// asked about each row.
const QList<RibbonEntry>& deliveryRibbonEntries()
{
    // The first four rows depend on their window being registered. The last, "@sairDelivery", is
    // an action of its own, distinct from the "@sair" of the main tabs; it needs no window and so
    // is available even when the other four are not. All five rows have an empty drop-down and
    // AccessRule::none().
    static const QList<RibbonEntry> entries = {
        {QStringLiteral("Delivery"), QStringLiteral("Delivery"), QString(), QStringLiteral("Cadastro de Entregador"), QStringLiteral("TFormEntregador"), AccessRule::none(), QStringLiteral("view-media-artist")},
        {QStringLiteral("Delivery"), QStringLiteral("Delivery"), QString(), QStringLiteral("Cadastro Taxas Entregas"), QStringLiteral("TFormTaxaEnt"), AccessRule::none(), QStringLiteral("mail-forward")},
        {QStringLiteral("Delivery"), QStringLiteral("Delivery"), QString(), QStringLiteral("Comissão Entregadores"), QStringLiteral("TFormEntCom"), AccessRule::none(), QStringLiteral("office-chart-bar-stacked")},
        {QStringLiteral("Delivery"), QStringLiteral("Delivery"), QString(), QStringLiteral("Relação Venda Delivery"), QStringLiteral("TFormVenDiaDely"), AccessRule::none(), QStringLiteral("view-pim-notes")},
        {QStringLiteral("Delivery"), QStringLiteral("Delivery"), QString(), QStringLiteral("Sair do Delivery"), QStringLiteral("@sairDelivery"), AccessRule::none(), QStringLiteral("go-previous-view")},
    };
    return entries;
}

#include "foundation/RibbonCommands.h"

namespace {

AccessRule plainRefused(AccessRule rule)
{
    rule.plainRefusal = QStringLiteral("         Acesso não autorizado          ");
    return rule;
}

} // namespace

const QStringList& ribbonTabs()
{
    static const QStringList tabs = {
        QStringLiteral("Venda"),    QStringLiteral("Ord de Serviço"), QStringLiteral("Relatórios"),
        QStringLiteral("Funcionarios"), QStringLiteral("Cadastros"), QStringLiteral("Estoque"),
        QStringLiteral("C. Pagar"), QStringLiteral("C. Receber"),     QStringLiteral("Configuração"),
    };
    return tabs;
}

QStringList ribbonGroups(const QString& tab)
{
    QStringList groups;
    // The payables tab opens with two empty groups.
    if (tab == QLatin1String("C. Pagar"))
        groups << QStringLiteral("Grupo1") << QStringLiteral("Grupo2");
    for (const RibbonEntry& e : ribbonEntries())
        if (e.tab == tab && !groups.contains(e.group))
            groups << e.group;
    return groups;
}

const QList<RibbonEntry>& ribbonEntries()
{
    static const QList<RibbonEntry> entries = {
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("PDV Vendas"), QStringLiteral("TFormFatura"), AccessRule::none()},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Abrir Mov Caixa"), QStringLiteral("TFormAbrFec"), AccessRule::confirmBit(1)},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Imp Mov Caixa"), QStringLiteral("TFormFecha"), AccessRule::confirmBit(2)},
        {QStringLiteral("Venda"), QStringLiteral("Vendas"), QString(), QStringLiteral("Controle de Despesas"), QStringLiteral("TFormDesp"), AccessRule::openRegister()},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Controle Bancario"), QStringLiteral("TFormBan"), AccessRule::none()},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Cancelar Vendas"), QStringLiteral("TFormCancel"), AccessRule::confirmMaster()},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Excluir Mov Caixa"), QStringLiteral("TFormExcMovCai"), AccessRule::confirmBit(1)},
        {QStringLiteral("Venda"), QStringLiteral("Gerencial"), QString(), QStringLiteral("Alterar Lançamento"), QStringLiteral("TFormAltLan"), AccessRule::confirmBit(1)},
        {QStringLiteral("Venda"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Ordem de Serviço"), QStringLiteral("TFormOrdServ"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Listagem Serviços"), QStringLiteral("TFormRelServ"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Cadastro de Serviços"), QStringLiteral("TFormCadServ"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Imprimir Serviço"), QStringLiteral("TFormImpServ"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Configurar Ord de Serviço"), QStringLiteral("TFormCfgOrdem"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Mensagem da Ord Serviço"), QStringLiteral("TFormMensGar"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Ordem de Serviços"), QString(), QStringLiteral("Faturar Ordem Serviço"), QStringLiteral("@faturarOrdem"), AccessRule::none()},
        {QStringLiteral("Ord de Serviço"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Fechamento do Caixa"), QStringLiteral("TFormFecha"), AccessRule::confirmBit(2)},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Faturamento por período"), QStringLiteral("TFormFecMes"), AccessRule::master()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Relatório mercadorias devolvidas"), QStringLiteral("TFormRelMDev"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Relatório de despesas"), QStringLiteral("TFormRelDesp"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Produtos vendidos no caixa"), QStringLiteral("TFormProVen"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Venda do dia"), QStringLiteral("TFormVenDia"), AccessRule::master()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios de Caixa"), QStringLiteral("Tabela de venda"), QStringLiteral("TFormVenda"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Apura Resultados"), QStringLiteral("TFormApura"), AccessRule::master()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Comissão vendedor"), QStringLiteral("TFormComissao"), AccessRule::master()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Rel produtos por data validade"), QStringLiteral("TFormDatValid"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Listagem de sangrias/reforços"), QStringLiteral("TFormListSang"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Listagem abertura dos caixas"), QStringLiteral("TFormListAber"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Atendimento vendedor p/caixa"), QStringLiteral("TFormAten"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Produtos por clientes"), QStringLiteral("TFormProdCliente"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Relatórios Gerenciais"), QStringLiteral("Curva ABC"), QStringLiteral("TFormRelSaiABC"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Simples  (5x1) A4"), QStringLiteral("TFormEtiqueta"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Cod Barra 5 x 1 A4"), QStringLiteral("TFormEtiqueta5"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta Cod Barra  1 x 1"), QStringLiteral("TFormEtiqueta2"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiquetas p/Gôndolas"), QStringLiteral("TFormEtiqueta6"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Etiqueta 2x (destaca)"), QStringLiteral("TFormEtiqueta7"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Gerenciais"), QStringLiteral("Etiquetas C. Barra"), QStringLiteral("Mais Personalizada"), QStringLiteral("TFormEtiqueta8"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de Clientes"), QStringLiteral("TFormRelCli"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de Fornecedores"), QStringLiteral("TFormRelFor"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de produtospor clientes"), QStringLiteral("TFormProdCliente"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Relatório Fidelidade"), QStringLiteral("@relFidelidade"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Listagem de vendas excluidas"), QStringLiteral("@vendasExcluidas"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Exportar Excel/CSV"), QStringLiteral("TFormExpExcel"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QStringLiteral("Relatórios"), QString(), QStringLiteral("Relatorio de Frete"), QStringLiteral("TFormFrete"), AccessRule::none()},
        {QStringLiteral("Relatórios"), QString(), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Cadastro de funcionarios"), QStringLiteral("TFormVendedor"), AccessRule::none()},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Controle de vales"), QStringLiteral("TFormDebCreFunc"), AccessRule::confirmBit(8)},
        {QStringLiteral("Funcionarios"), QStringLiteral("Controle Funcionarios"), QString(), QStringLiteral("Ficha de movimento"), QStringLiteral("TFormValeFic"), AccessRule::none()},
        {QStringLiteral("Funcionarios"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("PDV Vendas"), QStringLiteral("TFormFatura"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro da empresa"), QStringLiteral("TFormEmpresa"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro produtos"), QStringLiteral("TFormProd"), AccessRule::needsBit(8)},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro Clientes"), QStringLiteral("TFormCliente"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Cadastro Fornecedor"), QStringLiteral("TFormForne"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Grupo  Categorias"), QStringLiteral("TFormTipos"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Produtos em Promoção"), QStringLiteral("TFormPromocao"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Centro de custos despesas"), QStringLiteral("TFormCentroCusto"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Forma de Pagamento"), QStringLiteral("TFormFPaga"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Manutenção de senhas"), QStringLiteral("TFormManSen"), AccessRule::confirmMaster()},
        {QStringLiteral("Cadastros"), QStringLiteral("Cadastros"), QString(), QStringLiteral("Titulo da tabela de venda"), QStringLiteral("TFormTitTab"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Kits"), QString(), QStringLiteral("Kits Composição"), QStringLiteral("TFormKit"), AccessRule::none()},
        {QStringLiteral("Cadastros"), QStringLiteral("Kits"), QString(), QStringLiteral("Baixar estoque c/composição"), QStringLiteral("TFormMovEstKit"), AccessRule::needsBit(64)},
        {QStringLiteral("Cadastros"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Imprimir Estoque"), QStringLiteral("TFormImpRap"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Balancete Mensal"), QStringLiteral("TFormBalMen"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Balancete fornecedor"), QStringLiteral("TFormEstFor"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Listagem dos Produtos"), QStringLiteral("TFormListGeral"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Mov Estoque (Ent/Sai)"), QStringLiteral("TFormMovEst"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Ficha de Movimento"), QStringLiteral("TFormFicMov"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Rel Estoque Minimo"), QStringLiteral("TFormEstMin"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Invetário do Estoque"), QStringLiteral("TFormContar"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relo de saida Grupo/Familia"), QStringLiteral("TFormBalCen"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relatorio de Entrada"), QStringLiteral("TFormEntrada"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Relatorio de Saida"), QStringLiteral("TFormRelSai"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Baixar Kits no Estoque"), QStringLiteral("TFormMovEstKit"), AccessRule::needsBit(64)},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), QString(), QStringLiteral("Controle de Compras"), QStringLiteral("TFormCompras"), AccessRule::none()},
        {QStringLiteral("Estoque"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Cadastro Titulos"), QStringLiteral("TFormCadDupX"), AccessRule::needsBit(32)},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Pesquisa  campo OBS"), QStringLiteral("TFormLocObsPag"), AccessRule::none()},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos Baixados"), QStringLiteral("TFormRelBaixaX"), AccessRule::needsBit(32)},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos Emitidos"), QStringLiteral("TFormRelEmiX"), AccessRule::needsBit(32)},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos por Periodo"), QStringLiteral("TFormRelPeriodoX"), AccessRule::needsBit(32)},
        {QStringLiteral("C. Pagar"), QStringLiteral("Contas a Pagar"), QString(), QStringLiteral("Titulos p/fornecedor"), QStringLiteral("TFormRelPorCliX"), AccessRule::needsBit(32)},
        {QStringLiteral("C. Pagar"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Baixar varios titulos"), QStringLiteral("TFormCR"), AccessRule::needsBit(16)},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup baixadas"), QStringLiteral("TFormRelBaixa"), AccessRule::needsBit(16)},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup emitidas"), QStringLiteral("TFormRelEmi"), AccessRule::needsBit(16)},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Listagem de Dup por clientes"), QStringLiteral("TFormRelPorCli"), AccessRule::needsBit(16)},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Dup clientes com produtos"), QStringLiteral("TFormListDupCliProd"), AccessRule::none()},
        {QStringLiteral("C. Receber"), QStringLiteral("Contas a Receber"), QString(), QStringLiteral("Baixar varios titulos c/Juros"), QStringLiteral("TFormCR2"), plainRefused(AccessRule::needsBit(16))},
        {QStringLiteral("C. Receber"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair Sistema"), QStringLiteral("@sair"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Aparência do sistema"), QStringLiteral("@aparencia"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Configura Rede (IP Servidor)"), QStringLiteral("TFormSetupRede"), AccessRule::confirmMaster()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Altera Imagem Central do Sistema"), QStringLiteral("@imagemCentral"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Configura terminal de Rede"), QStringLiteral("@terminal"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Atualiza Preços (Custo/Vendas)"), QStringLiteral("TFormAtuPreco"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Pontos Fidelidade"), QStringLiteral("TFormFidelidade"), AccessRule::confirmMaster()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Inicializar Arquivos"), QStringLiteral("TFormLimpa"), AccessRule::confirmMaster()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Carga Balança"), QStringLiteral("TFormCargaBal"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("Remover Acentos"), QStringLiteral("@removerAcentos"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Configurações"), QString(), QStringLiteral("&I-Copia de Segurança (Backup/Restore)"), QStringLiteral("@backup"), AccessRule::none()},
        {QStringLiteral("Configuração"), QStringLiteral("Sair"), QString(), QStringLiteral("Sair do Sistema"), QStringLiteral("@sair"), AccessRule::none()}
    };
    return entries;
}

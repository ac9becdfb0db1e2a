/*
 * Builds the tables of screens, menu nodes and picture buttons on first use and hands them out by
 * reference. Rows are written with small builders that return a ScreenRow by value, so a base such
 * as modal() can be wrapped by others that change one field. Menu nodes and buttons hold only a
 * screen number, which findRow() turns into its row, so a number changed in the rows must be
 * changed in the tree and the buttons too. Edition bundles the three accessors as function
 * pointers.
 */
#include "backoffice/shell/ui/ScreenTable.h"

#include "backoffice/shell/ui/TAboutMarlune.h"

#include <QHash>

namespace menu {

// Fields not set here keep the struct's defaults: a plain modal row has openingMode -1 (not
// written), stock kind 0, the Standard second box and no company requirement. An empty key means
// the row opens without a right check.
ScreenRow modal(int n, const QString& entry, const QString& key, const QString& cls)
{
    ScreenRow r;
    r.number = n;
    r.entry = entry;
    r.rightKey = key;
    r.action = Action::Modal;
    r.className = cls;
    return r;
}

// Reuses modal() and then overwrites the action; the assignment has to follow the call, which sets
// Action::Modal.
ScreenRow appModal(int n, const QString& entry, const QString& key, const QString& cls)
{
    ScreenRow r = modal(n, entry, key, cls);
    r.action = Action::AppModal;
    return r;
}

ScreenRow single(int n, const QString& entry, const QString& key, const QString& cls)
{
    ScreenRow r = modal(n, entry, key, cls);
    r.action = Action::SingleList;
    return r;
}

// Fills program and missingText while className stays empty, so code that looks up a screen by
// class must test the action first. The file is given as a bare name, such as "cobrix", without
// folder or extension.
ScreenRow program(int n, const QString& entry, const QString& key, const QString& file, const QString& missing)
{
    ScreenRow r;
    r.number = n;
    r.entry = entry;
    r.rightKey = key;
    r.action = Action::Program;
    r.program = file;
    r.missingText = missing;
    return r;
}

// Takes the row by value and returns the changed copy, so wrappers nest: titled(mode(modal(80,
// ...), 2), "RANKING DEPARTAMENTOS") gives row 80 with openingMode 2 and that title. Mode 0 is a
// real value that gets written, unlike the default -1.
ScreenRow mode(ScreenRow r, int openingMode)
{
    r.openingMode = openingMode;
    return r;
}

// Tells apart rows that share one report class: 1203, 1204 and 1206 open TfrmdlgRelEstoque with
// kinds 1, 2 and 3.
ScreenRow kind(ScreenRow r, int stockKind)
{
    r.stockReportKind = stockKind;
    return r;
}

// Needed where one class serves several entries: rows 80, 81, 82, 84 and 1104 all open
// TfrmRankProdutos and differ in title and mode.
ScreenRow titled(ScreenRow r, const QString& title)
{
    r.title = title;
    return r;
}

// Changes only what is shown after a refusal; rightKey is untouched, so the right is still
// checked.
ScreenRow box(ScreenRow r, SecondBox b)
{
    r.secondBox = b;
    return r;
}

namespace {

// Row order does not matter for lookup, since findRow() indexes by number, but numbers must stay
// unique. QString reads the literals as UTF-8, so the accented captions rely on this source being
// saved in that encoding.
QList<ScreenRow> buildRows()
{
    using S = QString;
    QList<ScreenRow> rows;
    rows << box(modal(10, S("Conciliação de Caixa > Dinheiro"), S("WJXFaturarVendasAcessar"), S("TfrmConciliarDinheiro")), SecondBox::None)
         << modal(11, S("Pedidos de Compra"), S("WJXListaPedidoAcessar"), S("TfrmListaPedidosCompra"))
         << modal(15, S("Preço de Aquisição"), QString(), S("TFrmInfPrecoCompra"))
         << modal(16, S("Reajuste de Preços"), QString(), S("TFrmReajustaPrecos"))
         << modal(37, S("Requisições"), QString(), S("TfrmListaRequisicao"))
         << modal(47, S("Manifestos de Carga"), S("WJXListaManifestoAcessar"), S("TfrmListaManifestoCarga"))
         << modal(40, S("Comissão Vendedor"), S("WJXFaturamentoRelatorioComissao"), S("TfrmDlgComissao"))
         << modal(41, S("Comissão Executor"), S("WJXFaturamentoRelatorioComissao"), S("TfrmDlgComissaoExecutor"))
         << modal(43, S("Lista de Clientes"), S("WJXClienteImprimir"), S("TfrmdlgRelacaoClientes"))
         << modal(44, S("Lista de Fornecedores"), S("WJXFornecedorImprimir"), S("TfrmdlgRelacaoForncedor"))
         << modal(45, S("Usuários"), S("WJXSistemaUsuario"), S("TfrmSenhasLista"))
         << program(46, S("Movimentação de Dados"), S("WJXSistemaDados"), S("transdal"),
                    S("Módulo de Movimentação de Dados não Localizado."))
         << mode(modal(49, S("Clientes"), S("WJXClienteAcessar"), S("OpenCustomerForm")), 2)
         << modal(48, S("Conciliação de Caixa > Faturamento de Convênios"), S("WJXFechaConvenioAcessar"), S("TfrmFaturaConvenio"))
         << modal(53, S("Conciliação de Caixa > Vendas em Dinheiro"), S("WJXFaturarVendasAcessar"), S("TfrmFechaDinheiro"))
         << single(55, S("Pedidos de Venda"), S("WjxListaSaidaAcessar"), S("TfrmListaNotasdeVenda"))
         << modal(56, S("Conciliação de Caixa > Convênios"), S("WJXFaturarVendasAcessar"), S("TfrmFechaConv"))
         << modal(57, S("Cargos"), S("WJXCargoAcessar"), S("TfrmcCargo"))
         << modal(58, S("Funcionários"), S("WJXFuncionarioAcessar"), S("Tfrmcadfuncionarios"))
         << modal(59, S("Contas a Pagar"), S("WJXListaPagarAcessar"), S("TfrmListaContasPagar"));
    {
        // The class name is empty because the class comes from choices. Left as Action::Modal, the
        // row would name no class to open.
        ScreenRow r = modal(60, S("Contas a Receber"), S("WJXListaReceberAcessar"), QString());
        r.action = Action::ByParameter;
        // WJXClienteTipoCadastro 2 (school): the school list, else the common one
        r.choices = {S("TfrmListaContasReceber"), S("TfrmListaContasReceberEscola")};
        // Here the position in choices is not the parameter's value: 2 selects the school list at
        // position 1, any other value the common list at position 0. In row 1101 value and
        // position are the same.
        rows << r;
    }
    rows << modal(61, S("Bancos"), S("WJXBancoAcessar"), S("TfrmBancos"))
         << modal(62, S("Históricos de Lançamento"), S("WJXListaHistoricoAcessar"), S("TfrmListaMovHistorico"))
         << modal(63, S("Plano de Contas"), S("WJXListaPlanoContaAcessar"), S("TfrmListaPlanoContas"))
         << modal(64, S("Controle de Entregas"), S("WJXFaturamentoRelatorioEntregas"), S("TfrmdlgComissaoEntregas"))
         << modal(65, S("Conciliação de Caixa > Cartões"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCartao"))
         << modal(66, S("DRE"), S("WJXListaCaixaAcessar"), S("TfrmDRE"))
         << modal(68, S("Resumo de Caixa Anual"), S("GeralResumoCaixa"), S("TfrmResumoCaixaAnual"))
         << modal(69, S("Resumo de Caixa por Loja"), S("GeralResumoCaixa"), S("TfrmResumoCaixaLojas"))
         << modal(70, S("Mov. de Caixa"), S("GeralResumoCaixa"), S("TfrmResumoCaixa"))
         << modal(71, S("Rank Vendedores"), S("GeralRankVendedores"), S("TfrmRankVendedores"));
    {
        // Written field by field because no builder sets Action::Logoff. program names the
        // executable to start afresh, and className stays empty.
        ScreenRow r;
        r.number = 72;
        r.entry = S("Trocar de Usuários");
        r.rightKey = S("WJXSistemaLogoff");
        r.action = Action::Logoff;
        r.program = S("marlune");
        rows << r;
    }
    rows << program(73, S("Atendimento"), QString(), S("clivora"), S("Módulo de Atendimento não Localizado."))
         << program(74, S("Frente de Caixa"), QString(), S("pontalvo"), S("Módulo de ECF não Localizado."))
         << modal(76, S("Notas Emitidas"), S("GeralListadeNotasAcessar"), S("TfrmListaNotas"))
         << mode(modal(79, S("Rankings > Produtos Vendidos"), S("WJXFaturamentoRankProdutos"), S("TfrmdlgRankVendas")), 6)
         << titled(mode(modal(80, S("Ranking Departamentos"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 2),
                   S("RANKING DEPARTAMENTOS"))
         << titled(mode(modal(81, S("Ranking Marcas"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 3), S("RANKING MARCAS"))
         << titled(mode(modal(82, S("Ranking Fabricantes"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 4),
                   S("RANKING FABRICANTES"))
         << modal(83, S("Rankings > Clientes"), S("WJXFaturamentoRankClientes"), S("TfrmRankClientes"))
         << titled(mode(modal(84, S("Rankings > Estabelecimentos"), S("WJXFaturamentoRankEmpresas"), S("TfrmRankProdutos")), 5),
                   S("RANKING EMPRESAS"))
         << single(86, S("Financeiro > Caixa"), S("WJXListaCaixaAcessar"), S("TFrmListaMovCaixaEmpresa"))
         << modal(87, S("Conciliação de Caixa > Cheques"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCheque"))
         << modal(88, S("Conciliação de Caixa > Crediário"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCred"))
         << mode(modal(91, S("Compras em Convênio > Por Período"), S("WJXFaturamentoConsultaConvenioPeriodo"),
                       S("TfrmListaComprasConvenio")), 2)
         << mode(modal(92, S("Compras em Convênio > Por Vencimento"), S("WJXFaturamentoConsultaConvenioPeriodo"),
                       S("TfrmListaConvFechado")), 1)
         << modal(93, S("Sobre o ") + TAboutMarlune::productName(), QString(), S("TAboutMarlune"))
         << box(modal(94, S("Reprocesso Movimentação de Estoque"), S("WJXSistemaReprocessarDados"),
                      S("TfrmReprocessoMovimentacaoEstoq")), SecondBox::None)
         // the partial product search whatever tipoPesquisaProduto says
         << mode(modal(97, S("Estoque de Produtos"), S("WJXProdutoConsultaEstoque"), S("TfrmPesquisaParcial")), 0)
         << box(modal(98, S("Log de Erros"), S("WJXSistemaAcessarLogErros"), S("TfrmListaLogError")), SecondBox::None)
         << program(4001, S("NFe"), QString(), S("notarex"), S("Módulo de NF-e não Localizado."))
         << program(3008, S("Boletos"), QString(), S("cobrix"), S("Módulo de Boletos não Localizado."))
         << program(99, S("Sped Fiscal (EFD ICMS/IPI)"), QString(), S("livrofix"),
                    S("O módulo do SPED Fiscal não localizado na pasta do sistema"))
         << modal(100, S("Notificações de ICMS"), QString(), S("TfrmNotificacaoICMS"))
         << box(modal(101, S("Log do Sistema"), S("WJXSistemaAcessarLogSistema"), S("TfrmListaLogSistema")), SecondBox::None);
    {
        // No right key is set, so no profile is checked. Here program is a relative path with a
        // subfolder, not a bare file name.
        ScreenRow r;
        r.number = 102;
        r.entry = S("HelpWJX");
        r.action = Action::Help;
        r.program = S("HelpWJX/index_novo.html");
        r.missingText = S("HelpWJX não Localizado.");
        rows << r;
    }
    rows << modal(103, S("Fiscal > Relatórios"), QString(), S("TfrmRelatoriosFiscais"))
         << modal(104, S("Comissão"), S("WJXFaturamentoRelatorioComissao"), S("TfrmDlgComissaoCobrador"))
         << modal(105, S("Relatório de Despesas"), QString(), S("TfrmDlgRelatorioDespesas"))
         << modal(106, S("Documentos Fiscais"), QString(), S("TfrmDlgRelDocCompras"))
         << modal(1001, S("Estabelecimentos"), S("WJXEmpresaAcessar"), S("TfrmEmpresa"))
         << modal(1002, S("Fabricantes"), S("WjxFabricanteAcessar"), S("TfrmFabricantes"))
         << modal(1003, S("Fornecedores"), S("WjxFornecedorAcessar"), S("Tfrmfornecedores"))
         << modal(1004, S("Transportadoras"), S("WjxTransportadorAcessar"), S("TfrmTransportadora"));
    {
        // The one row that sets requiresCompany, so it is changed by hand after single() instead
        // of through a wrapper.
        ScreenRow r = single(1005, S("Produtos"), S("WjxListaProdutoAcessar"), S("TfrmListaProdutos"));
        r.requiresCompany = true;
        rows << r;
    }
    rows << single(1006, S("Entrada de Mercadorias"), S("WjxListaCompraAcessar"), S("TfrmListaNotasdeCompra"))
         << single(1007, S("Transferência de Mercadoria"), S("WjxListaTransferenciaAcessar"), S("TfrmListaTransferencia"))
         << single(1008, S("Ajuste de Estoque"), S("WjxInventarioAcessar"), S("TfrmListaInventario"))
         << modal(1009, S("Ordem de Produção"), QString(), S("TfrmListaOrdemProducao"));
    {
        ScreenRow r = modal(1010, S("Cadastros Auxiliares..."), S("WjxAuxiliarAcessar"), S("Tfrmcadauxiliares"));
        r.page = S("&Seções");
        rows << r;
    }
    // Opens the same class as row 11; the menu tree refers to 1011, and no node refers to 11.
    rows << modal(1011, S("Pedidos de Compra"), S("WjxListaPedidoAcessar"), S("TfrmListaPedidosCompra"));
    // a new purchase note in its editor (the editor of the product register type)
    rows << single(1012, S("Nota de Compra"), S("WJXListaCompraInserir"), S("TfrmNotasdeCompra"));
    {
        // opened from the menu, not from the label screen (opening mode 3)
        ScreenRow r = mode(modal(1101, S("Estoque de Produtos"), S("WJXProdutoConsultaEstoque"), QString()), 0);
        r.action = Action::ByParameter;
        // tipoPesquisaProduto 0 to 3; any other value opens nothing
        r.choices = {S("TfrmPesquisa"), S("TfrmPesquisaSuper"), S("TfrmPesquisaParcial"), S("TfrmPesquisaPecas")};
        // The order of choices is part of the data: value 2 gives TfrmPesquisaParcial, the class
        // row 97 names directly. A class inserted anywhere but at the end would shift what the
        // later parameter values open.
        rows << r;
    }
    // Rows 1103 and 1104 share a right key but not the refusal box: 1103 shows the unaccented
    // text, 1104 the standard one.
    rows << single(1102, S("Histórico de Movimentação por item"), S("WJXProdutoConsultaCardex"), S("TfrmPesqCardex"))
         << box(modal(1103, S("Reposição de Produtos (CD)"), S("GeralReposicaodeProdutos"), S("TfrmRankProdutosReposicao")),
                SecondBox::Unaccented)
         << titled(mode(modal(1104, S("Reposição de Produtos (Loja)"), S("GeralReposicaodeProdutos"), S("TfrmRankProdutos")), 6),
                   S("REPOSIÇÃO DE PRODUTOS"))
         << modal(1201, S("Tabela de Preços"), S("WJXProdutoRelatorioTabela"), S("TfrmdlgRelTabelaPrecos"))
         << single(1202, S("Etiquetas"), S("WJXProdutoRelatorioEtiqueta"), S("TfrmEtiquetaProdutos"))
         << kind(modal(1203, S("Saldo Estoque"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmdlgRelEstoque")), 1)
         << kind(modal(1204, S("Valor do Estoque"), S("WJXProdutoRelatorioValorEstoque"), S("TfrmdlgRelEstoque")), 2)
         << modal(1205, S("Inventário"), S("WJXProdutoRelatorioInventario"), S("TfrmdlgRelInventario"))
         << kind(modal(1206, S("Lista de Conferência"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmdlgRelEstoque")), 3)
         << modal(1207, S("Preços Reajustados"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmPrecosAlterados"))
         << modal(2006, S("Campanhas de Venda"), S("WJXCampanhaAcessar"), S("TfrmListaCampanhas"));
    return rows;
}

} // namespace

// The other node builders end up here. command keeps its default, Command::Screen, unless
// command() or sub() changes it. Tags and screens are separate number ranges that can collide: tag
// 99 is the Sistema menu, while screen 99 is the Sped Fiscal row, opened from the node with tag
// 4004.
MenuNode item(const QString& caption, int tag, int screen)
{
    MenuNode n;
    n.caption = caption;
    n.tag = tag;
    n.screen = screen;
    return n;
}

// For entries whose two numbers coincide, such as 1001. If only one of them is to change, the
// entry has to move to item().
MenuNode own(const QString& caption, int tagAndScreen)
{
    return item(caption, tagAndScreen, tagAndScreen);
}

// Many nodes share tag 0, so a search by tag cannot single these out; screen is their only
// identifying number.
MenuNode untagged(const QString& caption, int screen)
{
    return item(caption, 0, screen);
}

// command stays Command::Screen although screen 0 has no row, so code walking the tree has to test
// hidden before treating the node as something to open.
MenuNode hidden(const QString& caption, int tag)
{
    MenuNode n = item(caption, tag, 0);
    n.hidden = true;
    return n;
}

MenuNode command(const QString& caption, int tag, Command c)
{
    MenuNode n = item(caption, tag, 0);
    n.command = c;
    return n;
}

// The list is taken by value and moved into the node, which spares a further copy of the whole
// subtree at each level. screen stays 0, as a submenu opens nothing itself.
MenuNode sub(const QString& caption, int tag, QList<MenuNode> children)
{
    MenuNode n = item(caption, tag, 0);
    n.command = Command::Submenu;
    n.children = std::move(children);
    return n;
}

namespace {

// Each nonzero screen number here has a row in buildRows(), but not the reverse: rows 11, 71, 80,
// 81, 82 and 97 have no node, and 71 is reached from a picture button. A mistyped number still
// compiles and is noticed only when findRow() returns null.
QList<MenuNode> buildTree()
{
    using S = QString;
    // Tags mostly extend the parent's: Vendas 2, Cadastros 20, Conciliação de Caixa 2005, Dinheiro
    // 200505. They do not give the order, since 200505 stands before 200501, and own() entries
    // such as 69 leave the pattern.
    return {
        sub(S("Estoque"), 1,
            {sub(S("Cadastros"), 10,
                 {own(S("Estabelecimentos"), 1001), own(S("Fabricantes"), 1002), own(S("Fornecedores"), 1003),
                  own(S("Transportadoras"), 1004), own(S("Produtos"), 1005), own(S("Pedidos de Compra"), 1011),
                  own(S("Entrada de Mercadorias"), 1006), own(S("Transferência de Mercadoria"), 1007),
                  own(S("Ajuste de Estoque"), 1008), own(S("Ordem de Produção"), 1009),
                  own(S("Cadastros Auxiliares..."), 1010), own(S("Nota de Compra"), 1012)}),
             sub(S("Consultas"), 11,
                 {own(S("Estoque de Produtos"), 1101), own(S("Histórico de Movimentação por item"), 1102),
                  own(S("Reposição de Produtos (CD)"), 1103), own(S("Reposição de Produtos (Loja)"), 1104),
                  untagged(S("Requisições"), 37), untagged(S("Manifestos de Carga"), 47),
                  untagged(S("Preço de Aquisição"), 15), untagged(S("Reajuste de Preços"), 16)}),
             sub(S("Relatórios"), 12,
                 {own(S("Tabela de Preços"), 1201), own(S("Etiquetas"), 1202), own(S("Saldo Estoque"), 1203),
                  own(S("Valor do Estoque"), 1204), own(S("Inventário"), 1205), own(S("Lista de Conferência"), 1206),
                  untagged(S("Lista de Fornecedores"), 44), own(S("Preços Reajustados"), 1207)})}),
        sub(S("Vendas"), 2,
            {sub(S("Cadastros"), 20,
                 {item(S("Clientes"), 2001, 49), item(S("Funcionários"), 2002, 58), item(S("Cargos"), 2003, 57),
                  own(S("Campanhas de Venda"), 2006), item(S("Pedidos de Venda"), 2004, 55),
                  sub(S("Conciliação de Caixa"), 2005,
                      {item(S("Dinheiro"), 200505, 10), item(S("Cartões"), 200501, 65), item(S("Cheques"), 200502, 87),
                       item(S("Convênios"), 200503, 56), item(S("Crediário"), 200504, 88),
                       item(S("Vendas em Dinheiro"), 200506, 53), item(S("Faturamento de Convênios"), 200507, 48)})}),
             sub(S("Consultas"), 21,
                 {item(S("Mov. de Caixa"), 2101, 70), own(S("Resumo de Caixa por Loja"), 69),
                  own(S("Resumo de Caixa Anual"), 68), item(S("Notas Emitidas"), 2102, 76),
                  sub(S("Compras em Convênio"), 2103, {item(S("Por Período"), 210301, 91), item(S("Por Vencimento"), 210302, 92)}),
                  sub(S("Rankings"), 2104,
                      {item(S("Produtos Vendidos"), 210401, 79), item(S("Clientes"), 210402, 83),
                       item(S("Estabelecimentos"), 210403, 84)})}),
             sub(S("Relatórios"), 22,
                 {untagged(S("Comissão Vendedor"), 40), untagged(S("Comissão Executor"), 41), untagged(S("Comissão"), 104),
                  untagged(S("Controle de Entregas"), 64), untagged(S("Lista de Clientes"), 43)})}),
        sub(S("Financeiro"), 3,
            {item(S("Bancos"), 3001, 61), item(S("Plano de Contas"), 3002, 63), item(S("Caixa"), 3003, 86),
             item(S("Contas a Pagar"), 3004, 59), item(S("Contas a Receber"), 3005, 60), item(S("DRE"), 3006, 66),
             untagged(S("Relatório de Despesas"), 105), item(S("Históricos de Lançamento"), 3007, 62),
             own(S("Boletos"), 3008)}),
        sub(S("Fiscal"), 4,
            {own(S("NFe"), 4001), hidden(S("NFCe"), 4002), hidden(S("Cupom Fiscal"), 4003),
             untagged(S("Notificações de ICMS"), 100), item(S("Sped Fiscal (EFD ICMS/IPI)"), 4004, 99),
             hidden(S("Sped Contribuições (EFD PIS/COFINS)"), 4005), untagged(S("Relatórios"), 103),
             untagged(S("Documentos Fiscais"), 106)}),
        sub(S("Sistema"), 99,
            {item(S("Usuários"), 99001, 45), item(S("Trocar de Usuários"), 99002, 72), untagged(S("Log do Sistema"), 101),
             untagged(S("Log de Erros"), 98), untagged(S("Reprocesso Movimentação de Estoque"), 94),
             item(S("Movimentação de Dados"), 99003, 46), untagged(S("Atendimento"), 73), untagged(S("Frente de Caixa"), 74),
             sub(S("Janela"), 99006, {command(S("Cascata"), 9900601, Command::Cascade), command(S("Lado a Lado"), 9900602, Command::Tile)}),
             untagged(S("HelpWJX"), 102), item(S("Sobre o ") + TAboutMarlune::productName(), 99004, 93),
             command(S("Sair"), 99005, Command::Close)}),
    };
}

} // namespace

// The local static is built on the first call, guarded by the language against concurrent first
// calls, and does not depend on the order in which other source files' statics are set up. As the
// list never changes afterwards, findRow() can hand out pointers to its elements.
const QList<ScreenRow>& screenRows()
{
    static const QList<ScreenRow> rows = buildRows();
    return rows;
}

// Goes from number to list position through a hash. For 60 the index gives 20, as twenty rows
// stand before it, and the result points at that element. An unknown number such as 0 gives null,
// so callers must test the pointer.
const ScreenRow* findRow(int number)
{
    // Filled once, on the first lookup. insert() replaces an existing key, so a number entered
    // twice would give the later row here, while the scan in Edition::findRow() would return the
    // earlier one.
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const QList<ScreenRow>& rows = screenRows();
        for (int i = 0; i < rows.size(); ++i)
            h.insert(rows.at(i).number, i);
        return h;
    }();
    // An iterator tells a missing number from position 0, which is a valid result: row 10 sits
    // there.
    const auto it = index.constFind(number);
    return it == index.constEnd() ? nullptr : &screenRows().at(*it);
}

const QList<MenuNode>& menuTree()
{
    static const QList<MenuNode> tree = buildTree();
    return tree;
}

// Buttons bypass the menu tree and name rows directly, so one row can be behind both, as 1005 is.
// Screen 0 has no row and must be handled before any lookup.
const QList<PictureButton>& pictureButtons()
{
    using S = QString;
    using L = QStringList;
    // Each entry is matched to PictureButton's fields by position: hint, screen, pictures.
    // Reordering the picture names changes which one is preferred.
    static const QList<PictureButton> buttons{
        {S("Estabelecimentos"), 1001, L{S("go-home"), S("user-home"), S("network-workgroup")}},
        {S("Produtos"), 1005, L{S("package-x-generic"), S("package")}},
        {S("Fabricantes"), 1002, L{S("applications-engineering"), S("tools"), S("applications-system")}},
        {S("Compras"), 1006, L{S("amarok_cart_view"), S("document-import")}},
        {S("Clientes"), 49, L{S("x-office-contact"), S("x-office-address-book"), S("view-pim-contacts")}},
        {S("Pagar"), 59, L{S("view-financial-category-expense"), S("go-up")}},
        {S("Receber"), 60, L{S("view-financial-category-income"), S("go-down")}},
        {S("Caixa"), 86, L{S("view-financial-account-cash"), S("wallet-open"), S("accessories-calculator")}},
        {S("Resumo de Vendas"), 70, L{S("office-chart-line"), S("office-chart-bar"), S("x-office-spreadsheet")}},
        {S("Rank Vendedores"), 71, L{S("user-group-properties"), S("system-users")}},
        {S("Rank Produtos"), 79, L{S("view-statistics"), S("office-chart-bar")}},
        {S("Usuários"), 45, L{S("system-users"), S("preferences-system-users"), S("avatar-default")}},
        {S("Dados"), 46, L{S("network-server-database"), S("server-database"), S("network-server")}},
        {S("Logoff"), 72, L{S("system-switch-user"), S("system-log-out")}},
        {S("Sair"), 0, L{S("system-shutdown"), S("application-exit")}},
        {S("Sair"), 102, L{S("help-browser"), S("help-contents"), S("help-about")}},
    };
    return buttons;
}

// Keeps the contract of the free findRow(), null for an unknown number, for whichever table the
// edition carries. rows defaults to null and is called here, so it must be set first.
const ScreenRow* Edition::findRow(int number) const
{
    // Comparing function addresses recognises the back office's own table, the one that has a hash
    // index. The menu:: qualifier is needed: a plain findRow would name this member and recurse.
    if (rows == &screenRows)
        return menu::findRow(number);
    // Other tables are scanned from the start. The returned pointer refers into the list rows()
    // gives back, so that list has to outlive its use, as a function-local static does.
    for (const ScreenRow& r : rows())
        if (r.number == number)
            return &r;
    return nullptr;
}

// Stores the accessors' addresses, not the tables, so creating the record builds none of them.
const Edition& backOffice()
{
    // Values go to Edition's fields by position, so a field added in the middle of the struct
    // shifts those after it. The empty closeCaption keeps the messages' own caption.
    static const Edition e{QStringLiteral("WJX Marlune"), {550, 130, 50}, {1}, {}, &screenRows, &menuTree, &pictureButtons, QString(), false};
    return e;
}

} // namespace menu

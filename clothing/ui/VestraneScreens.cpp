/*
 * Describes the edition's menu and fits the shared screens to clothing. A menu entry carries a
 * number, the number finds a screen row, and the row's class name is the key under which the
 * dispatcher holds the factory that builds the window. RegisterScreens first sets the shared
 * switches, then registers the common factories, and then wraps some of them so that each new
 * window gets the edition's hooks. The product list's hooks work together through a remembered
 * search result and the shared document kind. The nucleo is captured by reference in these hooks
 * and must outlive them.
 */
#include "clothing/ui/VestraneScreens.h"

#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"
#include "clothing/GradeReports.h"
#include "clothing/LineList.h"
#include "clothing/Numbers.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "core/Prompt.h"
#include "report/ui/ReportPrinter.h"
#include "clothing/ui/TfrmAjustedePrecoVestrane.h"
#include "clothing/ui/VestraneBarcodePanels.h"
#include "clothing/ui/VestraneReports.h"
#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/ui/VestraneSaleScreens.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/access/LoginSession.h"
#include "clothing/TDmProd.h"
#include "clothing/ui/TfrmCadProdutoVestrane.h"
#include "core/TdtmSistema.h"
#include "clothing/ui/TfrmPesquisaProduto.h"

#include <QCheckBox>
#include <QLabel>

namespace vestrane {

using namespace menu;

namespace {

// The model and bar code of the products list's last search, while the
// register opens on them.
QPair<QString, QString>& foundBySearch()
{
    // One pair shared by two hooks of the products list: searchWindow fills it just before
    // OpenRegister and empties it just after, and registerWindow copies it into the form. Outside
    // that span both strings are empty, so a register opened by Ins or F2 starts on no particular
    // bar code.
    static QPair<QString, QString> found;
    return found;
}

// Builds the table that joins menu numbers to screens. Each row starts from a helper such as
// modal, single or program, and box, mode, kind and titled wrap it to set one more property. The
// numbers are referred to from buildTree and pictureButtons, so renumbering a row means changing
// them there too.
QList<ScreenRow> buildRows()
{
    using S = QString;
    const SecondBox plain = SecondBox::None;
    // "2nd" rows show the unaccented second box, "2nd accented" the accented one
    const SecondBox second = SecondBox::Unaccented;
    const SecondBox accented = SecondBox::Standard;
    // The captions are narrow literals turned into QString, which Qt reads as UTF-8. The source
    // must stay in that encoding or the accented texts come out wrong.
    QList<ScreenRow> rows;
    // A class may stand in several rows that differ in number, right or second box.
    // TfrmFabricantes is row 68 with no second box and row 1002 with the unaccented one, so a
    // change to one row does not reach the other.
    rows << box(modal(10, S("Conciliação de Caixa > Dinheiro"), S("WJXFaturarVendasAcessar"), S("TfrmConciliarDinheiro")), plain)
         << box(modal(11, S("Pedidos de Compra"), S("WjxListaPedidoAcessar"), S("TfrmListaPedidosCompra")), plain)
         << modal(15, S("Preço de Compra"), QString(), S("TFrmInfPrecoCompra"))
         << modal(16, S("Reajuste de Preços"), QString(), S("TFrmReajustaPrecos"))
         << modal(39, S("Registro de Ponto"), QString(), S("TfrmDlgRegistroPonto"))
         << box(modal(40, S("Comissão de Vendedores"), S("WJXFaturamentoRelatorioComissao"), S("TfrmDlgComissao")), plain)
         << box(modal(43, S("Clientes"), S("WJXClienteImprimir"), S("TfrmdlgRelacaoClientes")), plain)
         << box(modal(44, S("Lista de Fornecedores"), S("WJXFornecedorImprimir"), S("TfrmdlgRelacaoForncedor")), plain)
         << box(appModal(45, S("Usuários"), S("WJXSistemaUsuario"), S("TfrmSenhasLista")), plain)
         << box(program(46, S("Movimentação de Dados"), S("WJXSistemaDados"), S("transdal"),
                        S("Módulo de Movimentação de Dados não Localizado.")), second)
         << box(modal(47, S("Manifesto de Carga"), S("WJXListaManifestoAcessar"), S("TfrmListaManifestoCarga")), plain)
         << box(modal(48, S("Fatura de Convênio"), S("WJXFechaConvenioAcessar"), S("TfrmFaturaConvenio")), plain)
         << box(mode(modal(49, S("Clientes"), S("WJXClienteAcessar"), S("OpenCustomerForm")), 2), second)
         << box(modal(51, S("Fornecedores"), S("WjxFornecedorAcessar"), S("Tfrmfornecedores")), plain)
         << box(modal(52, S("Transportadoras"), S("WjxTransportadorAcessar"), S("TfrmTransportadora")), plain)
         << box(modal(53, S("Vendas em Dinheiro"), S("WJXFaturarVendasAcessar"), S("TfrmFechaDinheiro")), plain)
         << box(single(55, S("Pedidos de Venda"), S("WjxListaSaidaAcessar"), S("TfrmListaNotasdeVenda")), accented)
         << box(modal(56, S("Conciliação de Caixa > Convênios"), S("WJXFaturarVendasAcessar"), S("TfrmFechaConv")), plain)
         << box(modal(57, S("Cargos"), S("WJXCargoAcessar"), S("TfrmcCargo")), plain)
         << box(appModal(58, S("Funcionários"), S("WJXFuncionarioAcessar"), S("Tfrmcadfuncionarios")), plain)
         << box(appModal(59, S("Contas a Pagar"), S("WJXListaPagarAcessar"), S("TfrmListaContasPagar")), plain)
         << box(modal(60, S("Contas a Receber"), S("WJXListaReceberAcessar"), S("TfrmListaContasReceber")), plain)
         << box(modal(61, S("Banco"), S("WJXBancoAcessar"), S("TfrmBancos")), plain)
         << box(modal(62, S("Históricos de Lançamento"), S("WJXListaHistoricoAcessar"), S("TfrmListaMovHistorico")), plain)
         << box(modal(63, S("Plano de Contas"), S("WJXListaPlanoContaAcessar"), S("TfrmListaPlanoContas")), plain)
         << box(modal(64, S("Controle de Entregas"), S("WJXFaturamentoRelatorioEntregas"), S("TfrmdlgComissaoEntregas")), plain)
         << box(modal(65, S("Conciliação de Caixa > Cartões"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCartao")), plain)
         << box(modal(66, S("DRE"), S("WJXListaCaixaAcessar"), S("TfrmDRE")), plain)
         << box(modal(68, S("Fabricantes"), S("WjxFabricanteAcessar"), S("TfrmFabricantes")), plain)
         << box(modal(69, S("Resumo por Loja"), S("GeralResumoCaixa"), S("TfrmResumoCaixaLojas")), plain)
         << box(modal(70, S("Resumo de Caixa"), S("GeralResumoCaixa"), S("TfrmResumoCaixa")), plain)
         << box(modal(71, S("Rankings > Vendedores"), S("GeralRankVendedores"), S("TfrmRankVendedores")), plain);
    {
        // Filled by hand because the row needs the Logoff action along with a program name and an
        // opening mode.
        ScreenRow r;
        r.number = 72;
        r.entry = S("Trocar de Usuários");
        r.rightKey = S("WJXSistemaLogoff");
        r.action = Action::Logoff;
        r.program = S("vestrane");
        r.secondBox = plain;
        // the fresh copy shows the login
        r.openingMode = 1;
        rows << r;
    }
    // A program row names an executable instead of a window class, and its last text is the
    // message for a module that is not found. TfrmRankProdutos stands in several rows below, told
    // apart by mode and title: 80 has mode 1, 81 mode 3, 82 mode 4, 84 mode 5 and 89 mode 6.
    rows << program(73, S("Atendimento"), QString(), S("clivora"), S("Módulo de Atendimento não Localizado."))
         << program(74, S("Frente de Caixa"), QString(), S("pontalvo"), S("Módulo de ECF não Localizado."))
         << program(75, S("Configuração"), QString(), S("config"), S("Módulo de Configuração não Localizado."))
         << box(modal(76, S("Notas Emitidas"), S("GeralListadeNotasAcessar"), S("TfrmListaNotas")), plain)
         << box(modal(79, S("Rankings > Produtos"), S("WJXFaturamentoRankProdutos"), S("TfrmdlgRankVendas")), plain)
         << box(titled(mode(modal(80, S("Rank Produtos"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 1), S("RANK PRODUTOS")), plain)
         << box(titled(mode(modal(81, S("Rank Marcas"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 3), S("RANK MARCAS")), plain)
         << box(titled(mode(modal(82, S("Rank Fabricantes"), S("WJXFaturamentoRankProdutos"), S("TfrmRankProdutos")), 4), S("RANK FABRICANTES")), plain)
         << box(modal(83, S("Rankings > Clientes"), S("WJXFaturamentoRankClientes"), S("TfrmRankClientes")), plain)
         << box(titled(mode(modal(84, S("Rankings > Empresas"), S("WJXFaturamentoRankEmpresas"), S("TfrmRankProdutos")), 5), S("RANK EMPRESAS")), plain)
         << box(modal(85, S("Etiquetas"), S("WJXProdutoRelatorioEtiqueta"), S("TfrmEtiquetaProdutos")), plain)
         << box(single(86, S("Caixa"), S("WJXListaCaixaAcessar"), S("TFrmListaMovCaixaEmpresa")), plain)
         << box(modal(87, S("Conciliação de Caixa > Cheques"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCheque")), plain)
         << box(modal(88, S("Conciliação de Caixa > Crediário"), S("WJXFaturarVendasAcessar"), S("TfrmFechaCred")), plain)
         << box(titled(mode(modal(89, S("Reposição de Produtos"), S("GeralReposicaodeProdutos"), S("TfrmRankProdutos")), 6),
                       S("REPOSIÇÃO DE PRODUTOS")), plain)
         << box(mode(modal(91, S("Compras em Convênio > Por Período"), S("WJXFaturamentoConsultaConvenioPeriodo"),
                           S("TfrmListaComprasConvenio")), 2), plain)
         << box(mode(modal(92, S("Compras em Convênio > Por Vencimento"), S("WJXFaturamentoConsultaConvenioPeriodo"),
                           S("TfrmListaConvFechado")), 1), plain)
         << modal(93, S("Sobre o WJX Quorvel"), QString(), S("TAboutMarlune"))
         << box(modal(94, S("Reprocesso Movimentação de Estoque"), S("WJXSistemaReprocessarDados"),
                      S("TfrmReprocessoMovimentacaoEstoq")), plain)
         << box(modal(98, S("Log de Erros"), S("WJXSistemaAcessarLogErros"), S("TfrmListaLogError")), plain)
         << program(99, S("Sped Fiscal (EFD ICMS/IPI)"), QString(), S("livrofix"),
                    S("O módulo do SPED Fiscal não localizado na pasta do sistema"))
         << modal(100, S("Notificações ICMS"), QString(), S("TfrmNotificacaoICMS"))
         << box(modal(101, S("Log do Sistema"), S("WJXSistemaAcessarLogSistema"), S("TfrmListaLogSistema")), plain);
    {
        // The help row's program is the path of a page, not an executable. Its number, 102, is
        // also what pictureButtons looks for.
        ScreenRow r;
        r.number = 102;
        r.entry = S("HelpWJX");
        r.action = Action::Help;
        r.program = S("HelpWJX/index_novo.html");
        r.missingText = S("HelpWJX não Localizado.");
        rows << r;
    }
    // From 1001 on, several rows repeat screens listed above under numbers of their own, mostly
    // with the second box, for the entries of the stock menu.
    rows << modal(103, S("Relatórios"), QString(), S("TfrmRelatoriosFiscais"))
         << modal(105, S("Relatório de Despesas"), QString(), S("TfrmDlgRelatorioDespesas"))
         << modal(106, S("Documentos Fiscais"), QString(), S("TfrmDlgRelDocCompras"))
         << box(modal(1001, S("Empresas"), S("WJXEmpresaAcessar"), S("TfrmEmpresa")), second)
         << box(modal(1002, S("Fabricantes"), S("WjxFabricanteAcessar"), S("TfrmFabricantes")), second)
         << box(modal(1003, S("Fornecedores"), S("WjxFornecedorAcessar"), S("Tfrmfornecedores")), second)
         << box(modal(1004, S("Transportadoras"), S("WjxTransportadorAcessar"), S("TfrmTransportadora")), second);
    {
        // The helpers build the row first and the extra field is set on the result. This is the
        // one place in the table that sets requiresCompany.
        ScreenRow r = box(single(1005, S("Produtos"), S("WjxListaProdutoAcessar"), S("TfrmListaProdutos")), second);
        r.requiresCompany = true;
        rows << r;
    }
    rows << box(single(1006, S("Entrada de Mercadorias"), S("WjxListaCompraAcessar"), S("TfrmListaNotasdeCompra")), second)
         << box(single(1007, S("Transferência de Mercadoria"), S("WjxListaTransferenciaAcessar"), S("TfrmListaTransferencia")), second)
         // the opener checks the right itself and adds the accented box
         << box(single(1008, S("Ajuste de Estoque"), S("WjxInventarioAcessar"), S("TfrmListaInventario")), accented);
    {
        // The page is set on the finished row, since none of the wrappers used here takes one.
        ScreenRow r = box(modal(1010, S("Cadastros Auxiliares..."), S("WjxAuxiliarAcessar"), S("Tfrmcadauxiliares")), plain);
        r.page = S("&Seções");
        rows << r;
    }
    rows << box(modal(1011, S("Pedidos de Compra"), S("WjxListaPedidoAcessar"), S("TfrmListaPedidosCompra")), plain);
    {
        // The class name is left empty on purpose: the action is ByParameter, and the candidates
        // stand in choices instead of one fixed name.
        ScreenRow r = box(mode(modal(1101, S("Estoque de Produtos"), S("WJXProdutoConsultaEstoque"), QString()), 0), second);
        r.action = Action::ByParameter;
        r.choices = {S("TfrmPesquisa"), S("TfrmPesquisaSuper"), S("TfrmPesquisaParcial"), S("TfrmPesquisaPecas")};
        rows << r;
    }
    // Rows 1203, 1204 and 1206 open the same TfrmdlgRelEstoque with kinds 1, 2 and 3, and the
    // first two also set a mode equal to their kind. Row 1104 uses the same class and mode 6 as
    // row 89 but sets no title.
    rows << box(single(1102, S("Histórico de Movimentação por item"), S("WJXProdutoConsultaCardex"), S("TfrmPesqCardex")), second)
         << box(modal(1103, S("Reposição de Produtos (CD)"), S("GeralReposicaodeProdutos"), S("TfrmRankProdutosReposicao")), second)
         << box(mode(modal(1104, S("Reposição de Produtos (Loja)"), S("GeralReposicaodeProdutos"), S("TfrmRankProdutos")), 6), second)
         << box(modal(1201, S("Tabela de Preços"), S("WJXProdutoRelatorioTabela"), S("TfrmdlgRelTabelaPrecos")), second)
         << box(single(1202, S("Etiquetas"), S("WJXProdutoRelatorioEtiqueta"), S("TfrmEtiquetaProdutos")), second)
         << box(mode(kind(modal(1203, S("Saldo Estoque"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmdlgRelEstoque")), 1), 1), second)
         << box(mode(kind(modal(1204, S("Valor do Estoque"), S("WJXProdutoRelatorioValorEstoque"), S("TfrmdlgRelEstoque")), 2), 2), second)
         << box(modal(1205, S("Inventário"), S("WJXProdutoRelatorioInventario"), S("TfrmdlgRelInventario")), second)
         << box(kind(modal(1206, S("Lista de Conferência"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmdlgRelEstoque")), 3), second)
         << box(modal(1207, S("Preços Reajustados"), S("WJXProdutoRelatorioSaldoEstoque"), S("TfrmPrecosAlterados")), second)
         << box(modal(2006, S("Campanhas de Vendas"), S("WJXCampanhaAcessar"), S("TfrmListaCampanhas")), accented);
    return rows;
}

// Builds the menu as nested nodes that refer to the rows by number. In item the second number is
// the row: "C&lientes" is entry 2001 and opens row 49. own gives one number for both uses, as with
// 1001, and untagged gives just the row. A command node runs a window command and needs no row.
QList<MenuNode> buildTree()
{
    using S = QString;
    // Not every number meets a row: "Ordem de Produção" has 0, and the hidden fiscal entries 4001,
    // 4002, 4003 and 4005 have none in the table. The reverse also holds, as rows 73 and 74 have
    // no entry in this tree. The ampersand in a caption marks its access key.
    return {
        sub(S("Estoque"), 1,
            {sub(S("Cadastros"), 10,
                 {own(S("&Empresas"), 1001), own(S("Fabricantes"), 1002), own(S("Fornecedores"), 1003),
                  own(S("&Transportadoras"), 1004), own(S("Produtos"), 1005), untagged(S("Pedidos de Compra"), 11),
                  own(S("Entrada de &Mercadorias"), 1006), own(S("&Transferência de Mercadoria"), 1007),
                  own(S("A&juste de &Estoque"), 1008), item(S("Ordem de Produção"), 1009, 0),
                  own(S("Ca&dastros Auxiliares..."), 1010)}),
             sub(S("Consultas"), 11,
                 {own(S("&Estoque de Produtos"), 1101), own(S("Histórico de Movimentação por item"), 1102),
                  own(S("Reposição de Produtos (CD)"), 1103), own(S("Reposição de Produtos (Loja)"), 1104)}),
             sub(S("Relatórios"), 12,
                 {own(S("&Tabela de Preços"), 1201), own(S("Etiquetas"), 1202), own(S("Saldo &Estoque"), 1203),
                  own(S("Valor do Estoque"), 1204), own(S("Inventário"), 1205), own(S("Lista de Conferência"), 1206),
                  untagged(S("Lista de Fornecedores"), 44), own(S("Preços Reajustados"), 1207)})}),
        sub(S("Vendas"), 2,
            {sub(S("Cadastros"), 20,
                 {item(S("C&lientes"), 2001, 49), item(S("Funcionários"), 2002, 58), item(S("Car&gos"), 2003, 57),
                  item(S("Campanhas de Vendas"), 2006, 2006), item(S("Pedidos de &Venda"), 2004, 55),
                  sub(S("Conciliação de Caixa"), 2005,
                      {untagged(S("Dinheiro"), 10), untagged(S("Cartões"), 65), untagged(S("Cheques"), 87),
                       untagged(S("Convênios"), 56), untagged(S("Crediário"), 88)})}),
             sub(S("Consultas"), 21,
                 {untagged(S("Resumo de Caixa"), 70), untagged(S("Resumo por Loja"), 69), untagged(S("Notas Emitidas"), 76),
                  sub(S("Compras em Convênio"), 2103, {untagged(S("Por Período"), 91), untagged(S("Por Vencimento"), 92)}),
                  sub(S("Rankings"), 2104,
                      {untagged(S("Produtos"), 79), untagged(S("Vendedores"), 71), untagged(S("Clientes"), 83),
                       untagged(S("Empresas"), 84)})}),
             sub(S("Relatórios"), 22,
                 {untagged(S("Comissão de Vendedores"), 40), untagged(S("Controle de Entregas"), 64), untagged(S("&Clientes"), 43)})}),
        sub(S("Financeiro"), 3,
            {untagged(S("&Banco"), 61), untagged(S("Plano de Contas"), 63), untagged(S("Caixa"), 86),
             untagged(S("Contas a &Pagar"), 59), untagged(S("Contas a &Receber"), 60), untagged(S("DRE"), 66),
             untagged(S("Relatório de Despesas"), 105)}),
        sub(S("Fiscal"), 4,
            {hidden(S("NFe"), 4001), hidden(S("NFCe"), 4002), hidden(S("Cupom Fiscal"), 4003),
             hidden(S("Sped Contribuições (EFD PIS/COFINS)"), 4005), untagged(S("Notificações ICMS"), 100),
             item(S("Sped Fiscal (EFD ICMS/IPI)"), 4004, 99), untagged(S("Relatórios"), 103), untagged(S("Documentos Fiscais"), 106)}),
        sub(S("&Sistema"), 99,
            {item(S("Usuários"), 99001, 45), item(S("Trocar de Usuários"), 99002, 72), untagged(S("Log do Sistema"), 101),
             untagged(S("Log de Erros"), 98), untagged(S("Reprocesso Movimentação de Estoque"), 94),
             item(S("Movimentação de Dados"), 99003, 46),
             sub(S("Janela"), 99006, {command(S("Cascata"), 9900601, Command::Cascade), command(S("Lado a Lado"), 9900602, Command::Tile)}),
             untagged(S("HelpWJX"), 102), item(S("Sobre o WJX Quorvel"), 99004, 93), command(S("Sai&r"), 99005, Command::Close)}),
    };
}

} // namespace

const QList<ScreenRow>& screenRows()
{
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const QList<ScreenRow> rows = buildRows();
    return rows;
}

const QList<MenuNode>& menuTree()
{
    // Kept in the same way as the rows. The two tables are built independently of each other, and
    // nothing here checks that their numbers agree.
    static const QList<MenuNode> tree = buildTree();
    return tree;
}

const QList<PictureButton>& pictureButtons()
{
    // the back office's pictures for the same buttons; "Ajuda" opens the help
    static const QList<PictureButton> buttons = [] {
        // The menu:: qualifier is needed: a plain call would find this very function and enter it
        // again while its static is being initialised. The result is a copy, so the new hint does
        // not touch the shared list.
        QList<PictureButton> b = menu::pictureButtons();
        for (PictureButton& p : b)
            if (p.screen == 102)
                p.hint = QStringLiteral("Ajuda");
        return b;
    }();
    return buttons;
}

// The members are filled by position, so the values must keep the order in which menu::Edition
// declares them. The tables are passed as function addresses, which leaves each one to be built
// when it is first asked for.
const menu::Edition& edition()
{
    // leaving asks "Confirmar", No its default answer
    static const menu::Edition e{QStringLiteral("WJX Vestrane"), {1000, 300}, {1}, {QString(), QStringLiteral("B150        ")},
                                 &screenRows, &menuTree, &pictureButtons, QStringLiteral("Confirmar"), true};
    return e;
}

// The order of the steps matters. The shared factories must be in the dispatcher before any is
// wrapped, and the wrappers rely on a later registration under the same name taking the place of
// the earlier one.
void RegisterScreens(ScreenDispatcher& dispatcher, TNucleo& nucleo)
{
    // the edition's products list by line and its purchase notes
    clothinglist::InstallProductListHooks(nucleo);
    // This and the similar assignments below write through a returned reference, so they change
    // shared state for the whole process.
    purchase::ClothingEdition() = true;
    // the price-table choice of the product search rounds halves to even
    PriceChoiceRounding() = clothing::RoundHalfEven;
    picker::ClothingEdition().clothing = true;
    stockui::clothingEdition() = true;
    // Fills the dispatcher with the factories read back below. Were it called later, those lookups
    // would come back empty and their if tests would pass over the edition's changes without a
    // message.
    RegisterBuiltScreens(dispatcher, nucleo);
    // the edition's customer register opens nothing for school registers
    // (WJXClienteTipoCadastro 2), and says nothing
    customerforms::schoolForm() = [](TNucleo&, const QString&, const customerforms::Operator&, QWidget*) -> QDialog* { return nullptr; };
    // the stock listing and the price table of the edition
    const ScreenDispatcher::Factory stock = dispatcher.factory(QStringLiteral("TfrmdlgRelEstoque"));
    // The closure keeps the factory fetched above and calls it for the window. Asking the
    // dispatcher again from inside would return this wrapper and recurse without end.
    if (stock)
        dispatcher.registerScreen(QStringLiteral("TfrmdlgRelEstoque"), [stock, &nucleo](QWidget* owner, const menu::ScreenRow& row) {
            QWidget* w = stock(owner, row);
            // Applies to rows 1203, 1204 and 1206 alike, since they share this class name. A
            // window of another class gives null and is returned unchanged.
            if (auto* d = qobject_cast<TfrmdlgRelEstoque*>(w))
                UseEditionStockListing(*d, nucleo);
            return w;
        });
    const ScreenDispatcher::Factory tables = dispatcher.factory(QStringLiteral("TfrmdlgRelTabelaPrecos"));
    // Wrapped like the stock listing: the shared dialog is built first, and the edition's models
    // are put on it before it is returned.
    if (tables)
        dispatcher.registerScreen(QStringLiteral("TfrmdlgRelTabelaPrecos"), [tables, &nucleo](QWidget* owner, const menu::ScreenRow& row) {
            QWidget* w = tables(owner, row);
            if (auto* d = qobject_cast<TfrmdlgRelTabelaPrecos*>(w))
                UseEditionPriceTables(*d, nucleo);
            return w;
        });
    // the chart of accounts: the edition's entry form saves an account
    // without writing its audit line
    const ScreenDispatcher::Factory chart = dispatcher.factory(QStringLiteral("TfrmListaPlanoContas"));
    if (chart)
        dispatcher.registerScreen(QStringLiteral("TfrmListaPlanoContas"), [chart](QWidget* owner, const menu::ScreenRow& row) {
            QWidget* w = chart(owner, row);
            // The setting belongs to the chart of this one window, so it has to be made again at
            // each opening.
            if (auto* list = qobject_cast<TfrmListaPlanoContas*>(w))
                list->chart().SetSavesAudited(false);
            return w;
        });
    // the inventory reports are the edition's own (RegisterSaleScreens):
    // "Fiscal" previews the book without the Sintegra file
    // the product list's F5 is the clothing search; its row becomes the list's line
    const ScreenDispatcher::Factory list = dispatcher.factory(QStringLiteral("TfrmListaProdutos"));
    if (list)
        dispatcher.registerScreen(QStringLiteral("TfrmListaProdutos"), [list, &nucleo](QWidget* owner, const menu::ScreenRow& row) {
            // The hooks set below are members of the window they capture, so the plain products
            // pointer lasts as long as they do. They are set before the window is returned, and so
            // before a key can reach it.
            QWidget* w = list(owner, row);
            if (auto* products = qobject_cast<TfrmListaProdutos*>(w)) {
                // a size found opens the register on its line, model and bar code
                products->searchWindow = [products, &nucleo] {
                    TfrmPesquisaProduto search(nucleo, products);
                    // A cancelled search, or a result without a line, leaves the list where it
                    // was.
                    if (search.exec() != QDialog::Accepted || search.result().line.isEmpty())
                        return;
                    // The list moves to the line first, because the register is then opened on the
                    // list's current line. A result with a line but no bar code stops after this
                    // step.
                    products->LocateLine(search.result().line);
                    if (search.result().barcode.isEmpty())
                        return;
                    // Set only around the next call. For a size found with a bar code,
                    // OpenRegister(1) leads to registerWindow, which reads the pair while the form
                    // is being prepared.
                    foundBySearch() = {search.result().model, search.result().barcode};
                    products->OpenRegister(1);
                    // Without this, a later F2 on another line would hand the form the model and
                    // bar code of the old search.
                    foundBySearch() = {};
                };
                // These labels are only text. The keys Delete, F9, F11 and F12 are handled in
                // editionKey below and others by hooks such as searchWindow and gradeReport, so a
                // changed key must be changed in both places.
                products->lblTeclas1->setText(QStringLiteral("INS - Inserir     F2 - Editar   F3 - Relatório   F4 - Reajuste de Preços   "
                                                             "F5 - Pesquisa   F7 - Lojas   F8 - Inativos   F9 - Ajuste de Preço"));
                products->lblTeclas2->setText(
                    QStringLiteral("DEL - Inativar   F10 - Ficha Técnica   F11 - Inativar Código Barra   F12 - Trocar Código Barra"));
                // the filter has no taxation, reference or supplier here
                products->editionFilter = [](TfrmFiltroProdutoSimples& filter) {
                    using Box = ProductFilterDialog::Box;
                    // The boxes are hidden, not removed, so shared code that reaches them through
                    // box() still finds them.
                    for (Box b : {Box::Taxation, Box::Reference, Box::Supplier})
                        filter.hideBox(b);
                    filter.box(Box::Section)->setText(QStringLiteral("SETOR"));
                    filter.box(Box::Department)->setText(QStringLiteral("DEPTO."));
                    filter.box(Box::Inactive)->setText(QStringLiteral("INATIVO"));
                };
                // Delete inactivates a line without stock; F11 and F12 work on one bar code
                products->editionKey = [products, &nucleo](int key) {
                    // The result tells the list whether the key has been dealt with. It is true
                    // even when the right is refused or no line is current, so a refused Delete
                    // does not fall through to other handling. Keys not named here return false.
                    ProductList& rules = products->rules();
                    const QString system = login::session().systemName, user = nucleo.GetUserName();
                    if (key == Qt::Key_Delete) {
                        // The tests run from left to right: first the right, then current() >= 0,
                        // which must come before rows().at() because an index of -1 is out of
                        // range. The list is queried again only when InactivateLine reports
                        // success.
                        if (rules.granted(QStringLiteral("WJXListaProdutoExcluir")) && rules.current() >= 0
                            && clothinglist::InactivateLine(nucleo, rules.rows().at(rules.current()), system, user))
                            rules.Atualiza_Consulta();
                        return true;
                    }
                    // F9 adjusts the line's prices in the panel
                    if (key == Qt::Key_F9) {
                        // Here the current line is tested first, so with no line the right is not
                        // asked for at all.
                        if (rules.current() >= 0 && rules.granted(QStringLiteral("WJXListaProdutoReajustar")))
                            products->ShowPricePanel();
                        return true;
                    }
                    // Past this test the key is F11 or F12. Both depend on the same right and use
                    // the same panel, and the kind passed to it tells changing from inactivating.
                    if (key != Qt::Key_F11 && key != Qt::Key_F12)
                        return false;
                    if (!rules.granted(QStringLiteral("WJXListaProdutoTrocarCodigo")))
                        return true;
                    BarcodePanel panel(nucleo, key == Qt::Key_F12 ? BarcodePanel::Kind::Change : BarcodePanel::Kind::Inactivate, system,
                                       user, products);
                    // A cancelled panel causes no new query.
                    if (panel.exec() == QDialog::Accepted)
                        rules.Atualiza_Consulta();
                    return true;
                };
                // F3: the stock rows of the listed lines by grade
                products->gradeReport = [products, &nucleo] {
                    // The rows come from the list's present criteria, so the report follows the
                    // filter and not just the current line.
                    const QList<QSqlRecord> rows = clothinglist::StockByGradeRows(nucleo, products->rules().criteria);
                    // The test comes before the printer question, so an empty result shows the
                    // message and asks nothing more.
                    if (rows.isEmpty()) {
                        prompts::info(stocklisting::NothingFound);
                        return;
                    }
                    // the printer asked for first, the preview on it
                    pickers::PreviewOnChosenPrinter(gradereports::StockByGradeDocument(rows, QDateTime::currentDateTime()),
                                                    QStringLiteral("TfrmRelEstoqueGrade"), products);
                };
                // F7: the line's stock per store
                products->pricesWindow = [products, &nucleo](const QString& line) {
                    // This shared value is read again by the editionSave hook below. With
                    // PurchaseOrder set, a save of existing prices goes to the whole line, even
                    // when the settings' product number is not 0.
                    picker::DocumentScreenKind() = picker::DocumentKind::PurchaseOrder;
                    // The segment is read from the ini at each opening and is 0 when the key is
                    // absent.
                    TfrmExibeVariosPrecos prices(nucleo, line, nucleo.winini().ini().readInt(QStringLiteral("Marlune"), QStringLiteral("Segmento"), 0),
                                                 products);
                    prices.SetListTarget(0, line, Settings::instance().quantityDecimals);
                    // Capturing the local window by reference works because the hook is stored in
                    // that window and the window stays in scope throughout exec().
                    prices.adjustWindow = [&prices, &nucleo](const QSqlRecord& r) {
                        vestrane::TfrmAjustedePreco form(nucleo, r, 1, &prices);
                        form.exec();
                    };
                    prices.exec();
                };
                // Ins and F2 open the clothing register over the line table
                products->registerWindow = [products, &nucleo](int mode, const QString& line) {
                    // The data objects are created afresh for each opening and declared before the
                    // form, so they are destroyed after it and its references hold until the end.
                    TDmProd dmProd;
                    TdtmProduto produto(nucleo);
                    TdtmSistema log(nucleo);
                    // The line table is opened before the form is built over it.
                    dmProd.dataset(QStringLiteral("tblinha")).Open();
                    TfrmCadProdutoVestrane form(nucleo, produto, dmProd, log, products);
                    form.openScreen = products->openScreen;
                    // Both strings are empty unless the register was reached through the F5
                    // search.
                    form.foundModel = foundBySearch().first;
                    form.foundBarcode = foundBySearch().second;
                    // Mode 1 means editing: the line is loaded by Editar_Linha before the form
                    // shows. With another mode, as for Ins, the line argument is not used and the
                    // form opens without loading one.
                    form.AbrirEmEdicao = mode == 1;
                    if (form.AbrirEmEdicao)
                        form.Editar_Linha(line);
                    form.exec();
                };
            }
            return w;
        });
    // the store stock form writes the edition's way: one product when the
    // prices list was opened for a size (document kind not 0), else the line
    StoreStockEditor::editionSave() = [&nucleo](const StoreStockEditor& e) {
        // The catalogue works on the three objects above it, so they are declared first and live
        // just for this one save.
        TDmProd dmProd;
        TdtmProduto produto(nucleo);
        TdtmSistema log(nucleo);
        ClothingCatalogue catalogue(nucleo, produto, dmProd, log);
        // Both prices pass through round2 here, once, so whichever of the three writes follows
        // receives the same figures.
        const ClothingCatalogue::StorePrices p{e.store(), login::session().systemName, nucleo.GetUserName(), e.purchasePrice().round2(),
                                               e.salePrice().round2()};
        // Insertion is decided first: a new store row is written for the whole line, whatever the
        // document kind or the product setting.
        if (e.mode() == StoreStockEditor::Insert)
            return catalogue.InsertLineInStore(p, e.line());
        // Both conditions must hold to write a single product. With another document kind and
        // product 0, for example, the save still goes to the whole line. The product code is taken
        // from the editor's row, not from the settings.
        if (picker::DocumentScreenKind() != picker::DocumentKind::PurchaseOrder && Settings::instance().product != 0)
            return catalogue.AdjustProductPricesInStore(p, e.row().value(QStringLiteral("Codprd")).toString());
        return catalogue.AdjustLinePricesInStore(p, e.line());
    };
    // Comes last because it wraps the agreement and sale-notes factories and registers the
    // edition's rankings and inventory under names the shared set may already use.
    RegisterSaleScreens(dispatcher, nucleo);
}

} // namespace vestrane

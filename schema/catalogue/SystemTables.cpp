#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

#include <QStringList>

namespace schema::fragments {

namespace {

// The rights of user profiles, in the order the updater adds them: one bit
// column of tbPerfilUsuarios per key, default 0.
const char* const kRights[] = {
    "GeralClienteRegistarRecebimento", "GeralClienteCadastrar", "GeralVendaAcimadoLimite", "GeralRegistrarMovCaixa",
    "GeralMovimentarProdutos", "GeralAlterarPagamento", "GeralCriarArquivo_Cotepe_25_04", "GeralListadeNotasAcessar",
    "GeralListadeNotasImprimir", "GeralListadeNotasCancelarPrevenda", "GeralListadeNotasCancelarOrcamento",
    "GeralListadeNotasCancelarVenda", "GeralListadeNotasCancelarCompra", "GeralListadeNotasCancelarTransferencia",
    "GeralListadeNotasCancelarSaidasDiversas", "GeralListadeNotasCancelarDevolucoes", "GeralCancelarDocDiaAnterior",
    "GeralAutorizarVendanoAtacado", "GeralListadeNotasRecuperarPrevenda", "GeralListadeNotasRecuperarOrcamento",
    "GeralListadeNotasRecuperarVenda", "GeralListadeNotasRecuperarCompra", "GeralListadeNotasRecuperarTransferencia",
    "GeralListadeNotasRecuperarSaidasDiversas", "GeralListadeNotasRecuperarDevolucoes",
    "GeralListadeNotasReimprimirPrevenda", "GeralListadeNotasReimprimirOrcamento",
    "GeralListadeNotasReimprimirVenda", "GeralListadeNotasReimprimirCompra",
    "GeralListadeNotasReimprimirTransferencia", "GeralListadeNotasReimprimirSaidasDiversas",
    "GeralListadeNotasReimprimirDevolucoes", "GeralRegistrarRecebimentoCliente", "GeralInserirCliente",
    "GeralEditarCliente", "GeralDescontoporNota", "GeralRankVendedores", "GeralRankVendedoresImprimir",
    "GeralResumoCaixa", "GeralResumoCaixaImprimir", "GeralResumoCaixaDia", "GeralResumoCaixaDiaImprimir",
    "GeralReposicaodeProdutos", "GeralReposicaodeProdutosImprimir", "GeralAbrirOperador", "GeralEncerrarOperador",
    "GeralEncerrarDia", "GeralEncerrarAplicativo", "GeralAutorizarConversaoUnd", "GeralPermiteMovimentarProdutos",
    "GeralListadeNotasCancelarVendaSaidasDiversas", "GeralPermiteTrocarExecutor", "AtendimentoDescontoporItem",
    "AtendimentoRegistrarTrocas", "AtendimentoAutorizarVendaConvenio", "AtendimentoAbandonarCotacao",
    "AtendimentoExcluirItemCotado", "AtendimentoAlterarDescricaoItem", "AtendimentoEncerrarAplicativo",
    "AtendimentoAlterarDataVencCrediario", "ECFDescontoporItem", "ECFCancelarItem", "ECFCancelarCupomFiscal",
    "ECFSangriaFiscal", "ECFSuprimentoFiscal", "ECFAbrirDia", "ECFEncerrarDia", "ECFEncerrarAplicativo",
    "ECFLeituraX", "ECFAbrirGaveta", "WJXListaProdutoAcessar", "WJXListaProdutoInserir", "WJXListaProdutoExcluir",
    "WJXListaProdutoEditar", "WJXListaProdutoEditarPrecos", "WJXListaProdutoEditarImpostos",
    "WJXListaProdutoImprimir", "WJXListaProdutoReajustar", "WJXListaProdutoPesquisar", "WJXListaProdutoFiltrar",
    "WJXListaProdutoEstoque", "WJXListaProdutoInativar", "WJXListaProdutoFracionar", "WJXListaProdutoFichaTecnica",
    "WJXListaProdutoTrocarCodigo", "WJXListaPedidoAcessar", "WJXListaPedidoInserir", "WJXListaPedidoExcluir",
    "WJXListaPedidoEditar", "WJXListaPedidoImprimir", "WJXListaPedidoConfirmar", "WJXListaPedidoPesquisar",
    "WJXListaPedidoFiltrar", "WJXListaPedidoReimprimir", "WJXListaPedidoEstornar", "WJXListaPedidoCancelar",
    "WJXListaCompraAcessar", "WJXListaCompraInserir", "WJXListaCompraExcluir", "WJXListaCompraEditar",
    "WJXListaCompraImprimir", "WJXListaCompraConfirmar", "WJXListaCompraPesquisar", "WJXListaCompraFiltrar",
    "WJXListaCompraReimprimir", "WJXListaCompraEstornar", "WJXListaCompraCancelar", "WJXListaTransferenciaAcessar",
    "WJXListaTransferenciaInserir", "WJXListaTransferenciaExcluir", "WJXListaTransferenciaEditar",
    "WJXListaTransferenciaImprimir", "WJXListaTransferenciaConfirmar", "WJXListaTransferenciaPesquisar",
    "WJXListaTransferenciaFiltrar", "WJXListaTransferenciaReimprimir", "WJXListaTransferenciaEstornar",
    "WJXListaTransferenciaCancelar", "WJXListaTransferenciadtEntrega", "WJXInventarioAcessar",
    "WJXInventarioInserir", "WJXInventarioExcluir", "WJXInventarioEditar", "WJXInventarioImprimir",
    "WJXInventarioConfirmar", "WJXInventarioPesquisar", "WJXInventarioFiltrar", "WJXInventarioImportar",
    "WJXFabricanteAcessar", "WJXFabricanteInserir", "WJXFabricanteExcluir", "WJXFabricanteEditar",
    "WJXFabricanteImprimir", "WJXMarcaAcessar", "WJXMarcaInserir", "WJXMarcaExcluir", "WJXMarcaEditar",
    "WJXMarcaImprimir", "WJXFornecedorAcessar", "WJXFornecedorInserir", "WJXFornecedorExcluir",
    "WJXFornecedorEditar", "WJXFornecedorImprimir", "WJXTransportadorAcessar", "WJXTransportadorInserir",
    "WJXTransportadorExcluir", "WJXTransportadorEditar", "WJXTransportadorImprimir", "WJXAuxiliarAcessar",
    "WJXAuxDepartamentoAcessar", "WJXAuxDepartamentoInserir", "WJXAuxDepartamentoExcluir",
    "WJXAuxDepartamentoEditar", "WJXAuxSecaoAcessar", "WJXAuxSecaoInserir", "WJXAuxSecaoExcluir",
    "WJXAuxSecaoEditar", "WJXAuxPagamentoAcessar", "WJXAuxPagamentoInserir", "WJXAuxPagamentoExcluir",
    "WJXAuxPagamentoEditar", "WJXAuxTipoPagamentoAcessar", "WJXAuxTipoPagamentoInserir",
    "WJXAuxTipoPagamentoExcluir", "WJXAuxTipoPagamentoEditar", "WJXAuxCredorAcessar", "WJXAuxCredorInserir",
    "WJXAuxCredorExcluir", "WJXAuxCredorEditar", "WJXAuxCFOPAcessar", "WJXAuxCFOPInserir", "WJXAuxCFOPExcluir",
    "WJXAuxCFOPEditar", "WJXAuxPlanoAcessar", "WJXAuxPlanoInserir", "WJXAuxPlanoExcluir", "WJXAuxPlanoEditar",
    "WJXEmpresaAcessar", "WJXEmpresaInserir", "WJXEmpresaExcluir", "WJXEmpresaEditar", "WJXCampanhaAcessar",
    "WJXCampanhaInserir", "WJXCampanhaExcluir", "WJXCampanhaEditar", "WJXCampanhaImprimir", "WJXCampanhaConfirmar",
    "WJXCampanhaPesquisar", "WJXCampanhaFiltrar", "WJXCampanhaCancelar", "WJXClienteAcessar", "WJXClienteInserir",
    "WJXClienteExcluir", "WJXClienteEditar", "WJXClienteImprimir", "WJXClienteEditarFinanceiro",
    "WJXClienteEditarHistorico", "WJXClienteInserirCreditoFidelidade", "WJXListaManifestoAcessar",
    "WJXListaManifestoInserir", "WJXListaManifestoExcluir", "WJXListaManifestoEditar", "WJXListaManifestoImprimir",
    "WJXListaManifestoConfirmar", "WJXListaManifestoPesquisar", "WJXListaManifestoFiltrar",
    "WJXListaManifestoReimprimir", "WJXListaManifestoEstornar", "WJXListaManifestoCancelar", "WJXListaSaidaAcessar",
    "WJXListaSaidaInserir", "WJXListaSaidaExcluir", "WJXListaSaidaEditar", "WJXListaSaidaImprimir",
    "WJXListaSaidaConfirmar", "WJXListaSaidaPesquisar", "WJXListaSaidaFiltrar", "WJXListaSaidaReimprimir",
    "WJXListaSaidaEstornar", "WJXListaSaidaCancelar", "WJXListaSaidaPagar", "WJXListaSaidaEntregar",
    "WJXFechaConvenioAcessar", "WJXFaturarVendasAcessar", "WJXCargoAcessar", "WJXCargoInserir", "WJXCargoExcluir",
    "WJXCargoEditar", "WJXFuncionarioAcessar", "WJXFuncionarioInserir", "WJXFuncionarioExcluir",
    "WJXFuncionarioEditar", "WJXBancoAcessar", "WJXBancoInserir", "WJXBancoExcluir", "WJXBancoEditar",
    "WJXListaPlanoContaAcessar", "WJXListaPlanoContaInserir", "WJXListaPlanoContaExcluir",
    "WJXListaPlanoContaEditar", "WJXListaPlanoContaImprimir", "WJXListaPlanoContaConfirmar",
    "WJXListaPlanoContaPesquisar", "WJXListaPlanoContaFiltrar", "WJXListaPlanoContaReimprimir",
    "WJXListaPlanoContaEstornar", "WJXListaPlanoContaCancelar", "WJXListaHistoricoAcessar",
    "WJXListaHistoricoInserir", "WJXListaHistoricoExcluir", "WJXListaHistoricoEditar", "WJXListaHistoricoImprimir",
    "WJXListaHistoricoConfirmar", "WJXListaHistoricoPesquisar", "WJXListaHistoricoFiltrar",
    "WJXListaHistoricoReimprimir", "WJXListaHistoricoEstornar", "WJXListaHistoricoCancelar", "WJXListaPagarAcessar",
    "WJXListaPagarInserir", "WJXListaPagarExcluir", "WJXListaPagarEditar", "WJXListaPagarImprimir",
    "WJXListaPagarEmitirRecibo", "WJXListaPagarPesquisar", "WJXListaPagarFiltrar", "WJXListaPagarAutorizar",
    "WJXListaPagarBaixar", "WJXListaPagarEstornar", "WJXListaPagarProvisionar", "WJXListaPagarVerPagamento",
    "WJXListaPagarAnalisar", "WJXListaReceberAcessar", "WJXListaReceberInserir", "WJXListaReceberExcluir",
    "WJXListaReceberEditar", "WJXListaReceberImprimir", "WJXListaReceberEmitirRecibo", "WJXListaReceberPesquisar",
    "WJXListaReceberFiltrar", "WJXListaReceberListarCheques", "WJXListaReceberBaixar", "WJXListaReceberEstornar",
    "WJXListaReceberProrrogar", "WJXListaReceberVerHistorico", "WJXListaReceberAnalisar", "WJXListaReceberCobrar",
    "WJXListaReceberAlterarJuros", "WJXListaCaixaAcessar", "WJXListaCaixaInserir", "WJXListaCaixaExcluir",
    "WJXListaCaixaEditar", "WJXListaCaixaImprimir", "WJXListaCaixaPesquisar", "WJXListaCaixaFiltrar",
    "WJXListaCaixaFluxoPresente", "WJXListaCaixaFluxoFuturo", "WJXListaCaixaCadastrarCaixas",
    "WJXProdutoConsultaEstoque", "WJXProdutoConsultaCardex", "WJXProdutoConsultaReposicao",
    "WJXProdutoRelatorioTabela", "WJXProdutoRelatorioEtiqueta", "WJXProdutoRelatorioSaldoEstoque",
    "WJXProdutoRelatorioValorEstoque", "WJXProdutoRelatorioInventario", "WJXProdutoRelatorioConferencia",
    "WJXFaturamentoConsultaResumodeCaixa", "WJXFaturamentoConsultaNotasEmitidas",
    "WJXFaturamentoConsultaConvenioPeriodo", "WJXFaturamentoConsultaConvenioVencimento",
    "WJXFaturamentoRelatorioNotasFiscais", "WJXFaturamentoRelatorioComissao", "WJXFaturamentoRelatorioEntregas",
    "WJXFaturamentoRankProdutos", "WJXFaturamentoRankClientes", "WJXFaturamentoRankEmpresas",
    "WJXFaturamentoRankFornecedores", "WJXSistemaUsuario", "WJXSistemaLogoff", "WJXSistemaDados",
    "WJXSistemaReprocessarDados", "WJXSistemaAcessarLogSistema", "WJXSistemaAcessarLogErros",
    "AvisoProdutoEstoqueMinimo", "AvisoProdutoEstoqueMaximo", "AvisoProdutoParados", "AvisoProdutoemFalta",
    "AvisoProdutoNegativo", "AvisoFinanceiroPagaremAtraso", "AvisoFinanceiroPagaraVencer",
    "AvisoFinanceiroReceberemAtraso", "AvisoFinanceiroReceberaVencer",
    // the data-movement console's login; the attendance's change of an
    // item's description
    "Transdal", "AtendimentoAlterarDescricao"
};

// The columns of the parameter template, in the order of its creation; the
// per-computer table is created with the same columns.
const char* const kParameterTemplate[] = {
    "clienteCodigo int",
    "ativaAtacado bit",
    "vendedorPadrao bit",
    "codigoVendedorPadrao varchar(5)",
    "ativado bit",
    "pesqProdResumido bit",
    "computador varchar(50)",
    "F1 smallint",
    "F2 smallint",
    "F3 smallint",
    "F4 smallint",
    "F5 smallint",
    "F6 smallint",
    "F7 smallint",
    "F8 smallint",
    "F9 smallint",
    "F10 smallint",
    "F11 smallint",
    "F12 smallint",
    "caixaF1 smallint",
    "caixaF2 smallint",
    "caixaF3 smallint",
    "caixaF4 smallint",
    "caixaF5 smallint",
    "caixaF6 smallint",
    "caixaF7 smallint",
    "caixaF8 smallint",
    "caixaF9 smallint",
    "caixaF10 smallint",
    "caixaF11 smallint",
    "caixaF12 smallint",
    "mudarPrecoTransferencia bit",
    "aceitaEstoqueZeradoTransferencia bit",
    "modoCaixa smallint",
    "pedirSenhaCaixa bit",
    "tipoPesquisaProduto smallint",
    "modoVarejoAtacado smallint",
    "modoCheckout smallint",
    "modoDepurador smallint",
    "clienteOrcamento bit",
    "pedirSenhaAlteracaoOrcamento bit",
    "ECF smallint",
    "controlaECF bit",
    "abriGaveta bit",
    "cancelaNotaCaixa bit",
    "pesquisaCliente int",
    "abrirOperador bit",
    "pedirAlteracaoOrcamento bit",
    "checkoutDadosEmpresa bit",
    "checkoutTipoImpressao smallint",
    "checkoutColuna smallint",
    "produtoEstoque bit",
    "casaDecimal int",
    "tipoOperador int",
    "emiteCupomNaoFiscal bit",
    "TI smallint",
    "empresa varchar(60)",
    "fantasia varchar(60)",
    "loja varchar(2)",
    "caixa varchar(2)",
    "terminal varchar(2)",
    "filial varchar(2)",
    "selecionaFilial bit",
    "pedirComfirmacaoImprimir bit",
    "portaImpressora varchar(100)",
    "pedirSenhaVisualizacaoVendas bit",
    "permiteEstoqueNegativo bit",
    "permitirImprimir bit",
    "permiteRecuparaPrevenda bit",
    "permiteRecuperaVenda bit",
    "pedirSenhaCancelamento bit",
    "checkoutCFOP varchar(7)",
    "copiasCupom smallint",
    "checkoutImprimiCupom bit",
    "geraContasReceber bit",
    "IndentificaCliente bit",
    "verificaCadaItem bit",
    "permiteAlteraPreco bit",
    "acumulativoItem bit",
    "cnpjIEempresa bit",
    "PerguntaImpCNFnoCaixa bit",
    "PortaECF smallint",
    "checkoutAtivarGuilhotinaEpson bit",
    "GeralPedirSenhaCadastrarCliente bit",
    "GeralIncluirMarcaDescVenda bit",
    "GeralBalancaModelo smallint",
    "GeralBalancaPorta smallint",
    "GeralBalancaVelocidade smallint",
    "GeralBalancaData smallint",
    "GeralBalancaParidade smallint",
    "GeralBalancaStop smallint",
    "GeralBalancaFluxo smallint",
    "GeralBalancaTimeOut smallint",
    "GeralImpressoraLinhasporPagina smallint",
    "GeralImpressoraEnviaEject bit",
    "GeralEtiquetaPortaImpressora text",
    "GeralBuscaPrecoPathServer text",
    "MarlunePermiteTransferirQtdMaior bit",
    "MarluneLimitePadraoConvenio smallint",
    "checkoutImprimirVencimento bit",
    "checkoutPedirSenhaparaExcluirItem bit",
    "checkoutModeloRelatorioVenda smallint",
    "idEstoqueInsumo varchar(4)",
    "idEstoqueProcesso varchar(4)",
    "idEstoqueAcabado varchar(4)",
    "checkoutAtivarGuilhotinaBematech bit",
    "checkoutModeloImpNFBematech varchar(20)",
    "checkoutPortaImpNFBematech varchar(20)",
    "GeralBalancaCodigoComprimento smallint",
    "GeralBalancaCodigoDado smallint",
    "GeralDescontoCalculo smallint",
    "GeralDescontoTipo smallint",
    "GeralDescontoValorMaximo money",
    "GeralDescontoArredondamento bit",
    "pedirSenhaRecuperarOrcamento bit",
    "pedirSenhaRecuperarPrevenda bit",
    "checkoutImprimirMensagemRodape1 text",
    "checkoutImprimirMensagemRodape2 text",
    "checkoutImprimirMensagemRodape3 text",
    "GeralPesquisarProdutoDescricaoInicial bit",
    "GeralSelecionarTabeladePrecos bit",
    "GeralTabeladePrecosporCliente bit",
    "GeralModeloRelatorioTabeladePrecos smallint",
    "GeralBalancaTruncarValor smallint",
    "GeralRelatorioOmitirDataEmissaoResumoCaixa bit",
    "ajustaPreco bit",
    "GeralAtualizaExePathServer text",
    "GeralCreditarAutomaticoTrocaDevolucao bit",
    "MarlunePermiteSelecionaridCobrancaCompra bit",
    "MarlunePermiteSelecionaridEstoqueCompra bit",
    "AvisaEstoqueNegativo bit",
    "ECFEmitirCupomFiscalnoFinal bit",
    "ECFEmitirServiconoCupomFiscal bit",
    "GeralFecharPesquisaProduto bit",
    "GeralImagemWallPaper varchar(200)",
    "GeralImagemOrcamento varchar(200)",
    "GeralImagemRecibo varchar(200)",
    "WJXVendaMarkupDecimal bit",
    "WJXPermiteItemDuplicadonaCompra bit",
    "WJXInventarioExigeJustificativaparaDivergente bit",
    "NFeDadosAdicionais varchar(1000)",
    "ECFCancelarPrevendacomCupomFiscal bit",
    "ECFInformarParcelas bit",
    "ECFValorMaximoporItem money",
    "WJXTransferenciaRequerConfirmacaoDestinatario bit",
    "ECFExibirResumoListaNotas bit"
};

// Columns brought by the build 500 parameter step (where a column is also in
// the template, the wider type stands), then the ones that step adds directly.
const char* const kParametersBuild500[] = {
    "empresa varchar(60) NULL",
    "fantasia varchar(60) NULL",
    "loja varchar(2) NULL",
    "idEstoqueInsumo varchar(4) NULL",
    "idEstoqueProcesso varchar(4) NULL",
    "idEstoqueAcabado varchar(4) NULL",
    "caixa varchar(2) NULL",
    "terminal varchar(2) NULL",
    "filial varchar(2) NULL",
    "selecionaFilial bit",
    "pesqProdResumido bit",
    "ativado bit",
    "tipoPesquisaProduto int",
    "modoDepurador int",
    "casaDecimal int",
    "cnpjIEempresa bit",
    "verificaCadaItem bit",
    "permitirImprimir bit",
    "permiteRecuperaVenda bit",
    "permiteRecuparaPrevenda bit",
    "pedirSenhaVisualizacaoVendas bit",
    "pedirSenhaAlteracaoOrcamento bit",
    "checkoutTipoImpressao int",
    "portaImpressora varchar(100) NULL",
    "checkoutColuna int",
    "checkoutAtivarGuilhotinaEpson bit",
    "checkoutAtivarGuilhotinaSweda bit",
    "checkoutAtivarGuilhotinaBematech bit",
    "checkoutModeloImpNFBematech varchar(20) NULL",
    "checkoutPortaImpNFBematech varchar(20) NULL",
    "copiasCupom int",
    "GeralPedirSenhaCadastrarCliente bit",
    "GeralIncluirMarcaDescVenda bit",
    "GeralPesquisarProdutoDescricaoInicial bit",
    "GeralSelecionarTabeladePrecos bit",
    "GeralTabeladePrecosporCliente bit",
    "GeralModeloRelatorioTabeladePrecos int",
    "GeralRelatorioOmitirDataEmissaoResumoCaixa bit",
    "GeralBalancaModelo int",
    "GeralBalancaPorta int",
    "GeralBalancaVelocidade int",
    "GeralBalancaData int",
    "GeralBalancaParidade int",
    "GeralBalancaStop int",
    "GeralBalancaFluxo int",
    "GeralBalancaTimeOut int",
    "GeralBalancaCodigoComprimento int",
    "GeralBalancaCodigoDado int",
    "GeralBalancaTruncarValor int",
    "GeralImpressoraLinhasporPagina int",
    "GeralImpressoraEnviaEject bit",
    "GeralEtiquetaPortaImpressora varchar(100) NULL",
    "GeralBuscaPrecoPathServer varchar(100) NULL",
    "GeralAtualizaExePathServer varchar(200) NULL",
    "GeralDescontoCalculo int",
    "GeralDescontoTipo int",
    "GeralDescontoValorMaximo money",
    "GeralDescontoArredondamento bit",
    "GeralCreditarAutomaticoTrocaDevolucao bit",
    "GeralFecharPesquisaProduto bit",
    "GeralImagemWallPaper varchar(200) NULL",
    "GeralImagemOrcamento varchar(200) NULL",
    "GeralImagemRecibo varchar(200) NULL",
    "GeralImagemAniversario varchar(200) NULL",
    "GeralImagemPrevenda varchar(200) NULL",
    "GeralSenhaparaVendanoAtacado bit",
    "ajustaPreco bit",
    "mudarPrecoTransferencia bit",
    "modoVarejoAtacado int",
    "aceitaEstoqueZeradoTransferencia bit",
    "MarlunePermiteTransferirQtdMaior bit",
    "MarluneLimitePadraoConvenio int",
    "MarlunePermiteSelecionaridCobrancaCompra bit",
    "MarlunePermiteSelecionaridEstoqueCompra bit",
    "WJXVendaMarkupDecimal bit",
    "WJXPermiteItemDuplicadonaCompra bit",
    "WJXInventarioExigeJustificativaparaDivergente bit",
    "WJXTransferenciaRequerConfirmacaoDestinatario bit default 0",
    "WJXTaxaPadraoparaRecebimentos money default 0",
    "WJXTaxaMultaparaRecebimentos money default 0",
    "NFeDadosAdicionais varchar(1000) NULL",
    "NFeAtivaeDesativaSSL bit default 0",
    "modoCaixa int",
    "clienteOrcamento bit",
    "pedirAlteracaoOrcamento bit",
    "permiteEstoqueNegativo bit",
    "AvisaEstoqueNegativo bit",
    "pedirSenhaCancelamento bit",
    "pedirSenhaRecuperarOrcamento bit",
    "pedirSenhaRecuperarPrevenda bit",
    "geraContasReceber bit",
    "IndentificaCliente bit",
    "permiteAlteraPreco bit",
    "acumulativoItem bit",
    "checkoutDadosEmpresa bit",
    "checkoutCFOP varchar(7)",
    "checkoutImprimirVencimento bit",
    "checkoutImprimiCupom bit",
    "checkoutImprimirMensagemRodape1 varchar(100)",
    "checkoutImprimirMensagemRodape2 varchar(100)",
    "checkoutImprimirMensagemRodape3 varchar(100)",
    "checkoutPedirSenhaparaExcluirItem bit",
    "checkoutModeloRelatorioVenda int",
    "ECF int",
    "PortaECF int",
    "controlaECF bit",
    "abriGaveta bit",
    "PerguntaImpCNFnoCaixa bit",
    "cancelaNotaCaixa bit",
    "pedirSenhaCaixa bit",
    "emiteCupomNaoFiscal bit",
    "pedirComfirmacaoImprimir bit",
    "modoCheckout int",
    "pesquisaCliente int",
    "abrirOperador bit",
    "produtoEstoque bit",
    "tipoOperador int",
    "ECFEmitirCupomFiscalnoFinal bit",
    "ECFEmitirServiconoCupomFiscal bit",
    "ECFCancelarPrevendacomCupomFiscal bit",
    "ECFInformarParcelas bit",
    "ECFValorMaximoporItem money",
    "ECFExibirResumoListaNotas bit",
    "ECFEmitirReciboPagtoUnificado bit",
    "ECFEmitirResumodeItensVendidos bit",
    "WJXTransferenciaAvisarItemConferidoaMaior bit default 1",
    "PermiteReconferirTransferencia bit default 1",
    "WJXInventarioTipo int default 0",
    "WJXClienteTipoCadastro int default 0",
    "GeralPedirSenhaMovimentarProduto bit",
    "resumoDeCaixaComSangria bit",
    "inventarioSemCodigoReduzido bit",
    "recuperaVendedorAoRecuperarPrevenda bit",
    "prevendaComDadosEntrega bit",
    "ImprimeAvisosTroca bit",
    "ECFInformarVendedornaVenda bit",
    "exibeColunaDescontoNFe bit",
    "ocultarAvisosNFCe bit",
    "permiteDescontoCaixaPrevenda bit",
    "WJXClienteTipoCadastro int",
    "GeralPedirSenhaMovimentoProduto bit",
    "ECFInformarVendedornaVenda bit",
    "RecuperaVendedoraoRecuperarPrevenda bit",
    "ImprimeAvisoTroca bit",
    "ExibeColunaDescontoNFe bit",
    "PrevendacomDadosEntrega bit",
    "ResumodeCaixacomSangria bit",
    "InventariosemCodigoReduzido bit",
    "OcultarAvisoNFCe bit",
    "PermiteDescontoCaixaPrevenda bit",
    "GeralPedirSenhaMovimentarProduto bit",
};

// Parameters the programs read that later builds add (2000, 2500 and its
// sprints, 1600), with the type and default of their addition.
const char* const kParametersLater[] = {
    "GeralProdutoTipoCadastro int default 0",
    "ImprimirParcelasRestantesTituloPago bit default 0",
    "GerarTituloCartDebito bit default 0",
    "SolicitarClienteRecibo bit default 0",
    "ECFImprimeIdentificadorSeq bit default 0",
    "NFCeMensagemRodape varchar(1000) NULL",
    "MFeChaveValidador varchar(50) NULL",
    "MFEAssinaturaSH varchar(350) NULL",
    "MFECNPJSH varchar(50) NULL",
    "MFEImpressao varchar(100) NULL",
    "GeralModeloCarne int default 0",
    "GeralModeloCartaCobranca varchar(100) NULL",
    "CopiasRecebimentos int default 2",
    "GeralCreditoRevendedor bit default 0",
    "GeralPedirSenhaAlterarVencCrediario bit default 0",
    "WJXInventarioPermiteAbrirQuorvelInventario bit default 0",
    "WJXRegimeContabil int default 1",
    "IdCentralTransdal varchar(4) NULL",
    "WJXModeloRelatorioCompra int default 0",
    "ExigirCPFClienteCancelarVenda bit default 0",
    "GeralIncluirEspacoAssinatura bit default 0",
    "GeralAtivaSonsSistema bit default 0",
    "GeralPadraoConfigWin int default 0",
    "WJXTransferenciaAjusteAutomaticodoEstoqueEmitente bit default 0",
    "GeralImprimirDocumentoPTroca bit default 0",
    "PermiteDebitoSemCredito bit default 0",
    "ATDOrdenarItemAlfabetico bit default 0",
    "RelatoriosResumoCaixaTDM bit default 0",
};

// The parameters only the till reads, with the defaults the till expects
// of a new workstation: it asks before printing, asks the right to see the
// sales, and takes items up to 999.999,00. (The till's flags that later
// builds added carry their default 0 in their own declarations.)
const char* const kTillParameterDefaults[] = {
    "abriGaveta bit default 0",
    "pesquisaCliente int default 1",
    "ECFInformarVendedornaVenda bit default 0",
    "ECFEmitirCupomFiscalnoFinal bit default 0",
    "ECFCancelarPrevendacomCupomFiscal bit default 0",
    "emiteCupomNaoFiscal bit default 0",
    "PerguntaImpCNFnoCaixa bit default 1",
    "pedirComfirmacaoImprimir bit default 1",
    "GeralEtiquetaPortaImpressora varchar(100) NULL default ''",
    "pedirSenhaVisualizacaoVendas bit default 1",
    "checkoutModeloImpNFBematech varchar(20) NULL default ''",
    "GeralSenhaparaVendanoAtacado bit default 0",
    "verificaCadaItem bit default 0",
    "OcultarAvisosNFCe bit default 0",
    "GeralBalancaData int default 0",
    "GeralBalancaFluxo int default 0",
    "GeralBalancaModelo int default 0",
    "GeralBalancaParidade int default 0",
    "GeralBalancaPorta int default 0",
    "GeralBalancaStop int default 0",
    "GeralBalancaTimeOut int default 0",
    "GeralBalancaVelocidade int default 0",
    "GeralBalancaCodigoComprimento int default 0",
    "GeralBalancaCodigoDado int default 0",
    "GeralDescontoCalculo int default 0",
    "GeralDescontoValorMaximo money default 0",
    "ECFValorMaximoporItem money default 999999",
    "permiteDescontoCaixaPrevenda bit default 0",
    // a new workstation sells with the usual sale CFOP of the seeded
    // natures (the attendance and the till warn of a missing one)
    "checkoutCFOP varchar(7) default '5102'",
};

void parameterTable(CatalogueBuilder& b, const QString& name, const QString& progress)
{
    TableFragment t = b.table(name).progress(progress);
    for (const char* c : kParameterTemplate)
        t.col(QString::fromUtf8(c));
    for (const char* c : kParametersBuild500)
        t.col(QString::fromUtf8(c));
    for (const char* c : kParametersLater)
        t.col(QString::fromUtf8(c));
    for (const char* c : kTillParameterDefaults)
        t.col(QString::fromUtf8(c));
}

// The schedule of the data-movement program; the branch copy has all but
// the last two transfer flags.
void scheduleTable(CatalogueBuilder& b, const QString& name, bool withBranchFlags)
{
    TableFragment t = b.table(name).progress(QStringLiteral("Criando Tabela de Agendamento de Tarefas"));
    t.cols({"idagd int identity(1,1) NOT NULL", "aliasatividade varchar(150) NOT NULL", "usuario_idusuario int",
            "dataagd datetime NOT NULL", "dataInicio datetime", "dataFim datetime", "dirsaida varchar(150)",
            "idorigem varchar(4) NOT NULL", "iddestino varchar(4) NOT NULL", "tipoConexao int", "tipoexportacao int",
            "descricao varchar(1)", "UsuarioIns varchar(50) NOT NULL", "DataIns datetime NOT NULL",
            "UsuarioUpd varchar(50)", "DataUpd datetime", "UsuarioDel varchar(50)", "DataDel datetime", "TipoOp int",
            "AtividadeRec bit", "TipoRec int", "Concluido int",
            // widened from int by build 1600
            "DiasInc decimal(18,8)",
            "SemanasInc int", "MesesInc int", "DiaDoMesInc int", "SegRec bit", "TerRec bit", "QuaRec bit",
            "QuiRec bit", "SexRec bit", "SabRec bit", "DomRec bit", "ProximaAtividade datetime",
            "tbVendas bit NOT NULL", "tbCompras bit", "tbTransferencia bit", "tbInventarios bit", "tbProdutos bit",
            "tbTransportadora bit", "tbPedidos bit", "tbOperacoes bit", "tbContas bit", "tbFuncionarios bit",
            "tbUsuarios bit", "tbClientes bit", "tbEmpresas bit", "tbMovimentacao bit", "tbBackup bit"});
    if (withBranchFlags)
        t.cols({"tbTransferenciaParaFilial bit", "tbPlanoDeContas bit"});
}

} // namespace

QStringList tillParameterColumns()
{
    QStringList names;
    for (const char* c : kTillParameterDefaults)
        names << QString::fromUtf8(c).section(QLatin1Char(' '), 0, 0);
    return names;
}

void systemTables(CatalogueBuilder& b)
{
    b.table(QStringLiteral("zsismensagem")).progress(QStringLiteral("Criando: zsisMensagem"))
        .cols({"id int", "mensagem text", "ling varchar(30)", "dtInserido datetime default getdate()",
               "aordem int identity(1,1)"});

    b.table(QStringLiteral("tbVersaoSistema")).progress(QStringLiteral("Criando: VersaoSistema."))
        .cols({"BUILD varchar(30) NOT NULL", "dtAtualizacao datetime", "sprintAtualizacao int default 1"});

    b.table(QStringLiteral("tbContaNotas")).progress(QStringLiteral("Criando: tbContaNotas."))
        .cols({"Status int", "Numero int", "Codloj varchar(4)", "Terminal varchar(4)",
               "dtInserido datetime default getdate()"});

    b.table(QStringLiteral("tbComputador")).progress(QStringLiteral("Criando Tabela tbComputador"))
        .cols({"computador varchar(100)", "usuario varchar(100)", "IP varchar(25)", "TI int", "dtInserir datetime",
               "serialMB varchar(100)", "dtAlterar datetime", "macAddress varchar(100)", "sistema varchar(100)"});

    parameterTable(b, QStringLiteral("tbParametroSistemaDef"), QStringLiteral("Criando Tabela tbParametroSistemaDEF"));
    parameterTable(b, QStringLiteral("tbParametroSistema"), QStringLiteral("Criando Tabela tbParametroSistema"));

    scheduleTable(b, QStringLiteral("Agendamento"), true);
    scheduleTable(b, QStringLiteral("tbSisAgendamento"), false);

    b.table(QStringLiteral("logTransdal")).progress(QStringLiteral("Criando Tabela de Log de Movimentação de Dados"))
        .cols({"id int identity(1,1) NOT NULL", "operac varchar(50)"});
    b.table(QStringLiteral("tbSislogTransdal")).progress(QStringLiteral("Criando Tabela de Log de Movimentação de Dados"))
        .cols({"id int identity(1,1) NOT NULL", "operac varchar(50)"});

    b.table(QStringLiteral("tbSisusuario")).progress(QStringLiteral("Criando Tabela de Usuarios"))
        .cols({"idUsuario int NOT NULL", "Nome varchar(50)", "Senha varchar(20)", "UsuarioIns int", "DataIns datetime",
               "UsuarioUpd int", "DataUpd datetime", "UsuarioDel int", "DataDel datetime", "UsuarioBloqueado bit",
               "DataBloqueio datetime", "CodBloqueio int", "idPerfil int", "tentativas int NOT NULL"});

    b.table(QStringLiteral("tbSisFiliais")).progress(QStringLiteral("Criando Tabela de Filais"))
        .cols({"idFilia int NOT NULL", "Nome varchar(50)", "ip varchar(20)", "login varchar(50)", "Senha varchar(20)",
               "UsuarioIns int", "DataIns datetime", "UsuarioUpd int", "DataUpd datetime", "UsuarioDel int",
               "DataDel datetime"});

    // User profiles: the table predates the updater, which only adds the
    // rights (and the insertion date); its key and name are as the programs
    // read them.
    b.table(QStringLiteral("tbPerfilUsuarios"), Origin::Baseline)
        .cols({"CodPerfil varchar(3) NOT NULL", "NomePerfil varchar(50)", "NivelPerfil int"})
        .pk(QStringLiteral("PK_tbPerfilUsuarios"), {QStringLiteral("CodPerfil")});
    TableFragment profiles = b.table(QStringLiteral("tbPerfilUsuarios"));
    profiles.col(QStringLiteral("dtInserido datetime default getdate()"));
    QStringList seedColumns{QStringLiteral("CodPerfil"), QStringLiteral("NomePerfil")};
    QVariantList everyRight{QStringLiteral("000"), QStringLiteral("ADMINISTRADOR")};
    for (const char* r : kRights) {
        const QString key = QString::fromLatin1(r);
        profiles.col(key + QStringLiteral(" bit default 0"));
        seedColumns.append(key);
        everyRight.append(1);
    }
    // profile "000" holds every right
    b.seed(QStringLiteral("tbPerfilUsuarios"), seedColumns, {QStringLiteral("CodPerfil")}, {everyRight});
}

} // namespace schema::fragments

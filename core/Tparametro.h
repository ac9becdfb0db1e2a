#pragma once
// The per-computer system parameters: one typed getter per column of the
// workstation's row in tbParametroSistema (keyed by the workstation name and
// TI) and getters for the company row of the workstation's store. Nothing
// is cached: every call runs one query, so a change made by the
// configuration program applies at the next call. A missing row or a NULL
// column reads false, 0, an empty text or a zero amount.

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TNucleo;

// Boolean parameters.
#define TPARAMETRO_BOOL_COLUMNS(X) \
    X(PermiteSobrescreverVendaCentral, PermiteSobrescreverVendaCentral) \
    X(PermiteSobrescreverProdutoCentral, PermiteSobrescreverProdutoCentral) \
    X(ajustaPreco, AjustaPreco) X(mudarPrecoTransferencia, MudarPrecoTransferencia) X(controlaECF, ControlaECF) \
    X(ECFEmitirReciboPagtoUnificado, ECFEmitirReciboPagtoUnificado) \
    X(ECFEmitirResumodeItensVendidos, ECFEmitirResumodeItensVendidos) X(checkoutDadosEmpresa, CheckoutDadosEmpresa) \
    X(cnpjIEempresa, CnpjIEempresa) X(ECFinformarParcelas, ECFinformarParcelas) \
    X(ECFExibirResumoListaNotas, ECFExibirResumoListaNotas) X(ECFemitirServiconoCupomFiscal, ECFemitirServiconoCupomFiscal) \
    X(permiteEstoqueNegativo, PermiteEstoqueNegativo) X(permitirImprimir, PermitirImprimir) \
    X(permiteRecuparaPrevenda, PermiteRecuparaPrevenda) X(permiteRecuperaVenda, PermiteRecuperaVenda) \
    X(ativaAtacado, AtivaAtacado) X(pedirSenhaRecuperarOrcamento, PedirSenhaRecuperarOrcamento) \
    X(CalcularAcrescimoAutomatico, CalcularAcrescimoAutomatico) \
    X(pedirSenhaRecuperarPrevenda, PedirSenhaRecuperarPrevenda) \
    X(checkoutAtivarGuilhotinaSweda, CheckoutAtivarGuilhotinaSweda) \
    X(checkoutAtivarGuilhotinaBematech, CheckoutAtivarGuilhotinaBematech) \
    X(GeralPedirSenhaCadastrarCliente, GeralPedirSenhaCadastrarCliente) X(GeralFecharPesquisaProduto, GeralFecharPesquisaProduto) \
    X(GeralIncluirMarcaDescVenda, GeralIncluirMarcaDescVenda) \
    X(MarlunePermiteTransferirQtdMaior, MarlunePermiteTransferirQtdMaior) X(WJXVendaMarkupDecimal, WJXVendaMarkupDecimal) \
    X(WJXPermiteItemDuplicadonaCompra, WJXPermiteItemDuplicadonaCompra) \
    X(WJXInventarioExigeJustificativaparaDivergente, WJXInventarioExigeJustificativaparaDivergente) \
    X(WJXInventarioPermiteAbrirQuorvelInventario, WJXInventarioPermiteAbrirQuorvelInventario) \
    X(GeralPesquisarProdutoDescricaoInicial, GeralPesquisarProdutoDescricaoInicial) \
    X(GeralIncluirEspacoAssinatura, GeralIncluirEspacoAssinatura) X(GeralCreditoRevendedor, GeralCreditoRevendedor) \
    X(GeralPedirSenhaAlterarVencCrediario, GeralPedirSenhaAlterarVencCrediario) \
    X(ExigirCPFClienteCancelarVenda, ExigirCPFClienteCancelarVenda) X(GeralAtivaSonsSistema, GeralAtivaSonsSistema) \
    X(GeralImprimirDocumentoPTroca, GeralImprimirDocumentoPTroca) \
    X(GeralCreditarAutomaticoTrocaDevolucao, GeralCreditarAutomaticoTrocaDevolucao) \
    X(GeralTabeladePrecosporCliente, GeralTabeladePrecosporCliente) \
    X(GeralRelatorioOmitirDataEmissaoResumoCaixa, GeralRelatorioOmitirDataEmissaoResumoCaixa) \
    X(GeralImpressoraEnviaEject, GeralImpressoraEnviaEject) \
    X(MarlunePermiteSelecionaridCobrancaCompra, MarlunePermiteSelecionaridCobrancaCompra) \
    X(MarlunePermiteSelecionaridEstoqueCompra, MarlunePermiteSelecionaridEstoqueCompra) \
    X(WJXTransferenciaRequerConfirmacaoDestinatario, WJXTransferenciaRequerConfirmacaoDestinatario) \
    X(ATDOrdenarItemAlfabetico, ATDOrdenarItemAlfabetico) \
    X(WJXTransferenciaAjusteAutomaticodoEstoqueEmitente, WJXTransferenciaAjusteAutomaticodoEstoqueEmitente) \
    X(WJXTransferenciaAvisaritemConferidoaMaior, WJXTransferenciaAvisaritemConferidoaMaior) \
    X(ImprimeAvisosTroca, ImprimeAvisosTroca) X(recuperaVendedorAoRecuperarPrevenda, RecuperaVendedorAoRecuperarPrevenda) \
    X(PermiteReconferirTransferencia, PermiteReconferirTransferencia) X(PermiteDebitoSemCredito, PermiteDebitoSemCredito) \
    X(ImprimirParcelasRestantesTituloPago, ImprimirParcelasRestantesTituloPago) \
    X(GerarTituloCartDebito, GerarTituloCartDebito) X(SolicitarClienteRecibo, SolicitarClienteRecibo) \
    X(prevendaComDadosEntrega, PrevendaComDadosEntrega) X(resumoDeCaixaComSangria, ResumoDeCaixaComSangria) \
    X(RelatoriosResumoCaixaTDM, RelatoriosResumoCaixaTDM) X(inventarioSemCodigoReduzido, InventarioSemCodigoReduzido) \
    X(ECFImprimeIdentificadorSeq, ECFImprimeIdentificadorSeq) \
    X(AdicionarCPFVendedorNFE, AdicionarCPFVendedorNFE) X(AdicionarCNPJRevendedorNFE, AdicionarCNPJRevendedorNFE) \
    X(AdicionarCPFCNPJAutXMLNFE, AdicionarCPFCNPJAutXMLNFE) \
    X(AdicionarTagsRespTecnicoNFE, AdicionarTagsRespTecnicoNFE) X(AdicionarTagsRespTecnicoNFCE, AdicionarTagsRespTecnicoNFCE)

// Integer parameters read as stored.
#define TPARAMETRO_INT_COLUMNS(X) \
    X(DiasExportacao, DiasExportacao) \
    X(checkoutTipoImpressao, CheckoutTipoImpressao) X(casaDecimal, CasaDecimal) X(tipoOperador, TipoOperador) \
    X(GeralModeloCarne, GeralModeloCarne) X(copiasCupom, CopiasCupom) X(CopiasRecebimentos, CopiasRecebimentos) \
    X(GeralModeloRelatorioTabeladePrecos, GeralModeloRelatorioTabeladePrecos) \
    X(GeralImpressoraLinhasporPagina, GeralImpressoraLinhasporPagina) \
    X(MarluneLimitePadraoConvenio, MarluneLimitePadraoConvenio) X(WJXRegimeContabil, WJXRegimeContabil)

// Integer columns read as a flag: true for any non-zero value / only for 1.
#define TPARAMETRO_NONZERO_COLUMNS(X) X(modoDepurador, ModoDepurador) X(checkoutColuna, CheckoutColuna)
#define TPARAMETRO_ONE_COLUMNS(X) \
    X(GeralBalancaTruncarValor, GeralBalancaTruncarValor) X(WJXModeloRelatorioCompra, WJXModeloRelatorioCompra) \
    X(WJXInventarioTipo, WJXInventarioTipo) X(GeralPadraoConfigWin, GeralPadraoConfigWin)

// Enumerated columns: values from..to pass, any other reads 0.
#define TPARAMETRO_RANGE_COLUMNS(X) \
    X(tipoPesquisaProduto, TipoPesquisaProduto, 0, 4) X(modoCaixa, ModoCaixa, 1, 4) \
    X(modoCheckOut, ModoCheckOut, 1, 4) X(checkoutModeloRelatorioVenda, CheckoutModeloRelatorioVenda, 1, 6) \
    X(WJXClienteTipoCadastro, WJXClienteTipoCadastro, 1, 2) X(GeralProdutoTipoCadastro, GeralProdutoTipoCadastro, 1, 2) \
    X(CampoPesquisaProduto, CampoPesquisaProduto, 0, 8)

// Text parameters, trimmed.
#define TPARAMETRO_TEXT_COLUMNS(X) \
    X(caixa, Caixa) X(terminal, Terminal) X(portaImpressora, PortaImpressora) X(checkoutCFOP, CheckoutCFOP) \
    X(checkoutImprimirMensagemRodape1, CheckoutImprimirMensagemRodape1) \
    X(checkoutImprimirMensagemRodape2, CheckoutImprimirMensagemRodape2) \
    X(checkoutImprimirMensagemRodape3, CheckoutImprimirMensagemRodape3) X(idEstoqueprocesso, IdEstoqueprocesso) \
    X(idEstoqueAcabado, IdEstoqueAcabado) X(GeralAtualizaExePathServer, GeralAtualizaExePathServer) \
    X(GeralImagemWallPaper, GeralImagemWallPaper) X(GeralImagemOrcamento, GeralImagemOrcamento) \
    X(GeralImagemRecibo, GeralImagemRecibo) X(GeralModeloCartaCobranca, GeralModeloCartaCobranca) \
    X(GeralImagemAniversario, GeralImagemAniversario) X(GeralImagemPrevenda, GeralImagemPrevenda) \
    X(NFCeMensagemRodape, NFCeMensagemRodape) X(MFeChaveValidador, MFeChaveValidador) \
    X(MFEAssinaturaSH, MFEAssinaturaSH) X(MFECNPJSH, MFECNPJSH) X(MFEImpressao, MFEImpressao) \
    X(IdCentralTransdal, IdCentralTransdal) X(NFeDadosAdicionais, NFeDadosAdicionais)

// Money parameters.
#define TPARAMETRO_MONEY_COLUMNS(X) \
    X(WJXTaxaPadraoparaRecebimentos, WJXTaxaPadraoparaRecebimentos) \
    X(WJXTaxaMultaParaRecebimentos, WJXTaxaMultaParaRecebimentos)

// Company columns (text).
#define TPARAMETRO_COMPANY_TEXT_COLUMNS(X) \
    X("Razsoc", Razsoc) X("Nomfan", Nomfan) X("Codcgc", Codcgc) X("InsEst", InsEst) X("IM", IM) X("Endcom", Endcom) \
    X("Numero", Numero) X("Complemento", Complemento) X("Bairro", Bairro) X("CodCep", CodCep) X("e.idPais", IdPais) \
    X("idEstado", IdEstado) X("IDCidade", IDCidade) X("Responsavel", Responsavel) X("Fone01", Fone01) \
    X("Fax_01", Fax_01) X("m.NomeMunic", NomeMunic) X("m.NomeUf", NomeUf)

class Tparametro {
public:
    explicit Tparametro(TNucleo& nucleo);

    QString tableName() const { return m_table; }

#define TP_DECL(col, Name) bool Get##Name();
    TPARAMETRO_BOOL_COLUMNS(TP_DECL)
    TPARAMETRO_NONZERO_COLUMNS(TP_DECL)
    TPARAMETRO_ONE_COLUMNS(TP_DECL)
#undef TP_DECL
#define TP_DECL(col, Name) int Get##Name();
    TPARAMETRO_INT_COLUMNS(TP_DECL)
#undef TP_DECL
#define TP_DECL(col, Name, from, to) int Get##Name();
    TPARAMETRO_RANGE_COLUMNS(TP_DECL)
#undef TP_DECL
#define TP_DECL(col, Name) QString Get##Name();
    TPARAMETRO_TEXT_COLUMNS(TP_DECL)
#undef TP_DECL
#define TP_DECL(col, Name) Money Get##Name();
    TPARAMETRO_MONEY_COLUMNS(TP_DECL)
#undef TP_DECL
#define TP_DECL(col, Name) QString GetCompany##Name();
    TPARAMETRO_COMPANY_TEXT_COLUMNS(TP_DECL)
#undef TP_DECL
    int GetCompanyCRT();

    // ECF: 0 to 8 as stored, 9 (MF-e) reads 10, any other 0. A stored 0
    // clears the fiscal-printer mark.
    int GetECF();
    bool FiscalPrinterActivated() const { return m_fiscalPrinterOn; }
    void SetFiscalPrinterActivated(bool on) { m_fiscalPrinterOn = on; }

    // The key of the MF-e point of sale (null when there is none).
    QVariant GetMFeChaveRequisicao(const QString& codigoPOS);
    // Removes the template workstation from the registered computers.
    void DeleteDefaultComputer();
    // A database without the parameter table gets its minimal form (five
    // columns and one row); the full table comes from the schema updater.
    void EnsureParameterTable();

    // Generic readers over one column of this workstation's row. The column
    // must be one of columns(): the names are the program's own.
    bool ReadBoolParameter(const QString& column);
    int ReadIntParameter(const QString& column);
    QString ReadTextParameter(const QString& column);
    Money ReadMoneyParameter(const QString& column);
    QString ReadCompanyText(const QString& column);
    int ReadCompanyInt(const QString& column);

    QString ParameterSelectSql(const QString& column) const;
    QVariantList ParameterKey() const;
    QString CompanySelectSql(const QString& column) const;

    // Every parameter column the getters read, and every company column.
    static QStringList columns();
    static QStringList companyColumns();

private:
    void requireColumn(const QString& column) const;
    void requireCompanyColumn(const QString& column) const;
    TNucleo& m_nucleo;
    QString m_table;
    bool m_fiscalPrinterOn = false;
};

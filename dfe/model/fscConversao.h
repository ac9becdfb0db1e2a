#pragma once
// Code tables of the electronic fiscal documents: every coded field is a
// one-byte enumeration converted to and from its layout code.
//
// Scheme shared by every table: code to value walks all pairs and the LAST
// match wins (codes compared without regard to case); an unknown code gives
// the value of the FIRST pair with ok = false. Value to code also walks all
// pairs and the last match wins; an unknown value gives the empty text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fscConversao {

struct CodePair {
    std::string_view code;
    int value;
};

int StrToEnumValue(bool& ok, std::string_view code, std::span<const CodePair> table);
std::string EnumValueToStr(int value, std::span<const CodePair> table);

// State abbreviation of an IBGE state code; empty when unknown.
std::string CUFToUF(int cUF);

// ---- identification -------------------------------------------------------
enum TfscTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum TfscTipoEmissao : uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TfscTipoImpressao : uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TfscIndPag : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TfscProcEmi : uint8_t {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TfscTpNF : uint8_t { tnEntrada, tnSaida };
enum TfscIdDest : uint8_t { doInterna, doInterestadual, doExterior };
enum TfscIndFinal : uint8_t { cfNao, cfConsumidorFinal };
enum TfscIndPres : uint8_t {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
    pcPresencialForaEstabelecimento, pcOutros
};
enum TfscECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

std::string TpAmbToStr(TfscTipoAmbiente v);
TfscTipoAmbiente StrToTpAmb(bool& ok, std::string_view s);
std::string TpEmisToStr(TfscTipoEmissao v);
TfscTipoEmissao StrToTpEmis(bool& ok, std::string_view s);
std::string TpImpToStr(TfscTipoImpressao v);
TfscTipoImpressao StrToTpImp(bool& ok, std::string_view s);
std::string IndPagToStr(TfscIndPag v);
TfscIndPag StrToIndPag(bool& ok, std::string_view s);
std::string ProcEmiToStr(TfscProcEmi v);
TfscProcEmi StrToProcEmi(bool& ok, std::string_view s);
std::string TpNFToStr(TfscTpNF v);
TfscTpNF StrToTpNF(bool& ok, std::string_view s);
std::string IdDestToStr(TfscIdDest v);
TfscIdDest StrToIdDest(bool& ok, std::string_view s);
std::string IndFinalToStr(TfscIndFinal v);
TfscIndFinal StrToIndFinal(bool& ok, std::string_view s);
std::string IndPresToStr(TfscIndPres v);
TfscIndPres StrToIndPres(bool& ok, std::string_view s);
std::string ECFModRefToStr(TfscECFModRef v);
TfscECFModRef StrToECFModRef(bool& ok, std::string_view s);

// ---- settings enumerations (no code tables) ---------------------------------
enum TfscTagAssinatura : uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TfscPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum TfscImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TForcarGeracaoTag : uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
enum TDetFormato : uint8_t { tdetInteger, tdetMascara };

// ---- events, schemas and reply codes ----------------------------------------
enum TfscTpEvento : uint8_t {
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
    teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
    teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
    teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
    teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
    tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
    teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
    teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teAutorizadoRedespIntermed,
    teAutorizadoSubcontratacao, teAutorizadoServMultimodal, teCancelamentoPorSubstituicao,
    teAlteracaoPoltrona, teCodigo110180, teCodigo110181, teCodigo110115
};
inline constexpr int TpEventoCount = 58;

enum TSchemaDFe : uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
    schprocEventoBPe
};

enum TfscTpAutor : uint8_t {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutrosOrgaos
};
enum TfscIndOp : uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TfscCSitNFe : uint8_t { csnAutorizado, csnDenegado, csnCancelado, csnEncerrado };
enum TfscModal : uint8_t {
    mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};

std::string TpEventoToStr(TfscTpEvento v);
std::string TpEventoToNomeStr(TfscTpEvento v);

using TStrToTpEventoConverter = TfscTpEvento (*)(bool& ok, std::string_view code);
struct TStrToTpEventoDFe {
    TStrToTpEventoConverter converter;
    std::string documentKind; // upper-case
};
void IncluirConversorTpEvento(TStrToTpEventoConverter converter, std::string_view documentKind);
TfscTpEvento StrToTpEventoDFe(bool& ok, std::string_view eventCode, std::string_view documentKind);
// Number of registered document kinds.
int ConversoresTpEventoCount();

// Throws dfe::EFscDFeException for an unknown schema.
TSchemaDFe StrToSchemaDFe(std::string_view schemaText);
std::string SchemaDFeToName(TSchemaDFe v);

std::string TpAutorToStr(TfscTpAutor v);
TfscTpAutor StrToTpAutor(bool& ok, std::string_view s);
std::string IndOpToStr(TfscIndOp v);
TfscIndOp StrToIndOp(bool& ok, std::string_view s);
TfscCSitNFe StrToCSitNFe(bool& ok, std::string_view s);
TfscModal StrToModal(bool& ok, std::string_view s);

// ---- tax codes ---------------------------------------------------------------
enum TfscOrig : uint8_t {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
enum TfscCSTIcms : uint8_t {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60,
    // monophasic fuel ICMS
    cst02, cst15, cst53, cst61
};
enum TfscCSOSNIcms : uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
    csosn500, csosn900
};
enum TfscModBC : uint8_t { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum };
enum TfscModBCST : uint8_t {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
    dbisMargemValorAgregado, dbisPauta, dbisValorOperacao
};
enum TfscMotDesICMS : uint8_t {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
    mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
    mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
    mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
enum TfscCSTIpi : uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum TfscCSTPis : uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
    pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
    pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum TfscCSTCofins : uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
    cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
    cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum TfscCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI };
// The regimes whose items give the simplified regime's ICMS situation
// (CSOSN): the simplified regime and its individual micro-entrepreneurs.
inline bool CRTUsesCSOSN(TfscCRT v) { return v == crtSimplesNacional || v == crtSimplesNacionalMEI; }
enum TfscIndTot : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TfscISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
enum TfscCRegTrib : uint8_t {
    RTMicroempresaMunicipal, RTEstimativa, RTSociedadeProfissionais, RTCooperativa,
    RTMicroempresarioIndividual, RTMicroempresarioEmpresaPP, RTNenhum
};
enum TfscIndISS : uint8_t {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TfscIndIncentivo : uint8_t { iinSim, iinNao };
// Yes/no indicator of the transport documents ("1" yes, "0" no).
enum TfscIndicadorSimNao : uint8_t { tieSim, tieNao };

std::string OrigToStr(TfscOrig v);
TfscOrig StrToOrig(bool& ok, std::string_view s);
std::string CSTICMSToStr(TfscCSTIcms v);
TfscCSTIcms StrToCSTICMS(bool& ok, std::string_view s);
std::string CSTICMSToGrupoId(TfscCSTIcms v);
std::string CSOSNIcmsToStr(TfscCSOSNIcms v);
TfscCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
std::string CSOSNIcmsToGrupo(TfscCSOSNIcms v);
std::string CSOSNIcmsToGrupoId(TfscCSOSNIcms v);
std::string ModBCToStr(TfscModBC v);
TfscModBC StrToModBC(bool& ok, std::string_view s);
std::string ModBCSTToStr(TfscModBCST v);
TfscModBCST StrToModBCST(bool& ok, std::string_view s);
std::string MotDesICMSToStr(TfscMotDesICMS v);
TfscMotDesICMS StrToMotDesICMS(bool& ok, std::string_view s);
std::string CSTIPIToStr(TfscCSTIpi v);
TfscCSTIpi StrToCSTIPI(bool& ok, std::string_view s);
std::string CSTPISToStr(TfscCSTPis v);
TfscCSTPis StrToCSTPIS(bool& ok, std::string_view s);
std::string CSTCOFINSToStr(TfscCSTCofins v);
TfscCSTCofins StrToCSTCOFINS(bool& ok, std::string_view s);
std::string CRTToStr(TfscCRT v);
TfscCRT StrToCRT(bool& ok, std::string_view s);
std::string IndTotToStr(TfscIndTot v);
TfscIndTot StrToIndTot(bool& ok, std::string_view s);
std::string ISSQNcSitTribToStr(TfscISSQNcSitTrib v);
TfscISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);
std::string CRegTribToStr(TfscCRegTrib v);
TfscCRegTrib StrToCRegTrib(bool& ok, std::string_view s);
std::string IndISSToStr(TfscIndISS v);
TfscIndISS StrToIndISS(bool& ok, std::string_view s);
std::string IndIncentivoToStr(TfscIndIncentivo v);
TfscIndIncentivo StrToIndIncentivo(bool& ok, std::string_view s);
std::string IndicadorSimNaoToStr(TfscIndicadorSimNao v);
TfscIndicadorSimNao StrToIndicadorSimNao(bool& ok, std::string_view s);

// ---- recipient, import, payment and process codes ---------------------------
// inNaoInformado: the document carries no indicator (the empty code).
enum TfscIndIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte, inNaoInformado };
enum TfscTpViaTransp : uint8_t {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum TfscTpIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
// Payment kinds of the technical notes in force: "16" bank deposit, "17"
// instant payment (PIX), "18" bank transfer or digital wallet, "19" loyalty
// or cashback credit, "20" static PIX, "21" store credit, "22" electronic
// payment not informed, after the kinds of the original layout.
enum TfscTPag : uint8_t {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpSemPagamento, fpOutro, fpDepositoBancario, fpPagamentoInstantaneo, fpTransferenciaBancaria,
    fpProgramaFidelidade, fpPagamentoInstantaneoEstatico, fpCreditoEmLoja, fpPagamentoEletronicoNaoInformado
};
// Card brands "01" to "27" and "99"; bcNaoInformado: no brand (the empty code).
enum TfscTBand : uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura,
    bcCabal, bcOutros, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard,
    bcHiper, bcJCB, bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque,
    bcVR, bcTicket, bcNaoInformado
};
enum TfscTpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TfscIndProc : uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros, ipCONFAZ };

std::string IndIEDestToStr(TfscIndIEDest v);
TfscIndIEDest StrToIndIEDest(bool& ok, std::string_view s);
std::string TpViaTranspToStr(TfscTpViaTransp v);
TfscTpViaTransp StrToTpViaTransp(bool& ok, std::string_view s);
std::string TpIntermedioToStr(TfscTpIntermedio v);
TfscTpIntermedio StrToTpIntermedio(bool& ok, std::string_view s);
std::string TPagToStr(TfscTPag v);
TfscTPag StrToTPag(bool& ok, std::string_view s);
std::string TBandToStr(TfscTBand v);
TfscTBand StrToTBand(bool& ok, std::string_view s);
std::string TpIntegraToStr(TfscTpIntegra v);
TfscTpIntegra StrToTpIntegra(bool& ok, std::string_view s);
std::string IndProcToStr(TfscIndProc v);
TfscIndProc StrToIndProc(bool& ok, std::string_view s);
std::string IndProcToTexto(TfscIndProc v);

} // namespace fscConversao

// Code tables that belong to the NF-e itself.
namespace fscConversaoNFe {

enum TfscFinNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnNotaCredito, fnNotaDebito };
// Kinds of debit note ("01" to "08") and credit note ("01" to "05"); the last
// value of each: not informed.
enum TfscTpNFDebito : uint8_t {
    tdTransferenciaCreditoCooperativa, tdAnulacaoCredito, tdDebitoNaoProcessado, tdMultaJuros,
    tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEstoque, tdDesenquadramentoSN, tdNenhum
};
enum TfscTpNFCredito : uint8_t {
    tcMultaJuros, tcApropriacaoCreditoPresumido, tcRetornoRecusaEntrega, tcReducaoValores,
    tcTransferenciaCreditoSucessao, tcNenhum
};
// Purchase by a government body: the kind of body ("1" Union to "4"
// municipalities; tegNenhum: no such purchase) and of operation.
enum TfscTpEnteGov : uint8_t { tegUniao, tegEstados, tegDistritoFederal, tegMunicipios, tegNenhum };
enum TfscTpOperGov : uint8_t { togFornecimento, togRecebimentoPagamento };
// Kind of concession act of a process ("08", "10", "12", "14", "15").
enum TfscTpAto : uint8_t {
    tpaTermoAcordo, tpaRegimeEspecial, tpaAutorizacaoEspecifica, tpaAjusteSINIEF, tpaConvenioICMS, tpaNenhum
};
// Kind of transit permit of agricultural goods ("1" GTA to "7" forest permit).
enum TfscTpGuia : uint8_t { tgGTA, tgTTA, tgDTA, tgATV, tgPTV, tgGTV, tgGuiaFlorestal, tgNenhum };
enum TfscModFrete : uint8_t {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
    mfProprioDestinatario, mfSemFrete
};
enum TfscTpOp : uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TfscCondVeic : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum TfscTpArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum TfscIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
// Sale through an intermediary (marketplace); the last value: not informed.
enum TfscIndIntermed : uint8_t { iiSemIntermediador, iiComIntermediador, iiIntermedNaoInformado };

std::string FinNFeToStr(TfscFinNFe v);
TfscFinNFe StrToFinNFe(bool& ok, std::string_view s);
std::string ModFreteToStr(TfscModFrete v);
TfscModFrete StrToModFrete(bool& ok, std::string_view s);
std::string TpOPToStr(TfscTpOp v);
TfscTpOp StrToTpOP(bool& ok, std::string_view s);
std::string CondVeicToStr(TfscCondVeic v);
TfscCondVeic StrToCondVeic(bool& ok, std::string_view s);
std::string TpArmaToStr(TfscTpArma v);
TfscTpArma StrToTpArma(bool& ok, std::string_view s);
std::string IndEscalaToStr(TfscIndEscala v);
TfscIndEscala StrToIndEscala(bool& ok, std::string_view s);
std::string IndIntermedToStr(TfscIndIntermed v);
TfscIndIntermed StrToIndIntermed(bool& ok, std::string_view s);
std::string TpNFDebitoToStr(TfscTpNFDebito v);
TfscTpNFDebito StrToTpNFDebito(bool& ok, std::string_view s);
std::string TpNFCreditoToStr(TfscTpNFCredito v);
TfscTpNFCredito StrToTpNFCredito(bool& ok, std::string_view s);
std::string TpEnteGovToStr(TfscTpEnteGov v);
TfscTpEnteGov StrToTpEnteGov(bool& ok, std::string_view s);
std::string TpOperGovToStr(TfscTpOperGov v);
TfscTpOperGov StrToTpOperGov(bool& ok, std::string_view s);
std::string TpAtoToStr(TfscTpAto v);
TfscTpAto StrToTpAto(bool& ok, std::string_view s);
std::string TpGuiaToStr(TfscTpGuia v);
TfscTpGuia StrToTpGuia(bool& ok, std::string_view s);

// Service layouts, by the name the services table lists each under, and
// the schema each request is checked against.
enum TLayOutNFe : uint8_t {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
    LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest,
    LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt,
    LayNFCeEPEC
};
enum TSchemaNFe : uint8_t {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto, schEnvEPEC,
    schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe,
    schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1, schPedProrrog2,
    schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao, schManifDestCiencia,
    schManifDestDesconhecimento, schManifDestOperNaoRealizada
};
std::string LayOutToServico(TLayOutNFe v);
// The last layout listed under the name (letter case ignored); ok false for
// an unknown name.
TLayOutNFe ServicoToLayOut(bool& ok, std::string_view s);
TSchemaNFe LayOutToSchema(TLayOutNFe v);
// The schema's file-name stem ("consReciNFe" for schconsReciNFe).
std::string SchemaNFeToStr(TSchemaNFe v);
// "e" and the event code for an event's schema, else empty.
std::string SchemaEventoToStr(TSchemaNFe v);

// The NF-e event-code converter, registered under "NFe" at start-up.
fscConversao::TfscTpEvento StrToTpEventoNFe(bool& ok, std::string_view eventCode);

} // namespace fscConversaoNFe

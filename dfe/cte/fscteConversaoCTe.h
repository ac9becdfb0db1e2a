#pragma once
// Code tables of the CT-e and CT-e OS layouts (models 57 and 67): every
// coded tag of the document model is a one-byte enumeration numbered from 0
// in the order of its codes. Text to value follows the shared table rule of
// fscConversao (case ignored, no trimming, last match wins, an unknown code
// gives value 0 with ok = false). The reader refuses a code whose ok flag
// comes back false.

#include "dfe/model/fscConversao.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fscteConversaoCTe {

enum TModeloCTe : uint8_t { moCTe, moCTeOS };
enum TVersaoCTe : uint8_t { ve200, ve300 };

enum TFormaPagamentoCTe : uint8_t { fpPago, fpAPagar, fpOutros };
enum TTipoCTe : uint8_t { tcNormal, tcComplemento, tcAnulacao, tcSubstituto };
enum TTipoServicoCTe : uint8_t {
    tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas,
    tsTranspValores, tsExcessoBagagem
};
enum TRetiraCTe : uint8_t { rtSim, rtNao };
enum TTomadorCTe : uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum TLotacaoCTe : uint8_t { ltNao, ltSim };
enum TDirecaoCTe : uint8_t { drNorte, drLeste, drSul, drOeste };
enum TTipoTrafegoCTe : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum TTipoPeriodoCTe : uint8_t { tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado };
enum TTipoHorarioCTe : uint8_t { thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado };
enum TTipoDocOutrosCTe : uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
enum TTipoDocAnteriorCTe : uint8_t {
    daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF, daBL, daOutros
};
enum TTipoProprietarioCTe : uint8_t { tpProprio, tpTerceiro };
enum TFerroviaCTe : uint8_t { fvOrigem, fvDestino };
enum TNegociavelCTe : uint8_t { ngNaoNegociavel, ngNegociavel };
enum TTipoVeiculoCTe : uint8_t { tvTracao, tvReboque };
enum TRespSeguroCTe : uint8_t { rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico };
// Values 0 to 14 and 15 ("99"); the code table depends on the layout version.
enum TInfManuseioCTe : uint8_t {
    im01, im02, im03, im04, im05, im06, im07, im08, im09, im10, im11, im12, im13, im14, im15, im99
};
enum TUnidadePerigosoCTe : uint8_t { upKg, upKgG, upLitros, upTI, upUnidades };
enum TTipoFretamentoCTe : uint8_t { tfNenhum, tfEventual, tfContinuo };

std::string ModeloCTeToStr(TModeloCTe v);
// 2 or 3; 0 for a value outside the enumeration.
double VersaoCTeToDbl(TVersaoCTe v);

TFormaPagamentoCTe StrToForPag(bool& ok, std::string_view s);
TTipoCTe StrToTpCTe(bool& ok, std::string_view s);
TTipoServicoCTe StrToTpServ(bool& ok, std::string_view s);
TRetiraCTe StrToRetira(bool& ok, std::string_view s);
TTomadorCTe StrToToma(bool& ok, std::string_view s);
TLotacaoCTe StrToLota(bool& ok, std::string_view s);
TDirecaoCTe StrToDirec(bool& ok, std::string_view s);
TTipoTrafegoCTe StrToTpTraf(bool& ok, std::string_view s);
TTipoPeriodoCTe StrToTpPer(bool& ok, std::string_view s);
TTipoHorarioCTe StrToTpHor(bool& ok, std::string_view s);
TTipoDocOutrosCTe StrToTpDocOutros(bool& ok, std::string_view s);
TTipoDocAnteriorCTe StrToTpDocAnterior(bool& ok, std::string_view s);
TTipoProprietarioCTe StrToTpProp(bool& ok, std::string_view s);
TFerroviaCTe StrToFerrovia(bool& ok, std::string_view s);
TNegociavelCTe StrToIndNegociavel(bool& ok, std::string_view s);
TTipoVeiculoCTe StrToTpVeic(bool& ok, std::string_view s);
TRespSeguroCTe StrToRespSeg(bool& ok, std::string_view s);
// Layout 3.00 and later: "01" to "15" and "99".
TInfManuseioCTe StrToInfManuseio(bool& ok, std::string_view s);
// Earlier layouts: "1" to "9" and "99".
TInfManuseioCTe StrToInfManuseioV2(bool& ok, std::string_view s);
TUnidadePerigosoCTe StrToUniAP(bool& ok, std::string_view s);
TTipoFretamentoCTe StrToTpFretamento(bool& ok, std::string_view s);
// The event codes of the CT-e, as positions of the shared event list.
fscConversao::TfscTpEvento StrToTpEventoCTe(bool& ok, std::string_view s);

// Registers StrToTpEventoCTe under "CTe" in the shared registry (a second
// call changes nothing).
void RegisterEventConverter();

} // namespace fscteConversaoCTe

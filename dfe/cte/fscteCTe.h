/*
 * Holds the data of one document between the reader, which fills it, and the programs that use it.
 * TCTe is the root; below it each group of the layout is a member that exists even when the
 * document lacks it, so an unread group shows its defaults rather than a null. Where alternatives
 * exclude each other, as with the ICMS and delivery groups, a separate selector field tells which
 * one was read. Several fields belong to certain layout versions only, and TInfCTe::versao decides
 * which of them the reader fills.
 */
#pragma once
// The CT-e document model: one electronic freight bill (model 57) or CT-e OS
// (model 67) in memory, a tree of plain objects whose fields bear the tag
// names of the published layout. Every group owns its sub-objects and
// lists, created with it; every list owns its items. Money values (also
// rates, weights and quantities) are the shared fixed-point type.

#include "core/Money.h"
#include "dfe/cte/fscteConversaoCTe.h"
#include "dfe/cte/fscteProcCTe.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/OwnedList.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscSignature.h"

#include <string>

namespace fscteCTe {

using dfe::DateTime;
using dfe::TOwnedList;
using namespace fscteConversaoCTe;

// An address abroad.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline constexpr const char* XMUN_EXTERIOR = "EXTERIOR";
inline constexpr const char* UF_EXTERIOR = "EX";

// The list presets versao from the configured layout; the reader then replaces it with the
// attribute of the document and chooses its version branches by it.
class TInfCTe {
public:
    // Stored as written in the attribute; the reader refuses an Id without a digit.
    std::string Id;
    double versao = 0;
    // versao="3.00": two decimals, "." as separator; "2.00" for 0 or less.
    std::string VersionAttribute() const;
};

// The only address type here with a country. The reader's address template detects cPais at
// compile time and reads the two country tags only for this type.
class TEndereco {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    // As a number it loses leading zeros: "01310-100" is held as 1310100 and needs padding to 8
    // digits when shown.
    int CEP = 0;
    std::string UF;
    int cPais = 0;
    std::string xPais;
};

// When the document has toma4 instead, the reader copies that code here too, so toma03.toma gives
// the service taker in both cases.
class TToma03 {
public:
    TTomadorCTe toma = tmRemetente;
};

// Used when the taker is described in full; the parties rem, exped, receb and dest have their own
// groups.
class TToma4 {
public:
    TTomadorCTe toma = tmRemetente;
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
};

class TinfPercursoCollectionItem {
public:
    std::string UFPer;
};
using TinfPercursoCollection = TOwnedList<TinfPercursoCollectionItem>;

class TIde {
public:
    int cUF = 0;
    // Held as a number, so "00001234" becomes 1234.
    int cCT = 0;
    int CFOP = 0;
    std::string natOp;
    // Read only below version 3; from 3 on it keeps its default, which then says nothing about the
    // document.
    TFormaPagamentoCTe forPag = fpPago;
    // Preset to 57 or 67 from the configured model, then replaced by the mod tag, which the reader
    // requires.
    int mod = 0;
    int serie = 0;
    int nCT = 0;
    DateTime dhEmi;
    fscConversao::TfscTipoImpressao tpImp = fscConversao::tiSemGeracao;
    fscConversao::TfscTipoEmissao tpEmis = fscConversao::teNormal;
    int cDV = 0;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    TTipoCTe tpCTe = tcNormal;
    fscConversao::TfscProcEmi procEmi = fscConversao::peAplicativoContribuinte;
    std::string verProc;
    // Read from version 3 on, where only the text "1" gives tieSim; below 3 the preset stays.
    fscConversao::TfscIndicadorSimNao indGlobalizado = fscConversao::tieNao;
    std::string refCTE;
    int cMunEnv = 0;
    std::string xMunEnv, UFEnv;
    fscConversao::TfscModal modal = fscConversao::mdRodoviario;
    TTipoServicoCTe tpServ = tsNormal;
    int cMunIni = 0;
    std::string xMunIni, UFIni;
    int cMunFim = 0;
    std::string xMunFim, UFFim;
    TRetiraCTe retira = rtSim;
    std::string xDetRetira;
    // Read from version 3 on only.
    fscConversao::TfscIndIEDest indIEToma = fscConversao::inContribuinte;
    TToma03 toma03;
    TToma4 toma4;
    TinfPercursoCollection infPercurso;
    DateTime dhCont;
    std::string xJust;
};

// ---- complement ----
class TObsContCollectionItem {
public:
    std::string xCampo, xTexto;
};
using TObsContCollection = TOwnedList<TObsContCollectionItem>;

class TPassCollectionItem {
public:
    std::string xPass;
};
using TPassCollection = TOwnedList<TPassCollectionItem>;

// The route: origin, any number of passing points in pass, then destination.
class TFluxo {
public:
    std::string xOrig;
    TPassCollection pass;
    std::string xDest, xRota;
};

// The three date groups start with the same tpPer, so that code does not tell which group was
// present; TEntrega::grupoData does.
class TSemData { public: TTipoPeriodoCTe tpPer = tdSemData; };
class TComData { public: TTipoPeriodoCTe tpPer = tdSemData; DateTime dProg; };
class TNoPeriodo { public: TTipoPeriodoCTe tpPer = tdSemData; DateTime dIni, dFim; };
// Times of day keep the date part at day zero.
class TSemHora { public: TTipoHorarioCTe tpHor = thSemHorario; };
// The reader refuses this group without hProg, and noInter without hIni or hFim.
class TComHora { public: TTipoHorarioCTe tpHor = thSemHorario; DateTime hProg; };
class TNoInter { public: TTipoHorarioCTe tpHor = thSemHorario; DateTime hIni, hFim; };

// At most one date group and one time group are meant to carry values, so test the two selectors
// before using a group. The reader sets both to "not informed" before it looks for the groups; in
// a document without compl they keep the defaults below.
class TEntrega {
public:
    // Which date and time groups the document holds (tdNaoInformado /
    // thNaoInformado: none).
    TTipoPeriodoCTe grupoData = tdSemData;
    TTipoHorarioCTe grupoHora = thSemHorario;
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
};

// ObsCont and ObsFisco share one item type, which lets the reader fill both with a single loop.
class TCompl {
public:
    std::string xCaracAd, xCaracSer, xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    std::string origCalc, destCalc, xObs;
    TObsContCollection ObsCont;
    TObsContCollection ObsFisco;
};

// ---- parties ----
class TEnderEmit {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    // fone is not among the tags of the shared address routine; the reader stores it separately
    // for the issuer.
    std::string UF, fone;
};

// The issuer is read from the CNPJ tag alone, unlike the parties with a CNPJCPF field.
class TEmit {
public:
    std::string CNPJ, IE, IEST, xNome, xFant;
    TEnderEmit enderEmit;
};

// The taker group that stands directly under the document from version 3 on. It is separate from
// ide.toma4 and neither is copied to the other.
class TToma {
public:
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
};

// Also serves as the delivery place under the alias TLocEnt, so one routine reads both.
class TLocColeta {
public:
    std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun, UF;
};
using TLocEnt = TLocColeta;

// Below version 2 the cargo documents stand inside this group in the XML, but the reader files
// them under infCTeNorm.infDoc, where they are found for every version.
class TRem {
public:
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderReme;
    std::string email;
    TLocColeta locColeta;
};

class TExped {
public:
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderExped;
    std::string email;
};

class TReceb {
public:
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderReceb;
    std::string email;
};

class TDest {
public:
    std::string CNPJCPF, IE, xNome, fone, ISUF;
    TEndereco enderDest;
    std::string email;
    TLocEnt locEnt;
};

// ---- values and taxes ----
class TCompCollectionItem {
public:
    std::string xNome;
    Money vComp;
};
using TCompCollection = TOwnedList<TCompCollectionItem>;

// The total, the amount to receive and the components are stored as written; the reader does not
// compare their sums.
class TVPrest {
public:
    Money vTPrest, vRec;
    TCompCollection Comp;
};

using fscConversao::TfscCSTIcms;
// CST starts as cst00 in every group, so a group that was not read also shows cst00.
// TICMS::grupoICMS is the field to branch on.
class TCST00 { public: TfscCSTIcms CST = fscConversao::cst00; Money vBC, pICMS, vICMS; };
class TCST20 { public: TfscCSTIcms CST = fscConversao::cst00; Money pRedBC, vBC, pICMS, vICMS; };
class TCST45 { public: TfscCSTIcms CST = fscConversao::cst00; };
class TCST60 { public: TfscCSTIcms CST = fscConversao::cst00; Money vBCSTRet, vICMSSTRet, pICMSSTRet, vCred; };
class TCST90 { public: TfscCSTIcms CST = fscConversao::cst00; Money pRedBC, vBC, pICMS, vICMS, vCred; };
// Its CST is 90, as in TCST90; only grupoICMS, then cstICMSOutraUF, tells the two apart.
class TICMSOutraUF {
public:
    TfscCSTIcms CST = fscConversao::cst00;
    Money pRedBCOutraUF, vBCOutraUF, pICMSOutraUF, vICMSOutraUF;
};
// Carries no CST; the reader selects it by the presence of its tag alone.
class TICMSSN { public: int indSN = 0; };

// One group is in use per document and the others stay at zero. For ICMS45 the selector takes the
// code itself (40, 41 or 51) instead of one fixed value.
class TICMS {
public:
    // Which group holds the document's values.
    TfscCSTIcms grupoICMS = fscConversao::cst00;
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
};

// All zero when the document has no such group, which looks the same as a group of zeros.
class TICMSUFFim {
public:
    Money vBCUFFim, pFCPUFFim, pICMSUFFim, pICMSInter, pICMSInterPart, vFCPUFFim, vICMSUFFim, vICMSUFIni;
};

class TinfTribFed {
public:
    Money vPIS, vCOFINS, vIR, vINSS, vCSLL;
};

class TImp {
public:
    TICMS ICMS;
    Money vTotTrib;
    std::string infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
};

// ---- normal document: cargo and documents ----
class TinfServico { public: std::string xDescServ; Money qCarga; };

class TinfDocRefCollectionItem {
public:
    std::string nDoc, serie, subserie;
    DateTime dEmi;
    Money vDoc;
};
using TinfDocRefCollection = TOwnedList<TinfDocRefCollectionItem>;

class TinfGlobalizado { public: std::string xObs; };

class TinfCTeMultimodalCollectionItem { public: std::string chCTeMultimodal; };
using TinfCTeMultimodalCollection = TOwnedList<TinfCTeMultimodalCollectionItem>;
class TinfServVinc { public: TinfCTeMultimodalCollection infCTeMultimodal; };

// One measure of the cargo; a document can state several, each with its own unit.
class TInfQCollectionItem {
public:
    // The reader accepts no code above 5.
    uint8_t cUnid = 0;
    std::string tpMed;
    Money qCarga;
};
using TInfQCollection = TOwnedList<TInfQCollectionItem>;

class TInfCarga {
public:
    Money vCarga;
    std::string proPred, xOutCat;
    TInfQCollection infQ;
    Money vCargaAverb;
};

class TLacreCollectionItem { public: std::string nLacre; };
using TLacreCollection = TOwnedList<TLacreCollectionItem>;

// Appears at two levels: inside a transport unit, or directly under a cargo document that has no
// transport units.
class TinfUnidCargaCollectionItem {
public:
    // Kind of cargo unit: the code "1" to "4" as written.
    std::string tpUnidCarga;
    std::string idUnidCarga;
    TLacreCollection lacUnidCarga;
    // A double, not Money: the reader converts the decimal text to the nearest binary value, so do
    // not test it for equality.
    double qtdRat = 0;
};
using TinfUnidCargaCollection = TOwnedList<TinfUnidCargaCollectionItem>;

class TinfUnidTranspCollectionItem {
public:
    // Kind of transport unit: the code "1" to "7" as written.
    std::string tpUnidTransp;
    std::string idUnidTransp;
    TLacreCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;
};
using TinfUnidTranspNFCollection = TOwnedList<TinfUnidTranspCollectionItem>;
using TinfUnidTranspOutrosCollection = TOwnedList<TinfUnidTranspCollectionItem>;

// A paper document, identified by its series and number; TInfNFeCollectionItem has an access key
// in their place.
class TInfNFCollectionItem {
public:
    std::string nRoma, nPed;
    // Model of the paper nota fiscal: "01" or "04", as written.
    std::string mod;
    std::string serie, nDoc;
    DateTime dEmi;
    Money vBC, vICMS, vBCST, vST, vProd, vNF;
    int nCFOP = 0;
    Money nPeso;
    std::string PIN;
    // Below version 2 this is overwritten with the expected date of the road group, which then
    // holds for all documents.
    DateTime dPrev;
    // The reader fills either this list or infUnidCarga, not both; with transport units present,
    // the cargo units are found inside them.
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = TOwnedList<TInfNFCollectionItem>;

class TInfNFeCollectionItem {
public:
    std::string chave, PIN;
    DateTime dPrev;
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = TOwnedList<TInfNFeCollectionItem>;

// For cargo documents other than the two kinds above; tpDoc tells the kind and descOutros
// describes it.
class TInfOutrosCollectionItem {
public:
    TTipoDocOutrosCTe tpDoc = tdDeclaracao;
    std::string descOutros, nDoc;
    DateTime dEmi;
    Money vDocFisc;
    DateTime dPrev;
    TinfUnidTranspOutrosCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = TOwnedList<TInfOutrosCollectionItem>;

class TInfDoc {
public:
    TInfNFCollection infNF;
    TInfNFeCollection infNFe;
    TInfOutrosCollection infOutros;
};

class TIdDocAntPapCollectionItem {
public:
    TTipoDocAnteriorCTe tpDoc = daCTRC;
    std::string serie, subser, nDoc;
    DateTime dEmi;
};
using TIdDocAntPapCollection = TOwnedList<TIdDocAntPapCollectionItem>;

// Only one of the two keys is filled, depending on the version, so code serving both layouts has
// to look at each.
class TIdDocAntEleCollectionItem {
public:
    std::string chave; // layouts before 3.00
    std::string chCTe; // layout 3.00 and later
};
using TIdDocAntEleCollection = TOwnedList<TIdDocAntEleCollectionItem>;

class TIdDocAntCollectionItem {
public:
    TIdDocAntPapCollection idDocAntPap;
    TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TOwnedList<TIdDocAntCollectionItem>;

// One issuer of earlier documents; each idDocAnt entry splits its documents into paper and
// electronic ones.
class TEmiDocAntCollectionItem {
public:
    std::string CNPJCPF, IE, UF, xNome;
    TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TOwnedList<TEmiDocAntCollectionItem>;

class TDocAnt { public: TEmiDocAntCollection emiDocAnt; };

// Insurance entries standing directly under the normal group. The insurance of the multimodal
// group is kept in TMultimodal instead.
class TSegCollectionItem {
public:
    TRespSeguroCTe respSeg = rsRemetente;
    std::string xSeg, nApol, nAver;
    Money vCarga;
};
using TSegCollection = TOwnedList<TSegCollectionItem>;

// ---- road modal ----
class TEmiOCC { public: std::string CNPJ, cInt, IE, UF, fone; };
class TOccCollectionItem {
public:
    std::string serie;
    int nOcc = 0;
    DateTime dEmi;
    TEmiOCC emiOcc;
};
using TOccCollection = TOwnedList<TOccCollectionItem>;

class TValePedCollectionItem {
public:
    std::string CNPJForn, nCompra, CNPJPg;
    Money vValePed;
};
using TValePedCollection = TOwnedList<TValePedCollectionItem>;

class TMotoCollectionItem { public: std::string xNome, CPF; };
using TMotoCollection = TOwnedList<TMotoCollectionItem>;

// Owner of a vehicle: the shared codes "0", "1", "2" as written.
class TProp {
public:
    std::string CNPJCPF, RNTRC, xNome, IE, UF;
    std::string tpProp;
};

// Both the vehicle and its prop have a tpProp: here a converted code, in TProp the code as text.
class TVeicCollectionItem {
public:
    std::string cInt, RENAVAM, placa;
    int tara = 0, capKG = 0, capM3 = 0;
    TTipoProprietarioCTe tpProp = tpProprio;
    TTipoVeiculoCTe tpVeic = tvTracao;
    // Wheel set ("00" to "06") and body ("00" to "05"), as written.
    std::string tpRod, tpCar;
    std::string UF;
    TProp prop;
};
using TVeicCollection = TOwnedList<TVeicCollectionItem>;

// The reader takes this group from infModal when the document has one, and otherwise from the
// normal group itself.
class TRodo {
public:
    std::string RNTRC;
    // Below version 2 the reader also copies this date to every cargo document.
    DateTime dPrev;
    TLotacaoCTe lota = ltNao;
    std::string CIOT;
    TOccCollection occ;
    TValePedCollection valePed;
    TVeicCollection veic;
    TLacreCollection lacRodo;
    TMotoCollection moto;
};

// ---- road modal of the CT-e OS ----
class TPropOS {
public:
    std::string CNPJCPF, TAF, NroRegEstadual, xNome, IE, UF;
    std::string tpProp;
};
// The CT-e OS holds a single vehicle, so this is a plain member and not a list like TRodo::veic.
class TVeicOS {
public:
    std::string placa, RENAVAM, UF;
    TPropOS prop;
};
class TinfFretamento {
public:
    TTipoFretamentoCTe tpFretamento = tfNenhum;
    DateTime dhViagem;
};
class TRodoOS {
public:
    std::string NroRegEstadual, TAF;
    TVeicOS veic;
    TinfFretamento infFretamento;
};

// ---- air modal ----
class TTarifa { public: std::string CL, cTar; Money vTar; };
// The codes are converted by a different table below version 3, but end in the same enumeration.
class TpInfManuCollectionItem { public: TInfManuseioCTe cInfManu = im01; };
using TpInfManuCollection = TOwnedList<TpInfManuCollectionItem>;
class TNatCarga {
public:
    std::string xDime;
    TpInfManuCollection cInfManu;
    std::string cIMP;
};
class TAereo {
public:
    int nMinu = 0;
    std::string nOCA;
    DateTime dPrevAereo;
    std::string xLAgEmi, IdT;
    TTarifa tarifa;
    TNatCarga natCarga;
};

// ---- waterway modal ----
class TBalsaCollectionItem { public: std::string xBalsa; };
using TBalsaCollection = TOwnedList<TBalsaCollectionItem>;
class TInfNFAquavCollectionItem { public: std::string serie, nDoc; double unidRat = 0; };
using TInfNFAquavCollection = TOwnedList<TInfNFAquavCollectionItem>;
class TInfNFeAquavCollectionItem { public: std::string chave; double unidRat = 0; };
using TInfNFeAquavCollection = TOwnedList<TInfNFeAquavCollectionItem>;
// Its lists have the same names as those of TInfDoc but lighter items: number or key plus the
// share loaded in the container.
class TInfDocAquav {
public:
    TInfNFAquavCollection infNF;
    TInfNFeAquavCollection infNFe;
};
// The seals are gathered from both spellings of the tag, lacre and Lacre, into one list.
class TdetContCollectionItem {
public:
    std::string nCont;
    TLacreCollection Lacre;
    TInfDocAquav infDoc;
};
using TdetContCollection = TOwnedList<TdetContCollectionItem>;
class TAquav {
public:
    Money vPrest, vAFRMM;
    std::string nBooking, nCtrl, xNavio;
    TBalsaCollection balsa;
    std::string nViag;
    TDirecaoCTe direc = drNorte;
    std::string prtEmb, prtTrans, prtDest;
    // Navigation kind "0" or "1", as written.
    std::string tpNav;
    std::string irin;
    TdetContCollection detCont;
};

// ---- rail, pipeline and multimodal ----
class TTrafMut { public: TFerroviaCTe respFat = fvOrigem, ferrEmi = fvOrigem; };
// Without a country, so the address template skips cPais and xPais for it.
class TEnderFerro {
public:
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
};
class TFerroEnvCollectionItem {
public:
    std::string xNome, IE, CNPJ, cInt;
    TEnderFerro enderFerro;
};
using TFerroEnvCollection = TOwnedList<TFerroEnvCollectionItem>;
class TDetVagCollectionItem {
public:
    int nVag = 0;
    Money cap;
    std::string tpVag;
    Money pesoR, pesoBC;
};
using TDetVagCollection = TOwnedList<TDetVagCollectionItem>;
// In the XML the ferroEnv entries stand inside trafMut; the model keeps them one level higher,
// beside it.
class TFerrov {
public:
    TTipoTrafegoCTe tpTraf = ttProprio;
    TTrafMut trafMut;
    std::string fluxo, idTrem;
    Money vFrete;
    TFerroEnvCollection ferroEnv;
    TDetVagCollection detVag;
};
class TDuto { public: Money vTar; DateTime dIni, dFim; };
// The insurance data is flattened here: xSeg and CNPJ come from seg/infSeg, nApol and nAver from
// seg.
class TMultimodal {
public:
    std::string COTM;
    TNegociavelCTe indNegociavel = ngNaoNegociavel;
    std::string xSeg, CNPJ, nApol, nAver;
};

// Quantities are kept as text, as written. The entries of the air group and those directly under
// the normal group end in one common list.
class TPeriCollectionItem {
public:
    std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo, pontoFulgor, qTotEmb;
    TUnidadePerigosoCTe uniAP = upKg;
};
using TPeriCollection = TOwnedList<TPeriCollectionItem>;
class TVeicNovosCollectionItem {
public:
    std::string chassi, cCor, xCor, cMod;
    Money vUnit, vFrete;
};
using TVeicNovosCollection = TOwnedList<TVeicNovosCollectionItem>;

// ---- billing and substitution ----
class TFat { public: std::string nFat; Money vOrig, vDesc, vLiq; };
class TDupCollectionItem {
public:
    std::string nDup;
    DateTime dVenc;
    Money vDup;
};
using TDupCollection = TOwnedList<TDupCollectionItem>;
class TCobr { public: TFat fat; TDupCollection dup; };

// Series and number are integers here, while the cargo documents keep them as text, so "001" in
// one is 1 in the other.
class TRefNF {
public:
    std::string CNPJCPF, mod;
    int serie = 0, subserie = 0, nro = 0;
    Money valor;
    DateTime dEmi;
};
class TTomaICMS { public: std::string refNFe; TRefNF refNF; std::string refCte; };
class TTomaNaoICMS { public: std::string refCteAnu; };

// refCteAnu exists twice: the member here is read from version 3 on, and tomaNaoICMS has its own
// from the group of that name.
class TInfCteSub {
public:
    std::string chCte, refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    fscConversao::TfscIndicadorSimNao indAlteraToma = fscConversao::tieNao;
};

// Every modal has its member whatever the document uses; ide.modal says which one applies. The
// reader fills a modal because its tag is present, without consulting ide.modal.
class TInfCTeNorm {
public:
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TSegCollection seg;
    TRodo rodo;
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TPeriCollection peri;
    TVeicNovosCollection veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TinfGlobalizado infGlobalizado;
    TinfServVinc infServVinc;
    TinfServico infServico;
    TinfDocRefCollection infDocRef;
    std::string refCTeCanc;
};

// Filled from the tag chCTe from version 3 on and from chave before that.
class TInfCteComp { public: std::string chCTe; };
class TInfCteAnu { public: std::string chCte; DateTime dEmi; };
class TautXMLCollectionItem { public: std::string CNPJCPF; };
using TautXMLCollection = TOwnedList<TautXMLCollectionItem>;
class TinfRespTec {
public:
    std::string CNPJ, xContato, email, fone;
    int idCSRT = 0;
    std::string hashCSRT;
};
class TinfCTeSupl { public: std::string qrCodCTe; };

// The reader fills the tree in place over the presets of the list: a group that is absent from the
// XML keeps them, while a known tag missing from a present group is in general reset.
class TCTe {
public:
    TInfCTe infCTe;
    TIde ide;
    // The group compl ("compl" is a reserved word of C++).
    TCompl compl_;
    TEmit emit;
    TToma toma;
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;
    TInfCteAnu infCteAnu;
    TautXMLCollection autXML;
    TinfRespTec infRespTec;
    TinfCTeSupl infCTeSupl;
    // Keeps its defaults when the text has no protCTe, as in a document without its processing
    // wrapper.
    fscteProcCTe::TProcCTe protCTe;
    // Always overwritten by the reader, even for an unsigned document, so no earlier signature
    // survives.
    fscDFe::TSignature Signature;
};

} // namespace fscteCTe

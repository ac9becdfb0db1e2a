#pragma once
// In-memory NF-e (model 55) and NFC-e (model 65), group by group as the XML
// layout arranges it. Plain data: nothing here validates, totals or writes.
// Sub-groups are owned members that exist even when the document does not
// use them; repeating groups are owning lists.

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/Decimal.h"
#include "dfe/model/OwnedList.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscSignature.h"

#include <optional>
#include <string>

// The issuer group is named emit, as in the layout; Qt's keyword macro of the
// same name is set aside while the model is declared.
#pragma push_macro("emit")
#undef emit

namespace fscNFe {

using dfe::DateTime;
using dfe::Decimal;
using dfe::TOwnedList;
using dfe::TRareGroup;
using namespace fscConversao;
using namespace fscConversaoNFe;

// Written in place of the municipality and state of an address abroad.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline constexpr const char* XMUN_EXTERIOR = "EXTERIOR";
inline constexpr const char* UF_EXTERIOR = "EX";

// ---- root, identification and referenced documents --------------------------
class TInfNFe {
public:
    std::string Id;
    double versao = 0;
    // versao when above zero, otherwise 2.
    double GetVersao() const;
    // versao="4.00"
    std::string GetVersaoStr() const;
};

class TinfNFeSupl {
public:
    std::string qrCode;
    std::string urlChave;
};

class TRefNF {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJ;
    int mod = 0;
    int serie = 0;
    int nNF = 0;
};

class TRefNFP {
public:
    int cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string mod;
    int serie = 0;
    int nNF = 0;
};

class TRefECF {
public:
    TfscECFModRef mod = ECFModRefVazio;
    std::string nECF;
    std::string nCOO;
};

class TNFrefCollectionItem {
public:
    std::string refNFe;
    std::string refNFeSig;   // key of a referenced NF-e that has no signature
    std::string refCTe;
    TRefNF refNF;
    TRefNFP refNFP;
    TRefECF refECF;
};
class TNFrefCollection : public TOwnedList<TNFrefCollectionItem> {};

// Purchase by a government body; absent while tpEnteGov is tegNenhum.
class TgCompraGov {
public:
    TfscTpEnteGov tpEnteGov = tegNenhum;
    Money pRedutor;           // reduction of the rate, in percent
    TfscTpOperGov tpOperGov = togFornecimento;
};

// Keys of the notes of an advance payment this note settles.
class TgPagAntecipadoCollectionItem {
public:
    std::string refNFe;
};
class TgPagAntecipadoCollection : public TOwnedList<TgPagAntecipadoCollectionItem> {};

class TIde {
public:
    int cUF = 0;
    int cNF = 0;
    std::string natOp;
    TfscIndPag indPag = ipVista;
    int mod = 0;
    int serie = 0;
    int nNF = 0;
    DateTime dEmi;
    DateTime dSaiEnt;
    DateTime hSaiEnt;
    DateTime dPrevEntrega;       // expected delivery date
    TfscTpNF tpNF = tnEntrada;
    TfscIdDest idDest = doInterna;
    int cMunFG = 0;
    int cMunFGIBS = 0;           // municipality of the IBS/CBS taxable event
    TNFrefCollection NFref;
    TfscTipoImpressao tpImp = tiSemGeracao;
    TfscTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TfscTipoAmbiente tpAmb = taProducao;
    TfscFinNFe finNFe = fnNormal;
    TfscTpNFDebito tpNFDebito = tdNenhum;
    TfscTpNFCredito tpNFCredito = tcNenhum;
    TfscIndFinal indFinal = cfNao;
    TfscIndPres indPres = pcNao;
    TfscIndIntermed indIntermed = iiIntermedNaoInformado;
    TfscProcEmi procEmi = peAplicativoContribuinte;
    std::string verProc;
    DateTime dhCont;
    std::string xJust;
    TgCompraGov gCompraGov;
    TgPagAntecipadoCollection gPagAntecipado;
};

// ---- parties and places ------------------------------------------------------
class TEndereco {
public:
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = 0;
    std::string xPais;
    std::string fone;
};
class TenderEmit : public TEndereco {};
class TenderDest : public TEndereco {};

class TEmit {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit enderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TfscCRT CRT = crtRegimeNormal;
};

class TAvulsa {
public:
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    DateTime dEmi;
    std::optional<Money> vDAR;
    std::string repEmi;
    DateTime dPag;
};

class TDest {
public:
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest enderDest;
    // Not informed until set: the writer then follows the layout's rule for
    // the model (9 on an NFC-e).
    TfscIndIEDest indIEDest = inNaoInformado;
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string email;
};

class TLocal {
public:
    std::string CNPJCPF;
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = 0;
    std::string xPais;
    std::string fone;
    std::string email;
    std::string IE;
};
class TRetirada : public TLocal {};
class TEntrega : public TLocal {};

class TautXMLCollectionItem {
public:
    std::string CNPJCPF;
};
class TautXMLCollection : public TOwnedList<TautXMLCollectionItem> {};

// ---- items and products --------------------------------------------------------
// Optional leaf values and sub-groups of the item lines whose zero is a value
// of its own are std::optional: a document that has them keeps them, zero
// included, and one that lacks them stays without them.

class TAdiCollectionItem {
public:
    int nAdicao = 0;   // 0: not given
    int nSeqAdic = 0;
    std::string cFabricante;
    Money vDescDI;
    std::string nDraw;
};
class TAdiCollection : public TOwnedList<TAdiCollectionItem> {};

class TDICollectionItem {
public:
    std::string nDI;   // DI, DSI, DA or DUImp number
    DateTime dDI;
    std::string xLocDesemb;
    std::string UFDesemb;
    DateTime dDesemb;
    TfscTpViaTransp tpViaTransp = tvMaritima;
    std::optional<Money> vAFRMM;   // written as zero on a sea freight that lacks it
    TfscTpIntermedio tpIntermedio = tiContaPropria;
    // CNPJ, or the CPF of an acquirer or ordering party who is a person.
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    TAdiCollection adi;
};
class TDICollection : public TOwnedList<TDICollectionItem> {};

class TNVECollectionItem {
public:
    std::string NVE;
};
class TNVECollection : public TOwnedList<TNVECollectionItem> {};

// Presumed ICMS credit of the item (up to four).
class TgCredCollectionItem {
public:
    std::string cCredPresumido;
    Money pCredPresumido;
    Money vCredPresumido;
};
class TgCredCollection : public TOwnedList<TgCredCollectionItem> {};

// Product of a fiscal form note (NFF): written when cProdFisco is given.
class TinfProdNFF {
public:
    std::string cProdFisco;
    std::string cOperNFF;
};

// Packaging of the product: written when xEmb is given.
class TinfProdEmb {
public:
    std::string xEmb;
    Money qVolEmb;
    std::string uEmb;
};

class TdetExportCollectionItem {
public:
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Money qExport;
};
class TdetExportCollection : public TOwnedList<TdetExportCollectionItem> {};

class TRastroCollectionItem {
public:
    std::string nLote;
    Money qLote;
    DateTime dFab;
    DateTime dVal;
    std::string cAgreg;
};
class TRastroCollection : public TOwnedList<TRastroCollectionItem> {};

class TveicProd {
public:
    TfscTpOp tpOp = toVendaConcessionaria;
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string cilin;
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    std::string tpComb;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int anoMod = 0;
    int anoFab = 0;
    std::string tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    std::string VIN;
    TfscCondVeic condVeic = cvAcabado;
    std::string cMod;
    std::string cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

class TmedCollectionItem {
public:
    std::string cProdANVISA;
    std::string xMotivoIsencao;
    std::string nLote;
    Money qLote;
    DateTime dFab;
    DateTime dVal;
    Money vPMC;
};
class TmedCollection : public TOwnedList<TmedCollectionItem> {};

class TarmaCollectionItem {
public:
    TfscTpArma tpArma = taUsoPermitido;
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
class TarmaCollection : public TOwnedList<TarmaCollectionItem> {};

class TCIDE {
public:
    Money qBCProd;
    Money vAliqProd;
    Money vCIDE;
};
class TICMSComb {
public:
    Money vBCICMS;
    Money vICMS;
    Money vBCICMSST;
    Money vICMSST;
};
class TICMSInter {
public:
    Money vBCICMSSTDest;
    Money vICMSSTDest;
};
class TICMSCons {
public:
    Money vBCICMSSTCons;
    Money vICMSSTCons;
    std::string UFcons;
};
class Tencerrante {
public:
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Money vEncIni;
    Money vEncFin;
};

// Origin of the fuel (up to thirty): national or imported, state, share.
class TorigCombCollectionItem {
public:
    std::string indImport;   // "0" national, "1" imported
    int cUFOrig = 0;
    Money pOrig;
};
class TorigCombCollection : public TOwnedList<TorigCombCollectionItem> {};

class TComb {
public:
    int cProdANP = 0;
    Money pMixGN;
    std::string descANP;
    // The GLP shares and the starting value, when the document gives them
    // (any product may; GLP 210203001 always has them).
    std::optional<Money> pGLP;
    std::optional<Money> pGNn;
    std::optional<Money> pGNi;
    std::optional<Money> vPart;
    std::string CODIF;
    Money qTemp;
    std::string UFCons;
    TCIDE CIDE;
    TICMSComb ICMSComb;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    std::optional<Money> pBio;   // share of biofuel
    TorigCombCollection origComb;
};

class TProd {
public:
    std::string cProd;
    int nItem = 0;
    std::string cEAN;
    std::string cBarra;          // own or third-party bar code other than GTIN
    std::string xProd;
    std::string NCM;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Money qCom;
    Decimal vUnCom;
    Money vProd;
    std::string cEANTrib;
    std::string cBarraTrib;
    std::string uTrib;
    Money qTrib;
    Decimal vUnTrib;
    Money vFrete;
    Money vSeg;
    Money vDesc;
    Money vOutro;
    TfscIndTot indTot = itSomaTotalNFe;
    std::string indBemMovelUsado;   // "1": used movable good; empty: not given
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TRareGroup<TveicProd> veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TRareGroup<TComb> comb;
    TinfProdNFF infProdNFF;
    TinfProdEmb infProdEmb;
    TgCredCollection gCred;
    std::string tpCredPresIBSZFM;   // "0".."4"; empty: not given
    std::string nRECOPI;
    std::string nFCI;
    TNVECollection NVE;
    std::string CEST;
    TfscIndEscala indEscala = ieNenhum;
    std::string CNPJFab;
    std::string cBenef;

    void SetCFOP(const std::string& value) { CFOP = value; }
};

// ---- item taxes -------------------------------------------------------------------
class TICMS {
public:
    TfscOrig orig = oeNacional;
    TfscCSTIcms CST = cst00;
    TfscCSOSNIcms CSOSN = csosnVazio;
    TfscModBC modBC = dbiMargemValorAgregado;
    Money pRedBC;
    Money vBC;
    Money pICMS;
    Money vICMS;
    TfscModBCST modBCST = dbisPrecoTabelado;
    Money pMVAST;
    Money pRedBCST;
    Money vBCST;
    Money pICMSST;
    Money vICMSST;
    std::string UFST;
    Money pBCOp;
    Money vBCSTRet;
    Money vICMSSTRet;
    TfscMotDesICMS motDesICMS = mdiTaxi;
    Money pCredSN;
    Money vCredICMSSN;
    Money vBCSTDest;
    Money vICMSSTDest;
    std::optional<Money> vICMSDeson;   // with motDesICMS
    // Deferral (CST 51; pDif also CST 53), each written when given.
    std::optional<Money> vICMSOp;
    std::optional<Money> pDif;
    std::optional<Money> vICMSDif;
    Money vBCFCP;
    Money pFCP;
    Money vFCP;
    Money vBCFCPST;
    Money pFCPST;
    Money vFCPST;
    Money vBCFCPSTRet;
    Money pFCPSTRet;
    Money vFCPSTRet;
    Money pST;
    Money pRedBCEfet;
    Money vBCEfet;
    Money pICMSEfet;
    Money vICMSEfet;
    Money vICMSSubstituto;
    // Exempted ICMS ST (CST 10, 70, 90) and whether the exempted ICMS is
    // deducted from the item ("0" / "1"; empty: not given).
    std::optional<Money> vICMSSTDeson;
    TfscMotDesICMS motDesICMSST = mdiOutros;
    std::string indDeduzDeson;
    // CST 51 leaves every value optional: which of pRedBC, vBC, pICMS and
    // vICMS (values other groups share) the item gives; a new item gives
    // them all. An absent modBC reads as dbiNenhum.
    bool pRedBC51 = true, vBC51 = true, pICMS51 = true, vICMS51 = true;
    // CST 90 and CSOSN 900 leave their sets of values optional: whether the
    // item gives the own operation (modBC ... vICMS), the ST values
    // (modBCST ... vICMSST) and, under CSOSN 900, the credit (pCredSN,
    // vCredICMSSN). Unset (a new item): written when they are above zero.
    std::optional<bool> proprio90, st90, credSN900;
    // CST 60 and CSOSN 500 leave their sets of values optional: whether the
    // item gives the ST retained earlier (vBCSTRet, pST, vICMSSTRet), the
    // substitute's ICMS inside it (vICMSSubstituto), the FCP retained
    // (vBCFCPSTRet ...) and the effective values (pRedBCEfet ...). Unset (a
    // new item): written when above zero, the retained ST always on an NF-e
    // to a taxpayer.
    std::optional<bool> stRet60, substituto60, fcpRet60, efet60;
    // Benefit code of the base reduction, deferred FCP (CST 51).
    std::string cBenefRBC;
    std::optional<Money> pFCPDif;
    Money vFCPDif;
    std::optional<Money> vFCPEfet;
    // Monophasic fuel ICMS (CST 02, 15, 53, 61): own operation, retention,
    // deferral and earlier retention. Optional where one of the groups may
    // leave them out.
    std::optional<Money> qBCMono;
    std::optional<Money> adRemICMS;
    std::optional<Money> vICMSMono;
    std::optional<Money> qBCMonoReten;
    Money adRemICMSReten;
    Money vICMSMonoReten;
    std::optional<Money> pRedAdRem;
    std::string motRedAdRem;   // "1" / "9" with pRedAdRem
    std::optional<Money> vICMSMonoOp;
    std::optional<Money> vICMSMonoDif;
    std::optional<Money> qBCMonoDif;
    std::optional<Money> adRemICMSDif;
    std::optional<Money> qBCMonoRet;
    Money adRemICMSRet;
    Money vICMSMonoRet;
};

class TIPI {
public:
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int64_t qSelo = 0;   // up to 12 digits
    std::string cEnq;
    TfscCSTIpi CST = ipi00;
    Money vBC;
    Money qUnid;
    Money vUnid;
    Money pIPI;
    Money vIPI;
};

class TII {
public:
    Money vBC;
    Money vDespAdu;
    Money vII;
    Money vIOF;
};

class TPIS {
public:
    TfscCSTPis CST = pis01;
    Money vBC;
    Money pPIS;
    Money vPIS;
    Money qBCProd;
    Money vAliqProd;
};
class TPISST {
public:
    Money vBC;
    Money pPIS;
    Money qBCProd;
    Money vAliqProd;
    Money vPIS;
    std::string indSomaPISST;   // "0" / "1"; empty: not given
    // Whether the document gives the group by quantity (true) or by base and
    // rate (false), zeros included; absent: judged by its values.
    std::optional<bool> porQtde;
};
class TCOFINS {
public:
    TfscCSTCofins CST = cof01;
    Money vBC;
    Money pCOFINS;
    Money vCOFINS;
    Money vAliqProd;
    Money qBCProd;
};
class TCOFINSST {
public:
    Money vBC;
    Money pCOFINS;
    Money qBCProd;
    Money vAliqProd;
    Money vCOFINS;
    std::string indSomaCOFINSST;   // "0" / "1"; empty: not given
    std::optional<bool> porQtde;   // as in TPISST
};

class TISSQN {
public:
    Money vBC;
    Money vAliq;
    Money vISSQN;
    int cMunFG = 0;
    std::string cListServ;
    TfscISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Money vDeducao;
    Money vOutro;
    Money vDescIncond;
    Money vDescCond;
    Money vISSRet;
    TfscIndISS indISS = iiExigivel;
    std::string cServico;
    int cMun = 0;
    int cPais = 0;
    std::string nProcesso;
    TfscIndIncentivo indIncentivo = iinSim;
};

class TICMSUFDest {
public:
    Money vBCUFDest;
    // The FCP of the destination state is optional: written when given,
    // zero included.
    std::optional<Money> vBCFCPUFDest;
    std::optional<Money> pFCPUFDest;
    Money pICMSUFDest;
    Money pICMSInter;
    Money pICMSInterPart;
    std::optional<Money> vFCPUFDest;
    Money vICMSUFDest;
    Money vICMSUFRemet;
};

// ---- item taxes of the consumption-tax reform: IS and IBS/CBS ----------------------
// Codes (CST, cClassTrib, cCredPres) are kept as their digits.

// Selective tax: written when CSTIS is given; the values when vBCIS is.
class TIS {
public:
    std::string CSTIS;
    std::string cClassTribIS;
    std::optional<Money> vBCIS;
    Money pIS;
    std::optional<Money> pISEspec;
    std::string uTrib;   // with qTrib, when the rate is per unit
    Money qTrib;
    Money vIS;
};

class TDif {
public:
    Money pDif;
    Money vDif;
};
class TDevTrib {
public:
    Money vDevTrib;
};
class TRed {
public:
    Money pRedAliq;
    Money pAliqEfet;
};
// The rate, its optional deferral, refund and reduction, and the value, of
// one of the three parts (IBS of the state, of the municipality, CBS).
class TIBSCBSParte {
public:
    Money pAliq;
    std::optional<TDif> gDif;
    std::optional<TDevTrib> gDevTrib;
    std::optional<TRed> gRed;
    Money vTrib;
};
class TTribRegular {
public:
    std::string CSTReg;
    std::string cClassTribReg;
    Money pAliqEfetRegIBSUF, vTribRegIBSUF, pAliqEfetRegIBSMun, vTribRegIBSMun, pAliqEfetRegCBS, vTribRegCBS;
};
class TTribCompraGov {
public:
    Money pAliqIBSUF, vTribIBSUF, pAliqIBSMun, vTribIBSMun, pAliqCBS, vTribCBS;
};
class TCIBS {
public:
    Money vBC;
    TIBSCBSParte gIBSUF;
    TIBSCBSParte gIBSMun;
    Money vIBS;
    TIBSCBSParte gCBS;
    std::optional<TTribRegular> gTribRegular;
    std::optional<TTribCompraGov> gTribCompraGov;
};
class TMonoPadrao {
public:
    Money qBCMono, adRemIBS, adRemCBS, vIBSMono, vCBSMono;
};
class TMonoReten {
public:
    Money qBCMonoReten, adRemIBSReten, vIBSMonoReten, adRemCBSReten, vCBSMonoReten;
};
class TMonoRet {
public:
    Money qBCMonoRet, adRemIBSRet, vIBSMonoRet, adRemCBSRet, vCBSMonoRet;
};
class TMonoDif {
public:
    Money pDifIBS, vIBSMonoDif, pDifCBS, vCBSMonoDif;
};
class TMonofasia {
public:
    std::optional<TMonoPadrao> gMonoPadrao;
    std::optional<TMonoReten> gMonoReten;
    std::optional<TMonoRet> gMonoRet;
    std::optional<TMonoDif> gMonoDif;
    Money vTotIBSMonoItem;
    Money vTotCBSMonoItem;
};
class TTransfCred {
public:
    Money vIBS;
    Money vCBS;
};
class TAjusteCompet {
public:
    std::string competApur;   // "YYYY-MM"
    Money vIBS;
    Money vCBS;
};
class TEstornoCred {
public:
    Money vIBSEstCred;
    Money vCBSEstCred;
};
class TCredPres {
public:
    Money pCredPres;
    // Either the presumed credit or the credit under suspensive condition.
    std::optional<Money> vCredPres;
    std::optional<Money> vCredPresCondSus;
};
class TCredPresOper {
public:
    Money vBCCredPres;
    std::string cCredPres;
    std::optional<TCredPres> gIBSCredPres;
    std::optional<TCredPres> gCBSCredPres;
};
class TCredPresIBSZFM {
public:
    std::string competApur;   // "YYYY-MM"
    std::string tpCredPresIBSZFM;
    Money vCredPresIBSZFM;
};

// IBS and CBS of the item: written when CST is given. At most one of
// gIBSCBS, gIBSCBSMono, gTransfCred and gAjusteCompet, and at most one of
// gCredPresOper and gCredPresIBSZFM.
class TIBSCBS {
public:
    std::string CST;
    std::string cClassTrib;
    std::string indDoacao;   // "1": donation; empty: not given
    std::optional<TCIBS> gIBSCBS;
    std::optional<TMonofasia> gIBSCBSMono;
    std::optional<TTransfCred> gTransfCred;
    std::optional<TAjusteCompet> gAjusteCompet;
    std::optional<TEstornoCred> gEstornoCred;
    std::optional<TCredPresOper> gCredPresOper;
    std::optional<TCredPresIBSZFM> gCredPresIBSZFM;
};

class TImposto {
public:
    std::optional<Money> vTotTrib;   // approximate taxes of the item, when given
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    TRareGroup<TIS> IS;
    TRareGroup<TIBSCBS> IBSCBS;
};

// Observation of the item for the taxpayer or the tax authority: written
// when xCampo is given.
class TobsItemCampo {
public:
    std::string xCampo;
    std::string xTexto;
};
class TobsItem {
public:
    TobsItemCampo obsCont;
    TobsItemCampo obsFisco;
};

// Document (and item of it) the item refers to: written when chaveAcesso is given.
class TDFeReferenciado {
public:
    std::string chaveAcesso;
    int nItem = 0;   // 0: not given
};

class TDetCollectionItem {
public:
    // Every member has its initializer (or is a class that gives its own):
    // a constructor of our own keeps a new item from being zeroed whole
    // before they run (kilobytes an item, every item of every document).
    TDetCollectionItem() {}

    // The storage of items freed is kept for the next ones this thread
    // makes (a few documents' worth): an item is too large for the
    // allocator's own per-thread cache, and a document makes and frees
    // one for each of its lines.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    TProd prod;
    TImposto imposto;
    std::optional<Money> pDevol;   // share returned: the impostoDevol group, when given
    Money vIPIDevol;
    std::string infAdProd;
    TobsItem obsItem;
    std::optional<Money> vItem;   // total value of the item
    TDFeReferenciado DFeReferenciado;
};
class TDetCollection : public TOwnedList<TDetCollectionItem> {};

// ---- totals, transport, billing and payments ---------------------------------------
// Optional totals and groups whose zero is a value are std::optional: a
// document that gives them keeps them, zero included.
class TICMSTot {
public:
    Money vBC, vICMS, vICMSDeson, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI,
        vIPIDevol, vPIS, vCOFINS, vOutro, vNF;
    // Interstate sale to a final consumer: the shares of the states.
    std::optional<Money> vFCPUFDest, vICMSUFDest, vICMSUFRemet;
    std::optional<Money> vTotTrib;   // approximate taxes of the note
    // Single-phase ICMS on fuels: quantities taxed and amounts, own,
    // withheld and withheld before.
    std::optional<Money> qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet;
};
class TISSQNtot {
public:
    Money vServ, vBC, vISS, vPIS, vCOFINS;
    DateTime dCompet;
    Money vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TfscCRegTrib cRegTrib = RTMicroempresaMunicipal;
};
class TretTrib {
public:
    Money vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};
// Totals of the selective tax (IS) and of the IBS and CBS.
class TISTot {
public:
    Money vIS;
};
class TgIBSUFTot {
public:
    Money vDif, vDevTrib, vIBSUF;
};
class TgIBSMunTot {
public:
    Money vDif, vDevTrib, vIBSMun;
};
class TgIBSTot {
public:
    TgIBSUFTot gIBSUF;
    TgIBSMunTot gIBSMun;
    Money vIBS, vCredPres, vCredPresCondSus;
};
class TgCBSTot {
public:
    Money vDif, vDevTrib, vCBS, vCredPres, vCredPresCondSus;
};
class TgMonoTot {
public:
    Money vIBSMono, vCBSMono, vIBSMonoReten, vCBSMonoReten, vIBSMonoRet, vCBSMonoRet;
};
class TgEstornoCredTot {
public:
    Money vIBSEstCred, vCBSEstCred;
};
class TIBSCBSTot {
public:
    Money vBCIBSCBS;
    std::optional<TgIBSTot> gIBS;
    std::optional<TgCBSTot> gCBS;
    std::optional<TgMonoTot> gMono;
    std::optional<TgEstornoCredTot> gEstornoCred;
};

class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    std::optional<TISTot> ISTot;
    std::optional<TIBSCBSTot> IBSCBSTot;
    Money vNFTot;   // the note's value with the IBS, CBS and IS
};

class TTransporta {
public:
    std::string CNPJCPF, xNome, IE, xEnder, xMun, UF;
};
class TretTransp {
public:
    Money vServ, vBCRet, pICMSRet, vICMSRet;
    std::string CFOP;
    int cMunFG = 0;
};
class TveicTransp {
public:
    std::string placa, UF, RNTC;
};
class TreboqueCollectionItem {
public:
    std::string placa, UF, RNTC;
};
class TreboqueCollection : public TOwnedList<TreboqueCollectionItem> {};
class TLacresCollectionItem {
public:
    std::string nLacre;
};
class TLacresCollection : public TOwnedList<TLacresCollectionItem> {};
class TVolCollectionItem {
public:
    std::optional<int64_t> qVol;   // up to 15 digits
    std::string esp, marca, nVol;
    std::optional<Money> pesoL, pesoB;
    TLacresCollection lacres;
};
class TVolCollection : public TOwnedList<TVolCollectionItem> {};

class TTransp {
public:
    TfscModFrete modFrete = mfContaEmitente;
    TTransporta transporta;
    std::optional<TretTransp> retTransp;
    TveicTransp veicTransp;
    TVolCollection vol;
    TreboqueCollection reboque;
    std::string vagao;
    std::string balsa;
};

class TFat {
public:
    std::string nFat;
    std::optional<Money> vOrig, vDesc, vLiq;
};
class TDupCollectionItem {
public:
    std::string nDup;
    DateTime dVenc;
    Money vDup;
};
class TDupCollection : public TOwnedList<TDupCollectionItem> {};
class TCobr {
public:
    TFat fat;
    TDupCollection dup;
};

class TpagCollectionItem {
public:
    TfscTPag tPag = fpDinheiro;
    std::string xPag;        // description of the payment kind
    Money vPag;
    DateTime dPag;           // payment date
    std::string CNPJPag;     // establishment where the payment was processed
    std::string UFPag;
    // Card group (cards, PIX, slips and other electronic payments).
    TfscTpIntegra tpIntegra = tiNaoInformado;
    std::string CNPJ;
    TfscTBand tBand = bcNaoInformado;
    std::string cAut;
    std::string CNPJReceb;   // beneficiary of the payment
    std::string idTermPag;   // payment terminal
    TfscIndPag indPag = ipNenhum;
};
class TpagCollection : public TOwnedList<TpagCollectionItem> {
public:
    std::optional<Money> vTroco;
};

// Intermediary of the sale (marketplace, delivery platform).
class TinfIntermed {
public:
    std::string CNPJ;
    std::string idCadIntTran;   // the seller's identifier at the intermediary
};

// ---- additional information and the rest --------------------------------------------
class TobsContCollectionItem {
public:
    std::string xCampo, xTexto;
};
class TobsContCollection : public TOwnedList<TobsContCollectionItem> {};
class TobsFiscoCollectionItem {
public:
    std::string xCampo, xTexto;
};
class TobsFiscoCollection : public TOwnedList<TobsFiscoCollectionItem> {};
class TprocRefCollectionItem {
public:
    std::string nProc;
    TfscIndProc indProc = ipSEFAZ;
    TfscTpAto tpAto = tpaNenhum;
};
class TprocRefCollection : public TOwnedList<TprocRefCollectionItem> {};

class TInfAdic {
public:
    // The document gives the group, empty or not: written back even when
    // it holds nothing (a new document writes it only with something in it).
    bool Informado = false;
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

class TExporta {
public:
    std::string UFEmbarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
};
class TCompra {
public:
    std::string xNEmp, xPed, xCont;
};

class TForDiaCollectionItem {
public:
    int dia = 0;
    Decimal qtde;   // up to ten decimals, as the totals of the month
};
class TForDiaCollection : public TOwnedList<TForDiaCollectionItem> {};
class TDeducCollectionItem {
public:
    std::string xDed;
    Money vDed;
};
class TDeducCollection : public TOwnedList<TDeducCollectionItem> {};

class TCana {
public:
    std::string safra;
    std::string ref;
    TForDiaCollection forDia;
    Decimal qTotMes;
    Decimal qTotAnt;
    Decimal qTotGer;
    TDeducCollection deduc;
    Money vFor, vTotDed, vLiqFor;
};

class TinfRespTec {
public:
    std::string CNPJ, xContato, email, fone;
    int idCSRT = 0;
    std::string hashCSRT;
};

// Request of a note issued by the tax authority's form (NFF).
class TinfSolicNFF {
public:
    std::string xSolic;
};

// Agricultural goods: the pesticide prescriptions, or the transit permit.
class TdefensivoCollectionItem {
public:
    std::string nReceituario;
    std::string CPFRespTec;
};
class TdefensivoCollection : public TOwnedList<TdefensivoCollectionItem> {};
class TguiaTransito {
public:
    TfscTpGuia tpGuia = tgNenhum;   // tgNenhum: no permit
    std::string UFGuia;
    std::string serieGuia;
    std::string nGuia;
};
class Tagropecuario {
public:
    TdefensivoCollection defensivo;
    TguiaTransito guiaTransito;
};

// ---- the document -----------------------------------------------------------------
class TNFe {
public:
    TNFe();
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;
    TNFe(TNFe&&) = default;
    TNFe& operator=(TNFe&&) = default;

    TInfNFe infNFe;
    TIde ide;
    TEmit emit;
    TAvulsa avulsa;
    TDest dest;
    TRetirada retirada;
    TEntrega entrega;
    TautXMLCollection autXML;
    TDetCollection det;
    TTotal total;
    TCobr cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TTransp transp;
    TInfAdic infAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    fscDFe::TSignature signature;
    fscDFe::TProcNFe procNFe;
    TinfRespTec infRespTec;
    TinfSolicNFF infSolicNFF;
    Tagropecuario agropecuario;
};

} // namespace fscNFe

#pragma pop_macro("emit")

/*
 * Holds the block D data as a tree of plain records and declares the block object that owns that
 * tree and writes it out. Callers fill it through AddRegistroD100 and AddRegistroD190 or through
 * the lists reached from RegistroD001; each child list sits inside its parent, so nesting in
 * memory mirrors parent and child records. WriteRegistroD001 and WriteRegistroD990 are the public
 * output calls, with private writers split by top-level group. The block line count lives in the
 * D990 record and the counts per record type on the block itself. A record type is declared before
 * the type that holds it, so a new child goes above its parent.
 */
#pragma once
// Block D of the EFD ICMS/IPI file: documents of transport and
// communication services.

#include "sped/efd/Bloco0.h"

namespace sped {

struct TRegistroD101 {
    Money VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};
struct TRegistroD120 {
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, UF_ID;
};
// Item of a D100, with its own D120 list one level further down. NUM_ITEM starts at 0 and this
// type does no numbering of its own. It is an int here, while D510 keeps its NUM_ITEM as text and
// starts it empty.
struct TRegistroD110 {
    int NUM_ITEM = 0;
    QString COD_ITEM;
    Money VL_SERV, VL_OUT;
    TRegistroList<TRegistroD120> RegistroD120;
};
struct TRegistroD130 {
    QString COD_PART_CONSG, COD_PART_RED;
    uint8_t IND_FRT_RED = 0;   // "0", "1", "2", "9", empty
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID;
    Money VL_LIQ_FRT, VL_SEC_CAT, VL_DESP, VL_PEDG, VL_OUT, VL_FRT;
    QString UF_ID;
};
struct TRegistroD140 {
    QString COD_PART_CONSG, COD_MUN_ORIG, COD_MUN_DEST;
    uint8_t IND_VEIC = 0;
    QString VEIC_ID;
    uint8_t IND_NAV = 0;
    QString VIAGEM;
    Money VL_FRT_LIQ, VL_DESP_PORT, VL_DESP_CAR_DESC, VL_OUT, VL_FRT_BRT, VL_FRT_MM;
};
struct TRegistroD150 {
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, VIAGEM;
    uint8_t IND_TFA = 0;   // "0", "1", "2", any other "9"
    Money VL_PESO_TX, VL_TX_TERR, VL_TX_RED, VL_OUT, VL_TX_ADV;
};
struct TRegistroD161 {
    uint8_t IND_CARGA = 0;   // 0 to 5 as the digit, any other "9"
    QString CNPJ_CPF_COL, IE_COL, COD_MUN_COL, CNPJ_CPF_ENTG, IE_ENTG, COD_MUN_ENTG;
};
struct TRegistroD162 {
    QString COD_MOD, SER, NUM_DOC;
    QDate DT_DOC;
    Money VL_DOC, VL_MERC;
    int QTD_VOL = 0;
    Money PESO_BRT, PESO_LIQ;
};
// D161 and D162 belong to one D160 and not to the D100 as a whole, so a document with two D160
// records keeps two separate sets of each.
struct TRegistroD160 {
    QString DESPACHO, CNPJ_CPF_REM, IE_REM, COD_MUN_ORI, CNPJ_CPF_DEST, IE_DEST, COD_MUN_DEST;
    TRegistroList<TRegistroD161> RegistroD161;
    TRegistroList<TRegistroD162> RegistroD162;
};
struct TRegistroD170 {
    QString COD_PART_CONSG, COD_PART_RED, COD_MUN_ORIG, COD_MUN_DEST, OTM;
    uint8_t IND_NAT_FRT = 0;
    Money VL_LIQ_FRT, VL_GRIS, VL_PDG, VL_OUT, VL_FRT;
    QString VEIC_ID, UF_ID;
};
struct TRegistroD180 {
    QString NUM_SEQ;
    uint8_t IND_EMIT = 0;
    QString CNPJ_CPF_EMIT, UF_EMIT, IE_EMIT, COD_MUN_ORIG, CNPJ_CPF_TOM, UF_TOM, IE_TOM, COD_MUN_DEST, COD_MOD, SER,
        SUB, NUM_DOC;
    QDate DT_DOC;
    Money VL_DOC;
};
// Analytical record of a D100.
class TRegistroD190 {
public:
    QString CST_ICMS;
    // CFOP is stored without blanks, "(", ")", ",", "-", "." and "/".
    const QString& CFOP() const { return m_cfop; }
    // The only way to change the CFOP of a D190, because m_cfop is private and the getter returns
    // a const reference. The CFOP members of D300, D390, D410, D510 and the later records are
    // plain strings that keep whatever text is assigned, so "5.353" stays "5.353" there.
    void SetCFOP(const QString& value);
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;

private:
    // CFOP() hands out a reference to this member, so a caller that needs the old value after a
    // SetCFOP call has to copy it first.
    QString m_cfop;
};
struct TRegistroD197 {
    QString COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};
struct TRegistroD195 {
    QString COD_OBS, TXT_COMPL;
    TRegistroList<TRegistroD197> RegistroD197;
};

struct TRegistroD100 {
    // The enum members of a new D100 start with real codes, not with a blank: acquisition entry,
    // own emission, regular situation and freight for the issuer's account. A caller that forgets
    // one of them gets a plausible record and no sign of the omission, so set all four for other
    // kinds of document.
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC, CHV_CTE;
    QDate DT_DOC, DT_A_P;
    // A C++ identifier can't contain the hyphen of the layout name, hence the underscore.
    QString TP_CT_e, CHV_CTE_REF;   // TP_CT-e of the layout
    Money VL_DOC, VL_DESC;
    TIndicadorFrete IND_FRT = tfPorContaEmitente;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT;
    QString COD_INF, COD_CTA, COD_MUN_ORIG, COD_MUN_DEST;
    TRegistroList<TRegistroD101> RegistroD101;
    TRegistroList<TRegistroD110> RegistroD110;
    TRegistroList<TRegistroD130> RegistroD130;
    TRegistroList<TRegistroD140> RegistroD140;
    TRegistroList<TRegistroD150> RegistroD150;
    TRegistroList<TRegistroD160> RegistroD160;
    TRegistroList<TRegistroD170> RegistroD170;
    TRegistroList<TRegistroD180> RegistroD180;
    TRegistroList<TRegistroD190> RegistroD190;
    TRegistroList<TRegistroD195> RegistroD195;
};

struct TRegistroD301 {
    QString NUM_DOC_CANC;
};
struct TRegistroD310 {
    QString COD_MUN_ORIG;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS;
};
// Covers a run of documents from NUM_DOC_INI to NUM_DOC_FIN with one set of totals. Cancelled
// numbers are listed singly as D301 children.
struct TRegistroD300 {
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN, CST_ICMS, CFOP;
    Money ALIQ_ICMS;
    QDate DT_DOC;
    Money VL_OPR, VL_DESC, VL_SERV, VL_SEG, VL_OUT_DESP, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS, COD_CTA;
    TRegistroList<TRegistroD301> RegistroD301;
    TRegistroList<TRegistroD310> RegistroD310;
};

struct TRegistroD360 {
    Money VL_PIS, VL_COFINS;
};
struct TRegistroD370 {
    QString COD_MUN_ORIG;
    Money VL_SERV;
    int QTD_BILH = 0;
    Money VL_BC_ICMS, VL_ICMS;
};
struct TRegistroD365 {
    QString COD_TOT_PAR;
    Money VLR_ACUM_TOT;
    QString NR_TOT, DESCR_NR_TOT;
    TRegistroList<TRegistroD370> RegistroD370;
};
struct TRegistroD390 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN;
    QString COD_OBS;
};
// Has three child lists side by side, and only D365 goes deeper, to D370. With D350 on top, a D370
// is reached through four lists: D350, D355, D365, D370.
struct TRegistroD355 {
    QDate DT_DOC;
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    TRegistroList<TRegistroD360> RegistroD360;
    TRegistroList<TRegistroD365> RegistroD365;
    TRegistroList<TRegistroD390> RegistroD390;
};
struct TRegistroD350 {
    QString COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    TRegistroList<TRegistroD355> RegistroD355;
};

struct TRegistroD411 {
    QString NUM_DOC_CANC;
};
struct TRegistroD410 {
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    QDate DT_DOC;
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS;
    TRegistroList<TRegistroD411> RegistroD411;
};
struct TRegistroD420 {
    QString COD_MUN_ORIG;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS;
};
// D410 and D420 are siblings under the D400, while D411 hangs from a single D410. COD_SIT starts
// as regular, as in D100 and D500.
struct TRegistroD400 {
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC;
    QDate DT_DOC;
    Money VL_DOC, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroList<TRegistroD410> RegistroD410;
    TRegistroList<TRegistroD420> RegistroD420;
};

struct TRegistroD510 {
    QString NUM_ITEM, COD_ITEM, COD_CLASS;
    Money QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF;
    // The number is a choice, not the code itself. To get "9" the caller assigns 6; assigning 9
    // falls under "any other" and gives "0".
    uint8_t IND_REC = 0;   // 1 to 5 as the digit, 6 "9", any other "0"
    QString COD_PART;
    Money VL_PIS, VL_COFINS;
    QString COD_CTA;
};
struct TRegistroD530 {
    uint8_t IND_SERV = 0;   // 0 to 4 as the digit, any other "9"
    QDate DT_INI_SERV, DT_FIN_SERV;
    QString PER_FISCAL, COD_AREA, TERMINAL;
};
struct TRegistroD590 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    QString COD_OBS;
};
// Starts with the same operation, issuer and situation defaults as D100, so an outgoing or
// third-party document must set them explicitly. Its three child lists are all leaves.
struct TRegistroD500 {
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC;
    QDate DT_DOC, DT_A_P;
    Money VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS;
    QString COD_INF;
    Money VL_PIS, VL_COFINS;
    QString COD_CTA;
    uint8_t TP_ASSINANTE = 0;   // 1 to 6 as the digit, any other "0"
    TRegistroList<TRegistroD510> RegistroD510;
    TRegistroList<TRegistroD530> RegistroD530;
    TRegistroList<TRegistroD590> RegistroD590;
};

// D600 group (consolidation of communication services), with the fields of
// the published layout.
struct TRegistroD610 {
    QString COD_CLASS, COD_ITEM;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC, VL_PIS, VL_COFINS;
    QString COD_CTA;
};
struct TRegistroD690 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    QString COD_OBS;
};
struct TRegistroD600 {
    QString COD_MOD, COD_MUN, SER, SUB, COD_CONS;
    int QTD_CONS = 0;
    // The date pair and DT_DOC are separate members and neither is derived from the other in this
    // type, so a caller that serves both layout ranges has to fill the form that its layout uses.
    QDate DT_DOC_INI, DT_DOC_FIN;   // layouts before 013
    QDate DT_DOC;                   // from layout 013: the one date of the consolidated documents
    Money VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    TRegistroList<TRegistroD610> RegistroD610;
    TRegistroList<TRegistroD690> RegistroD690;
};

struct TRegistroD697 {
    QString UF;
    Money VL_BC_ICMS, VL_ICMS;
};
struct TRegistroD696 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    QString COD_OBS;
    TRegistroList<TRegistroD697> RegistroD697;
};
// Separate top-level group with its own analytical chain, D696 and then D697 per UF. It shares no
// list with D600, although D696 has the same value fields as D690.
struct TRegistroD695 {
    QString COD_MOD, SER;
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    QDate DT_DOC_INI, DT_DOC_FIN;
    QString NOM_MEST, CHV_COD_DIG;
    TRegistroList<TRegistroD696> RegistroD696;
};

using TRegistroD100List = TRegistroList<TRegistroD100>;
using TRegistroD300List = TRegistroList<TRegistroD300>;
using TRegistroD350List = TRegistroList<TRegistroD350>;
using TRegistroD400List = TRegistroList<TRegistroD400>;
using TRegistroD500List = TRegistroList<TRegistroD500>;
using TRegistroD600List = TRegistroList<TRegistroD600>;
using TRegistroD695List = TRegistroList<TRegistroD695>;

// Root of the tree. Only the seven top-level groups hang here directly; other records are reached
// through their parents.
struct TRegistroD001 : TOpenBlocos {
    TRegistroD100List RegistroD100;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD400List RegistroD400;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
    TRegistroD695List RegistroD695;
};
struct TRegistroD990 {
    int QTD_LIN_D = 0;
};

class TBloco_D : public TFscSPED {
public:
    TBloco_D();
    ~TBloco_D() override;

    // Starts null and is assigned from outside. The block it points to has to stay alive for as
    // long as this one uses it.
    TBloco_0* Bloco_0 = nullptr;

    // Gives access without ownership: m_d001 keeps the object, so the caller must not delete it or
    // keep the pointer past the life of that object.
    TRegistroD001* RegistroD001() const { return m_d001.get(); }
    TRegistroD990* RegistroD990() const { return m_d990.get(); }
    TRegistroD100* AddRegistroD100() { return m_d001->RegistroD100.New(); }
    // Attaches the new D190 to the D100 added last, so AddRegistroD100 has to come first. To add
    // to an earlier D100, keep the pointer that AddRegistroD100 returned and use its RegistroD190
    // list.
    TRegistroD190* AddRegistroD190() { return m_d001->RegistroD100.Last()->RegistroD190.New(); }

    // Raises EFscSPEDFiscalException on a D600 group under profile A.
    void WriteRegistroD001();
    void WriteRegistroD990();
    // Overrides the base class method, so code that holds this block as a TFscSPED resets it
    // correctly too.
    void ResetRecords() override;

    // One counter for each record type in this header except D001 and D990. A new record type
    // needs its own counter here.
    int CountD100 = 0, CountD101 = 0, CountD110 = 0, CountD120 = 0, CountD130 = 0, CountD140 = 0, CountD150 = 0,
        CountD160 = 0, CountD161 = 0, CountD162 = 0, CountD170 = 0, CountD180 = 0, CountD190 = 0, CountD195 = 0,
        CountD197 = 0, CountD300 = 0, CountD301 = 0, CountD310 = 0, CountD350 = 0, CountD355 = 0, CountD360 = 0,
        CountD365 = 0, CountD370 = 0, CountD390 = 0, CountD400 = 0, CountD410 = 0, CountD411 = 0, CountD420 = 0,
        CountD500 = 0, CountD510 = 0, CountD530 = 0, CountD590 = 0, CountD600 = 0, CountD610 = 0, CountD690 = 0,
        CountD695 = 0, CountD696 = 0, CountD697 = 0;

    // Only D100, D110 and D510 offer hooks, each as a set of three: before, during and after the
    // line.
    TWriteRegistroEvent OnBeforeWriteRegistroD100, OnWriteRegistroD100, OnAfterWriteRegistroD100;
    TWriteRegistroEvent OnBeforeWriteRegistroD110, OnWriteRegistroD110, OnAfterWriteRegistroD110;
    TWriteRegistroEvent OnBeforeWriteRegistroD510, OnWriteRegistroD510, OnAfterWriteRegistroD510;

private:
    void createAll();
    // The event is passed by pointer with a null default, so records without a hook call this with
    // no argument.
    void lineD(const TWriteRegistroEvent* onWrite = nullptr);
    void writeD100();
    void writeD300();
    void writeD350();
    void writeD400();
    void writeD500();
    void writeD600();
    void writeD695();

    std::unique_ptr<TRegistroD001> m_d001;
    std::unique_ptr<TRegistroD990> m_d990;
};

} // namespace sped

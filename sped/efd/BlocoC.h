/*
 * Models block C as a tree of plain structs and declares TBloco_C, the writer that turns the tree
 * into lines. TRegistroC001 is the root; below it come the groups as lists, and a parent record
 * carries the lists of its own children, so a record's place in the tree is its link to the
 * parent. Callers fill the tree through the AddRegistro methods or directly through
 * RegistroC001(), then call WriteRegistroC001 for the content and WriteRegistroC990 for the
 * closing record. The handlers that can skip or react to records sit in TChecksBloco_C and
 * TEventsBloco_C, which hang on the owning component rather than on the writer.
 */
#pragma once
// Block C of the EFD ICMS/IPI file: goods documents (C100 and its
// children) and the other document groups (C300 to C890). The block can be
// written in several passes; each pass writes what was added since the
// previous one and drops it.

#include "sped/efd/Bloco0.h"

namespace sped {

// This header handles the component only through pointers, so a forward declaration is enough and
// the component's own header need not be included here.
class TFscSPEDFiscal;

// The enums here are unscoped, so their members all land in the sped namespace: opCombustiveis and
// the op members of TOrigemProcesso live side by side. A new member needs a name that is unique
// across these enums. The file code follows from a member's position, so inserting one in the
// middle shifts the codes of those after it.
enum TOperacaoC105 : uint8_t { opCombustiveis, opLeasingVeiculos };
// IND_PROC of C111: "0", "1", "2", later members "9".
enum TOrigemProcesso : uint8_t { opSefaz, opJusticaFederal, opJusticaEstadual, opOutros };
// IND_CARGA of C115 and D161: "0" to "5", later members "9".
enum TTipoTransporte : uint8_t { ttRodoviario, ttFerroviario, ttRodoFerroviario, ttAquaviario, ttDutoviario,
                                  ttAereo, ttOutros };
// IND_TIT of C140: "00", "01", "02", "03", "99".
enum TTipoTitulo : uint8_t { tcDuplicata, tcCheque, tcPromissoria, tcRecibo, tcOutros };
// IND_VEIC_OPER of C175: "0" to "3", later members "9".
enum TIndicadorVeiculo : uint8_t { ivVendaConcessionaria, ivFaturamentoDireto, ivVendaDireta, ivVendaDaConcessionaria,
                                    ivOutros };
// IND_APUR of C170: "0", "1", empty.
enum TApuracaoIPI : uint8_t { iaMensal, iaDecendial, iaVazio };
// TP_LIGACAO of C500: empty, "1", "2", "3".
enum TTipoLigacao : uint8_t { tlNenhum, tlMonofasico, tlBifasico, tlTrifasico };

struct TRegistroC101 {
    Money VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};
// OPER starts as a real case, not as an empty one, so a new record counts as opCombustiveis until
// the caller sets it. The initialiser also keeps the enum from holding an indeterminate value; the
// enum fields of the structs below rely on theirs in the same way.
struct TRegistroC105 {
    TOperacaoC105 OPER = opCombustiveis;
    QString UF;
};
struct TRegistroC111 {
    QString NUM_PROC;
    TOrigemProcesso IND_PROC = opSefaz;
};
// QString and QDate start out empty by themselves, but COD_DA is a bare integer and needs its = 0.
// The same goes for the small codes and counters further down, so a new integer field must bring
// its own initialiser.
struct TRegistroC112 {
    uint8_t COD_DA = 0;
    QString UF, NUM_DA, COD_AUT;
    Money VL_DA;
    QDate DT_VCTO, DT_PGTO;
};
struct TRegistroC113 {
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString CHV_DOCe;
};
struct TRegistroC114 {
    QString COD_MOD, ECF_FAB, ECF_CX, NUM_DOC;
    QDate DT_DOC;
};
struct TRegistroC115 {
    TTipoTransporte IND_CARGA = ttRodoviario;
    QString CNPJ_COL, IE_COL, CPF_COL, COD_MUN_COL, CNPJ_ENTG, IE_ENTG, CPF_ENTG, COD_MUN_ENTG;
};
struct TRegistroC116 {
    QString COD_MOD, NR_SAT, CHV_CFE, NUM_CFE;
    QDate DT_DOC;
};
// The child structs stand above their parent because the parent names them in its list members; a
// new child must be placed the same way. The six lists are independent of one another, and an
// entry belongs to this C110 by being in its list, as it has no key field pointing back.
struct TRegistroC110 {
    QString COD_INF, TXT_COMPL;
    TRegistroList<TRegistroC111> RegistroC111;
    TRegistroList<TRegistroC112> RegistroC112;
    TRegistroList<TRegistroC113> RegistroC113;
    TRegistroList<TRegistroC114> RegistroC114;
    TRegistroList<TRegistroC115> RegistroC115;
    TRegistroList<TRegistroC116> RegistroC116;
};
struct TRegistroC120 {
    uint8_t COD_DOC_IMP = 0;
    QString NUM_DOC__IMP;
    Money PIS_IMP, COFINS_IMP;
    QString NUM_ACDRAW;
};
struct TRegistroC130 {
    Money VL_SERV_NT, VL_BC_ISSQN, VL_ISSQN, VL_BC_IRRF, VL_IRRF, VL_BC_PREV, VL_PREV;
};
struct TRegistroC141 {
    QString NUM_PARC;
    QDate DT_VCTO;
    Money VL_PARC;
};
// QTD_PARC is a stored value and is not derived from the size of RegistroC141. A caller that adds
// three instalments must also set QTD_PARC to 3.
struct TRegistroC140 {
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    TTipoTitulo IND_TIT = tcDuplicata;
    QString DESC_TIT, NUM_TIT;
    int QTD_PARC = 0;
    Money VL_TIT;
    TRegistroList<TRegistroC141> RegistroC141;
};
struct TRegistroC160 {
    QString COD_PART, VEIC_ID;
    int QTD_VOL = 0;
    Money PESO_BRT, PESO_LIQ;
    QString UF_ID;
};
struct TRegistroC165 {
    QString COD_PART, VEIC_ID, COD_AUT, NR_PASSE, HORA, TEMPER;
    int QTD_VOL = 0;
    Money PESO_BRT, PESO_LIQ;
    QString NOM_MOT, CPF, UF_ID;
};
struct TRegistroC171 {
    QString NUM_TANQUE;
    Decimal QTDE;
};
struct TRegistroC172 {
    Money VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN;
};
struct TRegistroC173 {
    QString LOTE_MED;
    Decimal QTD_ITEM;
    QDate DT_FAB, DT_VAL;
    uint8_t IND_MED = 0, TP_PROD = 0;
    Money VL_TAB_MAX;
};
struct TRegistroC174 {
    uint8_t IND_ARM = 0;
    QString NUM_ARM, DESCR_COMPL;
};
// A new record starts as ivVendaConcessionaria, code "0". Position and code agree up to
// ivVendaDaConcessionaria (3, "3") and part at ivOutros, whose position is 4 while its code is
// "9", so the enum value must not be printed as a number.
struct TRegistroC175 {
    TIndicadorVeiculo IND_VEIC_OPER = ivVendaConcessionaria;
    QString CNPJ, UF, CHASSI_VEIC;
};
// Links an item to an earlier entry document: the ULT_E fields describe that entry and the RET
// fields the document of the retention. COD_MOT_RES starts as mrSaidaOutraUF, which is a real
// reason and not "none", so the caller has to set it whenever another reason applies.
struct TRegistroC176 {
    QString COD_MOD_ULT_E, NUM_DOC_ULT_E, SER_ULT_E;
    QDate DT_ULT_E;
    QString COD_PART_ULT_E;
    Decimal QUANT_ULT_E, VL_UNIT_ULT_E, VL_UNIT_BC_ST;
    QString CHAVE_NFE_ULT_E, NUM_ITEM_ULT_E;
    Decimal VL_UNIT_BC_ICMS_ULT_E, ALIQ_ICMS_ULT_E, VL_UNIT_LIMITE_BC_ICMS_ULT_E, VL_UNIT_ICMS_ULT_E,
        ALIQ_ST_ULT_E, VL_UNIT_RES;
    QString COD_RESP_RET;
    TMotivoRessarcimento COD_MOT_RES = mrSaidaOutraUF;
    QString CHAVE_NFE_RET, COD_PART_NFE_RET, SER_NFE_RET, NUM_NFE_RET, ITEM_NFE_RET, COD_DA, NUM_DA;
    Money VL_UNIT_RES_FCP_ST;
};
struct TRegistroC177 {
    QString COD_SELO;
    Money QT_SELO;
    QString COD_INF_ITEM;
};
struct TRegistroC178 {
    QString CL_ENQ;
    Money VL_UNID;
    Decimal QUANT_PAD;
};
struct TRegistroC179 {
    Money BC_ST_ORIG_DEST, ICMS_ST_REP, ICMS_ST_COMPL, BC_RET, ICMS_RET;
};

// One item of a C100, with nine child lists for details that apply to certain goods. PIS and
// COFINS each have two sets of inputs: a money base with its rate (VL_BC_PIS, ALIQ_PIS) and a
// quantity base with a rate per unit (QUANT_BC_PIS, ALIQ_PIS_QUANT). The struct calculates
// nothing, so the caller supplies the resulting VL_PIS and VL_COFINS too.
struct TRegistroC170 {
    QString NUM_ITEM, COD_ITEM, DESCR_COMPL;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
    uint8_t IND_MOV = 0;
    QString CST_ICMS, CFOP, COD_NAT;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    // The default must be spelled out: iaVazio is the third member with value 2, while a zeroed
    // field would mean iaMensal and give code "0" instead of an empty field.
    TApuracaoIPI IND_APUR = iaVazio;
    QString CST_IPI, COD_ENQ;
    Money VL_BC_IPI, ALIQ_IPI, VL_IPI;
    QString CST_PIS;
    Money VL_BC_PIS, ALIQ_PIS;
    Decimal QUANT_BC_PIS, ALIQ_PIS_QUANT;
    Money VL_PIS;
    QString CST_COFINS;
    Money VL_BC_COFINS, ALIQ_COFINS;
    Decimal QUANT_BC_COFINS, ALIQ_COFINS_QUANT;
    Money VL_COFINS;
    QString COD_CTA;
    Money VL_ABAT_NT;
    TRegistroList<TRegistroC171> RegistroC171;
    TRegistroList<TRegistroC172> RegistroC172;
    TRegistroList<TRegistroC173> RegistroC173;
    TRegistroList<TRegistroC174> RegistroC174;
    TRegistroList<TRegistroC175> RegistroC175;
    TRegistroList<TRegistroC176> RegistroC176;
    TRegistroList<TRegistroC177> RegistroC177;
    TRegistroList<TRegistroC178> RegistroC178;
    TRegistroList<TRegistroC179> RegistroC179;
};

struct TRegistroC191 {
    Money VL_FCP_OP, VL_FCP_ST, VL_FCP_RET;
};
// Totals for one combination of CST_ICMS, CFOP and ALIQ_ICMS within a document. They are plain
// fields with no tie to the C170 items, so a change to an item has to be carried into the matching
// C190 by the caller.
struct TRegistroC190 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI;
    QString COD_OBS;
    TRegistroList<TRegistroC191> RegistroC191;
};
struct TRegistroC197 {
    QString COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};
// A C197 adjustment is reached through its C195, so an adjustment cannot be stored without an
// observation record to hold it, even if that record has little else to say.
struct TRegistroC195 {
    QString COD_OBS, TXT_COMPL;
    TRegistroList<TRegistroC197> RegistroC197;
};

using TRegistroC101List = TRegistroList<TRegistroC101>;
using TRegistroC105List = TRegistroList<TRegistroC105>;
using TRegistroC110List = TRegistroList<TRegistroC110>;
using TRegistroC120List = TRegistroList<TRegistroC120>;
using TRegistroC130List = TRegistroList<TRegistroC130>;
using TRegistroC140List = TRegistroList<TRegistroC140>;
using TRegistroC160List = TRegistroList<TRegistroC160>;
using TRegistroC165List = TRegistroList<TRegistroC165>;
using TRegistroC170List = TRegistroList<TRegistroC170>;
using TRegistroC190List = TRegistroList<TRegistroC190>;
using TRegistroC195List = TRegistroList<TRegistroC195>;

// Root of the largest group: one goods document with eleven child lists, some of which nest
// further, as in C100, C170, C176. The enum defaults describe a regular, own-issued purchase entry
// paid at sight, so a sale, a third-party document or a cancelled one needs IND_OPER, IND_EMIT or
// COD_SIT set explicitly.
struct TRegistroC100 {
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, NUM_DOC, CHV_NFE;
    QDate DT_DOC, DT_E_S;
    Money VL_DOC;
    TIndicadorPagamento IND_PGTO = tpVista;
    Money VL_DESC, VL_ABAT_NT, VL_MERC;
    TIndicadorFrete IND_FRT = tfPorContaEmitente;
    Money VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS,
        VL_PIS_ST, VL_COFINS_ST;
    TRegistroC101List RegistroC101;
    TRegistroC105List RegistroC105;
    TRegistroC110List RegistroC110;
    TRegistroC120List RegistroC120;
    TRegistroC130List RegistroC130;
    TRegistroC140List RegistroC140;
    TRegistroC160List RegistroC160;
    TRegistroC165List RegistroC165;
    TRegistroC170List RegistroC170;
    TRegistroC190List RegistroC190;
    TRegistroC195List RegistroC195;
};
using TRegistroC100List = TRegistroList<TRegistroC100>;

// C300 group (summary of sales notes, model 02).
struct TRegistroC310 {
    QString NUM_DOC_CANC;
};
struct TRegistroC321 {
    QString COD_ITEM;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
};
// Sums by CST_ICMS, CFOP and ALIQ_ICMS, with the items behind them in RegistroC321. The items hang
// on this sum and not on the C300 itself, so goods with different rates go under different C320
// records.
struct TRegistroC320 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;
    TRegistroList<TRegistroC321> RegistroC321;
};
// Covers a range of notes, NUM_DOC_INI to NUM_DOC_FIN, in one record. Numbers cancelled inside
// that range are listed one by one in RegistroC310.
struct TRegistroC300 {
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    QDate DT_DOC;
    Money VL_DOC, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroList<TRegistroC310> RegistroC310;
    TRegistroList<TRegistroC320> RegistroC320;
};

// C350 group (sales note, model 02).
struct TRegistroC370 {
    QString NUM_ITEM, COD_ITEM;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
};
struct TRegistroC390 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;
};
// Unlike C300, this describes a single note with its own number and buyer. Items (C370) and totals
// (C390) are two parallel lists, so an item is not attached to a total.
struct TRegistroC350 {
    QString SER, SUB_SER, NUM_DOC;
    QDate DT_DOC;
    QString CNPJ_CPF;
    Money VL_MERC, VL_DOC, VL_DESC, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroList<TRegistroC370> RegistroC370;
    TRegistroList<TRegistroC390> RegistroC390;
};

// C400 group (fiscal printers).
struct TRegistroC410 {
    Money VL_PIS, VL_COFINS;
};
struct TRegistroC425 {
    QString COD_ITEM;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_PIS, VL_COFINS;
};
// NR_TOT is a number here and 0 when not set. The items of the totaliser go into RegistroC425, one
// level below.
struct TRegistroC420 {
    QString COD_TOT_PAR;
    Money VLR_ACUM_TOT;
    int NR_TOT = 0;
    QString DESCR_NR_TOT;
    TRegistroList<TRegistroC425> RegistroC425;
};
struct TRegistroC465 {
    QString CHV_CFE, NUM_CCF;
};
struct TRegistroC470 {
    QString COD_ITEM;
    Decimal QTD, QTD_CANC;
    QString UNID;
    Money VL_ITEM;
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_PIS, VL_COFINS;
};
// One document issued by the printer. COD_SIT starts as sdRegular, so a cancelled coupon must be
// marked by the caller. Its items are in RegistroC470, and RegistroC465 ties it to an electronic
// coupon key.
struct TRegistroC460 {
    QString COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString NUM_DOC;
    QDate DT_DOC;
    Money VL_DOC, VL_PIS, VL_COFINS;
    QString CPF_CNPJ, NOM_ADQ;
    TRegistroList<TRegistroC465> RegistroC465;
    TRegistroList<TRegistroC470> RegistroC470;
};
struct TRegistroC490 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
// One daily reduction of a printer and the hub of the C400 group: the four lists hang on the day,
// not on the machine. The deepest path runs C400, C405, C460, C470, so an item needs three parents
// in place before it can be added.
struct TRegistroC405 {
    QDate DT_DOC;
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    TRegistroList<TRegistroC410> RegistroC410;
    TRegistroList<TRegistroC420> RegistroC420;
    TRegistroList<TRegistroC460> RegistroC460;
    TRegistroList<TRegistroC490> RegistroC490;
};
struct TRegistroC400 {
    QString COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    TRegistroList<TRegistroC405> RegistroC405;
};

// Although numbered among the printer records, this one is not a child of C400: its list sits
// directly in TRegistroC001, because it sums an item without naming a printer.
struct TRegistroC495 {
    Money ALIQ_ICMS;
    QString COD_ITEM;
    Decimal QTD, QTD_CANC;
    QString UNID;
    Money VL_ITEM, VL_DESC, VL_CANC, VL_ACMO, VL_BC_ICMS, VL_ICMS, VL_ISEN, VL_NT, VL_ICMS_ST;
};

// C500 group (electricity, gas and water bills).
struct TRegistroC510 {
    QString NUM_ITEM, COD_ITEM, COD_CLASS;
    Decimal QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    uint8_t IND_REC = 0;
    QString COD_PART;
    Money VL_PIS, VL_COFINS;
    QString COD_CTA;
};
struct TRegistroC590 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC;
    QString COD_OBS;
};
// Fields that came with later layouts stand in blocks after the older ones and stay empty when not
// set, so callers that fill an older layout can ignore them. C510 holds the items and C590 the
// totals by CST_ICMS, CFOP and ALIQ_ICMS, as parallel lists.
struct TRegistroC500 {
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, SUB, COD_CONS, NUM_DOC;
    QDate DT_DOC, DT_E_S;
    Money VL_DOC, VL_DESC, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_INF;
    Money VL_PIS, VL_COFINS;
    // tlNenhum is the zero member and stands for an empty field, so here the default and a zeroed
    // value agree, unlike IND_APUR in C170.
    TTipoLigacao TP_LIGACAO = tlNenhum;
    uint8_t COD_GRUPO_TENSAO = 0;   // 0 none, 1 to 14 the voltage groups "01" to "14"
    // From layout 014 (2020): the electronic document (NF3e) and its reference.
    QString CHV_DOCe, FIN_DOCe, CHV_DOCe_REF, IND_DEST, COD_MUN_DEST, COD_CTA;
    // From layout 016 (2022): the referenced document and the energy injected.
    QString COD_MOD_DOC_REF, HASH_DOC_REF, SER_DOC_REF, NUM_DOC_REF, MES_DOC_REF;
    Money ENER_INJET, OUTRAS_DED;
    TRegistroList<TRegistroC510> RegistroC510;
    TRegistroList<TRegistroC590> RegistroC590;
};

// C600 group (daily consolidation of utility bills).
struct TRegistroC601 {
    QString NUM_DOC_CANC;
};
struct TRegistroC610 {
    QString COD_CLASS, COD_ITEM;
    Money QTD;
    QString UNID;
    Money VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS, VL_COFINS;
    QString COD_CTA;
};
struct TRegistroC690 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_OBS;
};
// Sums many bills of one day, so it carries counts (QTD_CONS, QTD_CANC) where C500 carries a
// document number. The numbers of cancelled bills go into RegistroC601.
struct TRegistroC600 {
    QString COD_MOD, COD_MUN, SER, SUB, COD_CONS;
    Money QTD_CONS, QTD_CANC;
    QDate DT_DOC;
    Money VL_DOC, VL_DESC, CONS, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST,
        VL_ICMS_ST, VL_PIS, VL_COFINS;
    TRegistroList<TRegistroC601> RegistroC601;
    TRegistroList<TRegistroC610> RegistroC610;
    TRegistroList<TRegistroC690> RegistroC690;
};

// C700 group (bills issued under agreement 115/03).
struct TRegistroC791 {
    QString UF;
    Money VL_BC_ICMS_ST, VL_ICMS_ST;
};
// The C791 entries split the tax substitution values of this total by state, one entry for each
// UF. The split is separate data: the sums in VL_BC_ICMS_ST and VL_ICMS_ST are not built from it.
struct TRegistroC790 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC;
    QString COD_OBS;
    TRegistroList<TRegistroC791> RegistroC791;
};
struct TRegistroC700 {
    QString COD_MOD, SER;
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    QDate DT_DOC_INI, DT_DOC_FIN;
    QString NOM_MEST, CHV_COD_DIG;
    TRegistroList<TRegistroC790> RegistroC790;
};

// C800 group (CF-e SAT) and C860 group (SAT equipment).
struct TRegistroC850 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
struct TRegistroC800 {
    QString COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString NUM_CFE;
    QDate DT_DOC;
    Money VL_CFE, VL_PIS, VL_COFINS;
    QString CNPJ_CPF, NR_SAT, CHV_CFE;
    Money VL_DESC, VL_MERC, VL_OUT_DA, VL_ICMS, VL_PIS_ST, VL_COFINS_ST;
    TRegistroList<TRegistroC850> RegistroC850;
};
struct TRegistroC890 {
    QString CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
// Describes one SAT unit on one day with the first and last coupon in DOC_INI and DOC_FIM. It
// holds totals by rate but no coupons; those are C800 records in a list of their own, with NR_SAT
// as the common field.
struct TRegistroC860 {
    QString COD_MOD, NR_SAT;
    QDate DT_DOC;
    QString DOC_INI, DOC_FIM;
    TRegistroList<TRegistroC890> RegistroC890;
};

using TRegistroC300List = TRegistroList<TRegistroC300>;
using TRegistroC350List = TRegistroList<TRegistroC350>;
using TRegistroC400List = TRegistroList<TRegistroC400>;
using TRegistroC495List = TRegistroList<TRegistroC495>;
using TRegistroC500List = TRegistroList<TRegistroC500>;
using TRegistroC600List = TRegistroList<TRegistroC600>;
using TRegistroC700List = TRegistroList<TRegistroC700>;
using TRegistroC800List = TRegistroList<TRegistroC800>;
using TRegistroC860List = TRegistroList<TRegistroC860>;

// Root of the tree. The ten groups are siblings, so filling one says nothing about the others, and
// replacing this object drops the records of all ten at once.
struct TRegistroC001 : TOpenBlocos {
    TRegistroC100List RegistroC100;
    TRegistroC300List RegistroC300;
    TRegistroC350List RegistroC350;
    TRegistroC400List RegistroC400;
    TRegistroC495List RegistroC495;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC700List RegistroC700;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};

// The count starts at 0 with each new object, so it has to live as long as the file is being
// written and not just for one pass.
struct TRegistroC990 {
    int QTD_LIN_C = 0;
};

// Check event of C100: ARegistro is the record about to be written; setting
// AAbortar skips it with all its children.
using TCheckRegistroEvent = std::function<void(TRegistroC100* ARegistro, bool& AAbortar)>;

// Holds the handler that decides whether a C100 is written. An unset std::function is empty and
// throws when called, so it has to be tested first. The decision comes back through the bool
// reference, since the handler returns nothing.
class TChecksBloco_C {
public:
    explicit TChecksBloco_C(TFscSPEDFiscal* owner) : m_owner(owner) {}
    TFscSPEDFiscal* Owner() const { return m_owner; }
    TCheckRegistroEvent OnCheckRegistroC100;

private:
    TFscSPEDFiscal* m_owner;
};

// Holds the handlers called around chosen registers. The sets are not symmetrical: C460 has a
// write handler but none before or after. Owner() gives a handler's code the way back to the
// component; the pointer is kept as passed in and does not keep the component alive.
class TEventsBloco_C {
public:
    explicit TEventsBloco_C(TFscSPEDFiscal* owner) : m_owner(owner) {}
    TFscSPEDFiscal* Owner() const { return m_owner; }
    TWriteRegistroEvent OnBeforeWriteRegistroC111, OnBeforeWriteRegistroC120, OnBeforeWriteRegistroC170,
        OnBeforeWriteRegistroC470, OnBeforeWriteRegistroC465, OnBeforeWriteRegistroC510;
    TWriteRegistroEvent OnWriteRegistroC111, OnWriteRegistroC120, OnWriteRegistroC170, OnWriteRegistroC460,
        OnWriteRegistroC465, OnWriteRegistroC470, OnWriteRegistroC510;
    TWriteRegistroEvent OnAfterWriteRegistroC111, OnAfterWriteRegistroC120, OnAfterWriteRegistroC170,
        OnAfterWriteRegistroC465, OnAfterWriteRegistroC470, OnAfterWriteRegistroC510;

private:
    TFscSPEDFiscal* m_owner;
};

class TBloco_C : public TFscSPED {
public:
    // The checks and events are those of the owning component; a writer
    // without one (owner null) has none.
    explicit TBloco_C(TFscSPEDFiscal* owner = nullptr);
    ~TBloco_C() override;

    // Stays null until someone connects the blocks, so code that reads the profile or the layout
    // version through it must test it first.
    TBloco_0* Bloco_0 = nullptr;

    // The block keeps ownership through m_c001; a caller may fill the object but must not delete
    // it or keep the pointer after the records are reset.
    TRegistroC001* RegistroC001() const { return m_c001.get(); }
    TRegistroC990* RegistroC990() const { return m_c990.get(); }
    // Starts a new document at the end of the list, which also makes it the target of the next
    // AddRegistroC170 and AddRegistroC190 calls.
    TRegistroC100* AddRegistroC100() { return m_c001->RegistroC100.New(); }
    // The item goes to the last C100, so a document must have been added before. Example: C100 A,
    // two items, C100 B, one item gives A two items and B one. To add to A later, go through its
    // own RegistroC170 list.
    TRegistroC170* AddRegistroC170() { return m_c001->RegistroC100.Last()->RegistroC170.New(); }
    // Follows the same rule as AddRegistroC170 and depends on the last C100; the order between
    // items and totals of that document does not matter, since they go into separate lists.
    TRegistroC190* AddRegistroC190() { return m_c001->RegistroC100.Last()->RegistroC190.New(); }

    void WriteRegistroC001();
    void WriteRegistroC990();
    void ResetRecords() override;

    // Lines of each register written in this file.
    int CountC100 = 0, CountC101 = 0, CountC105 = 0, CountC110 = 0, CountC111 = 0, CountC112 = 0,
        CountC113 = 0, CountC114 = 0, CountC115 = 0, CountC116 = 0, CountC120 = 0, CountC130 = 0,
        CountC140 = 0, CountC141 = 0, CountC160 = 0, CountC165 = 0, CountC170 = 0, CountC171 = 0,
        CountC172 = 0, CountC173 = 0, CountC174 = 0, CountC175 = 0, CountC176 = 0, CountC177 = 0,
        CountC178 = 0, CountC179 = 0, CountC190 = 0, CountC191 = 0, CountC195 = 0, CountC197 = 0,
        CountC300 = 0, CountC310 = 0, CountC320 = 0, CountC321 = 0, CountC350 = 0, CountC370 = 0,
        CountC390 = 0, CountC400 = 0, CountC405 = 0, CountC410 = 0, CountC420 = 0, CountC425 = 0,
        CountC460 = 0, CountC465 = 0, CountC470 = 0, CountC490 = 0, CountC495 = 0, CountC500 = 0,
        CountC510 = 0, CountC590 = 0, CountC600 = 0, CountC601 = 0, CountC610 = 0, CountC690 = 0,
        CountC700 = 0, CountC790 = 0, CountC791 = 0, CountC800 = 0, CountC850 = 0, CountC860 = 0,
        CountC890 = 0;

private:
    void createAll();
    // The default of null lets registers without a write handler share the same call as those that
    // have one.
    void lineC(const TWriteRegistroEvent* onWrite = nullptr);
    TVersaoLeiaute codVer() const;
    TPerfil perfil() const;
    QString uf() const;
    const TEventsBloco_C* events() const;

    void writeC100();
    void writeC300();
    void writeC350();
    void writeC400();
    void writeC495();
    void writeC500();
    void writeC600();
    void writeC700();
    void writeC800();
    void writeC860();
    void checkPerfil(bool applies, int count, const char* text);

    TFscSPEDFiscal* m_owner;
    // Sole owner of the whole record tree; destroying or replacing the object frees the groups and
    // children below it.
    std::unique_ptr<TRegistroC001> m_c001;
    std::unique_ptr<TRegistroC990> m_c990;
    bool m_abortar = false;
};

} // namespace sped

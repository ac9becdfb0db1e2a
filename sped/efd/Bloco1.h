/*
 * Declares the block 1 records as a tree, together with the class that owns and writes them.
 * TRegistro1001 is the root: its lists hold the top-level records, and a record with children
 * carries a list of them, so a child belongs to its parent by its place in the tree and not by a
 * key. Callers reach the tree through Registro1001() and append to its lists. Child structs stand
 * before their parents because a list member can only name a type already declared.
 */
#pragma once
// Block 1 of the EFD ICMS/IPI file: other information (obligations of the
// taxpayer and the registers they call for).

#include "sped/efd/Bloco0.h"

namespace sped {

struct TRegistro1010 {
    QString IND_EXP, IND_CCRF, IND_COMB, IND_USINA, IND_VA, IND_EE, IND_CART, IND_FORM, IND_AER;
    QString IND_GIAF1, IND_GIAF3, IND_GIAF4;
    QString IND_REST_RESSARC_COMPL_ICMS;   // from layout 014 (2020)
};

struct TRegistro1110 {
    QString COD_PART, COD_MOD, SER, NUM_DOC;
    QDate DT_DOC;
    QString CHV_NFE, NR_MEMO;
    Decimal QTD;
    QString UNID;
};
struct TRegistro1105 {
    QString COD_MOD, SERIE, NUM_DOC, CHV_NFE;
    QDate DT_DOC;
    QString COD_ITEM;
    TRegistroList<TRegistro1110> Registro1110;
};
// Two levels hang below this record: a 1110 goes into the list of the 1105 it belongs to, not
// straight into the 1100.
struct TRegistro1100 {
    uint8_t IND_DOC = 0;
    QString NRO_DE;
    QDate DT_DE;
    uint8_t NAT_EXP = 0;
    QString NRO_RE;
    QDate DT_RE;
    QString CHC_EMB;
    QDate DT_CHC, DT_AVB;
    uint8_t TP_CHC = 0;   // ordinal of the code table "01" ... "99"
    QString PAIS;
    TRegistroList<TRegistro1105> Registro1105;
};

struct TRegistro1210 {
    QString TIPO_UTIL, NR_DOC;
    Money VL_CRED_UTIL;
    QString CHV_DOCe;
};
struct TRegistro1200 {
    QString COD_AJ_APUR;
    // SLD_CRED_FIM is plain storage like the other four; nothing here derives it from them, so the
    // caller sets it.
    Money SLD_CRED, CRED_APR, CRED_RECEB, CRED_UTIL, SLD_CRED_FIM;
    TRegistroList<TRegistro1210> Registro1210;
};

struct TRegistro1320 {
    QString NUM_BICO, NR_INTERV, MOT_INTERV, NOM_INTERV, CNPJ_INTERV, CPF_INTERV;
    Decimal VAL_FECHA, VAL_ABERT, VOL_AFERI, VOL_VENDAS;
};
struct TRegistro1310 {
    QString NUM_TANQUE;
    // The same eight stock fields appear in 1300, there for a whole COD_ITEM and here for one
    // NUM_TANQUE. Nothing in the structs ties the two levels together, so the caller fills both.
    Decimal ESTQ_ABERT, VOL_ENTR, VOL_DISP, VOL_SAIDAS, ESTQ_ESCR, VAL_AJ_PERDA, VAL_AJ_GANHO, FECH_FISICO;
    Decimal CAP_TANQUE;   // from layout 020 (2026)
    TRegistroList<TRegistro1320> Registro1320;
};
struct TRegistro1300 {
    QString COD_ITEM;
    QDate DT_FECH;
    Decimal ESTQ_ABERT, VOL_ENTR, VOL_DISP, VOL_SAIDAS, ESTQ_ESCR, VAL_AJ_PERDA, VAL_AJ_GANHO, FECH_FISICO;
    TRegistroList<TRegistro1310> Registro1310;
};

struct TRegistro1360 {
    QString NUM_LACRE;
    QDate DAT_APLICACAO;
};
struct TRegistro1370 {
    QString NUM_BICO, COD_ITEM, NUM_TANQUE;
};
// 1360 and 1370 are sibling lists: an entry in one has no link to an entry in the other beyond
// sharing this 1350.
struct TRegistro1350 {
    QString SERIE, FABRICANTE, MODELO;
    uint8_t TIPO_MEDICAO = 0;
    TRegistroList<TRegistro1360> Registro1360;
    TRegistroList<TRegistro1370> Registro1370;
};

struct TRegistro1391 {
    QDate DT_REGISTRO;
    // Quantities are Money here, whereas 1300, 1310 and 1320 use Decimal, so a value moved between
    // them changes type.
    Money QTD_MOID, ESTQ_INI, QTD_PRODUZ, ENT_ANID_HID, OUTR_ENTR, PERDA, CONS, SAI_ANI_HID, SAIDAS, ESTQ_FIN,
        ESTQ_INI_MEL, PROD_DIA_MEL, UTIL_MEL, PROD_ALC_MEL;
    QString OBS;
    // From layout 014 (2020): the input item and its residue.
    QString COD_ITEM, TP_RESIDUO;
    Money QTD_RESIDUO;
    // From layout 018 (2024): residues by kind.
    Money QTD_RESIDUO_DDG, QTD_RESIDUO_WDG, QTD_RESIDUO_CANA;
};
struct TRegistro1390 {
    QString COD_PROD;
    TRegistroList<TRegistro1391> Registro1391;
};

struct TRegistro1400 {
    QString COD_ITEM_IPM, MUN;
    Money VALOR;
};

struct TRegistro1510 {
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
struct TRegistro1500 {
    // A new 1500 starts as an outgoing, own-issue, regular document, so an incoming one must set
    // IND_OPER. TRegistroB020 starts from tpEntradaAquisicao instead.
    TIndicadorOperacao IND_OPER = tpSaidaPrestacao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, SUB;
    // The default 0 is a real code and not an empty field: an untouched record stands for "01",
    // and 5 stands for "06".
    uint8_t COD_CONS = 0;   // ordinals 0 to 7 written "01" to "08"
    QString NUM_DOC;
    QDate DT_DOC, DT_E_S;
    Money VL_DOC, VL_DESC, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_INF;
    Money VL_PIS, VL_COFINS;
    // The fallback covers the default as well: 0 and 7 both mean "1", so this field has no empty
    // state.
    uint8_t TP_LIGACAO = 0;         // "2" for 2, "3" for 3, "1" otherwise
    // Holds the code itself, without the shift of COD_CONS: 5 means "05" here but "06" there.
    uint8_t COD_GRUPO_TENSAO = 0;   // 1 to 14 written "01" to "14", 0 empty
    TRegistroList<TRegistro1510> Registro1510;
};

struct TRegistro1600 {
    QString COD_PART;
    Money TOT_CREDITO, TOT_DEBITO;
};

struct TRegistro1710 {
    QString NUM_DOC_INI, NUM_DOC_FIN;
};
struct TRegistro1700 {
    // Ordinal and code agree here, so 5 means "05"; the default 0 is the code "00" and not an
    // empty field.
    uint8_t COD_DISP = 0;   // ordinals 0 to 5 written "00" to "05"
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN, NUM_AUT;
    TRegistroList<TRegistro1710> Registro1710;
};

struct TRegistro1800 {
    // IND_RAT is a Money value like its neighbours, although other IND_ fields in these records
    // are strings, enums or small integers.
    Money VL_CARGA, VL_PASS, VL_FAT, IND_RAT, VL_ICMS_ANT, VL_BC_ICMS, VL_ICMS_APUR, VL_BC_ICMS_APUR, VL_DIF;
};

struct TRegistro1922 {
    QString NUM_DA, NUM_PROC, IND_PROC, PROC, TXT_COMPL;
};
struct TRegistro1923 {
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString COD_ITEM;
    Money VL_AJ_ITEM;
    QString CHV_DOCe;
};
struct TRegistro1921 {
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
    TRegistroList<TRegistro1922> Registro1922;
    TRegistroList<TRegistro1923> Registro1923;
};
struct TRegistro1925 {
    QString COD_INF_ADIC;
    Money VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
struct TRegistro1926 {
    QString COD_OR;
    Money VL_OR;
    QDate DT_VCTO;
    QString COD_REC, NUM_PROC, IND_PROC, PROC, TXT_COMPL, MES_REF;
};
// The three lists are siblings and only 1921 has children of its own. A 1922 therefore sits five
// lists below 1001: 1900, 1910, 1920, 1921, 1922.
struct TRegistro1920 {
    Money VL_TOT_TRANSF_DEBITOS_OA, VL_TOT_AJ_DEBITOS_OA, VL_ESTORNOS_CRED_OA, VL_TOT_TRANSF_CREDITOS_OA,
        VL_TOT_AJ_CREDITOS_OA, VL_ESTORNOS_DEB_OA, VL_SLD_CREDOR_ANT_OA, VL_SLD_APURADO_OA, VL_TOT_DED,
        VL_ICMS_RECOLHER_OA, VL_SLD_CREDOR_TRANSP_OA, DEB_ESP_OA;
    TRegistroList<TRegistro1921> Registro1921;
    TRegistroList<TRegistro1925> Registro1925;
    TRegistroList<TRegistro1926> Registro1926;
};
struct TRegistro1910 {
    QDate DT_INI, DT_FIN;
    TRegistroList<TRegistro1920> Registro1920;
};
struct TRegistro1900 {
    QString IND_APUR_ICMS, DESCR_COMPL_OUT_APUR;
    TRegistroList<TRegistro1910> Registro1910;
};

// Statements of the state of Pernambuco.
struct TRegistro1960 {
    QString IND_AP;
    Money G1_01, G1_02, G1_03, G1_04, G1_05, G1_06, G1_07, G1_08, G1_09, G1_10, G1_11;
};
// Carries on the G3 numbering of its parent 1970, which stops at G3_09.
struct TRegistro1975 {
    Money ALIQ_IMP_BASE, G3_10, G3_11, G3_12;
};
struct TRegistro1970 {
    QString IND_AP;
    // G3_T stands between G3_07 and G3_08, so the members do not run in purely numeric order.
    Money G3_01, G3_02, G3_03, G3_04, G3_05, G3_06, G3_07, G3_T, G3_08, G3_09;
    TRegistroList<TRegistro1975> Registro1975;
};
struct TRegistro1980 {
    QString IND_AP;
    Money G4_01, G4_02, G4_03, G4_04, G4_05, G4_06, G4_07, G4_08, G4_09, G4_10, G4_11, G4_12;
};

// TOpenBlocos supplies IND_MOV. Unlike TRegistro9001, this struct has no constructor that sets it,
// so it starts with the value the base class gives.
struct TRegistro1001 : TOpenBlocos {
    TRegistroList<TRegistro1010> Registro1010;
    TRegistroList<TRegistro1100> Registro1100;
    TRegistroList<TRegistro1200> Registro1200;
    TRegistroList<TRegistro1300> Registro1300;
    TRegistroList<TRegistro1350> Registro1350;
    TRegistroList<TRegistro1390> Registro1390;
    TRegistroList<TRegistro1400> Registro1400;
    TRegistroList<TRegistro1500> Registro1500;
    TRegistroList<TRegistro1600> Registro1600;
    TRegistroList<TRegistro1700> Registro1700;
    TRegistroList<TRegistro1800> Registro1800;
    TRegistroList<TRegistro1900> Registro1900;
    TRegistroList<TRegistro1960> Registro1960;
    TRegistroList<TRegistro1970> Registro1970;
    TRegistroList<TRegistro1980> Registro1980;
};
struct TRegistro1990 {
    int QTD_LIN_1 = 0;
};

class TBloco_1 : public TFscSPED {
public:
    TBloco_1();
    ~TBloco_1() override;

    // Raw link to block 0, null until someone assigns it; the block's own records are held by
    // unique_ptr instead.
    TBloco_0* Bloco_0 = nullptr;

    // The pointer is borrowed: it must not be deleted, and it dangles once m_1001 is given another
    // record.
    TRegistro1001* Registro1001() const { return m_1001.get(); }
    TRegistro1990* Registro1990() const { return m_1990.get(); }
    // Shortcut for the 1010 list only; other records are added through Registro1001() and the list
    // of their parent. It dereferences m_1001 unchecked, so the root must exist.
    TRegistro1010* AddRegistro1010() { return m_1001->Registro1010.New(); }

    void WriteRegistro1001();
    void WriteRegistro1990();
    void ResetRecords() override;

    // One counter per record type, nested ones included; 1001 and 1990 have none. A new record
    // type needs its own counter here.
    int Count1010 = 0, Count1100 = 0, Count1105 = 0, Count1110 = 0, Count1200 = 0, Count1210 = 0, Count1300 = 0,
        Count1310 = 0, Count1320 = 0, Count1350 = 0, Count1360 = 0, Count1370 = 0, Count1390 = 0, Count1391 = 0,
        Count1400 = 0, Count1500 = 0, Count1510 = 0, Count1600 = 0, Count1700 = 0, Count1710 = 0, Count1800 = 0,
        Count1900 = 0, Count1910 = 0, Count1920 = 0, Count1921 = 0, Count1922 = 0, Count1923 = 0, Count1925 = 0,
        Count1926 = 0, Count1960 = 0, Count1970 = 0, Count1975 = 0, Count1980 = 0;

private:
    void createAll();
    void line1();
    void checkNumeracao(const QString& value, const char* message);

    std::unique_ptr<TRegistro1001> m_1001;
    std::unique_ptr<TRegistro1990> m_1990;
};

} // namespace sped

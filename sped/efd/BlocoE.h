/*
 * Models block E as a tree of plain structs and declares the class that keeps the tree and writes
 * it out. Four period lists hang under TRegistroE001, and each deeper record sits in a list of its
 * parent, or for E110 in a plain member, so a parent has to be added before its children. The
 * opening record has to be written ahead of the closing one. RegistroE110() takes no parent
 * argument and picks the last E100, which makes the order of the add calls matter.
 */
#pragma once
// Block E of the EFD ICMS/IPI file: assessment of own ICMS (E100), ICMS
// withheld by substitution per state (E200), DIFAL/FCP (E300) and IPI (E500).

#include "sped/efd/Bloco0.h"

namespace sped {

// IND_PROC of E116, E250 and E316: "0", "1", "2", "3", "9", empty.
enum TOrigemProcessoRecolher : uint8_t { orSefaz, orJusticaFederal, orJusticaEstadual, orSecexRfb, orOutros,
                                          // Values run from 0 to 5 while the codes jump from "3"
                                          // to "9": orOutros is 4 yet stands for "9", and orNenhum
                                          // is 5 yet stands for an empty field. The number
                                          // therefore cannot serve as the code.
                                          orNenhum };

// IND_PROC is a bare number here, without the empty choice that TOrigemProcessoRecolher offers: a
// record left untouched holds 0, which is the code "0", and a 7 would come out as "9".
struct TRegistroE112 {
    QString NUM_DA, NUM_PROC;
    uint8_t IND_PROC = 0;   // 0 to 3 written as the digit, any other "9"
    QString PROC, TXT_COMPL;
};
// E113, E240 and E313 carry the same nine members, but CHV_DOCe stands in a different place in
// each, so a braced initialiser list for one does not fit another.
struct TRegistroE113 {
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString CHV_DOCe, COD_ITEM;
    Money VL_AJ_ITEM;
};
struct TRegistroE111 {
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
    TRegistroList<TRegistroE112> RegistroE112;
    TRegistroList<TRegistroE113> RegistroE113;
};
struct TRegistroE115 {
    QString COD_INF_ADIC;
    Money VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
// E116, E250 and E316 match member for member but share no base type, so common code for them has
// to be a template that relies on the names. Rename a member in all three or in none.
struct TRegistroE116 {
    QString COD_OR;
    Money VL_OR;
    QDate DT_VCTO;
    QString COD_REC, NUM_PROC;
    TOrigemProcessoRecolher IND_PROC = orNenhum;
    QString PROC, TXT_COMPL, MES_REF;
};
using TRegistroE111List = TRegistroList<TRegistroE111>;
using TRegistroE115List = TRegistroList<TRegistroE115>;
using TRegistroE116List = TRegistroList<TRegistroE116>;

// Nothing in the struct derives one amount from another; totals and balances hold what is assigned
// to them.
struct TRegistroE110 {
    Money VL_TOT_DEBITOS, VL_AJ_DEBITOS, VL_TOT_AJ_DEBITOS, VL_ESTORNOS_CRED, VL_TOT_CREDITOS, VL_AJ_CREDITOS,
        VL_TOT_AJ_CREDITOS, VL_ESTORNOS_DEB, VL_SLD_CREDOR_ANT, VL_SLD_APURADO, VL_TOT_DED, VL_ICMS_RECOLHER,
        VL_SLD_CREDOR_TRANSPORTAR, DEB_ESP;
    TRegistroE111List RegistroE111;
    TRegistroE115List RegistroE115;
    TRegistroE116List RegistroE116;
};
// Since E110 is embedded by value, a pointer to it lives exactly as long as its E100.
struct TRegistroE100 {
    QDate DT_INI, DT_FIN;
    TRegistroE110 RegistroE110;   // exactly one, created with the E100
};
using TRegistroE100List = TRegistroList<TRegistroE100>;

struct TRegistroE230 {
    QString NUM_DA, NUM_PROC;
    uint8_t IND_PROC = 0;
    QString PROC, TXT_COMPL;
};
struct TRegistroE240 {
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString COD_ITEM;
    Money VL_AJ_ITEM;
    QString CHV_DOCe;
};
struct TRegistroE220 {
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
    TRegistroList<TRegistroE230> RegistroE230;
    TRegistroList<TRegistroE240> RegistroE240;
};
struct TRegistroE250 {
    QString COD_OR;
    Money VL_OR;
    QDate DT_VCTO;
    QString COD_REC, NUM_PROC;
    TOrigemProcessoRecolher IND_PROC = orNenhum;
    QString PROC, TXT_COMPL, MES_REF;
};
struct TRegistroE210 {
    uint8_t IND_MOV_ST = 0;
    Money VL_SLD_CRED_ANT_ST, VL_DEVOL_ST, VL_RESSARC_ST, VL_OUT_CRED_ST, VL_AJ_CREDITOS_ST, VL_RETENCAO_ST,
        VL_OUT_DEB_ST, VL_AJ_DEBITOS_ST, VL_SLD_DEV_ANT_ST, VL_DEDUCOES_ST, VL_ICMS_RECOL_ST,
        VL_SLD_CRED_ST_TRANSPORTAR, DEB_ESP_ST;
    TRegistroList<TRegistroE220> RegistroE220;
    TRegistroList<TRegistroE250> RegistroE250;
};
struct TRegistroE200 {
    QString UF;
    QDate DT_INI, DT_FIN;
    TRegistroList<TRegistroE210> RegistroE210;
};
using TRegistroE200List = TRegistroList<TRegistroE200>;

struct TRegistroE312 {
    QString NUM_DA, NUM_PROC;
    uint8_t IND_PROC = 0;
    QString PROC, TXT_COMPL;
};
struct TRegistroE313 {
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC, CHV_DOCe;
    QDate DT_DOC;
    QString COD_ITEM;
    Money VL_AJ_ITEM;
};
struct TRegistroE311 {
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Money VL_AJ_APUR;
    TRegistroList<TRegistroE312> RegistroE312;
    TRegistroList<TRegistroE313> RegistroE313;
};
struct TRegistroE316 {
    QString COD_OR;
    Money VL_OR;
    QDate DT_VCTO;
    QString COD_REC, NUM_PROC;
    TOrigemProcessoRecolher IND_PROC = orNenhum;
    QString PROC, TXT_COMPL, MES_REF;
};
// Which amounts apply depends on the end of the period. For one ending 2016-12-31 the amount due
// belongs in VL_RECOL; for one ending 2017-01-31 it is split between VL_RECOL_DIFAL and
// VL_RECOL_FCP, and FCP has balances of its own.
struct TRegistroE310 {
    uint8_t IND_MOV_FCP_DIFAL = 0;
    // Both line forms.
    Money VL_SLD_CRED_ANT_DIFAL, VL_TOT_DEBITOS_DIFAL, VL_OUT_DEB_DIFAL, VL_TOT_DEB_FCP, VL_TOT_CREDITOS_DIFAL,
        VL_TOT_CRED_FCP, VL_OUT_CRED_DIFAL, VL_SLD_DEV_ANT_DIFAL, VL_DEDUCOES_DIFAL, DEB_ESP_DIFAL;
    // Periods ending up to 2016-12-31 only.
    Money VL_RECOL, VL_SLD_CRED_TRANSPORTAR;
    // Periods ending after 2016-12-31 only.
    Money VL_RECOL_DIFAL, VL_SLD_CRED_TRANSPORTAR_DIFAL, VL_SLD_CRED_ANT_FCP, VL_OUT_DEB_FCP, VL_OUT_CRED_FCP,
        VL_SLD_DEV_ANT_FCP, VL_DEDUCOES_FCP, VL_RECOL_FCP, VL_SLD_CRED_TRANSPORTAR_FCP, DEB_ESP_FCP;
    TRegistroList<TRegistroE311> RegistroE311;
    TRegistroList<TRegistroE316> RegistroE316;
};
struct TRegistroE300 {
    QString UF;
    QDate DT_INI, DT_FIN;
    TRegistroList<TRegistroE310> RegistroE310;
};
using TRegistroE300List = TRegistroList<TRegistroE300>;

struct TRegistroE510 {
    QString CFOP, CST_IPI;
    Money VL_CONT_IPI, VL_BC_IPI, VL_IPI;
};
struct TRegistroE531 {
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString COD_ITEM;
    Money VL_AJ_ITEM;
    QString CHV_NFE;
};
struct TRegistroE530 {
    uint8_t IND_AJ = 0;
    Money VL_AJ;
    QString COD_AJ;
    uint8_t IND_DOC = 0;   // 0 to 3 written as the digit, any other "9"
    QString NUM_DOC, DESCR_AJ;
    TRegistroList<TRegistroE531> RegistroE531;
};
struct TRegistroE520 {
    Money VL_SD_ANT_IPI, VL_DEB_IPI, VL_CRED_IPI, VL_OD_IPI, VL_OC_IPI, VL_SC_IPI, VL_SD_IPI;
    TRegistroList<TRegistroE530> RegistroE530;
};
struct TRegistroE500 {
    uint8_t IND_APUR = 0;
    QDate DT_INI, DT_FIN;
    TRegistroList<TRegistroE510> RegistroE510;
    TRegistroList<TRegistroE520> RegistroE520;
};
using TRegistroE500List = TRegistroList<TRegistroE500>;

struct TRegistroE001 : TOpenBlocos {
    TRegistroE100List RegistroE100;
    TRegistroE200List RegistroE200;
    TRegistroE300List RegistroE300;
    TRegistroE500List RegistroE500;
};

struct TRegistroE990 {
    int QTD_LIN_E = 0;
};

class TBloco_E : public TFscSPED {
public:
    TBloco_E();
    ~TBloco_E() override;

    // Starts null. It is a plain pointer, so this member gives the block no ownership of the
    // object.
    TBloco_0* Bloco_0 = nullptr;

    // Lends a pointer into m_e001; fetch it again after ResetRecords instead of keeping it.
    TRegistroE001* RegistroE001() const { return m_e001.get(); }
    TRegistroE990* RegistroE990() const { return m_e990.get(); }
    // The new record becomes the one RegistroE110() works on, so finish the E110 of the previous
    // period first.
    TRegistroE100* AddRegistroE100() { return m_e001->RegistroE100.New(); }
    // The E110 of the last E100; raises the list's index error without one.
    TRegistroE110* RegistroE110() const { return &m_e001->RegistroE100.Last()->RegistroE110; }
    // Raises EFscSPEDException without an E100.
    TRegistroE116* AddRegistroE116();

    void WriteRegistroE001();
    void WriteRegistroE990();
    void ResetRecords() override;

    int CountE100 = 0, CountE110 = 0, CountE111 = 0, CountE112 = 0, CountE113 = 0, CountE115 = 0, CountE116 = 0,
        CountE200 = 0, CountE210 = 0, CountE220 = 0, CountE230 = 0, CountE240 = 0, CountE250 = 0, CountE300 = 0,
        CountE310 = 0, CountE311 = 0, CountE312 = 0, CountE313 = 0, CountE316 = 0, CountE500 = 0, CountE510 = 0,
        CountE520 = 0, CountE530 = 0, CountE531 = 0;

    TWriteRegistroEvent OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990;

private:
    void createAll();
    void lineE();
    TVersaoLeiaute codVer() const;
    // Declared without a body, so a source that calls it must also see the definition. The record
    // code is a separate argument because the record structs carry none.
    template <typename R>
    void writeObrigacao(const char* code, const R& r, TVersaoLeiaute ver);

    std::unique_ptr<TRegistroE001> m_e001;
    std::unique_ptr<TRegistroE990> m_e990;
};

} // namespace sped

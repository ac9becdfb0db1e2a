/*
 * Declares the block B records and the class that owns and writes them. TRegistroB001 is the root
 * with eight lists, three of which nest one level further: B020 holds B025, B030 holds B035 and
 * B500 holds B510. The caller fills this tree and links Bloco_0, then calls WriteRegistroB001 and
 * finally WriteRegistroB990. The line total lives in TRegistroB990 and grows as lines are written.
 */
#pragma once
// Block B of the EFD ICMS/IPI file: the municipal service tax (ISS) of
// taxpayers of the Federal District.

#include "sped/efd/Bloco0.h"

namespace sped {

struct TRegistroB025 {
    Money VL_CONT_P, VL_BC_ISS_P, ALIQ_ISS, VL_ISS_P, VL_ISNT_ISS_P;
    QString COD_SERV;
};
struct TRegistroB020 {
    // New records start as incoming, own-issue and regular; a document of another kind must set
    // these fields.
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TSituacaoDocto COD_SIT = sdRegular;
    QString SER, NUM_DOC, CHV_NFE;
    QDate DT_DOC;
    QString COD_MUN_SERV;
    Money VL_CONT, VL_MAT_TERC, VL_SUB, VL_ISNT_ISS, VL_DED_BC, VL_BC_ISS, VL_BC_ISS_RT, VL_ISS_RT, VL_ISS;
    QString COD_INF_OBS;
    TRegistroList<TRegistroB025> RegistroB025;
};
// Same fields as TRegistroB025 but a separate type, so a B025 cannot be put under a B030 by
// mistake.
struct TRegistroB035 {
    Money VL_CONT_P, VL_BC_ISS_P, ALIQ_ISS, VL_ISS_P, VL_ISNT_ISS_P;
    QString COD_SERV;
};
struct TRegistroB030 {
    QString COD_MOD, SER, NUM_DOC_INI, NUM_DOC_FIN;
    QDate DT_DOC;
    // QTD_CANC is a count despite its Money type; the writer outputs it as an integer.
    Money QTD_CANC, VL_CONT, VL_ISNT_ISS, VL_BC_ISS, VL_ISS;
    QString COD_INF_OBS;
    TRegistroList<TRegistroB035> RegistroB035;
};
struct TRegistroB350 {
    QString COD_CTD, CTA_ISS, CTA_COSIF;
    Money QTD_OCOR;
    QString COD_SERV;
    Money VL_CONT, VL_BC_ISS, ALIQ_ISS, VL_ISS;
    QString COD_INF_OBS;
};
struct TRegistroB420 {
    Money VL_CONT, VL_BC_ISS, ALIQ_ISS, VL_ISNT_ISS, VL_ISS;
    QString COD_SERV;
};
struct TRegistroB440 {
    TIndicadorOperacao IND_OPER = tpEntradaAquisicao;
    QString COD_PART;
    Money VL_CONT_RT, VL_BC_ISS_RT, VL_ISS_RT;
};
struct TRegistroB460 {
    // These enums have defaults, so an untouched B460 still writes a definite choice in all three
    // indicator columns.
    TIndDedB460 IND_DED = idCompensacao;
    Money VL_DED;
    QString NUM_PROC;
    TIndProcB460 IND_PROC = ipSefaz;
    QString PROC, COD_INF_OBS;
    TIndObrB460 IND_OBR = ioIssProprio;
};
struct TRegistroB470 {
    Money VL_CONT, VL_MAT_TERC, VL_MAT_PROP, VL_SUB, VL_ISNT, VL_DED_BC, VL_BC_ISS, VL_BC_ISS_RT, VL_ISS,
        VL_ISS_RT, VL_DED, VL_ISS_REC, VL_ISS_ST, VL_ISS_REC_UNI;
};
struct TRegistroB510 {
    QString IND_PROF, IND_ESC, IND_SOC, CPF, NOME;
};
struct TRegistroB500 {
    Money VL_REC, QTD_PROF, VL_OR;
    TRegistroList<TRegistroB510> RegistroB510;
};

struct TRegistroB001 : TOpenBlocos {
    TRegistroList<TRegistroB020> RegistroB020;
    TRegistroList<TRegistroB030> RegistroB030;
    TRegistroList<TRegistroB350> RegistroB350;
    TRegistroList<TRegistroB420> RegistroB420;
    TRegistroList<TRegistroB440> RegistroB440;
    TRegistroList<TRegistroB460> RegistroB460;
    TRegistroList<TRegistroB470> RegistroB470;
    TRegistroList<TRegistroB500> RegistroB500;
};
struct TRegistroB990 {
    int QTD_LIN_B = 0;
};

// Events sub-component of block B: only the link to its owner.
class TEventsBloco_B {
public:
    // The word class also declares TFscSPEDFiscal if no header has done so, which lets the lines
    // below use pointers to it without its definition.
    explicit TEventsBloco_B(class TFscSPEDFiscal* owner) : m_owner(owner) {}
    ~TEventsBloco_B() { m_owner = nullptr; }
    TFscSPEDFiscal* Owner() const { return m_owner; }

private:
    TFscSPEDFiscal* m_owner;
};

class TBloco_B : public TFscSPED {
public:
    TBloco_B();
    ~TBloco_B() override;

    // Read for the UF of register 0000. While it is null, no detail records are written.
    TBloco_0* Bloco_0 = nullptr;

    TRegistroB001* RegistroB001() const { return m_b001.get(); }
    TRegistroB990* RegistroB990() const { return m_b990.get(); }

    void WriteRegistroB001();
    void WriteRegistroB990();
    void ResetRecords() override;

    // Running totals per record type: the writer adds list sizes to them, and only ResetRecords
    // sets them back to zero.
    int CountB020 = 0, CountB025 = 0, CountB030 = 0, CountB035 = 0, CountB350 = 0, CountB420 = 0, CountB440 = 0,
        CountB460 = 0, CountB470 = 0, CountB500 = 0, CountB510 = 0;

private:
    void createAll();
    void lineB();

    // Replaced as a pair by ResetRecords, so that a fresh tree starts with a line count of zero.
    std::unique_ptr<TRegistroB001> m_b001;
    std::unique_ptr<TRegistroB990> m_b990;
};

} // namespace sped

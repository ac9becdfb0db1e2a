/*
 * Declares the nested record structs of block G and the class that owns and writes them. The tree
 * runs G001, G110, G125, then G126 beside G130, with G140 below G130. Callers fill it through
 * RegistroG001() and then write G001 before G990.
 */
#pragma once
// Block G of the EFD ICMS/IPI file: control of ICMS credit on fixed assets
// (CIAP).

#include "sped/efd/Bloco0.h"

namespace sped {

struct TRegistroG140 {
    QString NUM_ITEM, COD_ITEM;
    // From layout 014 (2020): quantity, unit and the ICMS taken as credit.
    Decimal QTDE;
    QString UNID;
    Money VL_ICMS_OP_APLICADO, VL_ICMS_ST_APLICADO, VL_ICMS_FRT_APLICADO, VL_ICMS_DIF_APLICADO;
};
struct TRegistroG130 {
    TIndicadorEmitente IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD, SERIE, NUM_DOC, CHV_NFE_CTE;
    QDate DT_DOC;
    QString NUM_DA;   // from layout 014 (2020)
    TRegistroList<TRegistroG140> RegistroG140;
};
struct TRegistroG126 {
    QDate DT_INI, DT_FIN;
    int NUM_PARC = 0;
    Money VL_PARC_PASS, VL_TRIB_OC, VL_TOTAL;
    Decimal IND_PER_SAI;
    Money VL_PARC_APROP;
};
// The two lists are independent children: all G126 lines of an asset are written first, then its
// G130 lines, each followed by its G140 items.
struct TRegistroG125 {
    QString COD_IND_BEM;
    QDate DT_MOV;
    TTipoMovimentoBem TIPO_MOV = mbSI;
    Money VL_IMOB_ICMS_OP, VL_IMOB_ICMS_ST, VL_IMOB_ICMS_FRT, VL_IMOB_ICMS_DIF;
    int NUM_PARC = 0;
    Money VL_PARC_PASS, VL_PARC_APROP;
    TRegistroList<TRegistroG126> RegistroG126;
    TRegistroList<TRegistroG130> RegistroG130;
};
struct TRegistroG110 {
    QDate DT_INI, DT_FIN;   // the block's period is written, not these
    Money MODO_CIAP, SALDO_IN_ICMS, SALDO_FN_ICMS, SOM_PARC, VL_TRIB_EXP, VL_TOTAL;
    Decimal IND_PER_SAI;
    Money ICMS_APROP, SOM_ICMS_OC;
    TRegistroList<TRegistroG125> RegistroG125;
};
struct TRegistroG001 : TOpenBlocos {
    TRegistroList<TRegistroG110> RegistroG110;
};
struct TRegistroG990 {
    int QTD_LIN_G = 0;
};

class TBloco_G : public TFscSPED {
public:
    TBloco_G();
    ~TBloco_G() override;

    // Optional and not owned. It supplies the layout version and the item table; when null,
    // version 001 is assumed and items are not looked up.
    TBloco_0* Bloco_0 = nullptr;

    TRegistroG001* RegistroG001() const { return m_g001.get(); }
    TRegistroG990* RegistroG990() const { return m_g990.get(); }

    void WriteRegistroG001();
    void WriteRegistroG990();
    void ResetRecords() override;

    // Raised while writing and added to by each further call of WriteRegistroG001; ResetRecords
    // sets them back to zero.
    int CountG110 = 0, CountG125 = 0, CountG126 = 0, CountG130 = 0, CountG140 = 0;

private:
    void createAll();
    void lineG();

    std::unique_ptr<TRegistroG001> m_g001;
    std::unique_ptr<TRegistroG990> m_g990;
};

} // namespace sped

/*
 * Declares the inventory records, nested as H005, H010 and H020 under H001, and the class that
 * owns and writes them. Callers add an H005, then its items, and write H001 before H990.
 */
#pragma once
// Block H of the EFD ICMS/IPI file: the stock inventory.

#include "sped/efd/Bloco0.h"

namespace sped {

// MOT_INV of H005: "01" to "05".
enum TMotivoInventario : uint8_t { miFinalPeriodo, miMudancaTributacao, miBaixaCadastral, miRegimePagamento,
                                    // Values 0 to 4 lie one below their codes, and the writer adds
                                    // 1, so the order of the enumerators must not change.
                                    miDeterminacaoFiscos };
// IND_PROP of H010, written as its ordinal.
enum TPosseItem : uint8_t { piInformante, piInformanteNoTerceiro, piTerceiroNoInformante };

struct TRegistroH020 {
    QString CST_ICMS;
    Money BC_ICMS, VL_ICMS;
};
using TRegistroH020List = TRegistroList<TRegistroH020>;

struct TRegistroH010 {
    QString COD_ITEM, UNID;
    Decimal QTD, VL_UNIT;
    Money VL_ITEM;
    TPosseItem IND_PROP = piInformante;
    QString COD_PART, TXT_COMPL, COD_CTA;
    // Written only when the period of the block starts on 2015-01-01 or later; otherwise the value
    // is ignored.
    Money VL_ITEM_IR;
    // Written only from layout version 005 and for periods starting on 2012-07-01 or later.
    TRegistroH020List RegistroH020;
};
using TRegistroH010List = TRegistroList<TRegistroH010>;

struct TRegistroH005 {
    QDate DT_INV;
    Money VL_INV;
    TMotivoInventario MOT_INV = miFinalPeriodo;
    TRegistroH010List RegistroH010;
};
using TRegistroH005List = TRegistroList<TRegistroH005>;

struct TRegistroH001 : TOpenBlocos {
    TRegistroH005List RegistroH005;
};

struct TRegistroH990 {
    int QTD_LIN_H = 0;
};

class TBloco_H : public TFscSPED {
public:
    TBloco_H();
    ~TBloco_H() override;

    // Optional and not owned. It is read for the layout version, and version 001 is assumed when
    // it is null, which leaves out MOT_INV and H020.
    TBloco_0* Bloco_0 = nullptr;

    TRegistroH001* RegistroH001() const { return m_h001.get(); }
    TRegistroH990* RegistroH990() const { return m_h990.get(); }
    // Makes the new inventory the parent for the AddRegistroH010 calls that follow.
    TRegistroH005* AddRegistroH005() { return m_h001->RegistroH005.New(); }
    // Raises EFscSPEDException when no H005 exists.
    TRegistroH010* AddRegistroH010();

    void WriteRegistroH001();
    void WriteRegistroH990();
    void ResetRecords() override;

    int CountH005 = 0, CountH010 = 0, CountH020 = 0;

private:
    void createAll();
    void lineH();

    std::unique_ptr<TRegistroH001> m_h001;
    std::unique_ptr<TRegistroH990> m_h990;
};

} // namespace sped

/*
 * Holds block K as a tree of records and declares the writer that turns the tree into lines. The
 * root TRegistroK001 owns a list of K100 periods, each K100 owns the lists from K200 to K300, and
 * several of those own lists of detail records. Callers fill the tree through New() on these lists
 * before writing starts. TBloco_K keeps the root and the closing record;
 * TFscSPEDFiscal::WriteBlockK calls WriteRegistroK001, reads the Count fields for the 9900
 * entries, and then calls WriteRegistroK990.
 */
#pragma once
// Block K of the EFD ICMS/IPI file: production and stock control. Records
// are checked just before their line is written; a failed check raises and
// ends the writing.

#include "sped/efd/Bloco0.h"

namespace sped {

// IND_EST of K200 and K280, written as its ordinal.
enum TIndEstoque : uint8_t { estPropInformantePoder, estPropInformanteTerceiros, estPropTerceirosInformante };

struct TRegistroK200 {
    QDate DT_EST;
    QString COD_ITEM;
    Decimal QTD;
    // Left unset, the field holds ordinal 0, the same default as in K280.
    TIndEstoque IND_EST = estPropInformantePoder;
    QString COD_PART;
};
struct TRegistroK215 {
    QString COD_ITEM_DES;
    Decimal QTD_DES;
};
struct TRegistroK210 {
    QDate DT_INI_OS, DT_FIN_OS;
    QString COD_DOC_OS, COD_ITEM_ORI;
    Decimal QTD_ORI;
    // TRegistroList cannot be copied, so neither can a record that holds one: create it with New()
    // on the parent list and fill it in place.
    TRegistroList<TRegistroK215> RegistroK215;
};
struct TRegistroK220 {
    QDate DT_MOV;
    QString COD_ITEM_ORI, COD_ITEM_DEST;
    Decimal QTD, QTD_DEST;
};
struct TRegistroK235 {
    QDate DT_SAIDA;
    QString COD_ITEM;
    Decimal QTD;
    QString COD_INS_SUBST;
};
struct TRegistroK230 {
    QDate DT_INI_OP, DT_FIN_OP;
    QString COD_DOC_OP, COD_ITEM;
    Decimal QTD_ENC;
    TRegistroList<TRegistroK235> RegistroK235;
};
struct TRegistroK255 {
    QDate DT_CONS;
    QString COD_ITEM;
    Decimal QTD;
    QString COD_INS_SUBST;
};
struct TRegistroK250 {
    QDate DT_PROD;
    QString COD_ITEM;
    Decimal QTD;
    TRegistroList<TRegistroK255> RegistroK255;
};
struct TRegistroK265 {
    QString COD_ITEM;
    Decimal QTD_CONS, QTD_RET;
};
struct TRegistroK260 {
    QString COD_OP_OS, COD_ITEM;
    QDate DT_SAIDA;
    Decimal QTD_SAIDA;
    QDate DT_RET;
    Decimal QTD_RET;
    TRegistroList<TRegistroK265> RegistroK265;
};
struct TRegistroK275 {
    QString COD_ITEM;
    Decimal QTD_COR_POS, QTD_COR_NEG;
    QString COD_INS_SUBST;
};
struct TRegistroK270 {
    QDate DT_INI_AP, DT_FIN_AP;
    QString COD_OP_OS, COD_ITEM;
    Decimal QTD_COR_POS, QTD_COR_NEG;
    QString ORIGEM;
    TRegistroList<TRegistroK275> RegistroK275;
};
struct TRegistroK280 {
    QDate DT_EST;
    QString COD_ITEM;
    Decimal QTD_COR_POS, QTD_COR_NEG;
    TIndEstoque IND_EST = estPropInformantePoder;
    QString COD_PART;
};
struct TRegistroK291 {
    QString COD_ITEM;
    Decimal QTD;
};
struct TRegistroK292 {
    QString COD_ITEM;
    Decimal QTD;
};
struct TRegistroK290 {
    QDate DT_INI_OP, DT_FIN_OP;
    QString COD_DOC_OP;
    TRegistroList<TRegistroK291> RegistroK291;
    TRegistroList<TRegistroK292> RegistroK292;
};
struct TRegistroK301 {
    QString COD_ITEM;
    Decimal QTD;
};
struct TRegistroK302 {
    QString COD_ITEM;
    Decimal QTD;
};
struct TRegistroK300 {
    QDate DT_PROD;
    TRegistroList<TRegistroK301> RegistroK301;
    TRegistroList<TRegistroK302> RegistroK302;
};
struct TRegistroK100 {
    QDate DT_INI, DT_FIN;
    TRegistroList<TRegistroK200> RegistroK200;
    TRegistroList<TRegistroK210> RegistroK210;
    TRegistroList<TRegistroK220> RegistroK220;
    TRegistroList<TRegistroK230> RegistroK230;
    TRegistroList<TRegistroK250> RegistroK250;
    TRegistroList<TRegistroK260> RegistroK260;
    TRegistroList<TRegistroK270> RegistroK270;
    TRegistroList<TRegistroK280> RegistroK280;
    TRegistroList<TRegistroK290> RegistroK290;
    TRegistroList<TRegistroK300> RegistroK300;
};
using TRegistroK100List = TRegistroList<TRegistroK100>;

// IND_MOV is inherited and starts as imSemDados; WriteBlockK lists the counters in 9900 only when
// it is imComDados.
struct TRegistroK001 : TOpenBlocos {
    TRegistroK100List RegistroK100;
};
struct TRegistroK990 {
    // Zeroed by IniciaGeracao and added into the 9999 total, so it must stay 0 when a period
    // before 2016 skips the block.
    int QTD_LIN_K = 0;
};

class TBloco_K : public TFscSPED {
public:
    TBloco_K();
    ~TBloco_K() override;

    // Not owned: TFscSPEDFiscal sets it in its constructor, and it is null until then.
    TBloco_0* Bloco_0 = nullptr;

    // The block keeps ownership of both records; callers must not delete these pointers.
    TRegistroK001* RegistroK001() const { return m_k001.get(); }
    TRegistroK990* RegistroK990() const { return m_k990.get(); }

    // Raises Exception on the first record that fails its check.
    void WriteRegistroK001();
    void WriteRegistroK990();
    void ResetRecords() override;

    // Read after WriteRegistroK001. A new record type needs its counter here and a row in the
    // table of WriteBlockK, or 9900 will not list it.
    int CountK100 = 0, CountK200 = 0, CountK210 = 0, CountK215 = 0, CountK220 = 0, CountK230 = 0, CountK235 = 0,
        CountK250 = 0, CountK255 = 0, CountK260 = 0, CountK265 = 0, CountK270 = 0, CountK275 = 0, CountK280 = 0,
        CountK290 = 0, CountK291 = 0, CountK292 = 0, CountK300 = 0, CountK301 = 0, CountK302 = 0;

private:
    void createAll();
    void lineK();
    void writeK100(const TRegistroK100& r);

    std::unique_ptr<TRegistroK001> m_k001;
    std::unique_ptr<TRegistroK990> m_k990;
};

} // namespace sped

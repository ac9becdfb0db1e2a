/*
 * Holds the data model and the writer of the block: plain structs with one field per column, and
 * TBloco_0, which owns them and turns them into lines. Callers fill the structs through the
 * pointers the block hands out, set IND_MOV on 0001, then call the three Write methods in
 * ascending order. Parents own their child lists, so the nesting of the structs is also the
 * nesting of the written records.
 */
#pragma once
// Block 0 of the EFD ICMS/IPI file: identification of the taxpayer and of
// the period (0000), complementary data, accountant, participants, units,
// items and the other registers, and the closing record 0990.

#include "sped/efd/FscEFDBlocos.h"

#include <QVariant>

namespace sped {

// COD_FIN of 0000.
enum TCodFinalidade : uint8_t { raOriginal, raSubstituto };
// IND_ATIV of 0000.
enum TIndicadorAtividade : uint8_t { atIndustrial, atOutros };
// TIPO_ITEM of 0200: "00" to "10", then "99".
enum TTipoItem : uint8_t {
    // The numeric value is what ends up in the file, starting with 0 here, so inserting or
    // reordering names would change the code of every item type after them.
    tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado, tiSubproduto,
    // tiOutrosInsumos is 10, the last value that equals its code. tiOutras is 11 and is translated
    // when 0200 is written.
    tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos, tiOutrosInsumos, tiOutras,
};

struct TRegistro0000 {
    // Decides which optional columns and records are written, in block 1 as well. The default is
    // the first layout, so a version left unset keeps the later additions out.
    TVersaoLeiaute COD_VER = vlVersao001;
    TCodFinalidade COD_FIN = raOriginal;
    QDate DT_INI;
    QDate DT_FIN;
    QString NOME, CNPJ, CPF, UF, IE;
    int COD_MUN = 0;
    QString IM, SUFRAMA;
    TPerfil IND_PERFIL = pfPerfilA;
    TIndicadorAtividade IND_ATIV = atIndustrial;
};

// Held by value in 0001, so it cannot be absent: one 0005 line is written for every block with
// data, even if all its fields are empty.
struct TRegistro0005 {
    QString FANTASIA, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
};

struct TRegistro0015 {
    QString UF_ST, IE_ST;
};
using TRegistro0015List = TRegistroList<TRegistro0015>;

struct TRegistro0100 {
    QString NOME, CPF, CRC, CNPJ, CEP, END, NUM, COMPL, BAIRRO, FONE, FAX, EMAIL;
    int COD_MUN = 0;
};

struct TRegistro0175 {
    QDate DT_ALT;
    QString NR_CAMPO, CONT_ANT;
};
using TRegistro0175List = TRegistroList<TRegistro0175>;

struct TRegistro0150 {
    QString COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE;
    // Used only when COD_PAIS is 1058 or 01058.
    int COD_MUN = 0;
    QString SUFRAMA, END, NUM, COMPL, BAIRRO;
    TRegistro0175List Registro0175;
};
using TRegistro0150List = TRegistroList<TRegistro0150>;

struct TRegistro0190 {
    QString UNID, DESCR;
};
// A class instead of an alias because callers need the lookup. AddRegistro0190 does not search for
// duplicates itself, so Contains is the way to avoid repeating a unit.
class TRegistro0190List : public TRegistroList<TRegistro0190> {
public:
    bool Contains(const QString& unid) const;
};

struct TRegistro0205 {
    QString DESCR_ANT_ITEM;
    QDate DT_INI, DT_FIM;
    QString COD_ANT_ITEM;
};
struct TRegistro0206 {
    QString COD_COMB;
};
struct TRegistro0210 {
    QString COD_ITEM_COMP;
    // Written with six decimals for the quantity and four for the loss.
    Decimal QTD_COMP, PERDA;
};
struct TRegistro0220 {
    QString UNID_CONV;
    Decimal FAT_CONV;
    QString COD_BARRA;   // from layout 016 (2022)
};
using TRegistro0205List = TRegistroList<TRegistro0205>;
using TRegistro0206List = TRegistroList<TRegistro0206>;
using TRegistro0210List = TRegistroList<TRegistro0210>;
using TRegistro0220List = TRegistroList<TRegistro0220>;

struct TRegistro0200 {
    QString COD_ITEM, DESCR_ITEM, COD_BARRA, COD_ANT_ITEM, UNID_INV;
    TTipoItem TIPO_ITEM = tiMercadoriaRevenda;
    // COD_GEN may be changed by writing: a filled code is replaced by its two-place form.
    QString COD_NCM, EX_IPI, COD_GEN, COD_LST;
    QVariant ALIQ_ICMS;   // unassigned, null, or a number (Money)
    QString CEST;
    TRegistro0205List Registro0205;
    TRegistro0206List Registro0206;
    TRegistro0210List Registro0210;
    TRegistro0220List Registro0220;
};
class TRegistro0200List : public TRegistroList<TRegistro0200> {
public:
    bool Contains(const QString& codItem) const;
};

struct TRegistro0305 {
    QString COD_CCUS, FUNC;
    int VIDA_UTIL = 0;
};
struct TRegistro0300 {
    QString COD_IND_BEM;
    int IDENT_MERC = 0;
    QString DESCR_ITEM, COD_PRNC, COD_CTA;
    Decimal NR_PARC;
    // The unique pointer makes TRegistro0300 movable but not copyable, so a list of these cannot
    // be copied.
    std::unique_ptr<TRegistro0305> Registro0305;   // at most one
};
using TRegistro0300List = TRegistroList<TRegistro0300>;

struct TRegistro0400 {
    QString COD_NAT, DESCR_NAT;
};
struct TRegistro0450 {
    QString COD_INF, TXT;
};
struct TRegistro0460 {
    QString COD_OBS, TXT;
};
struct TRegistro0500 {
    QDate DT_ALT;
    // COD_CTA is not checked on writing; COD_NAT_CC and IND_CTA are, and IND_CTA must be S or A.
    QString COD_NAT_CC, IND_CTA, NIVEL, COD_CTA, NOME_CTA;
};
struct TRegistro0600 {
    QDate DT_ALT;
    QString COD_CCUS, CCUS;
};
using TRegistro0400List = TRegistroList<TRegistro0400>;
using TRegistro0450List = TRegistroList<TRegistro0450>;
using TRegistro0460List = TRegistroList<TRegistro0460>;
using TRegistro0500List = TRegistroList<TRegistro0500>;
using TRegistro0600List = TRegistroList<TRegistro0600>;

// Root of all the data records. IND_MOV comes from the base and nothing in TBloco_0 sets it, so
// adding records does not by itself get them written.
struct TRegistro0001 : TOpenBlocos {
    TRegistro0005 Registro0005;
    TRegistro0015List Registro0015;
    TRegistro0100 Registro0100;
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    TRegistro0300List Registro0300;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
    TRegistro0460List Registro0460;
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
};

struct TRegistro0990 {
    // Running total while writing; it is final only once WriteRegistro0990 has run.
    int QTD_LIN_0 = 0;
};

class TBloco_0 : public TFscSPED {
public:
    TBloco_0();
    ~TBloco_0() override;

    // The block keeps ownership of whatever these accessors return, and ResetRecords invalidates
    // the pointers.
    TRegistro0000* Registro0000() const { return m_0000.get(); }
    TRegistro0001* Registro0001() const { return m_0001.get(); }
    TRegistro0005* Registro0005() const { return &m_0001->Registro0005; }
    TRegistro0100* Registro0100() const { return &m_0001->Registro0100; }
    TRegistro0990* Registro0990() const { return m_0990.get(); }

    // Shortcuts for five of the lists; the others, such as 0015 or 0300, are reached through
    // Registro0001().
    TRegistro0150* AddRegistro0150() { return m_0001->Registro0150.New(); }
    TRegistro0190* AddRegistro0190() { return m_0001->Registro0190.New(); }
    TRegistro0200* AddRegistro0200() { return m_0001->Registro0200.New(); }
    TRegistro0400* AddRegistro0400() { return m_0001->Registro0400.New(); }
    TRegistro0460* AddRegistro0460() { return m_0001->Registro0460.New(); }

    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();

    void ResetRecords() override;

    // Records written per type since the last reset, not lines of the block: 0000, 0001, 0100 and
    // 0990 have no counter here.
    int Count0005 = 0, Count0015 = 0, Count0150 = 0, Count0175 = 0, Count0190 = 0, Count0200 = 0,
        Count0205 = 0, Count0206 = 0, Count0210 = 0, Count0220 = 0, Count0300 = 0, Count0305 = 0,
        Count0400 = 0, Count0450 = 0, Count0460 = 0, Count0500 = 0, Count0600 = 0;

    // In each group the first and last go through HookLine around the record or its loop, while
    // the middle one is handed to Commit with every line of that type.
    TWriteRegistroEvent OnBeforeWriteRegistro0000, OnWriteRegistro0000, OnAfterWriteRegistro0000;
    TWriteRegistroEvent OnBeforeWriteRegistro0200, OnWriteRegistro0200, OnAfterWriteRegistro0200;
    TWriteRegistroEvent OnBeforeWriteRegistro0206, OnWriteRegistro0206, OnAfterWriteRegistro0206;
    TWriteRegistroEvent OnBeforeWriteRegistro0500, OnWriteRegistro0500, OnAfterWriteRegistro0500;
    TWriteRegistroEvent OnBeforeWriteRegistro0600, OnWriteRegistro0600, OnAfterWriteRegistro0600;
    TWriteRegistroEvent OnBeforeWriteRegistro0990, OnWriteRegistro0990, OnAfterWriteRegistro0990;

private:
    void createAll();
    void addLine0(const TWriteRegistroEvent* onWrite = nullptr);

    std::unique_ptr<TRegistro0000> m_0000;
    std::unique_ptr<TRegistro0001> m_0001;
    std::unique_ptr<TRegistro0990> m_0990;
};

} // namespace sped

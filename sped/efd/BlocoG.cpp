/*
 * Walks the tree of CIAP records depth first and turns each one into a line, counting lines and
 * records on the way. The layout version taken from record 0000 decides which fields and which
 * record types appear. WriteRegistroG001 has to run before WriteRegistroG990, because the closing
 * record reports the line total that the first has built up in m_g990. ResetRecords brings
 * records, buffer and counters back to the starting state for another file.
 */
#include "sped/efd/BlocoG.h"

namespace sped {

TBloco_G::TBloco_G() { createAll(); }
TBloco_G::~TBloco_G() = default;

void TBloco_G::createAll()
{
    m_g001 = std::make_unique<TRegistroG001>();
    m_g990 = std::make_unique<TRegistroG990>();
    CountG110 = CountG125 = CountG126 = CountG130 = CountG140 = 0;
}

// Destroys the whole tree, so pointers obtained earlier from RegistroG001() or from its lists
// dangle afterwards.
void TBloco_G::ResetRecords()
{
    m_g001.reset();
    m_g990.reset();
    ClearBuffer();
    createAll();
}

// Ends a line and counts it in one step. G001 and G990 do not use it and raise the total
// themselves.
void TBloco_G::lineG()
{
    Commit();
    ++m_g990->QTD_LIN_G;
}

void TBloco_G::WriteRegistroG001()
{
    if (!m_g001)
        return;
    Line("G001");
    fI(m_g001->IND_MOV);
    Commit();
    if (m_g001->IND_MOV == imComDados) {
        // Versions up to "003" use the first form of G110 and G125 and have
        // no G126.
        const TVersaoLeiaute ver = Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001;
        // Without Bloco_0 the version falls back to vlVersao001, so both flags are false and the
        // oldest form is written.
        const bool v004 = ver >= vlVersao004;
        const bool v014 = ver >= vlVersao014;
        for (const TRegistroG110& r : m_g001->RegistroG110) {
            Line("G110");
            fD(DT_INI);
            fD(DT_FIN);
            // Fields are known by their position, so one that a layout lacks is left out
            // altogether, not written empty. After the record code, G110 has eleven fields before
            // version 004 and nine from it on.
            if (!v004)
                fM(r.MODO_CIAP);
            fM(r.SALDO_IN_ICMS);
            if (!v004)
                fM(r.SALDO_FN_ICMS);
            fM(r.SOM_PARC);
            fM(r.VL_TRIB_EXP);
            fM(r.VL_TOTAL);
            fF(r.IND_PER_SAI, 8);
            fM(r.ICMS_APROP);
            fM(r.SOM_ICMS_OC);
            lineG();
            for (const TRegistroG125& b : r.RegistroG125) {
                Line("G125");
                fT(b.COD_IND_BEM);
                fD(b.DT_MOV);
                fT(TipoMovimentoBemToStr(b.TIPO_MOV));
                fM(b.VL_IMOB_ICMS_OP);
                fM(b.VL_IMOB_ICMS_ST);
                fM(b.VL_IMOB_ICMS_FRT);
                fM(b.VL_IMOB_ICMS_DIF);
                fI(b.NUM_PARC, 3);
                fM(b.VL_PARC_PASS);
                if (!v004)
                    fM(b.VL_PARC_APROP);
                lineG();
                // Before version 004 any G126 held in the tree is neither written nor counted, as
                // its counter is raised inside this branch.
                if (v004) {
                    for (const TRegistroG126& p : b.RegistroG126) {
                        Line("G126");
                        // Unlike G110, which takes the period of the block, G126 writes the dates
                        // stored in the record itself.
                        fD(p.DT_INI);
                        fD(p.DT_FIN);
                        fI(p.NUM_PARC, 3);
                        fM(p.VL_PARC_PASS);
                        fM(p.VL_TRIB_OC);
                        fM(p.VL_TOTAL);
                        fF(p.IND_PER_SAI, 8);
                        fM(p.VL_PARC_APROP);
                        lineG();
                    }
                    CountG126 += b.RegistroG126.Count();
                }
                for (const TRegistroG130& d : b.RegistroG130) {
                    Line("G130");
                    fI(d.IND_EMIT);
                    fT(d.COD_PART);
                    fT(d.COD_MOD);
                    fT(d.SERIE);
                    fT(d.NUM_DOC);
                    fT(d.CHV_NFE_CTE);
                    fD(d.DT_DOC);
                    if (v014)
                        fT(d.NUM_DA);
                    lineG();
                    for (const TRegistroG140& i : d.RegistroG140) {
                        // The item table lives in block 0, so the lookup is skipped when no
                        // Bloco_0 is set. It runs before the G140 line is begun.
                        if (Bloco_0)
                            CheckFormatted(Bloco_0->Registro0001()->Registro0200.Contains(i.COD_ITEM),
                                           QStringLiteral("(G-G140) ITENS: O código do item \"%s\" não existe no registro 0200!"),
                                           {i.COD_ITEM});
                        Line("G140");
                        fT(i.NUM_ITEM, 3);
                        fT(i.COD_ITEM);
                        if (v014) {
                            fF(i.QTDE, 5);
                            fT(i.UNID);
                            fM(i.VL_ICMS_OP_APLICADO);
                            fM(i.VL_ICMS_ST_APLICADO);
                            fM(i.VL_ICMS_FRT_APLICADO);
                            fM(i.VL_ICMS_DIF_APLICADO);
                        }
                        lineG();
                    }
                    CountG140 += d.RegistroG140.Count();
                }
                CountG130 += b.RegistroG130.Count();
            }
            CountG125 += r.RegistroG125.Count();
        }
        CountG110 += m_g001->RegistroG110.Count();
    }
    // Accounts for the G001 line itself, with or without data below it.
    ++m_g990->QTD_LIN_G;
}

void TBloco_G::WriteRegistroG990()
{
    if (!m_g990)
        return;
    // Raised before the line is written so that G990 includes itself: a block without data writes
    // 2, and one with a single G110 holding a single G125 writes 4.
    ++m_g990->QTD_LIN_G;
    Line("G990");
    fI(m_g990->QTD_LIN_G);
    Commit();
}

} // namespace sped

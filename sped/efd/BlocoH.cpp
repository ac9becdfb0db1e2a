/*
 * Writes the inventory tree as nested H005, H010 and H020 lines and keeps the line total for the
 * closing record. Layout version and period dates together decide which optional parts appear.
 * WriteRegistroH001 must come before WriteRegistroH990, which reports the total.
 */
#include "sped/efd/BlocoH.h"

namespace sped {

TBloco_H::TBloco_H() { createAll(); }
TBloco_H::~TBloco_H() = default;

void TBloco_H::createAll()
{
    m_h001 = std::make_unique<TRegistroH001>();
    m_h990 = std::make_unique<TRegistroH990>();
    CountH005 = CountH010 = CountH020 = 0;
}

void TBloco_H::ResetRecords()
{
    m_h001.reset();
    m_h990.reset();
    ClearBuffer();
    createAll();
}

// The item goes under the last H005, so add all items of one inventory before starting the next.
TRegistroH010* TBloco_H::AddRegistroH010()
{
    if (m_h001->RegistroH005.IsEmpty())
        throw EFscSPEDException(
            QStringLiteral("O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!"));
    return m_h001->RegistroH005.Last()->RegistroH010.New();
}

void TBloco_H::lineH()
{
    Commit();
    ++m_h990->QTD_LIN_H;
}

void TBloco_H::WriteRegistroH001()
{
    if (!m_h001)
        return;
    Line("H001");
    fI(m_h001->IND_MOV);
    Commit();
    if (m_h001->IND_MOV == imComDados) {
        const TVersaoLeiaute ver = Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001;
        // The reason code looks at the end of the period and H020 at its start. With version 005,
        // a period from 2012-06-15 to 2012-07-14 gets the reason code but no H020. The 2015
        // condition does not look at the version.
        const bool withMotivo = ver >= vlVersao005 && DT_FIN >= QDate(2012, 7, 1);
        const bool withH020 = ver >= vlVersao005 && DT_INI >= QDate(2012, 7, 1);
        const bool withValorIR = DT_INI >= QDate(2015, 1, 1);
        for (const TRegistroH005& r : m_h001->RegistroH005) {
            Line("H005");
            fD(r.DT_INV);
            fM(r.VL_INV);
            // The enum starts at 0 and the codes at 1: miRegimePagamento is 3 and gives "04". A
            // value outside the enum falls back to "01".
            if (withMotivo)
                fT(TwoDigits(int(r.MOT_INV) < 5 ? int(r.MOT_INV) + 1 : 1));
            lineH();
            for (const TRegistroH010& c : r.RegistroH010) {
                Line("H010");
                fT(c.COD_ITEM);
                fT(c.UNID);
                fF(c.QTD, 3);
                fF(c.VL_UNIT, 6);
                fM(c.VL_ITEM);
                fI(c.IND_PROP);
                fT(c.COD_PART);
                fT(c.TXT_COMPL);
                fT(c.COD_CTA);
                // VL_ITEM_IR is the last field of H010, so leaving it out shifts no other field.
                if (withValorIR)
                    fM(c.VL_ITEM_IR);
                lineH();
                if (withH020) {
                    for (const TRegistroH020& g : c.RegistroH020) {
                        Line("H020");
                        fCstIcms(g.CST_ICMS, false);
                        fM(g.BC_ICMS);
                        fM(g.VL_ICMS);
                        lineH();
                    }
                    CountH020 += c.RegistroH020.Count();
                }
            }
            CountH010 += r.RegistroH010.Count();
        }
        CountH005 += m_h001->RegistroH005.Count();
    }
    ++m_h990->QTD_LIN_H;
}

void TBloco_H::WriteRegistroH990()
{
    if (!m_h990)
        return;
    // Counts H990 itself before the total is written; an inventory block without data reports 2.
    ++m_h990->QTD_LIN_H;
    Line("H990");
    fI(m_h990->QTD_LIN_H);
    Commit();
}

} // namespace sped

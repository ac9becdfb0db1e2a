/*
 * Turns the block B record tree into text lines and counts them. A record is built by Line() and
 * one field call per column, so the order of the calls is the column order, and lineB() then
 * commits and counts it. Children are written directly after their parent, which is what ties them
 * together in the output. WriteRegistroB001 writes the opening line and the details, and
 * WriteRegistroB990 must come last because it closes the total.
 */
#include "sped/efd/BlocoB.h"

namespace sped {

TBloco_B::TBloco_B() { createAll(); }
TBloco_B::~TBloco_B() = default;

void TBloco_B::createAll()
{
    m_b001 = std::make_unique<TRegistroB001>();
    m_b990 = std::make_unique<TRegistroB990>();
    // Zeroed here and not only in the header, since ResetRecords also comes through this method
    // and the writer adds to the counters.
    CountB020 = CountB025 = CountB030 = CountB035 = CountB350 = CountB420 = CountB440 = CountB460 = 0;
    CountB470 = CountB500 = CountB510 = 0;
}

// Pointers obtained earlier from RegistroB001() or RegistroB990() dangle after this call and must
// be fetched again. The Bloco_0 link is kept.
void TBloco_B::ResetRecords()
{
    m_b001.reset();
    m_b990.reset();
    ClearBuffer();
    createAll();
}

// Ends the line under construction. Two B020 with three and one B025 add 2 + 4 = 6 to the count.
void TBloco_B::lineB()
{
    Commit();
    ++m_b990->QTD_LIN_B;
}

void TBloco_B::WriteRegistroB001()
{
    if (!m_b001)
        return;
    TRegistroB001& b = *m_b001;
    // The line count doubles as a flag: it is zero only before the opening line, so a repeated
    // call does not write B001 again.
    if (m_b990->QTD_LIN_B == 0) {
        Line("B001");
        fI(b.IND_MOV);
        lineB();
    }
    // Block 0 must be linked and its UF filled in before this call. A null Bloco_0 takes the same
    // exit as another state, and the comparison is case-sensitive.
    if (!Bloco_0 || Bloco_0->Registro0000()->UF != QLatin1String("DF")) {
        b.IND_MOV = imSemDados;
        return;
    }
    if (b.IND_MOV != imComDados)
        return;
    for (const TRegistroB020& r : b.RegistroB020) {
        Line("B020");
        fI(r.IND_OPER);
        fI(r.IND_EMIT);
        fT(r.COD_PART);
        fT(r.COD_MOD);
        fT(SituacaoDoctoToStr(r.COD_SIT));
        fT(r.SER);
        fT(r.NUM_DOC);
        fT(r.CHV_NFE);
        fD(r.DT_DOC);
        fT(r.COD_MUN_SERV);
        // The order inside the braces is the column order of the line.
        for (Money v : {r.VL_CONT, r.VL_MAT_TERC, r.VL_SUB, r.VL_ISNT_ISS, r.VL_DED_BC, r.VL_BC_ISS, r.VL_BC_ISS_RT,
                        r.VL_ISS_RT, r.VL_ISS})
            fM(v);
        fT(r.COD_INF_OBS);
        lineB();
        for (const TRegistroB025& c : r.RegistroB025) {
            Line("B025");
            fM(c.VL_CONT_P);
            fM(c.VL_BC_ISS_P);
            fM(c.ALIQ_ISS);
            fM(c.VL_ISS_P);
            fM(c.VL_ISNT_ISS_P);
            fT(c.COD_SERV);
            lineB();
        }
        CountB025 += r.RegistroB025.Count();
    }
    // Must stay ahead of the Clear() at the end, after which Count() would add nothing.
    CountB020 += b.RegistroB020.Count();
    for (const TRegistroB030& r : b.RegistroB030) {
        Line("B030");
        fT(r.COD_MOD);
        fT(r.SER);
        fT(r.NUM_DOC_INI);
        fT(r.NUM_DOC_FIN);
        fD(r.DT_DOC);
        // QTD_CANC is stored as Money but goes through fInt, as do QTD_OCOR and QTD_PROF.
        fInt(r.QTD_CANC);
        // B030 sends its amounts through fMz, while the other records of this block use fM.
        fMz(r.VL_CONT);
        fMz(r.VL_ISNT_ISS);
        fMz(r.VL_BC_ISS);
        fMz(r.VL_ISS);
        fT(r.COD_INF_OBS);
        lineB();
        for (const TRegistroB035& c : r.RegistroB035) {
            Line("B035");
            fM(c.VL_CONT_P);
            fM(c.VL_BC_ISS_P);
            fM(c.ALIQ_ISS);
            fM(c.VL_ISS_P);
            fM(c.VL_ISNT_ISS_P);
            fT(c.COD_SERV);
            lineB();
        }
        CountB035 += r.RegistroB035.Count();
    }
    CountB030 += b.RegistroB030.Count();
    for (const TRegistroB350& r : b.RegistroB350) {
        Line("B350");
        fT(r.COD_CTD);
        fT(r.CTA_ISS);
        fT(r.CTA_COSIF, 8);
        fInt(r.QTD_OCOR);
        fT(r.COD_SERV, 4);
        fM(r.VL_CONT);
        fM(r.VL_BC_ISS);
        fM(r.ALIQ_ISS);
        fM(r.VL_ISS);
        fT(r.COD_INF_OBS);
        lineB();
    }
    CountB350 += b.RegistroB350.Count();
    for (const TRegistroB420& r : b.RegistroB420) {
        Line("B420");
        fM(r.VL_CONT);
        fM(r.VL_BC_ISS);
        fM(r.ALIQ_ISS);
        // VL_ISNT_ISS comes before VL_ISS here, the reverse of B025 and B035, so their code cannot
        // be copied over.
        fM(r.VL_ISNT_ISS);
        fM(r.VL_ISS);
        fT(r.COD_SERV);
        lineB();
    }
    CountB420 += b.RegistroB420.Count();
    for (const TRegistroB440& r : b.RegistroB440) {
        Line("B440");
        fI(r.IND_OPER);
        fT(r.COD_PART);
        fM(r.VL_CONT_RT);
        fM(r.VL_BC_ISS_RT);
        fM(r.VL_ISS_RT);
        lineB();
    }
    CountB440 += b.RegistroB440.Count();
    for (const TRegistroB460& r : b.RegistroB460) {
        Line("B460");
        fT(IndDedToStr(r.IND_DED));
        fM(r.VL_DED);
        fT(r.NUM_PROC);
        fT(IndProcB460ToStr(r.IND_PROC));
        fT(r.PROC);
        fT(r.COD_INF_OBS);
        fT(IndObrToStr(r.IND_OBR));
        lineB();
    }
    CountB460 += b.RegistroB460.Count();
    for (const TRegistroB470& r : b.RegistroB470) {
        Line("B470");
        for (Money v : {r.VL_CONT, r.VL_MAT_TERC, r.VL_MAT_PROP, r.VL_SUB, r.VL_ISNT, r.VL_DED_BC, r.VL_BC_ISS,
                        r.VL_BC_ISS_RT, r.VL_ISS, r.VL_ISS_RT, r.VL_DED, r.VL_ISS_REC, r.VL_ISS_ST, r.VL_ISS_REC_UNI})
            fM(v);
        lineB();
    }
    CountB470 += b.RegistroB470.Count();
    for (const TRegistroB500& r : b.RegistroB500) {
        Line("B500");
        fM(r.VL_REC);
        fInt(r.QTD_PROF);
        fM(r.VL_OR);
        lineB();
        for (const TRegistroB510& c : r.RegistroB510) {
            Line("B510");
            fT(c.IND_PROF);
            fT(c.IND_ESC);
            fT(c.IND_SOC);
            fT(c.CPF);
            fT(c.NOME);
            lineB();
        }
        CountB510 += r.RegistroB510.Count();
    }
    CountB500 += b.RegistroB500.Count();
    // Documents are dropped once written; a second pass does not repeat them.
    b.RegistroB020.Clear();
    b.RegistroB030.Clear();
}

void TBloco_B::WriteRegistroB990()
{
    if (!m_b990)
        return;
    // Incremented before the field is written so that B990 counts itself: seven lines so far give
    // 8. This is also why the line ends with Commit() and not lineB(), which would count it twice.
    ++m_b990->QTD_LIN_B;
    Line("B990");
    fI(m_b990->QTD_LIN_B);
    Commit();
}

} // namespace sped

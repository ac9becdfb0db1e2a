/*
 * Turns the block E record tree into file lines and keeps the line and record counts that go with
 * them. WriteRegistroE001 walks the tree depth first, so children follow their parent directly,
 * and ends each line below E001 through lineE. The layout version from block 0, together with the
 * block's DT_INI and DT_FIN, decides which groups and fields are written. WriteRegistroE990 closes
 * the block with the line total, so it has to run after WriteRegistroE001. Counts keep adding up
 * until ResetRecords replaces the tree, so writing twice without a reset counts the same records
 * again.
 */
#include "sped/efd/BlocoE.h"

namespace sped {

namespace {

// Maps a plain number to its one-character code: 0 to 3 give the digit, and 4 or more gives "9".
// So 2 gives "2", while 4 and 9 both give "9". The result is never empty, and an indicator left at
// 0 is written as "0".
const char* indProcNumerico(uint8_t v)
{
    static const char* const codes[] = {"0", "1", "2", "3"};
    return v < 4 ? codes[v] : "9";
}

// The enum value is the index into the table, so the table must keep the order of the enumerators.
// Position 4 gives "9" and position 5 an empty field, which indProcNumerico can't produce. Values
// past the table also give an empty field.
const char* indProcTexto(TOrigemProcessoRecolher v)
{
    static const char* const codes[] = {"0", "1", "2", "3", "9", ""};
    return int(v) < 6 ? codes[v] : "";
}

} // namespace

TBloco_E::TBloco_E() { createAll(); }
TBloco_E::~TBloco_E() = default;

// Shared by the constructor and ResetRecords, so a new block and a reset one start from the same
// state. A counter added to the class has to be zeroed here as well, or it would carry over into
// the next file.
void TBloco_E::createAll()
{
    m_e001 = std::make_unique<TRegistroE001>();
    m_e990 = std::make_unique<TRegistroE990>();
    CountE100 = CountE110 = CountE111 = CountE112 = CountE113 = CountE115 = CountE116 = CountE200 = 0;
    CountE210 = CountE220 = CountE230 = CountE240 = CountE250 = CountE300 = CountE310 = CountE311 = 0;
    CountE312 = CountE313 = CountE316 = CountE500 = CountE510 = CountE520 = CountE530 = CountE531 = 0;
}

// Drops the records, the buffered text and the counts, then builds an empty tree at once, so the
// block can be filled again right away. Bloco_0 is not reassigned here.
void TBloco_E::ResetRecords()
{
    m_e001.reset();
    m_e990.reset();
    ClearBuffer();
    createAll();
}

TRegistroE116* TBloco_E::AddRegistroE116()
{
    // Last() below needs an E100 to work on. E110 is a direct member of E100 and not a list, so
    // once an E100 exists its E110 exists too and needs no check.
    if (m_e001->RegistroE100.IsEmpty())
        throw EFscSPEDException(QStringLiteral("O registro E116 deve ser filho do registro E110, e não existe nenhum E100 pai!"));
    return m_e001->RegistroE100.Last()->RegistroE110.RegistroE116.New();
}

// Without block 0 the oldest version applies. Then E116, E250 and the whole E300 group are left
// out, and E240 is written without its document key.
TVersaoLeiaute TBloco_E::codVer() const { return Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001; }

// Ends the line that Line() began and counts it. Each record line below E001 must finish with
// exactly one call, or the total in E990 no longer matches the file.
void TBloco_E::lineE()
{
    Commit();
    ++m_e990->QTD_LIN_E;
}

// E116 and E250: eight fields under "003", nine (with MES_REF) from "004";
// nothing under "001" and "002".
template <typename R>
void TBloco_E::writeObrigacao(const char* code, const R& r, TVersaoLeiaute ver)
{
    // Works for any record type that has these member names; a type without one of them fails to
    // compile. The fields go out in the order of the calls, so their order is part of the format.
    Line(code);
    fT(r.COD_OR);
    fM(r.VL_OR);
    fD(r.DT_VCTO);
    fT(r.COD_REC);
    fT(r.NUM_PROC);
    fCode(indProcTexto(r.IND_PROC));
    fT(r.PROC);
    fT(r.TXT_COMPL);
    // A MES_REF filled in under version 003 is left out without any error.
    if (ver >= vlVersao004)
        fT(r.MES_REF);
    lineE();
}

void TBloco_E::WriteRegistroE001()
{
    // Both the constructor and ResetRecords leave m_e001 set, so this test only matters while no
    // tree exists.
    if (!m_e001)
        return;
    Line("E001");
    fI(m_e001->IND_MOV);
    // E001 bypasses lineE; its line is counted at the end of this method.
    Commit();
    // With any other IND_MOV the block consists of E001 alone, and records already in the lists
    // are neither written nor counted.
    if (m_e001->IND_MOV == imComDados) {
        // Read once, so all records of this call follow the same version.
        const TVersaoLeiaute ver = codVer();
        // Guards both the writing and the counting of E116 and E250, so that records skipped under
        // older versions don't show up in the counts.
        const bool obrigacoes = ver >= vlVersao003;
        for (const TRegistroE100& r : m_e001->RegistroE100) {
            Line("E100");
            fD(r.DT_INI);
            fD(r.DT_FIN);
            lineE();
            const TRegistroE110& e = r.RegistroE110;
            Line("E110");
            // The list order is the field order of the line: 14 values, each passed to fM. Moving
            // a name shifts amounts into the wrong columns, and the compiler can't notice because
            // all of them are Money.
            for (Money v : {e.VL_TOT_DEBITOS, e.VL_AJ_DEBITOS, e.VL_TOT_AJ_DEBITOS, e.VL_ESTORNOS_CRED, e.VL_TOT_CREDITOS,
                            e.VL_AJ_CREDITOS, e.VL_TOT_AJ_CREDITOS, e.VL_ESTORNOS_DEB, e.VL_SLD_CREDOR_ANT,
                            e.VL_SLD_APURADO, e.VL_TOT_DED, e.VL_ICMS_RECOLHER, e.VL_SLD_CREDOR_TRANSPORTAR, e.DEB_ESP})
                fM(v);
            lineE();
            // One E110 per E100, written even if its values were never filled, so CountE110 ends
            // up equal to CountE100.
            ++CountE110;
            for (const TRegistroE111& a : e.RegistroE111) {
                Line("E111");
                fT(a.COD_AJ_APUR);
                fT(a.DESCR_COMPL_AJ);
                fM(a.VL_AJ_APUR);
                lineE();
                for (const TRegistroE112& g : a.RegistroE112) {
                    Line("E112");
                    fT(g.NUM_DA);
                    fT(g.NUM_PROC);
                    fCode(indProcNumerico(g.IND_PROC));
                    fT(g.PROC);
                    fT(g.TXT_COMPL);
                    lineE();
                }
                // Added once per parent after its children are written. Two E111 records with 3
                // and 2 E112 children bring CountE112 to 5.
                CountE112 += a.RegistroE112.Count();
                for (const TRegistroE113& g : a.RegistroE113) {
                    Line("E113");
                    fT(g.COD_PART);
                    fT(g.COD_MOD);
                    fT(g.SER);
                    fT(g.SUB);
                    fT(g.NUM_DOC);
                    fD(g.DT_DOC);
                    // Version 003 puts the document key before the item; other versions put it
                    // last or leave it out. The test is for equality, so later versions must not
                    // fall into this branch.
                    if (ver == vlVersao003) {
                        fT(g.CHV_DOCe);
                        fT(g.COD_ITEM);
                        fM(g.VL_AJ_ITEM);
                    } else {
                        fT(g.COD_ITEM);
                        fM(g.VL_AJ_ITEM);
                        // Decided by the block's own DT_INI, not by the version or by the E100
                        // period in r. A block that starts on 2016-12-01 gets 8 fields, and one
                        // that starts on 2017-01-01 gets 9.
                        if (DT_INI >= QDate(2017, 1, 1))
                            fT(g.CHV_DOCe);
                    }
                    lineE();
                }
                CountE113 += a.RegistroE113.Count();
            }
            CountE111 += e.RegistroE111.Count();
            for (const TRegistroE115& a : e.RegistroE115) {
                Line("E115");
                fT(a.COD_INF_ADIC);
                fM(a.VL_INF_ADIC);
                fT(a.DESCR_COMPL_AJ);
                lineE();
            }
            CountE115 += e.RegistroE115.Count();
            if (obrigacoes) {
                for (const TRegistroE116& a : e.RegistroE116)
                    writeObrigacao("E116", a, ver);
                CountE116 += e.RegistroE116.Count();
            }
        }
        CountE100 += m_e001->RegistroE100.Count();

        for (const TRegistroE200& r : m_e001->RegistroE200) {
            Line("E200");
            fT(r.UF);
            fD(r.DT_INI);
            fD(r.DT_FIN);
            lineE();
            for (const TRegistroE210& s : r.RegistroE210) {
                Line("E210");
                fI(s.IND_MOV_ST);
                // 13 values after the movement indicator, again in column order.
                for (Money v : {s.VL_SLD_CRED_ANT_ST, s.VL_DEVOL_ST, s.VL_RESSARC_ST, s.VL_OUT_CRED_ST,
                                s.VL_AJ_CREDITOS_ST, s.VL_RETENCAO_ST, s.VL_OUT_DEB_ST, s.VL_AJ_DEBITOS_ST,
                                s.VL_SLD_DEV_ANT_ST, s.VL_DEDUCOES_ST, s.VL_ICMS_RECOL_ST,
                                s.VL_SLD_CRED_ST_TRANSPORTAR, s.DEB_ESP_ST})
                    fM(v);
                lineE();
                for (const TRegistroE220& a : s.RegistroE220) {
                    Line("E220");
                    fT(a.COD_AJ_APUR);
                    fT(a.DESCR_COMPL_AJ);
                    fM(a.VL_AJ_APUR);
                    lineE();
                    for (const TRegistroE230& g : a.RegistroE230) {
                        Line("E230");
                        fT(g.NUM_DA);
                        fT(g.NUM_PROC);
                        fCode(indProcNumerico(g.IND_PROC));
                        fT(g.PROC);
                        fT(g.TXT_COMPL);
                        lineE();
                    }
                    CountE230 += a.RegistroE230.Count();
                    for (const TRegistroE240& g : a.RegistroE240) {
                        Line("E240");
                        fT(g.COD_PART);
                        fT(g.COD_MOD);
                        fT(g.SER);
                        fT(g.SUB);
                        fT(g.NUM_DOC);
                        fD(g.DT_DOC);
                        fT(g.COD_ITEM);
                        fM(g.VL_AJ_ITEM);
                        // Here the key depends on the version and not on the date as in E113: 8
                        // fields up to version 004 and 9 from 005.
                        if (ver >= vlVersao005)
                            fT(g.CHV_DOCe);
                        lineE();
                    }
                    CountE240 += a.RegistroE240.Count();
                }
                CountE220 += s.RegistroE220.Count();
                if (obrigacoes) {
                    for (const TRegistroE250& a : s.RegistroE250)
                        writeObrigacao("E250", a, ver);
                    CountE250 += s.RegistroE250.Count();
                }
            }
            CountE210 += r.RegistroE210.Count();
        }
        CountE200 += m_e001->RegistroE200.Count();

        // The E300 group with all its children, counts included, is skipped before version 010,
        // even if its lists are filled.
        if (ver >= vlVersao010) {
            // Compares the block's final date and not the period of each E300, so all E310 lines
            // of one file have the same shape. 2016-12-31 still selects the older form, 2017-01-01
            // the newer one.
            const bool form2016 = DT_FIN <= QDate(2016, 12, 31);
            for (const TRegistroE300& r : m_e001->RegistroE300) {
                Line("E300");
                fT(r.UF);
                fD(r.DT_INI);
                fD(r.DT_FIN);
                lineE();
                for (const TRegistroE310& d : r.RegistroE310) {
                    Line("E310");
                    fI(d.IND_MOV_FCP_DIFAL);
                    if (form2016) {
                        // Older form with 12 values, where FCP totals stand between the DIFAL
                        // ones. VL_RECOL and VL_SLD_CRED_TRANSPORTAR are used only here.
                        for (Money v : {d.VL_SLD_CRED_ANT_DIFAL, d.VL_TOT_DEBITOS_DIFAL, d.VL_OUT_DEB_DIFAL,
                                        d.VL_TOT_DEB_FCP, d.VL_TOT_CREDITOS_DIFAL, d.VL_TOT_CRED_FCP,
                                        d.VL_OUT_CRED_DIFAL, d.VL_SLD_DEV_ANT_DIFAL, d.VL_DEDUCOES_DIFAL, d.VL_RECOL,
                                        d.VL_SLD_CRED_TRANSPORTAR, d.DEB_ESP_DIFAL})
                            fM(v);
                    } else {
                        // Newer form with 20 values, ten for DIFAL and then ten for FCP. It reads
                        // VL_RECOL_DIFAL and VL_SLD_CRED_TRANSPORTAR_DIFAL, so amounts put in the
                        // older members VL_RECOL and VL_SLD_CRED_TRANSPORTAR don't reach the file.
                        for (Money v : {d.VL_SLD_CRED_ANT_DIFAL, d.VL_TOT_DEBITOS_DIFAL, d.VL_OUT_DEB_DIFAL,
                                        d.VL_TOT_CREDITOS_DIFAL, d.VL_OUT_CRED_DIFAL, d.VL_SLD_DEV_ANT_DIFAL,
                                        d.VL_DEDUCOES_DIFAL, d.VL_RECOL_DIFAL, d.VL_SLD_CRED_TRANSPORTAR_DIFAL,
                                        d.DEB_ESP_DIFAL, d.VL_SLD_CRED_ANT_FCP, d.VL_TOT_DEB_FCP, d.VL_OUT_DEB_FCP,
                                        d.VL_TOT_CRED_FCP, d.VL_OUT_CRED_FCP, d.VL_SLD_DEV_ANT_FCP,
                                        d.VL_DEDUCOES_FCP, d.VL_RECOL_FCP, d.VL_SLD_CRED_TRANSPORTAR_FCP,
                                        d.DEB_ESP_FCP})
                            fM(v);
                    }
                    lineE();
                    for (const TRegistroE311& a : d.RegistroE311) {
                        Line("E311");
                        fT(a.COD_AJ_APUR);
                        fT(a.DESCR_COMPL_AJ);
                        fM(a.VL_AJ_APUR);
                        lineE();
                        for (const TRegistroE312& g : a.RegistroE312) {
                            Line("E312");
                            fT(g.NUM_DA);
                            fT(g.NUM_PROC);
                            fCode(indProcNumerico(g.IND_PROC));
                            fT(g.PROC);
                            fT(g.TXT_COMPL);
                            lineE();
                        }
                        CountE312 += a.RegistroE312.Count();
                        for (const TRegistroE313& g : a.RegistroE313) {
                            Line("E313");
                            fT(g.COD_PART);
                            fT(g.COD_MOD);
                            fT(g.SER);
                            fT(g.SUB);
                            fT(g.NUM_DOC);
                            // The key comes before the date and is written unconditionally, unlike
                            // in E113 and E240, so the three records can't share one writer as
                            // they stand.
                            fT(g.CHV_DOCe);
                            fD(g.DT_DOC);
                            fT(g.COD_ITEM);
                            fM(g.VL_AJ_ITEM);
                            lineE();
                        }
                        CountE313 += a.RegistroE313.Count();
                    }
                    CountE311 += d.RegistroE311.Count();
                    for (const TRegistroE316& a : d.RegistroE316) {
                        Line("E316");
                        fT(a.COD_OR);
                        fM(a.VL_OR);
                        fD(a.DT_VCTO);
                        fT(a.COD_REC);
                        fT(a.NUM_PROC);
                        fCode(indProcTexto(a.IND_PROC));
                        fT(a.PROC);
                        fT(a.TXT_COMPL);
                        // Needs no version test as in writeObrigacao, because this code runs only
                        // from version 010 on.
                        fT(a.MES_REF);
                        lineE();
                    }
                    CountE316 += d.RegistroE316.Count();
                }
                CountE310 += r.RegistroE310.Count();
            }
            CountE300 += m_e001->RegistroE300.Count();
        }

        // This group has no version condition; it is written whenever the block has data.
        for (const TRegistroE500& r : m_e001->RegistroE500) {
            Line("E500");
            fI(r.IND_APUR);
            fD(r.DT_INI);
            fD(r.DT_FIN);
            lineE();
            for (const TRegistroE510& a : r.RegistroE510) {
                Line("E510");
                fT(a.CFOP, 4);
                fT(a.CST_IPI);
                fM(a.VL_CONT_IPI);
                fM(a.VL_BC_IPI);
                fM(a.VL_IPI);
                lineE();
            }
            CountE510 += r.RegistroE510.Count();
            for (const TRegistroE520& a : r.RegistroE520) {
                Line("E520");
                for (Money v : {a.VL_SD_ANT_IPI, a.VL_DEB_IPI, a.VL_CRED_IPI, a.VL_OD_IPI, a.VL_OC_IPI, a.VL_SC_IPI,
                                a.VL_SD_IPI})
                    fM(v);
                lineE();
                for (const TRegistroE530& g : a.RegistroE530) {
                    Line("E530");
                    fI(g.IND_AJ);
                    fM(g.VL_AJ);
                    fT(g.COD_AJ);
                    // IND_DOC goes through the same mapping as the process indicators, so 4 or
                    // more comes out as "9".
                    fCode(indProcNumerico(g.IND_DOC));
                    fT(g.NUM_DOC);
                    fT(g.DESCR_AJ);
                    lineE();
                    // Deepest level of the group: E500, E520, E530, E531. These lines come right
                    // after their own E530 and before the next one.
                    for (const TRegistroE531& h : g.RegistroE531) {
                        Line("E531");
                        fT(h.COD_PART);
                        fT(h.COD_MOD);
                        fT(h.SER);
                        fT(h.SUB);
                        fT(h.NUM_DOC);
                        fD(h.DT_DOC);
                        fT(h.COD_ITEM);
                        fM(h.VL_AJ_ITEM);
                        fT(h.CHV_NFE);
                        lineE();
                    }
                    CountE531 += g.RegistroE531.Count();
                }
                CountE530 += a.RegistroE530.Count();
            }
            CountE520 += r.RegistroE520.Count();
        }
        CountE500 += m_e001->RegistroE500.Count();
    }
    // Counts the E001 line, with or without data. One E100 without children gives E100 and E110
    // through lineE, and this step brings the total to 3.
    ++m_e990->QTD_LIN_E;
}

void TBloco_E::WriteRegistroE990()
{
    if (!m_e990)
        return;
    HookLine(OnBeforeWriteRegistroE990);
    // Raised before the value is written, because the total includes the E990 line itself. A block
    // without data has E001 and E990 and writes 2. A second call without a reset would count one
    // line more.
    ++m_e990->QTD_LIN_E;
    Line("E990");
    fI(m_e990->QTD_LIN_E);
    // The write event goes along with the commit, so it belongs to the finished line, between the
    // before and after hooks.
    Commit(OnWriteRegistroE990);
    HookLine(OnAfterWriteRegistroE990);
}

} // namespace sped

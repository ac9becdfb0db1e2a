/*
 * Writes block D of the file, the transport and communication documents, from a tree of records
 * held in m_d001. WriteRegistroD001 writes the opening record and then runs one write method per
 * group; these walk the lists depth first, so a child line comes right after its parent. A line is
 * built by Line, filled field by field through the f methods and closed by Commit, mostly by way
 * of lineD, which also counts it in m_d990. WriteRegistroD990 must come last, as it writes that
 * count. The Count members add up lines per register until ResetRecords starts over.
 */
#include "sped/efd/BlocoD.h"

namespace sped {

namespace {

// The code for the same freight member depends on the period, because the meaning of the digits
// changed on 1 July 2012. Example: member 2 gives "0" for a file starting on 30 June 2012 and "2"
// for one starting on 1 July. Member 5 is "9" and member 6 empty in both tables.
const char* indFrtD(TIndicadorFrete v, const QDate& dtIni)
{
    static const char* const before[] = {"1", "2", "0", "1", "2", "9", ""};
    static const char* const from[] = {"0", "1", "2", "0", "1", "9", ""};
    // Both tables have seven entries, 0 to 6, and this test keeps the index inside them. A new
    // enum member needs an entry in both tables and a higher limit here; until then it gives an
    // empty field.
    if (int(v) > 6)
        return "";
    return dtIni < QDate(2012, 7, 1) ? before[v] : from[v];
}

// Turns a small code into its digit up to last and into other above it. Example: with last 5 and
// other "9", 5 gives "5" and 6 gives "9". last must not exceed 9, the end of the table. The result
// points to static text, or is other itself, so nothing has to be freed.
const char* digitOr(uint8_t v, uint8_t last, const char* other)
{
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return v <= last ? digits[v] : other;
}

} // namespace

// Stores the code without spaces and punctuation, so "5.102" and "5-102" both become "5102". The
// D190 line can then print CFOP() as it stands.
void TRegistroD190::SetCFOP(const QString& value)
{
    // The stored text has already been stripped, so an equal value needs no second pass. A
    // punctuated form of the same code differs here, is stripped again and ends up as the same
    // text.
    if (value == m_cfop)
        return;
    QString clean;
    clean.reserve(value.size());
    for (QChar c : value)
        if (!QStringLiteral(" (),-./").contains(c))
            clean.append(c);
    m_cfop = clean;
}

// The containers exist from construction on, so callers can add records at once without an opening
// call.
TBloco_D::TBloco_D() { createAll(); }
TBloco_D::~TBloco_D() = default;

// Puts the block in its starting state: empty tree, line count 0 and register counters 0. A new
// register needs its counter added here too, or its count would carry over into the next file
// after ResetRecords.
void TBloco_D::createAll()
{
    m_d001 = std::make_unique<TRegistroD001>();
    m_d990 = std::make_unique<TRegistroD990>();
    CountD100 = CountD101 = CountD110 = CountD120 = CountD130 = CountD140 = CountD150 = CountD160 = 0;
    CountD161 = CountD162 = CountD170 = CountD180 = CountD190 = CountD195 = CountD197 = CountD300 = 0;
    CountD301 = CountD310 = CountD350 = CountD355 = CountD360 = CountD365 = CountD370 = CountD390 = 0;
    CountD400 = CountD410 = CountD411 = CountD420 = CountD500 = CountD510 = CountD530 = CountD590 = 0;
    CountD600 = CountD610 = CountD690 = CountD695 = CountD696 = CountD697 = 0;
}

// Drops the records and any text still in the buffer, then builds a fresh state. The old objects
// are destroyed, so pointers to the root or to records taken before this call are no longer valid.
void TBloco_D::ResetRecords()
{
    m_d001.reset();
    m_d990.reset();
    ClearBuffer();
    createAll();
}

// Ends the current line and counts it. The handler is optional: it is passed by address, and both
// a null pointer and an unset handler lead to the plain Commit. Lines closed by calling Commit
// directly, as for D001, D100 and D990, must be counted by their own code.
void TBloco_D::lineD(const TWriteRegistroEvent* onWrite)
{
    if (onWrite && *onWrite)
        Commit(*onWrite);
    else
        Commit();
    ++m_d990->QTD_LIN_D;
}

// Writes the opening line and the groups in ascending register order, which is the order the file
// layout asks for. The records stay in the tree afterwards; ResetRecords is what empties it.
void TBloco_D::WriteRegistroD001()
{
    // createAll makes m_d001 and m_d990 together, so this one test also covers m_d990, which lineD
    // uses without testing.
    if (!m_d001)
        return;
    Line("D001");
    fI(m_d001->IND_MOV);
    Commit();
    // IND_MOV decides whether the groups are written, not the content of the lists. With any other
    // value the block consists of the opening and closing lines, even if records were added.
    if (m_d001->IND_MOV == imComDados) {
        writeD100();
        writeD300();
        writeD350();
        writeD400();
        writeD500();
        writeD600();
        writeD695();
    }
    // Counts the D001 line itself, which was closed without lineD. While the groups are being
    // written the total is therefore one short of the lines already out.
    ++m_d990->QTD_LIN_D;
}

void TBloco_D::WriteRegistroD990()
{
    if (!m_d990)
        return;
    // The closing line is part of its own total, so the count goes up before it is printed.
    // Example: D001, one D100 and one D190 make 3, and D990 prints 4.
    ++m_d990->QTD_LIN_D;
    Line("D990");
    fI(m_d990->QTD_LIN_D);
    Commit();
}

// Writes the transport documents. The order of the f calls is the order of the fields in the file,
// so moving one shifts the columns. For each document the children follow in ascending register
// order, and grandchildren follow their own parent directly.
void TBloco_D::writeD100()
{
    // The start date of the period decides, not the date of the document: a file starting on 31
    // December 2017 leaves out the two municipality fields, one starting on 1 January 2018 has
    // them for each D100.
    const bool from2018 = DT_INI >= QDate(2018, 1, 1);
    // Called once for the whole group, outside the loop, so it also runs when there is no D100 at
    // all.
    HookLine(OnBeforeWriteRegistroD100);
    for (const TRegistroD100& r : m_d001->RegistroD100) {
        // Tells whether the document's status makes it void; the flag goes to fM with the amounts
        // so that void documents can be treated apart from regular ones.
        const bool anulado = SituacaoDoctoAnulado(r.COD_SIT);
        Line("D100");
        fI(r.IND_OPER);
        fI(r.IND_EMIT);
        fT(r.COD_PART);
        fT(r.COD_MOD);
        fT(SituacaoDoctoToStr(r.COD_SIT));
        fT(r.SER);
        fT(r.SUB);
        fT(r.NUM_DOC);
        // A number that was declared unused has no document behind it, so its key is left empty
        // even if the record carries one.
        fT(r.COD_SIT == sdDoctoNumInutilizada ? QString() : r.CHV_CTE);
        fD(r.DT_DOC);
        fD(r.DT_A_P);
        fT(r.TP_CT_e);
        fT(r.CHV_CTE_REF);
        fM(r.VL_DOC, anulado);
        fM(r.VL_DESC, anulado);
        fCode(indFrtD(r.IND_FRT, DT_INI));
        fM(r.VL_SERV, anulado);
        fM(r.VL_BC_ICMS, anulado);
        fM(r.VL_ICMS, anulado);
        fM(r.VL_NT, anulado);
        fT(r.COD_INF);
        fT(r.COD_CTA);
        // These fields close the line, so older layouts simply end two fields earlier and the
        // earlier columns keep their places.
        if (from2018) {
            fT(r.COD_MUN_ORIG);
            fT(r.COD_MUN_DEST);
        }
        // D100 passes its handler to Commit directly instead of using lineD, so its line is
        // counted at the end of the loop body.
        Commit(OnWriteRegistroD100);

        for (const TRegistroD101& c : r.RegistroD101) {
            Line("D101");
            fM(c.VL_FCP_UF_DEST);
            fM(c.VL_ICMS_UF_DEST);
            fM(c.VL_ICMS_UF_REM);
            lineD();
        }
        CountD101 += r.RegistroD101.Count();

        // Runs once per D100, before its first item and also when it has no items. The matching
        // after call comes behind the last item and its D120 lines.
        HookLine(OnBeforeWriteRegistroD110);
        for (const TRegistroD110& c : r.RegistroD110) {
            Line("D110");
            fI(c.NUM_ITEM, 3);
            fT(c.COD_ITEM);
            fM(c.VL_SERV);
            fM(c.VL_OUT);
            lineD(&OnWriteRegistroD110);
            // The D120 lines have to be written inside the item loop: they carry no item number,
            // and it is their position after the D110 that tells which item they belong to.
            for (const TRegistroD120& g : c.RegistroD120) {
                Line("D120");
                fT(g.COD_MUN_ORIG);
                fT(g.COD_MUN_DEST);
                fT(g.VEIC_ID);
                fT(g.UF_ID);
                lineD();
            }
            CountD120 += c.RegistroD120.Count();
        }
        HookLine(OnAfterWriteRegistroD110);
        CountD110 += r.RegistroD110.Count();

        for (const TRegistroD130& c : r.RegistroD130) {
            Line("D130");
            fT(c.COD_PART_CONSG);
            fT(c.COD_PART_RED);
            // Members 0 to 2 give their own digit, 3 gives "9" and anything higher an empty field.
            // The jump from 2 to 9 is why the value cannot be printed as a number.
            fCode(c.IND_FRT_RED <= 2 ? digitOr(c.IND_FRT_RED, 2, "") : c.IND_FRT_RED == 3 ? "9" : "");
            fT(c.COD_MUN_ORIG);
            fT(c.COD_MUN_DEST);
            fT(c.VEIC_ID);
            // The braces list the amounts in column order, so the loop writes the same fields as
            // single fM calls would. Adding or moving a name in such a list changes the layout of
            // the line.
            for (Money v : {c.VL_LIQ_FRT, c.VL_SEC_CAT, c.VL_DESP, c.VL_PEDG, c.VL_OUT, c.VL_FRT})
                fM(v);
            fT(c.UF_ID);
            lineD();
        }
        CountD130 += r.RegistroD130.Count();

        for (const TRegistroD140& c : r.RegistroD140) {
            Line("D140");
            fT(c.COD_PART_CONSG);
            fT(c.COD_MUN_ORIG);
            fT(c.COD_MUN_DEST);
            fI(c.IND_VEIC);
            fT(c.VEIC_ID);
            fI(c.IND_NAV);
            fT(c.VIAGEM);
            for (Money v : {c.VL_FRT_LIQ, c.VL_DESP_PORT, c.VL_DESP_CAR_DESC, c.VL_OUT, c.VL_FRT_BRT, c.VL_FRT_MM})
                fM(v);
            lineD();
        }
        CountD140 += r.RegistroD140.Count();

        for (const TRegistroD150& c : r.RegistroD150) {
            Line("D150");
            fT(c.COD_MUN_ORIG);
            fT(c.COD_MUN_DEST);
            fT(c.VEIC_ID);
            fT(c.VIAGEM);
            // Members 0 to 2 are printed as they are, and all later ones become "9".
            fCode(digitOr(c.IND_TFA, 2, "9"));
            for (Money v : {c.VL_PESO_TX, c.VL_TX_TERR, c.VL_TX_RED, c.VL_OUT, c.VL_TX_ADV})
                fM(v);
            lineD();
        }
        CountD150 += r.RegistroD150.Count();

        for (const TRegistroD160& c : r.RegistroD160) {
            Line("D160");
            fT(c.DESPACHO);
            fT(c.CNPJ_CPF_REM);
            fT(c.IE_REM);
            fT(c.COD_MUN_ORI);
            fT(c.CNPJ_CPF_DEST);
            fT(c.IE_DEST);
            fT(c.COD_MUN_DEST);
            lineD();
            // Both child lists belong to the current D160, so its D161 and D162 lines are finished
            // before the next D160 starts.
            for (const TRegistroD161& g : c.RegistroD161) {
                Line("D161");
                // Same scheme with a higher limit: 5 still gives "5", 6 and above give "9".
                fCode(digitOr(g.IND_CARGA, 5, "9"));
                fT(g.CNPJ_CPF_COL);
                fT(g.IE_COL);
                fT(g.COD_MUN_COL);
                fT(g.CNPJ_CPF_ENTG);
                fT(g.IE_ENTG);
                fT(g.COD_MUN_ENTG);
                lineD();
            }
            CountD161 += c.RegistroD161.Count();
            for (const TRegistroD162& g : c.RegistroD162) {
                Line("D162");
                fT(g.COD_MOD);
                fT(g.SER);
                fT(g.NUM_DOC);
                fD(g.DT_DOC);
                fM(g.VL_DOC);
                fM(g.VL_MERC);
                fI(g.QTD_VOL);
                fM(g.PESO_BRT);
                fM(g.PESO_LIQ);
                lineD();
            }
            CountD162 += c.RegistroD162.Count();
        }
        CountD160 += r.RegistroD160.Count();

        for (const TRegistroD170& c : r.RegistroD170) {
            Line("D170");
            fT(c.COD_PART_CONSG);
            fT(c.COD_PART_RED);
            fT(c.COD_MUN_ORIG);
            fT(c.COD_MUN_DEST);
            fT(c.OTM);
            fI(c.IND_NAT_FRT);
            for (Money v : {c.VL_LIQ_FRT, c.VL_GRIS, c.VL_PDG, c.VL_OUT, c.VL_FRT})
                fM(v);
            fT(c.VEIC_ID);
            fT(c.UF_ID);
            lineD();
        }
        CountD170 += r.RegistroD170.Count();

        for (const TRegistroD180& c : r.RegistroD180) {
            Line("D180");
            fT(c.NUM_SEQ);
            fI(c.IND_EMIT);
            fT(c.CNPJ_CPF_EMIT);
            fT(c.UF_EMIT);
            fT(c.IE_EMIT);
            fT(c.COD_MUN_ORIG);
            fT(c.CNPJ_CPF_TOM);
            fT(c.UF_TOM);
            fT(c.IE_TOM);
            fT(c.COD_MUN_DEST);
            fT(c.COD_MOD);
            fT(c.SER);
            fT(c.SUB);
            fT(c.NUM_DOC);
            fD(c.DT_DOC);
            fM(c.VL_DOC);
            lineD();
        }
        CountD180 += r.RegistroD180.Count();

        for (const TRegistroD190& c : r.RegistroD190) {
            Line("D190");
            fCstIcms(c.CST_ICMS, false);
            // Read through the accessor, because D190 keeps its code private and strips
            // punctuation when it is set; the other registers here print a plain CFOP field as the
            // caller left it.
            fT(c.CFOP());
            fM(c.ALIQ_ICMS);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_RED_BC);
            fT(c.COD_OBS);
            lineD();
        }
        CountD190 += r.RegistroD190.Count();

        for (const TRegistroD195& c : r.RegistroD195) {
            Line("D195");
            fT(c.COD_OBS);
            fT(c.TXT_COMPL);
            lineD();
            for (const TRegistroD197& g : c.RegistroD197) {
                Line("D197");
                fT(g.COD_AJ);
                fT(g.DESCR_COMPL_AJ);
                fT(g.COD_ITEM);
                fM(g.VL_BC_ICMS);
                fM(g.ALIQ_ICMS, 6);
                fM(g.VL_ICMS);
                fM(g.VL_OUTROS);
                lineD();
            }
            CountD197 += c.RegistroD197.Count();
        }
        CountD195 += r.RegistroD195.Count();
        // Makes up for the D100 line closed without lineD. It stands inside the loop, so it counts
        // one for each document; with a move to lineD above it would have to go, or the line would
        // count twice.
        ++m_d990->QTD_LIN_D;
    }
    HookLine(OnAfterWriteRegistroD100);
    // Adds to the counter rather than setting it, as the other counters do, so a second write
    // without a reset gives the sum of both.
    CountD100 += m_d001->RegistroD100.Count();
}

// Summaries of ticket ranges. The cancelled numbers (D301) come before the municipality split
// (D310), both right after the D300 they belong to.
void TBloco_D::writeD300()
{
    for (const TRegistroD300& r : m_d001->RegistroD300) {
        Line("D300");
        fT(r.COD_MOD);
        fT(r.SER);
        fT(r.SUB);
        fT(r.NUM_DOC_INI);
        fT(r.NUM_DOC_FIN);
        fCstIcms(r.CST_ICMS, false);
        fT(r.CFOP);
        fM(r.ALIQ_ICMS);
        fD(r.DT_DOC);
        for (Money v : {r.VL_OPR, r.VL_DESC, r.VL_SERV, r.VL_SEG, r.VL_OUT_DESP, r.VL_BC_ICMS, r.VL_ICMS, r.VL_RED_BC})
            fM(v);
        fT(r.COD_OBS);
        fT(r.COD_CTA);
        lineD();
        for (const TRegistroD301& c : r.RegistroD301) {
            Line("D301");
            fT(c.NUM_DOC_CANC);
            lineD();
        }
        CountD301 += r.RegistroD301.Count();
        for (const TRegistroD310& c : r.RegistroD310) {
            Line("D310");
            fT(c.COD_MUN_ORIG);
            fM(c.VL_SERV);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            lineD();
        }
        CountD310 += r.RegistroD310.Count();
    }
    CountD300 += m_d001->RegistroD300.Count();
}

// Fiscal printer records, nested four deep: printer D350, daily reduction D355, totaliser D365,
// split D370. The counters of inner levels are added up inside the loop of their parent, since a
// list holds just the children of one record. Example: two days with three D365 each bring
// CountD365 to 6 in two steps.
void TBloco_D::writeD350()
{
    for (const TRegistroD350& r : m_d001->RegistroD350) {
        Line("D350");
        fT(r.COD_MOD);
        fT(r.ECF_MOD);
        fT(r.ECF_FAB);
        fT(r.ECF_CX);
        lineD();
        for (const TRegistroD355& z : r.RegistroD355) {
            Line("D355");
            fD(z.DT_DOC);
            fI(z.CRO, 3);
            fI(z.CRZ, 6);
            fI(z.NUM_COO_FIN, 6);
            fM(z.GT_FIN);
            fM(z.VL_BRT);
            lineD();
            for (const TRegistroD360& c : z.RegistroD360) {
                Line("D360");
                fM(c.VL_PIS);
                fM(c.VL_COFINS);
                lineD();
            }
            CountD360 += z.RegistroD360.Count();
            for (const TRegistroD365& c : z.RegistroD365) {
                Line("D365");
                fT(c.COD_TOT_PAR);
                fM(c.VLR_ACUM_TOT);
                fT(c.NR_TOT);
                fT(c.DESCR_NR_TOT);
                lineD();
                // Written between one totaliser and the next, as the line names a municipality but
                // not the totaliser it splits.
                for (const TRegistroD370& g : c.RegistroD370) {
                    Line("D370");
                    fT(g.COD_MUN_ORIG);
                    fM(g.VL_SERV);
                    fI(g.QTD_BILH);
                    fM(g.VL_BC_ICMS);
                    fM(g.VL_ICMS);
                    lineD();
                }
                CountD370 += c.RegistroD370.Count();
            }
            CountD365 += z.RegistroD365.Count();
            for (const TRegistroD390& c : z.RegistroD390) {
                Line("D390");
                fCstIcms(c.CST_ICMS, false);
                fT(c.CFOP);
                for (Money v : {c.ALIQ_ICMS, c.VL_OPR, c.VL_BC_ICMS, c.VL_ICMS, c.VL_BC_ISSQN, c.ALIQ_ISSQN,
                                c.VL_ISSQN})
                    fM(v);
                fT(c.COD_OBS);
                lineD();
            }
            CountD390 += z.RegistroD390.Count();
        }
        CountD355 += r.RegistroD355.Count();
    }
    CountD350 += m_d001->RegistroD350.Count();
}

// Daily movement summaries with two child lists. D410 comes with its own D411 cancellations, and
// the D420 split by municipality follows once all D410 lines of the record are out.
void TBloco_D::writeD400()
{
    for (const TRegistroD400& r : m_d001->RegistroD400) {
        Line("D400");
        fT(r.COD_PART);
        fT(r.COD_MOD);
        fT(SituacaoDoctoToStr(r.COD_SIT));
        fT(r.SER);
        fT(r.SUB);
        fT(r.NUM_DOC);
        fD(r.DT_DOC);
        for (Money v : {r.VL_DOC, r.VL_DESC, r.VL_SERV, r.VL_BC_ICMS, r.VL_ICMS, r.VL_PIS, r.VL_COFINS})
            fM(v);
        fT(r.COD_CTA);
        lineD();
        for (const TRegistroD410& c : r.RegistroD410) {
            Line("D410");
            fT(c.COD_MOD);
            fT(c.SER);
            fT(c.SUB);
            fT(c.NUM_DOC_INI);
            fT(c.NUM_DOC_FIN);
            fD(c.DT_DOC);
            fCstIcms(c.CST_ICMS, false);
            fT(c.CFOP);
            for (Money v : {c.ALIQ_ICMS, c.VL_OPR, c.VL_DESC, c.VL_SERV, c.VL_BC_ICMS, c.VL_ICMS})
                fM(v);
            lineD();
            // These numbers cancel documents inside the range of the D410 just written, so they
            // have to stay next to it.
            for (const TRegistroD411& g : c.RegistroD411) {
                Line("D411");
                fT(g.NUM_DOC_CANC);
                lineD();
            }
            CountD411 += c.RegistroD411.Count();
        }
        CountD410 += r.RegistroD410.Count();
        for (const TRegistroD420& c : r.RegistroD420) {
            Line("D420");
            fT(c.COD_MUN_ORIG);
            fM(c.VL_SERV);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            lineD();
        }
        CountD420 += r.RegistroD420.Count();
    }
    CountD400 += m_d001->RegistroD400.Count();
}

// Communication service documents. Items (D510), terminals (D530) and totals (D590) are separate
// lists written one after the other, so an item is not followed by its own total.
void TBloco_D::writeD500()
{
    for (const TRegistroD500& r : m_d001->RegistroD500) {
        const bool anulado = SituacaoDoctoAnulado(r.COD_SIT);
        Line("D500");
        fI(r.IND_OPER);
        fI(r.IND_EMIT);
        fT(r.COD_PART);
        fT(r.COD_MOD);
        fT(SituacaoDoctoToStr(r.COD_SIT));
        fT(r.SER);
        fT(r.SUB);
        fT(r.NUM_DOC);
        fD(r.DT_DOC);
        fD(r.DT_A_P);
        // The void flag goes along with these eight amounts, as in D100.
        for (Money v : {r.VL_DOC, r.VL_DESC, r.VL_SERV, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS, r.VL_ICMS})
            fM(v, anulado);
        fT(r.COD_INF);
        // The two contributions go through fMz and not fM, and take no void flag, so they must not
        // be merged into the loop above.
        fMz(r.VL_PIS);
        fMz(r.VL_COFINS);
        fT(r.COD_CTA);
        // Only 1 to 6 are valid subscriber types; 0 and anything above 6 fall back to "0".
        const char* assinante = r.TP_ASSINANTE >= 1 && r.TP_ASSINANTE <= 6 ? digitOr(r.TP_ASSINANTE, 6, "0") : "0";
        // For a void document the fallback "0" is left out and the field stays empty, while a real
        // type is kept. Example: type 3 prints "3" either way, type 0 prints "0" on a regular
        // document and nothing on a void one.
        fCode(anulado && assinante[0] == '0' ? "" : assinante);
        lineD();
        HookLine(OnBeforeWriteRegistroD510);
        for (const TRegistroD510& c : r.RegistroD510) {
            Line("D510");
            fT(c.NUM_ITEM);
            fT(c.COD_ITEM);
            fT(c.COD_CLASS);
            fF(c.QTD, 3);
            fT(c.UNID);
            fM(c.VL_ITEM);
            fM(c.VL_DESC);
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            for (Money v : {c.VL_BC_ICMS, c.ALIQ_ICMS, c.VL_ICMS, c.VL_BC_ICMS_UF, c.VL_ICMS_UF})
                fM(v);
            // Members 1 to 5 give their digit, 6 gives "9", and 0 or anything above 6 gives "0".
            // Here the fallback is "0", unlike the "9" used for IND_SERV below.
            fCode(c.IND_REC >= 1 && c.IND_REC <= 5 ? digitOr(c.IND_REC, 5, "0") : c.IND_REC == 6 ? "9" : "0");
            fT(c.COD_PART);
            fM(c.VL_PIS);
            fM(c.VL_COFINS);
            fT(c.COD_CTA);
            lineD(&OnWriteRegistroD510);
        }
        HookLine(OnAfterWriteRegistroD510);
        CountD510 += r.RegistroD510.Count();
        for (const TRegistroD530& c : r.RegistroD530) {
            Line("D530");
            // Members 0 to 4 give their digit and later ones "9".
            fCode(digitOr(c.IND_SERV, 4, "9"));
            fD(c.DT_INI_SERV);
            fD(c.DT_FIN_SERV);
            fT(c.PER_FISCAL);
            fT(c.COD_AREA);
            fT(c.TERMINAL);
            lineD();
        }
        CountD530 += r.RegistroD530.Count();
        for (const TRegistroD590& c : r.RegistroD590) {
            Line("D590");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            for (Money v : {c.VL_OPR, c.VL_BC_ICMS, c.VL_ICMS, c.VL_BC_ICMS_UF, c.VL_ICMS_UF, c.VL_RED_BC})
                fM(v);
            fT(c.COD_OBS);
            lineD();
        }
        CountD590 += r.RegistroD590.Count();
    }
    CountD500 += m_d001->RegistroD500.Count();
}

// Consolidated communication documents, the one group here that depends on block 0: the profile
// decides whether it is allowed and the layout version which date fields it has.
void TBloco_D::writeD600()
{
    // Without a connected Bloco_0 both flags are false, so the profile is not checked and the line
    // gets the older layout with two dates.
    const bool perfilA = Bloco_0 && Bloco_0->Registro0000()->IND_PERFIL == pfPerfilA;
    const bool v013 = Bloco_0 && Bloco_0->Registro0000()->COD_VER >= vlVersao013;
    const TRegistroD600List& list = m_d001->RegistroD600;
    // The test comes before the first D600 line, but the opening record and the groups D100 to
    // D500 have already been written by then. A caller that catches the exception is left with a
    // partly written block.
    if (perfilA && !list.IsEmpty())
        throw EFscSPEDFiscalException(
            QStringLiteral("O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
    for (const TRegistroD600& r : list) {
        Line("D600");
        fT(r.COD_MOD);
        fT(r.COD_MUN);
        fT(r.SER);
        fT(r.SUB);
        fT(r.COD_CONS);
        fI(r.QTD_CONS);
        // From layout 013 on a single date replaces the start and end dates, so the line is one
        // field shorter and the amounts move one column to the left. The caller has to fill the
        // date fields that match the version.
        if (v013) {
            fD(r.DT_DOC);
        } else {
            fD(r.DT_DOC_INI);
            fD(r.DT_DOC_FIN);
        }
        for (Money v : {r.VL_DOC, r.VL_DESC, r.VL_SERV, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS, r.VL_ICMS,
                        r.VL_PIS, r.VL_COFINS})
            fM(v);
        lineD();
        if (perfilA && !r.RegistroD610.IsEmpty())
            throw EFscSPEDFiscalException(
                QStringLiteral("O RegistroD610, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
        for (const TRegistroD610& c : r.RegistroD610) {
            Line("D610");
            fT(c.COD_CLASS);
            fT(c.COD_ITEM);
            fF(c.QTD, 3);
            fT(c.UNID);
            fM(c.VL_ITEM);
            fM(c.VL_DESC);
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            for (Money v : {c.ALIQ_ICMS, c.VL_BC_ICMS, c.VL_ICMS, c.VL_BC_ICMS_UF, c.VL_ICMS_UF, c.VL_RED_BC, c.VL_PIS,
                            c.VL_COFINS})
                fM(v);
            fT(c.COD_CTA);
            lineD();
        }
        CountD610 += r.RegistroD610.Count();
        if (perfilA && !r.RegistroD690.IsEmpty())
            throw EFscSPEDFiscalException(
                QStringLiteral("O RegistroD690, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
        for (const TRegistroD690& c : r.RegistroD690) {
            Line("D690");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            for (Money v : {c.ALIQ_ICMS, c.VL_OPR, c.VL_BC_ICMS, c.VL_ICMS, c.VL_BC_ICMS_UF, c.VL_ICMS_UF, c.VL_RED_BC})
                fM(v);
            fT(c.COD_OBS);
            lineD();
        }
        CountD690 += r.RegistroD690.Count();
    }
    CountD600 += list.Count();
}

// Documents of a numbered range with their totals by rate. The D697 split by state is written
// straight after the D696 it belongs to, as its line carries the UF and amounts but no CST_ICMS or
// CFOP.
void TBloco_D::writeD695()
{
    for (const TRegistroD695& r : m_d001->RegistroD695) {
        Line("D695");
        fT(r.COD_MOD);
        fT(r.SER);
        fI(r.NRO_ORD_INI, 9);
        fI(r.NRO_ORD_FIN, 9);
        fD(r.DT_DOC_INI);
        fD(r.DT_DOC_FIN);
        fT(r.NOM_MEST);
        fT(r.CHV_COD_DIG);
        lineD();
        for (const TRegistroD696& c : r.RegistroD696) {
            Line("D696");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            for (Money v : {c.VL_OPR, c.VL_BC_ICMS, c.VL_ICMS, c.VL_BC_ICMS_UF, c.VL_ICMS_UF, c.VL_RED_BC})
                fM(v);
            fT(c.COD_OBS);
            lineD();
            for (const TRegistroD697& g : c.RegistroD697) {
                Line("D697");
                fT(g.UF, 2);
                fM(g.VL_BC_ICMS);
                fM(g.VL_ICMS);
                lineD();
            }
            // Added per total, inside the loop, because RegistroD697 belongs to one D696;
            // CountD696 and CountD695 follow one level further out each.
            CountD697 += c.RegistroD697.Count();
        }
        CountD696 += r.RegistroD696.Count();
    }
    CountD695 += m_d001->RegistroD695.Count();
}

} // namespace sped

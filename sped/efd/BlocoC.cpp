/*
 * Turns the record tree held under C001 into the text lines of block C, each parent line followed
 * by its children. WriteRegistroC001 writes the opening line and, if the block has data, runs the
 * group writers; WriteRegistroC990 then closes the block with the line total and must come last.
 * The writers build a line field by field and end it through lineC, which also counts it. Layout
 * version, profile and state come from Bloco_0 and the period from DT_INI; together they select
 * codes, extra columns and checks. Group lists are emptied once written while the totals run on
 * until ResetRecords.
 */
#include "sped/efd/BlocoC.h"

#include "sped/efd/FscSPEDFiscal.h"
#include "sped/efd/Validation.h"

namespace sped {

namespace {

// The returned reference points to a function-local static that lives until the program ends, so
// callers may hold on to it, as writeC100 does for its whole loop. The first call parses all four
// masks; later calls only compare the text.
const NumberMask& maskOf(const char16_t* text)
{
    // The few fixed masks of this block, parsed once.
    static const NumberMask q5 = NumberMask::parse(u"#0.00000");
    static const NumberMask q3 = NumberMask::parse(u"#0.000");
    static const NumberMask q4 = NumberMask::parse(u"#0.0000");
    static const NumberMask m2 = NumberMask::parse(u"#0.00");
    // The view makes the tests below compare characters, not pointer values. A text that matches
    // none of the three tests gets the two-decimal mask, so a further mask needs both its own
    // static and its own branch.
    const QStringView t(text);
    if (t == u"#0.00000")
        return q5;
    if (t == u"#0.000")
        return q3;
    if (t == u"#0.0000")
        return q4;
    return m2;
}

// The row is the numeric value of the enum and the column is the period, so reordering
// TIndicadorFrete would change the codes written. For example, value 3 gives "1" for a period
// starting in 2011, "0" for one starting on 2017-05-01 and "3" for one starting on 2018-01-01.
const char* indFrt(TIndicadorFrete v, const QDate& dtIni)
{
    // Codes by period: before 2012, 2012 to 2017, from 2018.
    static const char* const table[7][3] = {
        {"1", "0", "0"}, {"2", "1", "1"}, {"0", "2", "2"}, {"1", "0", "3"},
        {"2", "1", "4"}, {"9", "9", "9"}, {"", "", ""},
    };
    // The table has seven rows, so 6 is the last index it can take. Larger values leave here with
    // an empty code before the lookup; row 6 itself is blank in all three periods.
    if (int(v) > 6)
        return "";
    const int col = dtIni < QDate(2012, 1, 1) ? 0 : dtIni < QDate(2018, 1, 1) ? 1 : 2;
    return table[v][col];
}

// The period start decides the code, not the date of the document. The two branches differ just
// for tpOutros and tpSemPagamento: a period starting 2012-06-30 gives "9", one starting 2012-07-01
// gives "2".
const char* indPgto(TIndicadorPagamento v, const QDate& dtIni)
{
    if (dtIni < QDate(2012, 7, 1)) {
        switch (v) {
        case tpVista: return "0";
        case tpPrazo: return "1";
        case tpOutros:
        case tpSemPagamento: return "9";
        default: return "";
        }
    }
    // Values without a case give an empty code. That includes tpNenhum, which writeC100 assigns to
    // annulled documents so that their payment field stays blank.
    switch (v) {
    case tpVista: return "0";
    case tpPrazo: return "1";
    case tpOutros:
    case tpSemPagamento: return "2";
    default: return "";
    }
}

// The enum value is used as the array index, so the order of TOrigemProcesso is part of the
// output. Values 0 to 2 map to the same digit and from 3 upwards the code is "9".
const char* indProc(TOrigemProcesso v)
{
    static const char* const codes[] = {"0", "1", "2"};
    return int(v) < 3 ? codes[v] : "9";
}

// Works like indProc with six direct codes: 5 gives "5", while 6 and above give "9".
const char* indCarga(TTipoTransporte v)
{
    static const char* const codes[] = {"0", "1", "2", "3", "4", "5"};
    return int(v) < 6 ? codes[v] : "9";
}

// The last entry breaks the sequence: value 3 gives "03" but value 4 gives "99". Beyond the array
// the result is empty, unlike indProc and indCarga, which fall back to a code.
const char* indTit(TTipoTitulo v)
{
    static const char* const codes[] = {"00", "01", "02", "03", "99"};
    return int(v) < 5 ? codes[v] : "";
}

// Values 0 to 3 are written as their own digit and higher ones become "9", so extending the enum
// needs a new entry here as well, or the new value is written as "9".
const char* indVeicOper(TIndicadorVeiculo v)
{
    static const char* const codes[] = {"0", "1", "2", "3"};
    return int(v) < 4 ? codes[v] : "9";
}

// Shared by the C100, C460, C500 and C800 lines, so a change to the array reaches all four. The
// position gives a two-digit code, for example 2 gives "02"; values from 9 upwards give an empty
// field.
const char* situacao(TSituacaoDocto s)
{
    static const char* const codes[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08"};
    return int(s) < 9 ? codes[s] : "";
}

// These names fill the %s places in the profile messages, both in checkPerfil and in the direct
// checks of writeC100.
const QString kPerfilA = QStringLiteral("PerfilA");
const QString kPerfilB = QStringLiteral("PerfilB");

} // namespace

TBloco_C::TBloco_C(TFscSPEDFiscal* owner) : m_owner(owner)
{
    // The record tree exists from construction on, so a caller can fill the C001 lists before the
    // first write.
    createAll();
}

TBloco_C::~TBloco_C() = default;

// Used by the constructor and by ResetRecords. The writers add to the counters with +=, so a
// counter added to the class must also be zeroed here, or its total would carry over from one file
// into the next.
void TBloco_C::createAll()
{
    // The two objects are replaced together because WriteRegistroC001 uses the line count in C990
    // to tell whether the C001 line is still due. A new tree with an old C990 would be written
    // without its opening line.
    m_c001 = std::make_unique<TRegistroC001>();
    m_c990 = std::make_unique<TRegistroC990>();
    CountC100 = CountC101 = CountC105 = CountC110 = CountC111 = CountC112 = CountC113 = CountC114 = 0;
    CountC115 = CountC116 = CountC120 = CountC130 = CountC140 = CountC141 = CountC160 = CountC165 = 0;
    CountC170 = CountC171 = CountC172 = CountC173 = CountC174 = CountC175 = CountC176 = CountC177 = 0;
    CountC178 = CountC179 = CountC190 = CountC191 = CountC195 = CountC197 = CountC300 = CountC310 = 0;
    CountC320 = CountC321 = CountC350 = CountC370 = CountC390 = CountC400 = CountC405 = CountC410 = 0;
    CountC420 = CountC425 = CountC460 = CountC465 = CountC470 = CountC490 = CountC495 = CountC500 = 0;
    CountC510 = CountC590 = CountC600 = CountC601 = CountC610 = CountC690 = CountC700 = CountC790 = 0;
    CountC791 = CountC800 = CountC850 = CountC860 = CountC890 = 0;
}

// Destroys the whole record tree and starts an empty one with zeroed counters. Pointers or
// references to records obtained before this call are invalid afterwards, and records not yet
// written are lost.
void TBloco_C::ResetRecords()
{
    m_c001.reset();
    m_c990.reset();
    ClearBuffer();
    createAll();
}

// These three accessors read the header record on each call, so a change made to it between two
// writes takes effect at once. Without a Bloco_0 they fall back to the first layout version,
// profile A and an empty state; the checks tied to profile A then still run.
TVersaoLeiaute TBloco_C::codVer() const { return Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001; }
TPerfil TBloco_C::perfil() const { return Bloco_0 ? Bloco_0->Registro0000()->IND_PERFIL : pfPerfilA; }
QString TBloco_C::uf() const { return Bloco_0 ? Bloco_0->Registro0000()->UF : QString(); }

// Returns null when the block has no owner. The writers therefore test the result before taking a
// handler from it.
const TEventsBloco_C* TBloco_C::events() const
{
    return m_owner ? m_owner->EventsBloco_C() : nullptr;
}

// Ends the line under construction. The handler is optional in two ways: the pointer may be null,
// as for record types without an event, or it may point to a handler that was never assigned. Both
// cases take the plain Commit.
void TBloco_C::lineC(const TWriteRegistroEvent* onWrite)
{
    if (onWrite && *onWrite)
        Commit(*onWrite);
    else
        Commit();
    // Counts after the commit, so a write handler that reads QTD_LIN_C during Commit sees the
    // number of lines before its own. Writing a record without going through here would make the
    // total in C990 too low.
    ++m_c990->QTD_LIN_C;
}

// Reports records that the active profile should not carry. The caller passes the result of its
// own profile test in applies, and an empty list raises nothing, so the message appears once per
// non-empty list and not once per record.
void TBloco_C::checkPerfil(bool applies, int count, const char* text)
{
    // The first argument of CheckFormatted is the condition that has to hold, so a literal false
    // raises the message each time. Nothing here removes the records: when the call returns, the
    // caller goes on to write them.
    if (applies && count > 0)
        CheckFormatted(false, QString::fromUtf8(text), {perfil() == pfPerfilA ? kPerfilA : kPerfilB});
}

// May be called several times for one file. Each round writes what the lists hold at that moment
// and the writers then empty them, so a large file can be fed in portions without repeating
// documents.
void TBloco_C::WriteRegistroC001()
{
    if (!m_c001)
        return;
    // A line count of zero marks the first round. Say the first call writes C001 and four further
    // lines: the count is then 5, and a second call skips the opening line and just appends the
    // new documents.
    if (m_c990->QTD_LIN_C == 0) {
        Line("C001");
        fI(m_c001->IND_MOV);
        Commit();
        ++m_c990->QTD_LIN_C;
    }
    // With any other indicator the block consists of its opening and closing lines. Records
    // already in the lists are then neither written nor cleared.
    if (m_c001->IND_MOV != imComDados)
        return;
    // The calls follow ascending record numbers, which fixes the order of the groups in the file.
    // With several rounds this order holds within each round.
    writeC100();
    writeC300();
    writeC350();
    writeC400();
    writeC495();
    writeC500();
    writeC600();
    writeC700();
    writeC800();
    writeC860();
}

// Must run after the last WriteRegistroC001 call, because the total is fixed in the text at this
// point and lines added later would not be in it.
void TBloco_C::WriteRegistroC990()
{
    if (!m_c990)
        return;
    // The increment comes first because the closing line counts itself. With C001, one C100 and
    // one C190 written, the count is 3, becomes 4 here, and 4 is what the line shows.
    ++m_c990->QTD_LIN_C;
    Line("C990");
    fI(m_c990->QTD_LIN_C);
    Commit();
}

// ---------------------------------------------------------------------------
// C100 and its children

void TBloco_C::writeC100()
{
    // Stands in for a handler when events() is null, so that HookLine gets an unassigned event of
    // the right type instead of a dereferenced null pointer.
    static const TWriteRegistroEvent none;
    const TEventsBloco_C* ev = events();
    // Stays null unless there is an owner with a check handler assigned, which lets the loop test
    // one pointer per document.
    const TCheckRegistroEvent* check =
        m_owner && m_owner->ChecksBloco_C()->OnCheckRegistroC100 ? &m_owner->ChecksBloco_C()->OnCheckRegistroC100 : nullptr;
    const TVersaoLeiaute ver = codVer();
    // Version and date limits are worked out once, before the loop, so all documents of a round
    // share the same layout even if a handler changes the header record meanwhile.
    const bool v011 = ver >= vlVersao011;
    const bool v013 = ver >= vlVersao013;
    const bool pe = uf() == QLatin1String("PE");
    const bool from2012 = DT_INI >= QDate(2012, 1, 1);
    // PIS and COFINS percentage rates carry four decimals for periods starting in 2012 or later
    // and two before that. A rate of 1.65 would thus be formatted with the mask for 1.6500 in a
    // 2012 file.
    const NumberMask& aliqMask = maskOf(from2012 ? u"#0.0000" : u"#0.00");
    const NumberMask& qtdMask = maskOf(u"#0.00000");
    const NumberMask& quantMask = maskOf(u"#0.000");
    const NumberMask& aliqQuantMask = maskOf(u"#0.0000");
    const bool from2017 = DT_INI >= QDate(2017, 1, 1);

    m_abortar = false;
    int written = 0;
    // The reference is not const because the check handler receives the record for possible
    // changes and the annulled case below clears some of its fields.
    for (TRegistroC100& r : m_c001->RegistroC100) {
        // The handler runs before anything of the document is written. If it leaves m_abortar
        // true, the document is skipped together with all its children, and neither its line nor
        // theirs enter the counts.
        if (check) {
            (*check)(&r, m_abortar);
            if (m_abortar)
                continue;
        }
        // A model 55 document needs its access key unless its situation is sdDoctoNumInutilizada.
        // Because of trimmed(), a key made up of blanks counts as missing. This reports the
        // document but does not leave it out.
        if (r.COD_MOD == QLatin1String("55") && r.COD_SIT != sdDoctoNumInutilizada && r.CHV_NFE.trimmed().isEmpty())
            CheckFormatted(false,
                           QStringLiteral("(C-C100) Nota: %s\r\n         Série: %s\r\n         Emitida no dia: %s\r\n"
                                          "         Modelo: %s\r\n         ChaveNF: %s\r\n"),
                           {r.NUM_DOC, r.SER, r.DT_DOC.toString(QStringLiteral("dd/MM/yyyy")), r.COD_MOD, r.CHV_NFE});
        // Kept in a local because the flag is needed again for the value fields of the line, not
        // just for clearing the fields below.
        const bool anulado = SituacaoDoctoAnulado(r.COD_SIT);
        // These fields are cleared in the record itself and must be cleared before the line is
        // built, since the calls below read them from r. The missing-key check above comes
        // earlier, so its message still shows the original date.
        if (anulado) {
            r.DT_DOC = QDate();
            r.DT_E_S = QDate();
            r.IND_FRT = tfNenhum;
            r.IND_PGTO = tpNenhum;
        }
        const bool nfce = r.COD_MOD == QLatin1String("65");
        Line("C100");
        fI(r.IND_OPER);
        fI(r.IND_EMIT);
        fT(r.COD_PART);
        fT(r.COD_MOD);
        fCode(situacao(r.COD_SIT));
        fT(r.SER);
        fT(r.NUM_DOC);
        fT(r.CHV_NFE);
        fD(r.DT_DOC);
        fD(r.DT_E_S);
        fM(r.VL_DOC, anulado);
        // Payment and freight codes follow the start of the period in DT_INI, not DT_DOC. A
        // document dated 2011 that is reported in a 2018 period gets the 2018 freight code.
        fCode(indPgto(r.IND_PGTO, DT_INI));
        fM(r.VL_DESC, anulado);
        fM(r.VL_ABAT_NT, anulado);
        fM(r.VL_MERC, anulado);
        fCode(indFrt(r.IND_FRT, DT_INI));
        fM(r.VL_FRT, anulado);
        fM(r.VL_SEG, anulado);
        fM(r.VL_OUT_DA, anulado);
        fM(r.VL_BC_ICMS, anulado);
        fM(r.VL_ICMS, anulado);
        // Model 65 sets the flag for the ICMS-ST and IPI amounts even when the document is valid;
        // for the other amounts the flag depends on annulment alone. The PIS and COFINS fields
        // further down do not take it.
        fM(r.VL_BC_ICMS_ST, anulado || nfce);
        fM(r.VL_ICMS_ST, anulado || nfce);
        fM(r.VL_IPI, anulado || nfce);
        fMz(r.VL_PIS);
        fMz(r.VL_COFINS);
        fMz(r.VL_PIS_ST);
        fMz(r.VL_COFINS_ST);
        lineC();

        for (const TRegistroC101& c : r.RegistroC101) {
            Line("C101");
            fM(c.VL_FCP_UF_DEST);
            fM(c.VL_ICMS_UF_DEST);
            fM(c.VL_ICMS_UF_REM);
            lineC();
        }
        // Totals are added per parent once its children are out, so they grow across documents and
        // across rounds and match the number of lines written for the type.
        CountC101 += r.RegistroC101.Count();

        for (const TRegistroC105& c : r.RegistroC105) {
            // A wrong state is reported and the line still follows, so the text shows what was
            // entered.
            CheckFormatted(ValidUF(c.UF), QStringLiteral("(C-C105) UF DESTINO: A UF \"%s\" informada é inválida!"), {c.UF});
            Line("C105");
            fCode(c.OPER == opCombustiveis ? "0" : "1");
            fT(c.UF);
            lineC();
        }
        CountC105 += r.RegistroC105.Count();

        // The children C111 to C116 belong to the C110 line just before them. The file has no
        // other link between parent and child, so moving one of these loops out of this one would
        // attach its lines to the wrong C110.
        for (const TRegistroC110& c : r.RegistroC110) {
            Line("C110");
            fT(c.COD_INF);
            fT(c.TXT_COMPL);
            lineC();
            // The before and after hooks for C111 sit inside the C110 loop, so they run once for
            // each C110 and also when that record has no C111 at all.
            HookLine(ev ? ev->OnBeforeWriteRegistroC111 : none);
            for (const TRegistroC111& g : c.RegistroC111) {
                Line("C111");
                fT(g.NUM_PROC);
                fCode(indProc(g.IND_PROC));
                // Passes the address of the handler, or null without events; lineC decides from
                // there whether a handler takes part in the commit.
                lineC(ev ? &ev->OnWriteRegistroC111 : nullptr);
            }
            HookLine(ev ? ev->OnAfterWriteRegistroC111 : none);
            CountC111 += c.RegistroC111.Count();
            for (const TRegistroC112& g : c.RegistroC112) {
                Line("C112");
                fI(g.COD_DA);
                fT(g.UF);
                fT(g.NUM_DA);
                fT(g.COD_AUT);
                fM(g.VL_DA);
                fD(g.DT_VCTO);
                fD(g.DT_PGTO);
                lineC();
            }
            CountC112 += c.RegistroC112.Count();
            for (const TRegistroC113& g : c.RegistroC113) {
                Line("C113");
                fI(g.IND_OPER);
                fI(g.IND_EMIT);
                fT(g.COD_PART);
                fT(g.COD_MOD);
                fT(g.SER);
                fT(g.SUB);
                fT(g.NUM_DOC);
                fD(g.DT_DOC);
                // The key column exists from layout 011 on. It is the last field, so leaving it
                // out for older layouts does not shift the others.
                if (v011)
                    fT(g.CHV_DOCe);
                lineC();
            }
            CountC113 += c.RegistroC113.Count();
            for (const TRegistroC114& g : c.RegistroC114) {
                Line("C114");
                fT(g.COD_MOD);
                fT(g.ECF_FAB);
                fT(g.ECF_CX);
                fT(g.NUM_DOC);
                fD(g.DT_DOC);
                lineC();
            }
            CountC114 += c.RegistroC114.Count();
            for (const TRegistroC115& g : c.RegistroC115) {
                Line("C115");
                fCode(indCarga(g.IND_CARGA));
                fT(g.CNPJ_COL);
                fT(g.IE_COL);
                fT(g.CPF_COL);
                fT(g.COD_MUN_COL);
                fT(g.CNPJ_ENTG);
                fT(g.IE_ENTG);
                fT(g.CPF_ENTG);
                fT(g.COD_MUN_ENTG);
                lineC();
            }
            CountC115 += c.RegistroC115.Count();
            for (const TRegistroC116& g : c.RegistroC116) {
                Line("C116");
                fT(g.COD_MOD);
                fT(g.NR_SAT);
                fT(g.CHV_CFE);
                fT(g.NUM_CFE);
                fD(g.DT_DOC);
                lineC();
            }
            CountC116 += c.RegistroC116.Count();
        }
        CountC110 += r.RegistroC110.Count();

        // Imports are tied to incoming goods, so C120 on an outgoing document is reported. The
        // message comes once per document however many C120 it has, and the lines are written all
        // the same.
        if (r.IND_OPER == tpSaidaPrestacao && !r.RegistroC120.IsEmpty())
            CheckFormatted(false,
                           QStringLiteral("O RegistroC120, não deve ser gerado em movimentações de saída, no %s e no %s, "
                                          "conforme ATO COTEPE 09/08"),
                           {kPerfilA, kPerfilB});
        HookLine(ev ? ev->OnBeforeWriteRegistroC120 : none);
        for (const TRegistroC120& c : r.RegistroC120) {
            Line("C120");
            fI(c.COD_DOC_IMP);
            fT(c.NUM_DOC__IMP);
            fM(c.PIS_IMP);
            fM(c.COFINS_IMP);
            fT(c.NUM_ACDRAW);
            lineC(ev ? &ev->OnWriteRegistroC120 : nullptr);
        }
        HookLine(ev ? ev->OnAfterWriteRegistroC120 : none);
        CountC120 += r.RegistroC120.Count();

        // The mirror of the C120 rule, shared by C130, C160 and C165, which are reported on
        // incoming documents. The text mixes two kinds of place marker: arg() fills %1 with the
        // record name first and leaves the two %s for CheckFormatted to fill with the profile
        // names.
        auto entryCheck = [&](int count, const char* reg) {
            if (r.IND_OPER == tpEntradaAquisicao && count > 0)
                CheckFormatted(false,
                               QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada, no %s e no %s, "
                                              "conforme ATO COTEPE 09/08")
                                   .arg(QLatin1String(reg)),
                               {kPerfilA, kPerfilB});
        };
        entryCheck(r.RegistroC130.Count(), "C130");
        for (const TRegistroC130& c : r.RegistroC130) {
            Line("C130");
            fM(c.VL_SERV_NT, 2, 0);
            fM(c.VL_BC_ISSQN, 2, 0);
            fM(c.VL_ISSQN, 2, 0);
            fM(c.VL_BC_IRRF, 2, 0);
            fM(c.VL_IRRF, 2, 0);
            fM(c.VL_BC_PREV, 2, 0);
            fM(c.VL_PREV, 2, 0);
            lineC();
        }
        CountC130 += r.RegistroC130.Count();

        // C140 has no direction check, so the invoice is accepted on incoming and outgoing
        // documents alike.
        for (const TRegistroC140& c : r.RegistroC140) {
            Line("C140");
            fI(c.IND_EMIT);
            fCode(indTit(c.IND_TIT));
            fT(c.DESC_TIT);
            fT(c.NUM_TIT);
            fI(c.QTD_PARC, 2);
            fM(c.VL_TIT);
            lineC();
            // The instalments have to follow their own C140 line directly, which is why the C141
            // loop is nested and does not run after all titles.
            for (const TRegistroC141& g : c.RegistroC141) {
                Line("C141");
                fT(g.NUM_PARC);
                fD(g.DT_VCTO);
                fM(g.VL_PARC);
                lineC();
            }
            CountC141 += c.RegistroC141.Count();
        }
        CountC140 += r.RegistroC140.Count();

        entryCheck(r.RegistroC160.Count(), "C160");
        for (const TRegistroC160& c : r.RegistroC160) {
            Line("C160");
            fT(c.COD_PART);
            fT(c.VEIC_ID);
            fI(c.QTD_VOL);
            fM(c.PESO_BRT);
            fM(c.PESO_LIQ);
            fT(c.UF_ID);
            lineC();
        }
        CountC160 += r.RegistroC160.Count();

        entryCheck(r.RegistroC165.Count(), "C165");
        for (const TRegistroC165& c : r.RegistroC165) {
            Line("C165");
            fT(c.COD_PART);
            fT(c.VEIC_ID);
            fT(c.COD_AUT);
            fT(c.NR_PASSE);
            fT(c.HORA);
            fT(c.TEMPER);
            fI(c.QTD_VOL);
            fM(c.PESO_BRT);
            fM(c.PESO_LIQ);
            fT(c.NOM_MOT);
            fT(c.CPF);
            fT(c.UF_ID);
            lineC();
        }
        CountC165 += r.RegistroC165.Count();

        // Runs once per written document, before the first item and even when there are no items.
        HookLine(ev ? ev->OnBeforeWriteRegistroC170 : none);
        for (const TRegistroC170& c : r.RegistroC170) {
            Line("C170");
            fT(c.NUM_ITEM);
            fT(c.COD_ITEM);
            fT(c.DESCR_COMPL);
            fMask(c.QTD, qtdMask);
            fT(c.UNID);
            fM(c.VL_ITEM);
            fM(c.VL_DESC);
            fI(c.IND_MOV);
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fT(c.COD_NAT);
            fM(c.VL_BC_ICMS);
            fM(c.ALIQ_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.ALIQ_ST);
            fM(c.VL_ICMS_ST);
            // Values other than monthly and ten-day leave the field empty, so an unset period is
            // not written as monthly.
            fCode(c.IND_APUR == iaMensal ? "0" : c.IND_APUR == iaDecendial ? "1" : "");
            fTz(c.CST_IPI, 2);
            fT(c.COD_ENQ);
            fM(c.VL_BC_IPI);
            fM(c.ALIQ_IPI);
            fM(c.VL_IPI);
            fTz(c.CST_PIS, 2);
            fMz(c.VL_BC_PIS);
            // The PIS and COFINS parts use the same masks: the percentage rate follows the
            // date-dependent mask, the quantity base has three decimals and the rate per unit
            // four. A change for one tax needs the same change in the COFINS fields below.
            fMask(c.ALIQ_PIS, aliqMask, true);
            fMask(c.QUANT_BC_PIS, quantMask, true);
            fMask(c.ALIQ_PIS_QUANT, aliqQuantMask, true);
            fMz(c.VL_PIS);
            fTz(c.CST_COFINS, 2);
            fMz(c.VL_BC_COFINS);
            fMask(c.ALIQ_COFINS, aliqMask, true);
            fMask(c.QUANT_BC_COFINS, quantMask, true);
            fMask(c.ALIQ_COFINS_QUANT, aliqQuantMask, true);
            fMz(c.VL_COFINS);
            fT(c.COD_CTA);
            // Added at the end of the item line with layout 013; earlier layouts end with COD_CTA,
            // so the field must not be written for them even when it holds a value.
            if (v013)
                fMz(c.VL_ABAT_NT);
            lineC(ev ? &ev->OnWriteRegistroC170 : nullptr);

            for (const TRegistroC171& g : c.RegistroC171) {
                Line("C171");
                fT(g.NUM_TANQUE, 3);
                fF(g.QTDE, 3);
                lineC();
            }
            CountC171 += c.RegistroC171.Count();
            for (const TRegistroC172& g : c.RegistroC172) {
                Line("C172");
                fM(g.VL_BC_ISSQN);
                fM(g.ALIQ_ISSQN);
                fM(g.VL_ISSQN);
                lineC();
            }
            CountC172 += c.RegistroC172.Count();
            for (const TRegistroC173& g : c.RegistroC173) {
                Line("C173");
                fT(g.LOTE_MED);
                fF(g.QTD_ITEM, 3);
                fD(g.DT_FAB);
                fD(g.DT_VAL);
                fI(g.IND_MED);
                fI(g.TP_PROD);
                fM(g.VL_TAB_MAX);
                lineC();
            }
            CountC173 += c.RegistroC173.Count();
            for (const TRegistroC174& g : c.RegistroC174) {
                Line("C174");
                fI(g.IND_ARM);
                fT(g.NUM_ARM);
                fT(g.DESCR_COMPL);
                lineC();
            }
            CountC174 += c.RegistroC174.Count();
            for (const TRegistroC175& g : c.RegistroC175) {
                Line("C175");
                fCode(indVeicOper(g.IND_VEIC_OPER));
                fT(g.CNPJ);
                fT(g.UF);
                fT(g.CHASSI_VEIC);
                lineC();
            }
            CountC175 += c.RegistroC175.Count();
            for (const TRegistroC176& g : c.RegistroC176) {
                Line("C176");
                fT(g.COD_MOD_ULT_E);
                fT(g.NUM_DOC_ULT_E);
                fT(g.SER_ULT_E);
                fD(g.DT_ULT_E);
                fT(g.COD_PART_ULT_E);
                fF(g.QUANT_ULT_E, 3);
                fF(g.VL_UNIT_ULT_E, 3);
                fF(g.VL_UNIT_BC_ST, 3);
                // These columns depend on the period start and not on the layout version. The
                // FCP-ST amount at the end needs both conditions, so a layout 013 header with a
                // period starting in 2016 still produces the short line.
                if (from2017) {
                    fT(g.CHAVE_NFE_ULT_E);
                    fT(g.NUM_ITEM_ULT_E);
                    fF(g.VL_UNIT_BC_ICMS_ULT_E, 2);
                    fF(g.ALIQ_ICMS_ULT_E, 2);
                    fF(g.VL_UNIT_LIMITE_BC_ICMS_ULT_E, 2);
                    fF(g.VL_UNIT_ICMS_ULT_E, 3);
                    fF(g.ALIQ_ST_ULT_E, 2);
                    fF(g.VL_UNIT_RES, 3);
                    fT(g.COD_RESP_RET);
                    fT(MotivoRessarcimentoToStr(g.COD_MOT_RES));
                    fT(g.CHAVE_NFE_RET);
                    fT(g.COD_PART_NFE_RET);
                    fT(g.SER_NFE_RET);
                    fT(g.NUM_NFE_RET);
                    fT(g.ITEM_NFE_RET);
                    fT(g.COD_DA);
                    fT(g.NUM_DA);
                    if (v013)
                        fF(g.VL_UNIT_RES_FCP_ST, 3);
                }
                lineC();
            }
            CountC176 += c.RegistroC176.Count();
            // C177 is written for the state PE alone. The count sits inside the same condition,
            // otherwise records dropped for other states would appear in the total without having
            // a line.
            if (pe) {
                for (const TRegistroC177& g : c.RegistroC177) {
                    Line("C177");
                    // Layout 013 changes the content of this record: the seal code and its
                    // quantity give way to a single information code. The branches therefore
                    // replace each other and do not extend the line.
                    if (v013) {
                        fT(g.COD_INF_ITEM);
                    } else {
                        fT(g.COD_SELO);
                        fM(g.QT_SELO, 0, 0);
                    }
                    lineC();
                }
                CountC177 += c.RegistroC177.Count();
            }
            for (const TRegistroC178& g : c.RegistroC178) {
                Line("C178");
                fT(g.CL_ENQ);
                fM(g.VL_UNID);
                fF(g.QUANT_PAD, 3);
                lineC();
            }
            CountC178 += c.RegistroC178.Count();
            for (const TRegistroC179& g : c.RegistroC179) {
                Line("C179");
                fM(g.BC_ST_ORIG_DEST);
                fM(g.ICMS_ST_REP);
                fM(g.ICMS_ST_COMPL);
                fM(g.BC_RET);
                fM(g.ICMS_RET);
                lineC();
            }
            CountC179 += c.RegistroC179.Count();
        }
        HookLine(ev ? ev->OnAfterWriteRegistroC170 : none);
        CountC170 += r.RegistroC170.Count();

        for (const TRegistroC190& c : r.RegistroC190) {
            Line("C190");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.VL_ICMS_ST);
            fM(c.VL_RED_BC);
            fM(c.VL_IPI);
            fT(c.COD_OBS);
            lineC();
            // C191 exists from layout 013 on. For older layouts its records are ignored, and the
            // count stays inside the condition to match.
            if (v013) {
                for (const TRegistroC191& g : c.RegistroC191) {
                    Line("C191");
                    fM(g.VL_FCP_OP);
                    fM(g.VL_FCP_ST);
                    fM(g.VL_FCP_RET);
                    lineC();
                }
                CountC191 += c.RegistroC191.Count();
            }
        }
        CountC190 += r.RegistroC190.Count();

        for (const TRegistroC195& c : r.RegistroC195) {
            Line("C195");
            fT(c.COD_OBS);
            fT(c.TXT_COMPL);
            lineC();
            // Adjustments belong to the C195 observation written just before, so they are nested
            // under it like the children of C110.
            for (const TRegistroC197& g : c.RegistroC197) {
                Line("C197");
                fT(g.COD_AJ);
                fT(g.DESCR_COMPL_AJ);
                fT(g.COD_ITEM);
                fM(g.VL_BC_ICMS);
                fM(g.ALIQ_ICMS, 6);
                fM(g.VL_ICMS);
                fM(g.VL_OUTROS);
                lineC();
            }
            CountC197 += c.RegistroC197.Count();
        }
        CountC195 += r.RegistroC195.Count();
        // Counted by hand because skipped documents are still in the list: with 10 documents of
        // which the handler rejects 2, CountC100 grows by 8, where the list count would give 10.
        ++written;
    }
    CountC100 += written;
    // Drops rejected documents as well, so they are not offered to the check handler again in a
    // later round. References to these records end here.
    m_c001->RegistroC100.Clear();
}

// ---------------------------------------------------------------------------
// Other document groups

void TBloco_C::writeC300()
{
    // Writes the daily summaries of this group. A reference is enough, as the list stays owned by
    // the C001 record and is emptied at the end of the method.
    TRegistroC300List& list = m_c001->RegistroC300;
    const bool a = perfil() == pfPerfilA;
    // The whole group is reported under profile A. The same test is repeated for each child list
    // below, so one summary with cancelled numbers, totals and items can raise several messages.
    checkPerfil(a, list.Count(), "O RegistroC300, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
    for (const TRegistroC300& r : list) {
        Line("C300");
        fT(r.COD_MOD, 2);
        fT(r.SER);
        fT(r.SUB);
        fT(r.NUM_DOC_INI);
        fT(r.NUM_DOC_FIN);
        fD(r.DT_DOC);
        fM(r.VL_DOC);
        fM(r.VL_PIS);
        fM(r.VL_COFINS);
        fT(r.COD_CTA);
        lineC();
        checkPerfil(a, r.RegistroC310.Count(), "O RegistroC310, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
        for (const TRegistroC310& c : r.RegistroC310) {
            Line("C310");
            fT(c.NUM_DOC_CANC);
            lineC();
        }
        CountC310 += r.RegistroC310.Count();
        checkPerfil(a, r.RegistroC320.Count(), "O RegistroC320, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
        for (const TRegistroC320& c : r.RegistroC320) {
            Line("C320");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_RED_BC);
            fT(c.COD_OBS);
            lineC();
            checkPerfil(a, c.RegistroC321.Count(), "O RegistroC321, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
            for (const TRegistroC321& g : c.RegistroC321) {
                Line("C321");
                fT(g.COD_ITEM);
                fF(g.QTD, 3);
                fT(g.UNID);
                fM(g.VL_ITEM);
                fM(g.VL_DESC);
                fM(g.VL_BC_ICMS);
                fM(g.VL_ICMS);
                fM(g.VL_PIS);
                fM(g.VL_COFINS);
                lineC();
            }
            CountC321 += c.RegistroC321.Count();
        }
        CountC320 += r.RegistroC320.Count();
    }
    // No record of this group can be rejected, so the list size equals the number of C300 lines.
    // It has to be read before Clear, or zero would be added.
    CountC300 += list.Count();
    list.Clear();
}

void TBloco_C::writeC350()
{
    // The counterpart of writeC300: here the detailed documents and their items are reported under
    // profile B, while writeC300 reports the summaries under profile A.
    TRegistroC350List& list = m_c001->RegistroC350;
    const bool b = perfil() == pfPerfilB;
    checkPerfil(b, list.Count(), "O RegistroC350, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
    for (const TRegistroC350& r : list) {
        Line("C350");
        fT(r.SER);
        fT(r.SUB_SER);
        fT(r.NUM_DOC);
        fD(r.DT_DOC);
        fT(r.CNPJ_CPF);
        fM(r.VL_MERC);
        fM(r.VL_DOC);
        fM(r.VL_DESC);
        fM(r.VL_PIS);
        fM(r.VL_COFINS);
        fT(r.COD_CTA);
        lineC();
        checkPerfil(b, r.RegistroC370.Count(), "O RegistroC370, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
        for (const TRegistroC370& c : r.RegistroC370) {
            Line("C370");
            fT(c.NUM_ITEM, 3);
            fT(c.COD_ITEM);
            fF(c.QTD, 3);
            fT(c.UNID);
            fM(c.VL_ITEM, 0, 3);
            fM(c.VL_DESC, 0, 3);
            lineC();
        }
        CountC370 += r.RegistroC370.Count();
        // Checked for each C350 because the child lists belong to a single document; the check on
        // the main list before the loop says nothing about them.
        checkPerfil(b, r.RegistroC390.Count(), "O RegistroC390, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
        for (const TRegistroC390& c : r.RegistroC390) {
            Line("C390");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_RED_BC);
            fT(c.COD_OBS);
            lineC();
        }
        CountC390 += r.RegistroC390.Count();
    }
    CountC350 += list.Count();
    list.Clear();
}

void TBloco_C::writeC400()
{
    static const TWriteRegistroEvent none;
    const TEventsBloco_C* ev = events();
    TRegistroC400List& list = m_c001->RegistroC400;
    const bool a = perfil() == pfPerfilA;
    const bool b = perfil() == pfPerfilB;
    // Periods starting on 2013-10-01 or later use 9 instead of 6 as the size argument for the
    // final counter in C405 and the document number in C460. Both places share this flag so that
    // they change together.
    const bool nine = DT_INI >= QDate(2013, 10, 1);
    for (const TRegistroC400& r : list) {
        Line("C400");
        fT(r.COD_MOD);
        fT(r.ECF_MOD);
        fT(r.ECF_FAB);
        fT(r.ECF_CX);
        lineC();
        // Each C405 day carries its own subtree, written depth first: C410, then C420 with its
        // C425 items, then C460 with C465 and C470, and last C490. The lines have to stay in this
        // nesting to belong to the right day and machine.
        for (const TRegistroC405& c : r.RegistroC405) {
            Line("C405");
            fD(c.DT_DOC);
            fI(c.CRO, 3);
            fI(c.CRZ, 6);
            fI(c.NUM_COO_FIN, nine ? 9 : 6);
            fM(c.GT_FIN);
            fM(c.VL_BRT);
            lineC();
            for (const TRegistroC410& g : c.RegistroC410) {
                Line("C410");
                fM(g.VL_PIS);
                fM(g.VL_COFINS);
                lineC();
            }
            CountC410 += c.RegistroC410.Count();
            for (const TRegistroC420& g : c.RegistroC420) {
                Line("C420");
                fT(g.COD_TOT_PAR);
                fM(g.VLR_ACUM_TOT);
                fIz(g.NR_TOT, 2);
                fT(g.DESCR_NR_TOT);
                lineC();
                // The profiles exclude each other's detail: profile A is warned about the summed
                // items in C425, and profile B further down about the single receipts in C460 and
                // their children.
                checkPerfil(a, g.RegistroC425.Count(), "O RegistroC425, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
                for (const TRegistroC425& h : g.RegistroC425) {
                    // The item must be known in record 0200 of Bloco_0, so the items have to be
                    // registered before this block is written. Without a Bloco_0 the lookup is
                    // skipped and the line is written unchecked.
                    if (Bloco_0)
                        CheckFormatted(Bloco_0->Registro0001()->Registro0200.Contains(h.COD_ITEM),
                                       QStringLiteral("(C-C425) ITENS: O código do item \"%s\" não existe no registro 0200!"),
                                       {h.COD_ITEM});
                    Line("C425");
                    fT(h.COD_ITEM);
                    fF(h.QTD, 3);
                    fT(h.UNID);
                    fM(h.VL_ITEM);
                    fM(h.VL_PIS);
                    fM(h.VL_COFINS);
                    lineC();
                }
                CountC425 += g.RegistroC425.Count();
            }
            CountC420 += c.RegistroC420.Count();
            checkPerfil(b, c.RegistroC460.Count(), "O RegistroC460, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
            for (const TRegistroC460& g : c.RegistroC460) {
                Line("C460");
                fT(g.COD_MOD);
                fCode(situacao(g.COD_SIT));
                fT(g.NUM_DOC, nine ? 9 : 6);
                fD(g.DT_DOC);
                fMz(g.VL_DOC);
                fMz(g.VL_PIS);
                fMz(g.VL_COFINS);
                fT(g.CPF_CNPJ);
                fT(g.NOM_ADQ);
                lineC(ev ? &ev->OnWriteRegistroC460 : nullptr);
                checkPerfil(b, g.RegistroC465.Count(), "O RegistroC465, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
                // The C465 and C470 hooks run once per C460 receipt. All C465 lines of a receipt
                // come before its first C470, so a handler can rely on that order.
                HookLine(ev ? ev->OnBeforeWriteRegistroC465 : none);
                for (const TRegistroC465& h : g.RegistroC465) {
                    Line("C465");
                    fT(h.CHV_CFE);
                    fT(h.NUM_CCF);
                    lineC(ev ? &ev->OnWriteRegistroC465 : nullptr);
                }
                HookLine(ev ? ev->OnAfterWriteRegistroC465 : none);
                CountC465 += g.RegistroC465.Count();
                checkPerfil(b, g.RegistroC470.Count(), "O RegistroC470, não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08");
                HookLine(ev ? ev->OnBeforeWriteRegistroC470 : none);
                for (const TRegistroC470& h : g.RegistroC470) {
                    Line("C470");
                    fT(h.COD_ITEM);
                    fF(h.QTD, 3);
                    fF(h.QTD_CANC, 3);
                    fT(h.UNID);
                    fM(h.VL_ITEM);
                    fCstIcms(h.CST_ICMS);
                    fT(h.CFOP, 4);
                    fM(h.ALIQ_ICMS, 6);
                    fM(h.VL_PIS);
                    fM(h.VL_COFINS);
                    lineC(ev ? &ev->OnWriteRegistroC470 : nullptr);
                }
                HookLine(ev ? ev->OnAfterWriteRegistroC470 : none);
                CountC470 += g.RegistroC470.Count();
            }
            CountC460 += c.RegistroC460.Count();
            for (const TRegistroC490& g : c.RegistroC490) {
                Line("C490");
                fCstIcms(g.CST_ICMS);
                fT(g.CFOP, 4);
                fM(g.ALIQ_ICMS, 6);
                fM(g.VL_OPR);
                fM(g.VL_BC_ICMS);
                fM(g.VL_ICMS);
                fT(g.COD_OBS);
                lineC();
            }
            CountC490 += c.RegistroC490.Count();
        }
        CountC405 += r.RegistroC405.Count();
    }
    CountC400 += list.Count();
    list.Clear();
}

void TBloco_C::writeC495()
{
    TRegistroC495List& list = m_c001->RegistroC495;
    // Raised at most once per call and just when there are records, for a period starting in 2014
    // or later in the state BA. It is a notice: the C495 lines are still written below.
    if (!list.IsEmpty() && DT_INI >= QDate(2014, 1, 1) && uf() == QLatin1String("BA"))
        NotifyError(QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro "
                                   "devem apresentar o registro C425."));
    for (const TRegistroC495& r : list) {
        Line("C495");
        fM(r.ALIQ_ICMS, 6);
        fT(r.COD_ITEM);
        fF(r.QTD, 3);
        fF(r.QTD_CANC, 3);
        fT(r.UNID);
        fM(r.VL_ITEM);
        fM(r.VL_DESC);
        fM(r.VL_CANC);
        fM(r.VL_ACMO);
        fM(r.VL_BC_ICMS);
        fM(r.VL_ICMS);
        fM(r.VL_ISEN);
        fM(r.VL_NT);
        fM(r.VL_ICMS_ST);
        lineC();
    }
    CountC495 += list.Count();
    list.Clear();
}

void TBloco_C::writeC500()
{
    static const TWriteRegistroEvent none;
    const TEventsBloco_C* ev = events();
    TRegistroC500List& list = m_c001->RegistroC500;
    const bool b = perfil() == pfPerfilB;
    // Both checks run before the line is started and report problems per document. Neither of them
    // leaves the document out.
    for (const TRegistroC500& r : list) {
        // The NF3e (model 66) enters the record with layout 014.
        const bool nf3e = codVer() >= vlVersao014;
        // Model 66 passes only with layout 014 or later. In an older layout the same document is
        // reported, and the list shown in the message leaves 66 out accordingly.
        const bool modelOk = r.COD_MOD == QLatin1String("06") || r.COD_MOD == QLatin1String("28")
                          || r.COD_MOD == QLatin1String("29") || (nf3e && r.COD_MOD == QLatin1String("66"));
        CheckFormatted(modelOk,
                       QStringLiteral("Registro C500 : O código do modelo \"%s\" não está na lista de valores válidos \"%s\" !"),
                       {r.COD_MOD, nf3e ? QStringLiteral("[06, 28, 29, 66]") : QStringLiteral("[06, 28, 29]")});
        // Which consumption classes are valid depends on the model, so both fields are passed
        // together. The list given here is message text and has to be kept in step with
        // ValidClasseConsumo by hand.
        CheckFormatted(ValidClasseConsumo(r.COD_MOD, r.COD_CONS),
                       QStringLiteral("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os "
                                      "valores válidos são \"%s\". Se o modelo for 29 (água canalizada), o valor deve "
                                      "constar da Tabela 4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !"),
                       {QStringLiteral("[01, 02, 03, 04, 05, 06, 07, 08]")});
        Line("C500");
        fI(r.IND_OPER);
        fI(r.IND_EMIT);
        fT(r.COD_PART);
        fT(r.COD_MOD, 2);
        fCode(situacao(r.COD_SIT));
        fT(r.SER);
        fT(r.SUB);
        fT(r.COD_CONS);
        fT(r.NUM_DOC, 9);
        fD(r.DT_DOC);
        fD(r.DT_E_S);
        fM(r.VL_DOC);
        fM(r.VL_DESC);
        fM(r.VL_FORN);
        fM(r.VL_SERV_NT);
        fM(r.VL_TERC);
        fM(r.VL_DA);
        fM(r.VL_BC_ICMS);
        fM(r.VL_ICMS);
        fM(r.VL_BC_ICMS_ST);
        fM(r.VL_ICMS_ST);
        fT(r.COD_INF);
        fMz(r.VL_PIS);
        fMz(r.VL_COFINS);
        // The enum value is the index and entry 0 is blank, so an unset connection type gives an
        // empty field, as does a value of 4 or more.
        static const char* const ligacao[] = {"", "1", "2", "3"};
        fCode(int(r.TP_LIGACAO) < 4 ? ligacao[r.TP_LIGACAO] : "");
        // Groups 1 to 14 are written through TwoDigits. Values such as 0 or 15 still need their
        // empty field, since skipping the call would move all later columns one place to the left.
        if (r.COD_GRUPO_TENSAO >= 1 && r.COD_GRUPO_TENSAO <= 14)
            fT(TwoDigits(r.COD_GRUPO_TENSAO));
        else
            fCode("");
        // The columns of layout 014 and those of layout 016 are added in this order at the end of
        // the line. A layout 015 file gets the first set but not the second, so new columns belong
        // after both.
        if (codVer() >= vlVersao014) {
            fT(r.CHV_DOCe);
            fT(r.FIN_DOCe);
            fT(r.CHV_DOCe_REF);
            fT(r.IND_DEST);
            fT(r.COD_MUN_DEST);
            fT(r.COD_CTA);
        }
        if (codVer() >= vlVersao016) {
            fT(r.COD_MOD_DOC_REF);
            fT(r.HASH_DOC_REF);
            fT(r.SER_DOC_REF);
            fT(r.NUM_DOC_REF);
            fT(r.MES_DOC_REF);
            fM(r.ENER_INJET);
            fM(r.OUTRAS_DED);
        }
        lineC();
        // Just the item lines are reported under profile B; the C500 document and its C590 totals
        // carry no profile check.
        checkPerfil(b, r.RegistroC510.Count(),
                    "O RegistroC510, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08");
        HookLine(ev ? ev->OnBeforeWriteRegistroC510 : none);
        for (const TRegistroC510& c : r.RegistroC510) {
            Line("C510");
            fT(c.NUM_ITEM, 3);
            fT(c.COD_ITEM);
            fT(c.COD_CLASS, 4);
            fF(c.QTD, 3);
            fT(c.UNID);
            fM(c.VL_ITEM);
            fM(c.VL_DESC);
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.VL_BC_ICMS);
            fM(c.ALIQ_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.ALIQ_ST);
            fM(c.VL_ICMS_ST);
            fI(c.IND_REC);
            fT(c.COD_PART);
            fM(c.VL_PIS);
            fM(c.VL_COFINS);
            fT(c.COD_CTA);
            lineC(ev ? &ev->OnWriteRegistroC510 : nullptr);
        }
        HookLine(ev ? ev->OnAfterWriteRegistroC510 : none);
        CountC510 += r.RegistroC510.Count();
        // The totals follow after all items of the document and after the closing C510 hook, so
        // text added by that hook comes before the first C590.
        for (const TRegistroC590& c : r.RegistroC590) {
            Line("C590");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.VL_ICMS_ST);
            fM(c.VL_RED_BC);
            fT(c.COD_OBS);
            lineC();
        }
        CountC590 += r.RegistroC590.Count();
    }
    CountC500 += list.Count();
    list.Clear();
}

void TBloco_C::writeC600()
{
    // Consolidated utility documents. They are reported under profile A, as are their child lists
    // C601, C610 and C690, each with its own message per parent.
    TRegistroC600List& list = m_c001->RegistroC600;
    const bool a = perfil() == pfPerfilA;
    checkPerfil(a, list.Count(),
                "O RegistroC600, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08");
    for (const TRegistroC600& r : list) {
        Line("C600");
        fT(r.COD_MOD, 2);
        fT(r.COD_MUN, 7);
        fT(r.SER, 4);
        fT(r.SUB, 3);
        fT(r.COD_CONS, 2);
        fInt(r.QTD_CONS);
        fInt(r.QTD_CANC);
        fD(r.DT_DOC);
        fM(r.VL_DOC);
        fM(r.VL_DESC);
        fInt(r.CONS);
        fM(r.VL_FORN);
        fM(r.VL_SERV_NT);
        fM(r.VL_TERC);
        fM(r.VL_DA);
        fM(r.VL_BC_ICMS);
        fM(r.VL_ICMS);
        fM(r.VL_BC_ICMS_ST);
        fM(r.VL_ICMS_ST);
        fM(r.VL_PIS);
        fM(r.VL_COFINS);
        lineC();
        checkPerfil(a, r.RegistroC601.Count(),
                    "O RegistroC601, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08");
        // The cancelled numbers come before the items and the totals, in ascending record order
        // under the same C600.
        for (const TRegistroC601& c : r.RegistroC601) {
            Line("C601");
            fT(c.NUM_DOC_CANC);
            lineC();
        }
        CountC601 += r.RegistroC601.Count();
        checkPerfil(a, r.RegistroC610.Count(),
                    "O RegistroC610, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08");
        for (const TRegistroC610& c : r.RegistroC610) {
            Line("C610");
            fT(c.COD_CLASS, 4);
            fT(c.COD_ITEM);
            fF(c.QTD, 3);
            fT(c.UNID);
            fM(c.VL_ITEM);
            fM(c.VL_DESC);
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 0, 3);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.VL_ICMS_ST);
            fM(c.VL_PIS);
            fM(c.VL_COFINS);
            fT(c.COD_CTA);
            lineC();
        }
        CountC610 += r.RegistroC610.Count();
        checkPerfil(a, r.RegistroC690.Count(),
                    "O RegistroC690, não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08");
        for (const TRegistroC690& c : r.RegistroC690) {
            Line("C690");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_RED_BC);
            fM(c.VL_BC_ICMS_ST);
            fM(c.VL_ICMS_ST);
            fT(c.COD_OBS);
            lineC();
        }
        CountC690 += r.RegistroC690.Count();
    }
    // Adds to the running total before the list is emptied, so further rounds continue the count.
    CountC600 += list.Count();
    list.Clear();
}

void TBloco_C::writeC700()
{
    // This group has neither profile checks nor events, so the records go out as they were
    // entered.
    TRegistroC700List& list = m_c001->RegistroC700;
    for (const TRegistroC700& r : list) {
        Line("C700");
        fT(r.COD_MOD, 2);
        fT(r.SER, 4);
        fI(r.NRO_ORD_INI, 9);
        fI(r.NRO_ORD_FIN, 9);
        fD(r.DT_DOC_INI);
        fD(r.DT_DOC_FIN);
        fT(r.NOM_MEST);
        fT(r.CHV_COD_DIG);
        lineC();
        for (const TRegistroC790& c : r.RegistroC790) {
            Line("C790");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fM(c.VL_BC_ICMS_ST);
            fM(c.VL_ICMS_ST);
            fM(c.VL_RED_BC);
            fT(c.COD_OBS);
            lineC();
            // The split by state belongs to the C790 total just written. A C790 without such
            // records simply has no lines here and adds zero to the count.
            for (const TRegistroC791& g : c.RegistroC791) {
                Line("C791");
                fT(g.UF);
                fM(g.VL_BC_ICMS_ST);
                fM(g.VL_ICMS_ST);
                lineC();
            }
            CountC791 += c.RegistroC791.Count();
        }
        CountC790 += r.RegistroC790.Count();
    }
    CountC700 += list.Count();
    list.Clear();
}

void TBloco_C::writeC800()
{
    TRegistroC800List& list = m_c001->RegistroC800;
    for (const TRegistroC800& r : list) {
        // The flag goes to the value fields alone. Unlike in writeC100 the record is const and is
        // not altered, so an annulled receipt keeps its date and customer number in the line.
        const bool anulado = SituacaoDoctoAnulado(r.COD_SIT);
        Line("C800");
        fT(r.COD_MOD, 2);
        fCode(situacao(r.COD_SIT));
        fT(r.NUM_CFE, 6);
        fD(r.DT_DOC);
        fM(r.VL_CFE, anulado);
        fM(r.VL_PIS, anulado);
        fM(r.VL_COFINS, anulado);
        fT(r.CNPJ_CPF);
        fT(r.NR_SAT, 9);
        fT(r.CHV_CFE);
        fM(r.VL_DESC, anulado);
        fM(r.VL_MERC, anulado);
        fM(r.VL_OUT_DA, anulado);
        fM(r.VL_ICMS, anulado);
        fM(r.VL_PIS_ST, anulado);
        fM(r.VL_COFINS_ST, anulado);
        lineC();
        // Not tied to the annulled state: totals present on an annulled receipt are written too,
        // so the caller decides whether they belong there.
        for (const TRegistroC850& c : r.RegistroC850) {
            Line("C850");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fT(c.COD_OBS);
            lineC();
        }
        CountC850 += r.RegistroC850.Count();
    }
    CountC800 += list.Count();
    list.Clear();
}

void TBloco_C::writeC860()
{
    // Last group of the round; after it WriteRegistroC001 returns and either another round or the
    // closing C990 can follow.
    TRegistroC860List& list = m_c001->RegistroC860;
    for (const TRegistroC860& r : list) {
        Line("C860");
        fT(r.COD_MOD, 2);
        fT(r.NR_SAT);
        fD(r.DT_DOC);
        fT(r.DOC_INI);
        fT(r.DOC_FIM);
        lineC();
        // The totals belong to the equipment and day of the C860 line above, so they are written
        // before the next C860 starts.
        for (const TRegistroC890& c : r.RegistroC890) {
            Line("C890");
            fCstIcms(c.CST_ICMS);
            fT(c.CFOP, 4);
            fM(c.ALIQ_ICMS, 6);
            fM(c.VL_OPR);
            fM(c.VL_BC_ICMS);
            fM(c.VL_ICMS);
            fT(c.COD_OBS);
            lineC();
        }
        CountC890 += r.RegistroC890.Count();
    }
    CountC860 += list.Count();
    list.Clear();
}

} // namespace sped

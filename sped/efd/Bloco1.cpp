/*
 * Writes block 1 of the fiscal file: the opening record 1001, the records hanging from it, and the
 * closing 1990 with the line total. WriteRegistro1001 walks the lists depth first, so every child
 * line follows its own parent, and line1 counts each line in m_1990. WriteRegistro1990 must come
 * last because it prints that count. The layout version and the state are read from record 0000
 * through Bloco_0, so that record has to be filled before this block is written. Both decide which
 * columns and records appear.
 */
#include "sped/efd/Bloco1.h"

namespace sped {

namespace {

// Turns the position of an enum value into its two-character code. A table is needed because the
// codes have gaps: index 3 gives "04" but index 4 gives "06", and the last index, 21, gives "99".
const char* tpChc(uint8_t v)
{
    static const char* const codes[] = {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12",
                                        "13", "14", "16", "17", "18", "19", "20", "91", "92", "93", "99"};
    // 22 is the number of entries in the table and has to change with it. A value beyond the end
    // gives an empty code instead of reading past the array.
    return v < 22 ? codes[v] : "";
}

// True for text made of the characters 0 to 9 once outer blanks are removed: " 123 " passes, "12
// 3" and "12A" fail. Digits of other scripts fail as well, since the range is compared directly.
bool onlyDigits(const QString& text)
{
    const QString t = text.trimmed();
    // Without this test the loop would have nothing to object to, and an empty or blank number
    // would count as valid.
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

TBloco_1::TBloco_1() { createAll(); }
TBloco_1::~TBloco_1() = default;

// Gives the block new, empty records and sets every counter to zero, both at construction and on
// reset. The line total restarts with the new m_1990. A counter added to the class belongs in this
// chain too.
void TBloco_1::createAll()
{
    m_1001 = std::make_unique<TRegistro1001>();
    m_1990 = std::make_unique<TRegistro1990>();
    Count1010 = Count1100 = Count1105 = Count1110 = Count1200 = Count1210 = Count1300 = Count1310 = 0;
    Count1320 = Count1350 = Count1360 = Count1370 = Count1390 = Count1391 = Count1400 = Count1500 = 0;
    Count1510 = Count1600 = Count1700 = Count1710 = Count1800 = Count1900 = Count1910 = Count1920 = 0;
    Count1921 = Count1922 = Count1923 = Count1925 = Count1926 = Count1960 = Count1970 = Count1975 = 0;
    Count1980 = 0;
}

// Unlike block 0, nothing is carried over: the version is not stored here but looked up in Bloco_0
// on each write. Pointers into the old records are invalid afterwards.
void TBloco_1::ResetRecords()
{
    m_1001.reset();
    m_1990.reset();
    ClearBuffer();
    createAll();
}

// Ends a record begun with Line and adds it to the total of 1990. Every record of the block goes
// through here except 1001 and 1990, which count themselves.
void TBloco_1::line1()
{
    Commit();
    ++m_1990->QTD_LIN_1;
}

// The message is a UTF-8 literal with accents, hence fromUtf8, and its %s takes the rejected
// value. An empty number is rejected too, so a field checked here is in effect mandatory.
void TBloco_1::checkNumeracao(const QString& value, const char* message)
{
    CheckFormatted(onlyDigits(value), QString::fromUtf8(message), {value});
}

// Writes 1001 and, only when IND_MOV is imComDados, all the data records. For each list the
// counter is raised after the loop by the number of entries just written, at the level where that
// list lives, so a child counter sums over all parents. The counters add up until the next reset,
// so a second write would double them.
void TBloco_1::WriteRegistro1001()
{
    if (!m_1001)
        return;
    TRegistro1001& b = *m_1001;
    Line("1001");
    fI(b.IND_MOV);
    Commit();
    if (b.IND_MOV == imComDados) {
        // Without a linked block 0 the oldest layout is assumed. The later columns are then left
        // out, 1600 is still written, and the 1960 to 1980 group is skipped.
        const TVersaoLeiaute ver = Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001;
        const bool v013 = ver >= vlVersao013;
        const bool v014 = ver >= vlVersao014;
        for (const TRegistro1010& r : b.Registro1010) {
            Line("1010");
            // The list holds pointers so that the strings are not copied. Its order is the column
            // order of the record.
            for (const QString* v : {&r.IND_EXP, &r.IND_CCRF, &r.IND_COMB, &r.IND_USINA, &r.IND_VA, &r.IND_EE,
                                     &r.IND_CART, &r.IND_FORM, &r.IND_AER})
                fT(*v);
            // New columns go at the end, so the record grows with the layout: nine fields before
            // 013, twelve with 013 and thirteen from 014, not counting the record code.
            if (v013) {
                fT(r.IND_GIAF1);
                fT(r.IND_GIAF3);
                fT(r.IND_GIAF4);
            }
            if (v014)
                fT(r.IND_REST_RESSARC_COMPL_ICMS);
            line1();
        }
        Count1010 += b.Registro1010.Count();

        for (const TRegistro1100& r : b.Registro1100) {
            Line("1100");
            fI(r.IND_DOC);
            fT(r.NRO_DE);
            fD(r.DT_DE);
            fI(r.NAT_EXP);
            fT(r.NRO_RE);
            fD(r.DT_RE);
            fT(r.CHC_EMB);
            fD(r.DT_CHC);
            fD(r.DT_AVB);
            // TP_CHC holds a position in the table of tpChc, not the code itself.
            fCode(tpChc(r.TP_CHC));
            fT(r.PAIS);
            line1();
            // Three levels deep: after each 1100 come its 1105 lines, and after each 1105 its own
            // 1110 lines, before the next 1105 begins.
            for (const TRegistro1105& c : r.Registro1105) {
                Line("1105");
                fT(c.COD_MOD);
                fT(c.SERIE);
                fT(c.NUM_DOC);
                fT(c.CHV_NFE);
                fD(c.DT_DOC);
                fT(c.COD_ITEM);
                line1();
                for (const TRegistro1110& g : c.Registro1110) {
                    Line("1110");
                    fT(g.COD_PART);
                    fT(g.COD_MOD);
                    fT(g.SER);
                    fT(g.NUM_DOC);
                    fD(g.DT_DOC);
                    fT(g.CHV_NFE);
                    fT(g.NR_MEMO);
                    fF(g.QTD, 3);
                    fT(g.UNID);
                    line1();
                }
                // Added once per 1105, inside that loop. Moved outside it, the list of the current
                // 1105 would be out of reach.
                Count1110 += c.Registro1110.Count();
            }
            Count1105 += r.Registro1105.Count();
        }
        Count1100 += b.Registro1100.Count();

        for (const TRegistro1200& r : b.Registro1200) {
            Line("1200");
            fT(r.COD_AJ_APUR);
            fM(r.SLD_CRED);
            fM(r.CRED_APR);
            fM(r.CRED_RECEB);
            fM(r.CRED_UTIL);
            fM(r.SLD_CRED_FIM);
            line1();
            // The uses of a credit follow the 1200 line they belong to; a credit without uses
            // gives just the parent line.
            for (const TRegistro1210& c : r.Registro1210) {
                Line("1210");
                fT(c.TIPO_UTIL);
                fT(c.NR_DOC);
                fM(c.VL_CRED_UTIL);
                fT(c.CHV_DOCe);
                line1();
            }
            Count1210 += r.Registro1210.Count();
        }
        Count1200 += b.Registro1200.Count();

        for (const TRegistro1300& r : b.Registro1300) {
            Line("1300");
            fT(r.COD_ITEM);
            fD(r.DT_FECH);
            // Eight figures, all with three decimals, in column order. Decimal values are copied
            // into the list, so the record itself is not touched.
            for (Decimal v : {r.ESTQ_ABERT, r.VOL_ENTR, r.VOL_DISP, r.VOL_SAIDAS, r.ESTQ_ESCR, r.VAL_AJ_PERDA,
                              r.VAL_AJ_GANHO, r.FECH_FISICO})
                fF(v, 3);
            line1();
            for (const TRegistro1310& c : r.Registro1310) {
                Line("1310");
                fT(c.NUM_TANQUE);
                for (Decimal v : {c.ESTQ_ABERT, c.VOL_ENTR, c.VOL_DISP, c.VOL_SAIDAS, c.ESTQ_ESCR, c.VAL_AJ_PERDA,
                                  c.VAL_AJ_GANHO, c.FECH_FISICO})
                    fF(v, 3);
                // The tank capacity is the last column of 1310 and exists only from layout 020;
                // earlier files end the line with FECH_FISICO.
                if (ver >= vlVersao020)
                    fF(c.CAP_TANQUE, 3);
                line1();
                for (const TRegistro1320& g : c.Registro1320) {
                    Line("1320");
                    fT(g.NUM_BICO);
                    fT(g.NR_INTERV);
                    fT(g.MOT_INTERV);
                    fT(g.NOM_INTERV);
                    fT(g.CNPJ_INTERV);
                    fT(g.CPF_INTERV);
                    // VAL_FECHA comes before VAL_ABERT in this record, the reverse of what one
                    // might expect; swapping the two calls would exchange the readings in the
                    // file.
                    fF(g.VAL_FECHA, 3);
                    fF(g.VAL_ABERT, 3);
                    fF(g.VOL_AFERI, 3);
                    fF(g.VOL_VENDAS, 3);
                    line1();
                }
                Count1320 += c.Registro1320.Count();
            }
            Count1310 += r.Registro1310.Count();
        }
        Count1300 += b.Registro1300.Count();

        for (const TRegistro1350& r : b.Registro1350) {
            Line("1350");
            fT(r.SERIE);
            fT(r.FABRICANTE);
            fT(r.MODELO);
            fI(r.TIPO_MEDICAO);
            line1();
            for (const TRegistro1360& c : r.Registro1360) {
                Line("1360");
                fT(c.NUM_LACRE);
                fD(c.DAT_APLICACAO);
                line1();
            }
            Count1360 += r.Registro1360.Count();
            // The second child list of 1350. All its 1360 lines come first and then all its 1370
            // lines; the two are not interleaved.
            for (const TRegistro1370& c : r.Registro1370) {
                Line("1370");
                fT(c.NUM_BICO);
                fT(c.COD_ITEM);
                fT(c.NUM_TANQUE);
                line1();
            }
            Count1370 += r.Registro1370.Count();
        }
        Count1350 += b.Registro1350.Count();

        for (const TRegistro1390& r : b.Registro1390) {
            Line("1390");
            fT(r.COD_PROD);
            line1();
            for (const TRegistro1391& c : r.Registro1391) {
                // One line per entry under its 1390 product. The fourteen figures that follow the
                // date go through fM, though several of them are quantities and not amounts.
                Line("1391");
                fD(c.DT_REGISTRO);
                for (Money v : {c.QTD_MOID, c.ESTQ_INI, c.QTD_PRODUZ, c.ENT_ANID_HID, c.OUTR_ENTR, c.PERDA, c.CONS,
                                c.SAI_ANI_HID, c.SAIDAS, c.ESTQ_FIN, c.ESTQ_INI_MEL, c.PROD_DIA_MEL, c.UTIL_MEL,
                                c.PROD_ALC_MEL})
                    fM(v);
                fT(c.OBS);
                // The two version tests add up, because layout 018 also satisfies the first. The
                // line has 16 fields before 014, 19 from 014 and 22 from 018, not counting the
                // record code.
                if (v014) {
                    fT(c.COD_ITEM);
                    fT(c.TP_RESIDUO);
                    fM(c.QTD_RESIDUO);
                }
                if (ver >= vlVersao018) {
                    fM(c.QTD_RESIDUO_DDG);
                    fM(c.QTD_RESIDUO_WDG);
                    fM(c.QTD_RESIDUO_CANA);
                }
                line1();
            }
            Count1391 += r.Registro1391.Count();
        }
        Count1390 += b.Registro1390.Count();

        for (const TRegistro1400& r : b.Registro1400) {
            Line("1400");
            fT(r.COD_ITEM_IPM);
            fT(r.MUN);
            fM(r.VALOR);
            line1();
        }
        Count1400 += b.Registro1400.Count();

        for (const TRegistro1500& r : b.Registro1500) {
            Line("1500");
            fI(r.IND_OPER);
            fI(r.IND_EMIT);
            fT(r.COD_PART);
            fT(r.COD_MOD);
            fT(SituacaoDoctoToStr(r.COD_SIT));
            fT(r.SER);
            fT(r.SUB);
            // COD_CONS counts from zero while the file counts from one: 0 is written as 01 and 7
            // as 08. Anything above 7 gives an empty field.
            fT(r.COD_CONS <= 7 ? TwoDigits(r.COD_CONS + 1) : QString());
            fT(r.NUM_DOC);
            fD(r.DT_DOC);
            fD(r.DT_E_S);
            for (Money v : {r.VL_DOC, r.VL_DESC, r.VL_FORN, r.VL_SERV_NT, r.VL_TERC, r.VL_DA, r.VL_BC_ICMS,
                            r.VL_ICMS, r.VL_BC_ICMS_ST, r.VL_ICMS_ST})
                fM(v);
            fT(r.COD_INF);
            fM(r.VL_PIS);
            fM(r.VL_COFINS);
            // Only 2 and 3 are told apart; every other value, an unset 0 included, is written as
            // 1. The column is therefore never empty.
            fCode(r.TP_LIGACAO == 2 ? "2" : r.TP_LIGACAO == 3 ? "3" : "1");
            // This one is already numbered from one, so nothing is added: 1 gives 01 and 14 gives
            // 14. A 0 or a value above 14 leaves the field empty, in contrast to the connection
            // type before it.
            fT(r.COD_GRUPO_TENSAO >= 1 && r.COD_GRUPO_TENSAO <= 14 ? TwoDigits(r.COD_GRUPO_TENSAO) : QString());
            line1();
            for (const TRegistro1510& c : r.Registro1510) {
                Line("1510");
                fT(c.NUM_ITEM);
                fT(c.COD_ITEM);
                fT(c.COD_CLASS);
                fF(c.QTD, 3);
                fT(c.UNID);
                fM(c.VL_ITEM);
                fM(c.VL_DESC);
                fCstIcms(c.CST_ICMS);
                // The second argument gives the column its size of 4, whereas most text fields
                // here are passed without one.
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
                line1();
            }
            Count1510 += r.Registro1510.Count();
        }
        Count1500 += b.Registro1500.Count();

        // 1600 ends with 2021 (layout 016 replaced it by 1601).
        if (ver < vlVersao016) {
            for (const TRegistro1600& r : b.Registro1600) {
                Line("1600");
                fT(r.COD_PART);
                fM(r.TOT_CREDITO);
                fM(r.TOT_DEBITO);
                line1();
            }
            // Inside the version condition, so that with layout 016 or later the counter stays at
            // zero even if the list holds records.
            Count1600 += b.Registro1600.Count();
        }

        for (const TRegistro1700& r : b.Registro1700) {
            // The three numbers are checked before the 1700 line is begun. Each must be made of
            // digits only, so "12A" or an empty authorisation number triggers its message.
            checkNumeracao(r.NUM_DOC_INI, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Inicial");
            checkNumeracao(r.NUM_DOC_FIN, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Final");
            checkNumeracao(r.NUM_AUT, "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Número Autorização");
            Line("1700");
            // COD_DISP is numeric in the record and turned into two-digit text first; the
            // remaining columns are text already.
            fT(TwoDigits(r.COD_DISP), 2);
            fT(r.COD_MOD, 2);
            fT(r.SER, 4);
            fT(r.SUB, 3);
            fT(r.NUM_DOC_INI, 12);
            fT(r.NUM_DOC_FIN, 12);
            fT(r.NUM_AUT, 60);
            line1();
            // The cancelled ranges follow their own 1700 and pass the same digit check, with
            // messages that name 1710 so that the two levels can be told apart.
            for (const TRegistro1710& c : r.Registro1710) {
                checkNumeracao(c.NUM_DOC_INI,
                               "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Inicial");
                checkNumeracao(c.NUM_DOC_FIN,
                               "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Final");
                Line("1710");
                fT(c.NUM_DOC_INI, 12);
                fT(c.NUM_DOC_FIN, 12);
                line1();
            }
            Count1710 += r.Registro1710.Count();
        }
        Count1700 += b.Registro1700.Count();

        for (const TRegistro1800& r : b.Registro1800) {
            Line("1800");
            // This record uses fMz for all its amounts, while the other records of the block use
            // fM; a column added here should follow its neighbours.
            fMz(r.VL_CARGA);
            fMz(r.VL_PASS);
            fMz(r.VL_FAT);
            // The ratio is passed with 6 as a second argument, unlike the amounts around it, which
            // rely on the default.
            fMz(r.IND_RAT, 6);
            fMz(r.VL_ICMS_ANT);
            fMz(r.VL_BC_ICMS);
            fMz(r.VL_ICMS_APUR);
            fMz(r.VL_BC_ICMS_APUR);
            fMz(r.VL_DIF);
            line1();
        }
        Count1800 += b.Registro1800.Count();

        // Root of the deepest tree of the block: 1900 holds periods (1910), each with its totals
        // (1920), which hold adjustments (1921) with documents beneath them (1922 and 1923), and
        // then 1925 and 1926.
        for (const TRegistro1900& r : b.Registro1900) {
            Line("1900");
            fT(r.IND_APUR_ICMS, 1);
            fT(r.DESCR_COMPL_OUT_APUR);
            line1();
            for (const TRegistro1910& p : r.Registro1910) {
                Line("1910");
                fD(p.DT_INI);
                fD(p.DT_FIN);
                line1();
                for (const TRegistro1920& a : p.Registro1920) {
                    Line("1920");
                    // Twelve totals in column order. They are written as stored: nothing here adds
                    // up the 1921 or 1926 children to check them.
                    for (Money v : {a.VL_TOT_TRANSF_DEBITOS_OA, a.VL_TOT_AJ_DEBITOS_OA, a.VL_ESTORNOS_CRED_OA,
                                    a.VL_TOT_TRANSF_CREDITOS_OA, a.VL_TOT_AJ_CREDITOS_OA, a.VL_ESTORNOS_DEB_OA,
                                    a.VL_SLD_CREDOR_ANT_OA, a.VL_SLD_APURADO_OA, a.VL_TOT_DED,
                                    a.VL_ICMS_RECOLHER_OA, a.VL_SLD_CREDOR_TRANSP_OA, a.DEB_ESP_OA})
                        fM(v);
                    line1();
                    for (const TRegistro1921& j : a.Registro1921) {
                        Line("1921");
                        fT(j.COD_AJ_APUR);
                        fT(j.DESCR_COMPL_AJ);
                        fM(j.VL_AJ_APUR);
                        line1();
                        for (const TRegistro1922& k : j.Registro1922) {
                            Line("1922");
                            fT(k.NUM_DA);
                            fT(k.NUM_PROC);
                            fT(k.IND_PROC);
                            fT(k.PROC);
                            fT(k.TXT_COMPL);
                            line1();
                        }
                        Count1922 += j.Registro1922.Count();
                        // Starts only after every 1922 of the same adjustment has been written;
                        // both lists belong to the 1921 above, not to each other.
                        for (const TRegistro1923& k : j.Registro1923) {
                            Line("1923");
                            fT(k.COD_PART);
                            fT(k.COD_MOD);
                            fT(k.SER);
                            fT(k.SUB);
                            fT(k.NUM_DOC);
                            fD(k.DT_DOC);
                            fT(k.COD_ITEM);
                            fM(k.VL_AJ_ITEM);
                            fT(k.CHV_DOCe);
                            line1();
                        }
                        Count1923 += j.Registro1923.Count();
                    }
                    Count1921 += a.Registro1921.Count();
                    // Children of 1920 and not of 1921, so they wait until all adjustments with
                    // their documents are out.
                    for (const TRegistro1925& j : a.Registro1925) {
                        Line("1925");
                        fT(j.COD_INF_ADIC);
                        fM(j.VL_INF_ADIC);
                        fT(j.DESCR_COMPL_AJ);
                        line1();
                    }
                    Count1925 += a.Registro1925.Count();
                    for (const TRegistro1926& j : a.Registro1926) {
                        Line("1926");
                        fT(j.COD_OR);
                        fM(j.VL_OR);
                        fD(j.DT_VCTO);
                        fT(j.COD_REC);
                        fT(j.NUM_PROC);
                        fT(j.IND_PROC);
                        fT(j.PROC);
                        fT(j.TXT_COMPL);
                        fT(j.MES_REF);
                        line1();
                    }
                    Count1926 += a.Registro1926.Count();
                }
                Count1920 += p.Registro1920.Count();
            }
            Count1910 += r.Registro1910.Count();
        }
        Count1900 += b.Registro1900.Count();

        // This group is written only for the state PE, compared exactly, and from layout 013. With
        // a null Bloco_0 the version is 001 and v013 is already false; the pointer test still has
        // to stand before the access to the state. When the condition fails, the three lists are
        // neither written nor counted.
        if (v013 && Bloco_0 && Bloco_0->Registro0000()->UF == QLatin1String("PE")) {
            for (const TRegistro1960& r : b.Registro1960) {
                Line("1960");
                fT(r.IND_AP);
                for (Money v : {r.G1_01, r.G1_02, r.G1_03, r.G1_04, r.G1_05, r.G1_06, r.G1_07, r.G1_08, r.G1_09,
                                r.G1_10, r.G1_11})
                    fM(v);
                line1();
            }
            Count1960 += b.Registro1960.Count();
            for (const TRegistro1970& r : b.Registro1970) {
                Line("1970");
                fT(r.IND_AP);
                // G3_T stands between G3_07 and G3_08 in the file, so the list cannot be put in
                // plain numerical order.
                for (Money v : {r.G3_01, r.G3_02, r.G3_03, r.G3_04, r.G3_05, r.G3_06, r.G3_07, r.G3_T, r.G3_08,
                                r.G3_09})
                    fM(v);
                line1();
                // One line per rate under its 1970; the rate comes first, then the three amounts
                // that belong to it.
                for (const TRegistro1975& c : r.Registro1975) {
                    Line("1975");
                    fM(c.ALIQ_IMP_BASE);
                    fM(c.G3_10);
                    fM(c.G3_11);
                    fM(c.G3_12);
                    line1();
                }
                Count1975 += r.Registro1975.Count();
            }
            Count1970 += b.Registro1970.Count();
            for (const TRegistro1980& r : b.Registro1980) {
                Line("1980");
                fT(r.IND_AP);
                for (Money v : {r.G4_01, r.G4_02, r.G4_03, r.G4_04, r.G4_05, r.G4_06, r.G4_07, r.G4_08, r.G4_09,
                                r.G4_10, r.G4_11, r.G4_12})
                    fM(v);
                line1();
            }
            Count1980 += b.Registro1980.Count();
        }
    }
    // Counts the 1001 line, which was committed without line1. Standing after the condition, it
    // also covers a block that has no data.
    ++m_1990->QTD_LIN_1;
}

// Adds its own line before printing the total, so the figure includes 1990. With one 1700 and two
// 1710 records, line1 counts 3, the opening record makes 4, and this method writes 5. A block
// without data gives 2. Using line1 here would count the line a second time, and so would calling
// the method again without a reset.
void TBloco_1::WriteRegistro1990()
{
    if (!m_1990)
        return;
    ++m_1990->QTD_LIN_1;
    Line("1990");
    fI(m_1990->QTD_LIN_1);
    Commit();
}

} // namespace sped

/*
 * Writes block 0 of the fiscal file from the records held in m_0000, m_0001 and m_0990.
 * WriteRegistro0000 must run first, then WriteRegistro0001, then WriteRegistro0990, because the
 * last one prints the line total the other two built up in m_0990. Each record follows one
 * pattern: checks, then Line with the record code, then one field call per column, then a commit,
 * so the order of the field calls is the column order of the file. ResetRecords brings the block
 * back to its starting state but keeps the period and the layout version.
 */
#include "sped/efd/Bloco0.h"

#include "sped/efd/Validation.h"

#include <QLocale>

namespace sped {

// Scans the list from the start and stops at the first match, so the cost grows with the list. The
// comparison is exact and case-sensitive: with "UN" in the list, "un" is not found. An empty list
// gives false.
bool TRegistro0190List::Contains(const QString& unid) const
{
    for (const TRegistro0190& r : *this)
        if (r.UNID == unid)
            return true;
    return false;
}

// Same linear, exact search as for the units, on COD_ITEM. Calling it before every insertion makes
// filling a long item list quadratic.
bool TRegistro0200List::Contains(const QString& codItem) const
{
    for (const TRegistro0200& r : *this)
        if (r.COD_ITEM == codItem)
            return true;
    return false;
}

TBloco_0::TBloco_0()
{
    createAll();
}

TBloco_0::~TBloco_0() = default;

// Shared by the constructor and ResetRecords, so a new block and a reset block start alike. The
// line total restarts too, because it lives in the new m_0990 and not among the Count fields. A
// new Count field has to be zeroed here as well, or it would keep its value over a reset.
void TBloco_0::createAll()
{
    m_0000 = std::make_unique<TRegistro0000>();
    m_0001 = std::make_unique<TRegistro0001>();
    m_0990 = std::make_unique<TRegistro0990>();
    Count0005 = Count0015 = Count0150 = Count0175 = Count0190 = Count0200 = Count0205 = Count0206 = 0;
    Count0210 = Count0220 = Count0300 = Count0305 = Count0400 = Count0450 = Count0460 = Count0500 = 0;
    Count0600 = 0;
}

// Drops every record and the buffered text, then builds empty ones. Pointers obtained earlier from
// the Registro or AddRegistro methods are dangling afterwards. Of record 0000 only three fields
// survive; the name, tax ids, state and the rest go back to their defaults and must be filled
// again.
void TBloco_0::ResetRecords()
{
    // Copied by value before the reset, since m_0000 is destroyed two steps later and createAll
    // puts a fresh one in its place.
    const QDate ini = m_0000->DT_INI, fin = m_0000->DT_FIN;
    const TVersaoLeiaute ver = m_0000->COD_VER;
    m_0000.reset();
    m_0001.reset();
    m_0990.reset();
    ClearBuffer();
    createAll();
    // The period and its layout version belong to the file component, which
    // set them on 0000.
    m_0000->DT_INI = ini;
    m_0000->DT_FIN = fin;
    m_0000->COD_VER = ver;
}

// Commits the line begun with Line and counts it for 0990. Records that offer an event pass its
// address, the others pass nothing and take the plain Commit. A line committed without this method
// must be counted by hand, as 0001 and 0990 do.
void TBloco_0::addLine0(const TWriteRegistroEvent* onWrite)
{
    if (onWrite)
        Commit(*onWrite);
    else
        Commit();
    ++m_0990->QTD_LIN_0;
}

// Does nothing when there is no record. The checks come before Line, so they are made before any
// part of the 0000 line is begun. Later steps read UF and COD_VER from this same record, so it
// should be complete before the block is written.
void TBloco_0::WriteRegistro0000()
{
    if (!m_0000)
        return;
    const TRegistro0000& r = *m_0000;
    HookLine(OnBeforeWriteRegistro0000);
    CheckFormatted(ValidCNPJ(r.CNPJ), QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!"), {r.CNPJ});
    CheckFormatted(ValidCPF(r.CPF), QStringLiteral("(0-0000) ENTIDADE: O CPF \"%s\" digitado é inválido!"), {r.CPF});
    CheckFormatted(ValidUF(r.UF), QStringLiteral("(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!"), {r.UF});
    // The state registration is judged together with the state, so changing UF alone can change
    // the outcome of this check.
    CheckFormatted(ValidIE(r.IE, r.UF), QStringLiteral("(0-0000) ENTIDADE: A inscrição estadual \"%s\" digitada é inválida!"),
                   {r.IE});
    CheckFormatted(ValidCodMun(r.COD_MUN),
                   QStringLiteral("(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!"),
                   {QString::number(r.COD_MUN)});
    static const char* const perfis[] = {"A", "B", "C"};
    Line("0000");
    fT(CodVerToStr(r.COD_VER));
    fI(r.COD_FIN, 1);
    fD(r.DT_INI);
    fD(r.DT_FIN);
    fT(r.NOME);
    fT(r.CNPJ);
    fT(r.CPF);
    fT(r.UF);
    fT(r.IE);
    fI(r.COD_MUN, 7);
    fT(r.IM);
    fT(r.SUFRAMA);
    // The enum value is the index into perfis: 0 gives "A", 2 gives "C". The test against 3 keeps
    // the index inside the table, and a higher value yields an empty code. Extending the table
    // means raising this limit too.
    fCode(int(r.IND_PERFIL) < 3 ? perfis[r.IND_PERFIL] : "");
    fI(r.IND_ATIV, 1);
    addLine0(&OnWriteRegistro0000);
    HookLine(OnAfterWriteRegistro0000);
}

// Writes the opening record and, only when IND_MOV is imComDados, every other record between it
// and 0990. Child records are written straight after their parent, before the next parent. Besides
// m_0001 it reads m_0000 for the state and the layout version, and takes the period from the
// DT_INI and DT_FIN that the block inherits, not from the fields of 0000.
void TBloco_0::WriteRegistro0001()
{
    if (!m_0001)
        return;
    TRegistro0001& b = *m_0001;
    Line("0001");
    fI(b.IND_MOV);
    // A plain Commit, which leaves the line uncounted here; the increment at the end of the method
    // makes up for it.
    Commit();
    if (b.IND_MOV == imComDados) {
        const QString& uf = m_0000->UF;
        // 0005
        {
            const TRegistro0005& r = b.Registro0005;
            // Record 0005 has no state of its own, so the postal code is checked against the state
            // of record 0000.
            CheckFormatted(ValidCEP(r.CEP, uf),
                           QStringLiteral("(0-0005) COMPLEMENTO DA ENTIDADE \"%s\": O CEP \"%s\" digitada é inválido "
                                          "para a unidade de federação \"%s\"!"),
                           {r.FANTASIA, r.CEP, uf});
            Line("0005");
            fT(r.FANTASIA);
            fT(r.CEP, 8);
            fT(r.END);
            fT(r.NUM);
            fT(r.COMPL);
            fT(r.BAIRRO);
            fT(r.FONE);
            fT(r.FAX);
            fT(r.EMAIL);
            addLine0();
            ++Count0005;
        }
        for (const TRegistro0015& r : b.Registro0015) {
            CheckFormatted(ValidUF(r.UF_ST), QStringLiteral("(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%s\" digitada é inválido!"),
                           {r.UF_ST});
            CheckFormatted(ValidIE(r.IE_ST, r.UF_ST),
                           QStringLiteral("(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%s\" digitada é inválida!"),
                           {r.IE_ST});
            Line("0015");
            fT(r.UF_ST);
            fT(r.IE_ST);
            addLine0();
        }
        // The counter grows by the list size once the loop has written every entry. It is added
        // to, not assigned, so writing twice without ResetRecords would double it.
        Count0015 += b.Registro0015.Count();
        // 0100
        {
            const TRegistro0100& r = b.Registro0100;
            CheckFormatted(ValidCPF(r.CPF), QStringLiteral("(0-0100) CONTADOR: %s, o CPF \"%s\" digitado é inválido!"),
                           {r.NOME, r.CPF});
            CheckFormatted(ValidCNPJ(r.CNPJ), QStringLiteral("(0-0100) CONTADOR: %s, o CNPJ \"%s\" digitado é inválido!"),
                           {r.NOME, r.CNPJ});
            CheckFormatted(ValidCodMun(r.COD_MUN),
                           QStringLiteral("(0-0100) CONTADOR: %s, o código do município \"%s\" digitado é inválido!"),
                           {r.NOME, QString::number(r.COD_MUN)});
            CheckCondition(!r.NOME.isEmpty(), QStringLiteral("(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"));
            Line("0100");
            fT(r.NOME);
            fT(r.CPF);
            fT(r.CRC);
            fT(r.CNPJ);
            fT(r.CEP, 8);
            fT(r.END);
            fT(r.NUM);
            fT(r.COMPL);
            fT(r.BAIRRO);
            fT(r.FONE);
            fT(r.FAX);
            fT(r.EMAIL);
            fI(r.COD_MUN, 7);
            addLine0();
        }
        // 0150 with 0175
        const QLocale locale;
        for (const TRegistro0150& r : b.Registro0150) {
            // A participant may carry just one of the two tax ids, so each is checked only when
            // filled. The accountant and the taxpayer above get both checks without this
            // condition.
            if (!r.CNPJ.isEmpty())
                CheckFormatted(ValidCNPJ(r.CNPJ), QStringLiteral("(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!"),
                               {r.COD_PART, r.NOME, r.CNPJ});
            if (!r.CPF.isEmpty())
                CheckFormatted(ValidCPF(r.CPF), QStringLiteral("(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!"),
                               {r.COD_PART, r.NOME, r.CPF});
            // The two ids are joined for the message so that whichever one is filled appears.
            CheckFormatted(!r.NOME.isEmpty(), QStringLiteral("(0-0150) O nome do participante com CPF/CNPJ %s é obrigatório!"),
                           {r.CNPJ + r.CPF});
            CheckFormatted(!r.END.isEmpty(),
                           QStringLiteral("(0-150) O Endereço do participante \"%s - %s - CPF/CNPJ %s\" é obrigatório!"),
                           {r.COD_PART, r.NOME, r.CNPJ + r.CPF});
            Line("0150");
            fT(r.COD_PART);
            fT(r.NOME);
            fT(r.COD_PAIS);
            fT(r.CNPJ);
            fT(r.CPF);
            fT(r.IE);
            // The municipality is written only for this country code, accepted with or without its
            // leading zero. Any other code, an empty one included, gets the fixed 9999999, and
            // COD_MUN is ignored.
            if (r.COD_PAIS == QLatin1String("01058") || r.COD_PAIS == QLatin1String("1058"))
                fI(r.COD_MUN, 7);
            else
                fCode("9999999");
            fT(r.SUFRAMA);
            fT(r.END);
            fT(r.NUM);
            fT(r.COMPL);
            fT(r.BAIRRO);
            addLine0();
            for (const TRegistro0175& c : r.Registro0175) {
                // Both ends belong to the period: with 1 to 30 June, a change on 30 June passes
                // and one on 1 July does not. A null date sorts before every valid one and so
                // fails too.
                CheckFormatted(c.DT_ALT >= DT_INI && c.DT_ALT <= DT_FIN,
                               QStringLiteral("(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração "
                                              "deve estar no intervalo de: %s a %s!"),
                               {locale.toString(DT_INI, QLocale::ShortFormat), locale.toString(DT_FIN, QLocale::ShortFormat)});
                Line("0175");
                fD(c.DT_ALT);
                fT(c.NR_CAMPO, 2);
                fT(c.CONT_ANT);
                addLine0();
            }
            Count0175 += r.Registro0175.Count();
        }
        Count0150 += b.Registro0150.Count();
        // 0190
        for (const TRegistro0190& r : b.Registro0190) {
            Line("0190");
            fT(r.UNID);
            fT(r.DESCR);
            addLine0();
        }
        Count0190 += b.Registro0190.Count();
        // 0200 with its children
        HookLine(OnBeforeWriteRegistro0200);
        // CEST is the last column of 0200, so a period starting on 31 December 2016 gives items
        // one column shorter than one starting the next day.
        const bool withCest = DT_INI >= QDate(2017, 1, 1);
        // 0210 is written from 2015 until its end with 2021 (layout 016);
        // 0220 gains COD_BARRA with layout 016.
        const TVersaoLeiaute ver = m_0000->COD_VER;
        // Both conditions must hold: the period start opens the window and the layout version
        // closes it. A start in 2014 fails the first test, layout 016 fails the second. When it is
        // closed, the 0210 children stay in memory, unwritten and uncounted.
        const bool with0210 = DT_INI >= QDate(2015, 1, 1) && ver < vlVersao016;
        const bool withCodBarra0220 = ver >= vlVersao016;
        // The loop variable is not const because the genre code is filled to two places and stored
        // back in the item. The caller's record therefore changes, and the check, its message and
        // the written column all see the filled code.
        for (TRegistro0200& r : b.Registro0200) {
            if (!r.COD_GEN.isEmpty()) {
                r.COD_GEN = ZeroLeftFill(r.COD_GEN, 2);
                CheckFormatted(ValidGenero(r.COD_GEN),
                               QStringLiteral("(0-0200) O código do gênero \"%s\" digitado é inválido! Produto %s %s"),
                               {r.COD_GEN, r.COD_BARRA, r.DESCR_ITEM});
            }
            Line("0200");
            fT(r.COD_ITEM);
            fT(r.DESCR_ITEM);
            fT(r.COD_BARRA);
            fT(r.COD_ANT_ITEM);
            fT(r.UNID_INV);
            // The enum value serves as the code except for tiOutras, whose value is 11 but whose
            // code is "99". The text behind qPrintable is a temporary that lives only until this
            // statement ends, so the pointer must not be kept in a variable for later use.
            fCode(r.TIPO_ITEM == tiOutras ? "99" : qPrintable(TwoDigits(r.TIPO_ITEM)));
            fT(r.COD_NCM);
            fT(r.EX_IPI);
            fT(r.COD_GEN);
            fT(r.COD_LST);
            fV(r.ALIQ_ICMS);
            if (withCest)
                fT(r.CEST);
            addLine0(&OnWriteRegistro0200);
            for (const TRegistro0205& c : r.Registro0205) {
                Line("0205");
                fT(c.DESCR_ANT_ITEM);
                fD(c.DT_INI);
                fD(c.DT_FIM);
                fT(c.COD_ANT_ITEM);
                addLine0();
            }
            Count0205 += r.Registro0205.Count();
            // These two hooks sit inside the item loop: they are called once per 0200, even for an
            // item with no 0206 children, and not once per file.
            HookLine(OnBeforeWriteRegistro0206);
            for (const TRegistro0206& c : r.Registro0206) {
                Line("0206");
                fT(c.COD_COMB);
                addLine0(&OnWriteRegistro0206);
            }
            HookLine(OnAfterWriteRegistro0206);
            Count0206 += r.Registro0206.Count();
            if (with0210) {
                for (const TRegistro0210& c : r.Registro0210) {
                    Line("0210");
                    fT(c.COD_ITEM_COMP);
                    fF(c.QTD_COMP, 6);
                    fF(c.PERDA, 4);
                    addLine0();
                }
                Count0210 += r.Registro0210.Count();
            }
            for (const TRegistro0220& c : r.Registro0220) {
                Line("0220");
                fT(c.UNID_CONV);
                fF(c.FAT_CONV, 6);
                if (withCodBarra0220)
                    fT(c.COD_BARRA);
                addLine0();
            }
            Count0220 += r.Registro0220.Count();
        }
        Count0200 += b.Registro0200.Count();
        HookLine(OnAfterWriteRegistro0200);
        // 0300 with 0305
        const bool from2010H2 = DT_INI >= QDate(2010, 7, 1);
        // The same date governs 0300 here and 0500 further down. For a period starting before 1
        // July 2010 neither list is written or counted, whatever it holds.
        if (from2010H2) {
            for (const TRegistro0300& r : b.Registro0300) {
                Line("0300");
                fT(r.COD_IND_BEM);
                fI(r.IDENT_MERC, 1);
                fT(r.DESCR_ITEM);
                fT(r.COD_PRNC);
                fT(r.COD_CTA);
                fF(r.NR_PARC, 0);
                addLine0();
                // The child needs both a cost centre and a function; with either one empty it is
                // left out, while its 0300 parent is still written. Since some may be skipped,
                // Count0305 goes up one by one instead of by a list size.
                if (r.Registro0305 && !r.Registro0305->COD_CCUS.isEmpty() && !r.Registro0305->FUNC.isEmpty()) {
                    Line("0305");
                    fT(r.Registro0305->COD_CCUS);
                    fT(r.Registro0305->FUNC);
                    fI(r.Registro0305->VIDA_UTIL);
                    addLine0();
                    ++Count0305;
                }
            }
            Count0300 += b.Registro0300.Count();
        }
        for (const TRegistro0400& r : b.Registro0400) {
            Line("0400");
            fT(r.COD_NAT);
            fT(r.DESCR_NAT);
            addLine0();
        }
        Count0400 += b.Registro0400.Count();
        for (const TRegistro0450& r : b.Registro0450) {
            Line("0450");
            fT(r.COD_INF);
            fT(r.TXT);
            addLine0();
        }
        Count0450 += b.Registro0450.Count();
        for (const TRegistro0460& r : b.Registro0460) {
            Line("0460");
            fT(r.COD_OBS);
            fT(r.TXT);
            addLine0();
        }
        Count0460 += b.Registro0460.Count();
        if (from2010H2) {
            HookLine(OnBeforeWriteRegistro0500);
            for (const TRegistro0500& r : b.Registro0500) {
                // The emptiness test is needed because QString::contains finds an empty string in
                // any text, so a blank code would otherwise pass.
                CheckFormatted(!r.COD_NAT_CC.isEmpty()
                                   && QStringLiteral("01,02,03,04,05,09,10,99").contains(r.COD_NAT_CC),
                               QStringLiteral("(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!"),
                               {r.COD_NAT_CC});
                CheckFormatted(r.IND_CTA == QLatin1String("S") || r.IND_CTA == QLatin1String("A"),
                               QStringLiteral("(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!"),
                               {r.IND_CTA});
                Line("0500");
                fD(r.DT_ALT);
                fT(r.COD_NAT_CC, 2);
                fT(r.IND_CTA, 1);
                fT(r.NIVEL);
                fT(r.COD_CTA);
                fT(r.NOME_CTA);
                addLine0(&OnWriteRegistro0500);
            }
            Count0500 += b.Registro0500.Count();
            HookLine(OnAfterWriteRegistro0500);
        }
        // Outside the date condition, so the 0600 hooks and records are handled for every period
        // with data, unlike those of 0500.
        HookLine(OnBeforeWriteRegistro0600);
        for (const TRegistro0600& r : b.Registro0600) {
            Line("0600");
            fD(r.DT_ALT);
            fT(r.COD_CCUS);
            fT(r.CCUS);
            addLine0(&OnWriteRegistro0600);
        }
        Count0600 += b.Registro0600.Count();
        HookLine(OnAfterWriteRegistro0600);
    }
    // Counts the 0001 line itself. It stands after the condition so that a block without data is
    // counted too.
    ++m_0990->QTD_LIN_0;
}

// The closing record includes itself in its total, so the increment comes before the field is
// written. A block without data shows the sum: 0000 makes 1, 0001 makes 2, and this record writes
// 3. Calling addLine0 here would raise the count again after printing it. Each call adds one, so
// it should run once per file.
void TBloco_0::WriteRegistro0990()
{
    HookLine(OnBeforeWriteRegistro0990);
    if (m_0990) {
        ++m_0990->QTD_LIN_0;
        Line("0990");
        fI(m_0990->QTD_LIN_0);
        Commit(OnWriteRegistro0990);
    }
    HookLine(OnAfterWriteRegistro0990);
}

} // namespace sped

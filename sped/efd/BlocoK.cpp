/*
 * Checks and writes the production and stock records of block K, one K100 period at a time.
 * WriteRegistroK001 hands each period to writeK100, which tests dates, document codes and
 * quantities and emits the child records in ascending record order. A failed test throws and ends
 * the whole run, not just the record. The line total gathered on the way goes into K990, so
 * WriteRegistroK990 has to be called last.
 */
#include "sped/efd/BlocoK.h"

namespace sped {

namespace {

// A date that is not set takes part in comparisons as the earliest date.
bool isSet(const QDate& d) { return d.isValid(); }
// With an unset b the result is false, as nothing is earlier than the earliest date. An unset a is
// before any set b, and two unset dates are not before each other.
bool before(const QDate& a, const QDate& b) { return isSet(b) && (!isSet(a) || a < b); }
// Mirror of before(): an unset a is never after anything, and a set a is after an unset b.
bool after(const QDate& a, const QDate& b) { return isSet(a) && (!isSet(b) || a > b); }
// Both bounds belong to the period: 2018-01-31 is inside a period ending that day. An unset d
// counts as outside as soon as ini is set.
bool outside(const QDate& d, const QDate& ini, const QDate& fin) { return before(d, ini) || after(d, fin); }

// Throws when the condition is false. Nothing here takes back lines already committed or counters
// already raised, so after a failure call ResetRecords before building the block again.
void require(bool ok, const char* message)
{
    if (!ok)
        throw Exception(QString::fromUtf8(message));
}

// Shared by the checks of K220, K250 and K300, whose dates must all fall within the K100 period.
const char kForaK100[] =
    "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";

} // namespace

TBloco_K::TBloco_K() { createAll(); }
TBloco_K::~TBloco_K() = default;

// Serves both the constructor and ResetRecords. A counter for a new record type has to be added
// here too, or it would keep its old value after a reset.
void TBloco_K::createAll()
{
    m_k001 = std::make_unique<TRegistroK001>();
    m_k990 = std::make_unique<TRegistroK990>();
    CountK100 = CountK200 = CountK210 = CountK215 = CountK220 = CountK230 = CountK235 = CountK250 = 0;
    CountK255 = CountK260 = CountK265 = CountK270 = CountK275 = CountK280 = CountK290 = CountK291 = 0;
    CountK292 = CountK300 = CountK301 = CountK302 = 0;
}

// Frees the whole tree, so pointers taken from it earlier must not be used again.
void TBloco_K::ResetRecords()
{
    m_k001.reset();
    m_k990.reset();
    ClearBuffer();
    createAll();
}

// Used for K100 and everything below it; K001 and K990 add themselves to the total.
void TBloco_K::lineK()
{
    Commit();
    ++m_k990->QTD_LIN_K;
}

void TBloco_K::WriteRegistroK001()
{
    if (!m_k001)
        return;
    Line("K001");
    fI(m_k001->IND_MOV);
    Commit();
    if (m_k001->IND_MOV == imComDados) {
        for (const TRegistroK100& r : m_k001->RegistroK100) {
            writeK100(r);
            // Counted one by one after each period is complete, so a period whose check throws is
            // not included.
            ++CountK100;
        }
    }
    ++m_k990->QTD_LIN_K;
}

// Writes one K100 followed by its children, each parent line directly before its own child lines.
// A record's checks come before its Line call, so a rejected record leaves no half-built line of
// its own.
void TBloco_K::writeK100(const TRegistroK100& k)
{
    const TVersaoLeiaute ver = Bloco_0 ? Bloco_0->Registro0000()->COD_VER : vlVersao001;
    // Passed along with most quantities: 6 from version 013, 3 before it and also when no Bloco_0
    // is set. K200 and K280 pass a fixed 3 in every version.
    const int qv = ver >= vlVersao013 ? 6 : 3;
    // The period of the file comes from record 0000 if block 0 is attached, else from the dates of
    // this block.
    const QDate fileIni = Bloco_0 ? Bloco_0->Registro0000()->DT_INI : DT_INI;
    const QDate fileFin = Bloco_0 ? Bloco_0->Registro0000()->DT_FIN : DT_FIN;
    // Both ends of the K100 period must lie within the file period; the first and last day of the
    // file are allowed.
    require(!outside(k.DT_INI, fileIni, fileFin), "A data inicial está fora do periodo do EFD!");
    require(!outside(k.DT_FIN, fileIni, fileFin), "A data final está fora do periodo do EFD!");
    Line("K100");
    fD(k.DT_INI);
    fD(k.DT_FIN);
    lineK();

    for (const TRegistroK200& r : k.RegistroK200) {
        require(r.DT_EST == k.DT_FIN,
                "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
        // Stock that is held by, or belongs to, a third party needs a participant code. The trim
        // makes a code of blanks count as missing.
        require(!((r.IND_EST == estPropInformanteTerceiros || r.IND_EST == estPropTerceirosInformante)
                  && r.COD_PART.trimmed().isEmpty()),
                "O campo COD_PART será obrigatório conforme informação do campo IND_EST");
        Line("K200");
        fD(r.DT_EST);
        fT(r.COD_ITEM);
        fF(r.QTD, 3);
        fI(r.IND_EST);
        fT(r.COD_PART);
        lineK();
    }
    CountK200 += k.RegistroK200.Count();

    for (const TRegistroK210& r : k.RegistroK210) {
        // An order code or an end date without a start date fails here; a start date without a
        // code fails in the next check.
        require(!((!r.COD_DOC_OS.isEmpty() || isSet(r.DT_FIN_OS)) && !isSet(r.DT_INI_OS)),
                "O campo DT_INI_OS será obrigatório conforme informação do campo COD_DOC_OS ou DT_FIN_OS");
        require(!((isSet(r.DT_INI_OS) || isSet(r.DT_FIN_OS)) && r.COD_DOC_OS.isEmpty()),
                "O campo COD_DOC_OS será obrigatório conforme informação do campo DT_INI_OS ou DT_FIN_OS");
        require(!outside(r.DT_INI_OS, k.DT_INI, k.DT_FIN),
                "A data inicial deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100");
        require(!outside(r.DT_FIN_OS, k.DT_INI, k.DT_FIN),
                "A data final deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100");
        // Only a start later than the end fails; an order opened and closed on the same day
        // passes.
        require(!after(r.DT_INI_OS, r.DT_FIN_OS), "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS");
        Line("K210");
        fD(r.DT_INI_OS);
        fD(r.DT_FIN_OS);
        fT(r.COD_DOC_OS);
        fT(r.COD_ITEM_ORI);
        fF(r.QTD_ORI, qv);
        lineK();
        for (const TRegistroK215& c : r.RegistroK215) {
            Line("K215");
            fT(c.COD_ITEM_DES);
            fF(c.QTD_DES, qv);
            lineK();
        }
        CountK215 += r.RegistroK215.Count();
    }
    CountK210 += k.RegistroK210.Count();

    // DT_INI without a prefix is the start of the block's own period, not k.DT_INI. From
    // 2018-01-01 on, K220 has a fifth field for the destination quantity.
    const bool withQtdDest = DT_INI >= QDate(2018, 1, 1);
    for (const TRegistroK220& r : k.RegistroK220) {
        require(!outside(r.DT_MOV, k.DT_INI, k.DT_FIN), kForaK100);
        Line("K220");
        fD(r.DT_MOV);
        fT(r.COD_ITEM_ORI);
        fT(r.COD_ITEM_DEST);
        fF(r.QTD, qv);
        if (withQtdDest)
            fF(r.QTD_DEST, qv);
        lineK();
    }
    CountK220 += k.RegistroK220.Count();

    for (const TRegistroK230& r : k.RegistroK230) {
        // Together the two checks let three cases through: no code and no dates, a code with a
        // start date, or a code with both dates. The end date may stay unset, for example while
        // production is still open.
        require(!((!r.COD_DOC_OP.isEmpty() || isSet(r.DT_FIN_OP)) && !isSet(r.DT_INI_OP)),
                "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
        require(!((isSet(r.DT_INI_OP) || isSet(r.DT_FIN_OP)) && r.COD_DOC_OP.isEmpty()),
                "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
        Line("K230");
        fD(r.DT_INI_OP);
        fD(r.DT_FIN_OP);
        fT(r.COD_DOC_OP);
        fT(r.COD_ITEM);
        fF(r.QTD_ENC, qv);
        lineK();
        for (const TRegistroK235& c : r.RegistroK235) {
            // Only the lower bound is tested, and leaving on the day production starts is allowed.
            // If DT_INI_OP is unset, any date passes.
            require(!before(c.DT_SAIDA, r.DT_INI_OP),
                    "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do Registro K230");
            Line("K235");
            fD(c.DT_SAIDA);
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            fT(c.COD_INS_SUBST);
            lineK();
        }
        CountK235 += r.RegistroK235.Count();
    }
    CountK230 += k.RegistroK230.Count();

    for (const TRegistroK250& r : k.RegistroK250) {
        require(!outside(r.DT_PROD, k.DT_INI, k.DT_FIN), kForaK100);
        Line("K250");
        fD(r.DT_PROD);
        fT(r.COD_ITEM);
        fF(r.QTD, qv);
        lineK();
        for (const TRegistroK255& c : r.RegistroK255) {
            Line("K255");
            fD(c.DT_CONS);
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            fT(c.COD_INS_SUBST);
            lineK();
        }
        CountK255 += r.RegistroK255.Count();
    }
    CountK250 += k.RegistroK250.Count();

    for (const TRegistroK260& r : k.RegistroK260) {
        // Only the upper bound is tested, so goods that left before the K100 period began are
        // accepted, and an unset date passes as well.
        require(!after(r.DT_SAIDA, k.DT_FIN), "A data de saída deve ser menor ou igual a DT_FIN do Registro K100");
        Line("K260");
        fT(r.COD_OP_OS);
        fT(r.COD_ITEM);
        fD(r.DT_SAIDA);
        fF(r.QTD_SAIDA, qv);
        fD(r.DT_RET);
        fF(r.QTD_RET, qv);
        lineK();
        for (const TRegistroK265& c : r.RegistroK265) {
            Line("K265");
            fT(c.COD_ITEM);
            fF(c.QTD_CONS, qv);
            fF(c.QTD_RET, qv);
            lineK();
        }
        CountK265 += r.RegistroK265.Count();
    }
    CountK260 += k.RegistroK260.Count();

    for (const TRegistroK270& r : k.RegistroK270) {
        Line("K270");
        fD(r.DT_INI_AP);
        fD(r.DT_FIN_AP);
        fT(r.COD_OP_OS);
        fT(r.COD_ITEM);
        fFz(r.QTD_COR_POS, qv);
        fFz(r.QTD_COR_NEG, qv);
        fT(r.ORIGEM);
        lineK();
        for (const TRegistroK275& c : r.RegistroK275) {
            Line("K275");
            fT(c.COD_ITEM);
            fFz(c.QTD_COR_POS, qv);
            fFz(c.QTD_COR_NEG, qv);
            fT(c.COD_INS_SUBST);
            lineK();
        }
        CountK275 += r.RegistroK275.Count();
    }
    CountK270 += k.RegistroK270.Count();

    for (const TRegistroK280& r : k.RegistroK280) {
        // Corrections concern earlier periods, so the date must be strictly before the start: with
        // DT_INI at 2018-02-01, 2018-01-31 passes and 2018-02-01 throws.
        require(before(r.DT_EST, k.DT_INI),
                "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro K100");
        Line("K280");
        fD(r.DT_EST);
        fT(r.COD_ITEM);
        fFz(r.QTD_COR_POS, 3);
        fFz(r.QTD_COR_NEG, 3);
        fI(r.IND_EST);
        fT(r.COD_PART);
        lineK();
    }
    CountK280 += k.RegistroK280.Count();

    for (const TRegistroK290& r : k.RegistroK290) {
        // Same rule for code and dates as in K230.
        require(!((!r.COD_DOC_OP.isEmpty() || isSet(r.DT_FIN_OP)) && !isSet(r.DT_INI_OP)),
                "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
        require(!((isSet(r.DT_INI_OP) || isSet(r.DT_FIN_OP)) && r.COD_DOC_OP.isEmpty()),
                "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
        Line("K290");
        fD(r.DT_INI_OP);
        fD(r.DT_FIN_OP);
        fT(r.COD_DOC_OP);
        lineK();
        for (const TRegistroK291& c : r.RegistroK291) {
            // By now the K290 line is committed, so a bad quantity stops the run with the parent
            // already in the buffer.
            require(c.QTD.isPositive(),
                    "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291");
            Line("K291");
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            lineK();
        }
        CountK291 += r.RegistroK291.Count();
        // A second, independent child list: all K291 lines of the order come first, then all its
        // K292 lines.
        for (const TRegistroK292& c : r.RegistroK292) {
            require(c.QTD.isPositive(),
                    "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K292");
            Line("K292");
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            lineK();
        }
        CountK292 += r.RegistroK292.Count();
    }
    CountK290 += k.RegistroK290.Count();

    for (const TRegistroK300& r : k.RegistroK300) {
        require(!outside(r.DT_PROD, k.DT_INI, k.DT_FIN), kForaK100);
        Line("K300");
        fD(r.DT_PROD);
        lineK();
        // K301 and K302 follow the pattern of K291 and K292, with the production date of the K300
        // above them as their only date.
        for (const TRegistroK301& c : r.RegistroK301) {
            require(c.QTD.isPositive(),
                    "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K301");
            Line("K301");
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            lineK();
        }
        CountK301 += r.RegistroK301.Count();
        for (const TRegistroK302& c : r.RegistroK302) {
            require(c.QTD.isPositive(),
                    "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K302");
            Line("K302");
            fT(c.COD_ITEM);
            fF(c.QTD, qv);
            lineK();
        }
        CountK302 += r.RegistroK302.Count();
    }
    // Parent counters are raised after the loop, once all records of the type are written; an
    // empty list adds 0.
    CountK300 += k.RegistroK300.Count();
}

void TBloco_K::WriteRegistroK990()
{
    if (!m_k990)
        return;
    // Raised first so that K990 counts itself: a block without data has K001 and K990 and reports
    // 2.
    ++m_k990->QTD_LIN_K;
    Line("K990");
    fI(m_k990->QTD_LIN_K);
    Commit();
}

} // namespace sped

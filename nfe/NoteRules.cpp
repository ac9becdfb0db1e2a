/*
 * Works out a note's figures and codes from the values it is given, keeping no state between
 * calls. An item is priced first: ComputeItemTaxes sets its total and hands the base to
 * ItemTaxValues, and ComputeNoteTotals later adds up those stored values without recalculating
 * them. ApplyItemCfops changes the CFOP and the ICMS rate but not the tax values, so an item has
 * to be priced again for its ICMS value to follow a new rate. The remaining functions turn the
 * typed or stored texts for numbers, movements, purposes and situations into the form the note
 * uses. Bad note numbers are reported by exception, a bad carrier code by an empty optional.
 */
#include "nfe/NoteRules.h"

#include "nfce/NFCeConsole.h"

#include "core/TNucleo.h"

#include <stdexcept>

namespace nfe {

namespace {

QString digitsOrEmpty(const QString& s)
{
    return s.trimmed();
}

} // namespace

// One pass sums the rows, then the expenses and the grand total are derived. With one goods row of
// 100.00, discount 10.00, surcharge 5.00, insurance 2.00, other expenses 3.00 and freight 4.00,
// otherExpenses becomes 3 + 7 = 10 and noteTotal 100 + 10 + 4 - 10 = 104.00.
NoteTotals ComputeNoteTotals(const QList<TempItem>& rows, const QString& movement)
{
    NoteTotals t;
    t.items = int(rows.size());
    const QString code = MovementCode(movement);
    // The whole code must be C or T here, so a two-letter code starting with either does not
    // count, whereas the T test after the loop looks at the first letter alone.
    const bool stMovement = code.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0
        || code.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0;
    for (const TempItem& r : rows) {
        const Money base = r.total - r.valorDesc + r.valorAcrescimo;
        if (r.iss.isPositive()) {
            t.services += r.total;
            t.issBase += base;
            t.issValue += r.valorIss;
            t.pisServices += r.valorPis;
            t.cofinsServices += r.valorCofins;
        } else {
            t.products += r.total;
            if (r.icms.isPositive()) {
                // CST 60 rows of these movements go to the ST sums with their full base; in other
                // movements they join the ordinary ICMS sums. A row with a zero ICMS rate enters
                // neither, yet its PIS and COFINS still count.
                if (r.cstIcms.trimmed() == u"60" && stMovement) {
                    t.stBase += base;
                    t.stValue += r.valorIcms;
                } else {
                    // redBase is the percentage of the base that is kept: a base of 200.00 with
                    // redBase 80 adds 160.00.
                    t.icmsBase += base.percent(r.redBase);
                    t.icmsValue += r.valorIcms;
                }
            }
            // the value of this row replaces the one before
            t.ipi = r.valorIpi;
            t.pisGoods += r.valorPis;
            t.cofinsGoods += r.valorCofins;
        }
        t.discount += r.valorDesc;
        t.surchargeInsurance += r.valorAcrescimo + r.seguroItem;
        t.otherExpenses += r.outDespItem;
        t.freight += r.freteItem;
    }
    // Must come before noteTotal, which takes in surcharge and insurance only through
    // otherExpenses.
    t.otherExpenses += t.surchargeInsurance;
    // Cleared before the grand total, so a transfer's ST value is not added to it.
    if (MovementLetter(movement) == u"T") {
        t.stBase = Money();
        t.stValue = Money();
    }
    t.noteTotal = nucleo::RoundDecimals(5, t.products + t.services + t.stValue + t.ipi + t.otherExpenses + t.freight - t.discount);
    return t;
}

// Cutting instead of rounding at the fourth place avoids rounding up twice: 1.00496 would become
// 1.0050 and then 1.01, while the cut gives 1.0049 and then 1.00.
Money ItemTotal(Money qtd, Money valor)
{
    // the product cut at the fourth place rounds half up to the cent exactly
    // as the whole product does (the cut never crosses a half cent)
    return nucleo::RoundDecimals(2, qtd.mul(valor, Money::Rounding::TowardZero));
}

// The reduction applies to ICMS alone; the other taxes use the full base. With b 100.00, redBase
// 80 and icms 18, valorIcms is 14.40. Both percentages go into one call so that the reduced base
// is not rounded on its own.
void ItemTaxValues(TempItem& r, Money b, bool withIss)
{
    // the five-place rounding of the core keeps a four-place value
    r.valorIcms = nucleo::RoundDecimals(5, b.percent(r.redBase, r.icms));
    r.valorIpi = nucleo::RoundDecimals(5, b.percent(r.ipi));
    r.valorPis = nucleo::RoundDecimals(5, b.percent(r.pis));
    r.valorCofins = nucleo::RoundDecimals(5, b.percent(r.cofins));
    if (withIss)
        r.valorIss = nucleo::RoundDecimals(5, b.percent(r.iss));
}

void ComputeItemTaxes(TempItem& r)
{
    // The total has to be set first because the base is taken from it. It stays before discount
    // and surcharge: 2 x 10.00 with 1.00 off and 0.50 added gives total 20.00 and base 19.50.
    r.total = ItemTotal(r.qtd, r.valor);
    ItemTaxValues(r, r.total - r.valorDesc + r.valorAcrescimo, false);
}

// The functions hold a reference to dm, so it must outlive the returned object.
CfopLookups CfopLookups::of(const TdmNFe& dm)
{
    CfopLookups l;
    l.internalRate = [&dm](const QString& s) { return dm.GetInternalIcmsRate(s); };
    l.interstateRate = [&dm](const QString& a, const QString& b) { return dm.GetInterstateIcmsRate(a, b); };
    l.cfopByCst = [&dm](const QString& i, const QString& c) { return dm.GetCfopByCst(i, c); };
    l.findCfopByCst = [&dm](const QString& i, const QString& c, const QString& f) { return dm.FindCfopByCst(i, c, f); };
    return l;
}

void ApplyItemCfops(QList<TempItem>& rows, const CfopContext& c, const CfopLookups& l)
{
    const QString chosen = c.chosenCfop.trimmed();
    const QString s = chosen.left(1);
    const QString m = MovementLetter(c.movement);
    // every row is worked out first, so a failed look-up changes none
    QList<TempItem> out = rows;
    for (TempItem& r : out) {
        const QString cst = r.cstIcms.trimmed();
        if (m == u"D" || m == u"C" || m == u"T")
            r.cfop = chosen;
        // Chosen CFOPs starting with 5 use the issuer's internal rate and those starting with 6
        // the interstate one. In a sale with any other first digit the row keeps its CFOP unless
        // the CST table below supplies one.
        if (s == u"5" && m == u"V") {
            if (cst == u"00" || cst == u"20") {
                r.cfop = QStringLiteral("5102");
                r.icms = l.internalRate(c.issuerState);
            } else if (cst == u"40") {
                r.cfop = QStringLiteral("5102");
            } else if (cst == u"60") {
                r.cfop = QStringLiteral("5405");
            } else {
                r.cfop = chosen;
            }
        } else if (s == u"6" && m == u"V") {
            if (cst == u"00" || cst == u"20") {
                r.cfop = QStringLiteral("6102");
                // An origin other than 0 or 1 leaves the item's ICMS rate unchanged.
                const QString origin = r.cstOrigem.trimmed();
                if (origin == u"0")
                    r.icms = l.interstateRate(c.issuerState, c.recipientState);
                else if (origin == u"1")
                    r.icms = Money::fromUnits(4);
            } else if (cst == u"40") {
                r.cfop = QStringLiteral("6102");
            } else if (cst == u"60") {
                r.cfop = QStringLiteral("6404");
            } else {
                r.cfop = chosen;
            }
        }
        // The table overrides the fixed codes above, and the chosen CFOP overrides both when the
        // table lists it for this CST. With 5102 chosen and CST 60, the row goes to 5405, then to
        // the table's code if there is one, then back to 5102 if that pair is listed. The rate set
        // above stays in each case.
        if (m == u"V") {
            const QString byCst = l.cfopByCst(c.issuerCode, cst);
            if (!byCst.isEmpty())
                r.cfop = byCst;
            if (!l.findCfopByCst(c.issuerCode, cst, chosen).isEmpty())
                r.cfop = chosen;
        }
    }
    rows = out;
}

// Pads but never cuts, so a longer number keeps its extra digits.
QString NineDigits(qlonglong n)
{
    return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

ProposedNumber NextNumber(const QString& lastIn, const QString& series)
{
    const QString last = digitsOrEmpty(lastIn);
    if (last.isEmpty())
        return {series, QStringLiteral("000000001")};
    bool ok = false;
    const qlonglong n = last.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(("the last NF-e number \"" + last + "\" is not a number").toStdString());
    // The series moves on only when the nine digits are used up: series 001 after 999999999 gives
    // 002 with 000000001, and series 999 throws. Below that limit the series is returned just as
    // it was passed in.
    if (n < 999999999)
        return {series, NineDigits(n + 1)};
    bool seriesOk = false;
    const int s = series.trimmed().toInt(&seriesOk);
    if (!seriesOk || s + 1 > 999)
        throw std::invalid_argument(("the NF-e series \"" + series + "\" has no series after it").toStdString());
    return {QStringLiteral("%1").arg(s + 1, 3, 10, QLatin1Char('0')), QStringLiteral("000000001")};
}

bool IsSequenceGap(qlonglong typed, const QString& lastIn)
{
    const QString last = digitsOrEmpty(lastIn);
    qlonglong l = 0;
    if (!last.isEmpty()) {
        bool ok = false;
        l = last.toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(("the last NF-e number \"" + last + "\" is not a number").toStdString());
    }
    // After 10, the number 12 passes and 13 is a gap. A number at or below the last one is not a
    // gap either, so this does not detect repeats.
    return typed > l + 2;
}

QString MovementLetter(const QString& movement)
{
    return movement.left(1);
}

QString MovementCode(const QString& movement)
{
    return movement.left(2).trimmed();
}

QString StoredPurposeText(const QString& purpose)
{
    // The text is not trimmed, so a leading space gives the empty result.
    const QString p = purpose.left(1);
    if (p == u"1")
        return QStringLiteral("NORMAL");
    if (p == u"2")
        return QStringLiteral("COMPLEMENTAR");
    if (p == u"3")
        return QStringLiteral("AJUSTE");
    if (p == u"4")
        return QStringLiteral("DEVOLUÇÃO");
    return QString();
}

Colour SituationColour(const QString& situation)
{
    if (situation == u"VALIDADA")
        return Colour::Black;
    // Only the beginning is compared, so any text following the authorization phrase keeps the
    // note green. Both comparisons are case-sensitive.
    if (situation.left(24) == u"Autorizado o uso da NF-e")
        return Colour::Green;
    return Colour::Red;
}

bool IsValidEmail(const QString& text)
{
    // the NFC-e console's check: "@" after the first character, a "." two
    // or more characters after it, and a plain address
    return nfce::NFCeConsole::IsValidEmail(text);
}

// 7 becomes 007 and 0 becomes 000; empty text, negative numbers and 1000 or more give no code.
std::optional<QString> CarrierCode(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 999)
        return std::nullopt;
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace nfe

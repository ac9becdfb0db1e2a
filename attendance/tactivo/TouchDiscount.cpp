/*
 * Holds the key logic of the number pad and the rules of the sale discount. Showing the dialog
 * fixes the gross total that the percentages are taken of, so it must run before anything is
 * validated. Confirming validates the keyed text, which leaves the accepted discount in the shared
 * sale figures, then spreads that amount over the cart lines and recalculates. Refusals come back
 * as text and a flag, and the cart lines are not touched then.
 */
#include "attendance/tactivo/TouchDiscount.h"

#include "attendance/AttendanceScreenRules.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "pos/SaleDialogRules.h"
#include "pos/TillParameters.h"

using namespace Qt::StringLiterals;

namespace {
// The touch dialogs show their amounts with a decimal point.
const NumberSeparators kPoint{QLatin1Char('.'), QLatin1Char(',')};
}

namespace tactivo {

void NumberPad::Reset()
{
    m_decimal = false;
    m_numbering = false;
    m_display = u"0"_s;
}

// The first key after a reset replaces whatever is displayed. Keys 0 and 5 give "0" and then "5",
// while 0, decimal and 5 keep the zero, since stripping stops once a decimal sign is in.
void NumberPad::Digit(int n)
{
    if (!m_numbering) {
        m_display = u"0"_s;
        m_decimal = false;
    }
    m_display += QString::number(n);
    if (!m_decimal) {
        // a whole number: no leading zeros
        while (m_display.size() > 1 && m_display.startsWith(u'0'))
            m_display.remove(0, 1);
    }
    m_numbering = true;
}

void NumberPad::Decimal()
{
    if (!m_numbering)
        m_display = u"0"_s;
    // A second press adds no further sign, so a number holds one at most.
    if (!m_decimal)
        m_display += m_usFormat ? u'.' : u',';
    m_decimal = true;
    m_numbering = true;
}

TouchDiscount::TouchDiscount(TNucleo& nucleo, TdtmVenda& venda, attendance::AttendanceScreenRules& rules)
    : m_nucleo(nucleo), m_venda(venda), m_rules(rules)
{
}

QString TouchDiscount::InvalidNumberText()
{
    return u"You Need to Inform Valid Numerical Value!!!!"_s;
}

QString TouchDiscount::AbovePermittedText()
{
    return u"WARNING\r\n \r\nTHE DISCOUNT VALUE IS ABOVE PERMITTED.\r\nPLEASE CORRECT THE SAME OR CANCEL THIS OPERATION.\r\n \r\n"
           u"IN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT"_s;
}

QString TouchDiscount::Show()
{
    m_rules.totals().RecalculateSaleTotals();
    m_total = m_rules.state().figures.gross;
    return m_rules.state().figures.saleDiscount.format(u"#######0.00", kPoint);
}

// The result is a percentage. In calculation mode 1 it comes from the payments already entered:
// 200 paid at 5 and 100 paid at 10 add up to 20, which is then related to the total.
Money TouchDiscount::AllowedPercentage()
{
    TillParameters till(m_nucleo);
    if (till.GetGeralDescontoCalculo() != 1)
        return till.GetGeralDescontoValorMaximo();
    // the payment forms' own discounts over what was paid with them
    const attendance::AttendanceState& st = m_rules.state();
    Money sum;
    for (const QSqlRecord& r : db::fetchAll(m_venda.connection(),
                                            u"SELECT Vlrpag, DescontoPadrao FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"_s,
                                            {st.terminal, st.session}))
        sum += Money::fromDb(r.value(0)).mul(Money::fromDb(r.value(1))).div(Money::fromUnits(100));
    return saledialogs::CouponDiscount::CapOfLimit(sum, m_total);
}

QString TouchDiscount::Validate(const QString& display, bool percent, bool* ok)
{
    *ok = false;
    attendance::SaleFigures& f = m_rules.state().figures;
    const Money allowed = AllowedPercentage();
    QString t = display.trimmed();
    // The pad may have written either decimal sign, so both become a comma before parsing.
    t.replace(u'.', u',');
    if (t.endsWith(u'%')) {
        t.chop(1);
        percent = true;
    }
    std::optional<Money> value = Money::parse(t.trimmed());
    // Unlike a refusal for size, this hands the text back for correction and leaves the figures
    // alone.
    if (!value || value->isNegative()) {
        prompts::warning(InvalidNumberText());
        return display;
    }
    const Money hundred = Money::fromUnits(100);
    // From here on the value is an amount: 7.5 percent of 200 becomes 15.00.
    if (percent)
        value = m_total.mul(*value).div(hundred).rounded(2, Money::Rounding::HalfAwayFromZero);
    auto refuse = [&] {
        f.saleDiscount = Money();
        f.itemDiscounts = Money();
        return u"0.00"_s;
    };
    // With 10 percent allowed on 200, exactly 20.00 passes and 20.01 needs the authorisation.
    if (*value > m_total.mul(allowed).div(hundred)) {
        // Without a callback set, the answer is a refusal.
        if (!requestAccess || !requestAccess(2, 8, u"GeralDescontoporNota"_s))
            return refuse();
        // After the grant this limit replaces the allowed percentage. If no limit source is set it
        // is zero, which refuses the amount.
        const Money limit = sessionLimit ? sessionLimit() : Money();
        if (*value > m_total.mul(limit).div(hundred)) {
            prompts::info(AbovePermittedText());
            return refuse();
        }
    }
    // Calcula_Desconto: the whole discount is the items' discount, no surcharge
    f.itemDiscounts = *value;
    f.itemSurcharges = Money();
    *ok = true;
    return value->format(u"######0.00", kPoint);
}

bool TouchDiscount::Confirm(const QString& display, bool percent, QString* shown)
{
    bool ok = false;
    const QString text = Validate(display, percent, &ok);
    if (shown)
        *shown = text;
    if (!ok)
        return false;
    attendance::AttendanceState& st = m_rules.state();
    const Money discount = st.figures.itemDiscounts;
    m_rules.lines().SpreadDiscountOverCartLines(st.exchangeMode, discount);
    m_rules.lines().SpreadSurchargeOverCartLines(Money());
    // In mode 1 the payments stay, because the allowed percentage is derived from them.
    if (TillParameters(m_nucleo).GetGeralDescontoCalculo() == 0) {
        // a new discount changes what is to be paid
        m_venda.ClearSessionPayments(st.terminal, st.session);
        st.figures.paid = Money();
        st.paymentRegistered = false;
    }
    // Comes last so that the totals take in the changed lines and the payments just removed.
    m_rules.totals().RecalculateSaleTotals();
    return true;
}

} // namespace tactivo

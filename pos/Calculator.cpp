/*
 * Runs a pocket calculator as a small state machine driven by key captions. Press routes each
 * caption to a handler; digits edit the display text, and an operator key turns that text into
 * Money and applies the operator pressed before it. So 2 + 3 = adds only when = arrives, showing
 * 5.00. The entry state decides whether a digit extends the display or starts a new number.
 */
#include "pos/Calculator.h"

#include "core/Prompt.h"

Calculator::Calculator()
{
    // OperatorClick calls this unchecked, so it must always hold something callable.
    divisionByZero = [] { prompts::info(QStringLiteral("Can not Divide by zero")); };
    Activate();
}

void Calculator::Activate()
{
    m_decimalEntry = false;
    m_operands = 0;
    m_entry = Entry::None;
    m_pending = QLatin1Char(' ');
    m_display = QStringLiteral("0");
}

Money Calculator::value(const QString& text) const
{
    const std::optional<Money> v = Money::parse(text);
    if (!v)
        throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text).toStdString());
    return *v;
}

void Calculator::NumberClick(int digit)
{
    if (m_entry != Entry::Nums) {
        m_display = QStringLiteral("0");
        m_decimalEntry = false;
    }
    const QString d = QString::number(digit);
    // Decimals are appended as plain text, so trailing zeros survive while typing; whole numbers
    // are reparsed and reformatted, which drops the leading zero.
    if (m_decimalEntry) {
        m_display += d;
    } else {
        const QString typed = m_display == QLatin1String("0") ? d : m_display + d;
        // a number beyond what the calculator holds takes no more digits
        if (const std::optional<Money> v = Money::parse(typed))
            m_display = v->format(u"0");
    }
    if (m_entry == Entry::Neg)
        m_display.prepend(QLatin1Char('-'));
    m_entry = Entry::Nums;
}

void Calculator::DecimalClick()
{
    if (m_entry == Entry::Neg || m_entry != Entry::Nums) {
        m_display = QStringLiteral("0");
        m_decimalEntry = false;
    }
    if (!m_decimalEntry)
        m_display += numberSeparators().decimal;
    m_decimalEntry = true;
    m_entry = Entry::Nums;
}

void Calculator::OperatorClick(QChar c)
{
    m_saved = m_display;
    // Only a typed number counts as an operand, so pressing + then * just replaces the pending
    // operator.
    if (m_entry == Entry::Nums)
        ++m_operands;
    if (m_operands == 1) {
        // Rereading the display picks up a sign change made after a result: 5 = +/- + 3 = gives
        // -2.00.
        m_accumulator = value(m_display);
        if (c == QLatin1Char('-') && m_entry != Entry::Nums && m_pending != QLatin1Char('=')) {
            // a minus right after an operator starts a negative number
            m_display = QStringLiteral("-");
            m_entry = Entry::Neg;
        }
    } else if (m_operands == 2) {
        m_second = value(m_saved);
        switch (m_pending.toLatin1()) {
        case '+':
            m_accumulator += m_second;
            break;
        case '-':
            m_accumulator -= m_second;
            break;
        case '*':
        case '%':
            m_accumulator = m_accumulator.mul(m_second);
            break;
        case '/':
            // On a zero divisor the accumulator keeps its value, so 6 / 0 = shows 6.00 after the
            // message.
            if (m_second.isZero())
                divisionByZero();
            else
                m_accumulator = m_accumulator.div(m_second);
            break;
        // A number typed after = starts afresh and replaces the old result.
        case '=':
            m_accumulator = m_second;
            break;
        default:
            break;
        }
        m_display = m_accumulator.format(u"#0.00");
        m_operands = 1;
    } else if (m_operands == 0) {
        if (c == QLatin1Char('-') && m_entry != Entry::Neg) {
            m_display.prepend(QLatin1Char('-'));
            m_entry = Entry::Neg;
        }
    }
    // While a minus sign is being entered the earlier operator stays pending, so 2 * - 3 = gives
    // -6.00.
    if (m_entry != Entry::Neg) {
        m_entry = Entry::None;
        m_pending = c;
    }
}

// Completes the calculation at once by faking a second operand: 200 * 10 % turns 10 into 0.1, then
// multiplies to show 20.00.
void Calculator::PercentClick()
{
    m_display = value(m_display).div(Money::fromUnits(100)).toPlainText();
    m_entry = Entry::None;
    m_pending = QLatin1Char('%');
    ++m_operands;
    m_decimalEntry = true;
    OperatorClick(QLatin1Char('='));
}

// Keeps the accumulator and pending operator, so 2 + 3 CE 4 = gives 6.00.
void Calculator::ClearEntry()
{
    m_display = QStringLiteral("0");
    m_decimalEntry = false;
    m_entry = Entry::CE;
}

void Calculator::ClearAll()
{
    m_display = QStringLiteral("0");
    m_accumulator = Money();
    m_second = Money();
    Activate();
}

// Edits the text instead of reformatting it, so decimals already typed stay as they are.
void Calculator::ChangeSign()
{
    const Money v = value(m_display);
    if (v.isPositive())
        m_display.prepend(QLatin1Char('-'));
    else if (v.isNegative())
        m_display.remove(0, 1);
    else
        m_display = QStringLiteral("0");
}

// Named captions must be tested before the fallback, which passes on only the first character: +/-
// would otherwise act as +.
void Calculator::Press(const QString& caption)
{
    if (caption.size() == 1 && caption[0].isDigit())
        NumberClick(caption[0].digitValue());
    else if (caption == u".")
        DecimalClick();
    else if (caption == u"%")
        PercentClick();
    else if (caption == u"C")
        ClearAll();
    else if (caption == u"CE")
        ClearEntry();
    else if (caption == u"+/-")
        ChangeSign();
    else if (!caption.isEmpty())
        OperatorClick(caption[0]);
}

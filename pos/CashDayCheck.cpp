/*
 * Checks a typed cash day against the till's open shift before the computer's clock is touched.
 * Confirm runs Checa_Val_Data first and calls the clock setter only when that returned true. Each
 * refusal shows its own box, so a caller only has to act on the result.
 */
#include "pos/CashDayCheck.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"

#include <QDate>

namespace {

void errorBox(const QString& text)
{
    prompts::error(text, Tmsn::defaultCaption());
}

const QString kCloseFirst = QStringLiteral("VOCÊ DEVERÁ REALIZAR PRIMEIRAMENTE O ENCERRAMENTO DO OPERADOR!!!");

} // namespace

CashDayCheck::CashDayCheck(TNucleo& nucleo, const QString& company, const QString& till)
    : m_nucleo(nucleo), m_company(company), m_till(till)
{
}

const QString& CashDayCheck::invalidDateText()
{
    static const QString t = QStringLiteral("Data Inválida!!!");
    return t;
}

bool CashDayCheck::Checa_Val_Data(const QString& dateText)
{
    bool result = true;
    // The shift object is built for this one call and not kept as a member, so no shift state is
    // shared between two checks.
    TLogOperadorCaixa shift(m_nucleo, m_company, m_till);
    TCaixa& c = shift.caixa();
    const QString name = c.GetOpenCashierSessionOperatorName();
    const bool anotherDate = c.IsOpenCashierSessionFromAnotherDate();
    const QString opening = c.OpeningDate.toString(QStringLiteral("dd/MM/yyyy"));
    if (!name.isEmpty() && anotherDate) {
        errorBox(QStringLiteral("DATA INFORMADA DIFERENTE DA DATA ATUAL DO MOVIMENTO.\r\n\r\nDATA INFORMADA: ") + dateText
                 + QStringLiteral("\r\nDATA MOVIMENTO: ") + opening + QStringLiteral(" - ") + name + QStringLiteral("\r\n\r\n") + kCloseFirst);
        // There is no early return: the second check still runs, so a shift left from another day
        // and a differing typed date bring up two boxes in a row.
        result = false;
    }
    // without an open shift there is no movement date to compare with
    const bool shiftOpen = c.HasOpenCashierSession();
    const QDate typed = QDate::fromString(dateText.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A text that is no date, such as 31/02/2024, parses to an invalid QDate, which differs from a
    // valid opening date and is refused here. Blank text skips this comparison.
    if (shiftOpen && !dateText.trimmed().isEmpty() && typed != c.OpeningDate) {
        errorBox(QStringLiteral("DATA INFORMADA DIFERENTE DA DATA ATUAL DO MOVIMENTO.\r\n\r\nDATA INFORMADA: ") + dateText
                 + QStringLiteral("\r\nDATA DO MOV. NO SISTEMA   : ") + opening + QStringLiteral("\r\n\r\n") + kCloseFirst);
        result = false;
    }
    return result;
}

bool CashDayCheck::Confirm(const QString& dateText, const QString& timeText)
{
    if (!Checa_Val_Data(dateText))
        return false;
    // a refused clock change is logged by the clock setter; the day is confirmed
    tillcore::SetSystemClock(dateText + QLatin1Char(' ') + timeText);
    return true;
}

/*
 * Fills the selection of the shared cash summary from the workstation's parameters and the till's
 * open shift, then lets that summary do the computing and printing. Opening ends with a first
 * computation, and each later computation rebuilds the totals line from the fresh rows. The line
 * is kept as text, so a changed selection shows in it after the next computation.
 */
#include "attendance/tactivo/TouchCashSummary.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "report/Bands.h"
#include "backoffice/general/TillShifts.h"

using namespace Qt::StringLiterals;

namespace tactivo {

TouchCashSummary::TouchCashSummary(TNucleo& nucleo, TdtmVenda& venda) : m_nucleo(nucleo), m_venda(venda), m_summary(nucleo) {}

// A total of 100 over 4 payments gives an average of 25. A zero or negative total, or no payments,
// gives 0 and avoids a division by zero. The amount subtracted is a fixed zero, so the same figure
// stands on both sides.
QString TouchCashSummary::TotalsLine(qint64 payments, Money total)
{
    const Money average = total.isPositive() && payments > 0 ? total.divInt(payments) : Money();
    const QString amount = report::formatMask(total, u"###,###,##0.00");
    return u"Payts.: "_s + report::formatMask(payments, u"###,###,##0") + u" Amount: "_s + amount + u" - "_s
           + report::formatMask(Money(), u"###,###,##0.00") + u" = "_s + amount + u"  AVG: "_s
           + report::formatMask(average, u"###,###,##0.00") + u" "_s;
}

void TouchCashSummary::Open(const QDate& today)
{
    Tparametro& p = m_nucleo.parametro();
    cashsummary::Selection& s = m_summary.selection();
    // Starts from a blank selection so that no filter of an earlier opening survives.
    s = cashsummary::Selection();
    s.store = p.GetIdEstoqueAcabado();
    s.till = p.GetCaixa();
    const QString company = u"00"_s + s.store;
    QString opened, operatorCode;
    tillshifts::OpenShiftField(m_nucleo, 2, company, s.till, opened);
    tillshifts::OpenShiftField(m_nucleo, 1, company, s.till, operatorCode);
    const QDate start = QDate::fromString(opened, u"dd/MM/yyyy"_s);
    s.start = start.isValid() ? start : today;
    s.end = today;
    // without an open shift every operator of the till counts
    if (!operatorCode.trimmed().isEmpty())
        m_summary.CheckOperator(operatorCode);
    Summarise();
}

int TouchCashSummary::Summarise()
{
    const int n = m_summary.Summarise();
    const RowSet& r = m_summary.rows();
    // The totals line reads the first row alone; without rows both figures are zero.
    const QSqlRecord* first = r.isEmpty() ? nullptr : &r.rows.first();
    m_totals = TotalsLine(first ? first->value(u"ContPag"_s).toLongLong() : 0, first ? Money::fromDb(first->value(u"TotPag"_s)) : Money());
    return n;
}

bool TouchCashSummary::Print() { return m_summary.Print(u"Resumo do Caixa"_s, 1, false); }

} // namespace tactivo

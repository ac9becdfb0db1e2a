#pragma once
// The touch attendance's cash summary ("SALES SUMMARY"): the issued sales'
// payments of the workstation's store and till, taken by one operator in a
// period, summed per payment form (the shared summary's rows), with the
// touch totals line, and the 40-column cash summary. It opens on the
// period of the till's open operator shift, for its operator.

#include "backoffice/finance/cashsummary/CashSummary.h"

class TNucleo;
class TdtmVenda;

namespace tactivo {

class TouchCashSummary {
public:
    TouchCashSummary(TNucleo& nucleo, TdtmVenda& venda);

    static QString Title() { return QStringLiteral("SALES SUMMARY"); }
    // "Payts.: n Amount: t - 0 = t  AVG: a " (the average 0 without a positive total).
    static QString TotalsLine(qint64 payments, Money total);

    cashsummary::Selection& selection() { return m_summary.selection(); }

    // FormShow: the open shift's opening date (today when there is none
    // or it is no date) to today, the workstation's till, the shift's
    // operator with its name; then the first computation.
    void Open(const QDate& today);
    // The operator field's Enter (the shared checks and texts).
    bool CheckOperator(const QString& typed) { return m_summary.CheckOperator(typed); }
    // btnOkClick: the rows per payment form and the totals line.
    int Summarise();
    const RowSet& rows() const { return m_summary.rows(); }
    QString totalsLine() const { return m_totals; }
    // btnPrint: the 40-column cash summary with its analytic part.
    bool Print();

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    cashsummary::CashSummary m_summary;
    QString m_totals = QStringLiteral("Total:");
};

} // namespace tactivo

#pragma once
// The agreement purchases of one customer without widgets: the agreement
// instalments of the customer's coupon sales and the balance of the current
// billing date (the first agreement due date of the last customer choice).
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QString>

class TNucleo;

class TfrmConsultaConvenioRules {
public:
    explicit TfrmConsultaConvenioRules(TNucleo& nucleo);

    QString CustomerCode;

    // Opens the list; with rows, the limit, the purchases due on the billing
    // date and what is left; without, the notice. The row count.
    int FormShow();
    const RowSet& qrFaturas() const { return m_list; }
    // The billing date given, else currentSale().FirstDueDate.
    QDate billingDate;

    Money limit() const { return m_limit; }
    Money purchases() const { return m_purchases; }
    Money available() const { return m_limit - m_purchases; }
    // "R$ ###,##0.00" texts of the three totals.
    QString limitText() const;
    QString purchasesText() const;
    QString availableText() const;

private:
    TNucleo& m_nucleo;
    RowSet m_list;
    Money m_limit, m_purchases;
};

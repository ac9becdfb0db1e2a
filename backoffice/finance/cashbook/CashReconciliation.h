#pragma once
// "CONCILIAÇÃO DE DINHEIRO" without its window: one cash operator's day at a
// store (the day's cash sales and the store-cash entries and exits of form
// "001"), the account chosen for each line, and "Lançar", which posts every
// line into company cash account "0001", settles the instalments the till
// received without registering them, and marks the sources reconciled, so
// the day is never posted twice.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashBookList.h"

#include <QDate>
#include <QString>

class TNucleo;

namespace cashbook {

class CashReconciliation {
public:
    CashReconciliation(TNucleo& nucleo, TdmFinanceiro& finance, Session session);

    // Enter in the operator box: the day's balance and lines; true when
    // "Lançar" may post them (the day has lines and none is reconciled).
    // Without a company, or for a day with no lines or already reconciled,
    // says so.
    bool Search(const QString& company, const QString& operatorId, const QDate& date);
    Money balance() const { return m_balance; }
    // "TOTAL: R$ " and the balance.
    QString TotalText() const;
    QList<TdmFinanceiro::ReconciliationLine>& lines() { return m_finance.qryConciliarCaixaLoja(); }

    // F5 on a line: the chart-of-accounts picker, its code into the line; a
    // reconciled line is refused. True when the line changed.
    bool ChooseAccount(int line);
    // "Lançar" (then the search again): false, nothing written, when a line
    // lacks its account or its description, or when another workstation
    // reconciled, reversed or changed a line's source since the search (the
    // warning names it; nothing of the day is posted).
    bool Post(const QString& company, const QString& operatorId, const QDate& date);

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    Session m_session;
    Money m_balance;
};

} // namespace cashbook

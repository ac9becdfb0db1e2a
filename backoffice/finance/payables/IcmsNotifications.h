#pragma once
// The ICMS notifications of purchase notes ("NOTIFICAÇÕES DE ICMS",
// TfrmNotificacaoICMS): the difference between 18 % of a purchase note's
// items and their own ICMS, corrected by the user (clearance date, due
// date, value) and posted as the payable "N.ICMS-<note>" to a creditor and
// an account.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QString>

class TNucleo;

namespace icms {

struct Filter {
    QString company;      // Codemp; empty: every store
    QString supplier;     // Codcli of the note; empty: any
    QString noteNumber;   // NumeroNF; empty: any
    QDate start, end;     // entry date, whole days
    bool confirmedOnly = false;
};

// 18 % of the items' totals less each item's own ICMS.
Money NotificationOf(const QList<std::pair<Money, Money>>& itemTotalsAndRates);

class IcmsNotifications {
public:
    IcmsNotifications(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session);

    static QString Heading() { return QStringLiteral("NOTIFICAÇÕES DE ICMS"); }

    // Recomputes the value of every purchase note not yet posted, then lists
    // the notes of the filter owing a notification, with their count and sum.
    int Search(const Filter& f);
    const RowSet& rows() const { return m_rows; }
    int count() const { return m_rows.count(); }
    Money total() const { return m_total; }

    // The user's values of a row: refused (with the box, nothing written)
    // for a posted row (posted elsewhere since the search, too) or a value
    // not below the note's total.
    bool Edit(int row, const QDate& clearance, const QDate& due, Money value);
    // F4: the payable of the row's notification to the creditor and the
    // account, the note marked posted, in one transaction. The note is read
    // again under its lock: posted by another workstation, or its value or
    // dates changed since the search, it is refused naming the note.
    bool Post(int row, const QString& creditor, const QString& account);

private:
    void reload();

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    Filter m_filter;
    RowSet m_rows;
    Money m_total;
};

} // namespace icms

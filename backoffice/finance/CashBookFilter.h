#pragma once
// What the company cash-book list shows: its period, the account and company
// codes, the text the descriptions hold, the chart-of-accounts range, whether
// reversed entries are listed and the order.

#include <QDate>
#include <QString>

struct CashBookFilter {
    QDate from, to;
    QString account;                // part of Codcaixa; empty: every account
    QString companyName;            // Nomfan of the filtered company (headings)
    QString company;                // part of Codemp; empty: every company
    QString description;            // part of Descri
    QString rangeFrom = QStringLiteral("0");
    QString rangeTo = QStringLiteral("999999999999999");
    bool showReversed = false;
    bool byAccountName = false;     // by account name, date and number; else by date, number and name

    // The range counts only when its lower end is above "0" and its upper
    // end below "999999999999999" (compared as texts).
    bool rangeActive() const
    {
        return rangeFrom > QStringLiteral("0") && rangeTo < QStringLiteral("999999999999999");
    }
};

#pragma once
// The receivables list's state for the whole run of the program: its
// filters, period, order and the key of the row it returns to, shared with
// its filter and search dialogs, the title entry and the printouts. Every
// text reaches the list query as a bound value; the order is a column of
// the list, never a text from outside.

#include <QDate>
#include <QString>

struct ReceivablesListState {
    // the row the list returns to after a refresh
    QString LocateTitle, LocateCustomer, LocateSeller, LocateCompany;
    QString PaymentFormText;     // part of the payment form's description
    QString CustomerName;        // part of the customer's name
    QString CustomerCode;        // part of the customer's code
    QString CustomerDocument;    // CNPJ (14) or CPF (11), digits; anything else is not a filter
    QString CompanyCode;         // part of the company code; empty: every company
    QString CompanyName;         // the company's trade name, for the report headings
    QString SellerName, CollectorName, DocumentNumber;
    int OrderColumn = -1;        // the grid column the order follows; -1 the opening order
    // An order a list takes from its own fixed clauses instead (the school
    // list's); empty: OrderColumn's.
    QString FixedOrder;
    QString EntryCompany, EntrySeller;
    QString EntryEmissionDate;   // dd/mm/yyyy
    QString AccountFrom = QStringLiteral("0");
    QString AccountTo = QStringLiteral("999999999999999");
    QDate PeriodStart, PeriodEnd;
    int SettledOnly = 0;
    int OpenOnly = 0;
    int ByDueDate = 1;
    int ByEmissionDate = 0;
    int ByPaymentDate = 0;
    // the grid column whose title shows as the sort column
    int SortedColumn = 0;
    // the filter indicator of the open list
    bool FilterOn = true;

    // The account range takes part in the query.
    bool AccountRangeActive() const
    {
        return AccountFrom > QStringLiteral("0") && AccountTo < QStringLiteral("999999999999999");
    }

    static ReceivablesListState& instance();
};

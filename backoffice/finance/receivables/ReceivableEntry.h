#pragma once
// The receivable title keyed by hand ("TÍTULO A RECEBER"): company,
// customer, seller, account, emission date, value, discount, number of
// instalments, payment form, note, commission and collector. Confirmed, the
// title and its instalments are stored together: the value split by the
// installation's segment (config.ini Marlune/Segmento), the due dates
// spaced by the payment form's days and moved off weekends (a Saturday two
// days on, a Sunday one). For a cheque payment form the instalments are the
// customer's cheques, keyed one by one with their numbers and due dates.

#include "backoffice/finance/ReceivablesListState.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

namespace receivables {

// A due date off the weekend: Saturday + 2, Sunday + 1.
QDate OffWeekend(const QDate& d);
// The due dates of n instalments: the first as given, each next one the
// previous plus `days`, moved off the weekend (the moved date is the base
// of the next).
QList<QDate> InstalmentDueDates(const QDate& first, int n, int days);
// The values of n instalments of the net value: with segment 6 each the
// whole value; otherwise the value / n at two decimals, the last one what
// is left (100,00 in 3: 33,33 33,33 33,34).
QList<Money> InstalmentValues(Money total, int n, int segment);

class ReceivableEntry {
public:
    ReceivableEntry(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, int segment,
                    ReceivablesListState& state = ReceivablesListState::instance());

    static QString Heading() { return QStringLiteral("TÍTULO A RECEBER"); }
    bool monthFirst() const;

    // The boxes' lists: companies (Codemp, NOMFAN), customers (codcli,
    // nomcli, idConta), sellers and collectors (Codfun, Nomabv), accounts
    // (Codigo, Nome "Conta - Descricao"), payment forms (Codope, Nome,
    // QTDPRC, NUMDIA, PERCEN, TipCart, TipCheq) and banks (Codban, Desban).
    void OpenLists();
    const QList<QSqlRecord>& companies() const { return m_companies; }
    const QList<QSqlRecord>& customers() const { return m_customers; }
    const QList<QSqlRecord>& sellers() const { return m_sellers; }
    const QList<QSqlRecord>& collectors() const { return m_collectors; }
    const QList<QSqlRecord>& accounts() const { return m_accounts; }
    const QList<QSqlRecord>& paymentForms() const { return m_forms; }
    const QList<QSqlRecord>& banks() const { return m_banks; }

    // What the form keys, as its boxes hold it.
    struct Title {
        QString company, customer, seller, account, collector, paymentForm, bank;
        QString emission;         // date text
        QString value, discount, discountPercent, count, commission, net;
        QString note, document;
        QString firstDue;         // date text
    };
    // A new title: the list's proposed company, seller and emission date,
    // the title number the next one would take, no commission.
    Title Prepare();
    QString proposedNumber() const { return m_proposedNumber; }

    // The payment form chosen: its instalment limit, the first due date
    // (emission + its days, off the weekend), a card form's fee as the
    // discount, a cheque form's cheque panel. False (with the box) for a
    // form without its instalment parameters.
    bool ChoosePaymentForm(Title& t);
    bool chequeForm() const { return m_cheque; }
    int maxCount() const { return m_maxCount; }
    int days() const { return m_days; }
    // The cheque being keyed (from 1) and its proposed due date.
    int chequeNumber() const { return m_chequeIndex; }
    QDate chequeDue() const { return m_chequeDue; }

    // Leaving the count: above the form's limit it says so and takes the limit.
    void LeaveCount(Title& t);
    // Leaving the value or the percentage: discount = percentage of the
    // value, net = value - discount. Leaving the discount: the percentage.
    void LeaveValueOrPercent(Title& t);
    void LeaveDiscount(Title& t);
    // A first due date more than ten years ahead is refused with its box.
    bool CheckFirstDue(const QString& text, const QDate& today);
    // The customer's default account (idConta).
    QString CustomerAccount(const QString& customer) const;

    // Confirm: the checks in order (the field at fault in `focus`, nothing
    // stored), then, unless cheques were keyed, the title with its
    // instalments in one transaction. `stored` is false when nothing was
    // stored; the form then stays open with what was typed.
    struct Outcome {
        bool stored = false;
        bool closes = false;
        QString focus;
    };
    Outcome Confirm(const Title& t);

    // Enter on the cheque's due date: the title is stored with the first
    // cheque, then every cheque with its number and due date; once the
    // count is reached the entry is done (`closes`).
    Outcome KeyCheque(const Title& t, const QString& chequeNumber, const QString& dueText);
    bool chequesKeyed() const { return m_chequesKeyed; }

    // A row of the instalment grid edited in place and left with Enter: the
    // texts of its cells as typed. With a monthly interest above 0 the daily
    // interest becomes Juros / 100 x Valor / 30 at two decimals; the row is
    // stored with its total and balance. False, with the reason shown, for a
    // text that is not a date or an amount, or an instalment already
    // received.
    struct GridRow {
        int instalmentId = 0;
        QString cheque, due, value, monthlyRate, dailyInterest, daysLate, fine;
    };
    bool StoreGridRow(const GridRow& row);
    // The daily interest of a monthly rate on a value.
    static Money DailyInterest(Money monthlyRate, Money value);
    const TdmFinanceiro::TitleKeys& storedKeys() const { return m_keys; }

private:
    bool check(const Title& t, Outcome& o);
    std::optional<TdmFinanceiro::ReceivableTitle> titleOf(const Title& t, Outcome& o);
    void keepProposals(const TdmFinanceiro::ReceivableTitle& t);
    QSqlRecord formRow(const QString& code) const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    int m_segment;
    ReceivablesListState& m_state;
    QList<QSqlRecord> m_companies, m_customers, m_sellers, m_collectors, m_accounts, m_forms, m_banks;
    QString m_proposedNumber;
    bool m_cheque = false;
    int m_maxCount = 0, m_days = 0;
    int m_chequeIndex = 1;
    QDate m_chequeDue;
    bool m_chequesKeyed = false;
    bool m_titleStored = false;
    TdmFinanceiro::TitleKeys m_keys;
};

} // namespace receivables

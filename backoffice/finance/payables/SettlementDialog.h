#pragma once
// The settlement of the titles selected in a list ("PAGAMENTO DE TÍTULO"):
// mode 1 pays payable titles of the payables list, mode 2 receives
// receivable instalments of the receivables list, mode 3 (the cargo
// manifest) is switched off. It shows the handed open amount with its
// interest, notary charges and discount, takes the settlement date, the
// charges, the amount paid, the cash account, the payment form, a document
// and an observation, and on OK spreads the amount over the titles in the
// order they were selected: whole titles first, the rest, the remaining
// charges and discount on the last one reached. Every title's settlement,
// its cash-book entry, its audit row and, for a card or debit payment of
// receivables, the card operator's title are written in one transaction.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/payables/SettlementContext.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace settlement {

class SettlementDialog {
public:
    // rows: the titles to settle in order (selection order, or the current
    // row alone); current: the list's current row.
    SettlementDialog(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows, QSqlRecord current,
                     Context& context = Context::instance());

    static QString Heading() { return QStringLiteral("PAGAMENTO DE TÍTULO"); }
    int mode() const { return m_context.mode; }

    // The opening: the rates, the handed values, today, cash account "0001"
    // and payment form "001" (modes 1 and 2).
    void Open(const QDate& today, bool receivableDateEditable);
    bool dateEditable() const { return m_dateEditable; }
    QString presetCashAccount() const { return m_mode0Account; }
    QString presetPaymentForm() const { return m_mode0Form; }

    // The boxes' lists: cash accounts (Codcaixa, Nomcaixa) and payment forms
    // (Codope, Descricao, TipDeb, TipCart).
    const QList<QSqlRecord>& cashAccounts() const { return m_cashAccounts; }
    const QList<QSqlRecord>& paymentForms() const;

    // Leaving the fields. A refused value keeps the one before (false).
    bool LeaveDate(const QString& text);
    bool LeaveRate(const QString& text);
    void LeaveDaily(const QString& text);
    void LeaveTotalInterest(const QString& text);
    void LeaveNotary(const QString& text);
    void LeaveDiscount(const QString& text);
    // Entering the amount paid: the total is proposed.
    Money EnterPaid() const { return m_total; }
    // False (with its box) when the amount exceeds the total; true enables OK.
    bool LeavePaid(const QString& text);
    bool LeaveCashAccount(const QString& code);
    // The payment form; in mode 2 a card or debit form appends the customer
    // to the observation.
    bool LeavePaymentForm(const QString& code, QString& observation);

    // OK: mode 3 says it is switched off; otherwise the settlement of every
    // title in one transaction. False when nothing was written (a refused
    // amount or a failure, with its message).
    bool Confirm(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& observation);

    QDate date() const { return m_date; }
    int daysLate() const { return m_daysLate; }
    Money rate() const { return m_rate; }
    Money daily() const { return m_daily; }
    Money totalInterest() const { return m_totalInterest; }
    Money notary() const { return m_notary; }
    Money discount() const { return m_discount; }
    Money open() const { return m_context.open; }
    Money total() const { return m_total; }
    Money paid() const { return m_paid; }
    Money difference() const { return m_difference; }
    bool okEnabled() const { return m_okEnabled; }

private:
    void recompute();
    void confirmPayables(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& observation);
    void confirmReceivables(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& observation);
    bool isCardForm(const QString& code) const;
    Money base(const QSqlRecord& row) const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    QList<QSqlRecord> m_rows;
    QSqlRecord m_current;
    Context& m_context;
    QList<QSqlRecord> m_cashAccounts;
    Money m_parameterRate, m_parameterFine;
    QDate m_date;
    int m_daysLate = 0;
    Money m_rate, m_daily, m_totalInterest, m_notary, m_discount, m_total, m_paid, m_difference;
    bool m_dateEditable = true;
    bool m_okEnabled = false;
    QString m_mode0Account, m_mode0Form;
};

} // namespace settlement

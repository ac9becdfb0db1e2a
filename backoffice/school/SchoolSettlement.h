#pragma once
// Settling school fees ("baixar"): the preparation gathers the selected
// instalments into one set of starting values, the settle dialog
// ("PAGAMENTO DE TÍTULO") fixes the payment date, interest, fine, discount,
// amount paid, cash account and payment form into the finance module's
// school payment record, and the application spreads the amounts over the
// instalments: a receipt on each, a credit in the company cash book and an
// audit row. The reversal undoes the receipts with their counter entries.
// The student register and the school receivables list share all three.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/school/TdtmEscolar.h"
#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;

namespace school {

// The values the preparation, the dialog and the application share, one
// set for the program's run.
struct SettleValues {
    Money principal, interest, fine, discount;  // the four totals
    Money interestRate, fineRate;               // monthly percentage; fine percentage
    QDateTime referenceDate;                    // lateness counts from it
    QDateTime paymentDate;
    static SettleValues& instance();
};

// "MM/yyyy" of a due date.
QString DueMonthText(const QDate& due);
// "MENSALIDADE JÁ PAGA!!!" with the month and the student.
QString AlreadyPaidText(const QString& month, const QString& student);

// The preparation over the rows (instalment rows of the school lists, in
// selection order): the totals reset, the rates from the parameters; a paid
// row shows its warning and the others are still visited. False when a row
// was paid (the dialog must not open) or there is no row.
bool PrepareSettlement(TNucleo& nucleo, const QList<QSqlRecord>& rows, SettleValues& v = SettleValues::instance());

// The settle dialog's rules (TfrmBaixarPagtoEscolar).
class SettleDialog {
public:
    SettleDialog(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                 SettleValues& values = SettleValues::instance());

    static QString Heading() { return QStringLiteral("PAGAMENTO DE TÍTULO"); }

    // On show: the cancelled flag set, the dialog's values from the shared
    // ones, today as the payment date, cash account "0001", recalculated.
    void Open(const QDateTime& now);
    // The date field: false (its two boxes shown) when the text is no date.
    bool LeaveDate(const QString& text);
    void LeaveRate(const QString& text);
    void LeaveDailyInterest(const QString& text);
    // The clerk changing the total interest: the first change asks the
    // right WJXListaReceberEditar; refused, its warning and false (the field
    // goes back to its value).
    bool TakeOverInterest();
    void LeaveInterest(const QString& text);
    void LeaveFine(const QString& text);
    void LeaveDiscount(const QString& text);
    // What the amount-paid field shows on entering: the total due.
    QString EnterAmountPaid() const;
    // False (with the box) when the amount is above the total due or no
    // amount; true enables OK.
    bool LeaveAmountPaid(const QString& text);
    // Empty cash account or payment form: its box, false.
    static bool CheckCashAccount(const QString& code);
    static bool CheckPaymentForm(const QString& code);
    // OK: the school payment record filled and the cancelled flag cleared;
    // false (with the box) when the amount paid, the cash account or the
    // payment form is missing.
    bool Confirm(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& note);
    void Cancel();

    // The boxes' lists: cash accounts (Codcaixa, Nomcaixa) and payment
    // forms (Codope, Descricao), read on show.
    const QList<QSqlRecord>& cashAccounts() const { return m_cashAccounts; }
    const QList<QSqlRecord>& paymentForms() const { return m_paymentForms; }

    bool okEnabled() const { return m_okEnabled; }
    bool manual() const { return m_manual; }
    double daysLate() const { return m_daysLate; }
    Money principal() const { return m_values.principal; }
    Money rate() const { return m_rate; }
    Money dailyInterest() const { return m_daily; }
    Money totalInterest() const { return m_interest; }
    Money fine() const { return m_fine; }
    Money discount() const { return m_discount; }
    Money totalDue() const { return m_totalDue; }
    Money amountPaid() const { return m_paid; }
    Money difference() const { return m_difference; }
    QDate paymentDate() const { return m_values.paymentDate.date(); }
    // The texts the dialog shows ("0" days, "0.00" values, "###,###,##0.00"
    // total and difference).
    QString DaysText() const;
    static QString ValueText(Money v);
    static QString TotalText(Money v);

private:
    void recalculate();

    TNucleo& m_nucleo;
    TdtmEscolar& m_school;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    SettleValues& m_values;
    double m_daysLate = 0;
    Money m_rate, m_fineRate, m_daily, m_interest, m_fine, m_discount, m_totalDue, m_paid, m_difference;
    bool m_manual = false;
    bool m_okEnabled = false;
    QList<QSqlRecord> m_cashAccounts, m_paymentForms;
};

// The application after a confirmed dialog: the shares of the school
// payment record spread over the rows in selection order, and for each row
// that gets a payment its receipt, the cash-book credit "MEN:MM/yyyy - " +
// name + " - " + note and the audit row "Baixando Mensalidade - ...", all
// in one transaction. `printed` is called with each settled instalment's
// id after the writes. Returns the ids settled.
QList<int> ApplySettlement(TdmFinanceiro& finance, const finance::Session& session, const QList<QSqlRecord>& rows,
                           const std::function<void(int)>& printed = {});

// F9: refused (its box) when the current row has nothing received;
// otherwise each row is asked for and its receipts, company cash-book
// entries ("Est.:" counter entries) and store-cash movements are undone
// with the audit row "Estonando Mensalidade - ...". Returns how many were
// reversed.
int ReverseReceipts(TdmFinanceiro& finance, const finance::Session& session, const QSqlRecord* current,
                    const QList<QSqlRecord>& rows);

} // namespace school

#pragma once
// The document data module of the purchases: the supplier payment plan of a
// grain dealer's purchase note, kept in tbPagtoCompra (one row an
// instalment) and addressed by the note's company ("00" + store), number,
// entry date and kind 3.

#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class TNucleo;

class TdtmDocumento {
public:
    struct PlanKey {
        QString company, number;
        QDateTime date;
        int kind = 3;
    };

    explicit TdtmDocumento(TNucleo& nucleo);

    // qryPagtoCompra: the plan's rows by instalment; true when it has rows.
    bool OpenPaymentPlan(const PlanKey& k);
    const QList<QSqlRecord>& qryPagtoCompra() const { return m_plan; }
    // The plan's instalments whose payables are authorised in Duppag; empty
    // when none, otherwise "TÍTULOS AUTORIZADOS NO CONTAS A PAGAR:" and a
    // line per title.
    QString ListAuthorisedTitles(const PlanKey& k);
    // The plan's sum; 0 without rows.
    Money PlanTotal(const PlanKey& k);

    // One instalment of the plan.
    struct Instalment {
        QString billedCompany, supplier, chargeType, bank, title, invoice, number, count, observation, account;
        QDateTime issueDate, dueDate;
        Money value, interest, notaryCosts, discount;
        bool paid = false, accounting = true, billed = false;
    };
    // Appends the instalment with the caller's audit text, in one
    // transaction, then reopens the plan. An instalment number the plan
    // already holds is refused (the table's key).
    void AppendInstalment(const PlanKey& k, const Instalment& i, const QString& system, const QString& user,
                          const QString& operation);
    bool HasBilledInstalments(const PlanKey& k);
    void MarkPlanBilled(const PlanKey& k);
    // One payable title (TdmFinanceiro::InsertPayable) per unbilled
    // instalment, by instalment number, then the plan marked billed; on the
    // caller's transaction when it has one.
    void GeneratePayables(const PlanKey& k, const QString& system, const QString& user);
    // The payables titles that match an instalment of the plan (title,
    // billed company, supplier and due date), with the audit text.
    void DeletePlanPayables(const PlanKey& k, const QString& system, const QString& user, const QString& operation);
    // Those titles, then the plan's rows, in one transaction.
    void DeletePaymentPlan(const PlanKey& k, const QString& system, const QString& user, const QString& operation);

private:
    QSqlDatabase connection() const;
    void audit(const QString& system, const QString& user, const QString& operation);

    TNucleo& m_nucleo;
    QList<QSqlRecord> m_plan;
};

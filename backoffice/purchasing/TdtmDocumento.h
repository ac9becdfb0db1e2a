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

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
    QList<QSqlRecord> m_plan;
};

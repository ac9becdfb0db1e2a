#pragma once
// "RELATÓRIO DE DESPESAS" (TfrmDlgRelatorioDespesas, screen 105): the debit
// entries of the company cash book of a period and store totalled by
// account (or one line an entry in the detailed form), grouped by account
// type with a subtotal line per type, printed on the page printer
// (TfrmRelDespesas) or written to a spreadsheet.

#include "core/Money.h"
#include "core/RowSet.h"
#include "report/Bands.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace finance {

struct ExpensesCriteria {
    QString store;         // Codemp; empty: every store
    QString account;       // part of the account number
    QString description;   // part of the account's description
    QString group;         // part of the account type's description
    bool detailed = false;
    QDate from, to;        // whole days
};

class ExpensesReport {
public:
    ExpensesReport();
    ~ExpensesReport();

    static QString Heading() { return QStringLiteral("RELATÓRIO DE DESPESAS"); }

    // TdmFinanceiro.OpenExpensesReport's rows: conta, descricao, total,
    // totalGeral, motivo, dtadoc, dtalan, codtipoplanocontas, Loja; per
    // account type its rows (by account, then total descending) and its
    // subtotal line (empty conta, the type's name). The row count.
    int Open(QSqlDatabase db, const ExpensesCriteria& c);
    const RowSet& rows() const { return m_rows; }
    Money grandTotal() const { return m_grandTotal; }

    // TfrmRelDespesas over the rows.
    report::Layout Layout() const;
    // The rows under "Relatório de Despesas - PERÍODO: start à end".
    void WriteSheet(const QString& path) const;
    QString PeriodText() const;

private:
    RowSet m_rows;
    ExpensesCriteria m_criteria;
    Money m_grandTotal;
    QString m_storeName;
    std::unique_ptr<report::DataSet> m_data;
};

} // namespace finance

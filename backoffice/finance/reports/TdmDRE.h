#pragma once
// The income statement ("DEMONSTRATIVO DE RESULTADO") of one company and
// month, generated once from the chart of accounts and either the sales
// receipts and the paid payables (accrual regime, WJXRegimeContabil 1) or
// the company cash book (cash regime, any other value), kept in tbFiscalDRE
// until it is deleted, printed for the month or as the year's matrix, and
// exported as an .xlsx sheet.
//
// Lines: "1." revenue, "2." cost of goods sold and "3." gross profit
// (accrual only), "4." expenses, "5." result; a detail line is its group's
// code and the account's six-digit Codigo ("1.000012"). Company 0 stands for
// every store; in the cash regime its lines add up the accounts over every
// company. A generation runs in one transaction: a failure leaves the month
// as it was.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class TNucleo;

class TdmDRE {
public:
    explicit TdmDRE(TNucleo& nucleo);

    struct Line {
        QString item, description;
        Money value, percent;
    };
    struct Company {
        int code = 0;
        QString cnpj, legalName, tradeName;
    };

    void DeleteStatement(int company, int month, int year);
    void CloseStatement() { m_lines.clear(); }
    // The generation with the workstation's regime (WJXRegimeContabil).
    void GenerateStatement(int company, int month, int year);
    void GenerateStatement(int company, int month, int year, int regime);
    // The month's lines by Item; generated once when there are none. The
    // line count.
    int OpenStatement(int company, int month, int year);
    const QList<Line>& lines() const { return m_lines; }
    // Every Item and Descricao of tbFiscalDRE with the company's months of
    // the year (Item, Descricao, Jan ... Dez, Total), by Item.
    int OpenYearMatrix(int company, int year);
    const QList<QSqlRecord>& yearMatrix() const { return m_matrix; }
    QList<Company> OpenCompanies();

    // The printouts: the month ("PERÍODO: mm/yyyy", group lines in bold,
    // rows shaded by turns) and the year's matrix (A4 landscape).
    report::Document MonthSheet(const QString& companyName, int month, int year, const QDateTime& printedAt) const;
    report::Document YearSheet(const QString& companyName, int year, const QDateTime& printedAt) const;
    // The month's lines as an .xlsx workbook: a heading row, the column
    // titles and one row per line (amounts as numbers). Throws
    // std::runtime_error when the file cannot be written.
    void ExportSheet(const QString& path, int month, int year) const;
    // Temp/DRE_<legal name>.xlsx in the program folder, the name kept to
    // letters, digits, blanks and "-", "_", ".".
    static QString SheetPath(const QString& programFolder, const QString& legalName);

private:
    QSqlDatabase db() const;
    TNucleo& m_nucleo;
    QList<Line> m_lines;
    QList<QSqlRecord> m_matrix;
};

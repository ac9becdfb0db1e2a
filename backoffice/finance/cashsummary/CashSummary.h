#pragma once
// The cash summary by payment type ("RESUMO DE VENDAS", TfrmResumoCaixa):
// the coupon sales' payments of a store, till, operator and period summed
// per payment form with the totals line, and the cash reports of the same
// selection from its print menu.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QString>

#include <functional>
#include <QStringList>

class TNucleo;

namespace cashsummary {

struct Selection {
    QString store, till, operatorCode, operatorName;
    QDate start, end;
    QString startHour = QStringLiteral("00:00"), endHour = QStringLiteral("23:59");
};

// "Pagtos.: 3 Total: 100,00  Ticket Médio: 33,33" (the average 0 without a total).
QString TotalsLine(qint64 payments, Money total);

class CashSummary {
public:
    explicit CashSummary(TNucleo& nucleo);

    static QString Heading() { return QStringLiteral("RESUMO DE VENDAS"); }
    // The print menu's entries in order; empty texts are its separators.
    static QStringList MenuEntries();

    Selection& selection() { return m_selection; }

    // The defaults and the first summary. The store is this computer's and
    // the period ends today; in the back office (module "WJX") it starts
    // today without till or operator; in the till and the attendance the
    // till is this computer's and, with the store known, the till's open
    // shift gives the start (today when it has no valid date) and the
    // operator, checked as typed.
    void Open(const QDate& today);
    // The running program's module name ("WJX", "CAIXA", "ATENDIMENTO"):
    // the defaults and the analytic depend on it.
    static QString module();
    // A code that is not a whole number: "CÓDIGO INVÁLIDO!!!" (kept as
    // typed); a whole number is written with five digits, then one not found
    // says "CÓDIGO NÃO LOCALIZADO!!!" (the name emptied) and a known one
    // keeps its short name. An empty code passes. The selection's code is
    // what the operator box shows afterwards.
    bool CheckOperator(const QString& typed);
    // An end before the start: "PERÍODO INVÁLIDO!!!" (false).
    bool CheckPeriod();

    // The summary per payment form (qryResumoCaixa) and the totals line.
    int Summarise();
    const RowSet& rows() const;
    QString totalsLine() const { return m_totals; }

    // A print-menu entry in the output the print set-up gave (0 text file,
    // 1 printer, 2 spreadsheet, 3 sheet printer); eightyColumns:
    // checkoutColuna. False when nothing printed.
    bool Print(const QString& entry, int output, bool eightyColumns);
    // The spreadsheet of an entry: its heading line ("RESUMO DE CAIXA -
    // PERÍODO: start à end") and rows, written as "<NAME>.xlsx" into the
    // folder chooseFolder gives (nothing when it gives none), then opened.
    // The summary, its conference, the analytic, the cancelled notes and
    // the four receivables lists have one (the receipts summary and the
    // exchanged items go to the preview alone). The written path, empty
    // when none was written.
    QString ExportSheet(const QString& entry);
    std::function<QString()> chooseFolder;
    std::function<void(const QString&)> openFile;

private:
    QString date(const QDate& d) const;

    TNucleo& m_nucleo;
    Selection m_selection;
    QString m_totals = QStringLiteral("Total:");
};

} // namespace cashsummary

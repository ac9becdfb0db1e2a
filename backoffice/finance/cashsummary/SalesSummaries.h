#pragma once
// "RESUMO DE VENDAS POR LOJA" (screen 69): per store the receipts of a
// period by kind of payment; "RESUMO DE VENDAS ANUAL" (screen 68): per
// payment form the twelve months of a year, its total and monthly average.
// Both read-only, each with its A4 landscape printout.

#include "core/Money.h"
#include "core/RowSet.h"
#include "report/Bands.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class TNucleo;

namespace cashsummary {

class StoreSummary {
public:
    StoreSummary();
    ~StoreSummary();
    static QString Heading() { return QStringLiteral("RESUMO DE VENDAS POR LOJA"); }

    // The kinds of payment, in the grid's and the printout's order.
    static const QStringList& Kinds();          // Dinheiro, Cheque, Debito, Credito, Crediario, Convenio
    static const QStringList& KindCaptions();   // "DINHEIRO", "CHEQUE", "DÉBITO", ...

    // state: a state code, empty for every state. The row count.
    int Open(const QString& state, bool showFranchises, const QDate& from, const QDate& to);
    const RowSet& rows() const { return m_rows; }
    // A kind's share of the row's total in percent ("###,###,##0.00"
    // shows it), 0 when the total is not above 0.
    static Money Share(Money amount, Money total);

    // The printout with the ticked kinds only (indexes of Kinds()).
    report::Layout Layout(const std::array<bool, 6>& shown) const;

private:
    RowSet m_rows;
    QDate m_from, m_to;
    std::unique_ptr<report::DataSet> m_data;
};

class YearSummary {
public:
    explicit YearSummary(TNucleo& nucleo);
    ~YearSummary();
    static QString Heading() { return QStringLiteral("RESUMO DE VENDAS ANUAL"); }
    static const QStringList& Months();   // Jan .. Dez

    // store: two digits, empty for every store.
    int Open(const QString& store, int year);
    const RowSet& rows() const { return m_rows; }
    // "0001 - ALFA", or "TODAS AS EMPRESAS".
    QString CompanyText() const;
    report::Layout Layout() const;

private:
    TNucleo& m_nucleo;
    RowSet m_rows;
    QString m_store;
    int m_year = 0;
    std::unique_ptr<report::DataSet> m_data;
};

} // namespace cashsummary

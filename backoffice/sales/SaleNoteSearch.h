#pragma once
// The search and the filter of the sale-notes list, over the list's filter
// values (salenotes::FilterState).

#include "backoffice/sales/SaleNotesList.h"

#include <QDate>

namespace salenotes {

// "PESQUISA DE NOTAS DE VENDA": sale notes by number, date, company and
// observation.
class SaleNoteSearch {
public:
    explicit SaleNoteSearch(TNucleo& nucleo, FilterState& state = FilterState::instance());

    static QString Title() { return QStringLiteral("PESQUISA DE NOTAS DE VENDA"); }
    // The observation field's caption: "RPD" when GeralProdutoTipoCadastro is 2.
    QString ObservationCaption();

    // The date typed: empty stands for 01/01/1900; false (after "Data
    // Inválida !!!") when it is not a date.
    static bool CheckDate(const QString& text);
    // Notes dated on or after the date whose number, company name and
    // observation contain the texts given (a note without observation is
    // never found); by date, number, company and customer. The texts are
    // values: a quote or a "%" in them changes no SQL.
    int Search(const QString& number, const QString& dateText, const QString& company, const QString& observation);
    const QList<QSqlRecord>& rows() const { return m_rows.rows; }
    void setCurrent(int row);
    int current() const { return m_rows.current; }
    // The chosen note: the list shows exactly its day, without customer and
    // company filters, and its cursor goes to it. False on an empty grid.
    bool Choose();

private:
    TNucleo& m_nucleo;
    FilterState& m_state;
    RowSet m_rows;
};

// "FILTRO DE VENDAS": which filters are on and their values, copied into the
// list's filter on OK.
class SaleNoteFilter {
public:
    SaleNoteFilter(TNucleo& nucleo, FilterState& state = FilterState::instance());

    static QString Title() { return QStringLiteral("FILTRO DE VENDAS"); }

    bool byDate = false, byCustomer = false, byCompany = false, byCfop = false;
    QString from, to, customer, company, cfop;

    // On showing: the list's values, and the boxes ticked for the filters in use.
    void Load();
    void SetByDate(bool on);
    void SetByCustomer(bool on);
    void SetByCompany(bool on);
    void SetByCfop(bool on);
    // A date left: false (after "Data Inválida!!!") when it is not a date.
    static bool CheckDate(const QString& text);
    // OK: the indicator and the values into the list's filter.
    void Ok();

private:
    TNucleo& m_nucleo;
    FilterState& m_state;
};

} // namespace salenotes

#pragma once
// The document list "MOVIMENTAÇÃO DE NOTAS": the documents of a period on
// eight pages (pre-sales, quotes, confirmed sales, NFC-e, NF-e, other exits,
// cancelled documents, returns), each with its totals line, and the sheet
// of a page's rows. The list only reads: the filters reach the queries as
// bound LIKE patterns, dates as half-open ranges.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

class TNucleo;

namespace documentlist {

enum Page { Pending = 0, Quotes, Confirmed, Nfce, Nfe, OtherExits, Cancelled, Returns, PageCount };

struct Filters {
    QDate from, to;
    QString hi = QStringLiteral("00:00:00"), hf = QStringLiteral("23:59:59");
    QString store, till, payment, seller, operatorCode;
};

// The filter value as the queries take it: the text when it has exactly
// `exact` characters, else "%" + text + "%".
QString Pattern(const QString& text, int exact);

struct Column {
    QString caption, field;
    bool money = false;
    bool document = false;   // a CPF or a CNPJ, stored bare
};
// The grid columns of a page.
const QList<Column>& ColumnsOf(Page page);
QString CaptionOf(Page page);
// The key hints under a page's grid.
QString HintOf(Page page);

// "Notas: 3 Total: 300,00 Ticket Médio: 100,00 ": the sum of the page's
// value column (the confirmed page adds only positive values) and its mean
// over the rows summed.
QString TotalsText(Page page, const QList<QSqlRecord>& rows);
// Pages NFC-e and NF-e: the four lines per state (authorised, pending,
// cancelled, voided).
std::array<QString, 4> StateTotals(Page page, const QList<QSqlRecord>& rows);

// The select columns of a sale row n (Notven) that sum its lines (Iteven):
// the totals of its service lines and of its product lines, and the cost
// (prccus x Quanti) of its product lines, under the names given.
QString LineSumColumns(const QString& services, const QString& products, const QString& cost);

class DocumentList {
public:
    explicit DocumentList(TNucleo& nucleo);
    Filters& filters() { return m_filters; }
    // The workstation's store and till, today, and the operator of the shift
    // still open on them.
    void Defaults(const QDate& today);

    // Runs one page's query; refresh all runs them in the screen's order.
    void Refresh(Page page);
    void RefreshAll();
    const QList<QSqlRecord>& rows(Page page) const { return m_rows[page]; }
    // A page's row as the actions take it. The confirmed page holds of each
    // sale only what its grid, totals, colours, printout and sheet read;
    // its sale is read here whole (every column of the note, with the
    // page's sums) by its key, as it stands now; one gone since is refused
    // (std::runtime_error).
    QSqlRecord Whole(Page page, int row) const;

    // The short name of an employee code (zero-padded to five digits);
    // empty when there is none.
    QString EmployeeName(const QString& code);

    // The page's rows to an .xlsx file with its heading (Excel export of the
    // print button and the report menus).
    void WriteSheet(Page page, const QString& path, const QString& heading) const;
    // The header line of a sheet: name + " - PERÍODO: " + start + " à " + end.
    QString SheetHeading(const QString& name) const;
    // The confirmed sales of the period that have a customer, for F11.
    QList<QSqlRecord> CustomerSales();

private:
    QList<QSqlRecord> confirmed();
    // The confirmed page's statement with the note's columns given: the
    // page's sales, or the one sale of the key of `one`.
    QString confirmedSql(const QString& columns, const std::optional<QSqlRecord>& one, QVariantList& p) const;
    QList<QSqlRecord> nfce();
    QList<QSqlRecord> nfe();
    QList<QSqlRecord> cancelled();
    QList<QSqlRecord> procedure(const QString& name, bool exits);
    QStringList issuers();
    // The electronic documents of the query, of the store's issuer when a
    // store is given.
    QList<QSqlRecord> issued(const QString& sql, const QString& issuer, const QString& order, QVariantList params);

    TNucleo& m_nucleo;
    Filters m_filters;
    std::array<QList<QSqlRecord>, PageCount> m_rows;
};

// The text of the general receipt of a confirmed sale ("Recibo Geral") and
// of its services ("Recibo Serviços", with the value after the document's
// discount share; a document without a table value has no share).
struct ReceiptText {
    QString text;
    Money value;
};
ReceiptText GeneralReceiptOf(TNucleo& nucleo, const QSqlRecord& document);
ReceiptText ServicesReceiptOf(TNucleo& nucleo, const QSqlRecord& document);

} // namespace documentlist

#pragma once
// The clothing edition's stock listings and price table by grade over
// Sp_Itens_Estoque_Vestrane: the dialog's options as the routine's type,
// bound and date with their title, the rows, and the page layouts (stock
// balance and stock value with or without the minimum/maximum column, the
// grade check sheet, and the price table with one line per model).

#include "backoffice/stock/StockTools.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace gradereports {

// "LISTAGEM DE ESTOQUE" of the edition: none 0, "INCLUI ZERADOS/NEGATIVOS"
// 1, "PARADOS A" 2, "FALTANDO A" 3, "POR DATA" 4, "SOMENTE NEGATIVOS" 5,
// "ABAIXO DE" 7, "ABAIXO DO MÍNIMO" 8, "ACIMA DO MÁXIMO" 9.
stocklisting::Selection Select(const stocklisting::Options& o, const QDate& today);

// The routine's text filters (each text + "%"), the store of the company
// (characters 3-4; "%%" for every store).
QList<QSqlRecord> Open(TNucleo& nucleo, const stocklisting::Filters& f, const stocklisting::Selection& s);

// "<store>-<trade name>" of a chosen company, else "TODAS AS EMPRESAS DO GRUPO".
QString CompanyLine(const QString& companyCode, const QString& tradeName);

// The page layout by StockReportKind: 1 stock balance, 2 stock value (the
// minimum or maximum column when that option was chosen), 3 the grade check
// sheet (its own heading whatever the option). markupDecimal: the
// parameter WJXVendaMarkupDecimal (layout 2 without the column).
struct Layout {
    int kind = 1;
    bool minimum = false, maximum = false;
    bool markupDecimal = false;
    QString title, company;
    QDateTime printed;
};
report::Document StockDocument(const QList<QSqlRecord>& rows, const Layout& l);
// The markup of a line: total sale / total cost (decimal) or (sale - cost)
// / cost x 100 (percent); 0 when the total cost is 0.
Money Markup(Money cost, Money sale, Money quantity, bool decimal);

// The price table by grade ("TABELA DE PREÇOS", model 3): the routine of
// type 0 with every stock quantity admitted, the date of "PREÇOS
// ALTERADOS" (01/01/1900 without it) and the store (empty: every store).
struct GradeTableFilters {
    QString line, reference, department, sector, brand, supplier;
    bool leadingOnly = false;   // GeralPesquisarProdutoDescricaoInicial
    QString store;
    QDate since{1900, 1, 1};
};
QList<QSqlRecord> GradeTableRows(TNucleo& nucleo, const GradeTableFilters& f);
// One line per line + reference under its sector: "<line> - <reference> (
// <brand> )" with the sale price and, when asked, an extra column "Custo"
// (purchase price) or "Atacado" (the routine has no wholesale price: the
// sale price), both then with four decimals.
enum class Extra { None, Cost, Wholesale };
report::Document GradeTableDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& company, Extra extra,
                                    const QDateTime& printed);

// "PRODUTOS EM GRADE" (TfrmRelEstoqueGrade) over the products list's stock
// rows by grade: a group per line and store, one line per stock row.
report::Document StockByGradeDocument(const QList<QSqlRecord>& rows, const QDateTime& printed);

} // namespace gradereports

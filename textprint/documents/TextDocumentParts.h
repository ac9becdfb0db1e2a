#pragma once
// What the text documents share: the document as they read it, the writer
// of the print file, the kind label and the payment and delivery blocks.
// Reading a stored document's rows is the back office's
// (backoffice/sales/printouts/DocumentRows.h).

#include "core/Money.h"
#include "core/RowSet.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/TextColumns.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;
class Tparametro;

namespace textdocs::detail {

// A column of a row as text (null reads empty), as money (null reads 0).
QString Str(const QSqlRecord& r, const QString& name);
Money Num(const QSqlRecord& r, const QString& name);
// The first row of the document (an empty record without rows).
QSqlRecord Header(const RowSet& rows);
// The rows that carry an item (a document without items has none).
QList<QSqlRecord> Items(const RowSet& rows);
// The date of a dd/mm/yyyy text; TextPrintError when it is not a date.
QDate DateOf(const QString& text);

// A document as the text documents read it: its date, its header (the
// first row of Sp_Nota_Fatura) and its items.
struct Document {
    QDate day;
    QSqlRecord header;
    QList<QSqlRecord> items;
    int rows = 0;
};

// The kind label of the 80-column headers by the first five letters of
// TipNatureza; empty for any other.
QString KindLabel(const QString& tipNatureza);
// CAUTE, COMPR, SAIDA and TRANS print the signature line with the total.
bool SignedKind(const QString& tipNatureza);
QString KindOf(const QString& tipNatureza);
// The first 100 characters of the text padded to 110, then the right part.
QString HeaderText(const QString& left, const QString& right = QString());

// The print file of one document.
class Writer {
public:
    explicit Writer(const QString& fileName);
    // A file left open by a failure is closed, so no handle stays behind.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void line(const QString& text = QString()) { m_printer.WriteLine(text); }
    // n lines of one blank ("blank lines"), or SI and one blank.
    void blanks(int n);
    void siBlanks(int n);
    void formFeed() { line(cols::FF); }
    // Before an item of the paged documents: a page that has reached its
    // length ends with a form feed and the next page's header follows.
    void pageBreakIfFull(int pageLength, const std::function<void()>& pageHeader);
    // Closes the file; its path.
    QString close();

private:
    textprint::TextPrinter& m_printer;
    QString m_path;
    bool m_closed = false;
};

// GeralImpressoraLinhasporPagina: the lines of a page of the 80-column
// documents; a page too short for one item (the parameter never set) reads
// as its initial 31.
int PageLength(Tparametro& p);

// The short name of the employee (the deliverer); empty when none.
QString EmployeeShortName(TNucleo& nucleo, const QString& code);

}  // namespace textdocs::detail

#pragma once
// The back office's working list of purchase notes (Notven, status 3): the
// filter values kept for the whole run and shared with the editors and the
// search and filter dialogs, the list query with its sort orders, the
// cursor's return to the last note, and the search of notes by invoice,
// date and supplier.

#include "backoffice/sales/SaleNotesList.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TNucleo;

namespace purchaselist {

// The list's filter values. Texts are values only: the period as dates, the
// supplier name and the company code as LIKE patterns, all bound.
struct FilterState : salenotes::NoteKey {
    QString from;            // dd/mm/yyyy
    QString to;
    QString supplier;        // part of the supplier's company name; empty: any
    QString company;         // part of the company code
    bool confirmedOnly = false, pendingOnly = false, cancelledOnly = false;
    bool byEntryDate = true; // the period applies to Dtanfi, else to Dtaent
    int sortColumn = 4;      // the column whose order applies
    int titleColumn = 0;     // the column whose title is drawn red
    bool filterOn = true;    // "F6 - Filtro (Ativado)"
    // The editors' "Alterar preço em todas as lojas".
    bool alterPriceAllStores = false;

    static FilterState& instance();
};

QString FilterIndicator(bool on);
// The ORDER BY text of a column position of the grid (the first sort of the
// list is position 4).
QString OrderByClause(int column);

class PurchaseNotesList {
public:
    explicit PurchaseNotesList(TNucleo& nucleo, FilterState& state = FilterState::instance());

    FilterState& state() { return m_state; }
    static QString Title() { return QStringLiteral("LISTA DE NOTAS DE COMPRA"); }
    static QStringList HelpLines();

    // Each showing: the current month by entry date, no filters, then the
    // query.
    void Open(const QDate& today);
    // Runs the query and puts the cursor on the last note key (the first row
    // when no row has it). A period that is not a date is refused with a
    // warning and leaves the list empty.
    void Ativa_Consulta_Notas();
    void Ordena_Lista(int column);

    const QList<QSqlRecord>& rows() const { return m_rows.rows; }
    int current() const { return m_rows.current; }
    void setCurrent(int row);
    const QSqlRecord* currentRow() const { return m_rows.row(); }
    void KeepCurrentKey();
    // Places the cursor on a note of the rows (false when none has the key).
    bool Locate(const QString& number, const QDate& date, const QString& store);

private:
    TNucleo& m_nucleo;
    FilterState& m_state;
    RowSet m_rows;
};

// "PESQUISA DE NOTAS DE COMPRA": notes of a registered supplier dated from
// the date on (01/01/1900 when empty) whose invoice and supplier name hold
// the texts typed, with the total of their values.
struct SearchResult {
    QList<QSqlRecord> rows;   // Empresa, Fornecedor, NumeroNF, Numnfi, Vlrnfi, Dtanfi, Codloj, Status
    qint64 totalRaw = 0;      // Money raw value of the sum
    QString Summary() const;
};
SearchResult SearchNotes(TNucleo& nucleo, const QString& invoice, const QDate& from, const QString& supplier);
// Enter on a result: the list narrowed to that note's day with no supplier
// or company condition, then placed on the note.
void PickSearchResult(PurchaseNotesList& list, const QSqlRecord& result);

} // namespace purchaselist

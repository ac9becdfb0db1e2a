#pragma once
// The back office's working list of sale notes (Notven, status 1): its
// filter values, kept for the whole run and shared with the search and the
// filter dialogs, the list query with its sort orders, the cursor's return
// to the last note and the printed list of the rows shown.

#include "core/RowSet.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class TNucleo;
namespace db {
class Dialect;
}

namespace salenotes {

// The note a notes list's cursor goes back to after a reload.
struct NoteKey {
    QString lastNumber;
    QString lastDate;   // dd/mm/yyyy
    QString lastStore;

    // The key of a row of the list kept.
    void keep(const QSqlRecord& row);
    // The row of the list that holds the kept note; -1 for none.
    int rowIn(const QList<QSqlRecord>& rows) const;
};

// The list's filter values. Texts are used as values only: the period as
// dates, the three filters as LIKE patterns wrapped in "%", all bound.
struct FilterState : NoteKey {
    QString from;       // dd/mm/yyyy
    QString to;
    QString customer;   // empty: no filter
    QString company;
    QString cfop;
    int sortColumn = 1;
    bool filterOn = true;   // the indicator "F6 - Filtro (Ativado)"

    // The program's one set of values.
    static FilterState& instance();
};

// One sort order of a notes list: its text as the list shows it and the
// columns it orders by (see OrderBySql).
struct SortOrder {
    int column;
    const char* clause;
    QList<const char*> keys;
};
// The order of a column in a list's table; the table's last for any other.
const SortOrder& SortOrderOf(const QList<SortOrder>& orders, int column);

// The wait notice for the life of the object.
struct WaitNotice {
    WaitNotice();
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;
};
// The period of a list's filter texts: nothing, with "Data Inválida !!!",
// when either is not a date.
std::optional<std::pair<QDate, QDate>> ListPeriod(const QString& from, const QString& to);

// The indicator text and whether it is drawn red (else blue).
QString FilterIndicator(bool on);
// The sort order of a column index (0 and any unknown index: the number).
QString OrderByClause(int column);
// " ORDER BY " and the keys: "t:" before a text column orders it without
// regard to case and accents, "f:" before a flag puts null with 0.
QString OrderBySql(const db::Dialect& x, const QList<const char*>& keys);
// A date text of the list: dd/mm/yyyy, or mm/dd/yyyy when that is the only
// way to read it (the filter's "12/31/2050"); invalid otherwise.
QDate DateOfText(const QString& text);
QString DateText(const QDate& d);

// "CANC." when cancelled, else "CONF." when confirmed in stock, else "PEND.".
QString StatusLabel(const QSqlRecord& row);

class SaleNotesList {
public:
    explicit SaleNotesList(TNucleo& nucleo, FilterState& state = FilterState::instance());

    FilterState& state() { return m_state; }
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("LISTA DE PEDIDOS DE VENDA"); }
    static QStringList HelpLines();

    // Each showing: the current month, no filters, sorted by date, then the query.
    void Open(const QDate& today);
    // Runs the query with the filter values and puts the cursor on the last
    // note key (on the first row when no row has it). A period that is not
    // a date is refused with a warning and leaves the list empty.
    void Ativa_Consulta_NotasdeVenda();
    void Ordena_Lista(int column);

    const QList<QSqlRecord>& rows() const { return m_rows.rows; }
    int current() const { return m_rows.current; }
    void setCurrent(int row);
    const QSqlRecord* currentRow() const { return m_rows.row(); }
    QVariant currentValue(const QString& field) const { return m_rows.value(field); }
    // The current note becomes the last note key (nothing when the list is empty).
    void KeepCurrentKey();
    // Before a new note is keyed: the list's last row becomes the last note key.
    void KeepLastRowKey();
    // The note is issued (confirmed in stock) or cancelled: F2 shows its
    // items instead of editing it.
    bool CurrentIsClosed() const;

private:
    void keepKeyOf(const QSqlRecord& row);

    TNucleo& m_nucleo;
    FilterState& m_state;
    RowSet m_rows;
};

// The printed list of sale documents over the list's rows.
class TfrmrelNotasdeVendaGeral {
public:
    QString title = QStringLiteral("NOTAS DE SAÍDA DE PRODUTOS");
    QString periodStart = QStringLiteral("00/00/2000");
    QString periodEnd = QStringLiteral("00/00/2000");
    QString companyName;

    report::Document Build(const QList<QSqlRecord>& rows, const QDateTime& printed) const;
};

} // namespace salenotes

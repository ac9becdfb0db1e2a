#pragma once
// Shared pieces of the database routines: their parameters, row writing
// through the catalogue, locks, log rows and the few engine-specific texts.

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace schema {
struct ColumnDef;
}

namespace schema::procedures::detail {

// Declared parameters of every routine ("name type"), by lower-case name.
const QHash<QString, QStringList>& declarations();
// Every routine's name, as declared.
const QStringList& routineNames();
// The routine's name as declared, from any spelling (empty when unknown).
QString declaredName(const QString& name);

// The parameters of one call, converted to their declared types: text cut to
// its declared width, money as Money, flags as bool, dates as QDateTime.
class Args {
public:
    Args(const QString& routine, const QVariantMap& params);
    // The arguments of routine among another routine's converted values (by
    // lower-case name: those routine declares), with extra's in their place
    // or beside them.
    Args(const QString& routine, const QHash<QString, QVariant>& lowerValues,
         std::initializer_list<std::pair<const char*, QVariant>> extra = {});

    bool isNull(const char* name) const;
    QVariant value(const char* name) const;   // converted value (null when missing)
    QString str(const char* name) const;      // "" when null
    int integer(const char* name) const;      // 0 when null
    bool flag(const char* name) const;
    Money money(const char* name) const;      // 0 when null
    QDateTime dateTime(const char* name) const;
    // The converted values by lower-case name (for calling another routine).
    const QHash<QString, QVariant>& values() const { return m_values; }
    // The value of a lower-case name (null when missing).
    QVariant valueOf(const QString& lowerName) const { return m_values.value(lowerName); }

private:
    QVariant lookup(const char* name) const;
    QString m_routine;
    QHash<QString, QVariant> m_values;   // lower-case name -> value
};

using Values = QList<QPair<QString, QVariant>>;

// Converts a value to the catalogue type of table.column (text cut to the
// column's width, money as Money, flags as 0/1, dates as QDateTime).
QVariant forColumn(const QString& table, const QString& column, const QVariant& v);

// INSERT of one row; every column must be in the catalogue.
void insertRow(QSqlDatabase db, const QString& table, const Values& values);

struct InsertShape;

// A prepared INSERT for many rows of the same columns.
class RowWriter {
public:
    RowWriter(QSqlDatabase db, const QString& table, const QStringList& columns);
    // values: one a column, in the columns' order (converted in place)
    void write(QVariantList values);
    // several rows, in their order, a few statements of many rows each (on
    // SQLite a multiple of 8 rows up to 64, then the rest: the kept
    // statements stay few; on PostgreSQL up to 1,024 rows a statement, one
    // round trip each); kept, when given, takes of each row the values of the columns
    // at those positions, in that order, as they were written
    void writeRows(QList<QVariantList> rows, const QList<qsizetype>& columns = {}, QList<QVariantList>* kept = nullptr);
    // The same, the columns at constantAt (rising) holding constants' values
    // in every row: rows hold the other columns' values, in order. SQLite
    // binds the shared values once a statement.
    void writeRowsSharing(const QList<qsizetype>& constantAt, QVariantList constants, QList<QVariantList> rows,
                          const QList<qsizetype>& columns = {}, QList<QVariantList>* kept = nullptr);
    // The places of those columns among the writer's, in their order (each
    // one of the writer's: the code's own lists).
    QList<qsizetype> placesOf(const QStringList& columns) const;

private:
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QList<const schema::ColumnDef*> m_defs;
    std::shared_ptr<const InsertShape> m_shape;
    // kept prepared per connection: a routine writes its rows at every call
    QString m_sql;
};

// Holds, until the transaction ends, the lock of the counter row (name, key)
// of tbContador, creating the row when missing. Returns the counter's value.
// The same lock the core data modules take (core/Counters.h).
qint64 lockCounter(QSqlDatabase db, const QString& name, const QString& key);
void setCounter(QSqlDatabase db, const QString& name, const QString& key, qint64 value);

// The server's current time and date.
QDateTime serverNow(QSqlDatabase db);
// The statement of the server's time on PostgreSQL (a routine that sends
// ahead reads it with the statements that follow).
QString serverNowSql(const db::Dialect& d);

// The stock of a document moved as spMovimentaEstoque moves it, inside the
// caller's transaction (a failure throws; the caller's guard rolls it back):
// for a routine whose own transaction holds the movement with the rest of
// its document. serverTime, when the caller read it already, is the time
// stamped; headerHeld: the caller wrote or locked the document's header (of
// its store) in this transaction, so it is not read again to lock it;
// headerConfirmed: the caller wrote a sale's header already as its
// confirmation leaves it (issued, with its movement time, delivery status
// and responsible), so that update is not made again. written: the
// document's items the caller wrote in this transaction, in the order of
// their item numbers (each unlike the one before), each as the step reads
// it (documentStockColumns()); taken as they stand when the document holds
// those items alone, otherwise read. a: spMovimentaEstoque's arguments.
void moveDocumentStock(QSqlDatabase db, const Args& a, const QDateTime& serverTime = QDateTime(), bool headerHeld = false,
                       bool headerConfirmed = false, const QList<QVariantList>* written = nullptr);
// The item columns the stock step reads of a document's items, in its order.
const QStringList& documentStockColumns();

// Integer value of a numeric text column (NULL when it is not all digits).
QString numericText(const db::Dialect& d, const QString& column);

struct LogContext {
    QString sistema;      // nmAplicativo
    QString usuario;      // nmResponsavel
    QString terminal;
    QString computador;
    QString ip;
};
void writeLog(QSqlDatabase db, const LogContext& ctx, const QString& operacao);
// While one lives on a connection (in its thread), the rows writeLog writes
// there are kept and written together by flush(), in their order, in one
// statement; unflushed, they go with the job that failed (its transaction
// rolls back all the same). For a routine of many steps, each logging.
class LogRows {
public:
    explicit LogRows(QSqlDatabase db);
    ~LogRows();
    LogRows(const LogRows&) = delete;
    LogRows& operator=(const LogRows&) = delete;
    void flush();

private:
    friend void writeLog(QSqlDatabase, const LogContext&, const QString&);
    QSqlDatabase m_db;
    LogRows* m_outer;
    QVariantList m_values;   // six a row
};

QString dmy(const QDateTime& dt);             // dd/mm/yyyy
QString pad(qint64 n, int width);             // zero-padded on the left
QString company(const QString& store);        // "00" + store
Money toMoney(const QVariant& v);
QSqlRecord record(const QStringList& names, const QVariantList& values);
// A result that is a row set.
Result rowsOf(QList<QSqlRecord> rows);

// Routines declared beside their bodies: name, declared parameters ("name
// type") and the call by name. The registry adds them to its own.
struct RoutineEntry {
    QString name;
    QStringList parameters;
    std::function<Result(QSqlDatabase, const QVariantMap&)> run;
};
// The stock-report routines (StockReports.cpp).
const QList<RoutineEntry>& stockReportRoutines();
// The salesperson rankings (SalesReports.cpp).
const QList<RoutineEntry>& salesReportRoutines();
// The clothing edition's sales analyses (ClothingAnalyses.cpp).
const QList<RoutineEntry>& clothingAnalysisRoutines();
// The cash summaries, rating ranking and company cash (CashReports.cpp).
const QList<RoutineEntry>& cashReportRoutines();
// The document lists and the documents for printing (DocumentLists.cpp).
const QList<RoutineEntry>& documentListRoutines();
// The stock of one product moved record by record, and its movement log
// (Stock.cpp).
const QList<RoutineEntry>& stockAdjustmentRoutines();
// Every list above, for the registry.
QList<const QList<RoutineEntry>*> reportRoutineLists();

// ---- filters the report routines share

// "%%", "%" or nothing is every store.
bool everyStore(const QString& loja);
// " AND column LIKE ?" with the store pattern added to params; nothing for
// every store.
QString storeCondition(const QString& column, const QString& loja, QVariantList& params);
// [from, to + 1 day): both days read whole.
using db::wholeDays;
// The hours of a filter: from the start of the day and up to "99:99:99"
// when none is given. An end hour given to the minute ("23:59") takes that
// whole minute: the times kept carry seconds.
QString firstHour(const QString& hi);
QString lastHour(const QString& hf);
// "column between the first and the last hour" for a time of day kept as
// text: compared on its first eight characters ("hh:mm:ss"), so that a time
// kept with fractions of a second falls within the second it names; the
// two hours are the caller's parameters, in this order.
QString withinHours(const QString& column);

// The issued sales of a period: Status 1, not cancelled, passed through the
// till, not transfers, with a positive value (rankings: not negative),
// dated in the period, sold between the hours (compared as text), of the
// store, cash register and operator patterns.
struct SalesFilter {
    QDate from, to;
    QString hi, hf;
    QString loja;
    QString caixa = QStringLiteral("%");
    QString operador = QStringLiteral("%");
    bool ranking = false;
};
// The conditions on the Notven alias n (to follow WHERE), params appended.
QString issuedSales(const SalesFilter& f, QVariantList& params);

// The header columns sp_Finalizacao_Documento writes from the sale's
// values (the document's own columns, its key, customer, terminal, dates
// and loyalty sums, follow them), and the item columns it writes.
QStringList documentHeaderColumns();
const QStringList& documentItemColumns();

// A trigger of SQLite: its name and the whole text that creates it.
struct NamedTrigger {
    QString name, sql;
};
// Whether every trigger stands in the database with that very text.
bool sqliteTriggersCurrent(QSqlDatabase db, const QList<NamedTrigger>& triggers);
// Whether the PostgreSQL function has that body and runs with those
// settings ("name=value", as the server keeps them: none by default), and
// whether the trigger exists.
bool pgFunctionCurrent(QSqlDatabase db, const QString& function, const QString& body, const QStringList& settings = {});
bool pgTriggerExists(QSqlDatabase db, const QString& trigger);

} // namespace schema::procedures::detail

#pragma once
// The schema operations of the updater: catalogue tests (row, object, index,
// key constraint) and single-statement alterations (add, retype, rename or
// drop a column, fill the NULLs of a new column, drop a table's key
// constraints or an index, reset a column's default), on SQLite and
// PostgreSQL through each engine's own catalogue.
//
// Table, column, index and constraint names are identifiers of the program
// (never values typed by a user); they are checked to be plain identifiers
// before they reach the SQL text. Values always travel as bound parameters.
//
// Guarded changes are no-ops when already done: adding a column that exists,
// dropping one that does not, retyping a column that already has the type.
// A statement the engine refuses throws db::Error.
//
// SQLite cannot alter a column's type, default or constraints in place: the
// table is rebuilt in one transaction keeping its rows, indexes and triggers.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace schema::ops {

// Throws std::invalid_argument unless name is a plain identifier.
QString checkedName(const QString& name);

// Tests: false when the object does not exist.
bool TableExists(QSqlDatabase db, const QString& table);
bool ColumnExists(QSqlDatabase db, const QString& table, const QString& column);
bool RowExists(QSqlDatabase db, const QVariant& value, const QString& column, const QString& table);
// A table, view, index, trigger, key or unique constraint or routine of that name.
bool ObjectNameExists(QSqlDatabase db, const QString& name);
bool IndexExists(QSqlDatabase db, const QString& index);
// kind "P" (primary key) or "F" (foreign key) owned by the table.
bool HasKeyConstraint(QSqlDatabase db, const QString& kind, const QString& table);
// The primary-key columns in key order (lower case); empty when none.
QStringList PrimaryKeyColumns(QSqlDatabase db, const QString& table);
// Whether the column has a default; its expression as the engine keeps it.
QString ColumnDefault(QSqlDatabase db, const QString& table, const QString& column);

// Alterations.
bool DropKeyConstraints(QSqlDatabase db, const QString& table);
// Leaves the table with exactly this primary key (and no foreign keys);
// nothing happens when it already has it.
void SetPrimaryKey(QSqlDatabase db, const QString& table, const QString& name, const QStringList& columns);
bool DropIndexIfExists(QSqlDatabase db, const QString& table, const QString& index);
void CreateIndex(QSqlDatabase db, const QString& table, const QString& index, const QStringList& columns, bool unique);
// Drops the foreign key of that name when the table has it.
void DropForeignKeyIfExists(QSqlDatabase db, const QString& table, const QString& constraint);
// Whether the table has the foreign key of that name.
bool ForeignKeyExists(QSqlDatabase db, const QString& table, const QString& constraint);

void FillNullsWithNumber(QSqlDatabase db, const QString& table, const QString& column, qint64 n);
void FillNullsWithNow(QSqlDatabase db, const QString& table, const QString& column);
void AddVarcharColumn(QSqlDatabase db, const QString& table, const QString& column, int size, bool nullable);
void AddTextColumn(QSqlDatabase db, const QString& table, const QString& column, bool nullable);
void AddBitColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue);
void AddIntColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue);
// The default is in units (100 means 100,00); stored scaled like every money column.
void AddMoneyColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue);
void AddDateTimeColumn(QSqlDatabase db, const QString& table, const QString& column, bool withDefault);
// A column from its declaration in the catalogue notation ("Atual money NOT NULL default 0").
void AddColumnDeclared(QSqlDatabase db, const QString& table, const QString& declaration);
void AlterVarcharColumn(QSqlDatabase db, const QString& table, const QString& column, int size, bool nullable);
// Changes a column's type to the declared one (catalogue notation, "vlrComissao money").
void AlterColumnDeclared(QSqlDatabase db, const QString& table, const QString& declaration);
void DropColumn(QSqlDatabase db, const QString& table, const QString& column);
// An amount kept as a floating-point number (real, float, double) becomes a
// money column (BIGINT x 10000), each value rounded to its fourth decimal,
// in one transaction. Returns false, changing nothing, when the column is
// not of a floating type (already converted, or missing).
bool ConvertFloatColumnToMoney(QSqlDatabase db, const QString& table, const QString& column);
void RenameColumn(QSqlDatabase db, const QString& table, const QString& column, const QString& newName);

// Drops the default bound to one column; a missing table or column, or a
// column without default, changes nothing.
void sp_Excluir_Restricao(QSqlDatabase db, const QString& table, const QString& column);
// Sets the column's default (the constraint is named in the catalogue's way;
// neither engine keeps names of defaults). value in the catalogue notation:
// 0, 1, 100, 'S', getdate(). A column that already has that default is left
// alone.
void AddDefaultConstraint(QSqlDatabase db, const QString& table, const QString& column, const QString& value);
// The same for several columns of one table (column, value), the SQLite
// table rebuilt once.
void AddDefaultConstraints(QSqlDatabase db, const QString& table, const QList<QPair<QString, QString>>& defaults);
// A unique key: a unique index of that name.
void AddUniqueConstraint(QSqlDatabase db, const QString& table, const QString& name, const QStringList& columns);

// Routines (PostgreSQL functions and procedures; SQLite has none).
bool RoutineExists(QSqlDatabase db, const QString& name);
void DropRoutine(QSqlDatabase db, const QString& name);

// Drops every trigger of that name (any case), on whichever table it is; the
// function a PostgreSQL trigger runs stays.
void DropTrigger(QSqlDatabase db, const QString& name);

// SQLite files written when character columns declared COLLATE ci_ai: the
// sqlite3 shell and the other SQLite tools cannot read such a file. The
// tables, indexes, triggers and views whose stored text names ci_ai (empty on
// PostgreSQL and on a file already converted).
QStringList SqliteObjectsNamingCiAi(QSqlDatabase db);
// Rewrites them without it: each table is rebuilt in one transaction keeping
// its rows, indexes, triggers and numbering, with no COLLATE ci_ai on its
// columns; an index, trigger or view is recreated without the clause, and one
// that calls ci_ai() is dropped (the updater creates the catalogue's indexes
// and views again); a trigger calling ci_ai() is refused before anything
// changes. progress gets each object's name before it is rewritten. Returns
// the names of the objects rewritten; a second run changes nothing, and a run
// stopped half-way resumes where it stopped.
QStringList RemoveCiAiFromSqliteFile(QSqlDatabase db, const std::function<void(const QString&)>& progress = {});

// SQLite keeps dates as text: the programs write every date and date-time
// of a date column as "yyyy-MM-ddTHH:mm:ss.zzz" (a date as its midnight), so
// equal instants are equal texts and ranges compare as text. Rewrites into
// that form the values of the catalogue's date columns that a file keeps in
// another ("yyyy-MM-dd", a blank for the "T", no milliseconds), and an empty
// text into NULL where the column takes NULL; other text that is no date is
// left as it is. One statement per table, each in its own
// transaction; progress gets the name of each table whose rows changed.
// Returns the rows changed (0 on PostgreSQL, whose columns are timestamps,
// and on a file already converted).
int NormaliseSqliteDates(QSqlDatabase db, const std::function<void(const QString&)>& progress = {});

void DropTable(QSqlDatabase db, const QString& table);
void DropView(QSqlDatabase db, const QString& view);

} // namespace schema::ops

#pragma once
// Counter rows of tbContador (name, key). Every number or key the suite takes
// as "highest + 1" is taken while holding the lock of one counter row, so two
// workstations never take the same one: on PostgreSQL the row is locked (by
// the update of its upsert, which also makes it when missing) and a second
// writer waits until the first commits (and then sees its rows); on SQLite
// BEGIN IMMEDIATE already lets one writer in at a time.
// The database routines and the core data modules share these functions.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace counters {

// Holds, until the enclosing transaction ends, the lock of the counter row
// (name, key), creating the row when missing. Returns the counter's value.
// Call it inside a db::Transaction.
qint64 lock(QSqlDatabase db, const QString& name, const QString& key = QString());
// The same lock, its value not read: where the connection sends ahead
// (db::SendAhead) it goes with the statement that follows.
void hold(QSqlDatabase db, const QString& name, const QString& key = QString());
// Holds, until the enclosing transaction ends, the row (name, key) shared,
// creating it when missing: any number of writers hold it shared at once,
// and lock() of the row waits until none does (and they wait for lock()'s
// holder). For numbers of a series of its own that lie in the space of a
// wider one: each till numbers under the lock of its own row and holds the
// store's row shared, and the store's numbering, which locks the store's
// row, waits for the tills' numbers to be written (and they for its). On
// SQLite the one writer at a time holds every row already.
void share(QSqlDatabase db, const QString& name, const QString& key = QString());
void set(QSqlDatabase db, const QString& name, const QString& key, qint64 value);
// The same, in one statement, unless the query of rowsSql (run with its
// values) finds a row; whether the counter was set.
bool setUnless(QSqlDatabase db, const QString& name, const QString& key, qint64 value, const QString& rowsSql,
               const QVariantList& rowsParams);

// A number handed out before its row is written (a register form fills the
// key and posts it later): under the counter's lock, in a transaction of its
// own, the next number is one past both the highest in the table (highest(),
// run under the lock) and the last number the counter handed out, and the
// counter keeps it, so no other workstation gets it before it is written.
qint64 reserveNext(QSqlDatabase db, const QString& name, const std::function<qint64()>& highest);
// The same for the counter row (name, key): one numbering per key.
qint64 reserveNext(QSqlDatabase db, const QString& name, const QString& key, const std::function<qint64()>& highest);
// Under the counter's lock, in the caller's transaction (or one of its own),
// moves the counter up to value when it is below it; the counter's value.
qint64 raiseTo(QSqlDatabase db, const QString& name, const QString& key, qint64 value);

// Numbers of one wide numbering that several workstations take at the same
// time without waiting on each other (the stock movements' ids): each number
// still comes from a counter row under its lock, but the rows are blocks.
// The counter row (name, "") is the source and holds the highest number
// any block reached; rows (name, "1"), (name, "2") ... are blocks, each
// holding the next number it hands out (0 once used up), its end being the
// next multiple of kNumberBlock. A transaction locks a block no other
// transaction holds (PostgreSQL: SKIP LOCKED; a new block row when every one
// is held), so tills do not queue on one row to their commits; only a block
// running out locks the source, to take the next stretch above both the
// source and highest() (rows written without a block: older versions,
// imports), and holds it to the commit as any counter lock.
// Everything is in the caller's transaction: a rollback or a crash gives the
// numbers back to their block, none is handed out twice. Numbers of one
// transaction rise in the order taken; those of different workstations are
// not in time order, and a block's rest too short for a request is left
// unused (nothing reads these numbers as consecutive).
inline constexpr qint64 kNumberBlock = 1000;
// The first of count consecutive numbers (count >= 1). Call it inside a
// db::Transaction, before locking the rows the numbers go with where the
// count is known by then (see holdBlockSource).
qint64 takeFromBlock(QSqlDatabase db, const QString& name, qint64 count, const std::function<qint64()>& highest);
// Locks the source row of the numbering to the transaction's end: for a job
// that learns how many numbers it needs only after it has locked the rows
// (stock rows) they go with, so that its later takes never wait for the
// source while holding them. It also keeps two such jobs one at a time.
void holdBlockSource(QSqlDatabase db, const QString& name);

// The stock movements' ids (tbMovEstoq.ID_Mov) taken as above: every writer
// of tbMovEstoq numbers through these two.
qint64 takeMovementIds(QSqlDatabase db, qint64 count = 1);
void holdMovementIds(QSqlDatabase db);

// The key of the counter "Iteven" whose lock every writer of a new line of
// one document (kind, store, number, day) takes before it reads the
// document's highest line number.
QString documentLinesKey(int status, const QString& store, const QString& number, const QDate& day);

// The key of the counter "NotvenNumero" of a till's own series of sales
// documents (kind, store, terminal, year): the till's lock while it numbers.
QString terminalNumbersKey(int status, const QString& store, const QString& terminal, const QString& year);

} // namespace counters

#pragma once
// Rows picked from a list and written later, with other workstations on the
// same data: what a screen listed may have been posted, billed, settled or
// cancelled elsewhere before the user pressed the key. An operation on such
// rows reads them again inside its write transaction, under their lock
// (FOR UPDATE on PostgreSQL: a second writer waits until the first commits,
// then reads what it wrote; on SQLite the transaction's BEGIN IMMEDIATE
// already holds the database's write lock), and refuses, naming the
// document, what is no longer in the state the list showed. An UPDATE whose
// WHERE holds that state ("... AND COALESCE(Faturado, 0) = 0") counts the
// rows it changed: none means another workstation was first.

#include "core/Db.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <optional>
#include <stdexcept>

namespace db {

// A write refused because its rows were changed by another workstation
// since they were listed. what() is the message for the user: it names the
// document. Thrown inside the transaction, which then rolls back.
class ChangedElsewhere : public std::runtime_error {
public:
    explicit ChangedElsewhere(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The rows of a SELECT read under their lock, until the transaction ends.
// Called outside a transaction it throws std::logic_error: a lock that ends
// with the statement protects nothing.
std::optional<QSqlRecord> fetchLocked(QSqlDatabase db, const QString& select, const QVariantList& params = {});
QList<QSqlRecord> fetchAllLocked(QSqlDatabase db, const QString& select, const QVariantList& params = {});

// Runs an UPDATE (or DELETE) whose WHERE holds the old state of its rows and
// returns how many it changed; none throws ChangedElsewhere(message).
int execClaim(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& message);

} // namespace db

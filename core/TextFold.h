#pragma once
// Case- and accent-insensitive folding of text, the ordering text takes in
// the shared database (the column collation on PostgreSQL, the queries'
// Dialect::ciOrder on SQLite). The same table of accented
// letters is used by the SQL function ci_ai() on both engines, so a search
// finds the same rows on SQLite and PostgreSQL.

#include <QString>

namespace textfold {

// Accented Latin letters and the base letter each folds to, in two strings of
// equal length; PostgreSQL's translate() takes them as they stand.
const QString& accentedLetters();
const QString& baseLetters();

// Lower case with accents removed: "José ÁVILA" -> "jose avila".
QString fold(const QString& s);

// Orders by the folded text first, then by the text itself, so equal means
// identical (what the ci_ai collation does on both engines).
int compare(const QString& a, const QString& b);

} // namespace textfold

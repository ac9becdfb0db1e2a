#pragma once
// Creates whatever the catalogue has and the database lacks: tables (or the
// columns missing from existing ones), indexes, views and fixed contents.
// Run on an empty SQLite file or PostgreSQL database it leaves a complete
// current schema; run again it changes nothing.

#include "schema/SchemaUpdate.h"

#include <QSqlDatabase>

namespace schema {

class Catalogue;

struct CreateReport {
    int tablesCreated = 0;
    int columnsAdded = 0;
    int indexesCreated = 0;
    int viewsCreated = 0;
    int seedRowsInserted = 0;
};

CreateReport createCurrentDatabase(QSqlDatabase db, const Progress& progress = {});
CreateReport createFromCatalogue(QSqlDatabase db, const Catalogue& catalogue, const Progress& progress = {});

// SQLite: merges each text index of the catalogue into one piece (after
// many rows were written, its searches read less); nothing on PostgreSQL.
void optimizeTextIndexes(QSqlDatabase db);

// Loads the fixed rows of one seed; returns the rows inserted (for a reload,
// those beyond the rows it replaced).
int loadSeed(QSqlDatabase db, const struct SeedDef& seed);

} // namespace schema

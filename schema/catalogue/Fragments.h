#pragma once
// The fragments of the catalogue, one per area of the schema. Each file
// declares its tables, views and fixed contents through the builder.

#include <QStringList>

namespace schema {
class CatalogueBuilder;
namespace fragments {

// The till-only columns of the parameter tables that have a default of
// their own (SystemTables.cpp); the updater sets those defaults on
// databases made before them.
QStringList tillParameterColumns();

void systemTables(CatalogueBuilder& b);        // SystemTables.cpp: messages, version, computers, parameters, schedule, rights
void stockTables(CatalogueBuilder& b);         // StockTables.cpp
void fiscalTables(CatalogueBuilder& b);        // FiscalTables.cpp
void fiscalCodeTables(CatalogueBuilder& b);    // FiscalCodeTables.cpp: code tables and their fixed rows
void salesFinanceTables(CatalogueBuilder& b);  // SalesFinanceTables.cpp: sales, finance and school
void cashAndTitleTables(CatalogueBuilder& b);  // FinanceTables.cpp: cash books, receivables and payables as finance writes them
void boletoTopUpTables(CatalogueBuilder& b);   // BoletoTopUpTables.cpp
void cardEdiTables(CatalogueBuilder& b);       // CardEdiTables.cpp: card-acquirer statements
void build2000(CatalogueBuilder& b);           // Build2000.cpp: columns, tables and rows of the build 2000/2500 rungs
void build420(CatalogueBuilder& b);            // Build420.cpp: columns, tables and rows of the build 420 rungs
void build500(CatalogueBuilder& b);            // Build500.cpp: columns, tables and rows of the build 500/1600 rungs
void baselineTables(CatalogueBuilder& b);      // BaselineTables.cpp: the oldest tables, as the programs use them
void keysAndViews(CatalogueBuilder& b);        // KeysAndViews.cpp: the main tables' keys, the bonus index, the views
void counters(CatalogueBuilder& b);           // Counters.cpp: counter rows the database routines lock
// The till's local work database (a catalogue of its own, Catalogue::localWork).
void localWorkTables(CatalogueBuilder& b);     // LocalWorkTables.cpp

inline void declareAll(CatalogueBuilder& b)
{
    // Defined fragments first so their spelling and column order lead.
    systemTables(b);
    stockTables(b);
    fiscalTables(b);
    fiscalCodeTables(b);
    salesFinanceTables(b);
    cashAndTitleTables(b);
    boletoTopUpTables(b);
    cardEdiTables(b);
    build420(b);
    build500(b);
    build2000(b);
    baselineTables(b);
    keysAndViews(b);
    counters(b);
}

} // namespace fragments
} // namespace schema

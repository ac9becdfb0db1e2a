#pragma once
// The clothing catalogue's search by bar code, line description, model
// reference, colour and size: the distinct line, model and size rows of the
// active lines and models (inactive sizes are listed). The bar code matches
// from its start, the other texts anywhere; the description goes through
// the line names' text index.

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

namespace db {
class Dialect;
}

namespace clothing {

struct SearchFilter {
    QString barcode, description, reference, colour, size;
};

struct SearchStatement {
    QString sql;
    QVariantList params;
};

// Codlin, Codprd, Nomlin, Codmod, Reffab, Descor, Desmaterial, Codtam.
SearchStatement ProductSearchStatement(const db::Dialect& d, const SearchFilter& f);
QList<QSqlRecord> SearchProducts(QSqlDatabase db, const SearchFilter& f);

} // namespace clothing

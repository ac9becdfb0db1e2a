#pragma once
// The products data module's code maintenance that the products list and
// the product register use: the next free line code, whether a bar code or
// an internal code is taken, a typed code's line, and the renaming of a
// line's code across the catalogue, the stock and the documents.

#include "core/Money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

class TdmProdutos {
public:
    explicit TdmProdutos(TNucleo& nucleo);

    // The greatest line code + 1; 1 for an empty table or a greatest code
    // that is no number (never fails).
    int NextLineCode();
    // A product with that bar code (Codprd) / that internal code (Cod_produto).
    bool ProductCodeExists(const QString& barcode);
    bool ProductIdExists(const QString& productId);
    // The line of the product whose bar code or internal code is the code
    // (the lowest line when several); empty when none.
    QString GetProductLineCode(const QString& code);

    // The quantity (Quanti) of a document's lines of a bar code; 0 when none.
    Money GetDocumentItemQuantity(const QString& store, const QString& number, int status, const QDateTime& date,
                                  const QString& barcode);
    // The stock (Atual) of a bar code in a store; 0 when it has no row there.
    Money GetStoreStock(const QString& store, const QString& barcode);

    // The line's code becomes the new one in one transaction, wherever a
    // line, model, product, stock row, document line, inventory, snapshot,
    // fiscal stock or NFC-e item keeps it (the model and internal codes of
    // the one product of a line with it); a bar code that was the old line
    // code or an internal one (beginning with "20") becomes the new code too.
    // An empty, unchanged or taken code (by a line or a product's internal
    // code), or an unknown line, is refused (ProductError) and nothing
    // changes.
    void RenameLineCode(const QString& oldCode, const QString& newCode);

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
};

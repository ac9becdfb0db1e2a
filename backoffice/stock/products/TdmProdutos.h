#pragma once
// dmProdutos: the product-side datasets and small product routines the
// stock, purchase and report screens share: the per-product stock and price
// lookups of the purchase item entry, the stock, price-table and inventory
// report datasets, the current sale operation read by the product searches
// and the code maintenance of the product register and the products list.
//
// The lookups that the product module (TdtmProduto) already does are its
// own: this module calls them, so one routine does each job. Every value is
// bound; a refusal is a ProductError and writes nothing.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Dataset.h"
#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

class TdmProdutos : public DataModule {
    Q_OBJECT
public:
    using DocKey = TdtmProduto::DocKey;

    // produto: the program's product module.
    TdmProdutos(TNucleo& nucleo, TdtmProduto& produto, QObject* parent = nullptr);

    // Datasets by name: "sp_Itens_Estoque", "Sp_Itens_Estoque_Vestrane",
    // "sp_Itens_Inventario", "sp_Itens_InvRes" (the routines
    // Sp_Itens_Estoque, Sp_Itens_Estoque_Vestrane, Sp_Itens_Inventario and
    // Sp_Itens_Inventario_Resumido, opened with their parameters) and
    // "qrTabela_Preco" (parameters LOJA, LINHA, Reffab, Depto, GRUPO, MARCA,
    // RAZSOCI: LIKE patterns but the store).

    // The products whose bar code or internal code is the code, with the
    // store's stock row when there is one (qry(); sorted by line name,
    // reference, colour, size and brand). The row count.
    int OpenProductWithStock(const QString& code, const QString& store);
    const QList<QSqlRecord>& qry() const;

    // The document's highest item + 1; 1 without lines or on any failure.
    int NextDocumentItemNumber(const DocKey& k);
    // One line of the product on the document: a new line (ordered price and
    // cost both the cost price) when the document has none of it, or when a
    // purchase (3) may repeat products (WJXPermiteItemDuplicadonaCompra);
    // otherwise the quantity goes into its line and the line's total is
    // worked out again (sale price for statuses 1, 4 and 5, cost for 2 and 3).
    void AddDocumentItem(const DocKey& k, const TdtmProduto::DocumentItem& item);
    // Atual of the store's stock row of the bar code; 0 without a row.
    Money GetStoreStock(const QString& store, const QString& barcode);
    // The document's quantity of the bar code; 0 when none or on any failure.
    Money GetDocumentItemQuantity(const DocKey& k, const QString& barcode);
    // Line name, model reference, material, colour and size joined by single
    // blanks; empty when no product has the bar code or a part is missing.
    QString OpenModelSizeList(const QString& barcode);
    // The product of exactly this bar code has a size beginning with "*".
    bool IsBarcodeInactive(const QString& barcode);
    bool ProductCodeExists(const QString& barcode);
    bool ProductIdExists(const QString& productId);
    // The line of the first product whose bar code or internal code is the
    // code; empty when none.
    QString GetProductLineCode(const QString& code);

    // The highest all-digit line code + 1; 1 for an empty table or on any
    // failure.
    int NextLineCode();
    static int NextLineCode(QSqlDatabase db);
    // The internal EAN-13 bar code of a code: "20", the code in ten digits
    // and the check digit.
    static QString InternalBarcode(const QString& code);

    // Renames a line code, in one transaction, everywhere it is kept: the
    // line, its models, products (line, model and internal codes), stock
    // rows, document and work lines, inventory counts and snapshots, fiscal
    // stock, NFC-e items, the part's specification, kits, lots, campaign
    // items and stock movements; a column changes only where it holds the
    // old code. A bar code that is the old line code becomes the new one and
    // the internal bar code of the old code the new code's, through the
    // product module's bar-code change. Refuses an empty, unchanged or longer
    // than six characters new code, an old code that is no line, and a new
    // code already used by a line or as a product's internal code.
    void RenameLineCode(const QString& oldCode, const QString& newCode);

    // sp_Temp_: the current sale operation of the attendance programs, as the
    // customer identification wrote it.
    const SaleWorkRecord& sp_Temp_() const;
    // Its TipoNatureza, "S" when empty: the operation a chosen product is
    // handed to the sale screen with.
    QString SaleOperationType() const;

private:
    QSqlDatabase connection() const;
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
};

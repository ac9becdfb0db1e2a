#pragma once
// The clothing catalogue's routines: lines, the models of a line (one
// manufacturer reference in one colour and material), one product per size
// of a model and its stock rows, line specifications and kits.
//
// Model codes, internal product codes and the in-store bar codes of a brand
// are drawn under their counter's lock, so two workstations never get the
// same one. A size whose bar code changes takes the new code into every
// table that keeps it, in the same transaction as the product row.

#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class TDmProd;
class TNucleo;
class TdtmProduto;
class TdtmSistema;

class ClothingCatalogue {
public:
    ClothingCatalogue(TNucleo& nucleo, TdtmProduto& produto, TDmProd& dmProd, TdtmSistema& log);

    // True, after a warning box naming the line, when a line of the brand
    // has a model of that reference and colour.
    bool CheckModelExistsForBrand(const QString& brand, const QString& reference, const QString& colour);
    // A new model of the line with the next six-digit code; the code.
    QString InsertModel(const QString& line, const QString& reference, const QString& colour, const QString& material,
                        const QString& targetPublic, const QString& module, const QString& user);
    // The model's texts, copied to its products and stock rows (one
    // transaction); its Codtam is emptied.
    bool UpdateModel(const QString& model, const QString& reference, const QString& colour, const QString& material,
                     const QString& targetPublic, const QString& module, const QString& user);
    // Opens the line's models in dmProd and moves to the one of the reference
    // and colour (the first when none is); the sizes follow it.
    void OpenLineModelsAt(const QString& line, const QString& reference, const QString& colour);
    // Opens the model's sizes with their stock rows in the store, on the last.
    void OpenModelProductsInStore(const QString& model, const QString& store);

    // Highest line code + 1 (1 when there is none or the read fails).
    int NextLineNumber();
    QString NextLineCodeText();
    // The next internal product code (ten digits); codes that begin with
    // "789" never raise it.
    QString NextProductCode();
    // The same on a connection of its own.
    static QString NextProductCode(QSqlDatabase c);
    // The next in-store bar code of the brand: "20", the brand, a six-digit
    // sequence and the EAN-13 check digit. The prefix is "20" + brand.
    QString NextModelBarcode(const QString& prefix, const QString& brand);
    static QString Ean13CheckDigit(const QString& digits);

    struct SizeProduct {
        QString productId, barcode, line, reference, size, colourCode, model;
        QString cstOrigin, cstIcms, cstIpi, cstPis, cstCofins, csosn, ncm, cest;
        Money purchasePrice, salePrice, margin;     // kept in the stock rows, not here
        Money icms, ii, ipi, pis, cofins, maximumDiscount, baseReduction;
        int fraction = 1;
        bool fractional = false, variablePrice = false, promotion = false, kit = false;
    };
    // Inserts or updates the product of one size (the price-formation values
    // held for the run go with it). A changed bar code is refused when
    // another product or stock row already has it.
    void SaveSizeProduct(const SizeProduct& p);

    // "&Código" of the size panel: the next internal code and the in-store
    // bar code "20" + that code + its EAN-13 check digit.
    struct SizeCodes {
        QString productId, barcode;
    };
    SizeCodes GenerateSizeCodes();
    struct SizeStock {
        QString location, user, module;
        Money wholesalePrice, minimum, maximum;
    };
    // One size saved from the size panel: the product row, an audit entry
    // when its bar code replaces originalBarcode, and its stock row in every
    // company's store with the same prices and limits (a new row starts at 0).
    void SaveSizeInEveryStore(const SizeProduct& p, const SizeStock& s, const QString& originalBarcode = QString());

    struct WholeGrade {
        QString line, brand, model, reference;   // brand: the line's four-digit brand code
        QStringList sizes;                       // in field order; empty texts are skipped
        QString ncm, cest, location, cstOrigin, cstIcms, cstIpi, cstPis, cstCofins, csosn;
        Money purchasePrice, salePrice, wholesalePrice, maximumDiscount, baseReduction;
        Money icms, ii, ipi, pis, cofins;
        bool fractional = false, variablePrice = false, promotion = false;
        QString module, user;
    };
    // Refusal text for a grade that cannot be written (a Simples Nacional
    // company without a CSOSN); empty when it can.
    QString WholeGradeRefusal(const WholeGrade& g);
    // One new product per size typed, in order, each with a new internal code
    // and the brand's next in-store bar code, its audit entry and one stock
    // row at quantity 0 in every company's store with the grade's prices. The
    // margin is recomputed from the prices. The new bar codes, in order.
    QStringList RegisterWholeGrade(const WholeGrade& g);

    struct ModelPrices {
        QString line, model;        // an empty model: the whole line
        QString cstOrigin, cstIcms, cstIpi, cstPis, cstCofins, csosn, ncm, cest;
        QString icms, ii, ipi, pis, cofins;   // the rates as the screen holds them
        QString module, user;
        QDateTime date;
        Money purchasePrice, margin, salePrice, wholesalePrice, maximumDiscount, defaultDiscount;
        bool allColours = false;    // every model of the line with the model's reference
    };
    // Fiscal codes, rates and discounts of the scope's products and the
    // prices of their stock rows in every store, in one transaction; a new
    // retail or wholesale price is recorded for every product with its audit
    // entry. A rate that is not a number is refused naming it.
    void ApplyModelPricesAndTaxes(const ModelPrices& p);
    // The kit's decompose-at-sale flag, and its stock rows' cost, price and
    // margin from its open component list (margin 0 when the cost is 0).
    void SaveKitDecomposeAndPrices(const QString& kitId, bool decompose);
    // The clothing catalogue's search of the product module (qrPesqProduto),
    // inactive lines, models and sizes left out.
    int OpenProductSearchByModel(const QString& linePattern, const QString& referencePattern, const QString& brandPattern,
                                 const QString& codePattern);

    // The edition's store stock form ("INSERINDO PRODUTO" / "EDITANDO
    // PRODUTO"). Prices come as typed (two decimals); the margin is computed
    // from them, so a purchase price of 0 is refused before anything is
    // written.
    struct StorePrices {
        QString store, module, user;
        Money purchasePrice, salePrice;
    };
    // A stock row at quantity 0 in the store for every product of the line
    // (inactive sizes too) and the products' date; refused when the store
    // already stocks the line. The margin written.
    Money InsertLineInStore(const StorePrices& p, const QString& line);
    // One product's prices in the store, its date, a price-change record
    // when the sale price changed and the audit entry.
    Money AdjustProductPricesInStore(const StorePrices& p, const QString& barcode);
    // The same for every product of the line stocked anywhere: each
    // distinct product and price pair of the line's stock rows is written to
    // the store's row (a product whose prices differ between stores passes
    // more than once; only a changed price is recorded).
    Money AdjustLinePricesInStore(const StorePrices& p, const QString& line);
    // The register's line header. Saving a new line gives it the next code
    // (highest + 1, six digits); the line takes the supplier of its brand.
    // The line's code either way.
    struct Line {
        QString code, name, ncm, unit, brand, department, sector, photoPath, usage;
    };
    QString SaveLine(const Line& l, bool inserting);
    // A line without active models is deleted (inactive models stay); false
    // when it has active ones.
    bool DeleteLine(const QString& line);
    void SaveLineSpecification(const QString& line, const QString& photoPath, const QString& application);
    void PropagateLineFiscalAndClass(const QString& line, const QString& cest, const QString& ncm, const QString& department,
                                     const QString& brand, const QString& group);
    void MarkSizeInactive(const QString& barcode);
    void MarkModelInactive(const QString& model);
    // True when another product stocked in the store has the bar code; the
    // name of its line in lineName.
    bool IsBarcodeUsedInStore(const QString& store, const QString& exclude, const QString& barcode, QString* lineName = nullptr);
    bool BarcodeHasMovements(const QString& barcode);
    bool BarcodeHasStockRows(const QString& barcode);
    bool IsKitComponent(const QString& kit, const QString& component);
    // The item picker's kit kind: each product not yet a component of the
    // kit joins it with quantity 1 (the current row, or every listed one);
    // the number added.
    int AddProductsToKit(const QString& kit, const QStringList& productIds);
    // Cod_produto, Codprd, Codtam of the line's products, by Cod_produto.
    QList<QSqlRecord> OpenLineProductList(const QString& line);

private:
    QSqlDatabase connection() const;
    void saveStockRows(const SizeProduct& p, const SizeStock& s);
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    TDmProd& m_dmProd;
    TdtmSistema& m_log;
};

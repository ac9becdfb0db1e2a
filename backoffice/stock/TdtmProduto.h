#pragma once
// The product data module of the back office: product lookups by internal id
// and by bar code, the catalogue searches, lines and code changes, the
// per-store stock rows with their prices, the daily stock snapshot and the
// posting of a document's stock effect.
//
// Every value reaches SQL as a bound parameter. Searches that ignore case and
// accents go through the dialect (ci_ai), so both engines give the same rows.
// Results are kept in the module's datasets (lists of rows) until the next
// operation that fills the same dataset; money columns hold the database's
// raw value (read them with Money::fromDb).

#include "backoffice/stock/ProductError.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDriver;
class TNucleo;
namespace db {
class Dialect;
class Prepared;
}


class TdtmProduto {
public:
    using Rows = QList<QSqlRecord>;

    explicit TdtmProduto(TNucleo& nucleo);

    // ---- lookups by internal product id (empty text when nothing matches)
    QString GetCodprdByProductId(const QString& id);
    QString GetLineNameByProductId(const QString& id);
    QString GetReferenceByProductId(const QString& id);
    QString GetColourByProductId(const QString& id);
    QString GetSizeByProductId(const QString& id);
    QString GetUnitByProductId(const QString& id);
    // Line name, reference, colour and size joined by single blanks.
    QString GetProductDescription(const QString& id);

    // ---- catalogue operations
    // Stock of one product in every store (qryLstStq: Apelido, Codloj, Atual).
    int OpenStockByStore(const QString& productId);
    // True when the code is a product's bar code or a line code and the
    // line, model or size of it is inactive ("*" first).
    bool IsBarcodeInactive(const QString& code);
    // Its condition over the code expression code (bound or a column of an
    // outer statement), true when the code is inactive.
    static QString InactiveCodeCondition(const QString& code);
    // Products whose bar code or internal id is the code, with the store's
    // prices and stock (left in qry()).
    int LookupProductInStore(const QString& code, const QString& store);
    // Its statement for the engine: values the store, the code and the code
    // again; on SQLite the rows are in no order (the lookup sorts them).
    static QString LookupInStoreStatement(const db::Dialect& d);
    // The supplier's brands (supplierBrands(): codmar, descri, codforn).
    int OpenSupplierBrands(const QString& supplier);
    void CloseSupplierBrands();
    // Lines by code and name pattern (qryInativos: codlin, nomlin); an
    // empty code pattern is every line, an empty name pattern the inactive
    // lines.
    int OpenInactiveLines(const QString& codePattern, const QString& namePattern);
    void MarkLineInactive(const QString& line);
    // The name from its second character on, at most 60 characters.
    void ReactivateLine(const QString& line);
    // Replaces a bar code everywhere the product is kept, in one
    // transaction. Refuses an empty or unchanged code, a product that does
    // not exist and a new code already used by a product, a stock row or a
    // line.
    void ChangeProductCode(const QString& oldCode, const QString& newCode);
    // Every (table, column) beside Prodto that keeps a product's bar code.
    static const QList<QPair<const char*, const char*>>& BarcodeColumns();
    // Every (table, column) holding from gets to, on the caller's
    // transaction (the code changes share it).
    static void ReplaceInColumns(QSqlDatabase db, const QList<QPair<const char*, const char*>>& columns, const QString& from,
                                 const QString& to);

    // ---- search datasets
    struct ProductSearch {
        QString L = QStringLiteral("%%"), C = QStringLiteral("%%"), T = QStringLiteral("%%"), M = QStringLiteral("%%"),
                CP = QStringLiteral("%%"), Cor = QStringLiteral("%%"), Tam = QStringLiteral("%%");
        QString Pv;                       // a code; empty searches by the other filters
        QString Loja = QStringLiteral("01");
        int Segmento = 1;
        Money PrecoVenda;
        int Tipo = 0;                     // 0 basic catalogue, 1 clothing catalogue
        QString Reffabsimilar;            // accepted, not used
        int Negativos = 0, Zerados = 0, Positivos = 0;
    };
    // Stock-aware search (qrProduto), with the store's open pre-sales as
    // Reserva and Disponivel = Atual - Reserva. A code without a wildcard is
    // looked up with "=" (through the code columns' indexes); a filter that
    // lets every reference through ("%%") also lists lines without one.
    int OpenProductSearch(const ProductSearch& p);
    // The statement OpenProductSearch runs, for the engine.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    static Statement ProductSearchStatement(const db::Dialect& d, const ProductSearch& p);
    // Empties qrProduto.
    void CloseProductSearch() { m_qrProduto.clear(); }
    // After the current row of qrProduto changes: the line's especifica row,
    // the parts-search panel (when a screen set the hook) and the product's
    // stock by store.
    void qrProdutoAfterScroll(int row);
    std::function<void()> partsSearchRefresh;

    struct ClothingSearch {
        QString Cod = QStringLiteral("%%"), L = QStringLiteral("%%"), C = QStringLiteral("%%"), M = QStringLiteral("%%");
        // the clothing edition also leaves out inactive models and sizes
        bool hideInactiveModelsAndSizes = false;
    };
    int OpenClothingSearch(const ClothingSearch& p);     // qrPesqProduto
    int OpenProductPrices(const QString& pv, const QString& store);   // qrAchaPrd

    struct StockGridFilter {
        QString Loja = QStringLiteral("%%");
        QString Cod1 = QStringLiteral("000000"), Cod2 = QStringLiteral("999999");
        Money Cmp1, Cmp2 = Money::fromCents(999999999);
        Money Vnd1, Vnd2 = Money::fromCents(999999999);
        QString Marca = QStringLiteral("%%"), Setor = QStringLiteral("%%"), Depto = QStringLiteral("%%"),
                Desc = QStringLiteral("%%");
        Money Qtd1 = Money::fromUnits(-999999), Qtd2 = Money::fromUnits(999999);
    };
    int OpenStockGrid(const StockGridFilter& f);          // qrEstoqueGrade

    // ---- stock rows of one store
    Money ReadStoreStock(const QString& store, const QString& barcode);
    bool IsProductStockedInStore(const QString& store, const QString& barcode);
    // 01/01/1950 when there is no row or no date.
    QDate GetLastEntryDate(const QString& store, const QString& barcode);
    QDate GetLastExitDate(const QString& store, const QString& barcode);
    QString GetStockLocation(const QString& store, const QString& barcode);
    // Sum of Atual over the stores like the pattern.
    Money GetStockQuantity(const QString& storePattern, const QString& barcode);

    struct StockRecord {
        QString storePattern;   // a store code, or "%%" for every store
        QString productId, barcode, line, size, colour, model, location, responsible;
        Money purchasePrice, salePrice, margin, wholesalePrice, minimum, maximum;
    };
    // Creates or updates the product's stock rows of the stores and logs a
    // change of the retail or wholesale price, in one transaction. A store
    // pattern with no row becomes a new row only when it is one store code
    // ("%%" or another pattern with no row is refused).
    void SaveStoreStockRecord(const StockRecord& r);
    // A new or changed store gets a copy, at stock 0, of the first company's
    // stock rows (by code) it lacks, with their identities and
    // classification (model, maker, brand, segment, group), limits, prices
    // and flags; a store already complete gets nothing. In one transaction.
    void CopyStockToNewStore(const QString& store);
    // Prices of every stock row of a line in the stores like the pattern
    // (empty: every store).
    void SetLinePrices(const QString& storePattern, const QString& line, Money purchasePrice, Money retailMargin,
                       Money retailPrice, Money wholesaleMargin, Money wholesalePrice);
    bool HasStockSnapshot(const QString& store, const QDate& date);
    // Null margins become 0 in every store, then the store's stock rows with
    // Atual other than 0 (negative stock included) are copied with the day.
    // Rows the day already holds are kept, so two workstations of one store
    // starting together take one snapshot.
    void TakeStockSnapshot(const QString& store, const QDate& date);
    static void TakeStockSnapshot(QSqlDatabase db, const QString& store, const QDate& date);
    // Snapshot, inventory, order and movement rows of a company ("00" + store).
    int CountStoreStockHistory(const QString& companyCode);

    struct StockPosting {
        QString store, origin, destination, documentNumber, documentName, operation;
        QDateTime documentDate;
        int documentKind = 0;
        int deliveryStatus = 0;
        bool adjustPrices = false;
        bool changePricesInAllStores = false;
        QString responsible, application;
    };
    // Posts ("C") or reverses the stock effect of one document through the
    // routine spMovimentaEstoque, with this workstation's terminal, name and
    // address.
    void PostStockMovement(const StockPosting& p);

    // ---- price-change log (used by the stock rows)
    // One row for the store, or one for each company when the store is "%%".
    void LogPriceChange(const QString& store, const QString& productId, const QString& barcode, const QString& line,
                        const QString& model, const QString& responsible, Money oldRetailPrice, Money newRetailPrice,
                        Money oldWholesalePrice, Money newWholesalePrice);

    // ---- kits
    // The kit's components with their purchase and retail prices in the
    // store times the quantity (qryItensdoKit); a component without a stock
    // row there has no prices.
    int OpenKitComponents(const QString& store, const QString& kitId);
    // The three writes check first and run in one transaction, then reopen
    // the list for the finished-goods store. A component must be a product
    // other than the kit, not yet in it, with a quantity above 0.
    void AddKitComponent(const QString& kitId, const QString& componentId, Money quantity);
    void RemoveKitComponent(const QString& kitId, const QString& componentId);
    void SetKitComponentQuantity(const QString& kitId, const QString& componentId, Money quantity);
    // Sums of PrecoCompra and PrecoVenda over the open list.
    Money KitPurchaseTotal() const;
    Money KitSaleTotal() const;
    // The grid's quantity edit of one row.
    void qryItensdoKitquantidadeChange(int row, Money quantity);

    // ---- lots (empty texts match every value, months and years of 0 too)
    struct LotFilter {
        QString company, productId, lotId;
        int manufactureMonth = 0, manufactureYear = 0, validityMonth = 0, validityYear = 0;
        bool activeOnly = false;
    };
    // Opens qrylstLoteProduto; returns the active quantity of the filter.
    Money OpenProductLots(const LotFilter& f);
    Money GetLotQuantity(const LotFilter& f);
    bool LotExists(const QString& company, const QString& productId, const QString& lotId);
    struct Lot {
        QString company, stockStore, productId, barcode, lotId, documentNumber, responsible, application;
        int validityMonth = 0, validityYear = 0, manufactureMonth = 0, manufactureYear = 0;
        Money quantity;
        QDate documentDate;
    };
    void InsertLot(const Lot& l);
    void UpdateLot(const Lot& l);
    void DeactivateLot(const QString& company, const QString& productId, const QString& lotId, const QString& responsible,
                       const QString& application);
    void ReactivateLot(const QString& company, const QString& productId, const QString& lotId, const QString& responsible,
                       const QString& application);

    // ---- sale units
    struct SaleUnit {
        QString productId, barcode, unit;
        Money factor = Money::fromUnits(1);   // units of sale per product unit, four decimals
        Money cost, margin, retailPrice, wholesalePrice, commission;
        bool senha = false;
    };
    int OpenSaleUnits(const QString& productId);          // qryUndVenda, smallest factor first
    bool SaleUnitExists(const QString& productId, const QString& unit);
    // Insert, change and delete write their audit row in the same transaction.
    void InsertSaleUnit(const SaleUnit& u);
    void UpdateSaleUnit(const SaleUnit& u);
    void DeleteSaleUnit(const QString& productId, const QString& unit, const QString& user, const QString& application,
                        const QString& logText);

    // ---- fiscal codes
    bool IsNcmRegistered(const QString& ncm);
    bool IsCestRegistered(const QString& cest);
    bool IsCstIcmsRegistered(const QString& cst);
    bool IsCstIpiRegistered(const QString& cst);
    bool IsCstPisRegistered(const QString& cst);
    bool IsCstCofinsRegistered(const QString& cst);
    bool IsCsosnRegistered(const QString& csosn);
    // A CEST row for the NCM or for its first four digits.
    bool HasCestForNcm(const QString& ncm);
    // The CEST of the last changed product of the NCM, else the CEST table's
    // for the NCM, else for its first four digits; empty when none.
    QString FindCestForNcm(const QString& ncm);
    // The tax columns of the last changed product whose line has the NCM,
    // left in qry() (null ISS and II read 0, null CSOSN and CEST empty); the
    // stored products are left as they are.
    bool FindFiscalDataByNcm(const QString& ncm);
    // The ICMS rate a tax situation allows (the CST's two digits, with or
    // without the origin digit before them): taxed situations (00, 10, 20,
    // 70) need a rate above 0; exempt, untaxed, suspended and already
    // collected ones (30, 40, 41, 50, 60) a rate of 0; deferral and others
    // (51, 90) any rate of 0 or more. An unknown code or a negative rate is
    // never valid.
    static bool IsIcmsRateValidForCst(const QString& cst, Money rate);
    // Prodto.simples: the rate with ICMS for the products of situation "00"
    // (after an origin digit when there is one), the rate without ICMS, to
    // cents, for every other situation; a product with no situation keeps
    // its rate. With the audit row of the module and user given (the login's
    // when empty), in one transaction.
    void SetSimplesRates(Money rateWithIcms, Money rateWithoutIcms, const QString& system = {}, const QString& user = {});
    int OpenTaxUnits();                                  // qryUndTrib

    // ---- price-change list, bulk price change and label work tables
    // "%%": every change of the period, newest first; a store or pattern:
    // the latest change of each model in those stores, in model order
    // (qryListaPrecosAlterados). The period takes whole days.
    int OpenPriceChangeList(const QString& storePattern, const QDate& from, const QDate& to);
    // Labels for the changes of the period in the stores like the pattern
    // (qryEtiquetaPrecosAlterados: CodBarra, Data, Qtd = 1).
    int OpenChangedPriceLabels(const QDate& from, const QDate& to, const QString& storePattern);
    // The session's label work tables tbEtiquetas1 (its rows in the order of
    // Item) and tbEtiquetas2,
    // temporary tables of this connection.
    void CreateLabelTempTables();
    void DropLabelTempTables();

    // The kinds of bulk price change; the amount is bound, never SQL text.
    enum class PriceAdjustment {
        AddAmount,    // retail price + amount
        AddPercent,   // retail price + amount % of it
        FixedPrice,   // the amount is the new price
        TargetMargin, // cost + amount % of it (the price stays without a cost)
    };
    struct PriceFilter {
        QString line, reference, brand, colour, size, department, sector;   // each searched as "%text%"
    };
    // New retail price of a stock row.
    static Money AdjustedPrice(PriceAdjustment kind, Money amount, Money retailPrice, Money purchasePrice = Money());
    // Margin of a price over a purchase price (0 when the purchase price is 0).
    static Money MarginOver(Money purchasePrice, Money salePrice);
    // The active products of the filter with the store's prices and the new
    // price and margin (qryFiltroAlteraPrecos); asStored: no change chosen
    // yet, the new price and margin are the ones stored.
    int OpenPriceAdjustPreview(PriceAdjustment kind, Money amount, const PriceFilter& f, const QString& store,
                               bool asStored = false);
    // In one transaction: each stock row of the filter in the stores like
    // the pattern gets the new retail price and margin and a price-change
    // log row; the products' Dtaatu is stamped. Returns the stock rows
    // changed.
    int ApplyPriceAdjustment(PriceAdjustment kind, Money amount, const PriceFilter& f, const QString& storePattern,
                             const QString& responsible);

    // ---- document operations (store, number, date, kind identify a document)
    struct DocKey {
        QString store, number;
        QDateTime date;
        int kind = 1;
    };
    // Cancelled flag, time, responsible and reason, with the audit row (none
    // for an empty text: the caller writes its own), in one transaction; the
    // stock is the caller's (PostStockMovement).
    void CancelDocument(const DocKey& k, const QString& reason, const QString& responsible, const QString& application,
                        const QString& logText);
    void MarkDocumentChecked(const DocKey& k);
    void SetDocumentDeliveryDate(const DocKey& k, const QDateTime& deliveryDate);
    // An amount of a Notven header column: a few old columns (vseguro,
    // vtipi) keep it as decimal text; null is 0.
    static Money HeaderAmount(const QVariant& v);
    // 0 when there is no such header.
    int ReadDocumentCheckedFlag(const DocKey& k);
    int ReadDocumentCouponFlag(const DocKey& k);
    int ReadDocumentCancelledFlag(const DocKey& k);
    // Inside the caller's write transaction: the header read again under its
    // lock, true when it is confirmed (Cupom) or cancelled, or no longer there.
    bool DocumentClosedUnderLock(const DocKey& k);
    // Header of a sale (1), transfer (2, destination in Codcli) or purchase
    // (3) with its parties (qryDocumento).
    int OpenDocumentHeader(const DocKey& k, const QString& destination);
    // Items with the store's stock of each (qryItemDoc); a transfer's items
    // of the destination only.
    int OpenDocumentItems(const DocKey& k, const QString& destination);
    bool IsProductInDocument(const DocKey& k, const QString& destination, const QString& code);
    int NextItemNumber(const DocKey& k);
    Money GetDocumentProductQuantity(const DocKey& k, const QString& barcode);
    struct DocumentItem {
        QString line, barcode, productId, description, reference, unit, cstIcms;
        Money quantity, costPrice, margin, salePrice, orderPrice, icmsRate;
    };
    // A new item, or the quantity added to the product's item (a purchase
    // takes a second item when WJXPermiteItemDuplicadonaCompra is on), in
    // one transaction. The quantity goes into one line: the first of the bar
    // code, else the first of the internal code.
    void AddDocumentItem(const DocKey& k, const DocumentItem& item);
    bool AllItemsHaveStockRecord(const DocKey& k);
    bool AllItemsHaveDestinationStock(const DocKey& k, const QString& destination);
    // The note's printout (qrNota): type "R" one row per line, any other
    // type one row per item, each with the header, supplier, carrier and
    // company columns. A margin of 0 with a cost is shown as the margin of
    // the prices; the stored items are left as they are.
    int OpenNoteForPrint(const QString& type, const DocKey& k);
    // Shares of the items in the note (their value over the items' total)
    // and their parts of the header's discount, freight, insurance and other
    // expenses, rounded to cents; each total is met exactly, the rounding
    // remainder going to the largest item. Refused for a note whose items
    // have no value; one transaction.
    void ApportionNoteValues(const DocKey& k);

    // ---- stock analyses
    struct TransferFilter {
        QString origin, destination;   // searched as "%text%"
        QDate from, to;
        int daysFrom = 0, daysTo = 0;  // delivery days, when daysFrom > 0
        bool unconfirmed = false, confirmed = false, cancelled = false, notReceived = false, received = false;
    };
    // Transfers of the period with what was sent and what the destination
    // confirmed (qryAnaliseTransf: DOC, VALOR, ORIGEM, EMISSAO, QTDENVIADA,
    // RESPONSAVEL, DESTINO, CONFIRMACAO, QTDCONFIRMADA, RECEBEDOR).
    int OpenTransferAnalysis(const TransferFilter& f);
    // Products sold in the stores like the store text in the period and
    // hours, with the store's limits and stock, the central store's stock
    // and the suggested quantity (qrReposicao).
    int OpenReplenishmentRanking(const QString& store, const QString& centralStore, const QString& department,
                                 const QString& sector, const QDate& fromDate, const QDate& toDate, const QString& fromHour,
                                 const QString& toHour, bool onlyPositive);
    // Items of the issued exchange sales (qrProdutoTroca); a two-character
    // store or till is matched exactly, any other text as "%text%".
    int OpenExchangedProducts(const QString& store, const QString& till, const QString& op, const QString& fromHour,
                              const QString& toHour, const QDate& fromDate, const QDate& toDate, bool damagedOnly);

    // ---- datasets
    const Rows& qry() const { return m_qry; }
    const Rows& qrProduto() const { return m_qrProduto; }
    const Rows& qryEspecifica() const { return m_qryEspecifica; }
    const Rows& qryLstStq() const { return m_qryLstStq; }
    const Rows& qrPesqProduto() const { return m_qrPesqProduto; }
    const Rows& qrAchaPrd() const { return m_qrAchaPrd; }
    const Rows& qrEstoqueGrade() const { return m_qrEstoqueGrade; }
    const Rows& qryInativos() const { return m_qryInativos; }
    const Rows& supplierBrands() const { return m_supplierBrands; }
    const Rows& qryItensdoKit() const { return m_qryItensdoKit; }
    const Rows& qrylstLoteProduto() const { return m_qrylstLoteProduto; }
    const Rows& qryUndVenda() const { return m_qryUndVenda; }
    const Rows& qryUndTrib() const { return m_qryUndTrib; }
    const Rows& qryListaPrecosAlterados() const { return m_qryListaPrecosAlterados; }
    const Rows& qryEtiquetaPrecosAlterados() const { return m_qryEtiquetaPrecosAlterados; }
    const Rows& qryFiltroAlteraPrecos() const { return m_qryFiltroAlteraPrecos; }

    const Rows& qryDocumento() const { return m_qryDocumento; }
    const Rows& qryItemDoc() const { return m_qryItemDoc; }
    const Rows& qrNota() const { return m_qrNota; }
    const Rows& qryAnaliseTransf() const { return m_qryAnaliseTransf; }
    const Rows& qrReposicao() const { return m_qrReposicao; }
    const Rows& qrProdutoTroca() const { return m_qrProdutoTroca; }
    bool supplierBrandsOpen() const { return m_supplierBrandsOpen; }

private:
    QSqlDatabase connection() const;
    QString lookupText(const QString& sql, const QString& id);
    // Parameter GeralPadraoConfigWin of the workstation.
    bool padraoConfigWin();
    // An audit row of tbLogSystem.
    void audit(const QString& system, const QString& user, const QString& text);
    void reopenKit(const QString& kitId);
    Rows priceFilterRows(const PriceFilter& f, const QString& storeCondition, const QString& store, bool outer);
    int readHeaderFlag(const DocKey& k, const QString& column);
    bool codeExists(const QString& table, const QString& column, const QVariant& code);
    QString lotWhere(const LotFilter& f, QVariantList& params) const;

    TNucleo& m_nucleo;
    Rows m_qry, m_qrProduto, m_qryEspecifica, m_qryLstStq, m_qrPesqProduto, m_qrAchaPrd, m_qrEstoqueGrade,
        m_qryInativos, m_supplierBrands, m_qryItensdoKit, m_qrylstLoteProduto, m_qryUndVenda, m_qryUndTrib,
        m_qryListaPrecosAlterados, m_qryEtiquetaPrecosAlterados, m_qryFiltroAlteraPrecos,
        m_qryDocumento, m_qryItemDoc, m_qrNota, m_qryAnaliseTransf, m_qrReposicao, m_qrProdutoTroca;
    bool m_supplierBrandsOpen = false;
    // LookupProductInStore runs for every code typed or read: its statement
    // is prepared once for the connection it was prepared on.
    std::shared_ptr<db::Prepared> m_lookupInStore;
    const QSqlDriver* m_lookupInStoreDriver = nullptr;
    // its values and its rows, read in place at every run (qry() shares them)
    QVariantList m_lookupValues;
    Rows m_lookupRows;
};

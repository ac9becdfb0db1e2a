#pragma once
// The till's cart: the sale lines of this terminal and till session in
// Orc2, their totals, and the document they become. The routines of the
// sale screen that item entry, the discounts, the cancellation, the return
// registration and the finalisation call, without a window:
//
//  - AppendSaleLine / DeleteLastSaleLine: a product becomes the next work
//    line, priced by the sale type or its campaign (or at a price typed in
//    the base-price dialog), with the reseller's loyalty values;
//  - Calcula_TotalItens: the cart's totals in the sale;
//  - RegistraNota / RegistraItens: the header through Sp_Insert_Notven and
//    one Iteven row per live line, numbered 1..n;
//  - RegisterSaleOrder: the sale through sp_Finalizacao_Documento;
//  - CreditResellerLoyalty: the reseller's loyalty credit of the cart.
//
// Each registration runs in one transaction: a failure leaves nothing of
// the document written. Money is cut to two decimals when the parameter
// GeralBalancaTruncarValor is 1 and rounded half up otherwise.

#include "backoffice/sales/TdtmVenda.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

class TNucleo;
class Tdm2;
class TdtmVenda;
struct TillSale;
struct PriceTable;

// The price typed in the base-price dialog ("PREÇO DO PRODUTO"), with the
// reference that names the product sold at it.
struct BasePriceAnswer {
    Money value;
    QString reference;
    QString executor;   // the employee who executes it (the attendance's form)
};

// The base-price dialog's value box: "." typed becomes ","; on leaving, a
// number is rewritten "########0.00" and must not be zero, and a text that
// is not a number is refused with "Valor Inválido!!!".
struct BasePriceEntry {
    enum class Check { Accepted, Zero, NotANumber };
    static QChar typedCharacter(QChar c) { return c == QLatin1Char('.') ? QLatin1Char(',') : c; }
    static Check check(const QString& text, QString& rewritten, Money& value);
    static QString invalidText() { return QStringLiteral("Valor Inválido!!!"); }
};

// What the line and document routines ask of the cashier. The till's
// screens install their dialogs; without them each question goes through
// the message service (or, for a list to pick from, nothing is chosen).
struct TillCartDialogs {
    // The base-price dialog with its title; nullopt when left without a price.
    std::function<std::optional<BasePriceAnswer>(const QString& title)> basePrice;
    // The sale-unit dialog of the product (which has sale units); true when
    // a unit was chosen (left in SaleUnitChoice).
    std::function<bool(const QString& productCode)> saleUnit;
    // The price-table dialog over the tables; the chosen table's price is
    // left in SaleUnitChoice::price (emptied when it opens).
    std::function<void(const QList<PriceTable>& tables)> priceTable;
    // The price-list choice for the product (it sets the sale type).
    std::function<void(const QSqlRecord& product)> priceList;
    // The exchange reason ("AVARIA - ..." or "CORTESIA - ..."); nullopt
    // when cancelled.
    std::function<std::optional<QString>()> exchangeReason;

    static TillCartDialogs& installed();
};

class TillCart {
public:
    TillCart(TNucleo& nucleo, TdtmVenda& venda, Tdm2& carts, TillSale& sale, const QString& terminal, const QString& session);

    const QString& terminal() const { return m_terminal; }
    const QString& session() const { return m_session; }

    // The Orc2 values of one line.
    struct WorkLine {
        int item = 0;
        QString troca = QStringLiteral("S");
        QString codlin, codtam, codprd, codigopadrao, desprd, referencia, marca, departamento, und, undped;
        QString tipoVenda, idCampanha, idRevendedor;
        Money qtdped, qtd, multiplo = Money::fromUnits(1), preco1, precoped, ndesc, nacres, vlrtot, precoCusto, icms, comissao;
        Money vlrRevenda, vlrBaseFidelidade, aliqFidelidade, vlrCreditoFidelidade;
        bool tpBase = false, servico = false;
        Money price;   // the line price while the line is built
    };

    // The product row of item entry (Sp_PesqProd) becomes the cart's next
    // line of the kind ("S" sold, "E" returned) with the item discount and
    // surcharge; false when the line is not written (the base-price dialog
    // or the sale-unit dialog left without a choice).
    bool AppendSaleLine(const QSqlRecord& product, const QString& kind, Money itemDiscount, Money itemSurcharge);
    // The columns a line reads of its product's row, and their places in a
    // row (-1: the row has none).
    enum ProductColumn {
        pcCodprd, pcCodlin, pcCodtam, pcCodProduto, pcServico, pcNomlin, pcReffab, pcNomcor, pcMarca, pcUnd, pcTpBase,
        pcFormula, pcPrecoVenda, pcPrecoVenda2, pcPrecoVenda3, pcPromocao, pcPrecoCampanha, pcIdCampanha, pcNomseg,
        pcVlrComissao, pcHasSaleUnits, pcPrccom, pcIcms, pcCartVersion, pcHighestItem, ProductColumns
    };
    using ProductPlaces = std::array<int, ProductColumns>;
    // The values a line reads of its product's row, by ProductColumn, where
    // the row holds them (a null value for a column the row lacks).
    using ProductValues = std::array<const QVariant*, ProductColumns>;
    // Their places in the row r, found by their names (the first column of
    // each name, whatever its case).
    static ProductPlaces PlacesByName(const QSqlRecord& r);
    // The same for a row whose places its caller knows (its rows are of one
    // statement): the names are not looked up again at every line.
    bool AppendSaleLine(const QSqlRecord& product, const ProductPlaces& places, const QString& kind, Money itemDiscount,
                        Money itemSurcharge);
    // The same for a row as its values alone (item entry's search read as
    // db::Rows) with the names of its columns: its values are read by place
    // without a record, which is made of them only for the price-list
    // dialog.
    bool AppendSaleLine(const QVariantList& product, const QStringList& columns, const ProductPlaces& places, const QString& kind,
                        Money itemDiscount, Money itemSurcharge);
    // The line the last AppendSaleLine wrote, with its number, as stored
    // (none when it wrote none).
    const std::optional<WorkLine>& LastWrittenLine() const { return m_lastLine; }
    // The cart's last line is taken out again (a line refused afterwards).
    void DeleteLastSaleLine();

    // The sale-unit choice for the line being built: true when it may go
    // on (the product has no sale units, or one was chosen).
    // hasUnits false: the product is known to have none (read with it).
    bool ChooseSaleUnitForLine(WorkLine& line, bool hasUnits = true);
    // The price-table choice for the cart's current (last) line: a chosen
    // price above 0 that differs from its Precoped becomes its price.
    void ChoosePriceTableForLine(const QString& lineCode);

    // The totals of the cart into the sale (and the number of its live sale
    // lines); the sums it read.
    TdtmVenda::CartKinds Calcula_TotalItens();
    // The same right after AppendSaleLine wrote a line, given the cart's
    // version as the database had it before the line (read with the
    // product, TdtmVenda::CartVersionSql): when it is the version of the
    // cart this object knows, the line is added to the known sums and
    // nothing is read; otherwise the sums are read as above.
    TdtmVenda::CartKinds Calcula_TotalItens(qint64 versionBeforeLine);
    // What the cart holds of the product (the sum of its lines' qtd), when
    // the database's cart is at the version this object knows (read with
    // the product); nothing otherwise, when the caller reads it as it is. A
    // cart this object does not know yet is read first (its sums, version
    // and highest line, as Calcula_TotalItens reads them, the sale's totals
    // left as they are).
    std::optional<Money> KnownProductQuantity(qint64 version, const QString& product);

    // The header and the items; the number registered, empty when it
    // failed (after the error box; nothing is left written). beforeCommit,
    // when given, runs in the same transaction once the items are written,
    // with the document's number and status: what the caller writes there
    // (a return's credit, the issued mark) goes or stays with the document,
    // and its failure is shown and takes the document back like any other.
    QString RegistraNota(const std::function<void(const QString& number, int status)>& beforeCommit = {});
    void RegistraItens(const QString& number, const QString& store, int status);

    // The sale through sp_Finalizacao_Documento; number receives the
    // number registered. Errors reach the caller, with nothing written.
    // replacePresale: the pre-sale of the sale's number (items were added
    // at the till) is removed and registered anew with the cart, in the
    // same transaction; a pre-sale issued or cancelled meanwhile (by
    // another till) is refused. The document is marked issued in it too, so
    // no second till registers it again. In the same transaction the
    // reseller's loyalty credit is posted (GeralCreditoRevendedor), the
    // session's lines are marked with the document they became and its
    // temporary payments and titles are emptied: a till that stops after
    // the commit leaves a cart that says it was registered, never one that
    // sells again. A cart marked so is refused (AlreadyRegisteredText).
    void RegisterSaleOrder(QString& number, bool replacePresale = false);
    static QString PresaleTakenText(const QString& number);
    static QString AlreadyRegisteredText(const QString& number);
    // The document the session's lines became, when a registration marked
    // them (the till stopped before the screen's reset emptied them).
    struct RegisteredDocument {
        QString number;
        QDate date;
        int status = 1;
    };
    std::optional<RegisteredDocument> RegisteredCart();
    void CreditResellerLoyalty(const QString& number);

    // The till's money rule.
    Money Round(int places, Money value) const;
    static Money Round(bool truncate, int places, Money value);

    // The document status by the nature's name (its first five characters):
    // empty, "CAUTE", "VENDA" 1; "TRANS" 2; "COMPR" 3; "SAIDA" 4; "ORCAM" 5;
    // "REQUI" 7; any other name keeps the current status.
    static int StatusOfNature(const QString& natureName, int current);
    // The document word of sp_Finalizacao_Documento by status.
    static QString DocumentWord(int status);
    static QString RegistrationErrorText(const QString& message);

    // The workstation's values of the sale's lines and item entry: read at
    // the sale's first line in one query and kept in the sale until the
    // screen's reset.
    const struct TillLineSettings& SaleSettings();

private:
    // What both registrations read first: the store, the till and its open
    // shift, the mode, the status by the nature, the money rule, the day.
    struct Registration {
        QString store, company, till, operatorCode, now, ticket;
        QDate movement, today;
        int status = 1, mode = 0;
        int configWin = 0;   // GeralPadraoConfigWin as stored
        bool truncate = false;
    };
    Registration prepareRegistration();
    // The header values both registrations pass alike.
    QVariantMap headerValues(const Registration& r) const;
    std::optional<QString> askExchangeReason();
    // The line made of the values its product's row has of ProductValues;
    // record gives the row as a record (the price-list dialog takes it).
    bool appendLine(const ProductValues& product, const ProductPlaces& places, const std::function<QSqlRecord()>& record,
                    const QString& kind, Money itemDiscount, Money itemSurcharge);
    // The cart as a row of item entry read it with its product: its
    // version and its highest item then.
    struct CartSeen {
        qint64 version = 0;
        int highestItem = 0;
    };
    void writeLine(const WorkLine& line, std::optional<CartSeen> seen);
    // The session's lines by item, with the columns the items and the
    // header's loyalty values take and their products' purchase prices in
    // the store, in one read.
    QList<QSqlRecord> linesForItems(const QString& store);
    void writeItems(const QString& number, const QString& store, int status, const QList<QSqlRecord>& lines);
    std::optional<BasePriceAnswer> askBasePrice(const QString& title);
    QString ticketText(const QString& store, int status);
    bool truncating() const;
    QDate workingDate() const;

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    Tdm2& m_carts;
    TillSale& m_sale;
    QString m_terminal;
    QString m_session;
    std::optional<WorkLine> m_lastLine;
    // The cart as this object last knew it (read, or its own lines added)
    // with its version (-1: none known) and its highest line at that version
    // (-1: not known), and the version it had before the last line written
    // was added.
    struct KnownCart {
        TdtmVenda::CartKinds sums;
        qint64 version = -1;
        int highestItem = -1;
    };
    KnownCart m_known;
    std::optional<qint64> m_lineAddedTo;
    TdtmVenda::CartKinds applyTotals(const TdtmVenda::CartKinds& k);
};

#pragma once
// Adding a product's line to another store's stock (mode 0, "INSERINDO
// PRODUTO") and editing its prices in a store (mode 1, "EDITANDO PRODUTO"):
// the rules of TfrmInserirEstoqProduto without widgets.

#include "backoffice/stock/PriceFormation.h"
#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;

class StoreStockEditor {
public:
    enum Mode { Insert = 0, Edit = 1 };

    // row: the caller's selected stock row (PrecoCompra, PrecoVenda, Margem,
    // codprd, Cod_Produto, Codloj); line: the product's line.
    StoreStockEditor(TNucleo& nucleo, Mode mode, const QSqlRecord& row, const QString& line,
                     PriceFormationValues& values = PriceFormationValues::instance());

    // The caller's right to open the form in the mode (WJXListaProdutoInserir,
    // WJXListaProdutoEditarPrecos) for the logged-in profile; the refusal's
    // box when not granted.
    static QString rightKey(Mode mode);
    static bool MayOpen(TNucleo& nucleo, Mode mode);

    QString title() const;
    Mode mode() const { return m_mode; }
    const QSqlRecord& row() const { return m_row; }
    const QString& line() const { return m_line; }
    // An edition's own writing of the form (the clothing edition's per
    // product or per line prices); it returns the margin written. Empty:
    // the shared writing.
    using EditionSave = std::function<Money(const StoreStockEditor&)>;
    static EditionSave& editionSave();
    QString store() const { return m_store; }
    Money purchasePrice() const { return m_purchase; }
    Money margin() const { return m_margin; }
    Money salePrice() const { return m_sale; }
    void setPurchasePrice(Money m) { m_purchase = m; }
    void setMargin(Money m) { m_margin = m; }
    void setSalePrice(Money m) { m_sale = m; }

    // Blank, one or two characters, longer: the valid-store flag and its box.
    bool ValidateStoreCode(const QString& store);
    bool storeValid() const { return m_storeValid; }
    // A company whose code ends with the store; otherwise the warning.
    bool StoreExists(const QString& store);
    // Leaving the store in mode 0: two digits, an existing company, and no
    // stock row of the line there yet. false keeps the focus on the store.
    bool storeLeft(const QString& typed);
    // Leaving the margin: sale = purchase x (margin / 100 + 1).
    void marginLeft();

    // Enter in the sale price: the margin from the prices, then in one
    // transaction the stock rows, the products' date, the price-change row
    // (mode 1, sale price changed) and the audit row. A purchase price of 0
    // is refused (ProductError) before anything is written.
    void Save();

    // "...": false (with the warning) for a purchase price not above 0;
    // otherwise the values set for the price formation.
    bool preparePriceFormation();
    void priceFormationClosed();

private:
    TNucleo& m_nucleo;
    PriceFormationValues& m_values;
    Mode m_mode;
    QSqlRecord m_row;
    QString m_line, m_store;
    bool m_storeValid = false;
    Money m_purchase, m_margin, m_sale;
};

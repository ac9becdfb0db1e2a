#pragma once
// The rules of the products list (TfrmListaProdutos): the filter criteria,
// the list query with its sort orders, the title, the re-selection of a
// line after a requery, the inactivation of a line, the change of a line's
// code and the price panel of a row. The window shows the
// rows and forwards its keys.

#include "backoffice/stock/ProductFilter.h"
#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmProduto;

class ProductList {
public:
    // The criteria the product filter sets; reset each time the list is shown.
    struct Criteria {
        QString cod1 = QStringLiteral("000000"), cod2 = QStringLiteral("999999");
        Money qtd1 = Money::fromUnits(-9999999999LL), qtd2 = Money::fromUnits(9999999999LL);
        Money cmp1, cmp2 = Money::fromCents(999999999);
        Money vnd1, vnd2 = Money::fromCents(999999999);
        QString ncm, cst, brand, group, segment, supplier, reference, description, observation;
        QString store;       // a store code; empty or "%%": every store
        QString storeName;
        bool showInactive = false;
    };

    ProductList(TNucleo& nucleo, TdtmProduto& produto, QString system, QString user, QString profile);

    // What showing the list does: the criteria reset for the workstation's
    // store, order 0, the query run.
    void Show();
    // The clothing edition's refusal of a database without establishments.
    static QString NoEstablishmentText();
    // The order of a grid column (0 to 12); other columns keep the order.
    void Ordena_Lista(int column);
    void Ativa_Consulta_PrdSimples();
    // Requery, staying on the current line.
    void Atualiza_Consulta();

    const QList<QSqlRecord>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    QString title() const;
    // "Total: " and the row count; the clothing edition's list of lines "Itens: ".
    QString total() const;
    int sortColumn() const { return m_sortColumn; }

    Criteria criteria;
    // The product filter dialog's values from the criteria, and back when it
    // closes.
    ProductFilterValues filterValues() const;
    void takeFilter(const ProductFilterValues& v);
    // The line to select after the next query.
    QString CodlinSelecionado;

    // Del: the current line is marked inactive ("*" before its name) when it
    // has no stock and the user confirms; the list is requeried. False when
    // nothing changed.
    bool InactivateCurrent();
    // A function key's right, with the refusal box.
    bool granted(const QString& rightKey);
    // A row with that line code, -1 when none.
    int findLine(const QString& codlin) const;

    QString currentValue(const QString& column) const;

    // The search panel (F5). A hit selects its row and returns Found; a bar
    // code not in the list asks whether to register it (Register: open the
    // standard register for a new product).
    enum class SearchBy { Barcode, Description, Code, Reference };
    enum class SearchResult { Found, NotFound, Register };
    SearchResult Search(SearchBy by, const QString& text, int productSetting = 0);

    // ---- F12, "MUDANÇA DE CÓDIGO": the current line's code and the next
    // free one ("000000"); a typed code rewritten with six digits (nullopt
    // when it is no number); the change, refused when a product already has
    // that internal code (false, after the warning), else the line renamed
    // everywhere, the audit row and the list requeried on the new code.
    QString NextFreeLineCode();
    static std::optional<QString> SixDigits(const QString& typed);
    bool ChangeLineCode(const QString& typedNew);

    // ---- the price panel ("REAJUSTE DE PREÇO") of the current row in the
    // workstation's store. The texts of its boxes; the exits check and work
    // out the dependent boxes (false keeps the focus, after the box); the
    // save writes the store's stock row and requeries.
    struct PricePanel {
        QString cost, margin, retail, wholesale, wholesaleMargin;
        bool allStores = true;   // the edition's "Atualizar todas as lojas"
    };
    PricePanel OpenPricePanel() const;
    bool PanelCostLeft(PricePanel& p) const;
    bool PanelMarginLeft(PricePanel& p) const;
    bool PanelWholesaleMarginLeft(PricePanel& p) const;
    bool PanelPriceLeft(PricePanel& p, bool wholesale) const;
    void SavePricePanel(PricePanel& p);

    // The clothing edition's list query and price-panel save (empty: the
    // shared ones), filled by the edition at start; with its query the
    // window shows the edition's columns.
    struct EditionHooks {
        std::function<QList<QSqlRecord>(TNucleo&, const Criteria&, int sortColumn)> query;
        std::function<void(TNucleo&, const QSqlRecord& row, const PricePanel& p, const QString& system, const QString& user)>
            savePrices;
    };
    static EditionHooks& edition();

private:
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_system, m_user, m_profile;
    QString m_order = QStringLiteral("L.Codlin");
    int m_sortColumn = 0;
    QList<QSqlRecord> m_rows;
    int m_current = -1;
};

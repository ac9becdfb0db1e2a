#pragma once
// Sales campaigns: tbCampanha (the header), tbCampanhaItens (its products
// with their campaign prices) and tbCampanhaFiliais (the stores taking
// part). The data module holds every write of the back office on them,
// each ending with an audit row in tbLogSystem, and the two rankings of
// the sellers who sold at campaign prices. The selling programs read the
// tables through the one price rule of schema/procedures/CampaignPrice.h.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TNucleo;

namespace campaigns {

namespace rights {
inline const QString Access = QStringLiteral("WJXCampanhaAcessar");
inline const QString Insert = QStringLiteral("WJXCampanhaInserir");
inline const QString Delete = QStringLiteral("WJXCampanhaExcluir");
inline const QString Edit = QStringLiteral("WJXCampanhaEditar");
inline const QString Print = QStringLiteral("WJXCampanhaImprimir");
inline const QString Cancel = QStringLiteral("WJXCampanhaCancelar");
} // namespace rights

// The product filter's fields ("Fabricante" takes part in nothing).
struct ProductFilter {
    QString line, reference, brand, colour, size, department, sector;
};

// The ranking's choice: the campaign key (last four digits, "0000" for
// every campaign), the store text, in-force campaigns only unless
// inactiveToo, and the period when byPeriod.
struct RankingFilter {
    QString key = QStringLiteral("0000");
    QString store;
    bool inactiveToo = true;
    bool byPeriod = false;
    QDate from, to;
    QString seller;   // the items ranking: part of the seller's short name
};

class TdtmCampanhas {
public:
    // system: the program's system name for the audit; the user's name is
    // the nucleus's, written as responsible and into the audit.
    TdtmCampanhas(TNucleo& nucleo, const QString& system);

    QString NextCampaignId();
    // The same on a connection of its own.
    static QString NextCampaignId(QSqlDatabase c);
    void CreateCampaign(const QString& id, const QString& description, const QDateTime& start, const QDateTime& end,
                        bool byPeriod, bool byQuantity);
    void UpdateCampaign(const QString& id, const QString& description, const QDateTime& start, const QDateTime& end,
                        bool byPeriod, bool byQuantity);
    int FindCampaign(const QString& id);
    void RefreshCampaignList(const QString& id);
    void CancelCampaign(const QString& id);
    void DeleteCampaign(const QString& id);
    int OpenCampaignItems(const QString& id);
    void CancelCampaignItem(const QString& id, const QString& product);
    void DeleteCampaignItem(const QString& id, const QString& product);
    QStringList ListCompanies();
    void AddCampaignStore(const QString& id, const QString& company);
    void RemoveCampaignStore(const QString& id, const QString& company);
    void CancelCampaignStore(const QString& id, const QString& company);
    bool IsCampaignStoreActive(const QString& id, const QString& company);
    // The price operations write every item of the campaign, or none: a
    // new price below zero is refused (RefuseNewPriceBelowZero, naming the
    // first item it would reach).
    void SetSinglePrice(const QString& id, const Money& price);
    void SetDiscountByValue(const QString& id, const Money& value);
    // fraction: the percentage typed divided by 100; typed: the percentage
    // as typed, for the audit text
    void SetDiscountByPercent(const QString& id, const Money& fraction);
    int NextItemSequence(const QString& id);
    bool ProductExists(const QString& code);
    void InsertCampaignItem(const QString& store, const QString& id, const QString& code);
    int SearchProducts(const QString& store, const ProductFilter& f);
    void InsertFilteredItems(const QString& store, const QString& id, const ProductFilter& f);
    // The item grid's edits: campaign price (refused below zero), initial and
    // promotional quantity.
    void UpdateCampaignItem(const QString& id, const QString& product, const Money& price, qint64 initial, qint64 promotional);

    // The rankings' campaign list: "0000 - Todas as Campanhas", then the
    // last four digits, " - " and the description of each campaign (in
    // force only unless inactiveToo).
    QStringList CampaignChoices(bool inactiveToo);
    int OpenSellerRanking(const RankingFilter& f);
    int OpenSellerRankingInPeriod(const RankingFilter& f) { return OpenSellerRanking(withPeriod(f)); }
    int OpenSellerItemRanking(const RankingFilter& f);
    int OpenSellerItemRankingInPeriod(const RankingFilter& f) { return OpenSellerItemRanking(withPeriod(f)); }

    const RowSet& qryListaCampanhas() const { return m_list; }
    RowSet& qryListaCampanhas() { return m_list; }
    const RowSet& qryPesquisaCampanha() const { return m_campaign; }
    const RowSet& qryListaItensCampanha() const { return m_items; }
    RowSet& qryListaItensCampanha() { return m_items; }
    const RowSet& qryPesquisaProdutos() const { return m_products; }
    const RowSet& qryRankVendedores() const { return m_rank; }
    const RowSet& qryRankVendedoresItens() const { return m_rankItems; }

    // "%" for the key "0000", else "%" + key: the campaign numbers ending so.
    static QString KeyPattern(const QString& key);
    // The id as eight digits.
    static QString FormatId(const QString& id);
    // Percentages and amounts typed in the price panels: "10%" or "10,5";
    // nullopt when the text is no number.
    struct Typed {
        Money value;
        bool percent = false;
    };
    static std::optional<Typed> ParseTyped(const QString& text);

private:
    QSqlDatabase connection() const;
    QDateTime now() const;
    QString user() const;
    void audit(QSqlDatabase c, const QString& text);
    void insertItems(QSqlDatabase c, const QString& id, const QList<QSqlRecord>& rows);
    static int lastItemSequence(QSqlDatabase c, const QString& id);
    QString productSelect(const QString& where) const;
    static RankingFilter withPeriod(RankingFilter f)
    {
        f.byPeriod = true;
        return f;
    }
    QString rankingWhere(const RankingFilter& f, QVariantList& params, bool withStore) const;

    TNucleo& m_nucleo;
    QString m_system;
    RowSet m_list, m_campaign, m_items, m_products, m_rank, m_rankItems;
};

} // namespace campaigns

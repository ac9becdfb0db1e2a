#pragma once
// repolvo's rules: the replenishment work rows of one workstation
// (tbReposicaoTrabalho), filled by one of four builds from the stock (Estoq)
// and the documents (Notven/Iteven): REPOSIÇÃO (the chosen store's sales
// not yet replenished, capped at the warehouse's stock), DISTRIBUIÇÃO
// (requests typed by the user), COMPRAS (sales of a period) and ESTOQUE
// (stock only). Goods in open transfers count in the stores and leave the
// warehouse "99". "Transferir" writes one transfer note per store with
// requests, its items and (REPOSIÇÃO) the store's sales marked as
// replenished, all in one transaction.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace repolvo {

constexpr int kStores = 10;
inline const QString kWarehouse = QStringLiteral("99");

enum class Mode { Distribuicao, Reposicao, ComprasEstoque };

namespace texts {
inline const QString ExceedsStock =
    QStringLiteral("Quantidade Solicitada Excede a Quantidade disponível. Ajuste este Item:");
inline const QString Finished = QStringLiteral("Geração de Transferências Finalizada");
inline const QString TooManyRows = QStringLiteral(
    "Quantidade de itens excede quantidade máxima de itens para exportação. Por favor, remova itens ou filtre o resultado.");
} // namespace texts

struct WorkRow {
    int seq = 0;
    QString codigo, codprd, reffab, produto, codlin, und;
    Money lj[kStores], lj99, pd[kStores], tr[kStores], custo, venda;
    Money ttlj() const;
    Money ttpd() const;
    Money tttr() const;
};

class Replenishment {
public:
    // workstation: the computer's name, which keeps its rows apart.
    // The connection is used by name, so a reopened connection serves at
    // once.
    Replenishment(QSqlDatabase db, const QString& workstation);

    Mode CurrentMode() const { return m_mode; }
    void SetMode(Mode m) { m_mode = m; }
    QSqlDatabase Database() const;

    // The two-letter names of stores "01" to "10" (captions of the stock
    // columns, the store choice, the transfer's progress): config.ini
    // [Repolvo] Loja01 .. Loja10, the store's code where a key is missing.
    void LoadStoreNames(const QString& iniPath);
    QString StoreName(int index) const;

    QList<WorkRow> Rows();
    int RowCount();
    void Clear();

    void BuildReposicao(const QString& store, const QDate& from, const QDate& to);
    void BuildDistribuicao();
    void BuildCompras(const QDate& from, const QDate& to);
    void BuildEstoque();
    void FilterRequests();
    // A typed request of store index i (0 = "01"); the row's total again.
    void SetRequest(int seq, int store, Money quantity);
    // The row's CUSTO and VENDA (the transfer note's cost and sale price).
    void SetPrices(int seq, Money cost, Money price);
    // False, with the warning naming the first row asking more than the
    // warehouse holds.
    bool ValidateRequests();

    // Every store with requests gets its transfer note from "99"; the work
    // rows are then cleared. progress(store index, message) per store,
    // itemProgress(rows done) while a store's note is written. The number of
    // notes written.
    int Transfer(const QDate& from, const QDate& to, const std::function<void(int, const QString&)>& progress = {},
                 const std::function<void(int)>& itemProgress = {});

    void MarkSalesReplenished(const QString& store, const QDate& from, const QDate& to);
    QDate FirstPendingSale(const QString& store);

    // The sheet of the rows (.xlsx); false with the warning when there are
    // more rows than a sheet takes.
    bool ExportSheet(const QString& path);

    static QString StoreCode(int index) { return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0')); }

private:
    QList<WorkRow> productList();
    void stockInto(QList<WorkRow>& rows, int onlyStore = -1);
    void transitInto(QList<WorkRow>& rows, bool fromWarehouseOnly);
    void salesInto(QList<WorkRow>& rows, const QDate& from, const QDate& to, bool pendingOnly, int onlyStore = -1);
    void save(const QList<WorkRow>& rows);
    void writeNote(int store, const QList<WorkRow>& rows, const QDate& from, const QDate& to,
                   const std::function<void(int)>& itemProgress);

    QString m_connection;
    QStringList m_storeNames;
    QString m_station;
    Mode m_mode = Mode::Distribuicao;
};

} // namespace repolvo

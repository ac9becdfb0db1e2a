#pragma once
// repolvo's window: the work rows in a grid (the requested quantities of the
// stores typed in it), the four builds with their panels, "Apagar", the
// sheet, "Transferir" with its store and item progress, and the connection's
// light with "Conectar". A one-second timer probes the connection and says
// when it was lost or came back.

#include "programs/repolvo/KeepAlive.h"
#include "programs/repolvo/Replenishment.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace repolvoui {

class TfrmListaReposicao : public QWidget {
public:
    TfrmListaReposicao(repolvo::Replenishment& rules, repolvo::KeepAlive& keepAlive, const QString& server,
                       const QString& database, QWidget* parent = nullptr);

    void RunReposicao();
    void RunDistribuicao();
    void RunCompras();
    void RunEstoque();
    void Clear();
    void ExportSheet(const QString& path);
    // "Transferir": the panel opens when the requests are valid.
    bool OpenTransfer();
    void RunTransfer();
    void CheckConnection();
    // The grid's columns of store index i (0 = "01").
    static int StockColumn(int store);
    static int RequestColumn(int store);
    // The TOT.PD cell of the row is drawn as a request above the stock.
    bool IsHighlighted(int row) const;

    QTableWidget* grid() const { return m_grid; }
    QComboBox* storeChoice() const { return m_store; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QDateEdit* purchasesFrom() const { return m_cFrom; }
    QDateEdit* purchasesTo() const { return m_cTo; }
    QLabel* modeLabel() const { return m_mode; }
    QLabel* connectionLabel() const { return m_connection; }
    QPushButton* connectButton() const { return m_connect; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* sheetButton() const { return m_xls; }

private:
    void showRows();
    void setColumns(bool stores, bool requests, const QString& caption, int onlyStore = -1, bool totals = true);
    void showWait(bool shown);
    void enableButtons(bool sheet, bool transfer);
    void cellEdited(int row, int column);

    repolvo::Replenishment& m_rules;
    repolvo::KeepAlive& m_keepAlive;
    QTableWidget* m_grid;
    QLabel* m_mode;
    QLabel* m_connection;
    QLabel* m_led;
    QLabel* m_clock;
    QLabel* m_message;
    QPushButton* m_connect;
    QPushButton* m_xls;
    QPushButton* m_transfer;
    QPushButton* m_confirmTransfer;
    QPushButton* m_cancelTransfer;
    QGroupBox* m_repoPanel;
    QGroupBox* m_comprasPanel;
    QGroupBox* m_distPanel;
    QGroupBox* m_wait;
    QGroupBox* m_transferPanel;
    QComboBox* m_store;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QDateEdit* m_cFrom;
    QDateEdit* m_cTo;
    QProgressBar* m_storeGauge;
    QProgressBar* m_itemGauge;
public:
    QProgressBar* itemGauge() const { return m_itemGauge; }
    QLabel* messageLabel() const { return m_message; }
private:
    QTimer* m_timer;
    bool m_filling = false;
};

} // namespace repolvoui

#pragma once
// The touch attendance's sales list ("SALES"): the period, the Pending,
// Sales and Canceled tabs of the workstation's store, and the icon cells
// of each row (items, payments, print, cancel). The rules are tactivo::TouchSalesList's; the
// cancellation reason is asked in TfrmMotivCancel.

#include "attendance/tactivo/TouchSalesList.h"

#include <QDialog>

#include <optional>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tactivoui {

// "REASON FOR CANCELLATION": OK needs a text; Back leaves without one.
class TfrmMotivCancel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotivCancel(QWidget* parent = nullptr);
    QPlainTextEdit* memMotivCancel = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnBack = nullptr;
    bool confirmed() const { return m_confirmed; }
    QString reason() const { return m_reason; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_confirmed = false;
    QString m_reason;
};

class TfrmListaNotas : public QDialog {
    Q_OBJECT
public:
    TfrmListaNotas(tactivo::TouchSalesList& rules, QWidget* parent = nullptr);

    // Inicio (and btnOk): the three tabs reloaded.
    void Inicio();
    // A tap on a cell of a tab's grid.
    void CellClick(int tab, int row, int column);
    // Entering the Pending or the Sales grid reads it again under the wait
    // notice, keeping the current sale; byTap when a touch brought the focus.
    void EnterGrid(int tab, bool byTap);
    // The Sales tab hidden (the pending pre-sales function).
    void HideSalesTab();

    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnBack = nullptr;
    QTabWidget* PaginaControle = nullptr;
    QTableWidget* grids[3] = {};
    QLabel* footers[3] = {};

    // The icon columns of a tab after its data columns, by field name:
    // "Detalhe", "Pagamento", "Impressao", "Cancelar".
    static QStringList IconFields(int tab);
    // A stored document printed (number, date, status).
    std::function<void(const QString&, const QDateTime&, int)> print;
    // The print set-up before a reprint of the Pending and Canceled tabs;
    // false when it was closed.
    std::function<bool()> printSetup;
    // The Sales tab reprints with the workstation's print type and copies.
    std::function<void()> printDefaults;
    // The items (the note items picker) and the payments of a row.
    std::function<void(const QSqlRecord&)> detail;
    std::function<void(const QSqlRecord&)> payments;
    // btnPrint on a tab whose printout was granted: its rows and period.
    std::function<void(int tab, const QList<QSqlRecord>& rows, const QDate& from, const QDate& to)> printList;
    // btnPrint, btnUp and tbnDown on the active tab.
    void btnPrintClick();
    void moveRow(int step);
    QPushButton* btnPrint = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* tbnDown = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(int tab);
    tactivo::TouchSalesList& m_rules;
    QList<QSqlRecord> m_rows[3];
    // the rows a tap that entered the grid was looking at
    std::optional<QList<QSqlRecord>> m_tapped[3];
};

} // namespace tactivoui

#pragma once
// The attendance's boards and small windows: the delivery board "CONTROLE
// DE ENTREGAS" with its delivery-person picker, the three batch screens of
// the period's sale orders (invoicing, bank slips, order issue), the
// purchase requisition, and the calendar.

#include "attendance/DeliveryBoard.h"
#include "attendance/OrderInvoicing.h"
#include "attendance/PurchaseRequisition.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TNucleo;
class TdtmVenda;

namespace attendanceui {

// The delivery person chosen last in the picker: kept program-wide until
// the picker's next use (Esc clears both).
struct DelivererChoice {
    QString code, name;
    static DelivererChoice& instance();
};

// "ENTREGADOR": the delivery people; Enter takes the current one, Esc none.
class TfrmListaEntregador : public QDialog {
    Q_OBJECT
public:
    TfrmListaEntregador(attendance::DeliveryBoard& board, QWidget* parent = nullptr);
    QTableWidget* grdEntregadores = nullptr;
    // Enter on the row: its Codfun and Nomabv become the choice.
    void Choose(int row);
    // Esc: the choice cleared.
    void Cancel();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    attendance::DeliveryBoard& m_board;
    QList<QSqlRecord> m_rows;
};

// "CONTROLE DE ENTREGAS": the issued sales of the store, till and period
// by tab, refreshed every 15 seconds, on OK, on a tab change and after
// every action; F2 items, F3/F4 the state changes, F6 reprint, F8 check-in.
class TfrmListaEntregas : public QDialog {
    Q_OBJECT
public:
    TfrmListaEntregas(TNucleo& nucleo, TdtmVenda& venda, QWidget* parent = nullptr);
    ~TfrmListaEntregas() override;

    void SetContext(const QString& system, const QString& user);
    attendance::DeliveryBoard& board() { return m_board; }

    QLineEdit *edtLoja = nullptr, *edtCaixa = nullptr, *edtDe = nullptr, *edtAte = nullptr;
    QPushButton *btnOK = nullptr, *btnFechar = nullptr;
    QTabWidget* pgEntregas = nullptr;
    QTableWidget* grids[4] = {};
    QLabel* legends[4] = {};
    QTimer* tmrAtualiza = nullptr;

    attendance::DeliveryTab currentTab() const;
    // The list of the current tab rebuilt; the current row kept by Numnfi.
    // False (after the box) when a date is not valid.
    bool RefreshList();
    // A key on the current tab's grid (Qt::Key_F2 .. Qt::Key_F8).
    void GridKey(int key);
    const QList<QSqlRecord>& rows() const { return m_rows; }

    // The picker (TfrmListaEntregador by default); the item display, the
    // reprint and the check-in (the back office's windows by default).
    std::function<void()> pickDeliverer;
    std::function<void(const QSqlRecord&)> showItems, reprint, checkItems;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // `timed`: the 15-second refresh, which skips a date that is not one
    // without its box
    bool refresh(bool timed);
    void paused(const std::function<void()>& action);
    void showRows(int tab);
    std::optional<QSqlRecord> currentRow() const;

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    attendance::DeliveryBoard m_board;
    QList<QSqlRecord> m_rows;
};

// The batch screens of the period's sale orders.
enum class OrderScreen { Invoicing, Slips, Issue };

class TfrmPedidosVenda : public QDialog {
    Q_OBJECT
public:
    TfrmPedidosVenda(TNucleo& nucleo, OrderScreen kind, QWidget* parent = nullptr);
    static QString TitleOf(OrderScreen kind);
    static QString EmptyPeriodText() { return QStringLiteral("Não Existem Pedidos a serem Faturadas neste período"); }

    QLineEdit *edtDe = nullptr, *edtAte = nullptr;
    QTableWidget* grdPedidos = nullptr;
    QPushButton *btnAcao = nullptr, *btnSair = nullptr;

    // Enter in the second date: the list of the period.
    void LoadList();
    // "Faturar" / "Emitir".
    void Act();
    const QList<QSqlRecord>& rows() const { return m_rows; }

    // The slip print of the configured kind (customer, company, title).
    std::function<void(int kind, const QString&, const QString&, const QString&)> printSlip;
    // The order printed in text mode (number, status, date, store).
    std::function<void(const QSqlRecord&)> printOrder;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<int> selectedRows() const;

    TNucleo& m_nucleo;
    OrderScreen m_kind;
    QList<QSqlRecord> m_rows;
};

// "REQUISIÇÃO": the work lines asked of the chosen store, on the text
// printer.
class TFrmRequisicao : public QDialog {
    Q_OBJECT
public:
    TFrmRequisicao(TNucleo& nucleo, QList<attendance::RequisitionLine> lines, QWidget* parent = nullptr);
    QLabel *lblNumero = nullptr, *lblSolicitante = nullptr;
    QComboBox* cbLojas = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    // "&OK": the number kept, the file written and offered to the printer.
    // True when the requisition was recorded.
    bool Ok();
    QString number() const;
    static attendance::RequisitionCompany CompanyOf(TNucleo& nucleo);

    // After OK: the main screen's cancel action.
    std::function<void()> cancelAttendance;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    QList<attendance::RequisitionLine> m_lines;
};

// The month calendar, on today.
class TfrmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);
    QCalendarWidget* calendario = nullptr;
};

} // namespace attendanceui

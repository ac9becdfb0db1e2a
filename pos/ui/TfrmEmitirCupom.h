#pragma once
// "EMISSÃO DE CUPOM FISCAL" (function 32 of the sale screen): the store's
// sales of the last 30 days that are registered, not cancelled and marked
// issued but carry no coupon number yet (the printer did not finish them),
// newest first; "Imprimir" prints the chosen one as a complete fiscal
// coupon through the till's dispatcher and lists again.

#include <QDialog>
#include <QDate>
#include <QList>
#include <QSqlRecord>

#include <functional>

class QPushButton;
class QStatusBar;
class QTableWidget;
class RotinasECF;
class TNucleo;

class TfrmEmitirCupom : public QDialog {
    Q_OBJECT
public:
    TfrmEmitirCupom(TNucleo& nucleo, RotinasECF& printer, QWidget* parent = nullptr);

    // The sales waiting for their coupon (codloj, dtanfi, numnfi, vlrnfi,
    // NumeroNF) of the store since the day given.
    static QList<QSqlRecord> StoredSales(TNucleo& nucleo, const QString& store, const QDate& since);

    void RefreshSales();
    // Fired after a coupon was printed (the sale screen clears its coupon
    // closed mark).
    std::function<void()> printed;

    QTableWidget* grdPedidos = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnFechar = nullptr;
    QStatusBar* status = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void print();
    TNucleo& m_nucleo;
    RotinasECF& m_printer;
    QList<QSqlRecord> m_rows;
};

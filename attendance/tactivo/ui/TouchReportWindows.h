#pragma once
// The touch attendance's report screens: the cash summary ("SALES
// SUMMARY"), the seller ranking ("SELLERS RANK") and the replenishment list
// of items sold ("ITEMS REPOSITION"). Large buttons, English captions, a
// period of two dates, a grid paged by the up and down buttons and a totals
// line; each computes once when shown and again on OK.

#include "attendance/tactivo/TouchCashSummary.h"
#include "attendance/tactivo/TouchRankings.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;
class TdtmVenda;

namespace tactivoui {

// The frame the three share.
class TouchReportWindow : public QDialog {
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    QPushButton* btnBack = nullptr;
    QDateEdit* edInicio = nullptr;
    QDateEdit* edFim = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* tbnDown = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;

    virtual void Compute() = 0;
    virtual void Print() = 0;
    // How a written spreadsheet is opened (replaced in tests).
    std::function<void(const QString& path)> openFile;

protected:
    TouchReportWindow(const QString& title, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    virtual void Opening() = 0;
    // The grid: field, caption and kind (0 text, 1 money, 2 whole number)
    // of each column.
    struct Column {
        QString field, caption;
        int kind = 0;
    };
    void fill(const RowSet& rows, const QList<Column>& columns, const QString& pictureField = QString());
    QString startText() const;
    QString endText() const;
    QString sheetPath(const QString& name) const;
    QLayout* m_filters = nullptr;
    bool m_shown = false;
};

// "SALES SUMMARY" (TfrmResumoCaixa, touch build).
class TfrmResumoCaixa : public TouchReportWindow {
    Q_OBJECT
public:
    TfrmResumoCaixa(TNucleo& nucleo, TdtmVenda& venda, QWidget* parent = nullptr);
    QLineEdit* medtOperador = nullptr;
    QLabel* lblNomeOperador = nullptr;
    QLineEdit* edCaixa = nullptr;
    void Compute() override;
    void Print() override;
    tactivo::TouchCashSummary& rules() { return m_rules; }

protected:
    void Opening() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    tactivo::TouchCashSummary m_rules;
};

// "SELLERS RANK" (TfrmRankVendedores, touch build).
class TfrmRankVendedores : public TouchReportWindow {
    Q_OBJECT
public:
    explicit TfrmRankVendedores(TNucleo& nucleo, QWidget* parent = nullptr);
    void Compute() override;
    void Print() override;
    tactivo::TouchRankings& rules() { return m_rules; }

protected:
    void Opening() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    tactivo::TouchRankings m_rules;
};

// "ITEMS REPOSITION" (TfrmRankProdutos of kind 6, touch build).
class TfrmRankProdutos : public TouchReportWindow {
    Q_OBJECT
public:
    explicit TfrmRankProdutos(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit* edtLoja = nullptr;
    QLineEdit* edtCaixa = nullptr;
    QLineEdit* edHIni = nullptr;
    QLineEdit* edHFim = nullptr;
    void Compute() override;
    void Print() override;
    tactivo::TouchRankings& rules() { return m_rules; }

protected:
    void Opening() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    tactivo::TouchRankings m_rules;
};

} // namespace tactivoui

#pragma once
// The sales ranking: the filter dialog "FILTRO DE PRODUTOS VENDIDOS"
// (screen 79), the ranking screen with its volume, cost and turnover tabs,
// and the drill-downs of a row by size, colour, store, seller and model and
// the replenishment calculator.

#include "backoffice/reports/rankings/SalesRanking.h"
#include "core/RowSet.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class TNucleo;
class TdmVestrane;

namespace rankingui {

class TfrmdlgRankVendas : public QDialog {
    Q_OBJECT
public:
    // Over the program's sales-analysis module (the start-up's).
    TfrmdlgRankVendas(TNucleo& nucleo, TdmVestrane& analyses, int rankingKind = 6, QWidget* parent = nullptr);
    ~TfrmdlgRankVendas() override;
    TdmVestrane& analyses() const { return m_vestrane; }

    QLineEdit* txtLinha = nullptr;
    QLineEdit* txtFabricante = nullptr;
    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtDepartamento = nullptr;
    QLineEdit* txtSetor = nullptr;
    QButtonGroup* rgAgrupar = nullptr;
    QLineEdit* dtI = nullptr;
    QLineEdit* dtF = nullptr;
    QCheckBox* chPorLoja = nullptr;
    QComboBox* cbLojas = nullptr;
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtMax = nullptr;
    QButtonGroup* rgTipoVenda = nullptr;
    QPushButton* btnOk = nullptr;
    QStatusBar* statusBar = nullptr;

    // OK: runs the analysis and shows the ranking screen.
    void run();
    salesranking::Selection selection() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TNucleo& m_nucleo;
    TdmVestrane& m_vestrane;
    int m_kind;
    bool m_shown = false;
};

class TfrmRankVendas : public QDialog {
    Q_OBJECT
public:
    TfrmRankVendas(TNucleo& nucleo, TdmVestrane& vestrane, const RowSet& rows, const salesranking::Selection& selection,
                   QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QLabel* lblPeriodo = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grdVolume = nullptr;
    QTableWidget* grdCMV = nullptr;
    QTableWidget* grdGiro = nullptr;
    // the volume tab's totals, under the quantities' columns
    QTableWidget* grdTotalVolume = nullptr;
    QLabel* lblTotalCMV = nullptr;

    Money totalSales() const { return m_totalSales; }
    // The keys of the grids.
    void key(int key);
    std::function<void(const QString& path)> openFile;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const QSqlRecord* current() const;
    salesranking::DrillDown drill() const;
    void analysis(int key);
    void print();
    void exportSheet();

    TNucleo& m_nucleo;
    TdmVestrane& m_vestrane;
    const RowSet& m_rows;
    salesranking::Selection m_selection;
    salesranking::Totals m_totals;
    Money m_totalSales;
    bool m_decimal = false;
};

// One analysis of a ranking row: title, subtitle, grid and legend.
class AnalysisWindow : public QDialog {
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubTitulo = nullptr;
    QTableWidget* grid = nullptr;
    const QSqlRecord* current() const;
    // The keys of the grid (Esc closes).
    std::function<void(int key)> onKey;

protected:
    AnalysisWindow(const QString& objectName, const QString& title, const QString& subtitle, const QList<QSqlRecord>& rows,
                   const QList<std::pair<QString, QString>>& columns, const QString& legend, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;
    QList<QSqlRecord> m_rows;
};

class TfrmRankVendasGrade : public AnalysisWindow {
    Q_OBJECT
public:
    TfrmRankVendasGrade(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent = nullptr);
};
class TfrmRankVendasCor : public AnalysisWindow {
    Q_OBJECT
public:
    TfrmRankVendasCor(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent = nullptr);
};
class TfrmRankVendasLoja : public AnalysisWindow {
    Q_OBJECT
public:
    TfrmRankVendasLoja(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent = nullptr);
};
class TfrmRankVendasVendedor : public AnalysisWindow {
    Q_OBJECT
public:
    TfrmRankVendasVendedor(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent = nullptr);
};
class TfrmRankVendasModelo : public AnalysisWindow {
    Q_OBJECT
public:
    TfrmRankVendasModelo(const QString& subtitle, const QList<QSqlRecord>& rows, QWidget* parent = nullptr);
};

class TfrmRankVendasReposicao : public QDialog {
    Q_OBJECT
public:
    TfrmRankVendasReposicao(const QString& subtitle, Money totalSales, Money sold, bool monthFirst, QWidget* parent = nullptr);
    QLabel* lblSubTitulo = nullptr;
    QLabel* lblVenda = nullptr;
    QLabel* lblQtdVendida = nullptr;
    QLineEdit* edMeta = nullptr;
    QLabel* lblQtdNecessaria = nullptr;
    // Enter in the goal.
    void compute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Money m_total;
    Money m_sold;
    bool m_monthFirst;
};

}  // namespace rankingui

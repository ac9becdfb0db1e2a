#pragma once
// The ranking screens of the back office: salespeople (with the
// evaluations of one of them), customers, the group ranking of six kinds
// and the store replenishment list. Each runs its ranking when shown, for
// today and the workstation's store; OK and Esc in the grid run it again;
// Esc in a date closes the screen; the print button asks the print set-up
// (text file, roll, spreadsheet, A4).

#include "backoffice/reports/rankings/Rankings.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;

namespace rankingui {

// The frame the three rankings share.
class RankingWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* EdInicio = nullptr;
    QLineEdit* EdFim = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnFechar = nullptr;

    virtual void run() = 0;
    virtual void print() = 0;
    rankings::Rankings& rules() { return m_rules; }

    // How a written spreadsheet is opened (replaced in tests).
    std::function<void(const QString& path)> openFile;

protected:
    RankingWindow(TNucleo& nucleo, const QString& title, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The period as typed; a date that cannot be read is refused.
    bool period(QDate& from, QDate& to);
    // false (and the start date selected) when the end is before the start.
    bool checkPeriod(bool informationBox);
    QString startText() const;
    QString endText() const;
    void fillGrid(const RowSet& rows, const QList<std::pair<QString, int>>& columns);
    void addButtons(QLayout* layout);
    QString sheetPath(const QString& name) const;

    TNucleo& m_nucleo;
    rankings::Rankings m_rules;
    bool m_shown = false;
    bool m_infoBox = false;
};

// Column kinds of fillGrid.
enum ColumnKind { Text = 0, Amount = 1, Count = 2, Whole = 3, Date = 4, Plain = 5 };

class TfrmRankVendedores : public RankingWindow {
    Q_OBJECT
public:
    explicit TfrmRankVendedores(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit* edLoja = nullptr;
    QLineEdit* edCaixa = nullptr;
    void run() override;
    void print() override;
    // F2 in the grid: the evaluations of the current row's seller.
    void showEvaluations();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class TfrmRankAvaliacoesVendedor : public QDialog {
    Q_OBJECT
public:
    TfrmRankAvaliacoesVendedor(const RowSet& rows, const QString& seller, QWidget* parent = nullptr);
    QLabel* lblSubTitulo = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblTotalNotas = nullptr;
};

class TfrmRankClientes : public RankingWindow {
    Q_OBJECT
public:
    explicit TfrmRankClientes(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit* edCadIni = nullptr;
    QLineEdit* edCadFim = nullptr;
    QLineEdit* edLoja = nullptr;
    QButtonGroup* rgOrdem = nullptr;
    void run() override;
    void print() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class TfrmRankProdutos : public RankingWindow {
    Q_OBJECT
public:
    // kind 1..6; an empty title keeps "RANKING DE PRODUTOS".
    TfrmRankProdutos(TNucleo& nucleo, int kind, const QString& title, QWidget* parent = nullptr);
    QLabel* lblTitulo = nullptr;
    QLineEdit* edtLoja = nullptr;
    QLineEdit* edtCaixa = nullptr;
    void run() override;
    void print() override;

private:
    rankings::GroupKind m_kind;
};

class TfrmRankProdutosReposicao : public QDialog {
    Q_OBJECT
public:
    // centralStore: DATAMOVCONFIG / CODCENTRAL of the workstation.
    TfrmRankProdutosReposicao(TNucleo& nucleo, const QString& centralStore, QWidget* parent = nullptr);
    QLineEdit* edSetor = nullptr;
    QLineEdit* edDepto = nullptr;
    QLineEdit* EdInicio = nullptr;
    QLineEdit* EdFim = nullptr;
    QLineEdit* edHInicial = nullptr;
    QLineEdit* edHFinal = nullptr;
    QComboBox* cbemp = nullptr;
    QCheckBox* ckbLstSugeridos = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnXLS = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblItens = nullptr;
    QLabel* lblCentral = nullptr;

    void run();
    void print();
    void exportSheet();
    const RowSet& qrReposicao() const { return m_rows; }
    std::function<void(const QString& path)> openFile;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool filter(rankings::ReplenishmentFilter& f);
    TNucleo& m_nucleo;
    QString m_central;
    RowSet m_rows;
    bool m_shown = false;
};

}  // namespace rankingui

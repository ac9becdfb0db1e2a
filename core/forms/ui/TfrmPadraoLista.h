#pragma once
// List form: a title, a read-only grid filling the form over dtsLista, a
// bottom strip of three key-hint boxes with the row counter, and a status
// bar.
#include <QDialog>

class QAbstractItemModel;
class QLabel;
class QStatusBar;
class QTableView;

class TfrmPadraoLista : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPadraoLista(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Binds the grid (the list's data source) and updates the row counter.
    void setDataSet(QAbstractItemModel* model);
    QAbstractItemModel* dataSet() const { return m_model; }
    // The selected row, or -1.
    int currentRow() const;
    void updateTotal();

    QLabel* lblTitulo = nullptr;
    QTableView* grdTabelaLista = nullptr;
    QLabel* lblHint1 = nullptr;
    QLabel* lblHint2 = nullptr;
    QLabel* lblFiltro = nullptr;
    QLabel* lblTotal = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    virtual void FormCreate();
    void showEvent(QShowEvent* e) override;

private:
    QAbstractItemModel* m_model = nullptr;
    bool m_created = false;
};

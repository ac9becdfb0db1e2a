#pragma once
// "PESQUISA DE PRODUTOS" of the clothing edition: bar code, description,
// reference, colour and size; Enter in the colour or the size runs the
// search, a click on a column title orders the rows by it, Enter in the
// grid hands the chosen row back and closes, Escape closes with nothing.

#include "clothing/ClothingSearch.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;
class TNucleo;

class TfrmPesquisaProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesquisaProduto(TNucleo& nucleo, QWidget* parent = nullptr);

    QLineEdit *edBarras = nullptr, *edDescricao = nullptr, *edReffab = nullptr, *edCor = nullptr, *edTam = nullptr;
    QTableWidget* grid() const { return m_grid; }

    void Search();
    // The chosen row (empty texts when none was chosen).
    struct Result {
        QString line, model, barcode;
    };
    const Result& result() const { return m_result; }
    int sortedColumn() const { return m_sorted; }
    void sortBy(int column);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose();
    TNucleo& m_nucleo;
    QTableWidget* m_grid = nullptr;
    QList<QSqlRecord> m_rows;
    Result m_result;
    int m_sorted = -1;
};

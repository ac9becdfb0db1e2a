#pragma once
// The pending pre-sales of the till (function 20, "NOTAS PENDENTES"): the
// documents of the store and till still waiting to be paid, with the
// payments and the items of the one selected. Enter or "Selecionar" hands
// the chosen number to the sale screen's code box; F2 lists again; Esc or
// "Sair" closes.

#include "pos/PendingPresales.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

class TfrmListaPrevenda : public QDialog {
    Q_OBJECT
public:
    TfrmListaPrevenda(QSqlDatabase db, const PendingPresales::Filters& filters, QWidget* parent = nullptr);

    // The number chosen (empty when the list was left).
    QString chosenNumber() const { return m_chosen; }

    QTableWidget* GridVendas = nullptr;
    QTableWidget* gridPag = nullptr;
    QTableWidget* GridItens = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnListar = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QStatusBar* status = nullptr;

    // Runs the documents query again and fills the grids.
    void Listar();
    void Selecionar();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showDocument(int row);
    PendingPresales m_list;
    QString m_chosen;
    bool m_listed = false;
};

#pragma once
// The clothing edition's "HISTÓRICO DE COMPRA" of a customer: the
// agreement and bonus purchases per payment form and month, their total
// and the average; Esc closes.

#include <QDialog>

class QLabel;
class QTableWidget;
class TNucleo;

class TfrmInfCompraValClienteVestrane : public QDialog {
    Q_OBJECT
public:
    TfrmInfCompraValClienteVestrane(TNucleo& nucleo, const QString& customer, QWidget* parent = nullptr);
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblMedia = nullptr;
};

#pragma once
// The clothing edition's delivery place of a stored sale note (F9 on the
// sale-notes list): address, reference, district, day, time, three
// remarks, the delivery person and the fee; "OK" writes them with the audit
// entry and closes, "FECHAR" closes without saving.

#include "clothing/DeliveryPlace.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TNucleo;

class TfrmLocalEntregaClienteVestrane : public QDialog {
    Q_OBJECT
public:
    TfrmLocalEntregaClienteVestrane(TNucleo& nucleo, const vestrane::DeliveryNote& note, const QString& system, const QString& user,
                                    QWidget* parent = nullptr);

    QLineEdit *txtEndereco = nullptr, *txtReferencia = nullptr, *txtBairro = nullptr, *txtData = nullptr, *txtHora = nullptr;
    QLineEdit *txtInfAdicional1 = nullptr, *txtInfAdicional2 = nullptr, *txtInfAdicional3 = nullptr;
    QLineEdit *txtNMaster = nullptr, *txtNVisa = nullptr, *txtNAmex = nullptr, *txtVMaster = nullptr, *txtVVisa = nullptr,
              *txtVAmex = nullptr;
    QLineEdit* txtTaxa = nullptr;
    QComboBox* cbEntregador = nullptr;
    QPushButton *btnOk = nullptr, *btnFechar = nullptr;

    // Writes the place; false (the form stays open) when refused.
    bool btnOkClick();

private:
    TNucleo& m_nucleo;
    vestrane::DeliveryNote m_note;
    QString m_system, m_user;
};

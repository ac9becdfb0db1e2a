#pragma once
// "REGISTRO DE PONTO" (screen 39): the employee and the period of the
// time-clock sheet; "&Ok" shows the sheet's preview on the printer chosen,
// "&Fechar" closes. Enter moves to the next field.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TNucleo;

class TfrmDlgRegistroPonto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgRegistroPonto(TNucleo& nucleo, QWidget* parent = nullptr);

    QComboBox* cbvend = nullptr;
    QLineEdit* mdti = nullptr;
    QLineEdit* mdtf = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;

    // Checks the dates, then shows the sheet; false with "Data Inválida".
    bool cmdokClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TNucleo& m_nucleo;
};

#pragma once
// The change-fund dialog: a supply ("FUNDO DE TROCO") or a withdrawal
// ("SANGRIA") of the drawer while a shift is open. The rules are
// ChangeFundRules'; Enter posts and closes.

#include "pos/CashMovements.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TNucleo;
class TdmFinanceiro;

class TfrmFundoTroco : public QDialog {
    Q_OBJECT
public:
    TfrmFundoTroco(TNucleo& nucleo, TdmFinanceiro& finance, const QString& operation, QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    // The payment type of the withdrawal: shown, fixed on "DINHEIRO".
    QComboBox* cmbTipo = nullptr;
    QLineEdit* edtValor = nullptr;
    // The number of the movement posted (empty: none).
    QString posted() const { return m_posted; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ChangeFundRules m_rules;
    bool m_usFormat = false;
    QString m_posted;
};
